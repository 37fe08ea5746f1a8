/*
 * Keeps the table that ties each network's first row to its code, and resets the logs behind undo
 * and redo. A translation saves the table, records its networks in ascending row order, then ends
 * the save, putting the copy back if asked. The row recorded last is shared state that carries
 * from one recording to the next.
 */
#include "editor/translate/networktable.h"

#include <algorithm>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/translate/translatestate.h"

namespace {

int16_t LineStep(const Editor& ed, int line) {
  const auto& steps = ed.translate.intLineStep;
  return line >= 0 && line < static_cast<int>(steps.size()) ? steps[line] : static_cast<int16_t>(-1);
}

}  // namespace

void InitPartialParse(Editor& ed) {
  NetworkTableState& t = ed.translate.net;
  t.udtBlockNetworks.assign(1, typNetworkEntry{});
  t.intBlockNetworksTop = 0;
  ResetNetworkEditLogs(ed);
  for (int row = 0; row < kNetworkTableRows; ++row) ClearNetworkEntry(ed, row);
}

void FreePartialParse(Editor& ed) {
  NetworkTableState& t = ed.translate.net;
  t.intNetworkEditTop = 0;
  t.lngNetworkChangeTop = 0;
  t.udtBlockNetworks.clear();
  t.udtSavedNetworkTable.clear();
  // Both positions return to 0, so an undo of an earlier edit finds no update and forces a full
  // translation.
  t.udtNetworkEditLog.clear();
  t.udtNetworkChangeLog.clear();
}

void ResetNetworkEditLogs(Editor& ed) {
  NetworkTableState& t = ed.translate.net;
  t.intNetworkEditPos = 0;
  t.lngNetworkChangePos = 0;
  t.intNetworkEditTop = kNetworkLogGrowth;
  t.lngNetworkChangeTop = kNetworkLogGrowth;
  t.udtNetworkEditLog.assign(kNetworkLogGrowth + 1, typNetworkEdit{});
  t.udtNetworkChangeLog.assign(kNetworkLogGrowth + 1, typNetworkChange{});
}

void ClearNetworkEntry(Editor& ed, int row) {
  if (row < 0 || row >= kNetworkTableRows) return;
  ed.translate.net.udtNetworkTable[row] = typNetworkEntry{};
}

void RecordNetworkEntry(Editor& ed, int row, int firstLine, int nextLine, int stepCount) {
  if (row < 0 || row >= kNetworkTableRows) return;
  NetworkTableState& t = ed.translate.net;
  typNetworkEntry& e = t.udtNetworkTable[row];
  e.startStep = LineStep(ed, firstLine);
  // Without lines, nextLine - 1 would be a line before this network, so its step must not be
  // taken.
  e.endStep = nextLine == firstLine ? static_cast<int16_t>(-1) : LineStep(ed, nextLine - 1);
  e.stepCount = static_cast<int16_t>(stepCount);
  e.firstLine = static_cast<int16_t>(firstLine);
  e.lastLine = static_cast<int16_t>(nextLine - 1);
  e.state = kNetAssembled;
  // Rows between the network recorded last and this one hold no network.
  const int from = std::max(t.intPartialParseRows[0] + 1, 0);
  // With row 4 recorded last and row 9 now, rows 5 to 8 are cleared; entries below row 9 stay.
  for (int r = from; r < row && r < kNetworkTableRows; ++r) ClearNetworkEntry(ed, r);
  t.intPartialParseRows[0] = static_cast<int16_t>(row);
}

void SaveNetworkTable(Editor& ed) {
  NetworkTableState& t = ed.translate.net;
  const int length = std::clamp<int>(ed.ladder.intLadderLength, 0, kNetworkTableRows - 1);
  // The spare last entry makes a copy of an empty ladder size 1, which EndNetworkTableSave drops
  // without restoring.
  t.udtSavedNetworkTable.assign(length + 1, typNetworkEntry{});
  std::copy_n(t.udtNetworkTable.begin(), length, t.udtSavedNetworkTable.begin());
}

void EndNetworkTableSave(Editor& ed, bool restore) {
  NetworkTableState& t = ed.translate.net;
  if (t.udtSavedNetworkTable.size() <= 1) {
    t.udtSavedNetworkTable.clear();
    return;
  }
  if (restore) {
    // Limits the copy to rows that were saved and still lie within the ladder.
    const int rows = std::min<int>(static_cast<int>(t.udtSavedNetworkTable.size()) - 1,
                                   std::clamp<int>(ed.ladder.intLadderLength, 0, kNetworkTableRows));
    std::copy_n(t.udtSavedNetworkTable.begin(), rows, t.udtNetworkTable.begin());
  }
  t.udtSavedNetworkTable.clear();
}
