// The chart's part in the online monitor: which image bytes the visible
// chart needs (state n is the bit of relay Sn in the image), and which
// visible state boxes carry the active mark.
#pragma once

#include <cstdint>
#include <vector>

struct Editor;

// Marks in intNeedToComm the image byte of every whole visible cell
// position (jumps and resets mark their target's byte; a cell without a
// number the byte of S0..S7).
void Update_NeedToComm_SFC(Editor& ed);
// The state's S relay is on in bytPlcImage (false for a number outside the
// S relays).
bool IsStateOn(const Editor& ed, int n);

// A whole visible state cell: its screen column and row and whether its
// state is on.
struct SfcStateMark {
  int screenCol = 0;
  int screenRow = 0;
  int col = 0;
  int row = 0;
  bool on = false;
};
// Every state cell among the whole visible cells, with its relay.
std::vector<SfcStateMark> SfcVisibleStateMarks(const Editor& ed);
