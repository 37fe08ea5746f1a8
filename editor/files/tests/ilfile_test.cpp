// The IL program file: the word key and the version number, the section
// layout byte for byte, save and open round trips, sections in any order,
// and files that are refused without changing the open project.
#include <gtest/gtest.h>

#include "editor/comm/commstate.h"
#include "editor/core/asmstate.h"
#include "editor/core/devicedb.h"
#include "editor/core/ladder.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/startup_state.h"
#include "editor/core/tests/qt_print.h"
#include "editor/core/textids.h"
#include "editor/files/binfile.h"
#include "editor/files/cnnblock.h"
#include "editor/files/document.h"
#include "editor/files/fileregformat.h"
#include "editor/files/ilfile.h"
#include "editor/files/projectstate.h"
#include "editor/files/tests/il_fixture.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/netcomment.h"
#include "editor/translate/construct.h"
#include "editor/translate/constructstate.h"
#include "editor/translate/translate.h"
#include "editor/translate/translatestate.h"

namespace {

// One section of a hand-made file.
QByteArray Section(const char* tag, const std::function<void(binfile::Writer&)>& body) {
  // No section length is written: a reader finds the next tag only by working through the counts
  // inside the body. Each tag is eight bytes, padded with a blank where needed.
  binfile::Writer w;
  w.Ascii(tag);
  body(w);
  return w.Take();
}

// A header of 32 bytes: the tag and 24 bytes of fields. 152, 119 and -1 come back from the parser
// as the PLC firmware, the required firmware and the upload lock.
QByteArray Header(int32_t model, int32_t lcid) {
  return Section("Quarnel ", [&](binfile::Writer& w) {
    w.Int32(14904);
    w.Int32(model);
    w.Int16(152);
    w.Int16(119);
    w.Int16(-1);
    w.Int16(0);
    w.Int32(lcid);
    w.Int32(0);
  });
}

QByteArray Program(const std::vector<int16_t>& words) {
  return Section("Area_IL ", [&](binfile::Writer& w) {
    // The stored count is the index of the last word, not the number of words: three words store
    // 2. An empty list stores 0 and no words.
    const int32_t n = words.empty() ? 0 : static_cast<int32_t>(words.size()) - 1;
    w.Int32(n);
    // The key depends on the count as well as the index, so the count must be settled before the
    // first word. XOR with the same key gives the word back when read.
    for (int32_t i = 0; i < static_cast<int32_t>(words.size()); ++i)
      w.Int16(static_cast<int16_t>(static_cast<uint16_t>(words[static_cast<size_t>(i)]) ^ IlWordKey(n, i)));
  });
}

// The count is written as given and not checked against the bytes, which lets the damaged-file
// cases announce more than they deliver, or a negative number.
QByteArray Counted(const char* tag, int16_t count, const QByteArray& bytes = QByteArray()) {
  return Section(tag, [&](binfile::Writer& w) {
    w.Int16(count);
    w.Bytes(bytes);
  });
}

const QByteArray kEnd("AreaEnd ");

class IlFile : public IlFixture {
 protected:
  // A small translated program with a net comment, nicknames and file
  // registers.
  void MakeProject() {
    // OR X1 opens a second row, so the ladder gets a branch, an output, a comment, a timer and a
    // move: enough for the round trip to touch different kinds of lines.
    Lines({"LD     X0", "OR     X1", "ANI    X2", "OUT    Y0 ", "CMT    Start the pump", "LD     M8",
           "OUT    T0 K100", "LD     T0", "MOV    K10 D0", "END"});
    // The IL lines are built into a ladder first and the ladder is then translated into program
    // words. The error checks stop a test early, before it compares words that were never
    // produced.
    ConstructLadder(*ed_, true);
    ASSERT_EQ(ed_->construct.intConstructError, 0);
    ed_->doc.strFileState = QStringLiteral("New");
    ParseLadder(*ed_);
    ASSERT_EQ(ed_->translate.blnParseError, 0);
    SetCompNickname(*ed_, QStringLiteral("X0"), QStringLiteral("START"));
    SetCompNickname(*ed_, QStringLiteral("Y0"), QStringLiteral("PUMP"));
    SetCompNickname(*ed_, QStringLiteral("D0"), QStringLiteral("SPEED"));
    // One unit is 500 registers with 125 format bytes, so two units cover the 1000 values and 250
    // bytes filled below. The values start at index 1000 and run from -300 to 6693, which tests
    // the sign as well.
    ed_->project.intFileRegUnits = 2;
    for (int i = 0; i < 1000; ++i)
      ed_->project.FileRegs[static_cast<size_t>(1000 + i)].value = static_cast<int16_t>(i * 7 - 300);
    for (int i = 0; i < 250; ++i) ed_->project.bytFileRegFormatBits[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    // These four settings travel in the file's header. They differ from one another, so fields
    // stored in each other's place would show up after opening.
    ed_->project.blnUnUpload = true;
    ed_->link.intPlcVersion_PLC = 152;
    ed_->translate.lngRequiredFirmware = 119;
    ed_->project.lngProjectLcid = 1028;
  }
  // Copies the words, so the result survives NewEditor. intProgSteps is the index of the last
  // word, hence the + 1 for the end of the range.
  std::vector<int16_t> Words() const {
    return std::vector<int16_t>(ed_->prog.intProgWords.begin(),
                                ed_->prog.intProgWords.begin() + ed_->prog.intProgSteps + 1);
  }
  QString Nick(const QString& device) {
    // The lookup leaves its result in the editor's shared device record, so the name is returned
    // as a copy before the next lookup replaces it.
    AccessCompRecord(*ed_, QStringLiteral("Read"), device);
    return ed_->devices.strCompNickName;
  }
};

TEST(IlFileFormat, VersionNumber) {
  // The second and third parts are written as two hex digits each: 73 is 49 and 4 is 04, which
  // after the leading 1 gives 14904.
  EXPECT_EQ(IlVersionText(1, 73, 4), "14904");
  EXPECT_EQ(IlVersionNumber(1, 73, 4), 14904);
  EXPECT_EQ(IlVersionText(2, 10, 255), "20AFF");
  EXPECT_EQ(IlVersionNumber(2, 10, 255), 20);  // hex letters end the number
}

TEST(IlFileFormat, WordKeyChangesFromWordToWord) {
  for (int32_t n : {1, 2, 100, 16384}) {
    QSet<uint16_t> keys;
    for (int32_t i = 0; i <= std::min(n, 50); ++i) keys.insert(IlWordKey(n, i));
    // Some keys may coincide; more than half must differ. For 100 steps, 51 keys are taken and at
    // least 26 distinct ones are needed; for one step a single key is enough.
    EXPECT_GT(keys.size(), std::min(n, 50) / 2) << n;
  }
  EXPECT_NE(IlWordKey(10, 3), IlWordKey(11, 3));  // the step count takes part
  EXPECT_EQ(IlWordKey(10, 3), IlWordKey(10, 3));
}

TEST_F(IlFile, LayoutByteForByte) {
  // The version is not part of the editor, so a new fixture would not reset it. The test uses only
  // EXPECT checks, which don't leave early, so the reset at its end is reached.
  SetProgramVersion(1, 73, 4);
  ed_->prog.intProgSteps = 1;
  ed_->prog.intProgWords[0] = 0x1234;
  ed_->prog.intProgWords[1] = static_cast<int16_t>(0xFFFF);
  // The only one of the four 16-bit header fields set here; the other three are expected as 0.
  ed_->link.intPlcVersion_PLC = 119;
  ed_->project.lngProjectLcid = 0;  // none: the interface's language is stored
  ed_->start.lngUiLcid = 2052;
  SetCompNickname(*ed_, QStringLiteral("Y1"), QStringLiteral("PUMP"));
  const QByteArray file = WriteIlFile(*ed_);

  binfile::Reader r(file);
  EXPECT_EQ(r.Bytes(8), "Quarnel ");
  EXPECT_EQ(r.Int32(), 14904);
  EXPECT_EQ(r.Int32(), kModelKY2);
  EXPECT_EQ(r.Int16(), 119);
  EXPECT_EQ(r.Int16(), 0);
  EXPECT_EQ(r.Int16(), 0);
  EXPECT_EQ(r.Int16(), 0);
  EXPECT_EQ(r.Int32(), 2052);
  EXPECT_EQ(r.Int32(), 0);
  EXPECT_EQ(r.Bytes(8), "Area_IL ");
  EXPECT_EQ(r.Int32(), 1);  // one step stores two words
  // Int16 returns a signed value. Without the cast to uint16_t a word with bit 15 set would
  // compare as a negative number and never equal the XOR result.
  EXPECT_EQ(static_cast<uint16_t>(r.Int16()), 0x1234 ^ IlWordKey(1, 0));
  EXPECT_EQ(static_cast<uint16_t>(r.Int16()), 0xFFFF ^ IlWordKey(1, 1));
  EXPECT_EQ(r.Bytes(8), "Area_FR ");
  EXPECT_EQ(r.Int16(), 0);  // no units: only the count
  EXPECT_EQ(r.Bytes(8), "Area_CN ");
  // This count is followed by a block that opens with the same count again, high byte first: 00
  // 01, then the bytes 02 01 for Y1, then the name padded with zeros to 16 bytes.
  EXPECT_EQ(r.Int16(), 1);
  EXPECT_EQ(r.Bytes(20), QByteArray::fromHex("00010201") + "PUMP" + QByteArray(12, '\0'));
  EXPECT_EQ(r.Bytes(8), "Area_NC ");
  // The length includes the block's own two length bytes, so a project without net comments stores
  // 2 and the bytes 00 02, not 0.
  EXPECT_EQ(r.Int16(), 2);
  EXPECT_EQ(r.Bytes(2), QByteArray::fromHex("0002"));
  EXPECT_EQ(r.Bytes(8), "AreaEnd ");
  // Nothing may follow the end tag.
  EXPECT_EQ(r.Remaining(), 0);
  SetProgramVersion(1, 0, 0);
}

TEST_F(IlFile, EmptyProgramStoresNoWords) {
  ed_->prog.intProgSteps = 0;
  const QByteArray file = WriteIlFile(*ed_);
  // After the eight tag bytes come four count bytes, so the next tag is expected at offset 12.
  // Zero steps store no word at all, whereas one step stores two.
  const qsizetype at = file.indexOf("Area_IL ");
  ASSERT_GE(at, 0);
  EXPECT_EQ(file.mid(at + 8, 4), QByteArray(4, '\0'));
  EXPECT_EQ(file.mid(at + 12, 8), "Area_FR ");
  IlFileContents c;
  ASSERT_EQ(ParseIlFile(file, c, nullptr), IlRead::Ok);
  EXPECT_TRUE(c.hasProgram);
  EXPECT_EQ(c.steps, 0);
  EXPECT_TRUE(c.words.empty());
}

TEST_F(IlFile, SaveThenOpenGivesTheSameProject) {
  MakeProject();
  // All expected values are copies, taken before NewEditor destroys the editor they come from.
  const std::vector<int16_t> words = Words();
  const QStringList lines = IlLines();
  const QByteArray netComments = NetCommentBlockBytes(ed_->netComments);
  const auto regs = ed_->project.FileRegs;
  const auto bits = ed_->project.bytFileRegFormatBits;
  const QString path = Path(QStringLiteral("pump.IL"));
  ASSERT_TRUE(blnSaveFileIL(*ed_, path));
  EXPECT_TRUE(sink_.boxes.isEmpty());

  // Model, file state and modified flag start out different from what is expected later, so each
  // check proves that opening the file set the value.
  NewEditor(kModelKY0);
  ed_->doc.strFileState = QStringLiteral("Old");
  ed_->doc.blnModified = true;
  // Drops the calls logged while the project was made and saved; the counts below concern the
  // opening alone.
  rec_.calls.clear();
  ASSERT_TRUE(OpenFileIL(*ed_, path));
  EXPECT_TRUE(sink_.boxes.isEmpty());
  EXPECT_EQ(ed_->model.lngPlcType, kModelKY2);
  EXPECT_EQ(Words(), words);
  EXPECT_EQ(IlLines(), lines);
  EXPECT_EQ(NetCommentBlockBytes(ed_->netComments), netComments);
  EXPECT_EQ(Nick("X0"), "START");
  EXPECT_EQ(Nick("Y0"), "PUMP");
  EXPECT_EQ(Nick("D0"), "SPEED");
  EXPECT_EQ(ed_->project.intFileRegUnits, 2);
  // Only the range that two units cover is compared, indexes 1000 to 1999.
  for (int i = 1000; i < 2000; ++i)
    ASSERT_EQ(ed_->project.FileRegs[static_cast<size_t>(i)].value, regs[static_cast<size_t>(i)].value) << i;
  for (int i = 0; i < 250; ++i)
    ASSERT_EQ(ed_->project.bytFileRegFormatBits[static_cast<size_t>(i)], bits[static_cast<size_t>(i)]);
  EXPECT_TRUE(ed_->project.blnUnUpload);
  EXPECT_EQ(ed_->link.intPlcVersion_PLC, 152);
  EXPECT_EQ(ed_->translate.lngRequiredFirmware, 119);
  EXPECT_EQ(ed_->project.lngProjectLcid, 1028);
  // The rebuilt ladder, translated again.
  EXPECT_EQ(ed_->ladder.udtOcfCells[0].operand, "Y0");
  // The branch OR X1 takes row 1, so the comment that follows the first network lands in row 2.
  EXPECT_EQ(ed_->ladder.udtOcfCells[2].instruction, "CMT");
  EXPECT_EQ(ed_->ladder.udtOcfCells[2].operand, "Start the pump");
  EXPECT_EQ(ed_->doc.strFileState, "New");
  EXPECT_FALSE(ed_->doc.blnModified);
  // The project takes the file's path without its extension.
  EXPECT_EQ(ed_->doc.strProjectFile, Path(QStringLiteral("pump")));
  EXPECT_EQ(rec_.Count(QStringLiteral("SetCaption")), 1);
  EXPECT_TRUE(rec_.calls.contains(QStringLiteral("SetCaption(%1)").arg(GetResText(kTextLadderEntryEdit))));
  EXPECT_EQ(rec_.Count(QStringLiteral("InitJumpTagCounter")), 1);
  // The view is drawn last, after the caption and the jump-tag counter have been dealt with.
  EXPECT_EQ(rec_.calls.last(), "Show(0)");
}

// Nicknames and net comments are stored in the code page of the language the
// file records, not in the interface's: a Traditional and a Simplified
// project, under an English interface, keep their texts through an IL file,
// and the project saved from the opened IL file is the project saved before,
// byte for byte.
TEST_F(IlFile, ChineseProjectsRoundTripByteExact) {
  // The byte arrays with embedded zeros are given their length of 16, because a plain literal
  // would end at the first zero: six bytes of "Motor ", four for the two Chinese characters and
  // six zeros.
  struct Case {
    int32_t lcid;
    QString nickname;
    QString comment;
    QByteArray nicknameBytes;  // the 16 name bytes of the record
    QByteArray commentBytes;   // the text bytes of the record
  } cases[] = {
      {1028, QStringLiteral("Motor 馬達"), QStringLiteral("馬達 runs"),
       QByteArray("Motor \xB0\xA8\xB9\x46\0\0\0\0\0\0", 16), QByteArray("\xB0\xA8\xB9\x46 runs")},
      {2052, QStringLiteral("Motor 马达"), QStringLiteral("马达 runs"),
       QByteArray("Motor \xC2\xED\xB4\xEF\0\0\0\0\0\0", 16), QByteArray("\xC2\xED\xB4\xEF runs")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.lcid);
    // An English interface: its code page has no Chinese characters.
    ansi::SetCurrent(ansi::CodePage::Western);
    // Saved on KY1 and opened below in an editor on KY0, so the model too has to come from the
    // file.
    NewEditor(kModelKY1);
    ed_->start.lngUiLcid = 1033;
    Lines({"LD     X0", "OUT    Y0 ", "CMT    " + k.comment, "LD     X1", "OUT    Y1 ", "END"});
    ConstructLadder(*ed_, true);
    ASSERT_EQ(ed_->construct.intConstructError, 0);
    ed_->doc.strFileState = QStringLiteral("New");
    ParseLadder(*ed_);
    ASSERT_EQ(ed_->translate.blnParseError, 0);
    SetCompNickname(*ed_, QStringLiteral("X0"), k.nickname);
    // Set before either save, because the language decides the code page of the stored texts. If
    // it were 0, the IL file would record the interface's language, 1033, instead.
    ed_->project.lngProjectLcid = k.lcid;
    const QString project = Path(QStringLiteral("before.PLC"));
    ASSERT_TRUE(blnSaveFile(*ed_, project));
    const QString il = Path(QStringLiteral("motor.IL"));
    ASSERT_TRUE(blnSaveFileIL(*ed_, il));

    IlFileContents c;
    // The parser leaves both blocks as raw bytes, so the stored encoding can be checked before any
    // conversion to text.
    ASSERT_EQ(ParseIlFile(ReadAll(il), c, nullptr), IlRead::Ok);
    EXPECT_EQ(c.lcid, k.lcid);
    ASSERT_EQ(c.nicknameCount, 1);
    // Skips two count bytes and two address bytes to reach the name.
    EXPECT_EQ(c.nicknameBlock.mid(4, 16), k.nicknameBytes);
    EXPECT_EQ(c.netCommentBlock.mid(kNetCmtFirstRecord + kNetCmtRecordHead), k.commentBytes);
    // The third byte of the record holds the text's length in bytes, not characters: seven
    // characters, two of them double-byte, give 9. The cast keeps a length above 127 from reading
    // as negative.
    EXPECT_EQ(static_cast<uint8_t>(c.netCommentBlock[kNetCmtFirstRecord + 2]), k.commentBytes.size());
    EXPECT_EQ(c.netCommentLength, c.netCommentBlock.size());

    NewEditor(kModelKY0);
    ed_->start.lngUiLcid = 1033;
    ASSERT_TRUE(OpenFileIL(*ed_, il));
    EXPECT_EQ(ed_->project.lngProjectLcid, k.lcid);
    EXPECT_EQ(Nick("X0"), k.nickname);
    // There is no branch in this program, so the comment follows directly in row 1.
    EXPECT_EQ(ed_->ladder.udtOcfCells[1].instruction, "CMT");
    EXPECT_EQ(ed_->ladder.udtOcfCells[1].operand, k.comment);
    const QString again = Path(QStringLiteral("after.PLC"));
    ASSERT_TRUE(blnSaveFile(*ed_, again));
    EXPECT_EQ(ReadAll(again), ReadAll(project));
    const QString ilAgain = Path(QStringLiteral("again.IL"));
    ASSERT_TRUE(blnSaveFileIL(*ed_, ilAgain));
    // The second IL file is written from the opened one, so anything lost or changed on the way in
    // would show up as a different byte here.
    EXPECT_EQ(ReadAll(ilAgain), ReadAll(il));
    EXPECT_TRUE(sink_.boxes.isEmpty());
    // The interface's code page is in force again.
    EXPECT_EQ(ansi::Current(), ansi::CodePage::Western);
  }
}

// A file that records no language is read in the open project's, which the
// new document then takes on.
TEST_F(IlFile, FileWithoutLanguageTakesTheProjectLanguage) {
  ansi::SetCurrent(ansi::CodePage::Western);
  ed_->start.lngUiLcid = 1033;
  ed_->project.lngProjectLcid = 1028;
  // Two count bytes and one 18-byte record, which is two address bytes and a 16-byte name; the
  // zero fill also pads the name.
  QByteArray block(2 + 18, '\0');
  block[1] = 1;
  block[2] = 0;     // X0: component address 0
  block[3] = 0;
  // The literal is split because a hex escape takes in every hex digit that follows it: joined,
  // the letters A and B would become part of the escape \x46.
  block.replace(4, 6, QByteArray("\xB0\xA8\xB9\x46" "AB", 6));
  const QString path = Path(QStringLiteral("nolang.IL"));
  // A single word would give the count 0, which means no stored words. The zero after the END word
  // raises the count to 1 so that END is kept.
  WriteAll(path, Header(kModelKY2, 0) + Program({static_cast<int16_t>(0xFFFF), 0}) + Counted("Area_CN ", 1, block) + kEnd);
  ASSERT_TRUE(OpenFileIL(*ed_, path));
  EXPECT_EQ(ed_->project.lngProjectLcid, 1028);
  EXPECT_EQ(Nick("X0"), QStringLiteral("馬達AB"));
}

TEST_F(IlFile, LowerCaseExtensionIsCutFromTheName) {
  MakeProject();
  const QString path = Path(QStringLiteral("pump.il"));
  // Saving keeps the extension as typed, so the file on disk has the lower-case one that opening
  // must recognise.
  ASSERT_TRUE(blnSaveFileIL(*ed_, path));
  NewEditor();
  ASSERT_TRUE(OpenFileIL(*ed_, path));
  EXPECT_EQ(ed_->doc.strProjectFile, Path(QStringLiteral("pump")));
}

TEST_F(IlFile, SectionsInAnotherOrder) {
  const std::vector<int16_t> words{0x0100, 0x0200, static_cast<int16_t>(0xFFFF)};
  // One file-register unit: 500 values and, after them, 125 format bytes, 1125 bytes in all.
  std::vector<int16_t> values(500);
  for (int i = 0; i < 500; ++i) values[static_cast<size_t>(i)] = static_cast<int16_t>(i);
  binfile::Writer fr;
  fr.Ascii("Area_FR ");
  fr.Int16(1);
  for (int16_t v : values) fr.Int16(v);
  fr.Bytes(QByteArray(125, '\x05'));
  const QByteArray frArea = fr.Take();
  const QByteArray cn = Counted("Area_CN ", 1, QByteArray::fromHex("00010201") + "PUMP" + QByteArray(12, '\0'));
  const QByteArray nc = Counted("Area_NC ", 2, QByteArray::fromHex("0002"));
  const QByteArray header = Header(kModelKY1, 2052);
  const QByteArray program = Program(words);

  IlFileContents inOrder, shuffled;
  ASSERT_EQ(ParseIlFile(header + program + frArea + cn + nc + kEnd, inOrder, nullptr), IlRead::Ok);
  // The program comes before the header here, so decoding the words can't depend on the model or
  // any other header field having been read.
  ASSERT_EQ(ParseIlFile(nc + cn + frArea + program + header + kEnd, shuffled, nullptr), IlRead::Ok);
  for (const IlFileContents* c : {&inOrder, &shuffled}) {
    EXPECT_EQ(c->model, kModelKY1);
    EXPECT_EQ(c->plcFirmware, 152);
    EXPECT_EQ(c->requiredFirmware, 119);
    EXPECT_EQ(c->upLoadLock, -1);
    EXPECT_EQ(c->lcid, 2052);
    // Three words, so the last index is 2.
    EXPECT_EQ(c->steps, 2);
    EXPECT_EQ(c->words, words);
    EXPECT_EQ(c->fileRegUnits, 1);
    EXPECT_EQ(c->fileRegValues, values);
    EXPECT_EQ(c->fileRegFormats, QByteArray(125, '\x05'));
    EXPECT_EQ(c->nicknameCount, 1);
    EXPECT_EQ(c->netCommentLength, 2);
  }
}

TEST_F(IlFile, MissingEndRefusesTheFileAndChangesNothing) {
  MakeProject();
  const std::vector<int16_t> words = Words();
  const QStringList lines = IlLines();
  // Recognisable values, so that a refused file which still touched the document would be noticed.
  ed_->doc.strProjectFile = QStringLiteral("/somewhere/project.PLC");
  ed_->doc.strFileState = QStringLiteral("Old");

  struct Case {
    const char* name;
    QByteArray data;
  };
  // The headers name KY0 while the open project is on KY2; a header applied before the end tag was
  // found would therefore change the model checked below. All four cases get the wrong-file
  // message rather than an error report.
  const Case cases[] = {
      {"no end tag", Header(kModelKY0, 1028) + Program({0x0100, 0x0200})},
      {"an unknown tag", Header(kModelKY0, 1028) + QByteArray("Area_XX ") + kEnd},
      {"an empty file", QByteArray()},
      {"a cut tag", Header(kModelKY0, 1028) + QByteArray("AreaE")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The sink collects boxes across the loop, so without clearing the count of 1 would hold for
    // the first case only.
    sink_.boxes.clear();
    const QString path = Path(QStringLiteral("bad.IL"));
    WriteAll(path, c.data);
    EXPECT_FALSE(OpenFileIL(*ed_, path));
    ASSERT_EQ(sink_.boxes.size(), 1);
    EXPECT_EQ(sink_.boxes[0].text, GetResText(kTextWrongFile));
    EXPECT_EQ(sink_.boxes[0].Icon(), msgbox::Exclamation);
    EXPECT_EQ(ed_->model.lngPlcType, kModelKY2);
    EXPECT_EQ(Words(), words);
    EXPECT_EQ(IlLines(), lines);
    EXPECT_EQ(Nick("Y0"), "PUMP");
    EXPECT_EQ(ed_->doc.strProjectFile, "/somewhere/project.PLC");
    EXPECT_EQ(ed_->doc.strFileState, "Old");
  }
}

TEST_F(IlFile, DamagedFilesAreRefusedWithAMessage) {
  MakeProject();
  const std::vector<int16_t> words = Words();
  const QByteArray head = Header(kModelKY0, 1028);
  // Written by hand because Program derives its count from the words and can't state one that is
  // out of range.
  binfile::Writer bigProgram;
  bigProgram.Ascii("Area_IL ");
  bigProgram.Int32(16386);
  binfile::Writer negativeProgram;
  negativeProgram.Ascii("Area_IL ");
  negativeProgram.Int32(-1);

  struct Case {
    const char* name;
    QByteArray data;
  };
  // Where a count is too large, all the bytes it calls for are supplied, so that the limit is what
  // refuses the file and not its end. The cut cases do the opposite: left(18) keeps the 12 bytes
  // of tag and count and three of four words, and two register units would need 2250 bytes but get
  // 100.
  const Case cases[] = {
      {"more steps than the buffer", head + bigProgram.Take() + QByteArray(2 * 16387, '\0') + kEnd},
      {"a negative step count", head + negativeProgram.Take() + kEnd},
      {"program words cut short", head + Program({1, 2, 3, 4}).left(18)},
      {"15 file-register units", head + Counted("Area_FR ", 15, QByteArray(15 * 1125, '\0')) + kEnd},
      {"file registers cut short", head + Counted("Area_FR ", 2, QByteArray(100, '\0')) + kEnd},
      {"2731 nicknames", head + Counted("Area_CN ", 2731, QByteArray(2731 * 18 + 2, '\0')) + kEnd},
      {"a negative nickname count", head + Counted("Area_CN ", -5) + kEnd},
      {"nicknames cut short", head + Counted("Area_CN ", 3, QByteArray(20, '\0')) + kEnd},
      {"a net-comment block beyond its size", head + Counted("Area_NC ", 20481, QByteArray(20481, '\0')) + kEnd},
      {"a net-comment length of 1", head + Counted("Area_NC ", 1, QByteArray(1, '\0')) + kEnd},
      {"a header cut short", QByteArray("Quarnel ") + QByteArray(10, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sink_.boxes.clear();
    const QString path = Path(QStringLiteral("damaged.IL"));
    WriteAll(path, c.data);
    EXPECT_FALSE(OpenFileIL(*ed_, path));
    ASSERT_EQ(sink_.boxes.size(), 1);
    // Damage inside a known section is reported as an error naming the procedure and the path,
    // unlike the plain exclamation for a file that is not recognised.
    EXPECT_EQ(sink_.boxes[0].Icon(), msgbox::Critical);
    EXPECT_TRUE(sink_.boxes[0].text.contains(QStringLiteral("modFileAccess.OpenFileIL")));
    EXPECT_TRUE(sink_.boxes[0].text.contains(path));
    EXPECT_EQ(ed_->model.lngPlcType, kModelKY2);
    EXPECT_EQ(Words(), words);
    EXPECT_EQ(Nick("Y0"), "PUMP");
    EXPECT_EQ(ed_->project.intFileRegUnits, 2);
    ed_->err.intErrCount = 0;  // each report is a first one
  }
}

TEST_F(IlFile, MissingFileIsReported) {
  MakeProject();
  EXPECT_FALSE(OpenFileIL(*ed_, Path(QStringLiteral("none.IL"))));
  ASSERT_EQ(sink_.boxes.size(), 1);
  EXPECT_TRUE(sink_.boxes[0].text.startsWith(QStringLiteral("ERROR 53: ")));
  EXPECT_EQ(ed_->model.lngPlcType, kModelKY2);
}

TEST_F(IlFile, SaveIntoAMissingFolderFails) {
  MakeProject();
  // Saving does not create the folders of the path, so the file can't be written.
  EXPECT_FALSE(blnSaveFileIL(*ed_, Path(QStringLiteral("no/such/folder/x.IL"))));
  ASSERT_EQ(sink_.boxes.size(), 1);
  EXPECT_EQ(sink_.boxes[0].Icon(), msgbox::Exclamation);
}

// An IL file whose program holds hex constants from H8000 with an index
// register (words as a PLC holds them) opens, is shown as those lines and
// is translated again into the very same words; so is a 32-bit constant of
// four digits with bit 15 set, which is written with all eight.
TEST_F(IlFile, IndexedHexConstantsOpenAndTranslateAgain) {
  // Built in a lambda that is called at once, so the list can stay const and serve as the expected
  // value at the end.
  const std::vector<int16_t> words = [] {
    std::vector<int16_t> w;
    for (const char* instruction : {"F20C 2E80 8000 0010 0800",             // MOV H8000Z3 D0
                                    "F20A 4680 FFFF 0210 0800 0020 0400",   // CMP HFFFFV1 D0 M0
                                    "F214 2280 A32F 0210 0800 0010 0802",   // ADD HA32FZ0 D0 D1
                                    "F30C 2F80 0000 8000 0110 0000 0800"})  // DMOV H00008000Z3 D0
    {
      w.push_back(0x0000);  // LD X0
      // Parsed as unsigned, because 8000 and FFFF lie beyond the signed 16-bit range and the
      // signed conversion would fail; the cast then keeps the bits. The 32-bit constant has its
      // high word first: 0000 8000 is shown as H00008000.
      for (const QString& word : QString::fromLatin1(instruction).split(u' '))
        w.push_back(static_cast<int16_t>(word.toUShort(nullptr, 16)));
    }
    w.push_back(static_cast<int16_t>(0xFFFF));  // END
    return w;
  }();
  const QString path = Path(QStringLiteral("hex.IL"));
  WriteAll(path, Header(kModelKY2, 1033) + Program(words) + kEnd);
  ASSERT_TRUE(OpenFileIL(*ed_, path));
  // The text is streamed only when the check fails, that is when a box exists, so first() is not
  // called on an empty list.
  EXPECT_TRUE(sink_.boxes.isEmpty()) << sink_.boxes.first().text.toStdString();
  // The END word closes the program but has no line of its own in the list.
  EXPECT_EQ(IlLines(), QStringList({"LD     X0", "MOV    H8000Z3 D0", "LD     X0", "CMP    HFFFFV1 D0 M0",
                                    "LD     X0", "ADD    HA32FZ0 D0 D1", "LD     X0", "DMOV   H00008000Z3 D0"}));
  EXPECT_TRUE(ed_->doc.blnParsingOK);
  // Opening ends with a translation of the rebuilt ladder, so these words are newly made and not
  // simply the ones read from the file.
  EXPECT_EQ(Words(), words);
}

TEST_F(IlFile, ProgramThatDoesNotDecodeIsNotRebuilt) {
  // A word that is no instruction: the disassembly stops, nothing is built.
  const QString path = Path(QStringLiteral("garbage.IL"));
  // The sections are well formed, so the file passes the parser and fails only when its words are
  // turned into lines.
  WriteAll(path, Header(kModelKY2, 1028) + Program({static_cast<int16_t>(0xFE00), static_cast<int16_t>(0xFE01)}) + kEnd);
  ed_->doc.strFileState = QStringLiteral("Old");
  ed_->doc.strProjectFile = QStringLiteral("/projects/old.PLC");
  EXPECT_FALSE(OpenFileIL(*ed_, path));
  EXPECT_TRUE(ed_->assembler.blnDisasmError);
  EXPECT_EQ(rec_.Count(QStringLiteral("SetCaption")), 0);
  // The view is redrawn even though nothing was built, since the former program is no longer the
  // open one.
  EXPECT_EQ(rec_.calls.last(), "Show(0)");
  // The old project's name is gone: a Save asks for a new one.
  EXPECT_EQ(ed_->doc.strFileState, "New");
  EXPECT_EQ(ed_->doc.strProjectFile, Path(QStringLiteral("garbage")));
}

TEST_F(IlFile, ProgramThatDoesNotConstructKeepsNoOldName) {
  // LD X0 then ANB: the list does not build into a ladder.
  Lines({"LD     X0", "ANB", "OUT    Y0 "});
  std::vector<int16_t> words;
  for (const QString& line : IlLines()) {
    AssembleLine(*ed_, line);
    ASSERT_EQ(ed_->assembly.intAsmError, 0) << line.toStdString();
    // AssembleLine leaves its words in the shared assembler state, so they are appended before the
    // next line replaces them.
    for (int i = 0; i < ed_->assembler.intInstSteps; ++i) words.push_back(ed_->assembler.intAsmWords[static_cast<size_t>(i)]);
  }
  words.push_back(static_cast<int16_t>(0xFFFF));
  const QString path = Path(QStringLiteral("unbalanced.IL"));
  WriteAll(path, Header(kModelKY2, 1028) + Program(words) + kEnd);
  ed_->doc.strFileState = QStringLiteral("Old");
  ed_->doc.strProjectFile = QStringLiteral("/projects/old.PLC");
  EXPECT_FALSE(OpenFileIL(*ed_, path));
  // Separates this case from the one before: the words decode, and it is the construction that
  // fails.
  EXPECT_FALSE(ed_->assembler.blnDisasmError);
  EXPECT_EQ(ed_->construct.intConstructError, kConstructUnbalanced);
  ASSERT_FALSE(sink_.boxes.isEmpty());
  // Only the last box is compared, so the test does not depend on how many were shown before it.
  EXPECT_EQ(sink_.boxes.last().text, GetResText(kTextLdAnbOrbMismatch));
  EXPECT_EQ(ed_->doc.strFileState, "New");
  EXPECT_EQ(ed_->doc.strProjectFile, Path(QStringLiteral("unbalanced")));
  // The jump-tag counter is set up only after a successful construction.
  EXPECT_EQ(rec_.Count(QStringLiteral("InitJumpTagCounter")), 0);
}

}  // namespace
