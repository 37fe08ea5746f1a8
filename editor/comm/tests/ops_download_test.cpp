// The program download against the simulated PLC: the sectors sent, the
// used-sector bitmap, the configuration record, comments and file
// registers, the running-PLC path, the refusals and the faults.
#include "editor/comm/tests/ops_fixture.h"

#include <algorithm>

#include "editor/core/areastate.h"
#include "protocol/commcommand.h"
#include "protocol/programsectors.h"
#include "editor/comm/commstate.h"
#include "editor/comm/transaction.h"
#include "editor/core/devicedb.h"
#include "editor/core/ladder.h"
#include "editor/core/linkstate.h"
#include "editor/core/numtext.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "editor/files/projectstate.h"
#include "editor/instructions/netcomment.h"
#include "editor/mainwindow/mainstate.h"

namespace opstest {
namespace {

QList<int> Range(int first, int last) {
  QList<int> out;
  for (int i = first; i <= last; ++i) out << i;
  return out;
}

class Download : public OpsTest {
 protected:
  void Answer(std::initializer_list<int> answers) { boxes.Answers(answers); }
  // The configuration record as command 05 reads it back.
  QByteArray ConfigRecord() {
    EXPECT_TRUE(blnCommunicate_OK(*ed, *port, St(), "05"));
    return ed->comm.strPlcPgmConfig.left(17);
  }
  // Net comment records behind the program words, as the translation leaves them.
  void AddNetComment(const QString& text) {
    PackNetCommentBytes(*ed, NetCommentTextBytes(text));
    StoreNetCommentEnd(ed->netComments);
  }
  // File registers: units, values by offset, a few formats.
  void FillFileRegs(int units) {
    ed->project.intFileRegUnits = static_cast<int16_t>(units);
    for (int i = 0; i < 8065; ++i) ed->project.FileRegs[size_t(i)].value = static_cast<int16_t>(i * 7 - 3);
    ed->project.FileRegs[1002].kind = 'H';
    ed->project.FileRegs[1004].kind = 'R';
    ed->project.FileRegs[1004].width = {'L', 'L'};
    ed->project.FileRegs[1005].kind = 'R';
    ed->project.FileRegs[1005].width = {'L', 'H'};
  }
};

TEST_F(Download, SixtyFourStepsSendOneSectorAndTheBitmap) {
  FillProgram(*ed, 64);
  Answer({msgbox::Yes});
  DownloadProgram(*ed, *port, St());
  ASSERT_EQ(Boxes(), QStringList({GetResText(kTextOverwritePlcProgramAsk), GetResText(kTextDownloadOk)}));
  EXPECT_EQ(boxes.boxes[0].style, 52);
  EXPECT_EQ(boxes.boxes[1].style, 64);
  EXPECT_EQ(Heard("30"), QList<int>({0, 949}));
  // Entry 0 = FE, every other FF.
  const QByteArray map = sim.Sector(949);
  ASSERT_EQ(map.size(), 128);
  EXPECT_EQ(uint8_t(map[0]), 0xFE);
  for (int i = 1; i < 128; ++i) ASSERT_EQ(uint8_t(map[i]), 0xFF) << i;
  // The program words, high byte first.
  const QByteArray s0 = sim.Sector(0);
  for (int i = 0; i < 64; ++i) {
    const uint16_t w = uint16_t(ed->prog.intProgWords[size_t(i)]);
    ASSERT_EQ(uint8_t(s0[2 * i]), w >> 8) << i;
    ASSERT_EQ(uint8_t(s0[2 * i + 1]), w & 0xFF) << i;
  }
  // Model and memory size, status, clear, sectors, record, units.
  EXPECT_EQ(Codes(), QStringList({"50", "50", "03", "32", "30", "30", "06", "08"}));
  EXPECT_EQ(sim.Get("units"), "0");
  EXPECT_EQ(ed->work.strStatusMsg, " ");
  EXPECT_FALSE(ed->main.blnCommXfer);
  EXPECT_EQ(ed->main.intCommProgress, 100);
}

TEST_F(Download, BitmapByProgramLength) {
  struct Case {
    int steps;
    QList<int> sectors;
    int fullEntries;    // entries 0 .. fullEntries - 1 are 0
    int partial;        // the next entry (-1: FF)
  } cases[] = {
      {512, Range(0, 7), 1, -1},
      {65, Range(0, 1), 0, 0xFC},
      {16384, Range(0, 255), 32, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    FillProgram(*ed, c.steps);
    sim.ResetLog();
    Answer({msgbox::Yes});
    DownloadProgram(*ed, *port, St());
    EXPECT_EQ(Heard("30"), c.sectors + QList<int>({949}));
    const QByteArray map = sim.Sector(949);
    for (int i = 0; i < 128; ++i) {
      const int want = i < c.fullEntries ? 0 : (i == c.fullEntries && c.partial >= 0 ? c.partial : 0xFF);
      ASSERT_EQ(uint8_t(map[i]), want) << i;
    }
    EXPECT_EQ(sim.Sector(c.sectors.last()), [&] {
      QByteArray want;
      for (int i = 0; i < 64; ++i) {
        const uint16_t w = uint16_t(ed->prog.intProgWords[size_t(c.sectors.last() * 64 + i)]);
        want += char(w >> 8);
        want += char(w & 0xFF);
      }
      return want;
    }());
  }
}

TEST_F(Download, ConfigurationRecord) {
  FillProgram(*ed, 64);
  struct Case {
    int16_t unUpload;
    const char* marker;
  } cases[] = {{0, "       "}, {-1, "T      "}};
  for (const Case& c : cases) {
    ed->project.blnUnUpload = c.unUpload;
    Answer({msgbox::Yes});
    DownloadProgram(*ed, *port, St());
    const QByteArray want = ProgramChecksum(ed->prog.intProgWords, ed->prog.intProgSteps) + "1734" + "1" + " " + c.marker;
    EXPECT_EQ(ConfigRecord(), want);
  }
}

TEST_F(Download, FourteenFileRegisterUnits) {
  FillProgram(*ed, 64);
  FillFileRegs(14);
  ed->areas.intBmpUsed = 1;
  ed->areas.intBmpArea = {1200, 1299};
  Answer({msgbox::Yes});
  DownloadProgram(*ed, *port, St());
  EXPECT_EQ(Heard("30"), QList<int>({0, 949}) + Range(256, 365) + QList<int>({367}) + Range(368, 381));
  EXPECT_EQ(sim.Get("units"), "14");
  // D1000 .. D1063 in sector 256; sector 365 carries D8000 .. D8039 from the spare entries.
  for (int s : {256, 300, 365}) {
    const QByteArray bytes = sim.Sector(s);
    for (int i = 0; i < 64; ++i) {
      const size_t d = size_t((s - 256) * 64 + 1000 + i);
      const uint16_t v = d < 8065 ? uint16_t(ed->project.FileRegs[d].value) : 0xFFFF;
      ASSERT_EQ(uint8_t(bytes[2 * i]), v >> 8) << s << " " << i;
      ASSERT_EQ(uint8_t(bytes[2 * i + 1]), v & 0xFF) << s << " " << i;
    }
  }
  const QByteArray setting = sim.Sector(367);
  EXPECT_EQ(setting.left(14).toHex().toUpper(), "000104B005130000009503E80000");
  EXPECT_EQ(setting.mid(14), QByteArray(114, char(0xFF)));
  // The formats: D1002 hexadecimal (code 1), D1004/D1005 a real pair (3, 3).
  const QByteArray formats = sim.Sector(368);
  EXPECT_EQ(uint8_t(formats[0]), 1 << 4);
  EXPECT_EQ(uint8_t(formats[1]), 3 | (3 << 2));
  for (int i = 0; i < 128; ++i) ASSERT_EQ(uint8_t(formats[i]), ed->project.bytFileRegFormatBits[size_t(i)]) << i;
  // 14 units of formats: 1750 bytes, 14 sectors.
  EXPECT_EQ(FileRegFormatSectors(14), 14);
}

TEST_F(Download, NoFileRegisterUnits) {
  FillProgram(*ed, 64);
  FillFileRegs(0);
  ASSERT_TRUE(sim.Set("units", "5"));
  Answer({msgbox::Yes});
  DownloadProgram(*ed, *port, St());
  EXPECT_EQ(Heard("30"), QList<int>({0, 949}));
  EXPECT_EQ(sim.Get("units"), "0");
  // Command 08 carries the count in hex without leading zeros.
  const QList<QByteArray> frames = sim.Frames();
  QByteArray units;
  for (QByteArray f : frames) {
    for (auto& b : f) b = char(b & 0x7F);
    if (f.mid(3, 2) == "08") units = f.mid(5, f.indexOf('\x03') - 5);
  }
  EXPECT_EQ(units, "0");
}

TEST_F(Download, CommentsWhenChosen) {
  FillProgram(*ed, 64);
  SetCompNickname(*ed, QStringLiteral("X0"), QStringLiteral("Start"));
  SetCompNickname(*ed, QStringLiteral("Y7"), QStringLiteral("Lamp"));
  AddNetComment(QStringLiteral("Conveyor one"));
  ed->main.blnFlagCmtDL = true;
  Answer({msgbox::Yes});
  DownloadProgram(*ed, *port, St());
  EXPECT_EQ(Heard("30"), QList<int>({0, 949, 384, 768}));
  const QByteArray cnn = sim.Sector(384);
  EXPECT_EQ(cnn.left(2).toHex(), "0002");
  EXPECT_EQ(cnn.mid(2, 2).toHex(), "0000");  // X0
  EXPECT_EQ(cnn.mid(4, 16), QByteArray("Start").leftJustified(16, '\0'));
  EXPECT_EQ(cnn.mid(20, 2).toHex(), "0207");  // Y7 = 512 + 7
  const QByteArray net = sim.Sector(768);
  EXPECT_EQ(net.left(ed->netComments.intNetCmtWritePos), NetCommentBlockBytes(ed->netComments));
  // Without the option no comment sector goes out: command 32 cleared them.
  ed->main.blnFlagCmtDL = false;
  sim.ResetLog();
  Answer({msgbox::Yes});
  DownloadProgram(*ed, *port, St());
  EXPECT_EQ(Heard("30"), QList<int>({0, 949}));
  EXPECT_EQ(sim.Sector(384), QByteArray(128, char(0xFF)));
}

TEST_F(Download, RunningPlcIsFramedBy34And35) {
  FillProgram(*ed, 64);
  ASSERT_TRUE(sim.Set("running", "1"));
  Answer({msgbox::Yes, msgbox::Yes});
  DownloadProgram(*ed, *port, St());
  ASSERT_EQ(Boxes(), QStringList({GetResText(kTextOverwritePlcProgramAsk), GetResText(kTextPlcRunningDownloadAsk), GetResText(kTextDownloadOk)}));
  EXPECT_EQ(boxes.boxes[1].style, 4 + 48 + 256);  // Yes/No, warning, No the default
  EXPECT_EQ(Codes(), QStringList({"50", "50", "03", "34", "32", "30", "30", "06", "08", "35"}));
  EXPECT_EQ(sim.Get("rundownload"), "0");
  EXPECT_EQ(sim.Get("running"), "1");
}

TEST_F(Download, RunningPlcAsksAboutComments) {
  FillProgram(*ed, 64);
  SetCompNickname(*ed, QStringLiteral("M5"), QStringLiteral("Busy"));
  ed->main.blnFlagCmtDL = true;
  ASSERT_TRUE(sim.Set("running", "1"));
  Answer({msgbox::Yes, msgbox::Yes, msgbox::Yes});
  DownloadProgram(*ed, *port, St());
  ASSERT_EQ(boxes.boxes.size(), 4);
  EXPECT_EQ(boxes.boxes[2].text,
            GetResText(kTextPlcHasComments) + "\r\t" + GetResText(kTextYesTakesLonger) + "\r\t" + GetResText(kTextNoClearsComments));
  EXPECT_EQ(Heard("30"), QList<int>({0, 949, 384}));
  // No comments at all: no question, even with the option on.
  ClearCompDatabase(*ed);
  boxes.boxes.clear();
  Answer({msgbox::Yes, msgbox::Yes});
  DownloadProgram(*ed, *port, St());
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextOverwritePlcProgramAsk), GetResText(kTextPlcRunningDownloadAsk), GetResText(kTextDownloadOk)}));
}

TEST_F(Download, RunningPlcAnsweredNo) {
  FillProgram(*ed, 64);
  ASSERT_TRUE(sim.Set("running", "1"));
  Answer({msgbox::Yes, msgbox::No});
  DownloadProgram(*ed, *port, St());
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextOverwritePlcProgramAsk), GetResText(kTextPlcRunningDownloadAsk), GetResText(kTextDownloadCancelled)}));
  EXPECT_EQ(Codes(), QStringList({"50", "50", "03"}));
}

TEST_F(Download, Refusals) {
  struct Case {
    const char* name;
    std::function<void(OpsTest&)> setup;
    QList<int> answers;
    QStringList boxes;
    QStringList codes;
  } cases[] = {
      {"empty program", [](OpsTest& t) { t.ed->prog.intProgSteps = 0; }, {}, {GetResText(kTextOnlyCorrectLadderDownloading)}, {"50", "50"}},
      {"too big for the PLC",
       [](OpsTest& t) {
         FillProgram(*t.ed, 3000);
         t.sim.Set("model", "20");
         t.sim.Set("memcode", "2");
       },
       {},
       {GetResText(kTextOverPlcMemorySize) + " (3000 > 2500)"},
       {"50", "50"}},
      {"old firmware and upload lock, cancelled",
       [](OpsTest& t) {
         t.ed->project.blnUnUpload = true;
         t.sim.Set("version", "160");
       },
       {msgbox::Cancel},
       {GetResText(kTextPlcLacksDisableUpload)},
       {"50", "50"}},
      {"overwrite answered No", [](OpsTest&) {}, {msgbox::No}, {GetResText(kTextOverwritePlcProgramAsk)}, {"50", "50", "03"}},
      {"empty ladder",
       [](OpsTest& t) {
         t.ed->ladder.udtContactCells[0][0] = typLadderCell{};
         t.ed->ladder.intLadderLength = 0;
       },
       {},
       {GetResText(kTextLadderEmpty)},
       {}},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    boxes.boxes.clear();
    FillProgram(*ed, 64);
    c.setup(*this);
    for (int a : c.answers) boxes.Answer(a);
    DownloadProgram(*ed, *port, St());
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(Codes(), c.codes);
  }
}

TEST_F(Download, UploadLockOnNewFirmwareAsksNothing) {
  FillProgram(*ed, 64);
  ed->project.blnUnUpload = true;
  ASSERT_TRUE(sim.Set("version", "161"));
  Answer({msgbox::Yes});
  DownloadProgram(*ed, *port, St());
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextOverwritePlcProgramAsk), GetResText(kTextDownloadOk)}));
  EXPECT_TRUE(FirmwareIgnoresUploadLock(24, 160));
  EXPECT_FALSE(FirmwareIgnoresUploadLock(24, 161));
  EXPECT_TRUE(FirmwareIgnoresUploadLock(20, 160));
  EXPECT_TRUE(FirmwareIgnoresUploadLock(21, 60));
  EXPECT_FALSE(FirmwareIgnoresUploadLock(21, 61));
  EXPECT_TRUE(FirmwareIgnoresUploadLock(22, 150));
  EXPECT_FALSE(FirmwareIgnoresUploadLock(22, 151));
  EXPECT_FALSE(FirmwareIgnoresUploadLock(1, 0));
}

// A fault in the middle of the program sectors ends the download with the
// link's message and the note that the PLC's program is incomplete; nothing
// after the failing sector is sent and the project is untouched.
TEST_F(Download, FaultsInTheMiddle) {
  struct Case {
    const char* rule;
    QString message;
    int attempts;
  } cases[] = {
      {"silent cmd=30 addr=3", GetResText(kTextNoResponse), 3},
      {"badsum cmd=30 addr=3", GetResText(kTextReplyChecksumWrong), 3},
      {"error:13 cmd=30 addr=3", GetResText(kTextProgramWritingErrorMemory), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    SteppingClock stepping(20);
    FillProgram(*ed, 512);
    const std::vector<int16_t> words = ed->prog.intProgWords;
    sim.ResetLog();
    ASSERT_TRUE(sim.Fault(c.rule));
    boxes.boxes.clear();
    Answer({msgbox::Yes});
    DownloadProgram(*ed, *port, St());
    sim.ClearFaults();
    QList<int> want = {0, 1, 2};
    for (int i = 0; i < c.attempts; ++i) want << 3;
    EXPECT_EQ(Heard("30"), want);
    EXPECT_EQ(Boxes(), QStringList({GetResText(kTextOverwritePlcProgramAsk), c.message, GetResText(kTextDownloadIncomplete)}));
    EXPECT_FALSE(Codes().contains("06"));
    EXPECT_EQ(ed->prog.intProgWords, words);
    EXPECT_FALSE(ed->main.blnCommXfer);
  }
}

// A hostile PLC during the download: a reply one byte every 400 ms,
// garbage before a reply, a stall and noise without end instead of the reply
// (a minute of it) end it with the link's message (which one depends on how
// much of the reply was in when the wait ran out); a write's reply held back
// until the next request comes with the repeated write, and the download
// completes; a memory-size word at its maximum is no size and is refused
// before the question, with the word as read. The program in the editor
// never changes.
//
// Garbage before every reply of sector 3's write: the PLC carries out each
// send of the write, and the replies of a write are all alike. Where the
// noise of one send is taken off the line just before that send's reply
// comes, the next attempt receives the reply whole: it is the reply of an
// identical earlier send of the same request (no other request is owed a
// reply then), and the download completes. That is no false success: a
// completed download is accepted only with the PLC holding exactly the
// program, read back from it.
TEST_F(Download, HostilePlcEndsWithAMessage) {
  const QString none = GetResText(kTextNoResponse), partial = GetResText(kTextReplyIncomplete), noAck = GetResText(kTextPlcNoAck);
  const QString ok = GetResText(kTextDownloadOk);
  struct Case {
    const char* rule;
    bool asks;             // the download question comes
    QStringList messages;  // one of them is the last message
    bool mayComplete;      // the download may complete (with the PLC holding the program)
  } cases[] = {
      {"trickle:400 cmd=30 addr=3", true, {none, partial}, false},
      {"flood:4096 cmd=30 addr=3", true, {none, partial, noAck}, true},
      {"stall cmd=30 addr=3", true, {none}, false},
      {"late cmd=30 addr=3", true, {ok}, true},
      {"maxed cmd=50", false, {QStringLiteral("D9002 wrong value! (-1)")}, false},
      {"babble cmd=30 addr=3", true, {none, partial, noAck}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    SteppingClock stepping(20);
    FillProgram(*ed, 512);
    const std::vector<int16_t> words = ed->prog.intProgWords;
    ASSERT_TRUE(sim.ClearFaults());
    ASSERT_TRUE(sim.Fault(c.rule));
    boxes.boxes.clear();
    if (c.asks) Answer({msgbox::Yes});
    DownloadProgram(*ed, *port, St());
    ASSERT_TRUE(sim.ClearFaults());
    ASSERT_FALSE(Boxes().isEmpty());
    const QStringList shown = Boxes();
    if (c.mayComplete && shown.contains(ok)) {
      // Completed: the PLC holds exactly the program, high byte first.
      for (int s = 0; s < 8; ++s) {
        const QByteArray bytes = sim.Sector(s);
        ASSERT_EQ(bytes.size(), 128) << s;
        for (int i = 0; i < 64; ++i) {
          const uint16_t w = uint16_t(words[size_t(s * 64 + i)]);
          ASSERT_EQ(uint8_t(bytes[2 * i]), w >> 8) << s << " " << i;
          ASSERT_EQ(uint8_t(bytes[2 * i + 1]), w & 0xFF) << s << " " << i;
        }
      }
    } else {
      EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const QString& t) { return c.messages.contains(t); }))
          << shown.join(" | ").toStdString();
      EXPECT_FALSE(shown.contains(ok));
    }
    EXPECT_EQ(ed->prog.intProgWords, words);
    EXPECT_FALSE(ed->main.blnCommXfer);
  }
}

// Sector 1's write is answered 1.2 s late and its resend's reply is held
// until two more requests have come in, however long that takes; the PLC
// refuses sector 2's first write. Every write's reply looks alike, so
// sector 2 goes out only once the line has proved sector 1's replies
// answered: the status read's reply waits behind the held one and proves
// nothing, the read of D9000 after it releases both. Sector 2's refusal is
// its own: the download stops with the PLC's message and says it is
// incomplete, never that it went well while sector 2 is blank.
TEST_F(Download, AHeldReplyNeverPassesForTheNextSectorsAcknowledgement) {
  const auto clock = QuietClock();
  FillProgram(*ed, 512);
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(sim.Fault("script cmd=30 addr=1 replies=delay:1200,late:2"));
  ASSERT_TRUE(sim.Fault("error:13 cmd=30 addr=2 times=1"));
  Answer({msgbox::Yes});
  DownloadProgram(*ed, *port, St());
  ASSERT_TRUE(sim.ClearFaults());
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextOverwritePlcProgramAsk), GetResText(kTextProgramWritingErrorMemory),
                                  GetResText(kTextDownloadIncomplete)}))
      << Boxes().join(" | ").toStdString();
  EXPECT_FALSE(Boxes().contains(GetResText(kTextDownloadOk)));
  EXPECT_EQ(Heard("30"), QList<int>({0, 1, 1, 2}));
  EXPECT_EQ(sim.Sector(2), QByteArray(128, '\xFF'));
  EXPECT_FALSE(Codes().contains("06"));
}

// A running PLC whose download breaks off still gets its end of the
// transfer, quietly, and the user learns that its program is incomplete.
TEST_F(Download, FailureBetween34And35) {
  FillProgram(*ed, 512);
  ed->project.intFileRegUnits = 1;
  ASSERT_TRUE(sim.Set("running", "1"));
  for (const char* rule : {"error:13 cmd=30 addr=2", "error:13 cmd=06", "error:13 cmd=30 addr=257"}) {
    SCOPED_TRACE(rule);
    sim.ResetLog();
    ASSERT_TRUE(sim.Fault(rule));
    boxes.boxes.clear();
    Answer({msgbox::Yes, msgbox::Yes});
    DownloadProgram(*ed, *port, St());
    sim.ClearFaults();
    EXPECT_EQ(Boxes(), QStringList({GetResText(kTextOverwritePlcProgramAsk), GetResText(kTextPlcRunningDownloadAsk), GetResText(kTextProgramWritingErrorMemory), GetResText(kTextDownloadIncomplete)}));
    EXPECT_EQ(Codes().last(), "35");
    EXPECT_EQ(sim.Count("35"), 1);
    EXPECT_EQ(sim.Get("rundownload"), "0");
    EXPECT_FALSE(ed->link.blnCommQuiet);
  }
  // The end of the transfer itself is sent once, quietly: no second box.
  SteppingClock stepping(20);
  sim.ResetLog();
  ASSERT_TRUE(sim.Fault("error:13 cmd=30 addr=2"));
  ASSERT_TRUE(sim.Fault("silent cmd=35"));
  boxes.boxes.clear();
  Answer({msgbox::Yes, msgbox::Yes});
  DownloadProgram(*ed, *port, St());
  EXPECT_EQ(sim.Count("35"), 1);
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextOverwritePlcProgramAsk), GetResText(kTextPlcRunningDownloadAsk), GetResText(kTextProgramWritingErrorMemory), GetResText(kTextDownloadIncomplete)}));
}

TEST_F(Download, SectorHelpers) {
  EXPECT_EQ(SectorCount(0), 0);
  EXPECT_EQ(SectorCount(1), 1);
  EXPECT_EQ(SectorCount(128), 1);
  EXPECT_EQ(SectorCount(129), 2);
  EXPECT_EQ(FileRegFormatSectors(1), 1);
  EXPECT_EQ(FileRegFormatSectors(3), 3);
  ed->comm.ops.lngXferCount = 13;
  BuildUsedSectorMap(*ed);
  EXPECT_EQ(ed->comm.intUsedSectorMap[0], 0);
  EXPECT_EQ(ed->comm.intUsedSectorMap[1], 0xE0);
  ed->comm.ops.lngXferCount = 0;
  UsedSectorCount(*ed);
  EXPECT_EQ(ed->comm.ops.lngXferCount, 13);
}

}  // namespace
}  // namespace opstest
