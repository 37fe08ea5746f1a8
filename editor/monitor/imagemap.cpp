/*
 * Turns per-byte marks over the PLC image into the short list of address and count blocks a
 * monitor cycle reads. Marks come in through MarkImageBytes, and BuildMonitorReadList scans them
 * once from the lowest address up. The marks outlive the build, so ClearNeedToComm has to run
 * before a new set of views is marked.
 */
#include "editor/monitor/imagemap.h"

#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/monitor/monitorstate.h"
#include "protocol/plcimagemap.h"

namespace {

constexpr int kMaxBlock = 255;  // the count of command 50 is two hex digits
constexpr int kBridgedGap = 10;

}  // namespace

void ClearNeedToComm(Editor& ed) {
  auto& need = ed.monitor.intNeedToComm;
  // Up to the coil bits' end and the word areas; the marks between (the
  // force bitmap's among them) stay.
  for (int i = 0; i < plcmap::kCounterCoilBits.End(); ++i) need[size_t(i)] = 0;
  for (int i = plcmap::kWordAreasFirst; i < kPlcImageBytes; ++i) need[size_t(i)] = 0;
}

void MarkImageBytes(Editor& ed, int address, int count) {
  auto& need = ed.monitor.intNeedToComm;
  for (int i = 0; i < count; ++i) {
    const int a = address + i;
    if (a >= 0 && a < kPlcImageBytes) need[size_t(a)] = -1;
  }
}

void AddMonitorBlock(Editor& ed, int& index, int address, int count) {
  auto& blocks = ed.monitor.udtMonBlocks;
  if (index < 0 || index >= int(blocks.size())) return;
  blocks[size_t(index)].intAddr = static_cast<int16_t>(address);
  blocks[size_t(index)].intCount = static_cast<int16_t>(count);
  ++index;
}

void BuildMonitorReadList(Editor& ed) {
  auto& blocks = ed.monitor.udtMonBlocks;
  auto& need = ed.monitor.intNeedToComm;
  for (auto& b : blocks) b = typMonBlock{};
  const int last = kPlcImageBytes - 1;
  int index = 0;
  int i = 0;
  while (i <= last) {
    if (need[size_t(i)] == 0) {
      ++i;
      continue;
    }
    // A block starts at a marked byte and covers at most 255 bytes; a longer run continues in a
    // new block right behind it.
    const int end = i + kMaxBlock - 1 >= last ? last : i + kMaxBlock - 1;
    for (;;) {
      int j = i + 1;
      while (j <= end && need[size_t(j)] != 0) ++j;
      if (j > end) {
        AddMonitorBlock(ed, index, i, end - i + 1);
        i = end + 1;
        break;
      }
      int k = j + 1;
      while (k <= end && need[size_t(k)] == 0) ++k;
      if (k > end) {
        AddMonitorBlock(ed, index, i, j - i);
        i = end + 1;
        break;
      }
      if (k - j <= kBridgedGap) {
        // With 100 to 103 and 110 to 111 marked, the gap of 6 is filled and the rescan yields the
        // single block (100, 12). The filled bytes stay marked afterwards.
        for (int g = j; g < k; ++g) need[size_t(g)] = -1;
        continue;  // the same start, now with a longer marked run
      }
      AddMonitorBlock(ed, index, i, j - i);
      i = k;
      break;
    }
  }
}
