// The instruction-list tokenizer, the assembly entry and the 32-bit
// mnemonic query.
#include <gtest/gtest.h>

#include "asmfixture.h"
#include "editor/core/asmstate.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/instructions/assembler.h"

namespace {

// Feeds instruction-list lines to the tokenizer and reads back what it leaves in the editor's
// assembler state: six token texts, a byte row per token and the index of the last token. That
// state lives on between lines, so several tests first run another line to show what a new line
// replaces and what it leaves. The later tests assemble whole lines and check the result code, the
// class and the function number, then try the query for 32-bit mnemonics.
class Tokenizer : public AsmTest {
 protected:
  QStringList Tokens(const QString& line) {
    TokenizeILLine(*ed_, line);
    QStringList t;
    for (const QString& s : ed_->assembler.strTokens) t << s;
    return t;
  }
  // A row ends at its first zero byte, so old bytes behind a shorter token show up only if that
  // zero is missing.
  QString Row(int token) const {
    QString s;
    for (uint8_t c : ed_->assembler.bytTokens[token]) {
      if (!c) break;
      s += QChar(c);
    }
    return s;
  }
  int Last() const { return ed_->assembler.intLastToken; }
};

TEST_F(Tokenizer, Layouts) {
  struct Row {
    const char* line;
    QStringList tokens;
    // Index of the last token, not a count: 1 for LD X0.
    int last;
  } rows[] = {
      {"LD     X0", {"LD", "X0", "", "", "", ""}, 1},
      {"LD X0", {"LD", "X0", "", "", "", ""}, 1},
      {"out t0 k10", {"OUT", "T0", "K10", "", "", ""}, 2},
      {"  MOV   K1\tD0  ", {"MOV", "K1", "D0", "", "", ""}, 2},
      {"", {"", "", "", "", "", ""}, 0},
      {"\tLD X0", {"", "LD", "X0", "", "", ""}, 2},
      {"TCMP K1 K2 K3 D0 M0", {"TCMP", "K1", "K2", "K3", "D0", "M0"}, 5},
  };
  // Leading blanks are trimmed, but a leading tab ends an empty first token, which moves LD to
  // index 1.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    EXPECT_EQ(Tokens(QString::fromLatin1(r.line)), r.tokens);
    EXPECT_EQ(Last(), r.last);
  }
}

// Lines with characters beyond ASCII are upper-cased as whole texts, then
// each character taken by its low byte; absent tokens are null texts
// whatever an earlier line left.
TEST_F(Tokenizer, CaseAndAbsentTokens) {
  const struct {
    QString line;
    QStringList tokens;
  } rows[] = {
      {QStringLiteral("Ld x0"), {"LD", "X0", "", "", "", ""}},
      {QStringLiteral("ld x\u0142 k1"), {"LD", "XA", "K1", "", "", ""}},     // U+0141 upper-cased: low byte 41
      {QStringLiteral("mov k1 \u00e9d0"), {"MOV", "K1", "D0", "", "", ""}},  // U+00C9 upper-cased: a separator
      {QStringLiteral("ASC \u0142b d0"), {"ASC", "Bb", "D0", "", "", ""}},   // typed case: U+0142, low byte 42
  };
  // Fills all six tokens, so the null checks below prove that a line clears the ones it lacks.
  Tokens("TCMP K1 K2 K3 D0 M0");
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line.toStdString());
    const QStringList t = Tokens(r.line);
    EXPECT_EQ(t, r.tokens);
    for (int i = 0; i < t.size(); ++i)
      if (r.tokens[i].isEmpty()) {
        EXPECT_TRUE(t[i].isNull()) << i;
      }
  }
}

TEST_F(Tokenizer, NetCommentLines) {
  Tokens("MOV K1 D0");
  ASSERT_EQ(Last(), 2);
  for (const char* line : {"cmt anything", "CMTX", "CMT    Motor 1 start"}) {
    EXPECT_EQ(Tokens(QString::fromLatin1(line)), (QStringList{"CMT", "", "", "", "", ""})) << line;
    EXPECT_EQ(Last(), 2) << line;  // left as it was
  }
}

TEST_F(Tokenizer, AscKeepsItsText) {
  EXPECT_EQ(Tokens("ASC AbC D0"), (QStringList{"ASC", "AbC", "D0", "", "", ""}));
  EXPECT_EQ(Row(1), "AbC");
  // ASCP does not get the treatment of ASC: its token is upper-cased, while the byte row still
  // keeps the typed case.
  EXPECT_EQ(Tokens("ASCP AbC d0"), (QStringList{"ASCP", "ABC", "D0", "", "", ""}));
  EXPECT_EQ(Row(1), "AbC");
  EXPECT_EQ(Tokens("asc xY d0"), (QStringList{"ASC", "xY", "D0", "", "", ""}));
  EXPECT_EQ(Row(1), "xY");
}

TEST_F(Tokenizer, SevenTokensGiveNone) {
  Tokens("LD X0");
  EXPECT_EQ(Tokens("A B C D E F G"), (QStringList{"", "", "", "", "", ""}));
  // Still 1 from LD X0: too many tokens empty the texts but do not touch the index.
  EXPECT_EQ(Last(), 1);
  EXPECT_EQ(Row(0), "");
}

TEST_F(Tokenizer, OldCharactersDoNotLinger) {
  // Twenty letters, then seventeen: R, S and T would trail the second token if its row were not
  // ended properly.
  Tokens("MOV ABCDEFGHIJKLMNOPQRST D0");
  EXPECT_EQ(Tokens("MOV ABCDEFGHIJKLMNOPQ D0")[1], "ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(Row(1), "ABCDEFGHIJKLMNOPQ");
}

TEST_F(Tokenizer, TokenizingClearsTheWords) {
  ASSERT_EQ(Asm("DMOV K100000 D0").code, 0);
  Tokens("LD X0");
  for (int16_t w : ed_->assembler.intAsmWords) EXPECT_EQ(w, 0);
}

TEST_F(Tokenizer, LongLinesAreRefused) {
  const QString hundred = QStringLiteral("MOV K1 D0") + QString(91, QLatin1Char(' '));
  ASSERT_EQ(hundred.size(), 100);
  // The trimmed line is what is scanned: trailing blanks do not count.
  EXPECT_EQ(Tokens(hundred)[0], "MOV");
  const QString longLine = QStringLiteral("MOV K1 ") + QString(94, QLatin1Char('D'));
  ASSERT_EQ(longLine.size(), 101);
  EXPECT_EQ(Tokens(longLine), (QStringList{"", "", "", "", "", ""}));
  // Here the index is reset to 0, unlike the case of seven tokens.
  EXPECT_EQ(Last(), 0);
  EXPECT_EQ(Row(1), "");
  // Assembling it reports an unknown instruction and writes no words.
  const AsmResult r = Asm(longLine);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.text, GetResText(kTextErrorAppliedInstructionMnemonic));
  // A text operand typed at full length is scanned as passed.
  const QString asc = QStringLiteral("ASC AB ") + QString(94, QLatin1Char(' ')) + QStringLiteral("D0");
  // The blanks between the operands count, 103 characters in all, because trimming removes only
  // those at the ends.
  EXPECT_EQ(Tokens(asc)[0], "");
}

TEST_F(Tokenizer, EmptyMnemonicIsNoInstruction) {
  // All four lines leave the first token empty, the last one because seven tokens give none.
  for (const char* line : {"", "   ", "\tK1 D0", "A B C D E F G"}) {
    const AsmResult r = Asm(QString::fromLatin1(line));
    EXPECT_EQ(r.code, 1) << line;
    EXPECT_EQ(r.text, GetResText(kTextErrorAppliedInstructionMnemonic)) << line;
    EXPECT_EQ(ed_->assembler.intFunNo, -1) << line;
  }
}

TEST_F(Tokenizer, AssembleLineResults) {
  AsmResult r = Asm("LD X0");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(ed_->assembler.intInstSteps, 1);
  EXPECT_EQ(ed_->assembler.intAsmWords[0], 0);
  EXPECT_EQ(ed_->assembly.strFunClass, "BI");
  r = Asm("MOV K1 D0");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(ed_->assembly.strFunClass, "WFUN");
  EXPECT_EQ(ed_->assembler.intFunNo, 12);
  // A net-comment line has no words here.
  r = Asm("CMT    hello");
  // CMT gets code 2, the operand error, where an unknown mnemonic gets 1.
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.text, GetResText(kTextFunctionParametersDiffer));
}

TEST_F(Tokenizer, UsesTcmp) {
  ed_->assembler.blnUsesTCMP = false;
  Asm("MOV K1 D0");
  EXPECT_FALSE(ed_->assembler.blnUsesTCMP);
  // The flag is set during the look-up, so a TCMP line that fails on its operand count sets it
  // too.
  Asm("TCMP K1 K2");  // wrong operand count: still looked up
  EXPECT_NE(Asm("TCMP K1 K2").code, 0);
  EXPECT_TRUE(ed_->assembler.blnUsesTCMP);
}

TEST_F(Tokenizer, DoubleWordMnemonics) {
  EXPECT_TRUE(IsDoubleWordMnemonic(*ed_, "DMOV"));
  EXPECT_EQ(ed_->assembler.intFunNo, 12);
  EXPECT_EQ(ed_->assembly.strFunClass, "DFUN");
  EXPECT_TRUE(ed_->assembler.blnFun32);
  EXPECT_TRUE(IsDoubleWordMnemonic(*ed_, "DADDP"));
  EXPECT_EQ(ed_->assembler.intFunNo, 20);
  EXPECT_EQ(ed_->assembly.strFunClass, "DPFUN");
  EXPECT_TRUE(IsDoubleWordMnemonic(*ed_, "DDEC"));
  EXPECT_EQ(ed_->assembler.intFunNo, 25);
  // DECO, DI and DSW begin with D but are 16-bit names in their own right; a test on the first
  // letter would take them for 32-bit forms.
  for (const char* m : {"MOV", "LD", "", "DECO", "DI", "DSW"}) {
    EXPECT_FALSE(IsDoubleWordMnemonic(*ed_, QString::fromLatin1(m))) << m;
    EXPECT_FALSE(ed_->assembler.blnFun32) << m;
  }
  Model(kModelR);
  // R offers no FLT, so its D form is unknown there.
  EXPECT_FALSE(IsDoubleWordMnemonic(*ed_, "DFLT"));
}

}  // namespace
