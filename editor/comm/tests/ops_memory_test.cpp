// Byte reads and writes, model and memory size, the data bank, the hold
// area, the third area and the PLC information against the simulated PLC.
#include "editor/files/databankstate.h"
#include "editor/files/plcsettingsstate.h"
#include "editor/core/linkstate.h"
#include "editor/core/workstate.h"
#include "editor/instructions/tables.h"
#include "editor/comm/tests/forwardingport.h"
#include "editor/comm/tests/ops_fixture.h"

#include "protocol/commcommand.h"
#include "editor/comm/commstate.h"
#include "editor/comm/opsstate.h"
#include "editor/comm/transaction.h"
#include "editor/core/ladder.h"
#include "editor/core/options.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/files/projectstate.h"
#include "editor/mainwindow/mainstate.h"

namespace opstest {
namespace {

// The main port, seen as closed from the n-th question on (the
// housekeeping timer closes the port while the program has no focus).
class ClosingPort : public ForwardingPort {
 public:
  // openAnswers is the number of IsOpen questions that may still be answered with yes. With 2, the
  // first two questions go through to the inner port and the third finds the port closed.
  ClosingPort(LinkPort& inner, int openAnswers) : ForwardingPort(inner), left_(openAnswers) {}
  // The old value is compared and then lowered, so the count falls with each question, whatever
  // the inner port answers. Once it is used up the inner port is no longer asked, and the port
  // stays closed for the rest of the test.
  bool IsOpen() override { return left_-- > 0 && ForwardingPort::IsOpen(); }

 private:
  int left_;
};

// Byte i is (i * 13 + seed) cut to 8 bits: Pattern(3, 5) is 05 12 1F hex. As 13 is odd, 256 bytes
// pass before the run repeats, so two neighbouring 128-byte blocks differ and a swapped or shifted
// block shows in the comparison.
QByteArray Pattern(int n, int seed) {
  QByteArray b;
  for (int i = 0; i < n; ++i) b += char((i * 13 + seed) & 0xFF);
  return b;
}

// Adds two views to the common fixture: what the simulated PLC was asked for, and what arrived in
// the editor's image of the PLC memory. The tests compare both, since right data could also come
// from wrongly split commands.
class Memory : public OpsTest {
 public:
  // The (address, count) of every command 50 heard.
  QList<QPair<int, int>> Reads() {
    // The frames are taken by value, so clearing the top bit of their characters leaves the
    // simulator's log alone. The fields can be compared as plain text only after that.
    QList<QPair<int, int>> out;
    for (QByteArray f : sim.Frames()) {
      for (auto& b : f) b = char(b & 0x7F);
      // The command stands at offset 3, the address in four hex digits at 5 and the count in two
      // at 9. A read of 128 bytes from 7168 carries "1C00" and "80".
      if (f.mid(3, 2) == "50") out << qMakePair(f.mid(5, 4).toInt(nullptr, 16), f.mid(9, 2).toInt(nullptr, 16));
    }
    return out;
  }
  // The image is indexed by the PLC's own byte address, with no offset. Nothing is checked here:
  // address + count must lie within the array.
  QByteArray Image(int address, int count) const {
    return QByteArray(reinterpret_cast<const char*>(ed->link.bytPlcImage.data()) + address, count);
  }
};

// 300 bytes go out as 128 + 128 + 44, with the address moved on by 128 each time. The count is
// passed by reference and holds what is still to be read, so a full read leaves 0 in it.
TEST_F(Memory, ReadPlcBytesSplitsInto128ByteCommands) {
  ASSERT_TRUE(sim.Poke(7168, Pattern(300, 5)));
  int16_t count = 300;
  EXPECT_TRUE(ReadPlcBytes(*ed, ed->link.bytPlcImage, 7168, count));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Reads(), (QList<QPair<int, int>>{{7168, 128}, {7296, 128}, {7424, 44}}));
  EXPECT_EQ(Image(7168, 300), Pattern(300, 5));
}

// The cases run in sequence on one editor and one simulator. The checks for zero commands come
// first, while the log is still empty; later steps reset the log or put the port back before they
// go on.
TEST_F(Memory, ReadPlcBytesThatDoNotComplete) {
  // Nothing to read: nothing sent.
  int16_t count = 0;
  EXPECT_FALSE(ReadPlcBytes(*ed, ed->link.bytPlcImage, 7168, count));
  EXPECT_EQ(sim.Count(), 0);
  // A range beyond the array: refused before anything is sent.
  count = 10;
  EXPECT_FALSE(ReadPlcBytes(*ed, ed->link.bytPlcImage, 23550, count));
  EXPECT_EQ(sim.Count(), 0);
  // The port closes after the first command: false, with the first 128 bytes kept.
  ASSERT_TRUE(sim.Poke(7168, Pattern(300, 9)));
  ClosingPort closing(*port, 2);
  // ReadPlcBytes has no port parameter: it works on the port in comm.ops, so a test port has to be
  // put in there.
  ed->comm.ops.objCommPort = &closing;
  count = 300;
  EXPECT_FALSE(ReadPlcBytes(*ed, ed->link.bytPlcImage, 7168, count));
  EXPECT_EQ(Reads().size(), 1);
  EXPECT_EQ(Image(7168, 128), Pattern(128, 9));
  // The count shows how far the read came: 300 - 128 = 172 bytes are still to be read.
  EXPECT_EQ(count, 172);
  // The closing port has used up its open answers, so the real one must be back before the next
  // case can send.
  ed->comm.ops.objCommPort = port.get();
  // A failed command in the middle: false.
  SteppingClock stepping(20);
  sim.ResetLog();
  // No command starts at 7300. The address lies inside the second block, 7296 to 7423, and the
  // failure of that block is what the case expects.
  ASSERT_TRUE(sim.Fault("silent cmd=50 addr=7300"));
  count = 300;
  EXPECT_FALSE(ReadPlcBytes(*ed, ed->link.bytPlcImage, 7168, count));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextNoResponse)}));
  // No main port at all.
  ed->comm.ops.objCommPort = nullptr;
  count = 2;
  EXPECT_FALSE(ReadPlcBytes(*ed, ed->link.bytPlcImage, 7168, count));
}

// WritePlcArray moves both of its arguments on: the address ends behind the last byte written,
// 7200 + 200 = 7400, and the count at 0. A caller that needs the start again must keep a copy.
TEST_F(Memory, WritePlcArrayAndBytes) {
  auto& image = ed->link.bytPlcImage;
  const QByteArray data = Pattern(200, 3);
  std::copy(data.begin(), data.end(), image.begin() + 7200);
  int16_t address = 7200, count = 200;
  EXPECT_TRUE(WritePlcArray(*ed, image, address, count));
  EXPECT_EQ(address, 7400);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(sim.Peek(7200, 200), data);
  EXPECT_EQ(sim.Count("60"), 2);
  // WritePlcBytes takes its data as hex text, two digits to a byte, so "12AB" goes with a count of
  // 2. It is also given its port, unlike ReadPlcBytes.
  EXPECT_TRUE(WritePlcBytes(*ed, *port, St(), 7168, "12AB", 2));
  EXPECT_EQ(sim.Peek(7168, 2), QByteArray::fromHex("12AB"));
}

// CheckPlcMemorySize returns true when the program does not fit. A program that fills the memory
// exactly still fits: 2500 steps of 2500 pass and 2501 do not. The capacity depends on the model
// as well as on the code, as code 2 means 2500 steps on model 20 but 2048 on model 22.
TEST_F(Memory, ModelAndMemorySize) {
  struct Case {
    int model, memCode, steps;
    int32_t capacity;
    bool tooBig;
  } cases[] = {
      {20, 2, 2500, 2500, false}, {20, 2, 2501, 2500, true},  {20, 3, 3072, 3072, false},
      {22, 2, 2049, 2048, true},  {24, 16, 16384, 16384, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    ASSERT_TRUE(sim.Set("model", QString::number(c.model)));
    ASSERT_TRUE(sim.Set("memcode", QString::number(c.memCode)));
    ed->prog.intProgSteps = static_cast<int16_t>(c.steps);
    // The recorded boxes add up over the cases, so they are emptied before each check.
    boxes.boxes.clear();
    EXPECT_EQ(CheckPlcMemorySize(*ed, *port, St()), c.tooBig);
    EXPECT_EQ(ed->comm.ops.intPlcMemSteps, c.capacity);
    // The check also leaves the model and version it read from the PLC in the link state, where
    // other operations such as PlcModelName and CheckDataBankRange look for the model.
    EXPECT_EQ(ed->link.intPlcType_PLC, c.model);
    EXPECT_EQ(ed->link.intPlcVersion_PLC, 200);
    EXPECT_EQ(Boxes(), c.tooBig ? QStringList({GetResText(kTextOverPlcMemorySize) + QStringLiteral(" (%1 > %2)").arg(c.steps).arg(c.capacity)})
                                : QStringList());
  }
}

// A memory-size word that is no size (above 16 K steps, or negative) gives
// no capacity: the check refuses with the word as read, never with a figure
// made from it, and the PLC information shows no capacity either.
TEST_F(Memory, MemorySizeWordThatIsNoSize) {
  // The word is read as a signed 16-bit number, so FFFF is reported as -1 and 8000 as -32768. The
  // first case, 17, is just one above the largest size.
  struct Case {
    QByteArray word;  // D9002 as the PLC holds it, high byte first
    const char* shown;
  } cases[] = {
      {QByteArray::fromHex("0011"), "17"},
      {QByteArray::fromHex("FFFF"), "-1"},
      {QByteArray::fromHex("8000"), "-32768"},
      {QByteArray::fromHex("7FFF"), "32767"},
  };
  // 512 steps would fit the 4096 put in below, so the refusal can come only from the word itself.
  ed->prog.intProgSteps = 512;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ASSERT_TRUE(sim.Poke(5636, c.word));
    // A believable old capacity is put in before each call. The 0 expected afterwards then proves
    // that the call cleared it and did not merely leave it unset.
    ed->comm.ops.intPlcMemSteps = 4096;
    boxes.boxes.clear();
    EXPECT_TRUE(CheckPlcMemorySize(*ed, *port, St()));
    EXPECT_EQ(ed->comm.ops.intPlcMemSteps, 0);
    EXPECT_EQ(Boxes(), QStringList({QStringLiteral("D9002 wrong value! (%1)").arg(QLatin1String(c.shown))}));
    ed->comm.ops.intPlcMemSteps = 4096;
    // Unlike the size check, ReadPlcInfo does not fail on a bad size word: the information still
    // counts as read, with a capacity of 0.
    ReadPlcInfo(*ed, *port, St());
    EXPECT_TRUE(ed->comm.ops.blnPlcInfoOK);
    EXPECT_EQ(ed->comm.ops.intPlcMemSteps, 0);
  }
  // A size again: the figure comes back.
  ASSERT_TRUE(sim.Set("memcode", "16"));
  boxes.boxes.clear();
  EXPECT_FALSE(CheckPlcMemorySize(*ed, *port, St()));
  EXPECT_EQ(ed->comm.ops.intPlcMemSteps, 16384);
  EXPECT_TRUE(Boxes().isEmpty());
}

// The two test bytes are complements, 10 and EF hex, so bit 4 alone decides. Set, it gives -1 in
// the option, and clear, it gives 0. The one-step program keeps the size check itself from
// refusing.
TEST_F(Memory, KwTimerSplitFromM9028) {
  ASSERT_TRUE(sim.Set("model", "21"));
  ASSERT_TRUE(sim.Poke(995, QByteArray::fromHex("10")));
  ed->prog.intProgSteps = 1;
  EXPECT_FALSE(CheckPlcMemorySize(*ed, *port, St()));
  EXPECT_EQ(ed->opt.intOptTimerSplit, -1);
  ASSERT_TRUE(sim.Poke(995, QByteArray::fromHex("EF")));
  EXPECT_FALSE(CheckPlcMemorySize(*ed, *port, St()));
  EXPECT_EQ(ed->opt.intOptTimerSplit, 0);
  EXPECT_EQ(Reads().last(), qMakePair(995, 2));
}

// Codes 0 and 1 share a name, and 23, which lies between two known codes, must give "Unknown" and
// not the name of a neighbour.
TEST_F(Memory, ModelNames) {
  const QPair<int, const char*> names[] = {{0, "R"}, {1, "R"}, {20, "KY0"}, {21, "KW"}, {22, "KY1"}, {24, "KY2"}, {23, "Unknown"}};
  for (const auto& [code, name] : names) {
    ed->link.intPlcType_PLC = static_cast<int16_t>(code);
    EXPECT_EQ(PlcModelName(*ed), name);
  }
}

// A word is held high byte first and is signed, so FFFE gives -2. A failed read returns 0 too, so
// the result alone does not tell a caller whether the PLC held 0 or did not answer.
TEST_F(Memory, ReadPlcWord) {
  ASSERT_TRUE(sim.Poke(7168, QByteArray::fromHex("FFFE0000")));
  EXPECT_EQ(ReadPlcWord(*ed, 7168), -2);
  EXPECT_EQ(ReadPlcWord(*ed, 7170), 0);
  SteppingClock stepping(20);
  ASSERT_TRUE(sim.Fault("silent cmd=50"));
  EXPECT_EQ(ReadPlcWord(*ed, 7168), 0);
}

// The highest page follows from the model: 1021 for model 1 and 2045 for model 24. A last page
// beyond it is cut down with a message, and the function still returns 0, so the return value does
// not tell that the range was changed.
TEST_F(Memory, DataBankRangeIsClamped) {
  struct Case {
    int model;
    int32_t first, last;
    int32_t max, lastAfter;
    bool message;
  } cases[] = {
      {1, 0, 100, 1021, 100, false},
      {24, 0, 3000, 2045, 2045, true},
      {1, 0, 3000, 1021, 1021, true},
  };
  for (const Case& c : cases) {
    ed->link.intPlcType_PLC = static_cast<int16_t>(c.model);
    ed->comm.ops.lngDBFirstPage = c.first;
    ed->comm.ops.lngDBLastPage = c.last;
    boxes.boxes.clear();
    EXPECT_EQ(CheckDataBankRange(*ed), 0);
    EXPECT_EQ(ed->comm.ops.lngDBMaxPage, c.max);
    EXPECT_EQ(ed->comm.ops.lngDBLastPage, c.lastAfter);
    EXPECT_EQ(Boxes(), c.message ? QStringList({GetResText(kTextDataRangeDiffers)}) : QStringList());
  }
  // The clamp comes before the first page is asked for.
  ed->comm.ops.lngDBFirstPage = 2044;
  // The last case left model 1 in the link state, whose limit of 1021 lies below page 2044. That
  // pages 2044 and 2045 are still read shows that DataBankRead goes by the model the PLC reports,
  // and no longer by the old one.
  ed->comm.ops.lngDBLastPage = 3000;
  boxes.boxes.clear();
  DataBankRead(*ed, *port, St());
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextDataRangeDiffers)}));
  EXPECT_EQ(Heard("22"), QList<int>({2044, 2045}));
}

// Page n stands at byte n * 128 of the data bank array, so pages 1 and 2 fill bytes 128 to 383.
// Reads and writes use the same array, and a first page equal to the last moves a single page.
TEST_F(Memory, DataBankReadAndWrite) {
  ASSERT_TRUE(sim.Ok("setbank 1 " + QString::fromLatin1(Pattern(128, 1).toHex())));
  ASSERT_TRUE(sim.Ok("setbank 2 " + QString::fromLatin1(Pattern(128, 2).toHex())));
  ed->comm.ops.lngDBFirstPage = 1;
  ed->comm.ops.lngDBLastPage = 2;
  DataBankRead(*ed, *port, St());
  const auto& bank = ed->dataBank.bytDataBank;
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bank.data()) + 128, 256), Pattern(128, 1) + Pattern(128, 2));
  EXPECT_TRUE(ed->comm.ops.blnDBPageRead);
  EXPECT_EQ(ed->work.strStatusMsg, GetResText(kTextDone));
  EXPECT_EQ(ed->main.intCommProgress, 100);
  // Written back to other pages.
  auto& w = ed->dataBank.bytDataBank;
  const QByteArray p5 = Pattern(128, 7);
  std::copy(p5.begin(), p5.end(), w.begin() + 5 * 128);
  ed->comm.ops.lngDBFirstPage = 5;
  ed->comm.ops.lngDBLastPage = 5;
  DataBankWrite(*ed, *port, St());
  EXPECT_EQ(sim.BankPage(5), p5);
  const QByteArray p9 = Pattern(128, 11);
  std::copy(p9.begin(), p9.end(), w.begin() + 9 * 128);
  WriteDataBankPage(*ed, *port, St(), 9);
  EXPECT_EQ(sim.BankPage(9), p9);
  // Each of the three operations starts with a command 50 of its own, the single-page write
  // included, before it moves pages with 22 or 23.
  EXPECT_EQ(Codes(), QStringList({"50", "22", "22", "50", "23", "50", "23"}));
}

// Replies to page reads carry no page number. With every reply of the PLC
// held back until its next request, a retried page's second reply comes
// when the next page is asked for: it is set aside, not taken for that
// page, and every page ends as the PLC holds it.
TEST_F(Memory, LateRepliesDoNotGoToTheNextPage) {
  // Each page gets its own seed, so a reply stored under the wrong page number shows in the
  // comparison below.
  for (int page = 0; page < 4; ++page)
    ASSERT_TRUE(sim.Ok("setbank " + QString::number(page) + " " + QString::fromLatin1(Pattern(128, page + 1).toHex())));
  SteppingClock stepping(20);
  ASSERT_TRUE(sim.Fault("late"));
  ed->comm.ops.lngDBFirstPage = 0;
  ed->comm.ops.lngDBLastPage = 3;
  DataBankRead(*ed, *port, St());
  sim.ClearFaults();
  EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(ed->comm.ops.blnDBPageRead);
  const auto& bank = ed->dataBank.bytDataBank;
  for (int page = 0; page < 4; ++page)
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bank.data()) + page * 128, 128), Pattern(128, page + 1)) << page;
  // Each page was asked for twice: its first reply came only with the next request.
  EXPECT_EQ(Heard("22"), QList<int>({0, 0, 1, 1, 2, 2, 3, 3}));
}

// The request to stop is there before the read begins. The opening command 50 still goes out, no
// page is asked for, and the flag is taken back, as a flag left set would end the next transfer
// too.
TEST_F(Memory, DataBankStopsWhenTheUserAsks) {
  ed->comm.ops.lngDBFirstPage = 0;
  ed->comm.ops.lngDBLastPage = 10;
  ed->project.blnUserStop = true;
  DataBankRead(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"50"}));
  EXPECT_FALSE(ed->project.blnUserStop);
}

// After a data-bank write the next transaction, of whatever operation, is
// an ordinary one: retried and reported.
TEST_F(Memory, DataBankWriteLeavesTheNextTransactionLoud) {
  ed->comm.ops.lngDBFirstPage = 0;
  ed->comm.ops.lngDBLastPage = 1;
  DataBankWrite(*ed, *port, St());
  EXPECT_FALSE(ed->link.blnCommQuiet);
  SteppingClock stepping(20);
  ASSERT_TRUE(sim.Fault("silent cmd=03"));
  // The page writes are dropped from the log, so that what is counted is the 03 alone: three
  // sendings before the box appears.
  sim.ResetLog();
  EXPECT_FALSE(blnCommunicate_OK(*ed, *port, St(), "03"));
  EXPECT_EQ(sim.Count("03"), 3);
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextNoResponse)}));
}

// Faults in the middle of the page and sector transfers end them with the
// link's message; pages already moved stay moved, nothing after the fault
// is sent and "Done." is not shown.
TEST_F(Memory, FaultsInTheMiddle) {
  // %1 becomes the command under test. For these commands addr means the page or sector number, so
  // the fault strikes the fifth one, with others before and after it.
  struct Case {
    const char* rule;
    QString message;
  } cases[] = {
      {"silent cmd=%1 addr=4", GetResText(kTextNoResponse)},
      {"badsum cmd=%1 addr=4", GetResText(kTextReplyChecksumWrong)},
      {"error:36 cmd=%1 addr=4", GetResText(kTextSectorNumberAccessData)},
  };
  // 640 steps make 640 * 2 + 2 = 1282 bytes, just over ten sectors of 128. Sector 4 therefore lies
  // well inside the transfer.
  FillProgram(*ed, 640);  // 11 third-area sectors
  ed->doc.blnParsingOK = true;
  ed->comm.strCode3rd = "12345678";
  // The third area needs memory code 0 here. With code 16 the download is refused for lack of
  // room, as the ThirdArea test shows, and no sector would go out.
  ASSERT_TRUE(sim.Set("memcode", "0"));
  for (const char* code : {"22", "23", "39"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(QString::fromLatin1(c.rule).arg(code).toStdString());
      SteppingClock stepping(20);
      sim.ResetLog();
      boxes.boxes.clear();
      // An earlier run may have left "Done." in the status line, which would spoil the check at
      // the end of this one.
      ed->work.strStatusMsg.clear();
      ASSERT_TRUE(sim.Fault(QString::fromLatin1(c.rule).arg(code)));
      ed->comm.ops.lngDBFirstPage = 0;
      ed->comm.ops.lngDBLastPage = 9;
      if (QByteArray(code) == "22") DataBankRead(*ed, *port, St());
      if (QByteArray(code) == "23") DataBankWrite(*ed, *port, St());
      if (QByteArray(code) == "39") Download3rdArea(*ed, *port, St());
      sim.ClearFaults();
      // The sector of 39 stands behind the third area's code.
      QList<int> heard;
      for (QByteArray f : sim.Frames()) {
        for (auto& b : f) b = char(b & 0x7F);
        // The eight characters of the third area's code push its sector number from offset 5 to
        // offset 13.
        if (f.mid(3, 2) == code) heard << f.mid(QByteArray(code) == "39" ? 13 : 5, 4).toInt(nullptr, 16);
      }
      ASSERT_GE(heard.size(), 5);
      // The first five numbers must run from 0 to 4 and the last one must be 4. This allows
      // repeats of the failed page, which differ from fault to fault, but nothing beyond it.
      EXPECT_EQ(heard.mid(0, 5), QList<int>({0, 1, 2, 3, 4}));
      EXPECT_EQ(heard.last(), 4);
      EXPECT_EQ(Boxes(), QStringList({c.message}));
      EXPECT_NE(ed->work.strStatusMsg, GetResText(kTextDone));
    }
  }
}

TEST_F(Memory, HoldAreaRanges) {
  struct Range {
    int address, count;
    const char* name;
  };
  // The addresses follow from the device numbers. D7000 is at 7168 + 7000 * 2 = 21168 and C100 at
  // 6144 + 100 * 2 = 6344. M and S take one bit each: 768 + 500 / 8 gives 830 for S500, whose byte
  // begins at S496.
  const std::vector<Range> ky = {{378, 250, "M2000~"}, {830, 63, "S500~"}, {5612, 20, "T246~"},
                                 {6344, 200, "C100~"}, {6736, 144, "C220~"}, {21168, 1024, "D7000~"}};
  // The same bases hold for this model with other first devices: D128 is at 7168 + 256 = 7424 and
  // C16 at 6144 + 32 = 6176.
  const std::vector<Range> kw = {{176, 16, "M384~"}, {768, 16, "S0~"}, {6176, 32, "C16~"},
                                 {6796, 80, "C220~"}, {7424, 256, "D128~"}};
  for (const auto& [model, want] : {std::pair{kModelKY2, ky}, std::pair{kModelKW, kw}}) {
    SCOPED_TRACE(model);
    ed->model.lngPlcType = model;
    SetPlcType(*ed, model);
    const std::vector<HoldRange> got = HoldAreaRanges(*ed);
    // The lengths must agree before the loop, which indexes both lists by the same number.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].address, want[i].address) << i;
      EXPECT_EQ(got[i].count, want[i].count) << i;
      EXPECT_EQ(got[i].name, want[i].name) << i;
    }
  }
}

TEST_F(Memory, HoldAreaReadAndWrite) {
  const std::vector<HoldRange> ranges = HoldAreaRanges(*ed);
  // The address serves as the seed, cut to its low byte. It gives 122 for 378 and 62 for 830, so
  // the ranges hold different data and a mix-up is noticed.
  for (const HoldRange& r : ranges) ASSERT_TRUE(sim.Poke(r.address, Pattern(r.count, r.address)));
  HoldAreaRead(*ed, *port, St());
  for (const HoldRange& r : ranges) EXPECT_EQ(Image(r.address, r.count), Pattern(r.count, r.address)) << r.address;
  EXPECT_EQ(ed->work.strStatusMsg, GetResText(kTextDone));
  // Changed in the editor and written back.
  auto& image = ed->link.bytPlcImage;
  // Inverting makes each byte differ from what the PLC holds, so a byte that was not written back
  // cannot match by chance.
  for (const HoldRange& r : ranges)
    for (int i = 0; i < r.count; ++i) image[size_t(r.address + i)] = uint8_t(~image[size_t(r.address + i)]);
  HoldAreaWrite(*ed, *port, St());
  for (const HoldRange& r : ranges) EXPECT_EQ(sim.Peek(r.address, r.count), Image(r.address, r.count)) << r.address;
  // A failed range ends the operation.
  SteppingClock stepping(20);
  sim.ResetLog();
  ASSERT_TRUE(sim.Fault("error:30 cmd=50 addr=5612"));
  boxes.boxes.clear();
  ed->work.strStatusMsg.clear();
  HoldAreaRead(*ed, *port, St());
  // 5612 is the third range of the list. As the last read heard, it shows that the ranges behind
  // it were not asked for.
  EXPECT_EQ(Reads().last(), qMakePair(5612, 20));
  EXPECT_NE(ed->work.strStatusMsg, GetResText(kTextDone));
  EXPECT_EQ(Boxes(), QStringList({QStringLiteral("Length of PLC Command Data was wrong!")}));
}

TEST_F(Memory, ThirdArea) {
  FillProgram(*ed, 200);
  ed->doc.blnParsingOK = true;
  ed->comm.strCode3rd = "12345678";
  // The rows go from refusal to success: a size word that is none, a valid size that leaves no
  // room for the third area, and a size that leaves enough. 200 steps take 402 bytes, a little
  // over three sectors, so four are sent.
  struct Case {
    int memCode;
    QStringList boxes;
    int sectors;
  } cases[] = {
      {17, {"D9002 wrong value! (17)"}, 0},
      {16, {GetResText(kTextOverPlcMemorySize) + " (200 > 0)"}, 0},
      {0, {}, 4},  // 200 x 2 + 2 bytes: 4 sectors
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memCode);
    ASSERT_TRUE(sim.Set("memcode", QString::number(c.memCode)));
    sim.ResetLog();
    boxes.boxes.clear();
    Download3rdArea(*ed, *port, St());
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(sim.Count("39"), c.sectors);
  }
  EXPECT_EQ(Heard("39").size(), 4);
  // The program starts at the first byte of sector 0, each word high byte first, so the sector
  // holds words 0 to 63.
  const QByteArray s0 = QByteArray::fromHex(sim.Value("third 0").toLatin1());
  ASSERT_EQ(s0.size(), 128);
  for (int i = 0; i < 64; ++i) {
    // The cast to unsigned keeps the sign of a negative word out of the high byte when it is
    // shifted down.
    const uint16_t w = uint16_t(ed->prog.intProgWords[size_t(i)]);
    ASSERT_EQ(uint8_t(s0[2 * i]), w >> 8) << i;
    ASSERT_EQ(uint8_t(s0[2 * i + 1]), w & 0xFF) << i;
  }
  EXPECT_EQ(ed->work.strStatusMsg, GetResText(kTextDone));
  // A running PLC is refused.
  ASSERT_TRUE(sim.Set("running", "1"));
  sim.ResetLog();
  boxes.boxes.clear();
  Download3rdArea(*ed, *port, St());
  // Memory code 0 is still set from the last case, so the size check passes and the refusal comes
  // from the status read by 03. No 39 follows.
  EXPECT_EQ(Codes(), QStringList({"50", "03"}));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextPlcRunningNoDownload)}));
}

// The information is read in two parts with a success flag each: ReadPlcInfo for model, capacity
// and equipment, ReadPlcInfo2 for the scan times. Code 8 stands for 8 * 1024 = 8192 steps.
TEST_F(Memory, PlcInformation) {
  ASSERT_TRUE(sim.Set("memcode", "8"));
  ASSERT_TRUE(sim.Set("running", "1"));
  ReadPlcInfo(*ed, *port, St());
  // A reference, so the checks after the later calls see the new values.
  const OpsState& o = ed->comm.ops;
  EXPECT_TRUE(o.blnPlcInfoOK);
  EXPECT_EQ(ed->link.intPlcType_PLC, 24);
  EXPECT_EQ(o.intPlcMemSteps, 8192);
  EXPECT_TRUE(o.blnPlcHasPort2);
  EXPECT_TRUE(o.blnPlcHasRTC);
  EXPECT_FALSE(o.blnPlcHasMemPack);
  EXPECT_TRUE(o.blnPlcHasDataBank);
  EXPECT_EQ(ed->plcSettings.port2.strPort2Type, "1");
  EXPECT_EQ(Codes(), QStringList({"50", "50", "03", "13"}));
  sim.ResetLog();
  ReadPlcInfo2(*ed, *port, St());
  EXPECT_TRUE(o.blnPlcInfo2OK);
  EXPECT_EQ(Codes(), QStringList({"20", "50"}));
  EXPECT_EQ(o.intScanTimeNow, 2);
  EXPECT_EQ(o.intScanTimeMin, 1);
  EXPECT_EQ(o.intScanTimeMax, 3);
  // A lost link ends the second part at once.
  sim.ResetLog();
  ed->link.blnCommLost = true;
  ReadPlcInfo2(*ed, *port, St());
  // The flag was true from the call before, so a second part that fails has to take it back.
  EXPECT_FALSE(o.blnPlcInfo2OK);
  EXPECT_EQ(sim.Count(), 0);
}

// The same fixture with a simulated PLC that lacks the second port, the clock and the data bank.
class BarePlc : public Memory {
 public:
  plcsim::Fixture::Options SimOptions() override {
    plcsim::Fixture::Options o;
    o.extraArgs << "--no-port2" << "--no-rtc" << "--no-databank";
    return o;
  }
};

TEST_F(BarePlc, PlcInformationWithoutOptions) {
  // A type left over from another PLC must be emptied when the connected one has no second port.
  ed->plcSettings.port2.strPort2Type = "2";
  ReadPlcInfo(*ed, *port, St());
  EXPECT_FALSE(ed->comm.ops.blnPlcHasPort2);
  EXPECT_FALSE(ed->comm.ops.blnPlcHasRTC);
  EXPECT_FALSE(ed->comm.ops.blnPlcHasDataBank);
  EXPECT_EQ(ed->plcSettings.port2.strPort2Type, "");
  // Compared with the fully equipped PLC the 13 is gone, and below the 20 is gone from the second
  // part: what the PLC lacks is not asked for.
  EXPECT_EQ(Codes(), QStringList({"50", "50", "03"}));
  sim.ResetLog();
  ReadPlcInfo2(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"50"}));
  // The data bank refuses with its own error.
  boxes.boxes.clear();
  ed->comm.ops.lngDBFirstPage = 0;
  ed->comm.ops.lngDBLastPage = 3;
  DataBankRead(*ed, *port, St());
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextNoPlcDataBank)}));
}

}  // namespace
}  // namespace opstest
