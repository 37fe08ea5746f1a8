// The disassembler: program words back into instruction-list lines, the
// checks that stop it, the net comments it takes from the comment block and
// the lines the mnemonic view lists.
#include <gtest/gtest.h>

#include "asmfixture.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/disasm.h"
#include "editor/instructions/netcomment.h"

namespace {

class Disasm : public AsmTest {
 protected:
  // Loads the words as the whole program and disassembles it.
  QStringList Lines(const QString& words, int steps = -1) {
    const std::vector<uint16_t> w = ParseWords(words);
    std::fill(ed_->prog.intProgWords.begin(), ed_->prog.intProgWords.end(), static_cast<int16_t>(-1));
    for (size_t i = 0; i < w.size(); ++i) ed_->prog.intProgWords[i] = static_cast<int16_t>(w[i]);
    ed_->prog.intProgSteps = static_cast<int16_t>(steps < 0 ? static_cast<int>(w.size()) : steps);
    DisassembleProgram(*ed_);
    QStringList lines;
    for (const QString& l : ed_->prog.strILLines) {
      if (l.isEmpty()) break;
      lines << l;
    }
    return lines;
  }
  bool Failed() const { return ed_->assembler.blnDisasmError; }
  // One instruction's text, or "!" when it is refused.
  QString One(const QString& words) {
    boxes_.boxes.clear();
    const QStringList l = Lines(words);
    if (Failed()) return QStringLiteral("!");
    return l.value(0);
  }
};

TEST_F(Disasm, WorkedProgram) {
  EXPECT_EQ(Lines("0008 E605 0064 FFFF", 4), (QStringList{"LD X10", "OUT T5 K100", "END"}));
  EXPECT_FALSE(Failed());
  EXPECT_TRUE(boxes_.boxes.isEmpty());
  EXPECT_EQ(ed_->prog.strILLines[3], "");
}

TEST_F(Disasm, StopsAtTheStepCount) {
  EXPECT_EQ(Lines("FFFF FFFF FFFF", 3), (QStringList{"END", "END", "END"}));
  EXPECT_TRUE(Lines("0008", 0).isEmpty());
  EXPECT_FALSE(Failed());
  EXPECT_TRUE(boxes_.boxes.isEmpty());
  // An instruction may reach past the step count; it is decoded whole.
  EXPECT_EQ(Lines("E605 0064", 1), (QStringList{"OUT T5 K100"}));
}

TEST_F(Disasm, Instructions) {
  struct Row {
    const char* words;
    const char* line;  // "!" = not valid program code
  } rows[] = {
      {"0008", "LD X10"}, {"2201", "LDI Y1"}, {"4464", "AND M100"}, {"7805", "ANI S5"}, {"9C03", "OR T3"},
      {"BD07", "ORI C7"}, {"1E05", "LD F5"}, {"1F00", "LD M9000"}, {"C000", "!"}, {"C1FF", "!"},
      {"C20F", "OUT Y17"}, {"C400", "OUT M0"}, {"D7FF", "OUT M5119"},
      {"D800", "ANB"}, {"D900", "ORB"}, {"DA00", "MPS"}, {"DB00", "MRD"}, {"DC00", "MPP"}, {"DD00", "NOP"},
      {"D801", "!"}, {"DDFF", "!"},
      {"DE00 C40A", "SET M10"}, {"DF00 C207", "RST Y7"}, {"E000 C400", "PLS M0"}, {"E200 C207", "PLF Y7"},
      {"DE00 1800", "!"}, {"DE01 C200", "!"},
      {"E400 BD05", "ORF C5"}, {"E400 0000", "LDP X0"}, {"E400 2000", "LDF X0"}, {"E400 C000", "!"}, {"E400 E000", "!"},
      {"E500", "INV"}, {"E600 8000", "!"}, {"E6FF 7FFF", "OUT T255 K32767"},
      {"E705 0814", "OUT T5 D10"}, {"E705 0200", "!"}, {"E705 0815", "!"},
      {"E805", "STL S5"}, {"EBE7", "STL S999"},
      {"ECC7 7FFF", "OUT C199 K32767"}, {"EC00 FFFF", "!"}, {"ECC8 0000", "!"}, {"ED05 0800", "OUT C5 D0"},
      {"EEC8 FFFF FFFF", "OUT C200 K-1"}, {"EEC8 0001 86A0", "OUT C200 K100000"}, {"EEC7 0000 0000", "!"},
      {"EFC8 47FC", "OUT C200 D8190"}, {"EF00 0800", "!"},
      {"FD00 180A", "OUT S10"}, {"FD01 1E03", "OUT F3"}, {"FD02 1F0A", "OUT M9010"}, {"FD00 1C00", "!"},
      {"FD03 1BE7", "SET S999"}, {"FD04 1E00", "SET F0"}, {"FD05 1FFF", "SET M9255"},
      {"FD06 1801", "RST S1"}, {"FD07 1EFF", "RST F255"}, {"FD08 1F00", "RST M9000"}, {"FD08 1800", "!"},
      {"FD09 000A", "RST T5"}, {"FD09 0200", "!"}, {"FD0A 058E", "RST C199"}, {"FD0A 0600", "!"},
      {"FD0B 0600", "RST C200"}, {"FD0B 058E", "!"},
      {"FD0C 0200", "RST D9000"}, {"FD0C 0368", "RST Z0"}, {"FD0C 036A", "RST V0"}, {"FD0C 0386", "RST V7"},
      {"FD0C 0214", "RST D9010"}, {"FD0C 0800", "RST D0"}, {"FD0C 4FFE", "RST W3FF"}, {"FD0C 000A", "!"},
      {"FD0C 5800", "!"},
      {"FD0D 000A", "P10"}, {"FD0D 00FF", "P255"}, {"FD0D 0100", "!"},
      {"FD0E 0000", "I000"}, {"FD0E 0001", "I001"}, {"FD0E 0501", "I501"}, {"FD0E 0060", "I060"},
      {"FD0E 060A", "I610"}, {"FD0E 0863", "I899"}, {"FD0E 0600", "!"}, {"FD0E 0664", "!"}, {"FD0E 0002", "!"},
      {"FD0F 0003", "MC N3"}, {"FD11 0000", "!"}, {"FC00", "!"},
      {"FF06", "FEND"}, {"FFFD", "RET"}, {"FFFE DD02", "MCR N2"}, {"FFFE FF07", "MCR N7"}, {"FFFE DD08", "!"},
      {"FFFE 0002", "!"}, {"FF00", "!"}, {"FFFC", "!"}, {"FFFF", "END"},
  };
  for (const Row& r : rows) EXPECT_EQ(One(QString::fromLatin1(r.words)), QString::fromLatin1(r.line)) << r.words;
}

TEST_F(Disasm, ApplicationInstructions) {
  struct Row {
    const char* words;
    const char* line;
  } rows[] = {
      {"F20C 0200 000A 0010 08C8", "MOV K10 D100"},
      {"F30C 0300 0001 86A0 0110 0000 0800", "DMOV K100000 D0"},
      {"F60C 0200 000A 0010 08C8", "MOVP K10 D100"},
      {"FA0C 0380 FFFF FFFF 0110 0000 0800", "DMOVP HFFFFFFFF D0"},
      // A 32-bit constant whose four digits would read back widened with
      // their sign keeps all eight; others go without leading zeros.
      {"F30C 0380 0000 8000 0110 0000 0800", "DMOV H00008000 D0"},
      {"F30C 2F80 0000 FFFF 0110 0000 0800", "DMOV H0000FFFFZ3 D0"},
      {"F30C 0380 0000 7FFF 0110 0000 0800", "DMOV H7FFF D0"},
      {"F30C 0380 0001 0000 0110 0000 0800", "DMOV H10000 D0"},
      {"F30C 0380 FFFF 8000 0110 0000 0800", "DMOV HFFFF8000 D0"},
      {"F20C 0280 001F 0010 0800", "MOV H1F D0"},
      {"F20C 0280 FFFF 0010 0800", "MOV HFFFF D0"},
      {"F20C 0200 FFFF 0010 0800", "MOV K-1 D0"},
      {"F20C 0200 000A 4410 08C8", "MOV K10 D100V1"},
      {"F20C 0200 0001 3C10 08C8", "MOV K1 D100Z7"},
      {"F20C 462B 0464 0010 0800", "MOV K4M100V1 D0"},
      {"F20C 0210 0368 0010 036A", "MOV Z0 V0"},
      {"F20C 0210 0388 0010 4FFE", "MOV D9196 W3FF"},
      {"F20C 0230 0010 0010 0800", "MOV R8 D0"},
      {"F00C", "MOV"},
      {"F200 0020 200A", "CJ P10"},
      {"F335 0300 0000 0064 0310 0000 068C 0120 0000 3001", "DHSCS K100 C235 I010"},
      {"F24C 0200 4142 0200 4344 0200 4546 0200 4748 0010 0800", "ASC ABCDEFGH D0"},
      {"F24C 0200 4162 0200 4320 0200 2020 0200 2020 0010 0814", "ASC AbC D10"},
      {"F24C 0200 2020 0200 2020 0200 2020 0200 2020 0010 0800", "ASC  D0"},
      {"F24C 0200 4120 FFFF FFFF FFFF FFFF FFFF FFFF 0010 0800", "ASC A D0"},
      {"F2E0 0200 0001 0010 0800", "LD= K1 D0"},
      // The group prefix stands before any kind of operand, as a program
      // read from a PLC may carry it.
      {"F20C 0208 0000 0010 0800", "MOV K1K0 D0"},
      {"F20C 0208 000A 0010 0800", "MOV K1K10 D0"},
      {"F20C 021B 0800 0010 0802", "MOV K4D0 D1"},
      {"F20C 0239 0010 0010 0800", "MOV K2R8 D0"},
      {"F30C 030B 0001 86A0 0110 0000 0800", "DMOV K4K100000 D0"},
      // Refused operands.
      {"F50C 0200 000A 0010 08C8", "!"},
      {"F70C", "!"}, {"F90C", "!"}, {"FB0C", "!"},
      {"F20C 0240 000A 0010 08C8", "!"},  // bit 6
      {"F20C 8200 000A 0010 08C8", "!"},  // bit 15
      {"F20C 0201 000A 0010 08C8", "!"},  // group size without bit 3
      {"F20C 0300 000A 0010 08C8", "!"},  // 32-bit operand in a 16-bit form
      {"F30C 0200 0000 000A 0110 0000 0800", "!"},  // 16-bit operand in a 32-bit form
      {"F30C 0300 0000 000A 0110 0001 0800", "!"},  // device with a first value word
      {"F20C 0200 000A 0210 08C8", "!"},  // "another operand follows" on the last one
      {"F20C 6200 000A 0010 08C8", "!"},  // indexed by V and Z
      {"F20C 0210 0001 0010 0800", "!"},  // odd register address
      {"F20C 0210 5800 0010 0800", "!"},
      {"F20C 0220 1C00 0010 0800", "!"},  // T bit address as an operand
      {"F20C 0228 1C00 0010 0800", "!"},  // ... in a bit group too
      {"F24C 0201 4142 0200 4344 0200 4546 0200 4748 0010 0800", "!"},
      {"F24C 0200 4101 0200 2020 0200 2020 0200 2020 0010 0800", "!"},
      {"F24C 0200 4142 0200 4344 0200 4546 0200 4748 0210 0800", "!"},
  };
  for (const Row& r : rows) EXPECT_EQ(One(QString::fromLatin1(r.words)), QString::fromLatin1(r.line)) << r.words;
}

TEST_F(Disasm, InvalidWordsStopWithOneMessage) {
  const QStringList lines = Lines("0008 C000 0009 0010", 4);
  EXPECT_TRUE(Failed());
  EXPECT_EQ(lines, QStringList{"LD X10"});
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, GetResText(kTextProgramCodeErrors));
  EXPECT_EQ(boxes_.boxes[0].text, "Program code has errors.");
  EXPECT_EQ(boxes_.boxes[0].style, msgbox::OKOnly);
  EXPECT_EQ(boxes_.boxes[0].title, ProgramTitle());
  EXPECT_EQ(ed_->prog.strILLines[1], "");
  // Decoding changes no program word.
  EXPECT_EQ(static_cast<uint16_t>(ed_->prog.intProgWords[1]), 0xC000);
  // The next run starts afresh.
  boxes_.boxes.clear();
  EXPECT_EQ(Lines("0009", 1), QStringList{"LD X11"});
  EXPECT_FALSE(Failed());
}

// A function number the current model does not offer cannot be read: its
// operand words would be taken for further instructions.
TEST_F(Disasm, FunctionAbsentOnTheModelIsInvalid) {
  const QString flt = "F231 0210 0800 0010 0802";  // FLT D0 D1 on a KY model
  EXPECT_EQ(One(flt), "FLT D0 D1");
  Model(kModelKW);
  EXPECT_EQ(One(flt), "!");
  EXPECT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(One("F21D 0010 0800"), "!");  // NEG
  EXPECT_EQ(One("F649 0200 0001 0020 0200"), "!");  // SEGDP has no pulse form on KW
  EXPECT_EQ(One("F249 0200 0001 0020 0200"), "SEGD K1 Y0");
  Model(kModelR);
  EXPECT_EQ(One("F2E0 0200 0001 0010 0800"), "!");  // no compare contacts
  EXPECT_EQ(One("F23C 0200 0001"), "!");  // 60 is no instruction on any model
}

// Labels and nesting numbers are 0..255; comment numbers 0..5118.
TEST_F(Disasm, NegativeNumbersAreInvalid) {
  EXPECT_EQ(One("FD0D FFFF"), "!");
  EXPECT_EQ(One("FD0D 8000"), "!");
  EXPECT_EQ(One("FD0F FFFF"), "!");
  EXPECT_EQ(One("FD0F 00FF"), "MC N255");
  EXPECT_EQ(One("FD10 FFFF"), "!");
  EXPECT_EQ(One("FD10 13FF"), "!");  // 5119
}

// An instruction that would end beyond the program buffer is refused.
TEST_F(Disasm, InstructionPastTheBuffer) {
  const int last = static_cast<int>(ed_->prog.intProgWords.size()) - 1;
  std::fill(ed_->prog.intProgWords.begin(), ed_->prog.intProgWords.end(), static_cast<int16_t>(0xDD00));
  ed_->prog.intProgWords[last] = static_cast<int16_t>(0xE605);
  ed_->prog.intProgSteps = static_cast<int16_t>(last + 1);
  DisassembleProgram(*ed_);
  EXPECT_TRUE(Failed());
  EXPECT_EQ(ed_->prog.strILLines[last - 1], "NOP");
  EXPECT_EQ(ed_->prog.strILLines[last], "");
  // A step count beyond the buffer is held to it.
  ed_->prog.intProgWords[last] = static_cast<int16_t>(0xDD00);
  ed_->prog.intProgSteps = 32000;
  DisassembleProgram(*ed_);
  EXPECT_FALSE(Failed());
  EXPECT_EQ(ed_->prog.strILLines[last], "NOP");
}

TEST_F(Disasm, NetCommentsInProgramOrder) {
  NetCommentState& nc = ed_->netComments;
  ClearNetCommentBlock(nc);
  // "AB" at step 291, then "Start motor".
  const QByteArray block = QByteArray::fromHex("0015" "012302" "4142" "0000" "0B") + QByteArray("Start motor");
  std::copy(block.begin(), block.end(), nc.bytNetCmtBlock.begin());
  nc.intNetCmtWritePos = static_cast<int16_t>(block.size());
  nc.intNetCmtReadPos = 99;
  // The comment numbers do not pick the records: they are read in order.
  EXPECT_EQ(Lines("FD10 0007 0008 FD10 0003 FFFF"),
            (QStringList{"CMT    AB", "LD X10", "CMT    Start motor", "END"}));
  EXPECT_FALSE(Failed());
  EXPECT_EQ(ed_->assembler.intNetCmtCount, 3);
  EXPECT_EQ(nc.intNetCmtReadPos, block.size());
}

TEST_F(Disasm, MnemonicViewItems) {
  const std::vector<QString> lines = {"LD X0", "OUT Y0", "", "END"};
  EXPECT_EQ(MnemonicViewItems(lines, {0, 1, 2, 3}), (QStringList{"0\tLD X0", "1\tOUT Y0"}));
  EXPECT_EQ(MnemonicViewItems(lines, {5}), (QStringList{"5\tLD X0", "0\tOUT Y0"}));
  EXPECT_TRUE(MnemonicViewItems({}, {}).isEmpty());
}

}  // namespace
