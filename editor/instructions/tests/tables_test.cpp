// Instruction tables per PLC model: counts, forms, look-ups, groups, operand
// counts and the basic tables.
#include <gtest/gtest.h>

#include <set>

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/options.h"
#include "editor/core/plcmodel.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/operandkinds.h"
#include "editor/instructions/tables.h"
#include "editor/instructions/tests/tablehelpers.h"
#include "editor/instructions/roles.h"

namespace {

// Checks which instructions the tables offer for each PLC model, and the look-ups that read them.
// The first tests take a model from ModelFor, fill the tables with SwitchTo and read them
// directly; the later ones go through an Editor, where SetPlcType derives the flags from the
// options. strFunMnem must be filled first, since the forms are spelled from it and a build alone
// leaves it empty. LookUpForm is the plain reference that the assembler's own look-up is compared
// with. Codes 0, 23 and 99 are not among the named models.
const int32_t kAllCodes[] = {kModelR, kModelKY0, kModelKW, kModelKY1, kModelKY2, 0, 23, 99};

// --- Instructions per model ---------------------------------------------

struct CountCase {
  const char* name;
  int32_t code;
  // Switches left out keep their default of true, so {} means everything on.
  Switches sw;
  int expected;
};

// The eight position-control rows (151, 153..159) exist only on KY1; the
// fourteen floating-point rows only on KY with floats; PID and TPID on KY
// with the PID switch; the eighteen compare contacts with compare contacts.
const CountCase kCountCases[] = {
    {"KY0", kModelKY0, {}, 139},
    {"KY1", kModelKY1, {}, 147},
    {"KY2", kModelKY2, {}, 139},
    {"KW", kModelKW, {}, 84},
    {"R", kModelR, {}, 100},
    // Unknown codes get the R tables plus PLSR and MBUS.
    {"code 0", 0, {}, 100 + 2},
    {"code 23", 23, {}, 100 + 2},
    {"KY0 no floats", kModelKY0, {.floatInstr = false}, 139 - 14},
    {"KY1 no floats", kModelKY1, {.floatInstr = false}, 147 - 14},
    {"KY0 no PID", kModelKY0, {.pid = false}, 139 - 2},
    {"KY1 no DVIT", kModelKY1, {.dvit = false}, 147 - 1},
    {"KY0 no DVIT", kModelKY0, {.dvit = false}, 139},
    {"KY1 no compare", kModelKY1, {.compareContact = false}, 147 - 18},
    {"KW no compare", kModelKW, {.compareContact = false}, 84 - 18},
    // Switches that the model does not use change nothing.
    {"KW no floats no PID no DVIT", kModelKW, {.floatInstr = false, .pid = false, .dvit = false}, 84},
    {"R no switches", kModelR, {0, 0, 0, 0}, 100},
};

TEST(InstructionTables, InstructionsPerModel) {
  for (const CountCase& c : kCountCases) {
    SCOPED_TRACE(c.name);
    InstructionTables t;
    SwitchTo(t, ModelFor(c.code, c.sw));
    EXPECT_EQ(CountOffered(t), c.expected);
  }
}

// The KW filler is given KY1's model and the general filler KW's, and both must fill the same
// rows; the code passed to the KW filler therefore has no effect.
TEST(InstructionTables, KWFillerIgnoresTheCodeItIsGiven) {
  InstructionTables a, b;
  FillFunctionMnemonicsKW(a.strFunMnem, ModelFor(kModelKY1));
  FillFunctionMnemonics(b.strFunMnem, ModelFor(kModelKW));
  EXPECT_EQ(a.strFunMnem, b.strFunMnem);
  // KW still sees compare contacts and has no floats because of the flags
  // the model change derived, not because of the filler.
  EXPECT_EQ(a.strFunMnem[224], "LD=");
}

// --- Forms ---------------------------------------------------------------

// For every model: a number has forms exactly when it has a mnemonic, each
// form is spelled from the mnemonic, and every written name is unique and
// differs from the basic mnemonics.
TEST(InstructionTables, FormsFollowTheMnemonicOnEveryModel) {
  for (int32_t code : kAllCodes) {
    SCOPED_TRACE(code);
    InstructionTables t;
    SwitchTo(t, ModelFor(code));
    std::set<QString> names;
    // names drops duplicates and nameCount does not, so the two agree only when no name was
    // written twice.
    int nameCount = 0;
    for (int no = 0; no < kFunctionCount; ++no) {
      const QString& mn = t.strFunMnem[no];
      const bool any = !t.strFunMnem16[no].isEmpty() || !t.strFunMnem32[no].isEmpty() ||
                       !t.strFunMnemP[no].isEmpty() || !t.strFunMnem32P[no].isEmpty() ||
                       !t.strFunMnemM[no].isEmpty();
      EXPECT_EQ(any, !mn.isEmpty()) << no;
      if (!t.strFunMnem16[no].isEmpty()) {
        EXPECT_EQ(t.strFunMnem16[no], mn);
      }
      if (!t.strFunMnem32[no].isEmpty()) {
        // Spelled out for MOV: DMOV here, MOVP for the pulse form and DMOVP for both.
        EXPECT_EQ(t.strFunMnem32[no], "D" + mn);
      }
      if (!t.strFunMnemP[no].isEmpty()) {
        EXPECT_EQ(t.strFunMnemP[no], mn + "P");
      }
      if (!t.strFunMnem32P[no].isEmpty()) {
        EXPECT_EQ(t.strFunMnem32P[no], "D" + mn + "P");
      }
      if (!t.strFunMnemM[no].isEmpty()) {
        // The special form is spelled like the 16-bit one, so a number with both would fail the
        // uniqueness check below.
        EXPECT_EQ(t.strFunMnemM[no], mn);
      }
      for (const FunTextTable* f : {&t.strFunMnem16, &t.strFunMnem32, &t.strFunMnemP,
                                    &t.strFunMnem32P, &t.strFunMnemM})
        if (!(*f)[no].isEmpty()) {
          names.insert((*f)[no]);
          ++nameCount;
        }
    }
    EXPECT_EQ(static_cast<int>(names.size()), nameCount) << "a written name occurs twice";
    // A basic mnemonic among the names would make one written word mean two instructions. LD=
    // passes because the whole name is compared, not its start.
    for (const QString& b : t.strBasicMnem) EXPECT_EQ(names.count(b), 0u) << b.toStdString();
  }
}

struct FormRow {
  int no;
  const char* forms;  // which of 16, D, P, DP, M exist, e.g. "16 D P DP"
};

// The order of the tests fixes the order of the words, so results compare as plain strings; a
// number without forms gives an empty text.
QString FormsOf(const InstructionTables& t, int no) {
  QStringList s;
  if (!t.strFunMnem16[no].isEmpty()) s << "16";
  if (!t.strFunMnem32[no].isEmpty()) s << "D";
  if (!t.strFunMnemP[no].isEmpty()) s << "P";
  if (!t.strFunMnem32P[no].isEmpty()) s << "DP";
  if (!t.strFunMnemM[no].isEmpty()) s << "M";
  return s.join(' ');
}

TEST(InstructionTables, FormsOfSampleNumbers) {
  const FormRow ky1[] = {
      {0, "16 P"},       {2, "16"},    {6, "M"},          {10, "16 D P DP"}, {13, "16 P"},
      {53, "D"},         {54, "D"},    {57, "16 D"},      {73, "16 P"},      {110, "D DP"},
      {129, "16 D P DP"}, {155, "D"},  {224, "16 D"},     {250, "16 D P DP"}, {253, "M"},
      {254, "M"},        {255, "M"},   {60, ""},          {68, ""},          {252, ""},
  };
  // One table object goes from KY1 to KW to R, so the pulse form of 73 must vanish and come back,
  // which also shows that a build clears old forms.
  InstructionTables t;
  SwitchTo(t, ModelFor(kModelKY1));
  for (const FormRow& r : ky1) EXPECT_EQ(FormsOf(t, r.no), r.forms) << r.no;

  // On KW SEGD has no pulse form; on every other model it has.
  SwitchTo(t, ModelFor(kModelKW));
  EXPECT_EQ(FormsOf(t, 73), "16");
  SwitchTo(t, ModelFor(kModelR));
  EXPECT_EQ(FormsOf(t, 73), "16 P");
}

// --- Look-ups ------------------------------------------------------------

struct LookUpCase {
  int32_t code;
  const char* name;
  int no;        // -1: not recognised
  const char* cls;
};

// A leading D may belong to the mnemonic or mark the 32-bit form, and a final P may mark the pulse
// form. DECMP is D plus ECMP (110), not a form of DEC (25), while DECO (41) is a mnemonic of its
// own.
const LookUpCase kLookUps[] = {
    // Names that look like forms of another number.
    {kModelKY1, "DI", 5, "WFUN"},
    {kModelKY1, "DEC", 25, "WFUN"},
    {kModelKY1, "DDEC", 25, "DFUN"},
    {kModelKY1, "DECP", 25, "PFUN"},
    {kModelKY1, "DECO", 41, "WFUN"},
    {kModelKY1, "DECOP", 41, "PFUN"},
    {kModelKY1, "DSW", 72, "WFUN"},
    {kModelKY1, "MOV", 12, "WFUN"},
    {kModelKY1, "DMOVP", 12, "DPFUN"},
    {kModelKY1, "CJP", 0, "PFUN"},
    // Floating point and single-form instructions.
    {kModelKY0, "DECMP", 110, "DFUN"},
    {kModelKY0, "DECMPP", 110, "DPFUN"},
    {kModelKY0, "ECMP", -1, ""},
    {kModelKY0, "DHSCS", 53, "DFUN"},
    {kModelKY0, "HSCS", -1, ""},
    {kModelKY1, "DABS", 155, "DFUN"},
    {kModelKY1, "ABS", -1, ""},
    // Special forms.
    {kModelKY0, "FEND", 6, "MFUN"},
    {kModelKY0, "RET", 253, "MFUN"},
    {kModelKY0, "MCR", 254, "MFUN"},
    {kModelKY0, "END", 255, "MFUN"},
    // KW.
    {kModelKW, "NEG", -1, ""},
    {kModelKW, "SQR", -1, ""},
    {kModelKW, "DSQR", -1, ""},
    {kModelKW, "SQRP", -1, ""},
    {kModelKW, "DSQRP", -1, ""},
    {kModelKW, "SEGD", 73, "WFUN"},
    {kModelKW, "SEGDP", -1, ""},
    {kModelKW, "PLSR", 59, "WFUN"},
    {kModelKW, "DPLSR", 59, "DFUN"},
    {kModelKW, "MBUS", 149, "WFUN"},
    {kModelKW, "LD=", 224, "WFUN"},
    {kModelKW, "DOR>=", 246, "DFUN"},
    {kModelKW, "DSW", -1, ""},
    // R series.
    {kModelR, "PLSR", -1, ""},
    {kModelR, "MBUS", -1, ""},
    {kModelR, "FLT", -1, ""},
    {kModelR, "PID", -1, ""},
    {kModelR, "HOUR", -1, ""},
    {kModelR, "SCL", -1, ""},
    {kModelR, "LD=", -1, ""},
    {kModelR, "DAND<>", -1, ""},
    {kModelR, "SWAP", 147, "WFUN"},
    {kModelR, "DSWAP", 147, "DFUN"},
    {kModelR, "GRY", 170, "WFUN"},
    {kModelR, "TCMP", 160, "WFUN"},
    {kModelR, "SEGDP", 73, "PFUN"},
    // Position control only on KY1.
    {kModelKY0, "DVIT", -1, ""},
    {kModelKY2, "DRVA", -1, ""},
    {kModelKY2, "LIR", -1, ""},
    {kModelKY1, "DVIT", 151, "WFUN"},
    {kModelKY1, "DDRVA", 159, "DFUN"},
    {kModelKY1, "LIR", 153, "WFUN"},
    // Unknown model codes: R tables with PLSR and MBUS.
    {23, "PLSR", 59, "WFUN"},
    {23, "MBUS", 149, "WFUN"},
    {23, "FLT", -1, ""},
    {23, "LD=", -1, ""},
    {23, "HOUR", -1, ""},
    // Basic mnemonics are not application names.
    {kModelKY1, "LD", -1, ""},
    {kModelKY1, "OUT", -1, ""},
};

TEST(InstructionTables, LookUpByWrittenName) {
  InstructionTables t;
  int32_t current = -1;
  for (const LookUpCase& c : kLookUps) {
    SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(c.code));
    // The tables are rebuilt only when the code changes from one case to the next, so a switch
    // also runs over what the former model left.
    if (c.code != current) {
      SwitchTo(t, ModelFor(c.code));
      current = c.code;
    }
    const FoundName f = LookUpForm(t, QString::fromLatin1(c.name));
    EXPECT_EQ(f.no, c.no);
    // On a miss LookUpForm returns a null cls, which Qt compares equal to the empty text of the
    // case.
    EXPECT_EQ(f.cls, QString::fromLatin1(c.cls));
  }
}

TEST(InstructionTables, FloatAndPidRowsFollowTheirSwitches) {
  InstructionTables t;
  SwitchTo(t, ModelFor(kModelKY0, {.floatInstr = false}));
  EXPECT_EQ(LookUpForm(t, "DEADD").no, -1);
  // INT belongs to the fourteen float rows as well: they are FLT, INT and the twelve instructions
  // of group 16.
  EXPECT_EQ(LookUpForm(t, "INT").no, -1);
  EXPECT_EQ(LookUpForm(t, "PID").no, 88);
  SwitchTo(t, ModelFor(kModelKY0, {.pid = false}));
  EXPECT_EQ(LookUpForm(t, "DEADD").no, 120);
  EXPECT_EQ(LookUpForm(t, "PID").no, -1);
  EXPECT_EQ(LookUpForm(t, "TPID").no, -1);
  SwitchTo(t, ModelFor(kModelKY1, {.dvit = false}));
  EXPECT_EQ(LookUpForm(t, "DVIT").no, -1);
  EXPECT_EQ(LookUpForm(t, "DDVIT").no, -1);
  // The DVIT switch removes row 151 alone; the other position-control rows stay.
  EXPECT_EQ(LookUpForm(t, "DRVI").no, 158);
  SwitchTo(t, ModelFor(kModelKY2, {.compareContact = false}));
  EXPECT_EQ(LookUpForm(t, "LD=").no, -1);
  EXPECT_TRUE(t.strFunMnem[224].isEmpty());
}

// --- Groups ----------------------------------------------------------------

struct GroupCase {
  int group;
  const char* members;  // ascending function number
};

// The lists hold 147 names in all, the full KY1 count, so no offered instruction lacks a group.
// Group 12 is checked to have no members.
const GroupCase kGroups[] = {
    {1, "CJ CALL SRET IRET EI DI FEND FOR NEXT RET MCR END"},
    {2, "MOV SMOV CML BMOV FMOV XCH PRUN DBRD DBWR SWAP"},
    {3, "CMP ZCP"},
    {4, "ADD SUB MUL DIV INC DEC NEG SQR"},
    {5, "WAND WOR WXOR"},
    {6, "SFTR SFTL WSFR WSFL SFWR SFRD"},
    {7, "ROR ROL RCR RCL"},
    {8, "BCD BIN DECO ENCO FLT ASC ASCI HEX INT GRY GBIN"},
    {9, "SER ABSD INCD TTMR STMR ALT RAMP"},
    {10, "REF REFF HSCS HSCR HSZ SPD PLSY PWM PLSR"},
    {11, "ZRST SUM BON MEAN SORT CCD PID LINK TPID MBUS"},
    {12, ""},
    {13, "WDT ANS ANR FROM TO TFT TFH TFK SCL SCL2"},
    {14, "TCMP TZCP TADD TSUB TRD TWR HOUR"},
    {15, "MTR TKY HKY DSW SEGD SEGL PR RS VRRD VRSC"},
    {16, "ECMP EZCP EBCD EBIN EADD ESUB EMUL EDIV ESQR SIN COS TAN"},
    {17, "DVIT LIR LIA ABS ZRN PLSV DRVI DRVA"},
    {0, "LD= LD> LD< LD<> LD<= LD>= AND= AND> AND< AND<> AND<= AND>= "
        "OR= OR> OR< OR<> OR<= OR>="},
};

// The entry dialog lists a group's numbers in ascending order; with every
// instruction offered (KY1) the lists are the whole groups.
TEST(InstructionTables, GroupMembers) {
  InstructionTables t;
  SwitchTo(t, ModelFor(kModelKY1));
  for (const GroupCase& g : kGroups) {
    SCOPED_TRACE(g.group);
    QStringList members;
    // Numbers without an instruction can also read as group 0, as 60 does, so group 0 would gather
    // them if empty mnemonics were not left out. Counting upwards gives the ascending order the
    // lists expect.
    for (int no = 0; no < kFunctionCount; ++no)
      if (!t.strFunMnem[no].isEmpty() && t.intFunCategory[no] == g.group)
        members << t.strFunMnem[no];
    EXPECT_EQ(members.join(' '), QString::fromLatin1(g.members));
  }
}

// The category table does not follow what the model offers, so a group alone does not tell that an
// instruction is available.
TEST(InstructionTables, GroupsDoNotDependOnTheModel) {
  InstructionTables ky1, r;
  SwitchTo(ky1, ModelFor(kModelKY1));
  SwitchTo(r, ModelFor(kModelR));
  EXPECT_EQ(ky1.intFunCategory, r.intFunCategory);
  EXPECT_EQ(r.intFunCategory[151], 17);  // DVIT keeps its group off KY1
  EXPECT_EQ(r.intFunCategory[60], 0);
}

// --- Operand counts --------------------------------------------------------

TEST(InstructionTables, OperandCounts) {
  // 60 has no instruction and reads 0, the same as real instructions without operands such as RET
  // (253). A count of 0 thus does not mean that the number is free.
  const struct {
    int no;
    int count;
  } cases[] = {{0, 1}, {2, 0}, {6, 0}, {7, 0}, {10, 3}, {11, 4}, {13, 5}, {24, 1},
               {69, 5}, {76, 2}, {92, 5}, {155, 3}, {160, 5}, {224, 2}, {246, 2},
               {253, 0}, {254, 1}, {255, 0}, {60, 0}, {227, 0}};
  InstructionTables t;
  SwitchTo(t, ModelFor(kModelKY1));
  for (const auto& c : cases) EXPECT_EQ(t.intFunOperandCount[c.no], c.count) << c.no;
  // Counts do not depend on the model: NEG keeps its count on KW.
  SwitchTo(t, ModelFor(kModelKW));
  EXPECT_EQ(t.intFunOperandCount[29], 1);
  EXPECT_TRUE(t.strFunMnem[29].isEmpty());
}

// The compare counts are written when the model offers compare contacts, and a switch to R does
// not reset them. New tables built for R read 0 at 224, yet tables that held KY1 first keep the 2,
// so a reader must ask the mnemonic, not the count, whether the instruction exists.
TEST(InstructionTables, CompareCountsSurviveAModelWithoutCompareContacts) {
  InstructionTables fresh;
  SwitchTo(fresh, ModelFor(kModelR));
  EXPECT_EQ(fresh.intFunOperandCount[224], 0);

  InstructionTables t;
  SwitchTo(t, ModelFor(kModelKY1));
  SwitchTo(t, ModelFor(kModelR));
  EXPECT_EQ(t.intFunOperandCount[224], 2);
  EXPECT_TRUE(t.strFunMnem[224].isEmpty());
  EXPECT_TRUE(t.strFunMnem16[224].isEmpty());
}

TEST(InstructionTables, RebuildReplacesEveryFormTable) {
  InstructionTables t;
  SwitchTo(t, ModelFor(kModelKY1));
  // Without this check the empty rows below could be rows that were never filled.
  ASSERT_EQ(t.strFunMnem16[151], "DVIT");
  SwitchTo(t, ModelFor(kModelKW));
  for (int no : {151, 153, 154, 155, 156, 157, 158, 159, 29, 48, 49, 110})
    EXPECT_EQ(FormsOf(t, no), "") << no;
}

// --- Basic tables ----------------------------------------------------------

TEST(InstructionTables, BasicMnemonics) {
  // The position in this list is the mnemonic's index, so the order counts: CMT must be at 26,
  // where a later test reads its class. The array size makes a surplus row a compile error.
  const struct {
    const char* mnem;
    int operands;
    int cls;
  } rows[kBasicMnemonicCount] = {
      {"LD", 1, 1},   {"LDI", 1, 1},  {"AND", 1, 1},  {"ANI", 1, 1},  {"OR", 1, 1},
      {"ORI", 1, 1},  {"OUT", 3, 2},  {"ANB", 0, 0},  {"ORB", 0, 0},  {"MPS", 0, 0},
      {"MRD", 0, 0},  {"MPP", 0, 0},  {"NOP", 0, 0},  {"SET", 1, 3},  {"RST", 1, 4},
      {"PLS", 1, 5},  {"PLF", 1, 5},  {"LDP", 1, 1},  {"LDF", 1, 1},  {"ANDP", 1, 1},
      {"ANDF", 1, 1}, {"ORP", 1, 1},  {"ORF", 1, 1},  {"INV", 0, 0},  {"STL", 1, 7},
      {"MC", 1, 8},   {"CMT", 1, 9},  {"P", 0, 0},    {"I", 0, 0},
  };
  InstructionTables t;
  SwitchTo(t, ModelFor(kModelKY0));
  for (int i = 0; i < kBasicMnemonicCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t.strBasicMnem[i], QString::fromLatin1(rows[i].mnem));
    EXPECT_EQ(t.intBasicOperands[i], rows[i].operands);
    EXPECT_EQ(t.intBasicClass[i], rows[i].cls);
  }
}

// Reads one class row as letters, one per allowed column: -1 marks a device as allowed and 0 as
// refused. kColumns has to keep the column order of the table, or the right flags would give the
// wrong letters.
QString AllowedLetters(const BasicDeviceTable& table, int cls) {
  static const char kColumns[] = "XYMSTCDVZKHN";
  QString s;
  for (int col = 0; col < 12; ++col)
    if (table[cls][col] == -1) {
      s += QLatin1Char(kColumns[col]);
    } else {
      // EXPECT works here where ASSERT could not, as the function returns a value. It catches
      // entries that are neither -1 nor 0.
      EXPECT_EQ(table[cls][col], 0);
    }
  return s;
}

TEST(InstructionTables, AllowedDeviceMatrix) {
  const struct {
    int cls;
    const char* letters;
  } rows[] = {{0, ""},        {1, "XYMSTC"}, {2, "YMSTC"}, {3, "YMS"}, {4, "YMSTCDVZ"},
              {5, "YM"},      {6, "DKH"},    {7, "S"},     {8, "N"}};
  InstructionTables t;
  SwitchTo(t, ModelFor(kModelKW));
  for (const auto& r : rows) EXPECT_EQ(AllowedLetters(t.intBasicDeviceAllowed, r.cls), r.letters) << r.cls;
  // AllowedLetters stops at column 11, so columns 12 and 13 are checked on their own.
  for (int cls = 0; cls < kBasicClassCount; ++cls) {
    EXPECT_EQ(t.intBasicDeviceAllowed[cls][12], 0);
    EXPECT_EQ(t.intBasicDeviceAllowed[cls][13], 0);
  }
  EXPECT_EQ(t.intBasicDeviceAllowed[4][kColD], -1);
  EXPECT_EQ(t.intBasicDeviceAllowed[1][kColD], 0);
}

// Each mnemonic's class row accepts what the class table says; "CMT" has
// class 9, which has no row.
TEST(InstructionTables, BasicMnemonicsAgainstTheirRow) {
  InstructionTables t;
  SwitchTo(t, ModelFor(kModelKY1));
  const struct {
    const char* mnem;
    const char* letters;
  } rows[] = {{"LD", "XYMSTC"}, {"ORF", "XYMSTC"}, {"OUT", "YMSTC"}, {"SET", "YMS"},
              {"RST", "YMSTCDVZ"}, {"PLF", "YM"}, {"STL", "S"}, {"MC", "N"}, {"ANB", ""}};
  for (const auto& r : rows) {
    int index = -1;
    for (int i = 0; i < kBasicMnemonicCount && index < 0; ++i)
      if (t.strBasicMnem[i] == QLatin1String(r.mnem)) index = i;
    ASSERT_GE(index, 0) << r.mnem;
    const int cls = t.intBasicClass[index];
    // cls is used as a row index next, so a class without a row, like 9, must stop the test here.
    ASSERT_LT(cls, kBasicClassCount);
    EXPECT_EQ(AllowedLetters(t.intBasicDeviceAllowed, cls), r.letters) << r.mnem;
  }
  EXPECT_EQ(t.intBasicClass[26], 9);
  // Class 9 lies past the last row, so code that indexes the matrix by class has to test for it
  // first.
  EXPECT_GE(t.intBasicClass[26], kBasicClassCount);
}

// --- On the editor context -------------------------------------------------

class RecordingRoles : public LinkCharacters {
 public:
  explicit RecordingRoles(const Editor& ed) : ed_(ed) {}
  // Takes a snapshot of the editor in the middle of the build, because the finished tables no
  // longer show the order of the steps.
  void InitCommChars() override {
    ++calls;
    // The operand kinds are built, the operand lists are not yet.
    kindsBuilt = ed_.instr.udtOperandTypes[1].KnX == -1;
    // List 7 stands for all operand lists here; the finished build leaves D9000 in it, as the test
    // below checks.
    listsBuilt = !ed_.instr.strFunDestList[7].isEmpty();
  }
  int calls = 0;
  bool kindsBuilt = false;
  // Both flags start at the opposite of what the test expects, so a hook that is never called
  // fails it.
  bool listsBuilt = true;

 private:
  const Editor& ed_;
};

TEST(InstructionTables, EditorBuildSetsTheLinkCharactersBetweenKindsAndLists) {
  Editor ed;
  RecordingRoles fw(ed);
  ed.roles.linkChars = &fw;
  BuildInstructionTables(ed);
  EXPECT_EQ(fw.calls, 1);
  EXPECT_TRUE(fw.kindsBuilt);
  EXPECT_FALSE(fw.listsBuilt);
  EXPECT_EQ(ed.instr.strFunDestList[7], "D9000");
  EXPECT_EQ(ed.instr.strBasicMnem[0], "LD");
  // The build leaves strFunMnem to the model change.
  EXPECT_EQ(CountOffered(ed.instr), 0);
}

// A model change on the editor: the flags it derives from the switches
// decide what the tables offer.
struct EditorCountCase {
  const char* name;
  int32_t code;
  bool optFloat, optCompare, optPID, optDVIT;
  int expected;
};

// The same totals as in kCountCases, but reached from the editor's options instead of ready flags;
// options that a model does not use must leave its count alone.
const EditorCountCase kEditorCounts[] = {
    {"KY0", kModelKY0, true, true, true, true, 139},
    {"KY1", kModelKY1, true, true, true, true, 147},
    {"KY2", kModelKY2, true, true, true, true, 139},
    {"KW", kModelKW, true, true, true, true, 84},
    {"R", kModelR, true, true, true, true, 100},
    {"code 23", 23, true, true, true, true, 102},
    {"KY1 float option off", kModelKY1, false, true, true, true, 147 - 14},
    {"KY0 compare option off", kModelKY0, true, false, true, true, 139 - 18},
    {"KW compare option off", kModelKW, true, false, true, true, 84 - 18},
    {"KY2 PID off", kModelKY2, true, true, false, true, 139 - 2},
    {"KY1 DVIT off", kModelKY1, true, true, true, false, 147 - 1},
    {"KW PID and DVIT off change nothing", kModelKW, true, true, false, false, 84},
    {"R all options off", kModelR, false, false, false, false, 100},
};

// The options of the case set, then the model change.
void SwitchEditor(Editor& ed, const EditorCountCase& c) {
  // SetPlcType derives its flags from these options, so they have to be in place before the call.
  ed.opt.blnOptFloatInstr = c.optFloat;
  ed.opt.blnOptCompareContact = c.optCompare;
  ed.opt.blnOptPID = c.optPID;
  ed.opt.blnOptDVIT = c.optDVIT;
  ed.model.lngPlcType = c.code;
  SetPlcType(ed, c.code);
}

TEST(InstructionTables, SetPlcTypeBuildsTheModelsTables) {
  for (const EditorCountCase& c : kEditorCounts) {
    SCOPED_TRACE(c.name);
    Editor ed;
    SwitchEditor(ed, c);
    EXPECT_EQ(CountOffered(ed.instr), c.expected);
    // The editor's tables are those of the model built directly.
    InstructionTables direct;
    // Built from InstructionModelOf(ed), so both sides share the flags and differ only in the path
    // that filled them.
    SwitchTo(direct, InstructionModelOf(ed));
    EXPECT_EQ(ed.instr.strFunMnem, direct.strFunMnem);
    EXPECT_EQ(ed.instr.strFunMnem32P, direct.strFunMnem32P);
    EXPECT_EQ(ed.instr.intFunOperandKind, direct.intFunOperandKind);
    EXPECT_EQ(ed.instr.strFunSrcList, direct.strFunSrcList);
  }
}

// The look-up of a written name answers what reading the five form tables
// in their order answers (first table, then lowest number), and the 32-bit
// question what reading the D and then the DP table answers: for every name
// of every model and option set, one editor switched from each to the next,
// and for names no table holds.
TEST(InstructionTables, NameLookUpAnswersAsTheTablesRead) {
  // One editor serves all cases, so look-up data kept from the previous model would give wrong
  // answers here.
  Editor ed;
  int names = 0;
  for (const EditorCountCase& c : kEditorCounts) {
    SCOPED_TRACE(c.name);
    SwitchEditor(ed, c);
    const InstructionTables& t = ed.instr;
    // Names that no form table holds, among them basic mnemonics, lower case, a P too many and the
    // bare affixes. The look-up is case-sensitive, so mov must miss although MOV exists.
    QStringList asked = {QString(), "CMT", "LD", "NOSUCH", "mov", "DMOVPP", "D", "P"};
    for (const FunTextTable* f : {&t.strFunMnem16, &t.strFunMnem32, &t.strFunMnemP, &t.strFunMnem32P, &t.strFunMnemM})
      for (const QString& name : *f) asked << name;
    for (const QString& name : asked) {
      SCOPED_TRACE(name.toStdString());
      // Absent functions are stored as "": the empty name is no instruction.
      const FoundName want = name.isEmpty() ? FoundName{} : LookUpForm(t, name);
      ed.assembly.intAsmError = 0;
      // -7 is neither a function number nor a stride, so a value left alone can be told from one
      // written.
      ed.assembler.intFunNo = -7;
      ed.assembler.intOperandStride = -7;
      LookupAppMnemonic(ed, name);
      const bool wide = want.cls == "DFUN" || want.cls == "DPFUN";
      EXPECT_EQ(ed.assembly.intAsmError, want.no < 0 ? 1 : 0);
      EXPECT_EQ(ed.assembly.strFunClass, want.cls);
      EXPECT_EQ(ed.assembler.intFunNo, want.no < 0 ? -7 : want.no);
      // The stride is 1 for the special form, 3 for the two 32-bit forms and 2 for the 16-bit and
      // pulse forms; a miss leaves it and intFunNo alone but empties the class and sets error 1.
      EXPECT_EQ(ed.assembler.intOperandStride,
                want.no < 0 ? -7 : want.cls == "MFUN" ? 1 : wide ? 3 : 2);
      EXPECT_EQ(ed.assembler.blnFun32, wide);

      int d = -1;
      QString dCls;
      for (const auto& [table, cls] : {std::pair{&t.strFunMnem32, "DFUN"}, std::pair{&t.strFunMnem32P, "DPFUN"}}) {
        for (int no = 0; no < kFunctionCount && d < 0 && !name.isEmpty(); ++no)
          if ((*table)[no] == name) {
            d = no;
            dCls = QString::fromLatin1(cls);
          }
        if (d >= 0) break;
      }
      // A marker for the difference from LookupAppMnemonic: on a miss this query leaves the class
      // as it was, while blnFun32 is written either way.
      ed.assembly.strFunClass = "before";
      ed.assembler.intFunNo = -7;
      EXPECT_EQ(IsDoubleWordMnemonic(ed, name), d >= 0);
      EXPECT_EQ(ed.assembler.blnFun32, d >= 0);
      EXPECT_EQ(ed.assembler.intFunNo, d >= 0 ? d : -7);
      EXPECT_EQ(ed.assembly.strFunClass, d >= 0 ? dCls : QString("before"));
      ++names;
    }
  }
  // Guards against loops that ran over nearly nothing. Thirteen cases with at least 5 * 256 form
  // entries each, empty ones included, give well over 5000.
  EXPECT_GT(names, 5000);
}

TEST(InstructionTables, OperandAcceptsBitGroup) {
  Editor ed;
  ed.model.lngPlcType = kModelKY1;
  SetPlcType(ed, kModelKY1);
  int withGroup = -1, without = -1;
  // The kinds are found by what they accept, so the test does not depend on their numbers. The
  // first one taking any of KnX, KnY, KnM or KnS serves as withGroup; without must take D or K,
  // which rules out a kind that accepts nothing.
  for (int kind = 1; kind <= kOperandKindLast; ++kind) {
    const typOperandTypes& t = ed.instr.udtOperandTypes[kind];
    const bool group = t.KnX || t.KnY || t.KnM || t.KnS;
    if (group && withGroup < 0) withGroup = kind;
    if (!group && (t.D || t.K) && without < 0) without = kind;
  }
  // The search starts at kind 1 and -1 means none was found, in which case the checks below would
  // prove nothing.
  ASSERT_GT(withGroup, 0);
  ASSERT_GT(without, 0);
  ed.assembly.intCurOperandKind = static_cast<int16_t>(withGroup);
  EXPECT_TRUE(OperandAcceptsBitGroup(ed));
  ed.assembly.intCurOperandKind = static_cast<int16_t>(without);
  EXPECT_FALSE(OperandAcceptsBitGroup(ed));
  ed.assembly.intCurOperandKind = 999;  // outside the table: accepts nothing
  EXPECT_FALSE(OperandAcceptsBitGroup(ed));
}

TEST(InstructionTables, SecondBuildAfterTheModelChangeGivesTheSameTables) {
  Editor ed;
  ed.model.lngPlcType = kModelKY1;
  SetPlcType(ed, kModelKY1);
  // A copy, not a reference, because the next build writes into ed.instr again.
  const InstructionTables once = ed.instr;
  // Run on tables that are already full, so a step that appends or adds instead of assigning would
  // show.
  BuildInstructionTables(ed);
  EXPECT_EQ(ed.instr.strFunMnem16, once.strFunMnem16);
  EXPECT_EQ(ed.instr.strFunMnemP, once.strFunMnemP);
  EXPECT_EQ(ed.instr.intFunOperandCount, once.intFunOperandCount);
  EXPECT_EQ(ed.instr.strFunDestList, once.strFunDestList);

  // KY1 to R: the compare contacts disappear, their counts stay.
  ed.model.lngPlcType = kModelR;
  SetPlcType(ed, kModelR);
  EXPECT_TRUE(ed.instr.strFunMnem[224].isEmpty());
  EXPECT_EQ(ed.instr.intFunOperandCount[224], 2);
  // The operand kind of 224 is cleared though its count stays, so the two can disagree after a
  // model change.
  EXPECT_EQ(ed.instr.intFunOperandKind[224][1], 0);
  EXPECT_EQ(LookUpForm(ed.instr, "SWAP").no, 147);
  EXPECT_EQ(LookUpForm(ed.instr, "PLSR").no, -1);
}

}  // namespace
