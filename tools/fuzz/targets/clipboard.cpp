// The pastes that read clipboard text: the first byte chooses the reader
// (ladder cells, the comment table, the file registers' 16-bit grid, the
// hold-area values), the next ones the paste position and the grid's size
// the way the windows hand them over, the rest is the text (UTF-8). Each
// result is held to the cells the grid has. The whole ladder paste, which
// needs a fresh project per input, is ladderpaste.
#include <array>
#include <vector>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/gridcells.h"
#include "editor/core/plcmodel.h"
#include "editor/editing/clipboardtext.h"
#include "editor/entry/commenttable.h"
#include "editor/instructions/tables.h"
#include "editor/memory/fileregplan.h"
#include "editor/memory/holdareagrid.h"
#include "tools/fuzz/fuzzinput.h"

namespace {

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

void Ladder(const QString& text, int16_t startCol) {
  (void)IsClipboardLadderText(text);
  ClipboardLadder clip;
  QString reason;
  if (!ParseClipboardLadder(text, clip, reason)) return;
  Check(clip.rows >= 1 && clip.rows <= kLadderRows && clip.cols >= 1 && clip.cols <= kLadderColumns + 1);
  std::vector<std::array<typLadderCell, kLadderColumns>> contacts;
  std::vector<typLadderRow> ocf;
  (void)FillRowsFromClipboard(clip, startCol, contacts, ocf);
  Check(contacts.size() == size_t(clip.rows) && ocf.size() == size_t(clip.rows));
}

void CommentTable(const QString& text, int row, int col, int rowCount) {
  bool refused = false;
  for (const CommentPasteCell& c : CommentPastePlan(text, row, col, rowCount, refused))
    Check(c.row >= 0 && c.row < rowCount && c.col >= 0 && c.col < kCommentTableColumns);
}

void FileRegisters(const QString& text, int units, bool eight, int row, int col) {
  static FrWorkingCopy wc;
  wc.units = static_cast<int16_t>(units);
  const int cols = eight ? 8 : 10;
  const int gridRows = (500 * units + 7) / cols + 1;  // as the editor fills its grid
  std::vector<int> written;
  const FrPaste result = PasteFrClipboard(wc, text, row, col, cols, gridRows, written);
  Check(result == FrPaste::Pasted || written.empty());
  for (int n : written) Check(n >= kFrFirstReg && n <= FrLastRegOfUnits(units));
}

void HoldArea(const QString& text, int t0, int t1, int current) {
  static Editor* ed = [] {
    auto* e = new Editor;
    e->model.lngPlcType = kModelKY1;
    SetPlcType(*e, kModelKY1);
    e->model.blnFloatInstr = true;
    e->devices.blnRebuildUsedComps = false;
    // D7000, D7002 and D7004 as 32-bit pairs (real, real in base 10, whole
    // number): rows 2647 to 2649 of the list, D7006 on from row 2650.
    for (int n : {7000, 7002, 7004}) e->devices.blnUsedD32[size_t(n)] = true;
    e->devices.blnUsedDKind5[7000] = true;
    e->devices.blnUsedDReal[7002] = true;
    return e;
  }();
  static const std::vector<HoldAreaRow> rows = HoldAreaRows(*ed, kHaAllTypes, true);
  const int deviceRows = int(rows.size());
  HoldAreaClipPaste plan;
  if (!PlanHoldAreaPaste(text, t0, t1, current, deviceRows, plan) || plan.message != 0) return;
  Check(plan.first >= 1 && plan.count >= 1 && plan.first + plan.count - 1 <= deviceRows);
  for (int i = 0; i < plan.count; ++i) {
    QString line = plan.Line(i);
    if (!HoldAreaStoreText(*ed, rows[size_t(plan.first + i - 1)].device, line)) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnsureApp();
  fuzz::Input in(data, size);
  const int reader = in.Byte() % 4;
  const int16_t a = in.Int16();
  const int16_t b = in.Int16();
  const int16_t c = in.Int16();
  const QString text = QString::fromUtf8(in.Rest());
  switch (reader) {
    case 0: Ladder(text, a); break;
    case 1: CommentTable(text, a, b, c & 0x3FFF); break;
    case 2: FileRegisters(text, (a & 0xFF) % 15, (a & 0x100) != 0, b, c); break;
    default: HoldArea(text, a, b, c); break;
  }
  return 0;
}
