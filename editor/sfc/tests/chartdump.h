// Test helper: the used part of a chart as text, one line per row, for
// golden comparisons. Each non-empty cell is "col:" followed by its kind
// ("L" ladder block with its row, "S" state, "J" jump, "R" reset with the
// state number; "|" vertical line; "_" nothing), then " t1"/" t2" for a
// transition, " sel<n>" and " sim<n>" for connectors, "*" for an unbound
// state or transition. Cells with nothing at all are left out.
// Place writes cells by hand for the tests that need a chart without a
// ladder behind it.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

struct SfcState;

QString ChartDump(const SfcState& s);

// The reverse: fills the chart from such a text (the used size follows the
// cells; "*" leaves a state or transition unbound, else cells are bound).
// A malformed text throws std::invalid_argument.
void DrawChart(SfcState& s, const QString& text);

struct PreCell {
  int col, row;
  int32_t kind;
  int stateNo;
  int32_t transition, sel, sim;
};

// Writes the cells (as built from the program: linked), widens the used
// area to hold them and rebuilds the state-use table.
void Place(SfcState& s, const std::vector<PreCell>& cells);
