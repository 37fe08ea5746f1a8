// Go to a row or a step, and the search for the outputs that drive a device.
#include "editor/editing/coilsearch.h"

#include <QStringList>

#include "editor/core/comparecontact.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/operands.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/editing/editstate.h"
#include "editor/instructions/appcheck.h"
#include "editor/instructions/assembler.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "editor/translate/networktable.h"
#include "editor/translate/translate.h"
#include "editor/translate/translatestate.h"
#include "platform/vb.h"
#include "editor/core/gridcells.h"
#include "editor/core/textids.h"
#include "platform/messagebox.h"

namespace {

constexpr int kModelWithoutD9136 = 22;

bool IsOctalLetter(QChar letter) { return letter == u'X' || letter == u'Y'; }

// The word of a pulse-output instruction that names its output, 0 for others.
int PulseOutputWord(int fn) {
  // Word 0 is the instruction name, so 3 means the third operand.
  switch (fn) {
    case 57: case 158: case 159: return 3;  // PLSY, DRVI, DRVA
    case 59: case 156: return 4;            // PLSR, ZRN
    case 157: return 2;                     // PLSV
    default: return 0;
  }
}

bool RowDrivesDevice(Editor& ed, int row) {
  const typLadderRow& o = ed.ladder.udtOcfCells[size_t(row)];
  const QString& device = ed.edit.strFindCoilDevice;
  // These outputs drive exactly the device in their operand field, so comparing the texts is
  // enough. Other instructions need their operands taken apart, because one operand can cover
  // several devices.
  if (o.code == 'O' || (o.code == 'U' && IsCoilFunction(o.instruction))) return o.operand == device;
  if (o.code == 'U' && o.instruction != QLatin1String("CMT")) return IsDeviceWrittenByRow(ed, row);
  return false;
}

}  // namespace

bool IsCoilFunction(const QString& instruction) {
  return instruction == QLatin1String("SET") || instruction == QLatin1String("RST") ||
         instruction == QLatin1String("PLS") || instruction == QLatin1String("PLF");
}

int LeadingNumber(const QString& text, int maxChars, bool octal) {
  const qsizetype end = maxChars < 0 ? text.size() : std::min<qsizetype>(text.size(), maxChars);
  int value = 0;
  for (qsizetype i = 0; i < end; ++i) {
    const QChar c = text[i];
    if (c < u'0' || c > (octal ? u'7' : u'9')) break;
    // Stopping above 99999999 lets the value reach nine digits at most, which an int holds.
    // Reading "17" as octal gives 15, and "18" gives 1 because the 8 ends the number.
    if (value > 99999999) break;
    value = value * (octal ? 8 : 10) + (c.unicode() - '0');
  }
  return value;
}

int DeviceNumberAfterLetter(const QString& text, int from) {
  // The position is that of the first digit, with the device letter just before it: 1 for "X17",
  // which gives 15, and 3 for "K4M100", which gives 100.
  if (from < 1 || from > text.size()) return 0;
  return LeadingNumber(text.mid(from), 4, IsOctalLetter(text[from - 1].toUpper()));
}

bool IsOperandWritten(const Editor& ed, int functionNumber, int n) {
  const QStringList list = GetDestOperandList(ed, functionNumber).split(u',');
  if (n < 1 || list.size() < n) return false;
  const QString& entry = list[n - 1];
  // An entry that starts with a letter names a fixed device, not an operand of the instruction.
  if (!entry.isEmpty() && entry[0] >= u'A') return false;
  return vb::Val(entry) > 0;
}

bool IsDeviceWrittenByRow(Editor& ed, int row) {
  if (!IsLadderRow(row)) return false;
  const QString device = ed.edit.strFindCoilDevice;
  if (device.isEmpty()) return false;
  const QString text = ed.ladder.udtOcfCells[size_t(row)].instruction;
  const QStringList words = text.split(u' ');
  if (words.size() < 2) return false;
  const int16_t fn = GetFunctionNumber(ed, words[0]);
  if (fn < 0) return false;
  const bool fun32 = ed.assembler.blnFun32;
  const QStringList tokens = CheckTokens(text);
  const QStringList entries = GetDestOperandList(ed, fn).split(u',');
  const QChar letter = device[0];
  const int d = DeviceNumberAfterLetter(device, 1);
  // Entry i of the destination list belongs to word i + 1, since word 0 is the instruction name.
  for (int i = 0; i < entries.size(); ++i) {
    const QString& entry = entries[i];
    if (entry.isEmpty()) continue;
    // A fixed device is written whatever the operands are, so it is compared directly with the one
    // searched for.
    if (entry[0] >= u'A') {
      if (entry == device) return true;
      continue;
    }
    const int16_t code = static_cast<int16_t>(vb::Val(entry));
    if (code == 0) continue;
    if (words.size() < i + 2) return false;
    const QString& operand = words[i + 1];
    // In a bit group such as "K4M100" the device letter is the third character; in a plain operand
    // it is the first.
    const int from = IsBitGroupOperand(operand) ? 3 : 1;
    if (operand.size() < from || operand[from - 1] != letter) continue;
    const int s = DeviceNumberAfterLetter(operand, from);
    const int k = GetOperandSpan(ed, tokens, i + 1, code, 0, fun32);
    // The operand covers k devices from s on: M100 with a span of 16 matches M100 to M115.
    if (s <= d && d <= s + k - 1) return true;
  }
  const int word = PulseOutputWord(fn);
  if (word == 0 || words.size() <= word || words[word].isEmpty()) return false;
  const int p = TextToInteger(words[word].mid(1));
  if (device == QLatin1String("D9136") && ed.model.lngPlcType != kModelWithoutD9136 && (p == 0 || p == 1)) return true;
  // The register pair depends on the output number: Y0 gives D9140 and Y1 gives D9142.
  if (device == QStringLiteral("D%1").arg(9140 + 2 * p)) return true;
  // Function 156 also counts as driving the output four above its own, so Y0 matches Y4 as well.
  return fn == 156 && device == QStringLiteral("Y%1").arg(p + 4);
}

bool GotoDialogOk(Editor& ed, const QString& mode, const QString& text) {
  if (text.isEmpty()) return true;
  const int16_t length = ed.ladder.intLadderLength;
  if (mode == QLatin1String("1")) {
    const int16_t n = TextToInteger(text);
    // A row past the end goes to the last row; a negative one moves nothing, yet the window still
    // closes.
    if (n >= length)
      GotoLadderCell(ed, 0, length - 1);
    else if (n >= 0)
      GotoLadderCell(ed, 0, n);
  } else if (mode == QLatin1String("2")) {
    const int16_t step = TextToInteger(text);
    const auto& table = ed.translate.net.udtNetworkTable;
    // Searching from the end finds the last row that starts at or before the step, passing over
    // rows marked -1. With starts 0, -1, 4 and 9, step 6 leads to row 2.
    for (int r = std::min<int>(length, static_cast<int>(table.size())) - 1; r >= 0; --r) {
      const int16_t start = table[size_t(r)].startStep;
      if (start != -1 && start <= step) {
        GotoLadderCell(ed, 0, r);
        break;
      }
    }
  } else if (mode == QLatin1String("3")) {
    const QString device = text.toUpper();
    // An invalid device is the one case that returns false and keeps the window open; the earlier
    // search device is then left unchanged.
    if (!ValidateOperandText(ed, device)) return false;
    ed.edit.strFindCoilDevice = device;
  }
  return true;
}

void FindCoil(Editor& ed, const std::function<void()>& askDevice) {
  EditState& e = ed.edit;
  const int16_t r = CursorGridRow(ed);
  QString device;
  const LadderViewState& v = ed.view;
  if (v.blnCursorInContact) {
    int16_t head = 0;
    const typLadderCell* cell = GridCellAt(ed, v.intCursorCol, r);
    // A compare contact is not taken as a device, so it leaves the text empty and leads to the
    // question below.
    if (cell && !CompareContactHead(ed, v.intCursorCol, r, head)) device = cell->component;
  } else if (const typLadderRow* o = GridOcfAt(ed, r)) {
    if (o->code == 'O' || (o->code == 'U' && IsCoilFunction(o->instruction))) device = o->operand;
  }
  e.intFindCoilRow = r;
  e.strFindCoilDevice = device;
  // The answer arrives through ed.edit.strFindCoilDevice, which is why the empty device is stored
  // before asking. If it stays empty, FindCoilNext returns at once.
  if (device.isEmpty() && askDevice) askDevice();
  e.intFindCoilStartRow = r;
  FindCoilNext(ed);
  // The start moves to the row where the cursor now stands, so repeated searches make a full round
  // from the first hit before they report the end.
  e.intFindCoilStartRow = CursorGridRow(ed);
}

void FindCoilNext(Editor& ed) {
  EditState& e = ed.edit;
  if (e.strFindCoilDevice.isEmpty()) return;
  const int length = ed.ladder.intLadderLength;
  for (int looked = 0;; ++looked) {
    int row = e.intFindCoilRow + 1;
    if (row >= length) row = 0;
    e.intFindCoilRow = static_cast<int16_t>(row);
    // The start row ends the round without being examined itself: with 5 rows and a start at 3,
    // rows 4, 0, 1 and 2 are tested. The count ends the loop when the start row lies outside the
    // ladder and is never met.
    if (row == e.intFindCoilStartRow || looked >= length) {
      ShowMessage(GetResText(kTextCannotFindMore));
      return;
    }
    if (RowDrivesDevice(ed, row)) {
      GotoLadderCell(ed, kOutputColumn, row);
      return;
    }
  }
}
