// The project model, its file, the item key and the value texts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "ddeprogram/ddeproject.h"
#include "ddeprogram/ddetexts.h"
#include "ddeprogram/tests/dunmark_fixture.h"
#include "ddeprogram/textids.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/tests/dirwatch.h"
#include "platform/tests/scriptedprovider.h"
#include "platform/tests/scriptedsink.h"

using namespace dunmark;

namespace {

// Builds one item for the tests. The priority is fixed at '2' and strSpare keeps its default, so
// the last two bytes of each written item record are '2' and zero.
typDdeItem Item(const char* name, int32_t addr, char format, char width) {
  typDdeItem it;
  it.strName = QString::fromLatin1(name);
  it.lngAddr = addr;
  it.strFormat = format;
  it.strWidth = width;
  it.strPriority = '2';
  return it;
}

// Project P with channels L1 (stations S1 with D100 and M0, S2 empty), a
// deleted channel and L3 (one station with C235).
typDdeProject Sample() {
  // The arrays count from 1: after Resize(3) the valid indexes are 1 to 3. Several tests rely on
  // the exact byte layout of this project, so a change to a name or a description here moves the
  // offsets they cut or patch at.
  typDdeProject p;
  p.strName = QStringLiteral("P");
  p.strDesc = QStringLiteral("plant");
  p.udtChannels.Resize(3);
  typDdeChannel& l1 = p.udtChannels[1];
  // The six characters are, in order, connect type, protocol, mode, data bits, parity and stop
  // bits; the round trip test reads them back in that order.
  dunmarktest::SetSerial(l1, "L1", "C0A7E1", 9600, QStringLiteral("COM 2"));
  l1.udtStations.Resize(2);
  l1.udtStations[1].strName = QStringLiteral("S1");
  l1.udtStations[1].intStationNum = 1;
  // Set to 1 on purpose: the file stores the flag, but a project read back must come up with 0.
  l1.udtStations[1].intConnected = 1;
  l1.udtStations[1].udtItems.Append() = Item("D100", 7368, 'D', 'W');
  l1.udtStations[1].udtItems.Append() = Item("M0", 0x1234, 'b', 'b');
  l1.udtStations[2].strName = QStringLiteral("S2");
  l1.udtStations[2].intStationNum = 2;
  // An empty name is what marks a channel as deleted. It still gets one station, so the round trip
  // shows that the writer drops the channel together with its contents.
  p.udtChannels[2].strName = QString();  // deleted
  p.udtChannels[2].udtStations.Resize(1);
  typDdeChannel& l3 = p.udtChannels[3];
  l3.strName = QStringLiteral("L3");
  l3.strConnectType = 'C';
  l3.strContent = QStringLiteral("COM 3");
  l3.udtStations.Resize(1);
  l3.udtStations[1].strName = QStringLiteral("S9");
  l3.udtStations[1].intStationNum = 9;
  l3.udtStations[1].udtItems.Append() = Item("C235", 6776, 'D', 'L');
  return p;
}

// The explicit length keeps zero characters in the array. strSpare is '\0', and a conversion from
// a C string would stop there.
QByteArray Chars(std::initializer_list<char> chars) { return QByteArray(chars.begin(), qsizetype(chars.size())); }

class TempProject : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs against paths
    // in a folder that could not be created.
    ASSERT_TRUE(dir.isValid());
    // Projects count from 1 as well; CurProject() needs both the record and the index before a
    // test can use it.
    m.udtProjects.Resize(1);
    m.intCurProject = 1;
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir;
  Module1 m;
  msgbox::ScriptedSink boxes;
  dialogs::ScriptedProvider files;
};

}  // namespace

// Writes three channels of which the second is deleted, and expects two back: L1 stays at index 1
// and L3 moves from 3 to 2. Item keys hold such indexes, so a key made before saving may not fit
// the project that is read again.
TEST(DdeProjectFile, RoundTripRenumbersDeletedRecordsAndOpensDisconnected) {
  const QByteArray bytes = DdeWriteProject(Sample());
  typDdeProject back;
  ASSERT_TRUE(DdeReadProjectBody(bytes, back));
  EXPECT_EQ(back.strName, u"P");
  EXPECT_EQ(back.strDesc, u"plant");
  ASSERT_EQ(back.udtChannels.Count(), 2);  // the deleted channel is gone
  const typDdeChannel& l3 = back.udtChannels[2];
  EXPECT_EQ(l3.strName, u"L3");
  EXPECT_EQ(l3.strContent, u"COM 3");
  const typDdeChannel& l1 = back.udtChannels[1];
  EXPECT_EQ(l1.lngBaudRate, 9600);
  EXPECT_EQ(Chars({l1.strConnectType, l1.strProtocol, l1.strMode, l1.strDataBits, l1.strParity, l1.strStopBits}),
            QByteArray("C0A7E1"));
  ASSERT_EQ(l1.udtStations.Count(), 2);
  EXPECT_EQ(l1.udtStations[1].intConnected, 0);  // written as 1, read back 0
  EXPECT_EQ(l1.udtStations[2].udtItems.Count(), 0);
  ASSERT_EQ(l1.udtStations[1].udtItems.Count(), 2);
  const typDdeItem& m0 = l1.udtStations[1].udtItems[2];
  EXPECT_EQ(m0.strName, u"M0");
  EXPECT_EQ(m0.lngAddr, 0x1234);
  // The length 4 is given because the literal holds a zero that counts as the fourth field.
  EXPECT_EQ(Chars({m0.strFormat, m0.strWidth, m0.strPriority, m0.strSpare}), QByteArray("bb2\0", 4));
  // Written again, the read project gives the same bytes but the flag.
  typDdeProject disconnected = Sample();
  disconnected.udtChannels[1].udtStations[1].intConnected = 0;
  // Comparing whole files catches fields the checks above do not name. The connected flag has to
  // be cleared in the sample first, since it is the one value that does not survive reading.
  EXPECT_EQ(DdeWriteProject(back), DdeWriteProject(disconnected));
}

// Pins the file format byte by byte, so that a reader and a writer which change together cannot
// pass unnoticed. Numbers are little-endian: baud rate 19200 is 0x4B00 and gives 00 4B 00 00,
// address 7170 is 0x1C02 and gives 02 1C 00 00. A text is a 2 byte length followed by its
// characters, so an empty description is just 00 00.
TEST(DdeProjectFile, BytesOfTheConnectedFlagAndOfEmptyDescriptions) {
  typDdeProject p;
  p.strName = QStringLiteral("P");
  p.udtChannels.Resize(1);
  typDdeChannel& c = p.udtChannels[1];
  dunmarktest::SetSerial(c, "L", "C0R8N1", 19200, QStringLiteral("COM 1"));
  c.udtStations.Resize(1);
  c.udtStations[1].strName = QStringLiteral("S");
  c.udtStations[1].intStationNum = 5;
  c.udtStations[1].intConnected = 1;
  c.udtStations[1].udtItems.Append() = Item("D1", 7170, 'H', 'W');
  // The lengths are explicit because the literals contain zeros. The pieces before "COM 1" and
  // "D1" are split because C and D are hex digits: written in one literal, "\x00C" would be read
  // as a single escape.
  const QByteArray expected = QByteArray("Area_DDE") + QByteArray(8, '\0') +
                              QByteArray("\x01\x00P\x00\x00\x01\x00", 7) +              // name, no description, 1 channel
                              QByteArray("\x01\x00L\x00\x00", 5) + "C0R8N1" +             // channel
                              QByteArray("\x00\x4B\x00\x00", 4) +                         // 19200
                              QByteArray("\x05\x00" "COM 1" "\x00\x00\x01\x00", 11) +     // texts, 1 station
                              QByteArray("\x01\x00S\x00\x00\x05\x00\x01\x00\x01\x00", 11) +  // station, flag 1, 1 item
                              QByteArray("\x02\x00" "D1" "\x02\x1C\x00\x00" "HW2\x00", 12);
  // Compared as hex text so that a failure prints readable bytes and shows where the two differ.
  EXPECT_EQ(DdeWriteProject(p).toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

// A file that cannot be read to its end must leave the target project as it was, not half filled.
// Each case damages a good file in one place and then checks both the result and the untouched
// project.
TEST(DdeProjectFile, DamagedFilesAreRefusedWhole) {
  const QByteArray good = DdeWriteProject(Sample());
  QByteArray tooManyChannels = DdeWriteProject(typDdeProject{});
  // An empty project ends with its 2 byte channel count, so cutting two bytes and adding two
  // replaces just that count.
  tooManyChannels.chop(2);
  tooManyChannels += QByteArray("\x10\x00", 2);  // 16 channels: keys would collide
  QByteArray negative = good;
  // 16 bytes of header, 3 for the name "P" (length 2 + 1) and 7 for "plant" (2 + 5) put the count
  // at 26 and its high byte at 27. With 0xFF there, the count 2 becomes 0xFF02, which is -254 as a
  // signed 16 bit number.
  negative[16 + 3 + 7 + 1] = '\xFF';  // the channel count's high byte
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"ends inside the last item", good.left(good.size() - 1)},
      {"ends inside a channel", good.left(40)},
      {"ends after the magic", good.left(16)},
      {"16 channels", tooManyChannels},
      {"negative count", negative},
  };
  for (const auto& c : cases) {
    typDdeProject p;
    // A name set beforehand tells a reader that left the project alone from one that cleared it
    // before failing.
    p.strName = QStringLiteral("kept");
    EXPECT_FALSE(DdeReadProjectBody(c.bytes, p)) << c.what;
    EXPECT_EQ(p.strName, u"kept") << c.what;
    EXPECT_EQ(p.udtChannels.Count(), 0) << c.what;
  }
}

// The rows fix the corner cases. A value outside the signed 16 bit range shows as zero in word
// width, so 70000 gives "0" or "0000H" and not its low word 1170H. Width 'b' ignores the hex
// format (31 stays "31"), and an unknown format such as 'x' is shown as hex.
TEST(DdeValueTexts, FormatWidthPairs) {
  const struct {
    int32_t value;
    char format, width;
    const char* text;
  } cases[] = {
      {-1, 'H', 'W', "FFFFH"},      {255, 'H', 'L', "000000FFH"}, {70000, 'D', 'W', "0"},
      {70000, 'D', 'L', "70000"},   {-5, 'D', 'L', "-5"},         {-5, 'D', 'W', "-5"},
      {1, 'b', 'b', "1"},           {70000, 'H', 'W', "0000H"},   {31, 'H', 'b', "31"},
      {4660, 'x', 'W', "1234H"},    {-2, 'H', 'L', "FFFFFFFEH"},  {40000, 'b', 'b', "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DdeFormatValue(c.value, c.format, c.width), QString::fromLatin1(c.text))
        << c.value << " " << c.format << c.width;
}

// The operand decides first: Y, M, S and X are bits whatever the format, and counters turn from
// word to long between C199 and C200. Format 'b' makes even D100 a bit. Lower case, a bare "C" and
// an empty operand fall back to a word.
TEST(DdeValueTexts, DataWidths) {
  const struct {
    const char* operand;
    char format, width;
  } cases[] = {
      {"Y10", 'D', 'b'}, {"C235", 'D', 'L'}, {"C199", 'D', 'W'}, {"D100", 'D', 'W'},
      {"D100", 'b', 'b'}, {"M0", 'H', 'b'}, {"S5", 'D', 'b'},   {"X0", 'D', 'b'},
      {"C200", 'H', 'L'}, {"C", 'D', 'W'},  {"y10", 'D', 'W'},  {"", 'D', 'W'},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DdeDataWidth(QString::fromLatin1(c.operand), c.format), c.width) << c.operand << " " << c.format;
}

// A key packs project, channel, station and item at bits 28, 24, 16 and 0, so (1, 2, 3, 4) is
// 0x12030004. The cases go to the edges of the fields, 15 channels, 255 stations and project 7,
// and include item 0, which must come back as 0.
TEST(DdeItemKey, FieldsAndSplit) {
  const int32_t key = MakeItemKey(1, 2, 3, 4);
  EXPECT_EQ(key, (1 << 28) | (2 << 24) | (3 << 16) | 4);
  const struct {
    int p, c, s, i;
  } cases[] = {{1, 2, 3, 4}, {1, 15, 255, 32767}, {7, 1, 1, 1}, {1, 1, 1, 0}};
  for (const auto& c : cases) {
    const ItemKeyParts parts = SplitItemKey(MakeItemKey(c.p, c.c, c.s, c.i));
    EXPECT_EQ(parts.project, c.p);
    EXPECT_EQ(parts.channel, c.c);
    EXPECT_EQ(parts.station, c.s);
    EXPECT_EQ(parts.item, c.i);
  }
  // Indexes beyond the fields would collide with others: no key.
  EXPECT_EQ(MakeItemKey(1, 16, 1, 1), 0);
  // 256 << 16 is 1 << 24, the lowest bit of the channel field, so the station would spill into the
  // channel.
  EXPECT_EQ(MakeItemKey(1, 1, 256, 1), 0);
  // 8 << 28 is the sign bit of the 32 bit key, so project 7 is the last that fits.
  EXPECT_EQ(MakeItemKey(8, 1, 1, 1), 0);
}

// Taiwan and Macau get the traditional texts, China the simplified ones, and German, as a language
// without its own texts here, gets English.
TEST(DdeResTexts, FollowTheLanguage) {
  const struct {
    QLocale locale;
    int number;
    const char* text;
  } cases[] = {
      {QLocale(QLocale::Chinese, QLocale::Taiwan), 1038, "不是 DDE 檔案格式！"},
      {QLocale(QLocale::Chinese, QLocale::Taiwan), 1030, "DDE 檔案(*.DDE)|*.DDE|所有檔案(*.*)|*.*"},
      {QLocale(QLocale::Chinese, QLocale::Macau), 1107, "新增通道"},
      {QLocale(QLocale::Chinese, QLocale::China), 1038, "不是 DDE 文件格式！"},
      {QLocale(QLocale::German, QLocale::Germany), 1107, "Add Channel"},
  };
  // The default locale belongs to the whole process, so it is put back after the loop. The loop
  // uses EXPECT and not ASSERT for that reason: an early return would leave a foreign language set
  // for the tests that follow.
  const QLocale saved;
  for (const auto& c : cases) {
    QLocale::setDefault(c.locale);
    EXPECT_EQ(ResText(c.number), QString::fromUtf8(c.text)) << c.locale.name().toStdString() << " " << c.number;
  }
  QLocale::setDefault(saved);
  // Numbers no table holds give no text in any language.
  EXPECT_TRUE(ResText(99999).isEmpty());
}

TEST_F(TempProject, OpenReadsAFileAndCreatesAMissingOne) {
  QFile f(Path("a.DDE"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(DdeWriteProject(Sample()));
  f.close();
  ASSERT_TRUE(DdeOpenProjectFile(m, Path("a.DDE")));
  EXPECT_EQ(m.CurProject()->strName, u"P");
  EXPECT_EQ(m.CurProject()->udtChannels.Count(), 2);
  EXPECT_EQ(m.strStatusText, u" ");

  // A second module is needed because m already holds project P; only with a fresh one does the
  // empty name show that the missing file was opened as an empty project.
  Module1 fresh;
  fresh.udtProjects.Resize(1);
  fresh.intCurProject = 1;
  EXPECT_TRUE(DdeOpenProjectFile(fresh, Path("new.DDE")));
  EXPECT_TRUE(QFile::exists(Path("new.DDE")));
  EXPECT_TRUE(fresh.CurProject()->strName.isEmpty());
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

// Three refusals with three different texts: a wrong header gives the plain format message, a
// damaged body adds the path, and a missing folder names the path. In each case the current
// project must stay empty.
TEST_F(TempProject, OpenRefusesWithTheReasonAndChangesNothing) {
  QFile other(Path("other.DDE"));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  // The text has 18 characters, more than the 16 byte header, so it is refused for its content and
  // not for being too short.
  other.write("Not a project file");
  other.close();
  QFile cut(Path("cut.DDE"));
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  // 60 bytes keep the header whole and end inside the first station, just after its name, so the
  // refusal comes from the body.
  cut.write(DdeWriteProject(Sample()).left(60));
  cut.close();
  const QString missing = dir.filePath(QStringLiteral("no/such/folder/x.DDE"));
  const struct {
    QString path;
    QString message;
  } cases[] = {
      {Path("other.DDE"), ResText(txtNotDdeFileFormat)},
      {Path("cut.DDE"), ResText(txtNotDdeFileFormat) + QStringLiteral(" (") + Path("cut.DDE") + QStringLiteral(")")},
      {missing, QStringLiteral("Path not found (") + missing + QStringLiteral(")")},
  };
  for (const auto& c : cases) {
    // Cleared per case, so that the size check counts only the box of this attempt.
    boxes.boxes.clear();
    EXPECT_FALSE(DdeOpenProjectFile(m, c.path)) << c.path.toStdString();
    ASSERT_EQ(boxes.boxes.size(), 1) << c.path.toStdString();
    EXPECT_EQ(boxes.boxes[0].text, c.message);
    EXPECT_EQ(boxes.boxes[0].Icon(), msgbox::Exclamation);
    EXPECT_EQ(boxes.boxes[0].title, u"Dunmark");
    EXPECT_TRUE(m.CurProject()->strName.isEmpty());
    EXPECT_EQ(m.CurProject()->udtChannels.Count(), 0);
  }
  // Opening creates a missing file, but it must not create missing folders on the way.
  EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(TempProject, SaveFailureIsReportedAndKeepsTheChangedFlag) {
  *m.CurProject() = Sample();
  m.CurProject()->blnChanged = true;
  // The folder "gone" does not exist, which makes the write fail without needing special file
  // rights.
  m.CommonDialog1.fileName = dir.filePath(QStringLiteral("gone/p.DDE"));
  EXPECT_FALSE(DdeSaveProject(m));
  EXPECT_TRUE(m.CurProject()->blnChanged);
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_TRUE(boxes.boxes[0].text.endsWith(QStringLiteral(" (") + m.CommonDialog1.fileName + QStringLiteral(")")));

  m.CommonDialog1.fileName = Path("p.DDE");
  // The second try uses the same module without setting the data again, which shows that the
  // failed save left the project complete and ready to be saved elsewhere.
  EXPECT_TRUE(DdeSaveProject(m));
  EXPECT_FALSE(m.CurProject()->blnChanged);
  QFile f(Path("p.DDE"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), DdeWriteProject(Sample()));
}

// Saving over the project file replaces it in one step: the file is never
// missing under its name, and no temporary file stays behind.
TEST_F(TempProject, SaveReplacesTheFileWithoutAMomentWithoutIt) {
  *m.CurProject() = Sample();
  m.CommonDialog1.fileName = Path("p.DDE");
  ASSERT_TRUE(DdeSaveProject(m));
  m.CurProject()->strDesc = QStringLiteral("second");
  m.CurProject()->blnChanged = true;
  // Started only after the first save, so it sees just the replacement and not the creation of the
  // file.
  platformtest::DirWatch watch(dir.path());
  ASSERT_TRUE(watch.ok());
  ASSERT_TRUE(DdeSaveProject(m));
  EXPECT_EQ(watch.Removals(QStringLiteral("p.DDE")).join(u',').toStdString(), "");
  EXPECT_FALSE(m.CurProject()->blnChanged);
  QFile f(Path("p.DDE"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), DdeWriteProject(*m.CurProject()));
  // Hidden files are listed too, since a leftover temporary file could have a name starting with a
  // dot.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"p.DDE"});
}

TEST_F(TempProject, SaveAsAsksBeforeReplacingAFile) {
  *m.CurProject() = Sample();
  m.CurProject()->blnChanged = true;
  QFile f(Path("old.DDE"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("old");
  f.close();
  // No: the dialog comes again; then Yes replaces the file.
  files.saveAnswers = {Path("old.DDE"), Path("old.DDE")};
  boxes.Answers({msgbox::No, msgbox::Yes});
  EXPECT_TRUE(DdeSaveProjectAs(m));
  EXPECT_EQ(files.fileRequests.size(), 2);
  ASSERT_EQ(boxes.boxes.size(), 2);
  // The path and the question are joined without a space; the comparison is exact.
  EXPECT_EQ(boxes.boxes[0].text, Path("old.DDE") + QStringLiteral("File exists. Do you want to replace it?"));
  EXPECT_EQ(boxes.boxes[0].style, msgbox::YesNo | msgbox::Exclamation);
  EXPECT_FALSE(m.CurProject()->blnChanged);
  EXPECT_EQ(m.CommonDialog1.fileName, Path("old.DDE"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), DdeWriteProject(Sample()));
  f.close();

  // Cancel writes nothing and keeps the flag.
  m.CurProject()->blnChanged = true;
  // Both scripted paths are used up by now, so this dialog gets no file name.
  EXPECT_FALSE(DdeSaveProjectAs(m));
  EXPECT_TRUE(m.CurProject()->blnChanged);
}

TEST_F(TempProject, OpenDialogRemembersFolderAndFile) {
  // The first answer stands for Cancel, the second picks a file that does not exist yet. Order
  // matters: the check after the first call proves that Cancel did not create it.
  files.openAnswers = {std::nullopt, Path("n.DDE")};
  m.strWorkDir = dir.path();
  m.strFileName = QStringLiteral("last.DDE");
  EXPECT_FALSE(DdeOpenProjectDialog(m));
  EXPECT_FALSE(QFile::exists(Path("n.DDE")));
  EXPECT_TRUE(DdeOpenProjectDialog(m));
  ASSERT_EQ(files.fileRequests.size(), 2);
  EXPECT_EQ(files.fileRequests[0].initialDir, dir.path());
  EXPECT_EQ(files.fileRequests[0].fileName, u"last.DDE");
  EXPECT_EQ(files.fileRequests[0].filter, u"DDE File(*.DDE)|*.DDE|All File(*.*)|*.*");
  EXPECT_EQ(m.strFileName, Path("n.DDE"));
  EXPECT_EQ(m.CommonDialog1.fileName, Path("n.DDE"));
  // Compared as QDir and not as text, so a trailing separator makes no difference.
  EXPECT_EQ(QDir(m.strWorkDir), QDir(dir.path()));
}
