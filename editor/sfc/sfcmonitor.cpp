#include "editor/sfc/sfcmonitor.h"

#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/monitor/monitorstate.h"
#include "editor/sfc/sfcstate.h"
#include "protocol/plcimagemap.h"

namespace {

constexpr int kSfcImageBase = plcmap::kStepBits.first;  // image byte of S0..S7

// The image byte of state n; -1 when it has none.
int StateByte(int n) {
  if (n < 0 || n >= kSfcStates) return -1;
  const int byte = kSfcImageBase + n / 8;
  return byte < kPlcImageBytes ? byte : -1;
}

}  // namespace

void Update_NeedToComm_SFC(Editor& ed) {
  const SfcState& s = ed.sfc;
  for (int i = 0; i < s.intSfcVisCols; ++i)
    for (int j = 0; j < s.intSfcVisRows; ++j) {
      // Every position counts, whatever it holds: a cell without a number
      // (-1 \ 8 = 0) asks for the byte of S0..S7.
      const int n = s.Cell(s.intSfcLeftCol + i, s.intSfcTopRow + j).StateNo;
      const int byte = n < 0 ? kSfcImageBase : StateByte(n);
      if (byte >= 0) ed.monitor.intNeedToComm[static_cast<size_t>(byte)] = -1;
    }
}

bool IsStateOn(const Editor& ed, int n) {
  const int byte = StateByte(n);
  if (byte < 0) return false;
  return (ed.link.bytPlcImage[static_cast<size_t>(byte)] & (1u << (n % 8))) != 0;
}

std::vector<SfcStateMark> SfcVisibleStateMarks(const Editor& ed) {
  const SfcState& s = ed.sfc;
  std::vector<SfcStateMark> marks;
  for (int i = 0; i < s.intSfcVisCols; ++i)
    for (int j = 0; j < s.intSfcVisRows; ++j) {
      const int col = s.intSfcLeftCol + i, row = s.intSfcTopRow + j;
      const typSfcCell& c = s.Cell(col, row);
      if (c.Kind != kSfcState) continue;
      marks.push_back({i, j, col, row, IsStateOn(ed, c.StateNo)});
    }
  return marks;
}
