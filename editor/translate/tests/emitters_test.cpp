// The instruction emitters: the exact line each one appends, padding and
// trailing blanks included.
#include <functional>

#include "editor/core/ladder.h"
#include "editor/translate/emitters.h"
#include "editor/translate/errors.h"
#include "editor/translate/translatestate.h"
#include "translatefixture.h"

namespace {

class EmitterTest : public TranslateTest {
 protected:
  // The line one emitter appends at intInstCount, and that the count moved.
  QString Emit(const std::function<void(Editor&)>& fn) {
    ed().translate.intInstCount = 3;
    ed().prog.strILLines[3].clear();
    fn(ed());
    EXPECT_EQ(ed().translate.intInstCount, 4);
    return ed().prog.strILLines[3];
  }
};

// A plain contact's mnemonic is padded to six characters and followed by a blank, so operands
// start in the eighth column. Kind 134 is a comparison whose operator leads the operand text: it
// joins the mnemonic without padding, and a leading D moves to the front, so AND with "D>= D0 K1"
// gives "DAND>= D0 K1".
TEST_F(EmitterTest, ContactLines) {
  struct Case {
    const char* emitter;
    int16_t kind;
    const char* operand;
    const char* line;
  } cases[] = {
      {"LD", 'A', "X0", "LD     X0"},     {"LD", 'B', "X0", "LDI    X0"},
      {"LD", 'P', "X0", "LDP    X0"},     {"LD", 'F', "X0", "LDF    X0"},
      {"AND", 'A', "M10", "AND    M10"},  {"AND", 'B', "M10", "ANI    M10"},
      {"AND", 'P', "X0", "ANDP   X0"},    {"AND", 'F', "X0", "ANDF   X0"},
      {"OR", 'A', "Y7", "OR     Y7"},     {"OR", 'B', "Y7", "ORI    Y7"},
      {"OR", 'P', "S3", "ORP    S3"},     {"OR", 'F', "T1", "ORF    T1"},
      {"LD", 134, "= D0 K10", "LD= D0 K10"},
      {"AND", 134, "D>= D0 K1", "DAND>= D0 K1"},
      {"OR", 134, "<> D0 K5", "OR<> D0 K5"},
      {"OR", 134, "D<> D0 K5", "DOR<> D0 K5"},
  };
  for (const Case& c : cases) {
    const QString line = Emit([&](Editor& e) {
      if (QString(c.emitter) == u"LD") EmitLD(e, c.kind, c.operand);
      else if (QString(c.emitter) == u"AND") EmitAND(e, c.kind, c.operand);
      else EmitOR(e, c.kind, c.operand);
    });
    EXPECT_EQ(line, c.line) << c.emitter << " " << c.kind;
  }
}

TEST_F(EmitterTest, StackStlAndOutputLines) {
  EXPECT_EQ(Emit([](Editor& e) { EmitSTL(e, "S20"); }), "STL    S20");
  EXPECT_EQ(Emit([](Editor& e) { EmitINV(e); }), "INV");
  EXPECT_EQ(Emit([](Editor& e) { EmitANB(e); }), "ANB");
  EXPECT_EQ(Emit([](Editor& e) { EmitORB(e); }), "ORB");
  EXPECT_EQ(Emit([](Editor& e) { EmitMPS(e); }), "MPS");
  EXPECT_EQ(Emit([](Editor& e) { EmitMRD(e); }), "MRD");
  EXPECT_EQ(Emit([](Editor& e) { EmitMPP(e); }), "MPP");
  EXPECT_EQ(Emit([](Editor& e) { EmitOUT(e, "Y0", ""); }), "OUT    Y0 ");
  EXPECT_EQ(Emit([](Editor& e) { EmitOUT(e, "T0", "K100"); }), "OUT    T0 K100");
  EXPECT_EQ(Emit([](Editor& e) { EmitSET(e, "M0"); }), "SET    M0");
  EXPECT_EQ(Emit([](Editor& e) { EmitRST(e, "C3"); }), "RST    C3");
  EXPECT_EQ(Emit([](Editor& e) { EmitPLS(e, "M1"); }), "PLS    M1");
  EXPECT_EQ(Emit([](Editor& e) { EmitPLF(e, "M2"); }), "PLF    M2");
  EXPECT_EQ(Emit([](Editor& e) { EmitCMT(e, "start of the pump"); }), "CMT    start of the pump");
}

// For kind 'U' the second text is either a bare mnemonic that takes the operand, or a whole
// instruction with the operand left empty. Only the first word of a whole instruction is padded,
// so "INCP D0" becomes "INCP   D0", while FEND keeps two trailing blanks.
TEST_F(EmitterTest, OutputsByKindAndSecondText) {
  struct Case {
    int16_t kind;
    const char* second;
    const char* operand;
    const char* line;
  } cases[] = {
      {'O', "", "Y0", "OUT    Y0 "},
      {'O', "K100", "T0", "OUT    T0 K100"},
      {'O', "D10", "C0", "OUT    C0 D10"},
      {'U', "SET", "M0", "SET    M0"},
      {'U', "RST", "M0", "RST    M0"},
      {'U', "PLS", "M0", "PLS    M0"},
      {'U', "PLF", "M0", "PLF    M0"},
      {'U', "CMT", "a comment", "CMT    a comment"},
      {'U', "MOV K10 D0", "", "MOV    K10 D0"},
      {'U', "DMOVP D0 D2", "", "DMOVP  D0 D2"},
      {'U', "INCP D0", "", "INCP   D0"},
      {'U', "FEND", "", "FEND  "},
      {'U', "MOV K10  D0", "", "MOV    K10  D0"},  // two blanks: an empty word
  };
  for (const Case& c : cases)
    EXPECT_EQ(Emit([&](Editor& e) { EmitOutput(e, c.kind, c.second, c.operand); }), c.line) << c.second;

  // Any other kind appends nothing.
  ed().translate.intInstCount = 5;
  EmitOutput(ed(), 'J', "", "1");
  EXPECT_EQ(ed().translate.intInstCount, 5);
  EXPECT_TRUE(ed().prog.strILLines[5].isEmpty());
}

TEST_F(EmitterTest, NoLineBeyondTheListIsWritten) {
  TranslateState& t = ed().translate;
  // One free line is left: the LD takes it without an error, and the AND that follows finds the
  // list full. The count then stays at the list size.
  t.intInstCount = static_cast<int16_t>(ed().prog.strILLines.size() - 1);
  EmitLD(ed(), 'A', "X0");
  EXPECT_EQ(t.blnParseError, 0);
  EmitAND(ed(), 'A', "X1");
  EXPECT_EQ(t.intInstCount, static_cast<int>(ed().prog.strILLines.size()));
  EXPECT_EQ(t.blnParseError, kErrTooBig);
  EXPECT_EQ(Boxes(), QStringList{"Ladder Error! The program is too big."});
}

}  // namespace
