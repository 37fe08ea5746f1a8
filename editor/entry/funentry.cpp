/*
 * Looks up application instructions in the instruction tables and turns the name and operand boxes
 * of a dialog into one instruction line in the ladder's output cell. LookUpFunName leaves the
 * class and function number in the shared assembler state, and FunOperandSlots reads them there,
 * so the look-up has to come first. FunEntryCommit runs the checks in order, from basic mnemonic
 * and condition contact through text and assembly to the application check, and only then calls
 * StoreFunctionBox. The cell is therefore untouched after a refusal.
 */
#include "editor/entry/funentry.h"

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/operands.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/editing/undo.h"
#include "editor/editing/undokinds.h"
#include "editor/entry/entrycommit.h"
#include "editor/entry/entrystate.h"
#include "editor/instructions/appcheck.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/tables.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "editor/translate/condcheck.h"
#include "platform/messagebox.h"

namespace {

constexpr int kMessageEmptyName = 4030;
// Operand i adds its index, so an empty third box gives 4034.
constexpr int kMessageFirstOperand = 4032;

// The instruction groups in list order; the last two are offered by model.
constexpr FunGroup kGroups[] = {
    {4010, 1}, {4011, 2}, {4012, 3}, {4013, 4}, {4014, 5},  {4015, 6},  {4016, 7},  {4017, 8},
    {4018, 9}, {4019, 10}, {4020, 11}, {4022, 13}, {4023, 14}, {4024, 15}, {4025, 16}, {4026, 17},
};
// These numbers must match the second value of the entries in kGroups: FunGroupNames adds extra
// names to the first two, and GroupListed limits the last two by model.
constexpr int kGroupFlow = 1;
constexpr int kGroupMisc = 13;
constexpr int kGroupFloat = 16;
constexpr int kGroupPosition = 17;

bool GroupListed(const Editor& ed, int group) {
  const int32_t model = ed.model.lngPlcType;
  // The float group needs both the model's float flag and a KY model; the position group needs
  // exactly kModelKY1.
  if (group == kGroupFloat) return ed.model.blnFloatInstr && IsKYModel(model);
  if (group == kGroupPosition) return model == kModelKY1;
  return true;
}

// Empty entries stand for a form that does not exist, so they are skipped and an empty name is
// never found.
bool InTable(const FunTextTable& t, const QString& name) {
  for (const QString& s : t)
    if (!s.isEmpty() && s == name) return true;
  return false;
}

}  // namespace

bool LookUpFunName(Editor& ed, const QString& name) {
  const InstructionTables& t = ed.instr;
  if (name.isEmpty()) {
    // An empty entry means no such form; an empty name meets the first
    // number without a 16-bit form (FEND, no operands).
    for (int n = 0; n < kFunctionCount; ++n) {
      if (!t.strFunMnem16[static_cast<size_t>(n)].isEmpty()) continue;
      ed.assembly.strFunClass = QStringLiteral("WFUN");
      ed.assembler.intFunNo = static_cast<int16_t>(n);
      return true;
    }
    return false;
  }
  // The name is not empty from here on, so it cannot match an empty table entry. The lowest
  // function number with a match wins, and within one number the forms are tried in the order
  // written.
  for (int n = 0; n < kFunctionCount; ++n) {
    const char* cls = nullptr;
    if (name == t.strFunMnem16[n]) cls = "WFUN";
    else if (name == t.strFunMnem32[n]) cls = "DFUN";
    else if (name == t.strFunMnemP[n]) cls = "PFUN";
    else if (name == t.strFunMnem32P[n]) cls = "DPFUN";
    else if (name == t.strFunMnemM[n]) cls = "MFUN";
    if (cls) {
      ed.assembly.strFunClass = QString::fromLatin1(cls);
      ed.assembler.intFunNo = static_cast<int16_t>(n);
      return true;
    }
  }
  for (const char* s : {"I", "P", "MC", "CMT"}) {
    if (name == QLatin1String(s)) {
      ed.assembly.strFunClass = QStringLiteral("SFUN");
      return true;
    }
  }
  return false;
}

int FunOperandSlots(Editor& ed) {
  const QString& cls = ed.assembly.strFunClass;
  if (cls == QLatin1String("WFUN") || cls == QLatin1String("DFUN") || cls == QLatin1String("PFUN") ||
      cls == QLatin1String("DPFUN") || cls == QLatin1String("MFUN")) {
    const int fn = ed.assembler.intFunNo;
    // A function number outside the table counts as no operands and does not index past its end.
    const int count = fn >= 0 && fn < kFunctionCount ? ed.instr.intFunOperandCount[static_cast<size_t>(fn)] : 0;
    ed.assembler.intLastToken = static_cast<int16_t>(count);
    return count;
  }
  if (cls == QLatin1String("SFUN")) {
    ed.assembler.intLastToken = 1;
    return 1;
  }
  // For any other class the value left in intLastToken by earlier code is returned unchanged.
  return ed.assembler.intLastToken;
}

// In twips: the first operand adds 840, each further one up to five adds 480. Any count outside 0
// to 4, negative ones included, gets the largest height.
int FunFormHeightForCount(int count) {
  switch (count) {
    case 0: return 1935;
    case 1: return 2775;
    case 2: return 3255;
    case 3: return 3735;
    case 4: return 4215;
    default: return 4695;
  }
}

// One to three operands share a height; a count of 0 or above 5 keeps the current height.
int FunLookUpHeightForCount(int count, int current) {
  if (count >= 1 && count <= 3) return 3735;
  if (count == 4) return 4215;
  if (count == 5) return 4695;
  return current;
}

// One operand gives 735 and four give 2175. From five on the height stays at 2655, which is also
// what the formula gives for five.
int FunParFrameHeight(int count) { return count >= 5 ? 2655 : 480 * count + 255; }

std::vector<FunGroup> FunGroups(const Editor& ed) {
  std::vector<FunGroup> out;
  for (const FunGroup& g : kGroups)
    if (GroupListed(ed, g.group)) out.push_back(g);
  return out;
}

// Compares with the texts as GetResText returns them now, so the text must come from the same
// language. The text of a group not listed on this model gives 0.
int FunGroupOfText(const Editor& ed, const QString& text) {
  for (const FunGroup& g : FunGroups(ed))
    if (GetResText(g.textNumber) == text) return g.group;
  return 0;
}

QStringList FunGroupNames(const Editor& ed, int group) {
  QStringList out;
  for (int n = 0; n < kFunctionCount; ++n) {
    const QString& m = ed.instr.strFunMnem[static_cast<size_t>(n)];
    if (!m.isEmpty() && ed.instr.intFunCategory[static_cast<size_t>(n)] == group) out << m;
  }
  // P, I, MC and CMT have no function number in LookUpFunName, so the loop over the numbers cannot
  // supply them.
  if (group == kGroupFlow) out << QStringLiteral("P") << QStringLiteral("I") << QStringLiteral("MC");
  if (group == kGroupMisc) out << QStringLiteral("CMT");
  return out;
}

// Compares the exact name in upper case, so "P" matches but "P10" and "p" do not.
bool IsUnconditionalName(const QString& name) {
  for (const char* s : {"SRET", "IRET", "EI", "DI", "FOR", "NEXT", "FEND", "MCR", "END", "P", "I"})
    if (name == QLatin1String(s)) return true;
  return false;
}

bool RowHasConditionContact(const Editor& ed, int row) {
  if (!IsLadderRow(row)) return false;
  for (int c = 0; c < kLadderColumns; ++c) {
    const int16_t code = ed.ladder.udtContactCells[c][row].code;
    // Code 0 is an empty cell and 'H' a plain line; neither counts as a condition.
    if (code != 0 && code != 'H') return true;
  }
  return false;
}

bool FunHasDoubleForm(const Editor& ed, const QString& name) {
  return InTable(ed.instr.strFunMnem32, QStringLiteral("D") + name);
}

// Searches strFunMnemP alone, so a name found only among the 32-bit pulse forms in strFunMnem32P
// gives false.
bool FunHasPulseForm(const Editor& ed, const QString& name) {
  return InTable(ed.instr.strFunMnemP, name + QStringLiteral("P"));
}

// Takes the prefix off first and the suffix second, and what remains is the device: "k4m0z2" gives
// "K4", "M0" and "Z2". The results are in upper case.
void SplitFunOperand(const QString& text, QString& kn, QString& device, QString& vz) {
  kn.clear();
  vz.clear();
  QString rest = text.toUpper();
  if (IsBitGroupOperand(rest)) {
    kn = rest.left(2);
    rest = rest.mid(2);
  }
  if (HasIndexSuffix(rest)) {
    vz = rest.right(2);
    rest.chop(2);
  }
  device = rest;
}

bool IsKnChoice(const QString& text) {
  const QString t = text.trimmed().toUpper();
  if (t.isEmpty()) return true;
  return t.size() == 2 && t[0] == u'K' && t[1] >= u'1' && t[1] <= u'8';
}

bool IsVzChoice(const QString& text) {
  const QString t = text.trimmed().toUpper();
  if (t.isEmpty()) return true;
  return t.size() == 2 && (t[0] == u'V' || t[0] == u'Z') && t[1] >= u'0' && t[1] <= u'7';
}

// "MOV" with "K1" and "D0" visible gives "MOV K1 D0 " with a blank at the end; "P" with "10" gives
// "P10 ". If the second box is empty, the message is 4033 and text keeps the part built so far, so
// use it only when the result is true.
bool BuildFunILText(const QString& name, const std::array<QString, kFunOperandBoxes>& operands, int visible,
                    QString& text, int& message) {
  text.clear();
  message = 0;
  if (name.isEmpty()) {
    message = kMessageEmptyName;
    return false;
  }
  text = name;
  const QString upper = name.toUpper();
  if (upper != QLatin1String("I") && upper != QLatin1String("P")) text += u' ';
  for (int i = 0; i < kFunOperandBoxes && i < visible; ++i) {
    if (operands[static_cast<size_t>(i)].isEmpty()) {
      message = kMessageFirstOperand + i;
      return false;
    }
    text += operands[static_cast<size_t>(i)] + u' ';
  }
  return true;
}

FunOkResult FunEntryCommit(Editor& ed, const QString& nameBox, const std::array<QString, kFunOperandBoxes>& operands,
                           int visible, const QString& startText) {
  int col = 0, row = 0;
  if (!EntryCursorCell(ed, col, row)) return FunOkResult::StayOpen;
  QString name = nameBox.toUpper();
  const int16_t k = GetBasicMnemonicIndex(ed, name);
  // The label number belongs to the name for the condition-contact check: "P" with "10" is checked
  // as "P10". BuildFunILText later starts again from the name as typed.
  if (k == kBasicP || k == kBasicI) name += operands[0];
  // An index of -1 means the name is no basic mnemonic, which is the normal case for an
  // application instruction.
  if (k != -1 && k != kBasicNop && k != kBasicMc && k != kBasicP && k != kBasicI) {
    ShowMessage(GetResText(kTextInputNotAcceptable), msgbox::Exclamation);
    return FunOkResult::StayOpen;
  }
  if (!CheckConditionContact(ed, static_cast<int16_t>(row), name)) return FunOkResult::Close;
  QString text;
  int message = 0;
  if (!BuildFunILText(nameBox, operands, visible, text, message)) {
    ShowMessage(GetResText(message), 0);
    return FunOkResult::StayOpen;
  }
  if (!AssembleFunctionLine(ed, text)) return FunOkResult::StayOpen;
  if (!CheckAppInstruction(ed, text)) return FunOkResult::StayOpen;

  const typLadderRow before = ed.ladder.udtOcfCells[row];
  // The built text ends in a blank, so it is trimmed before the comparison; otherwise an unchanged
  // line would count as changed.
  StoreFunctionBox(ed, row, before, text.trimmed() != startText, text);
  return FunOkResult::Written;
}

// The result of AssembleLine is read from ed.assembly, where error number 0 means success.
bool AssembleFunctionLine(Editor& ed, const QString& line) {
  AssembleLine(ed, line);
  if (ed.assembly.intAsmError == 0) return true;
  if (!ed.assembly.strAsmError.isEmpty())
    ShowMessage(GetResText(kTextErrorCode) + QString::number(ed.assembly.intAsmError) + QStringLiteral("  ") +
                    ed.assembly.strAsmError,
                msgbox::Exclamation);
  return false;
}

void StoreFunctionBox(Editor& ed, int row, const typLadderRow& before, bool textChanged, const QString& text) {
  if (!IsLadderRow(row)) return;
  // The opener makes the cell a function box after the dialog: a cell that
  // was something else (or still holds an operand) changes even when its
  // text reads the same, and its undo must bring it back.
  const bool cellChanges = before.code != 'U' || !before.operand.isEmpty();
  if (textChanged || cellChanges) {
    // The undo entry is made from `before`, which must be the cell's content from before the edit,
    // and the group is closed at once so that one undo step brings it back.
    RecordOcfUndoFrom(ed, static_cast<int16_t>(row), before);
    CloseUndoGroup(ed);
  }
  typLadderRow& ocf = ed.ladder.udtOcfCells[row];
  ocf.operand.clear();
  ocf.instruction = text;
  ClearOldCursor(ed);
  int16_t screenRow = ed.view.intCursorRow;
  SetNewCursorTo_Invert_OCF(ed, screenRow);
  SetModified(ed);
}
