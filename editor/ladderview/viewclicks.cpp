#include "editor/ladderview/viewclicks.h"

#include <QString>

#include "editor/comm/plcimage.h"
#include <QStringList>
#include "platform/messagebox.h"
#include "editor/core/monitorrunstate.h"
#include "editor/instructions/tokentests.h"
#include "editor/instructions/assembler.h"
#include "editor/core/restext.h"
#include "editor/core/messages.h"
#include "editor/core/operands.h"
#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/core/comparecontact.h"
#include "editor/editing/editcursor.h"
#include "editor/editing/jumptagedit.h"
#include "editor/core/jumptags.h"
#include "editor/core/textids.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/roles.h"
#include "editor/ladderview/viewstate.h"

namespace {

bool ValidCell(int16_t index) { return index >= 0 && index < lv::kScreenCells; }
bool ValidRow(int16_t row) { return row >= 0 && row < lv::kScreenRows; }

bool Monitoring(const Editor& ed) { return ed.monitorRun.blnMonitorLadder; }

// Makes the pane of a screen row the current one; returns the grid row.
int16_t SelectRow(Editor& ed, int16_t screenRow) {
  int16_t r = screenRow;
  SelectPaneForRow(ed, r);
  return static_cast<int16_t>(ed.view.intRowOffset + screenRow);
}

void FocusBackToSearch(Editor& ed) {
  if (FindReplaceWindow* w = ed.roles.findReplace; w && ed.view.blnSearchReplaceOpen) w->ShowFindReplace();
}

// "Off" when the device's bit is set in the PLC image (the force dialog
// then offers to force it off), "On" when it is clear or unknown.
QString ForcePreselection(const Editor& ed, const QString& device) {
  int16_t number = -1;
  int16_t base = -1;
  DeviceToBitArea(device, number, base);
  if (number < 0 || base < 0) return QStringLiteral("On");
  return GetImageBit(ed, base, number) ? QStringLiteral("Off") : QStringLiteral("On");
}

// The kind letter of a coil instruction (SET 'S', RST 'R', PLS 'U', PLF
// 'D'), 0 for any other.
int16_t CoilKindLetter(const QString& instruction) {
  if (instruction == QLatin1String("SET")) return 'S';
  if (instruction == QLatin1String("RST")) return 'R';
  if (instruction == QLatin1String("PLS")) return 'U';
  if (instruction == QLatin1String("PLF")) return 'D';
  return 0;
}

bool IsCoilInstruction(const QString& instruction) { return CoilKindLetter(instruction) != 0; }

void ContactCellMonitorDblClick(Editor& ed, int16_t index, int column, int row) {
  const typLadderCell& cell = ed.ladder.udtContactCells[column][row];
  const QString text = cell.component;
  if (CheckReadOnlySpecial(ed, text, true)) return;
  const lv::ViewImage& pic = ed.view.ctl.imgCompType[index];
  const int32_t left = (int32_t(pic.left) + pic.width) * 15;
  const int32_t top = int32_t(pic.top) * 15;
  switch (cell.code) {
    case 'A':
    case 'B':
    case 'P':
    case 'F':
    case 'S':
      if (MonitorView* m = ed.roles.monitorView) m->ShowForceDialogNear(text, ForcePreselection(ed, text), left, top);
      return;
    case kCellCompareFirst:
    case kCellCompareFirst + 1:
    case kCellCompareFirst + 2: {
      // The fourth following cell (186) and the blank cell of the 32-bit
      // form hold no operand.
      if (text == QLatin1String(" ")) return;
      int16_t head = -1;
      if (!CompareContactHead(ed, column, row, head)) return;
      const int16_t width = IsCompareContact32(ed, head, row) ? 4 : 2;
      if (MonitorView* m = ed.roles.monitorView) m->ShowRegisterDialogNear(text, width, SetValueForm::Current, left, top);
      return;
    }
    default: return;
  }
}

void OutputCellMonitorDblClick(Editor& ed, int16_t screenRow, int row) {
  const typLadderRow& out = ed.ladder.udtOcfCells[row];
  const lv::LadderControls& c = ed.view.ctl;
  const lv::ViewLabel* label = nullptr;
  if (out.code == 'O') label = &c.lblCompNum_OCF[screenRow];
  else if (out.code == 'U' && IsCoilInstruction(out.instruction)) label = &c.lblKD_Fun_OCF[screenRow];
  // Jump tags, empty cells and application instructions have no device to
  // force or set.
  if (label == nullptr) return;
  const QString operand = out.operand;
  if (operand.trimmed().isEmpty()) return;
  if (CheckReadOnlySpecial(ed, operand, true)) return;
  const int32_t top = int32_t(c.lblCompNum_OCF[screenRow].top) * 15;
  MonitorView* m = ed.roles.monitorView;
  if (!m) return;
  if (!operand.startsWith(u'D')) {
    m->ShowForceDialogNear(operand, ForcePreselection(ed, operand), int32_t(label->left) * 15 - m->ForceDialogWidth(), top);
  } else {
    m->ShowRegisterDialogNear(operand, 2, SetValueForm::Current, int32_t(label->left) * 15 - m->RegisterDialogWidth(), top);
  }
}

// The contact dialog: at once in quick mode, else through the main window's
// key timer after this handler has redrawn the ladder. Fast entry walks from
// element to element and needs each dialog answered before it goes on, so
// it never waits for the timer.
void OpenCellDialog(Editor& ed, int16_t code, bool (EntryDialogs::*dialog)(const EntryRequest&),
                    const EntryRequest& request) {
  if (ed.view.blnEditModes[1] || ed.view.blnFastEntry) {
    if (EntryDialogs* d = ed.roles.entryDialogs) (d->*dialog)(request);
  } else {
    DeferCellDoubleClick(ed, code);
  }
}

// Unlike a contact cell, an output cell below the ladder does not make the
// ladder longer; drawing the cursor there would, so the length (and the
// scroll range that follows it) is kept. The entry of an element there
// draws the cursor again and takes the row in.
void PlaceCursorOnOutputKeepingLength(Editor& ed, int16_t row) {
  const int16_t length = ed.ladder.intLadderLength;
  PlaceCursorOnOutput(ed, row);
  if (ed.ladder.intLadderLength == length) return;
  ed.ladder.intLadderLength = length;
  GetNewVScrollBar_Max(ed);
}

}  // namespace

// --- Monitor value labels ---

namespace {

bool IsBitDeviceText(const QString& text) {
  return !IsBitGroupOperand(text) && (text.startsWith(u'X') || text.startsWith(u'Y') || text.startsWith(u'M') || text.startsWith(u'S'));
}

void FrameValueLine(Editor& ed, const lv::ViewLabel& label, int32_t y) {
  lv::ViewShape& cursor = ed.view.ctl.shapeCursor;
  ed.view.intValueLine = static_cast<int16_t>(y / 180);
  cursor.visible = false;
  cursor.shape = lv::ShapeKind::Rectangle;
  cursor.left = label.left;
  cursor.top = static_cast<int16_t>(label.top + 13 * ed.view.intValueLine);
  cursor.width = label.width;
  cursor.height = 12;
  cursor.visible = true;
}

// The force dialog of a bit device, left of the pixel column x.
void OpenForceDialog(Editor& ed, const QString& device, int x, int32_t top) {
  if (MonitorView* m = ed.roles.monitorView)
    m->ShowForceDialogNear(device, ForcePreselection(ed, device), x * 15 - m->ForceDialogWidth(), top);
}

// The set-value dialog of a register, left of the pixel column x.
void OpenRegisterDialog(Editor& ed, const QString& device, int16_t width, int x, int32_t top,
                        SetValueForm form = SetValueForm::Current) {
  if (MonitorView* m = ed.roles.monitorView)
    m->ShowRegisterDialogNear(device, width, form, x * 15 - m->RegisterDialogWidth(), top);
}

}  // namespace

void lblOutTC_CV_MouseDown(Editor& ed, int16_t index, int16_t button, int32_t y) {
  if (!ValidRow(index)) return;
  if (button == 1) {
    FrameValueLine(ed, ed.view.ctl.lblOutTC_CV[size_t(index)], y);
  } else if (button == 2) {
    if (LadderHost* h = ed.roles.ladderHost) h->PopupLadderMenu(true);
  }
}

void lblD_CV_MouseDown(Editor& ed, int16_t index, int16_t button, int32_t y) {
  if (!ValidRow(index) || button != 1) return;
  FrameValueLine(ed, ed.view.ctl.lblD_CV[size_t(index)], y);
}

void lblOutTC_CV_DblClick(Editor& ed, int16_t index) {
  if (!ValidRow(index)) return;
  const int16_t row = SelectRow(ed, index);
  if (!IsLadderRow(row)) return;
  const typLadderRow& out = ed.ladder.udtOcfCells[size_t(row)];
  const lv::LadderControls& c = ed.view.ctl;
  const int boxX = c.lblKD_Fun_OCF[size_t(index)].left;
  const int32_t top = int32_t(c.lblCompNum_OCF[size_t(index)].top) * 15;
  const QString operand = out.operand.trimmed();
  const int16_t width = IsCounter32(operand) ? 4 : 2;
  if (out.code == 'O') {
    if (IsBitDeviceText(operand)) {
      OpenForceDialog(ed, operand, boxX, top);
    } else if (!CheckReadOnlySpecial(ed, operand, true)) {
      OpenRegisterDialog(ed, operand, width, c.lblCompNum_OCF[size_t(index)].left, top);
    }
    return;
  }
  if (out.code != 'U') return;
  const QString instruction = out.instruction.trimmed();
  if (IsCoilInstruction(instruction)) {
    if (IsBitDeviceText(operand)) OpenForceDialog(ed, operand, boxX, top);
    else if (!CheckReadOnlySpecial(ed, operand, true)) OpenRegisterDialog(ed, operand, width, boxX, top);
    return;
  }
  if (instruction == QLatin1String("CMT")) return;
  // An applied instruction: the operand named on the pressed line.
  const QStringList lines = c.lblKD_Fun_OCF[size_t(index)].caption.split(QStringLiteral("\r\n"));
  const int line = ed.view.intValueLine;
  if (line < 0 || line >= lines.size()) return;
  const QStringList words = lines[line].simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (words.isEmpty()) return;
  const QString device = words.last();
  if (IsBitGroupOperand(device) || HasIndexSuffix(device)) {
    ShowMessage(GetResText(kTextNotSupported), msgbox::Exclamation);
    return;
  }
  if (device.startsWith(u'H') || device.startsWith(u'K')) return;
  if (CheckReadOnlySpecial(ed, device, true)) return;
  if (IsBitDeviceText(device)) {
    OpenForceDialog(ed, device, boxX, top);
    return;
  }
  const QStringList first = lines[0].simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const QString mnemonic = first.isEmpty() ? QString() : first.front();
  const bool is32 = IsDoubleWordMnemonic(ed, mnemonic) || (mnemonic == QLatin1String("FLT") && line == 1);
  OpenRegisterDialog(ed, device, is32 ? 4 : 2, boxX, top, is32 ? SetValueForm::Recorded : SetValueForm::Decimal);
}

void lblD_CV_DblClick(Editor& ed, int16_t index) {
  if (!ValidRow(index)) return;
  const int16_t row = SelectRow(ed, index);
  if (!IsLadderRow(row)) return;
  const typLadderRow& out = ed.ladder.udtOcfCells[size_t(row)];
  const QString setting = out.instruction.trimmed();
  if (!setting.startsWith(u'D')) return;
  const lv::LadderControls& c = ed.view.ctl;
  if (CheckReadOnlySpecial(ed, setting, true)) return;
  OpenRegisterDialog(ed, setting, 2, c.lblKD_Fun_OCF[size_t(index)].left, int32_t(c.lblCompNum_OCF[size_t(index)].top) * 15);
}

void ContactCell_Click(Editor& ed, int16_t index) {
  if (!ValidCell(index)) return;
  SkipJumpTagCell(ed, index);
  ClickContactCell(ed, index);
}

void ClickContactCell(Editor& ed, int16_t index) {
  if (!ValidCell(index)) return;
  LadderViewState& v = ed.view;
  if (Monitoring(ed)) {
    v.blnCursorInContact = true;
    v.intCursorCol = static_cast<int16_t>(index % 10);
    v.intCursorRow = static_cast<int16_t>(index / 10);
    ShowShapeCursor(ed);
    return;
  }
  const int16_t row = SelectRow(ed, static_cast<int16_t>(index / 10));
  v.ctl.helpContext = kLadderHelpContext;
  if (row >= ed.ladder.intLadderLength && IsLadderRow(row)) {
    ed.ladder.intLadderLength = static_cast<int16_t>(row + 1);
    GetNewVScrollBar_Max(ed);
  }
  EnsureSpareRow(ed);
  int16_t cell = index;
  PlaceCursorOnContact(ed, cell);
  FocusBackToSearch(ed);
}

void imgConnectType_OCF_Click(Editor& ed, int16_t row) {
  if (!ValidRow(row)) return;
  LadderViewState& v = ed.view;
  if (Monitoring(ed)) {
    v.blnCursorInContact = false;
    v.intCursorCol = 10;
    v.intCursorRow = row;
    ShowShapeCursor(ed);
    return;
  }
  const int16_t gridRow = SelectRow(ed, row);
  SetHelpContextOfRow(ed, gridRow);
  EnsureSpareRow(ed);
  PlaceCursorOnOutputKeepingLength(ed, row);
  FocusBackToSearch(ed);
}

void imgCompType_OCF_Click(Editor& ed, int16_t row) {
  if (!ValidRow(row)) return;
  PlaceCursorOnOutputKeepingLength(ed, row);
}

void ContactCell_DblClick(Editor& ed, int16_t index) {
  if (!ValidCell(index)) return;
  const int16_t row = SelectRow(ed, static_cast<int16_t>(index / 10));
  const int column = index % 10;
  if (!IsLadderRow(row)) return;
  if (Monitoring(ed)) {
    ContactCellMonitorDblClick(ed, index, column, row);
    return;
  }
  LadderViewState& v = ed.view;
  // The cursor never stands on the continuation half of a jump tag in
  // column 0 (the click put it into column 1); the cell has no dialog.
  int16_t target = index;
  if (column == 0 && IsJumpTagCell(ed, row, 0)) target = static_cast<int16_t>(index + 1);
  if (!(v.blnCursorInContact && v.intCursorCell == target)) {
    int16_t cell = target;
    PlaceCursorOnContact(ed, cell);
  }
  EnsureSpareRow(ed);
  const int16_t code = ed.ladder.udtContactCells[column][row].code;
  switch (code) {
    case 'A':
    case 'B':
    case 'P':
    case 'F':
    case 'S':
      // The dialog keeps the element: its OK records an undo only when the
      // text changes.
      OpenCellDialog(ed, code, &EntryDialogs::RunContactDialog, ContactEntryRequest(code));
      break;
    case kCellCompareHead:
    case kCellCompareFirst:
    case kCellCompareFirst + 1:
    case kCellCompareFirst + 2:
    case kCellCompareLast:
      OpenCellDialog(ed, kCellCompareHead, &EntryDialogs::RunCompareDialog, CompareEntryRequest());
      break;
    default: break;  // lines, inverters, empty cells, jump tags
  }
  RedrawLadder(ed);
}

void OutputCell_DblClick(Editor& ed, int16_t screenRow) {
  if (!ValidRow(screenRow)) return;
  const int16_t row = SelectRow(ed, screenRow);
  if (!IsLadderRow(row)) return;
  if (Monitoring(ed)) {
    OutputCellMonitorDblClick(ed, screenRow, row);
    return;
  }
  LadderViewState& v = ed.view;
  if (v.blnCursorInContact || v.intCursorOcfRow != screenRow) PlaceCursorOnOutput(ed, screenRow);
  const typLadderRow& out = ed.ladder.udtOcfCells[row];
  if (out.code == 'O') {
    if (EntryDialogs* e = ed.roles.entryDialogs) e->RunOutputDialog(OutputEntryRequest('O'));
  } else if (out.code == 'U') {
    const QString instruction = out.instruction;
    if (IsCoilInstruction(instruction)) {
      if (EntryDialogs* e = ed.roles.entryDialogs) e->RunCoilDialog(OutputEntryRequest(CoilKindLetter(instruction)));
    } else if (instruction == QLatin1String("CMT")) {
      ed.view.blnNetCmtEditFromView = true;
      if (NetCommentDialog* d = ed.roles.netCommentDialog) d->RunNetCommentDialog();
      ed.view.blnNetCmtEditFromView = false;
    } else {
      if (EntryDialogs* e = ed.roles.entryDialogs) e->RunFunctionLineDialog(OutputEntryRequest('F'));
    }
  }
  if (ed.view.blnFastEntry) return;
  RedrawLadder(ed);
  EnsureSpareRow(ed);
}
