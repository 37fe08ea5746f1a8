// The monitor page's data: the ".MP" file bytes, row addresses and value
// texts, the write texts of a row and the device entry, without a PLC.
#include <gtest/gtest.h>

#include <QtEndian>
#include <memory>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/plcmodel.h"
#include "editor/instructions/tables.h"
#include "editor/instructions/tests/asmfixture.h"
#include "editor/monitor/monitorpage.h"
#include "editor/monitor/monitorstate.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

namespace {

// Exercises the page data on plain structures: device text goes into rows, rows are decoded from
// the PLC image, and pages are turned into file bytes and back. Entering a device also marks its
// bytes in the editor's intNeedToComm, so most tests need an Editor beside the pages. ModelEditor
// supplies one with a model chosen, against which device numbers are checked. Rows are numbered
// from 1, pages and tabs from 0.
std::unique_ptr<Editor> ModelEditor() {
  auto ed = std::make_unique<Editor>();
  UseModel(*ed, kModelKY1);
  return ed;
}

// Fills a row directly, without SetRowDevice, so nothing is marked for reading and no model range
// is checked. n is the plain index, not the typed digits: X and Y count in octal, so X with 8 is
// the device typed as X10.
typMonPageRow Row(const char* type, int n, const char* size, const char* format = "D") {
  typMonPageRow r;
  r.strCompType = QString::fromLatin1(type);
  r.intCompNum = int16_t(n);
  r.strSize = QString::fromLatin1(size);
  r.strFormat = QString::fromLatin1(format);
  r.strCompText = FormatDeviceText(r.strCompType[0], n);
  return r;
}

// Has no bounds check: b must hold two bytes from pos, which is why the caller asserts the size
// first.
int16_t Le16(const QByteArray& b, int pos) { return qFromLittleEndian<int16_t>(b.constData() + pos); }

TEST(MonitorPageFile, UntouchedWindowWritesTagAndZeroPages) {
  MonitorPages pages;
  InitPages(pages);
  const QByteArray b = MonitorPageFileBytes(pages);
  // The length is given because the page count's zero bytes would otherwise end the literal early.
  EXPECT_EQ(b, QByteArray("Area_MP \x00\x00", 10));
}

TEST(MonitorPageFile, OnlyPagesInUseAreWrittenInTabOrder) {
  auto ed = ModelEditor();
  MonitorPages pages;
  pages.tabCount = 2;
  InitPages(pages);
  // Only the second page gets a device. The first stays out of the file, so the count at offset 8
  // is 1 although there are two tabs.
  pages.currentTab = 1;
  ASSERT_TRUE(SetRowDevice(*ed, pages.Current(), 1, QStringLiteral("X17")));
  pages.Current().udtRows[1].strNickname = QStringLiteral("Start");
  const QByteArray b = MonitorPageFileBytes(pages);
  // One page is 2 bytes of name length, 32 of name, 2 of row count and 50 rows of 24 bytes: 36 +
  // 1200 = 1236, after the 10 bytes of tag and page count.
  ASSERT_EQ(b.size(), 10 + 1236);
  EXPECT_EQ(Le16(b, 8), 1);
  EXPECT_EQ(Le16(b, 10), 32);
  EXPECT_EQ(b.mid(12, 32), QByteArray("Page 2").leftJustified(32, ' '));
  EXPECT_EQ(Le16(b, 44), 50);
  // A row is six characters of device text, one size letter, one format letter and sixteen
  // characters of nickname. Row 1 starts at 10 + 36 = 46.
  EXPECT_EQ(b.mid(46, 24), QByteArray("X17   bbStart           "));
  // Row 2 never set: zero bytes for the device, then its (empty) letters
  // padded with blanks and a blank nickname.
  EXPECT_EQ(b.mid(70, 6), QByteArray(6, '\0'));

  MonitorPages back;
  back.tabCount = 2;
  InitPages(back);
  ASSERT_EQ(LoadMonitorPageBytes(*ed, back, b), MonPageLoad::Loaded);
  // The tab count comes from the file, so the old second page is now at index 0.
  EXPECT_EQ(back.tabCount, 1);
  const typMonPageRow& r = back.udtMonPages[0].udtRows[1];
  EXPECT_EQ(r.strCompType, "X");
  // X17 is octal, 1 * 8 + 7 = 15.
  EXPECT_EQ(r.intCompNum, 15);
  EXPECT_EQ(r.strSize, "b");
  // The loaded name may keep the blanks that pad it to 32 bytes.
  EXPECT_EQ(back.udtMonPages[0].strPageName.trimmed(), "Page 2");
  EXPECT_TRUE(IsEmptyRow(back.udtMonPages[0].udtRows[2]));
  // Writing the loaded pages again must give the same bytes, the unset rows included.
  EXPECT_EQ(MonitorPageFileBytes(back), b);
}

// A file of P pages, each with the given rows (24 bytes each).
QByteArray FileOf(int pages, int rows, const QByteArray& row = QByteArray("D100  WDcounter         ")) {
  QByteArray b("Area_MP ");
  // Counts are 16-bit with the low byte first. Only the low byte is filled here, so both counts
  // must stay small, and a custom row must be exactly 24 bytes long.
  b.append(char(pages)).append('\0');
  for (int p = 0; p < pages; ++p) {
    b.append(char(32)).append('\0');
    b.append(QByteArray("Load").leftJustified(32, ' '));
    b.append(char(rows)).append('\0');
    for (int r = 0; r < rows; ++r) b.append(row);
  }
  return b;
}

TEST(MonitorPageFile, ShortPageFillsItsRowsAndKeepsTheRest) {
  auto ed = ModelEditor();
  MonitorPages pages;
  InitPages(pages);
  // Row 11 is the first one past the ten rows of the file, so it shows whether loading touches
  // more than it was given.
  ASSERT_TRUE(SetRowDevice(*ed, pages.udtMonPages[0], 11, QStringLiteral("M5")));
  // D100 lies at 7168 + 2 * 100 = 7368, high byte first: 04D2 is 1234. Loading decodes the rows
  // from the image at once, without a poll.
  ed->link.bytPlcImage[7368] = 0x04;
  ed->link.bytPlcImage[7369] = 0xD2;
  ASSERT_EQ(LoadMonitorPageBytes(*ed, pages, FileOf(1, 10)), MonPageLoad::Loaded);
  for (int r = 1; r <= 10; ++r) {
    EXPECT_EQ(pages.udtMonPages[0].udtRows[size_t(r)].strCompType, "D") << r;
    EXPECT_EQ(pages.udtMonPages[0].udtRows[size_t(r)].strValue, "1234") << r;
  }
  EXPECT_EQ(pages.udtMonPages[0].udtRows[11].strCompText, "M5");
}

TEST(MonitorPageFile, RefusedFilesChangeNothing) {
  auto ed = ModelEditor();
  QByteArray wrongCase = FileOf(1, 1);
  wrongCase.replace(0, 8, "AREA_MP ");
  QByteArray shortFile = FileOf(1, 50);
  shortFile.chop(1);
  struct Case {
    const char* name;
    QByteArray bytes;
    MonPageLoad want;
  };
  // Each entry breaks one rule: the exact tag, at most ten pages, at most 50 rows, the full
  // length, an address within the image, a known device letter and a known size letter.
  const Case cases[] = {
      {"wrong case tag", wrongCase, MonPageLoad::WrongTag},
      {"12 pages", FileOf(12, 0), MonPageLoad::Damaged},
      {"51 rows", FileOf(1, 51), MonPageLoad::Damaged},
      {"cut short", shortFile, MonPageLoad::Damaged},
      {"beyond the image", FileOf(1, 1, QByteArray("D8500 WD                ")), MonPageLoad::Damaged},
      {"not a device", FileOf(1, 1, QByteArray("V0    WD                ")), MonPageLoad::Damaged},
      {"bad size", FileOf(1, 1, QByteArray("D0    QD                ")), MonPageLoad::Damaged},
  };
  for (const Case& c : cases) {
    MonitorPages pages;
    pages.tabCount = 2;
    InitPages(pages);
    ASSERT_TRUE(SetRowDevice(*ed, pages.udtMonPages[1], 3, QStringLiteral("T5")));
    // Page 2 has a device, so these bytes hold real content. If a load altered pages before it had
    // checked the whole file, the comparison after it would differ.
    const QByteArray before = MonitorPageFileBytes(pages);
    EXPECT_EQ(LoadMonitorPageBytes(*ed, pages, c.bytes), c.want) << c.name;
    EXPECT_EQ(pages.tabCount, 2) << c.name;
    EXPECT_EQ(MonitorPageFileBytes(pages), before) << c.name;
  }
}

TEST(MonitorPageFile, EmptyFileGivesDefaultPages) {
  auto ed = ModelEditor();
  MonitorPages pages;
  // An empty file resets names and rows but keeps the number of tabs. The name and the row below
  // are set by hand to show that both are replaced.
  pages.tabCount = 3;
  pages.udtMonPages[2].strPageName = QStringLiteral("Mine");
  pages.udtMonPages[2].udtRows[4].strCompType = QStringLiteral("D");
  EXPECT_EQ(LoadMonitorPageBytes(*ed, pages, QByteArray()), MonPageLoad::Empty);
  EXPECT_EQ(pages.tabCount, 3);
  EXPECT_EQ(pages.udtMonPages[2].strPageName, "Page 3");
  EXPECT_TRUE(IsEmptyRow(pages.udtMonPages[2].udtRows[4]));
  // The page file takes the project's path with .MP in place of .plc; another extension gives no
  // default name.
  EXPECT_EQ(DefaultMonitorPageFile(QStringLiteral("/p/Demo.plc")), "/p/Demo.MP");
  EXPECT_EQ(DefaultMonitorPageFile(QStringLiteral("/p/Demo.txt")), "");
}

TEST(MonitorPageRow, AddressesAndValueTexts) {
  Editor ed;
  const std::pair<int, QByteArray> bytes[] = {{1, QByteArray::fromHex("3412")},
                                               {7368, QByteArray::fromHex("12345678")},
                                               {896, QByteArray::fromHex("20")},
                                               {5130, QByteArray::fromHex("FFFE")},
                                               {128, QByteArray::fromHex("78563412")}};
  for (const auto& [at, b] : bytes)
    for (int i = 0; i < b.size(); ++i) ed.link.bytPlcImage[size_t(at + i)] = uint8_t(b[i]);
  struct Case {
    typMonPageRow row;
    int address;
    const char* text;
  };
  // Bit devices pack eight to a byte: X index 8 starts at byte 1, Y index 9 is in byte 64 + 1, and
  // T5 is bit 5 of byte 896, mask 32. T words take two bytes each, so T5 is at 5130, and FFFE
  // reads as -2 because words are signed. C199 is still a word, while C201 is read as 32 bits.
  const Case cases[] = {
      {Row("X", 8, "W"), 1, "4660"},                       // bytes (2, 1)
      {Row("X", 8, "W", "H"), 1, "H1234"},
      {Row("D", 100, "W", "H"), 7368, "H1234"},            // bytes (7368, 7369)
      {Row("D", 100, "L", "H"), 7368, "H56781234"},        // low word first
      {Row("M", 0, "L", "H"), 128, "H12345678"},           // low byte first
      {Row("T", 5, "b", "b"), 896, "1"},                   // mask 32
      {Row("T", 5, "W"), 5130, "-2"},
      {Row("T", 5, "W", "B"), 5130, "B1111111111111110"},
      {Row("C", 199, "W"), 6144 + 398, "0"},
      {Row("C", 201, "L"), 6660, "0"},
      {Row("C", 5, "b", "b"), 928, "0"},
      {Row("M", 9001, "b", "b"), 992, "0"},
      {Row("D", 9010, "W"), 5652, "0"},
      {Row("Y", 9, "b", "b"), 65, "0"},
      {Row("S", 17, "b", "b"), 770, "0"},
      {Row("D", 100, "L", "B"), 7368, "B01010110011110000001001000110100"},
  };
  for (const Case& c : cases) {
    // Decoding writes the value into the row, so it works on a copy of the constant case.
    typMonPageRow r = c.row;
    EXPECT_EQ(RowImageAddress(r), c.address) << r.strCompText.toStdString();
    DecodeRow(ed, r);
    EXPECT_EQ(r.strValue, QString::fromLatin1(c.text)) << r.strCompText.toStdString() << r.strSize.toStdString();
  }
  EXPECT_EQ(SizeByteCount("b"), 1);
  EXPECT_EQ(SizeByteCount("W"), 2);
  EXPECT_EQ(SizeByteCount("L"), 4);
  EXPECT_EQ(Bin16Text(5), "B0000000000000101");
  EXPECT_EQ(Bin16Text(-1), "B1111111111111111");
  typMonPageRow forced = Row("X", 0, "b", "b");
  // The leading blank marks the force; the digit is still the value read.
  forced.force = ForceAction::On;
  forced.intValue = 1;
  FormatRowValue(forced);
  EXPECT_EQ(forced.strValue, " 1");
}

TEST(MonitorPageRow, WriteTexts) {
  auto ed = ModelEditor();
  msgbox::ScriptedSink boxes;
  struct Case {
    typMonPageRow row;
    const char* text;
    const char* hex;
  };
  // The H prefix makes the text hexadecimal whatever the row's own format. An empty result means
  // refused: 99999 does not fit 16 bits, and a bit row has no word to write.
  const Case cases[] = {
      {Row("D", 100, "W"), "1234", "04D2"},
      {Row("X", 0, "W"), "1234", "D204"},
      {Row("D", 100, "L"), "H12345678", "56781234"},
      {Row("D", 100, "L", "H"), "H12345678", "56781234"},
      {Row("M", 0, "L"), "H12345678", "78563412"},
      {Row("D", 0, "W"), "99999", ""},
      {Row("X", 0, "b", "b"), "1", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RowWriteHex(*ed, c.row, QString::fromLatin1(c.text)), QByteArray(c.hex)) << c.text;
  // A count of one also shows that the bit row was refused without a message.
  EXPECT_EQ(boxes.boxes.size(), 1);  // the range message of 99999
}

TEST(MonitorPageEntry, DevicesAndRanges) {
  auto ed = ModelEditor();
  msgbox::ScriptedSink boxes;
  // Both flags together make D200 a 32-bit real, size L and format R. D201 has neither and stays a
  // decimal word.
  ed->devices.blnUsedD32[200] = true;
  ed->devices.blnUsedDKind5[200] = true;
  struct Case {
    const char* text;
    const char* compText;
    const char* size;
    const char* format;
  };
  // K4 gives a word and K8 a 32-bit row. X10 is index 8, at the start of a byte; X3 is not, and
  // K4X3 becomes a plain bit row. Small letters are accepted, and the text after the blanks is
  // dropped.
  const Case cases[] = {
      {"K4X10", "X10", "W", "D"}, {"K8M0", "M0", "L", "D"}, {"K4X3", "X3", "b", "b"},
      {"D200", "D200", "L", "R"}, {"D201", "D201", "W", "D"}, {"C199", "C199", "W", "D"},
      {"C200", "C200", "L", "D"}, {"T5", "T5", "W", "D"},     {"M9000", "M9000", "b", "b"},
      {"d100  motor", "D100", "W", "D"},
  };
  for (const Case& c : cases) {
    typMonPage page;
    const DeviceEntryResult res = EnterDeviceText(*ed, page, 4, QString::fromLatin1(c.text));
    EXPECT_TRUE(res.ok) << c.text;
    EXPECT_EQ(page.udtRows[4].strCompText, c.compText) << c.text;
    EXPECT_EQ(page.udtRows[4].strSize, c.size) << c.text;
    EXPECT_EQ(page.udtRows[4].strFormat, c.format) << c.text;
    EXPECT_TRUE(page.blnPageInUse);
  }
  EXPECT_TRUE(boxes.boxes.isEmpty());

  typMonPage keep;
  keep.udtRows[1].strSize = QStringLiteral("L");
  // K3 is accepted but sets no size, so the row keeps its L.
  EXPECT_TRUE(EnterDeviceText(*ed, keep, 1, QStringLiteral("K3X0")).ok);
  EXPECT_EQ(keep.udtRows[1].strSize, "L");

  typMonPage page;
  // The range runs in octal, X0 to X7 and then X10 to X17, which makes 16 rows.
  const DeviceEntryResult range = EnterDeviceText(*ed, page, 1, QStringLiteral("X0-X17"));
  EXPECT_TRUE(range.ok);
  EXPECT_EQ(range.rowsFilled, 16);
  EXPECT_EQ(page.udtRows[8].strCompText, "X7");
  EXPECT_EQ(page.udtRows[9].strCompText, "X10");
  EXPECT_EQ(page.udtRows[16].strCompText, "X17");
  EXPECT_TRUE(IsEmptyRow(page.udtRows[17]));
  // The end's letter is not used: X0-Y3 fills X0 to X3 in rows 30 to 33.
  EXPECT_EQ(EnterDeviceText(*ed, page, 30, QStringLiteral("X0-Y3")).rowsFilled, 4);
  EXPECT_EQ(page.udtRows[33].strCompText, "X3");
  typMonPage wide;
  // Thirty devices from row 20 end at row 49 and just fit. From row 45 only six fit, so the fill
  // stops at row 50.
  const DeviceEntryResult overflow = EnterDeviceText(*ed, wide, 20, QStringLiteral("D0-D29"));
  EXPECT_EQ(overflow.rowsFilled, 30);
  EXPECT_EQ(wide.udtRows[49].strCompText, "D29");
  typMonPage edge;
  EXPECT_EQ(EnterDeviceText(*ed, edge, 45, QStringLiteral("D0-D29")).lastRow, 50);
  // A range that runs backwards fills nothing but is no error of the page.
  EXPECT_EQ(EnterDeviceText(*ed, edge, 1, QStringLiteral("D5-D1")).rowsFilled, 0);

  for (const char* bad : {"V0", "K10"}) {
    typMonPage p;
    // Each refusal must raise its own single message, so those of the round before are dropped.
    boxes.boxes.clear();
    EXPECT_FALSE(EnterDeviceText(*ed, p, 1, QString::fromLatin1(bad)).ok) << bad;
    ASSERT_EQ(boxes.boxes.size(), 1) << bad;
    EXPECT_EQ(boxes.boxes[0].text, "Component is X, Y, M, S, T, C and D for Monitor.");
    EXPECT_TRUE(IsEmptyRow(p.udtRows[1]));
  }
  // Out of the model's range: its message, row unchanged.
  typMonPage p;
  boxes.boxes.clear();
  EXPECT_FALSE(EnterDeviceText(*ed, p, 1, QStringLiteral("D8500")).ok);
  EXPECT_EQ(boxes.boxes.size(), 1);
  EXPECT_TRUE(IsEmptyRow(p.udtRows[1]));
}

TEST(MonitorPageEntry, MarksFollowTheRow) {
  auto ed = ModelEditor();
  typMonPage page;
  ASSERT_TRUE(SetRowDevice(*ed, page, 1, QStringLiteral("D100")));
  EXPECT_EQ(ed->monitor.intNeedToComm[7368], -1);
  EXPECT_EQ(ed->monitor.intNeedToComm[7369], -1);
  // Replacing the device must also take back the old marks, or polling would go on reading bytes
  // that no row shows.
  ASSERT_TRUE(SetRowDevice(*ed, page, 1, QStringLiteral("X0")));
  EXPECT_EQ(ed->monitor.intNeedToComm[7368], 0);
  EXPECT_EQ(ed->monitor.intNeedToComm[0], -1);
  page.udtRows[2] = Row("M", 9000, "b", "b");
  page.udtRows[3] = Row("D", 9000, "W");
  page.udtRows[4] = Row("D", 100, "W");
  EXPECT_EQ(IsReadOnlySpecialRow(*ed, page.udtRows[4]), false);
  // The expected value comes from the model's own table, where index 0 stands for M9000, and for
  // D9000 in the next check.
  EXPECT_EQ(IsReadOnlySpecialRow(*ed, page.udtRows[2]), !ed->model.blnSpecialMWritable[0]);
  EXPECT_EQ(IsReadOnlySpecialRow(*ed, page.udtRows[3]), !ed->model.blnSpecialDWritable[0]);
}

}  // namespace

namespace {

TEST(MonitorPageEdit, NumberSystemsClipboardAndForceMarks) {
  auto ed = ModelEditor();
  typMonPage page;
  ASSERT_TRUE(EnterDeviceText(*ed, page, 1, QStringLiteral("D0")).ok);
  ASSERT_TRUE(EnterDeviceText(*ed, page, 2, QStringLiteral("K4X0")).ok);
  // Asking for bits changes only the X row: a D register has no bit form here and stays a word.
  ApplyRowNumberSystem(*ed, page, 1, 2, QStringLiteral("b"), QStringLiteral("b"));
  EXPECT_EQ(page.udtRows[1].strSize, "W");
  EXPECT_EQ(page.udtRows[2].strSize, "b");
  EXPECT_EQ(page.udtRows[2].strFormat, "b");

  ASSERT_TRUE(EnterDeviceText(*ed, page, 3, QStringLiteral("D5-D6")).ok);
  QList<typMonPageRow> clip;
  // With true the rows are cut: they go to the clipboard, are emptied back to size W, and lose
  // their marks.
  CopyPageRows(*ed, page, 2, 4, true, clip);
  ASSERT_EQ(clip.size(), 3);
  EXPECT_TRUE(IsEmptyRow(page.udtRows[3]));
  EXPECT_EQ(page.udtRows[3].strSize, "W");
  EXPECT_EQ(ed->monitor.intNeedToComm[7168 + 10], 0);
  // Pasting marks the bytes again: D6 is at 7168 + 2 * 6.
  PastePageRows(*ed, page, 24, clip);
  EXPECT_EQ(page.udtRows[24].strCompText, "X0");
  EXPECT_EQ(page.udtRows[26].strCompText, "D6");
  EXPECT_EQ(ed->monitor.intNeedToComm[7168 + 12], -1);
  // Three rows pasted at 49 meet the end of the page: X0 and D5 fit, D6 is dropped.
  PastePageRows(*ed, page, 49, clip);
  EXPECT_EQ(page.udtRows[50].strCompText, "D5");

  page.udtRows[24].intValue = 1;
  // Setting a mark also rewrites the value text, so the blank comes and goes without a new decode.
  SetRowForceMark(page.udtRows[24], ForceAction::On);
  EXPECT_EQ(page.udtRows[24].strValue, " 1");
  SetRowForceMark(page.udtRows[24], ForceAction::Release);
  EXPECT_EQ(page.udtRows[24].strValue, "1");
  MarkPageBitRows(page, true);
  EXPECT_EQ(page.udtRows[24].force, ForceAction::On);
  ClearForceMarks(page);
  EXPECT_EQ(page.udtRows[24].force, ForceAction::None);
}

TEST(MonitorPageEdit, TabInsertCutAndCopy) {
  MonitorPages pages;
  pages.tabCount = 3;
  InitPages(pages);
  pages.currentTab = 1;
  // With no page given, an empty one named New takes the current position and the later pages move
  // up, keeping their names.
  ASSERT_TRUE(InsertPageTab(pages, nullptr));
  EXPECT_EQ(pages.tabCount, 4);
  EXPECT_EQ(pages.udtMonPages[1].strPageName, "New");
  EXPECT_EQ(pages.udtMonPages[2].strPageName, "Page 2");
  EXPECT_EQ(pages.udtMonPages[3].strPageName, "Page 3");
  // Copied by value, so the shifting of pages during the insert cannot change it.
  const typMonPage copy = pages.udtMonPages[0];
  pages.currentTab = 3;
  ASSERT_TRUE(InsertPageTab(pages, &copy));
  EXPECT_EQ(pages.udtMonPages[3].strPageName, "Page 1");
  typMonPage clip;
  pages.currentTab = 1;
  CutPageTab(pages, clip);
  EXPECT_EQ(clip.strPageName, "New");
  EXPECT_EQ(pages.tabCount, 4);
  EXPECT_EQ(pages.udtMonPages[1].strPageName, "Page 2");
  while (pages.tabCount < kMonPageMaxTabs) ASSERT_TRUE(InsertPageTab(pages, nullptr));
  // At ten tabs the insert is refused and the count stays.
  EXPECT_FALSE(InsertPageTab(pages, nullptr));
  EXPECT_EQ(pages.tabCount, 10);
  MonitorPages one;
  InitPages(one);
  // The last tab is never removed, yet its page still reaches the clipboard.
  CutPageTab(one, clip);
  EXPECT_EQ(one.tabCount, 1);
  EXPECT_EQ(clip.strPageName, "Page 1");
}

}  // namespace
