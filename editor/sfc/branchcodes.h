// The branch connectors of the sequential function chart: for the
// transition output of a row, whether it joins a simultaneous branch (its
// outputs hang on one rung) or a selective branch (separate rungs of one
// state), and which end of the branch line it draws. Built on the
// translation's step-ladder queries; they only read the grid.
#pragma once

#include <cstdint>

struct Editor;

// Connector codes (0 none, 1 left end, 2 middle, 3 right end) of the
// transition output of row u in the network f..l.
int16_t SimBranchCode(const Editor& ed, int u, int f, int l);
int16_t SelBranchCode(const Editor& ed, int u, int f, int l);
// u and k are transitions of different rungs.
bool IsSeparateTransition(const Editor& ed, int u, int k, int f, int l);
