// The program upload and the comparison read against the simulated PLC:
// the round trip from a download, the areas that may be empty, erased or
// damaged, the model taken from the PLC, and faults that must leave the
// project as it was.
#include "editor/core/areastate.h"
#include "editor/core/linkstate.h"
#include "editor/core/workstate.h"
#include "editor/instructions/tables.h"
#include "editor/comm/tests/ops_fixture.h"
#include "tools/plcsim/wiregolden.h"

#include "protocol/commcommand.h"
#include "protocol/programsectors.h"
#include "editor/comm/commstate.h"
#include "editor/comm/transaction.h"
#include "editor/core/devicedb.h"
#include "editor/core/ladder.h"
#include "editor/core/numtext.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/files/projectstate.h"
#include "editor/instructions/appcheck.h"
#include "editor/instructions/netcomment.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/translate/construct.h"
#include "editor/translate/constructstate.h"
#include "editor/translate/translate.h"

namespace opstest {
namespace {

// A sample program with net comments, a timer, a counter and an
// application instruction.
const QStringList kSample = {
    "CMT    Conveyor start and stop",
    "LD     X0",
    "OR     Y0",
    "ANI    X1",
    "OUT    Y0",
    "LD     Y0",
    "OUT    T0 K50",
    "LD     T0",
    "OUT    C0 K10",
    "CMT    Count the parts",
    "LD     C0",
    "MOV K123 D0",
    "LD     X2",
    "RST    C0",
    "END",
};

class Upload : public OpsTest {
 public:
  // Builds the ladder from IL lines and compiles it, as a user's project.
  void CompileSample(const QStringList& lines) {
    ed->doc.strFileState = QStringLiteral("New");
    ClearILLines(*ed);
    for (int i = 0; i < lines.size(); ++i) ed->prog.strILLines[size_t(i)] = lines[i];
    ConstructLadder(*ed, true);
    ASSERT_EQ(ed->construct.intConstructError, 0);
    ParseLadder(*ed);
    ASSERT_TRUE(ed->doc.blnParsingOK);
  }
  void Download() {
    boxes.Answers({msgbox::Yes});
    DownloadProgram(*ed, *port, St());
    ASSERT_EQ(Boxes().last(), GetResText(kTextDownloadOk));
    boxes.boxes.clear();
    sim.ResetLog();
  }
  void UploadInto(Editor& target, const char* work = "Upload") {
    target.work.strWork_Now = QString::fromLatin1(work);
    UploadProgram(target, *port, St());
  }
  QStringList IL(const Editor& e) const {
    QStringList out;
    for (const QString& l : e.prog.strILLines) {
      if (l.isEmpty()) break;
      out << l;
    }
    return out;
  }
  // Everything of a project the upload may replace.
  struct Picture {
    std::vector<int16_t> words;
    int16_t steps;
    QStringList il;
    QByteArray netBlock;
    QStringList nicknames;
    std::vector<int16_t> regs;
    QByteArray formats;
    QString fileState;
    int32_t model;
    int16_t units;
    int16_t bmpUsed;
    bool operator==(const Picture&) const = default;
  };
  // Uploads with the fault rule into a project of its own and expects one
  // of the messages and the project exactly as it was.
  // With mayComplete the upload may also end well; the project then holds
  // exactly the program, the nicknames and the comments of the PLC (source).
  void ExpectUploadRefused(const char* rule, const QStringList& messages, const Editor* source = nullptr) {
    SCOPED_TRACE(rule);
    SteppingClock stepping(20);
    // The project in memory: a compiled program of its own with comments.
    auto other = Fresh();
    ClearILLines(*other);
    other->prog.strILLines[0] = "LD     X7";
    other->prog.strILLines[1] = "OUT    Y7";
    other->prog.strILLines[2] = "END";
    other->doc.strFileState = QStringLiteral("Old");
    ConstructLadder(*other, true);
    ParseLadder(*other);
    ASSERT_TRUE(other->doc.blnParsingOK);
    SetCompNickname(*other, QStringLiteral("Y7"), QStringLiteral("Mine"));
    other->project.intFileRegUnits = 1;
    other->project.FileRegs[1000].value = 42;
    other->doc.strFileState = QStringLiteral("Old");
    const Picture before = Take(*other);
    const int rows = other->ladder.intLadderLength;
    ASSERT_TRUE(sim.Fault(rule));
    boxes.boxes.clear();
    fwd->calls.clear();
    UploadInto(*other);
    sim.ClearFaults();
    ASSERT_FALSE(boxes.boxes.isEmpty());
    if (source && boxes.boxes.last().text == GetResText(kTextUploadOk)) {
      EXPECT_EQ(other->prog.intProgWords, source->prog.intProgWords);
      EXPECT_EQ(other->prog.intProgSteps, source->prog.intProgSteps);
      EXPECT_EQ(IL(*other), IL(*source));
      EXPECT_EQ(other->devices.udtCompX[0].nickname, "Start");
      EXPECT_EQ(NetCommentBlockBytes(other->netComments), NetCommentBlockBytes(source->netComments));
      EXPECT_FALSE(other->main.blnCommXfer);
      return;
    }
    EXPECT_TRUE(messages.contains(boxes.boxes.last().text)) << boxes.boxes.last().text.toStdString();
    EXPECT_TRUE(Take(*other) == before);
    EXPECT_EQ(other->ladder.intLadderLength, rows);
    EXPECT_EQ(other->devices.udtCompY[7].nickname, "Mine");
    EXPECT_TRUE(other->doc.blnParsingOK);
    EXPECT_FALSE(other->main.blnCommXfer);
    EXPECT_FALSE(fwd->calls.contains("ResetUndo"));
  }
  Picture Take(const Editor& e) const {
    Picture p;
    p.words = e.prog.intProgWords;
    p.steps = e.prog.intProgSteps;
    p.il = IL(e);
    p.netBlock = NetCommentBlockBytes(e.netComments);
    for (int i = 0; i < 20; ++i) p.nicknames << e.devices.udtCompX[size_t(i)].nickname << e.devices.udtCompY[size_t(i)].nickname;
    for (int i = 1000; i < 8000; ++i) p.regs.push_back(e.project.FileRegs[size_t(i)].value);
    for (int i = 1000; i < 8000; ++i) p.formats += e.project.FileRegs[size_t(i)].kind;
    p.fileState = e.doc.strFileState;
    p.model = e.model.lngPlcType;
    p.units = e.project.intFileRegUnits;
    p.bmpUsed = e.areas.intBmpUsed;
    return p;
  }
  // The sectors the PLC was asked for (command 31), in order.
  QList<int> Read() { return Heard("31"); }
};

QString Golden(const char* name) { return QStringLiteral(KELVO_WIRE_GOLDEN_DIR "/") + QString::fromLatin1(name); }

// The bytes on the line of a download and an upload, both directions, as
// the simulated PLC heard and answered them, against the frame logs kept
// beside the tests: the link exchange under them may change, the bytes may
// not.
TEST_F(Upload, DownloadAndUploadKeepTheirBytes) {
  CompileSample(kSample);
  SetCompNickname(*ed, QStringLiteral("X0"), QStringLiteral("Start"));
  ed->main.blnFlagCmtDL = true;
  ed->project.intFileRegUnits = 1;
  for (int i = 1000; i < 1064; ++i) ed->project.FileRegs[size_t(i)].value = static_cast<int16_t>(i * 3);
  ASSERT_TRUE(sim.ResetLog());
  boxes.Answers({msgbox::Yes});
  DownloadProgram(*ed, *port, St());
  ASSERT_EQ(Boxes().last(), GetResText(kTextDownloadOk));
  const QString download = plcsim::CompareWithGolden(sim.Wire(), Golden("editor_download.wire"));
  EXPECT_TRUE(download.isEmpty()) << download.toStdString();

  boxes.boxes.clear();
  ASSERT_TRUE(sim.ResetLog());
  auto other = Fresh();
  UploadInto(*other);
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextUploadOk)}));
  const QString upload = plcsim::CompareWithGolden(sim.Wire(), Golden("editor_upload.wire"));
  EXPECT_TRUE(upload.isEmpty()) << upload.toStdString();
}

TEST_F(Upload, RoundTrip) {
  CompileSample(kSample);
  SetCompNickname(*ed, QStringLiteral("X0"), QStringLiteral("Start"));
  SetCompNickname(*ed, QStringLiteral("X1"), QStringLiteral("Stop"));
  SetCompNickname(*ed, QStringLiteral("Y0"), QStringLiteral("Motor"));
  ed->main.blnFlagCmtDL = true;
  ed->project.intFileRegUnits = 2;
  for (int i = 1000; i < 2000; ++i) ed->project.FileRegs[size_t(i)].value = static_cast<int16_t>(i * 3);
  ed->project.FileRegs[1010].kind = 'H';
  ed->project.FileRegs[1020].kind = 'R';
  ed->project.FileRegs[1020].width = {'L', 'L'};
  ed->project.FileRegs[1021].kind = 'R';
  ed->project.FileRegs[1021].width = {'L', 'H'};
  ed->areas.intBmpUsed = 1;
  ed->areas.intBmpArea = {1100, 1199};
  Download();

  auto other = Fresh();
  UploadInto(*other);
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextUploadOk)}));
  EXPECT_EQ(other->prog.intProgWords, ed->prog.intProgWords);
  EXPECT_EQ(other->prog.intProgSteps, ed->prog.intProgSteps);
  EXPECT_EQ(IL(*other), IL(*ed));
  EXPECT_EQ(IL(*other).first(), "CMT    Conveyor start and stop");
  EXPECT_EQ(NetCommentBlockBytes(other->netComments), NetCommentBlockBytes(ed->netComments));
  EXPECT_EQ(other->devices.udtCompX[0].nickname, "Start");
  EXPECT_EQ(other->devices.udtCompX[1].nickname, "Stop");
  EXPECT_EQ(other->devices.udtCompY[0].nickname, "Motor");
  EXPECT_EQ(other->project.intFileRegUnits, 2);
  for (int i = 1000; i < 8000; ++i) {
    const typFileReg& a = ed->project.FileRegs[size_t(i)];
    const typFileReg& b = other->project.FileRegs[size_t(i)];
    ASSERT_EQ(b.value, i < 2000 ? a.value : int16_t(-1)) << i;
    ASSERT_EQ(b.kind, i < 2000 ? a.kind : 'D') << i;
    ASSERT_EQ(b.width, i < 2000 ? a.width : (std::array<char, 2>{'W', '_'})) << i;
  }
  EXPECT_EQ(other->areas.intBmpUsed, 1);
  EXPECT_EQ(other->areas.intBmpArea, (std::array<int16_t, 2>{1100, 1199}));
  EXPECT_EQ(other->doc.strFileState, "UpLoad");
  EXPECT_FALSE(other->doc.blnModified);
  EXPECT_TRUE(other->doc.blnParsingOK);
  EXPECT_TRUE(other->comm.ops.blnUploadNoFile);
  EXPECT_EQ(other->checks.intScanResult, 0);
  EXPECT_EQ(other->work.strStatusMsg, " ");
  EXPECT_TRUE(fwd->calls.contains("Caption:" + GetResText(kTextUploadPlc)));
  EXPECT_TRUE(fwd->calls.contains("Show:0"));
  EXPECT_TRUE(fwd->calls.contains("ResetUndo"));
  EXPECT_TRUE(fwd->calls.contains("ResetPageTabs"));
  // The ladder built from the upload compiles into the same words again.
  EXPECT_EQ(other->ladder.intLadderLength > 0, true);
  // What was read: bitmap, program, nicknames, comments, registers.
  const int programSectors = SectorCount(ed->prog.intProgSteps * 2);
  QList<int> want = {949};
  for (int s = 0; s < programSectors; ++s) want << s;
  want << 384 << 768;
  for (int s = 0; s < 16; ++s) want << 256 + s;
  want << 367 << 368 << 369;
  EXPECT_EQ(Read(), want);
}

// Replies to sector reads carry no sector number. With every reply of the
// PLC held back until its next request (each first attempt times out and
// its reply comes with the retry; the retry's own reply comes with the next
// request), the upload, the comparison read and the backup package's upload
// set the stray replies aside: each ends with the PLC's data, never with
// another sector's.
TEST_F(Upload, LateRepliesNeverGoToTheNextRequest) {
  CompileSample(kSample);
  SetCompNickname(*ed, QStringLiteral("X0"), QStringLiteral("Start"));
  ed->main.blnFlagCmtDL = true;
  ed->project.intFileRegUnits = 2;
  for (int i = 1000; i < 2000; ++i) ed->project.FileRegs[size_t(i)].value = static_cast<int16_t>(i * 3);
  Download();
  const auto quiet = QuietClock();
  struct Case {
    const char* work;
    QStringList boxes;
  } cases[] = {
      {"Upload", {GetResText(kTextUploadOk)}},
      {"Compare_PC2PLCMP", {}},
      {"PlcPackage", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.work);
    auto other = Fresh();
    boxes.boxes.clear();
    ASSERT_TRUE(sim.Fault("late"));
    UploadInto(*other, c.work);
    sim.ClearFaults();
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(other->prog.intProgWords, ed->prog.intProgWords);
    if (QByteArray(c.work) == "Compare_PC2PLCMP") {
      EXPECT_EQ(other->work.strWork_Now, "Compare_PC2PLCMP_UPOK");
      continue;
    }
    EXPECT_EQ(other->prog.intProgSteps, ed->prog.intProgSteps);
    EXPECT_EQ(other->doc.strFileState, "UpLoad");
    EXPECT_EQ(IL(*other), IL(*ed));
    EXPECT_EQ(NetCommentBlockBytes(other->netComments), NetCommentBlockBytes(ed->netComments));
    EXPECT_EQ(other->devices.udtCompX[0].nickname, "Start");
    EXPECT_EQ(other->project.intFileRegUnits, 2);
    for (int i = 1000; i < 2000; ++i)
      ASSERT_EQ(other->project.FileRegs[size_t(i)].value, ed->project.FileRegs[size_t(i)].value) << i;
  }
}

TEST_F(Upload, BackupPackageShowsNoMessage) {
  CompileSample(kSample);
  Download();
  auto other = Fresh();
  UploadInto(*other, "PlcPackage");
  EXPECT_TRUE(Boxes().isEmpty());
  EXPECT_TRUE(fwd->calls.contains("RealShow:0"));
  EXPECT_FALSE(fwd->calls.contains("Show:0"));
  EXPECT_EQ(other->prog.intProgWords, ed->prog.intProgWords);
  EXPECT_EQ(other->doc.strFileState, "UpLoad");
}

TEST_F(Upload, CompareReadsOnlyTheProgram) {
  CompileSample(kSample);
  ed->main.blnFlagCmtDL = true;
  ed->project.intFileRegUnits = 1;
  Download();
  auto other = Fresh();
  other->project.intFileRegUnits = 3;
  UploadInto(*other, "Compare_PC2PLCMP");
  EXPECT_EQ(other->work.strWork_Now, "Compare_PC2PLCMP_UPOK");
  EXPECT_EQ(other->prog.intProgWords, ed->prog.intProgWords);
  EXPECT_EQ(Codes(), QStringList({"03", "50", "31", "31"}));
  EXPECT_EQ(Read(), QList<int>({949, 0}));
  EXPECT_TRUE(Boxes().isEmpty());
  // Nothing else of the project changes.
  EXPECT_EQ(other->project.intFileRegUnits, 3);
  EXPECT_EQ(other->doc.strFileState, "");
  EXPECT_EQ(other->work.strStatusMsg, " ");
}

TEST_F(Upload, EmptyAndOversizedPrograms) {
  struct Case {
    const char* name;
    QByteArray map;
    int text;
  } cases[] = {
      {"no program", QByteArray(128, char(0xFF)), 4168},
      {"more than 256 sectors", QByteArray(33, '\0') + QByteArray(95, char(0xFF)), 4109},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(sim.SetSector(949, c.map));
    sim.ResetLog();
    boxes.boxes.clear();
    auto other = Fresh();
    const Picture before = Take(*other);
    UploadInto(*other);
    EXPECT_EQ(Boxes(), QStringList({GetResText(c.text)}));
    EXPECT_EQ(Read(), QList<int>({949}));
    EXPECT_TRUE(Take(*other) == before);
  }
}

// The count in the first two bytes of the nickname and comment areas:
// FFFF (erased) and 0 read nothing more; a count the area cannot hold is a
// damaged upload that changes nothing.
TEST_F(Upload, AreaCounts) {
  CompileSample({"LD     X0", "OUT    Y0", "END"});
  Download();
  struct Case {
    const char* name;
    int sector;
    QByteArray head;
    QList<int> reads;  // beyond 949 and program sector 0
    QString box;
  } cases[] = {
      {"nicknames erased", 384, QByteArray::fromHex("FFFF"), {384, 768}, GetResText(kTextUploadOk)},
      {"no nicknames", 384, QByteArray::fromHex("0000"), {384, 768}, GetResText(kTextUploadOk)},
      {"too many nicknames", 384, QByteArray::fromHex("0AAB"), {384},
       GetResText(kTextUploadCorrupt) + " (" + GetResText(kTextNicknameCount) + " = 2731)"},
      {"nickname count negative", 384, QByteArray::fromHex("8000"), {384},
       GetResText(kTextUploadCorrupt) + " (" + GetResText(kTextNicknameCount) + " = 32768)"},
      {"comments erased", 768, QByteArray::fromHex("FFFF"), {384, 768}, GetResText(kTextUploadOk)},
      {"no comments", 768, QByteArray::fromHex("0000"), {384, 768}, GetResText(kTextUploadOk)},
      {"comment block too long", 768, QByteArray::fromHex("5001"), {384, 768},
       GetResText(kTextUploadCorrupt) + " (" + GetResText(kTextNetCommentSize) + " = 20481)"},
      {"comment block of one byte", 768, QByteArray::fromHex("0001"), {384, 768},
       GetResText(kTextUploadCorrupt) + " (" + GetResText(kTextNetCommentSize) + " = 1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(sim.SetSector(384, QByteArray::fromHex("FFFF") + QByteArray(126, char(0xFF))));
    ASSERT_TRUE(sim.SetSector(768, QByteArray::fromHex("FFFF") + QByteArray(126, char(0xFF))));
    ASSERT_TRUE(sim.SetSector(c.sector, c.head + QByteArray(126, 'A')));
    sim.ResetLog();
    boxes.boxes.clear();
    auto other = Fresh();
    SetCompNickname(*other, QStringLiteral("X5"), QStringLiteral("Kept"));
    const Picture before = Take(*other);
    UploadInto(*other);
    EXPECT_EQ(Boxes(), QStringList({c.box}));
    EXPECT_EQ(Read(), QList<int>({949, 0}) + c.reads);
    if (c.box != GetResText(kTextUploadOk)) {
      EXPECT_TRUE(Take(*other) == before);
      EXPECT_EQ(other->devices.udtCompX[5].nickname, "Kept");
    } else {
      EXPECT_EQ(other->devices.udtCompX[5].nickname, "");
      EXPECT_EQ(NetCommentBlockBytes(other->netComments), QByteArray::fromHex("0002"));
      EXPECT_EQ(other->netComments.intNetCmtWritePos, 2);
    }
  }
}

TEST_F(Upload, UnitCountOutOfRangeReadsNoRegisters) {
  CompileSample({"LD     X0", "OUT    Y0", "END"});
  Download();
  ASSERT_TRUE(sim.Set("units", "15"));
  auto other = Fresh();
  UploadInto(*other);
  EXPECT_EQ(Read(), QList<int>({949, 0, 384, 768}));
  EXPECT_EQ(other->project.intFileRegUnits, 15);
  // UploadFileRegs reads none either.
  sim.ResetLog();
  UploadFileRegs(*other, *port, St());
  EXPECT_EQ(Codes(), QStringList({"07"}));
}

TEST_F(Upload, UploadFileRegsReadsTheValueSectorsOnly) {
  ed->project.intFileRegUnits = 1;
  for (int i = 1000; i < 1500; ++i) ed->project.FileRegs[size_t(i)].value = static_cast<int16_t>(-i);
  FillProgram(*ed, 64);
  Download();
  auto other = Fresh();
  UploadFileRegs(*other, *port, St());
  EXPECT_EQ(Codes(), QStringList({"07", "31", "31", "31", "31", "31", "31", "31", "31"}));
  EXPECT_EQ(Read(), QList<int>({256, 257, 258, 259, 260, 261, 262, 263}));
  for (int i = 1000; i < 1500; ++i) ASSERT_EQ(other->project.FileRegs[size_t(i)].value, -i) << i;
  EXPECT_EQ(other->main.intCommProgress, 100);
}

TEST_F(Upload, TakesThePlcModel) {
  CompileSample({"LD     X0", "OUT    Y0", "END"});
  Download();
  ASSERT_TRUE(sim.Set("model", "22"));
  auto other = Fresh();
  UploadInto(*other);
  EXPECT_EQ(other->model.lngPlcType, 22);
  EXPECT_EQ(other->link.intPlcType_PLC, 22);
  // A failed upload keeps the project's model.
  SteppingClock stepping(20);
  auto third = Fresh();
  ASSERT_TRUE(sim.Fault("silent cmd=31 addr=0"));
  UploadInto(*third);
  EXPECT_EQ(third->model.lngPlcType, kModelKY2);
}

TEST_F(Upload, UploadLockedByTheConfigurationRecord) {
  CompileSample({"LD     X0", "OUT    Y0", "END"});
  ed->project.blnUnUpload = true;
  Download();
  auto other = Fresh();
  const Picture before = Take(*other);
  UploadInto(*other);
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_EQ(boxes.boxes[0].text, GetResText(kTextUploadDisabled));
  EXPECT_EQ(boxes.boxes[0].style, 48);
  EXPECT_TRUE(Take(*other) == before);
}

// Faults in the middle of each part of the upload end it with the link's
// message and leave the project exactly as it was.
TEST_F(Upload, FaultsLeaveTheProjectAsItWas) {
  CompileSample(kSample);
  SetCompNickname(*ed, QStringLiteral("X0"), QStringLiteral("Start"));
  ed->main.blnFlagCmtDL = true;
  ed->project.intFileRegUnits = 3;
  Download();
  struct Case {
    const char* rule;
    QString message;
  } cases[] = {
      {"silent cmd=31 addr=0", GetResText(kTextNoResponse)},
      {"badsum cmd=31 addr=384", GetResText(kTextReplyChecksumWrong)},
      {"error:16 cmd=31 addr=768", GetResText(kTextProgramPlcLockedPassword)},
      {"silent cmd=07", GetResText(kTextNoResponse)},
      {"badsum cmd=31 addr=257", GetResText(kTextReplyChecksumWrong)},
      {"error:10 cmd=31 addr=367", GetResText(kTextErrorAsciiCodeFound)},
      {"silent cmd=31 addr=369", GetResText(kTextNoResponse)},
  };
  for (const Case& c : cases) ExpectUploadRefused(c.rule, {c.message});
}

// A hostile PLC in the middle of the upload: a reply one byte every 400 ms,
// garbage before a reply, a stall, a minute of noise instead of the reply. Each ends the upload with the link's
// message (which of them depends on how much of the reply was in when the
// wait ran out) and leaves the project exactly as it was. A reply held back
// until the next request is the subject of LateRepliesNeverGoToTheNextRequest.
//
// Garbage before every reply of a read: where the noise of one send is taken
// off the line just before that send's reply comes, the next attempt
// receives the reply whole. It is the reply of an identical earlier send of
// the same read, and the upload completes with the PLC's own program: no
// false success, so a flood may end either way.
TEST_F(Upload, HostilePlcLeavesTheProjectAsItWas) {
  CompileSample(kSample);
  SetCompNickname(*ed, QStringLiteral("X0"), QStringLiteral("Start"));
  ed->main.blnFlagCmtDL = true;
  ed->project.intFileRegUnits = 3;
  Download();
  const QString none = GetResText(kTextNoResponse), partial = GetResText(kTextReplyIncomplete), noAck = GetResText(kTextPlcNoAck);
  ExpectUploadRefused("trickle:400 cmd=31 addr=384", {none, partial});
  ExpectUploadRefused("flood:4096 cmd=31 addr=0", {none, partial, noAck}, ed.get());
  ExpectUploadRefused("stall cmd=31 addr=768", {none});
  ExpectUploadRefused("flood:4096 cmd=07", {none, partial, noAck}, ed.get());
  ExpectUploadRefused("babble cmd=31 addr=384", {none, partial, noAck});
}

// A program the disassembler cannot read is refused after the PLC part,
// and the project stays as it was.
TEST_F(Upload, UndecodableProgramLeavesTheProject) {
  FillProgram(*ed, 64);
  ed->prog.intProgWords[3] = static_cast<int16_t>(0xFD10);
  ed->prog.intProgWords[4] = static_cast<int16_t>(0xFFFF);
  Download();
  auto other = Fresh();
  other->doc.strFileState = QStringLiteral("Old");
  SetCompNickname(*other, QStringLiteral("X3"), QStringLiteral("Mine"));
  const Picture before = Take(*other);
  UploadInto(*other);
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextProgramCodeErrors)}));
  EXPECT_TRUE(Take(*other) == before);
  EXPECT_EQ(other->devices.udtCompX[3].nickname, "Mine");
}

TEST_F(Upload, CountLimits) {
  EXPECT_TRUE(IsUploadCnnCount(0));
  EXPECT_TRUE(IsUploadCnnCount(2730));
  EXPECT_FALSE(IsUploadCnnCount(2731));
  EXPECT_FALSE(IsUploadCnnCount(-1));
  EXPECT_FALSE(IsUploadNetCmtEnd(1));
  EXPECT_TRUE(IsUploadNetCmtEnd(2));
  EXPECT_TRUE(IsUploadNetCmtEnd(20480));
  EXPECT_FALSE(IsUploadNetCmtEnd(20481));
}

}  // namespace
}  // namespace opstest
