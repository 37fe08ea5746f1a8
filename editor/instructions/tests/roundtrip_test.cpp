// Generated round trips on every model: every function number and written
// form of the tables, with operands valid for their kinds, assembles,
// disassembles and assembles again into the same words; so do the basic
// instructions.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "asmfixture.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/disasm.h"
#include "editor/instructions/operandkinds.h"
#include "editor/instructions/tables.h"
#include "platform/tests/scriptedsink.h"

namespace {

// One sample operand. It is used where the kind's record has the flag set, and the text is picked
// by the width of the form.
struct Candidate {
  const char* narrow;  // text in a 16-bit form
  const char* wide;    // text in a 32-bit form
  int16_t typOperandTypes::*flag;
  // Whether a V or Z suffix may be added to the text, provided the kind allows indexing too.
  bool indexable;
};

// The wide texts are chosen to need 32 bits where the device allows it: K8M16 spans 8 groups of 4
// bits, K100000 and K-70000 lie outside -32768 to 32767, and C235 replaces the 16-bit counter C5.
// M9001 and D9100 share their flags with M9 and D10, so special devices get their turn as well.
// The order matters, because OperandFor() picks by index.
const Candidate kCandidates[] = {
    {"D10", "D10", &typOperandTypes::D, true},       {"T5", "T5", &typOperandTypes::T, true},
    {"C5", "C235", &typOperandTypes::C, true},       {"K4M16", "K8M16", &typOperandTypes::KnM, true},
    {"K2Y10", "K6Y10", &typOperandTypes::KnY, true}, {"K1X4", "K7X4", &typOperandTypes::KnX, true},
    {"K2S8", "K5S8", &typOperandTypes::KnS, true},   {"X7", "X7", &typOperandTypes::X, true},
    {"Y10", "Y10", &typOperandTypes::Y, true},       {"M9", "M9", &typOperandTypes::M, true},
    {"S3", "S3", &typOperandTypes::S, true},         {"V2", "V2", &typOperandTypes::V, false},
    {"Z3", "Z3", &typOperandTypes::Z, false},        {"K7", "K100000", &typOperandTypes::K, false},
    {"K-9", "K-70000", &typOperandTypes::K, false},  {"H1F", "H1FFFF", &typOperandTypes::H, false},
    {"P12", "P12", &typOperandTypes::P, true},       {"I020", "I020", &typOperandTypes::I, false},
    {"N2", "N2", &typOperandTypes::N, false},        {"M9001", "M9001", &typOperandTypes::M, false},
    {"D9100", "D9100", &typOperandTypes::D, false},
};

// Pairs a mnemonic table with the operand width of its form. The member pointer lets the tests
// read the same form from the tables of any model.
struct Form {
  const FunTextTable InstructionTables::*table;
  bool wide;
};
const Form kForms[] = {{&InstructionTables::strFunMnem16, false}, {&InstructionTables::strFunMnem32, true},
                       {&InstructionTables::strFunMnemP, false},  {&InstructionTables::strFunMnem32P, true},
                       {&InstructionTables::strFunMnemM, false}};

// An operand for the kind: variant v picks among the accepted candidates
// and, on odd variants, adds an index register where the kind allows one.
QString OperandFor(const typOperandTypes& type, int kind, bool wide, int slot, int v, bool& ok) {
  std::vector<const Candidate*> allowed;
  for (const Candidate& c : kCandidates) {
    if (!(type.*(c.flag))) continue;
    // The record of kind 4 sets Z whatever the width, so the exclusion for 32-bit forms has to be
    // made here.
    if (c.flag == &typOperandTypes::Z && kind == 4 && wide) continue;  // 32-bit MUL / DIV
    allowed.push_back(&c);
  }
  // A kind that matches no candidate is reported through ok, and the caller turns it into a test
  // failure.
  ok = !allowed.empty();
  if (!ok) return QString();
  // Adding the slot gives neighbouring operands of the same kind different devices, and the
  // remainder keeps the index valid for short lists. For MOV with v = 0, slot 1 takes entry 1, T5,
  // and slot 2 takes entry 2, C5.
  const Candidate* c = allowed[(v + slot) % allowed.size()];
  QString text = QString::fromLatin1(wide ? c->wide : c->narrow);
  // Of the variants 0 to 3, number 1 adds V1, number 3 adds Z2, and 0 and 2 stay plain.
  if (c->indexable && type.Indexed && (v % 2) == 1) text += (v % 4 == 1) ? QStringLiteral("V1") : QStringLiteral("Z2");
  return text;
}

class RoundTrip : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override {
    ed_ = std::make_unique<Editor>();
    UseModel(*ed_, GetParam());
    // Candidates such as M9001 and D9100 also end up in written operands, and the basic list has
    // lines like OUT M9010, so all special devices are made writable. This follows UseModel() so
    // that the model setup cannot undo it.
    ed_->model.blnSpecialMWritable.fill(true);
    ed_->model.blnSpecialDWritable.fill(true);
  }

  // Assembles, disassembles and assembles again; false with a failure
  // recorded when anything differs.
  bool Check(const QString& line) {
    SCOPED_TRACE(line.toStdString());
    const AsmResult first = Assemble(*ed_, line);
    EXPECT_EQ(first.code, 0) << first.text.toStdString();
    if (first.code != 0) return false;
    // Clears the whole program to -1 first. Otherwise words of a longer line checked earlier could
    // remain behind the new ones.
    std::fill(ed_->prog.intProgWords.begin(), ed_->prog.intProgWords.end(), static_cast<int16_t>(-1));
    for (size_t i = 0; i < first.words.size(); ++i) ed_->prog.intProgWords[i] = static_cast<int16_t>(first.words[i]);
    // The step count is the number of words just copied, so the program holds this one
    // instruction.
    ed_->prog.intProgSteps = static_cast<int16_t>(first.words.size());
    DisassembleProgram(*ed_);
    EXPECT_FALSE(ed_->assembler.blnDisasmError) << WordsText(first.words).toStdString();
    if (ed_->assembler.blnDisasmError) return false;
    const QString back = ed_->prog.strILLines[0];
    // One instruction must come back as one line. Text in a second line would mean that its words
    // were split.
    EXPECT_EQ(ed_->prog.strILLines[1], "");
    const AsmResult second = Assemble(*ed_, back);
    EXPECT_EQ(second.code, 0) << back.toStdString() << ": " << second.text.toStdString();
    // The words are compared and not the texts, since one value can be written in several ways,
    // such as H8000 and H00008000 in a 32-bit form.
    EXPECT_EQ(WordsText(second.words), WordsText(first.words)) << back.toStdString();
    return second.code == 0 && second.words == first.words;
  }

  std::unique_ptr<Editor> ed_;
  // Collects message boxes, so that each test can assert at its end that none was raised.
  msgbox::ScriptedSink boxes_;
};

TEST_P(RoundTrip, EveryApplicationForm) {
  const InstructionTables& t = ed_->instr;
  int forms = 0, lines = 0;
  for (int fn = 0; fn < kFunctionCount; ++fn) {
    for (const Form& form : kForms) {
      const QString name = (t.*(form.table))[fn];
      // An empty name means that the number has no such form on the current model.
      if (name.isEmpty()) continue;
      ++forms;
      // The general loop cannot build these lines: it stops at the first empty slot, while the
      // register of ASC sits in slot 5 behind three empty ones. The samples cover mixed case,
      // punctuation, a full eight characters, a single character and indexed registers.
      if (fn == 76) {  // ASC / ASCP: a text and a register
        for (const char* line : {" AbC1 D10", " ~!#}{ T5", " ABCDEFGH D10V1", " z C5Z2"}) {
          Check(name + QString::fromLatin1(line));
          ++lines;
        }
        continue;
      }
      for (int v = 0; v < 4; ++v) {
        QString line = name;
        bool ok = true;
        for (int slot = 1; slot <= kFunctionSlots; ++slot) {
          const int kind = FunOperandKind(t.intFunOperandKind, fn, slot);
          // Slots are filled from 1 without a gap, so the first 0 ends the operand list.
          if (kind == 0) break;
          bool has = false;
          line += QStringLiteral(" ") + OperandFor(OperandTypeOf(t.udtOperandTypes, kind), kind, form.wide, slot, v, has);
          EXPECT_TRUE(has) << name.toStdString() << " slot " << slot << " kind " << kind;
          ok = ok && has;
        }
        // A missing candidate has already been recorded as a failure, and an incomplete line would
        // just add a second, misleading one.
        if (!ok) continue;
        Check(line);
        ++lines;
      }
    }
  }
  // Guards against passing on empty tables, where the loops would check nothing.
  EXPECT_GT(forms, 150);
  // Both branches produce four lines per form, so a smaller total means that variants were
  // skipped.
  EXPECT_GE(lines, forms * 4);
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

// Every operand slot that takes a hex constant, on every form: values on
// both sides of the 16-bit boundary (and of the sign of 32 bits), plain and
// with each kind of index register where the slot allows one, come back as
// the same words.
TEST_P(RoundTrip, HexConstantsOfEverySlot) {
  const InstructionTables& t = ed_->instr;
  // H7FFF is the largest positive 16-bit value and H8000 the first with the sign bit set.
  const char* const narrow[] = {"H0", "H7FFF", "H8000", "HA32F", "HFFFF"};
  // H8000 and H00008000 are the same number with different digit counts. In a 32-bit form both
  // must keep the value 32768 and not turn negative, and H7FFFFFFF and H80000000 test the sign
  // change of the full width.
  const char* const wide[] = {"H0",        "H7FFF",     "H8000",     "HFFFF",     "H00008000",
                              "H0000FFFF", "H10000",    "H7FFFFFFF", "H80000000", "HFFFFFFFF"};
  int lines = 0;
  for (int fn = 0; fn < kFunctionCount; ++fn) {
    if (fn == 76) continue;  // ASC / ASCP take a text
    for (const Form& form : kForms) {
      const QString name = (t.*(form.table))[fn];
      if (name.isEmpty()) continue;
      for (int hexSlot = 1; hexSlot <= kFunctionSlots; ++hexSlot) {
        const int hexKind = FunOperandKind(t.intFunOperandKind, fn, hexSlot);
        if (hexKind == 0) break;
        const typOperandTypes& hexType = OperandTypeOf(t.udtOperandTypes, hexKind);
        if (!hexType.H) continue;
        QStringList suffixes = {QString()};
        if (hexType.Indexed) suffixes << QStringLiteral("V1") << QStringLiteral("Z3");
        // The two arrays differ in length and therefore in type, so both are copied into vectors
        // to give the conditional one common type.
        for (const char* value : form.wide ? std::vector<const char*>(std::begin(wide), std::end(wide))
                                           : std::vector<const char*>(std::begin(narrow), std::end(narrow)))
          for (const QString& suffix : suffixes) {
            QString line = name;
            bool ok = true;
            for (int slot = 1; slot <= kFunctionSlots; ++slot) {
              const int kind = FunOperandKind(t.intFunOperandKind, fn, slot);
              if (kind == 0) break;
              // Starts as true because the slot under test gets its text directly and does not go
              // through OperandFor(), which would set it.
              bool has = true;
              // The other slots use variant 0, which adds no index register, so the suffix under
              // test is the single one in the line.
              const QString operand = slot == hexSlot ? QString::fromLatin1(value) + suffix
                                                      : OperandFor(OperandTypeOf(t.udtOperandTypes, kind), kind,
                                                                   form.wide, slot, 0, has);
              line += u' ' + operand;
              ok = ok && has;
            }
            if (!ok) continue;
            Check(line);
            ++lines;
          }
      }
    }
  }
  EXPECT_GT(lines, 200);
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

// These lines are written out because basic instructions are not built from the kind tables. The
// list includes 32-bit counters with a setting beyond 16 bits, labels and interrupt pointers
// standing alone, and instructions without operands.
TEST_P(RoundTrip, BasicInstructions) {
  for (const char* line :
       {"LD X7", "LDI Y10", "AND M9", "ANI S3", "OR T5", "ORI C5", "LDP X0", "LDF M100", "ANDP S1", "ANDF T2",
        "ORP C3", "ORF Y1", "LD M9000", "OUT Y7", "OUT M0", "OUT S5", "OUT M9010", "OUT T5 K100", "OUT T5 D10",
        "OUT C5 K0", "OUT C5 D1", "OUT C235 K-100000", "OUT C235 D20", "SET Y1", "SET M5", "SET S9", "SET M9010",
        "RST Y1", "RST M5", "RST S9", "RST M9010", "RST T5", "RST C5", "RST C240", "RST D10", "RST D9000",
        "RST V3", "RST Z7", "PLS Y2", "PLF M7", "P10", "I001", "I610", "I030", "MC N7", "STL S8", "ANB", "ORB",
        "MPS", "MRD", "MPP", "NOP", "INV", "FEND", "END", "RET", "MCR N7"})
    Check(QString::fromLatin1(line));
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Models, RoundTrip, ::testing::Values(kModelKY0, kModelKY1, kModelKY2, kModelKW, kModelR),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                           // Test names must be unique. A further model added to the values needs
                           // its own case, since the default would name it R a second time.
                           switch (info.param) {
                             case kModelKY0: return std::string("KY0");
                             case kModelKY1: return std::string("KY1");
                             case kModelKY2: return std::string("KY2");
                             case kModelKW: return std::string("KW");
                             default: return std::string("R");
                           }
                         });

}  // namespace
