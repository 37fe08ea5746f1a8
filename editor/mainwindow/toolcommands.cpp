/*
 * Tidies the ladder grid and the network table after a compile, and picks a slot for a new chart.
 * Grid rows and network entries share the same row numbers, so a removed row must leave both. All
 * the tidy steps work in place on the one Editor, in the order TidyAfterCompile gives.
 */
#include "editor/mainwindow/toolcommands.h"

#include <algorithm>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/instructions/disasm.h"
#include "editor/translate/construct.h"
#include "editor/translate/networktable.h"
#include "editor/translate/translate.h"
#include "editor/translate/translatestate.h"

namespace {

std::vector<typNetworkEntry>& Table(Editor& ed) { return ed.translate.net.udtNetworkTable; }

// The clamp keeps the row loops inside the grid even when the stored length is negative or too
// large.
int RowsInUse(const Editor& ed) { return std::clamp<int>(ed.ladder.intLadderLength, 0, kLadderRows); }

}  // namespace

void ShiftRowsUp(Editor& ed, int row) {
  if (row < 0) return;
  LadderState& g = ed.ladder;
  const int last = RowsInUse(ed) - 1;
  // Going upwards in number, each row is read before it is overwritten.
  for (int i = row; i <= last; ++i) {
    const bool inside = i + 1 < kLadderRows;
    for (int c = 0; c < kLadderColumns; ++c)
      g.udtContactCells[c][i] = inside ? g.udtContactCells[c][i + 1] : typLadderCell{};
    g.udtOcfCells[i] = inside ? g.udtOcfCells[i + 1] : typLadderRow{};
  }
}

void ShiftNetworkTable(Editor& ed, int row, int distance) {
  if (row < 0 || distance < 0) return;
  std::vector<typNetworkEntry>& t = Table(ed);
  const int size = static_cast<int>(t.size());
  const int last = std::min(RowsInUse(ed), size) - 1;
  for (int i = row; i <= last; ++i) t[i] = i + distance < size ? t[i + distance] : typNetworkEntry{};
}

void RemoveEmptyRows(Editor& ed) {
  // Runs from the bottom so that the rows moved up by a removal have already been checked; from
  // the top, the row that slides into r would be skipped.
  for (int r = RowsInUse(ed) - 1; r >= 0; --r) {
    if (!IsRowEmpty(ed, r)) continue;
    ShiftRowsUp(ed, r);
    ShiftNetworkTable(ed, r, 1);
  }
}

void RealignNetworkTable(Editor& ed) {
  const int rows = std::min<int>(RowsInUse(ed), static_cast<int>(Table(ed).size()));
  int r = 0;
  while (r < rows) {
    if (Table(ed)[r].startStep == -1 || IsNetworkStartRow(ed, r)) {
      ++r;
      continue;
    }
    int d = r;
    while (d >= 0 && !IsNetworkStartRow(ed, d)) --d;
    if (d < 0) {
      ++r;
      continue;
    }
    // With an entry on row 5 and the network start on row 3, the distance is 2: entry 5 lands on 3
    // and 6 on 4. The scan resumes at 4 because the later entries have moved too.
    ShiftNetworkTable(ed, d, r - d);
    r = d + 1;
  }
}

void TidyAfterCompile(Editor& ed) {
  RemoveEmptyRows(ed);
  DisassembleProgram(ed);
  ConstructLadder(ed, false);
  RealignNetworkTable(ed);
}

int ChooseChartSlot(const std::array<ChartSlot, kChartSlots>& states) {
  for (int i = 0; i < kChartSlots; ++i)
    if (states[i] != ChartSlot::Visible) return i;
  return -1;
}
