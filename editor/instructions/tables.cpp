// Instruction tables: the constants and the fillers that build them for a
// PLC model.
#include "editor/instructions/tables.h"

#include "editor/core/asmstate.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/options.h"
#include "editor/core/plcmodel.h"
#include "editor/core/roles.h"
#include "editor/instructions/funtable.h"
#include "editor/instructions/operandkinds.h"
#include "editor/instructions/roles.h"

namespace {

// ---------------------------------------------------------------------------
// Basic instructions

struct BasicRow {
  // The position of a row in kBasicRows is the basic index, and the three basic tables are filled
  // by that same position. Reordering rows therefore renumbers the instructions.
  const char* mnem;
  int16_t operands;
  int16_t cls;
};

constexpr BasicRow kBasicRows[kBasicMnemonicCount] = {
    {"LD", 1, 1},   {"LDI", 1, 1},  {"AND", 1, 1},  {"ANI", 1, 1},  {"OR", 1, 1},
    {"ORI", 1, 1},  {"OUT", 3, 2},  {"ANB", 0, 0},  {"ORB", 0, 0},  {"MPS", 0, 0},
    {"MRD", 0, 0},  {"MPP", 0, 0},  {"NOP", 0, 0},  {"SET", 1, 3},  {"RST", 1, 4},
    {"PLS", 1, 5},  {"PLF", 1, 5},  {"LDP", 1, 1},  {"LDF", 1, 1},  {"ANDP", 1, 1},
    {"ANDF", 1, 1}, {"ORP", 1, 1},  {"ORF", 1, 1},  {"INV", 0, 0},  {"STL", 1, 7},
    {"MC", 1, 8},   {"CMT", 1, 9},  {"P", 0, 0},    {"I", 0, 0},
};

// Device letters each operand class accepts, in column order
// X Y M S T C D V Z K H N.
struct AllowedRow {
  // Matches BasicRow::cls and is the row index in the allowed-device table. Class 0 takes no
  // operand and class 9 lies beyond that table, so neither has an entry here.
  int cls;
  const char* letters;
};

constexpr AllowedRow kAllowedRows[] = {
    {1, "XYMSTC"},   // LD LDI AND ANI OR ORI LDP LDF ANDP ANDF ORP ORF
    {2, "YMSTC"},    // OUT
    {3, "YMS"},      // SET
    {4, "YMSTCDVZ"}, // RST
    {5, "YM"},       // PLS PLF
    {6, "DKH"},      // set value of OUT T / OUT C
    {7, "S"},        // STL
    {8, "N"},        // MC
};

// The position in this string must equal the BasicDeviceColumn value: Y gives 1 and N gives 11. A
// letter not listed gives -1, which the caller skips.
int DeviceColumnOf(char letter) {
  static constexpr char kColumns[] = "XYMSTCDVZKHN";
  for (int i = 0; kColumns[i] != '\0'; ++i)
    if (kColumns[i] == letter) return i;
  return -1;
}

// ---------------------------------------------------------------------------
// Application instructions

constexpr int16_t kSEGD = FunctionNumber("SEGD");

// Decides whether the model offers a row. Some conditions need both the model and a flag: a
// kKYFloat row requires a KY model with float instructions enabled, so either one alone hides it.
// An availability value without a case counts as not offered.
bool Available(const funtable::FunRow& r, const InstructionModel& m) {
  const int32_t code = m.lngPlcType;
  switch (r.avail) {
    case funtable::kAll: return true;
    case funtable::kNotKW: return code != kModelKW;
    case funtable::kNotR: return code != kModelR;
    case funtable::kKY: return IsKYModel(code);
    case funtable::kKY1: return code == kModelKY1;
    case funtable::kKYFloat: return IsKYModel(code) && m.blnFloatInstr;
    case funtable::kKYPID: return IsKYModel(code) && m.blnOptPID;
    case funtable::kKY1DVIT: return code == kModelKY1 && m.blnOptDVIT;
    case funtable::kCompare: return m.blnCompareContact;
  }
  return false;
}

// Clears a form table, then stores the written form of every available row
// that has the form.
void FillForm(FunTextTable& table, const InstructionModel& m, uint8_t form,
              const char* prefix, const char* suffix) {
  // Cleared first, so that functions the previous model offered do not survive a model change; an
  // empty text means absent.
  table.fill(QString());
  for (const funtable::FunRow& r : funtable::kFunRows) {
    if (!(r.forms & form) || !Available(r, m)) continue;
    // KW offers SEGD without its pulse form.
    if (form == funtable::FP && r.no == kSEGD && m.lngPlcType == kModelKW) continue;
    // The slot is the function number, not the row's position. A mnemonic ABC is stored as ABC,
    // DABC, ABCP or DABCP, depending on the prefix and suffix passed in.
    table[r.no] = QLatin1String(prefix) + QLatin1String(r.mnem) + QLatin1String(suffix);
  }
}

// Unlike FillForm, this ignores the form bits: an available row gets its plain mnemonic whatever
// forms it can be written in.
void FillBaseMnemonics(FunTextTable& table, const InstructionModel& m) {
  table.fill(QString());
  for (const funtable::FunRow& r : funtable::kFunRows)
    if (Available(r, m)) table[r.no] = QLatin1String(r.mnem);
}

}  // namespace

// ---------------------------------------------------------------------------

void FillBasicMnemonics(BasicTextTable& table) {
  for (int i = 0; i < kBasicMnemonicCount; ++i) table[i] = QLatin1String(kBasicRows[i].mnem);
}

void FillBasicOperandCounts(BasicIntTable& table) {
  for (int i = 0; i < kBasicMnemonicCount; ++i) table[i] = kBasicRows[i].operands;
}

void FillBasicOperandClasses(BasicIntTable& table) {
  table.fill(0);
  for (int i = 0; i < kBasicMnemonicCount; ++i) table[i] = kBasicRows[i].cls;
}

void FillBasicDeviceAllowed(BasicDeviceTable& table) {
  // Starts at class 1 and stops at the N column; row 0 and the two spare columns are left as the
  // caller had them.
  for (int cls = 1; cls < kBasicClassCount; ++cls)
    for (int col = 0; col <= kColN; ++col) table[cls][col] = 0;
  for (const AllowedRow& r : kAllowedRows)
    for (const char* p = r.letters; *p != '\0'; ++p) {
      const int col = DeviceColumnOf(*p);
      // Accepted devices are marked -1, the rest stay 0. For class 5, "YM" sets columns 1 and 2
      // only.
      if (col >= 0) table[r.cls][col] = -1;
    }
}

void FillFunctionCategories(FunIntTable& table) {
  table.fill(0);
  // Takes no model: functions the current model lacks get their group too.
  for (const funtable::FunRow& r : funtable::kFunRows) table[r.no] = r.group;
}

void FillFunctionMnemonics16(FunTextTable& table, const InstructionModel& m) {
  FillForm(table, m, funtable::F16, "", "");
}

void FillFunctionMnemonics32(FunTextTable& table, const InstructionModel& m) {
  FillForm(table, m, funtable::FD, "D", "");
}

void FillFunctionMnemonicsP(FunTextTable& table, const InstructionModel& m) {
  FillForm(table, m, funtable::FP, "", "P");
}

void FillFunctionMnemonics32P(FunTextTable& table, const InstructionModel& m) {
  FillForm(table, m, funtable::FDP, "D", "P");
}

// Writes the same plain text as the 16-bit form but selects rows by the FM bit, so the two tables
// differ in which functions they hold.
void FillFunctionMnemonicsM(FunTextTable& table, const InstructionModel& m) {
  FillForm(table, m, funtable::FM, "", "");
}

void FillFunctionOperandCounts(FunIntTable& table, const InstructionModel& m) {
  for (const funtable::FunRow& r : funtable::kFunRows) {
    // Only compare rows are held back; other rows get their count even when the model does not
    // offer them.
    if (r.avail == funtable::kCompare && !m.blnCompareContact) continue;
    table[r.no] = r.operands;
  }
}

void FillFunctionMnemonics(FunTextTable& table, const InstructionModel& m) {
  FillBaseMnemonics(table, m);
}

void FillFunctionMnemonicsKW(FunTextTable& table, const InstructionModel& m) {
  // Works on a copy, so the caller's model is unchanged and its option flags still apply; only the
  // model code is forced to KW.
  InstructionModel kw = m;
  kw.lngPlcType = kModelKW;
  FillBaseMnemonics(table, kw);
}

namespace {

// The form table of a form.
const FunTextTable& FormTable(const InstructionTables& t, FunForm form) {
  switch (form) {
    case kForm16: return t.strFunMnem16;
    case kForm32: return t.strFunMnem32;
    case kFormP: return t.strFunMnemP;
    case kForm32P: return t.strFunMnem32P;
    default: return t.strFunMnemM;
  }
}

// The form index built from the five form tables.
FunFormIndex IndexFunctionForms(const InstructionTables& t) {
  FunFormIndex index;
  // Room for four names per function, 1024 in all, to avoid rehashing while the index is filled.
  index.reserve(4 * kFunctionCount);
  for (int form = 0; form < kFunFormCount; ++form) {
    const FunTextTable& table = FormTable(t, static_cast<FunForm>(form));
    for (int fn = 0; fn < kFunctionCount; ++fn) {
      const QString& name = table[fn];
      if (name.isEmpty()) continue;
      auto [it, fresh] = index.try_emplace(name);
      // A new name starts as absent in every form, since -1 cannot be a function number while 0
      // can. A name found only in the 16-bit table at 12 ends as 12, -1, -1, -1, -1.
      if (fresh) it->second.fill(-1);
      // Functions are visited in ascending order, so keeping the first hit keeps the lowest number
      // when a name occurs twice in one table.
      if (it->second[form] < 0) it->second[form] = static_cast<int16_t>(fn);
    }
  }
  return index;
}

}  // namespace

FunFormNumbers FunFormsOf(const InstructionTables& t, const QString& name) {
  const auto it = t.funFormIndex.find(name);
  if (it != t.funFormIndex.end()) return it->second;
  FunFormNumbers none;
  none.fill(-1);
  return none;
}

namespace {

// The build in its fixed order; the link's control characters are set after
// the operand kinds and before the operand lists.
void BuildTables(InstructionTables& t, const InstructionModel& m, LinkCharacters* link) {
  FillBasicMnemonics(t.strBasicMnem);
  FillBasicOperandCounts(t.intBasicOperands);
  FillBasicOperandClasses(t.intBasicClass);
  FillBasicDeviceAllowed(t.intBasicDeviceAllowed);
  FillFunctionCategories(t.intFunCategory);
  FillFunctionMnemonics16(t.strFunMnem16, m);
  FillFunctionMnemonics32(t.strFunMnem32, m);
  FillFunctionMnemonicsP(t.strFunMnemP, m);
  FillFunctionMnemonics32P(t.strFunMnem32P, m);
  FillFunctionMnemonicsM(t.strFunMnemM, m);
  // Needs all five form tables filled. Refilling one of them later without rebuilding the index
  // would leave FunFormsOf answering with old numbers.
  t.funFormIndex = IndexFunctionForms(t);
  FillFunctionOperandCounts(t.intFunOperandCount, m);
  FillOperandKinds(t.intFunOperandKind, m);
  FillOperandTypes(t.udtOperandTypes);
  if (link != nullptr) link->InitCommChars();
  FillDestOperandLists(t.strFunDestList);
  FillSourceOperandLists(t.strFunSrcList, m);
}

}  // namespace

void BuildInstructionTables(InstructionTables& t, const InstructionModel& m) {
  // Passes no link, so the tables can be built for a model without touching the editor or its
  // communication.
  BuildTables(t, m, nullptr);
}

// ---------------------------------------------------------------------------
// On the editor context

InstructionModel InstructionModelOf(const Editor& ed) {
  // A snapshot: the capability flags come from the model state and the PID and DVIT choices from
  // the options. Later changes to either are not seen until it is taken again.
  InstructionModel r;
  r.lngPlcType = ed.model.lngPlcType;
  r.blnFloatInstr = ed.model.blnFloatInstr;
  r.blnCompareContact = ed.model.blnCompareContact;
  r.blnOptPID = ed.opt.blnOptPID;
  r.blnOptDVIT = ed.opt.blnOptDVIT;
  return r;
}

void FillFunctionMnemonics(Editor& ed) {
  FillFunctionMnemonics(ed.instr.strFunMnem, InstructionModelOf(ed));
}

void FillFunctionMnemonicsKW(Editor& ed) {
  FillFunctionMnemonicsKW(ed.instr.strFunMnem, InstructionModelOf(ed));
}

void BuildInstructionTables(Editor& ed) {
  BuildTables(ed.instr, InstructionModelOf(ed), ed.roles.linkChars);
}

bool OperandAcceptsBitGroup(const Editor& ed) {
  const int kind = ed.assembly.intCurOperandKind;
  // The kind is checked before it is used as an index, so -1 or a number past the table answers
  // false.
  if (kind < 0 || kind >= kOperandKindTableSize) return false;
  const typOperandTypes& t = ed.instr.udtOperandTypes[kind];
  return t.KnX || t.KnY || t.KnM || t.KnS;
}

// The code argument drives the branches here, but the table fillers read the model code from
// ed.model. Both must therefore name the same model when this is called, or the tables would not
// match the menus and ranges.
void SetPlcType(Editor& ed, int32_t code) {
  ModelState& m = ed.model;
  ModelMenus menus;
  menus.mnuBmpEditor = IsKYModel(code);

  FillSpecialRelayNames(ed);
  FillSpecialRegisterNames(ed);

  menus.mnuSystem__MIO = false;
  menus.mnuSystem_FileReg = true;
  menus.mnuCommDataEdit = true;
  menus.mnuToolBar1 = true;
  menus.mnuSystem__DataBankAccess = true;

  // Each branch sets the capability flags before it fills the mnemonics, because the fill reads
  // them through InstructionModelOf. With the order reversed, availability would follow the
  // previous model's flags.
  if (IsKYModel(code)) {
    m.blnFloatInstr = ed.opt.blnOptFloatInstr;
    m.blnCompareContact = ed.opt.blnOptCompareContact;
    FillFunctionMnemonics(ed);
  } else if (code == kModelKW) {
    m.blnFloatInstr = false;
    // KW can have compare contacts by option but never float instructions; the remaining models
    // get neither, whatever the options say.
    m.blnCompareContact = ed.opt.blnOptCompareContact;
    menus.mnuSystem_FileReg = false;
    menus.mnuSystem__DataBankAccess = false;
    FillFunctionMnemonicsKW(ed);
  } else {
    m.blnFloatInstr = false;
    m.blnCompareContact = false;
    menus.mnuSystem__MIO = true;
    menus.mnuCommDataEdit = false;
    menus.mnuToolBar1 = false;
    FillFunctionMnemonics(ed);
  }
  m.strModelFilePrefix = ModelFilePrefix(code);
  // Assigns through the base class, so only the range members are replaced and the flags set above
  // stay.
  static_cast<DeviceRanges&>(m) = DeviceRangesFor(code, ed.opt.intOptTimerSplit);

  // The KW timer arrangement. The records of T32..T62 move between the two
  // T tables only when the arrangement changes, so that a repeated switch
  // to the same arrangement keeps the comments edited since.
  if (code == kModelKW) {
    const int16_t split = ed.opt.intOptTimerSplit != 0 ? -1 : 0;
    // Moves 31 records in either direction: with the split on, T32 goes to t1[0] and T62 to
    // t1[30]; with it off, they go back to the same places.
    if (split != m.intTimerRecordsSplit) {
      CompTable& t0 = ed.devices.udtCompT0;
      CompTable& t1 = ed.devices.udtCompT1;
      for (int i = 0; i <= 30; ++i) {
        if (split)
          t1[i] = t0[32 + i];
        else
          t0[32 + i] = t1[i];
      }
    }
    // Stored after the move, so the next call with the same option finds no difference and skips
    // the copy.
    m.intTimerRecordsSplit = split;
  } else {
    m.intTimerRecordsSplit = 0;
  }

  // Has to follow the flag assignments, as availability, operand kinds and source lists are built
  // from them. The mnemonic table filled in the branches is not rebuilt here.
  BuildInstructionTables(ed);

  menus.mnuEditCompContact = m.blnCompareContact;
  menus.tbCompareContact = m.blnCompareContact;
  // Kept in the model state as well, so the menu settings are recorded even when no main window is
  // connected.
  m.menus = menus;
  if (MainWindowHost* w = ed.roles.mainWindow) w->ApplyModelMenus(menus);

  // Comes last, when the new ranges and tables are already in place.
  if (CrossReference* x = ed.roles.crossReference) x->ResetResourceFilters();
}
