// The chart file: bytes written, charts read back, damaged files refused
// without touching the chart, the window's open and save commands.
#include "editor/sfc/sfcfile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "editor/core/editor.h"
#include "editor/sfc/sfcchart.h"
#include "editor/sfc/sfcstate.h"
#include "editor/sfc/tests/chartdump.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedprovider.h"
#include "platform/tests/scriptedsink.h"

namespace {

// The blanks in the literals group the fields for the reader. Numbers are stored low byte first,
// so 0C00 is 12.
QByteArray Hex(const char* hex) { return QByteArray::fromHex(QByteArray(hex).replace(' ', "")); }

// LadderRow 7 and Linked -1 are set although the file has no place for them. The tests can then
// see whether a read resets them and whether a refused read leaves them alone.
void PutState(SfcState& s, int col, int row, int n) {
  typSfcCell& c = s.Cell(col, row);
  c.Kind = kSfcState;
  c.StateNo = static_cast<int16_t>(n);
  c.LadderRow = 7;
  c.Linked = -1;
}

TEST(SfcFileBytes, EmptyChartIsFourBytes) {
  // Not cleared on purpose: with both used counts at 0 the file is just its header of two 16-bit
  // counts, columns first.
  SfcState s;
  EXPECT_EQ(SfcChartFileBytes(s), Hex("00 00 00 00"));
  SfcState back;
  ASSERT_EQ(ReadSfcChartFileBytes(back, Hex("00000000")), SfcFileRead::Ok);
  EXPECT_EQ(back.intSfcCols, 0);
  EXPECT_EQ(back.intSfcRows, 0);
}

TEST(SfcFileBytes, CellsRowByRow) {
  SfcState s;
  ClearSfcChart(s);
  s.intSfcCols = 3;
  s.intSfcRows = 2;
  // Each cell's state number tells its place: 10 x row + column.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) PutState(s, c, r, 10 * r + c);
  const QByteArray bytes = SfcChartFileBytes(s);
  // A cell takes 18 bytes: 4 for the kind, 2 for the state number and 4 each for the transition
  // and the two connectors. Six cells and the header make 4 + 6 * 18 = 112.
  ASSERT_EQ(bytes.size(), 112);
  EXPECT_EQ(bytes.left(4), Hex("03 00 02 00"));
  const int order[] = {0, 1, 2, 10, 11, 12};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 4 + 18 * i), kSfcState);
    // The number follows the 4 bytes of the kind. For i = 3 the offset is 8 + 54 = 62, the first
    // cell of the second row, which holds 10.
    EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData() + 8 + 18 * i), order[i]) << "cell " << i;
  }
}

TEST(SfcFileBytes, OneStateCellWithTransitionAndSelectiveStart) {
  SfcState s;
  ClearSfcChart(s);
  s.intSfcCols = 1;
  s.intSfcRows = 1;
  PutState(s, 0, 0, 12);
  s.Cell(0, 0).Transition = 1;
  s.Cell(0, 0).SelConnector = conBranchTopL;
  // After the header come kind 2, number 12, transition 1, selective code 1 and simultaneous code
  // 0. The ladder row 7 does not appear.
  EXPECT_EQ(SfcChartFileBytes(s), Hex("01000100 02000000 0C00 01000000 01000000 00000000"));
}

TEST(SfcFileBytes, ClearedCell) {
  SfcState s;
  ClearSfcChart(s);
  s.intSfcCols = 1;
  s.intSfcRows = 1;
  // The state number of a cleared cell is -1, stored as FFFF. The four header bytes are skipped.
  EXPECT_EQ(SfcChartFileBytes(s).mid(4), Hex("00000000 FFFF 00000000 00000000 00000000"));
}

TEST(SfcFileBytes, ReadBackGivesTheShapeUnbound) {
  SfcState s;
  ClearSfcChart(s);
  s.intSfcCols = 2;
  s.intSfcRows = 2;
  PutState(s, 0, 0, 3);
  s.Cell(0, 0).Transition = 1;
  s.Cell(0, 0).TransLinked = -1;
  s.Cell(0, 0).SimConnector = conBranchTopL;
  s.Cell(1, 0).SimConnector = conBranchTopR;
  s.Cell(0, 1).Kind = kSfcJump;
  s.Cell(0, 1).StateNo = 3;
  s.Cell(1, 1).Kind = kSfcReset;
  s.Cell(1, 1).StateNo = 40;
  SfcState back;
  back.Cell(5, 5).Kind = kSfcLadder;  // replaced by the read
  // A leftover from an earlier chart: the read must reset this table to -1, or S3 would still
  // point to ladder row 9.
  back.intSfcStateRow[3] = 9;
  // Bytes after the last cell that the header promises are ignored, not refused.
  ASSERT_EQ(ReadSfcChartFileBytes(back, SfcChartFileBytes(s) + QByteArray("trailing")), SfcFileRead::Ok);
  EXPECT_EQ(ChartDump(back), QStringLiteral("0: 0:S3* t1* sim1 | 1:_ sim3\n1: 0:J3 | 1:R40"));
  EXPECT_EQ(back.Cell(0, 0).LadderRow, 0);
  EXPECT_EQ(back.Cell(5, 5).Kind, kSfcEmpty);
  EXPECT_EQ(back.intSfcStateRow[3], -1);
  // S3 is both a state and a jump's target and gets 1. S40 is named by a reset alone and gets 2.
  EXPECT_EQ(back.intSfcStateUse[3], 1);
  EXPECT_EQ(back.intSfcStateUse[40], 2);
}

struct BadFile {
  const char* name;
  QByteArray bytes;
  SfcFileRead result;
};

TEST(SfcFileBytes, DamagedFilesChangeNothing) {
  const QByteArray cell = Hex("02000000 0100 00000000 00000000 00000000");
  // The two oversized headers without cells give Oversized, not Short, so the counts are checked
  // before the length. In the BadField cases one field of an otherwise valid cell is out of range:
  // E903 is 1001, and FFFFFFFF is -1.
  const BadFile cases[] = {
      {"shorter than the header", Hex("0100"), SfcFileRead::Short},
      {"fewer cells than the header", Hex("02000100") + cell, SfcFileRead::Short},
      {"151 columns fit, 152 do not", Hex("98000100"), SfcFileRead::Oversized},
      {"194 rows", Hex("0100C200"), SfcFileRead::Oversized},
      {"negative count", Hex("FFFF0100") + cell, SfcFileRead::Oversized},
      {"kind 6", Hex("01000100 06000000 0100 00000000 00000000 00000000"), SfcFileRead::BadField},
      {"state 1001", Hex("01000100 02000000 E903 00000000 00000000 00000000"), SfcFileRead::BadField},
      {"transition 3", Hex("01000100 02000000 0100 03000000 00000000 00000000"), SfcFileRead::BadField},
      {"selective code 7", Hex("01000100 02000000 0100 00000000 07000000 00000000"), SfcFileRead::BadField},
      {"simultaneous code -1", Hex("01000100 02000000 0100 00000000 00000000 FFFFFFFF"), SfcFileRead::BadField},
  };
  for (const BadFile& c : cases) {
    SfcState s;
    ClearSfcChart(s);
    PutState(s, 0, 0, 77);
    // The dump covers the used area, so the counts must take in the cell with S77.
    s.intSfcCols = s.intSfcRows = 1;
    const QString before = ChartDump(s);
    EXPECT_EQ(ReadSfcChartFileBytes(s, c.bytes), c.result) << c.name;
    EXPECT_EQ(ChartDump(s), before) << c.name;
    // Checked apart from the dump, which does not show the ladder row.
    EXPECT_EQ(s.Cell(0, 0).LadderRow, 7) << c.name;
  }
}

class SfcFileCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ClearSfcChart(ed.sfc);
    ed.sfc.intSfcCols = 1;
    ed.sfc.intSfcRows = 2;
    PutState(ed.sfc, 0, 0, 0);
    ed.sfc.Cell(0, 0).Transition = 1;
    PutState(ed.sfc, 0, 1, 20);
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  // A file that cannot be opened reads as empty, so a save that wrote nothing fails the
  // comparison.
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // The directory and the files in it are removed when the fixture goes. The two scripted objects
  // answer the file dialogs and collect the message boxes in place of the user.
  QTemporaryDir dir;
  dialogs::ScriptedProvider files;
  msgbox::ScriptedSink boxes;
  Editor ed;
};

TEST_F(SfcFileCommands, SaveReplacesALongerFileAsAWhole) {
  const QString path = Path("a.sfc");
  {
    // The block closes the file before the command runs, so its 500 bytes are on disk by then.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(500, 'x'));
  }
  files.saveAnswers.append(path);
  mnuSfcFileSave_Click(ed);
  EXPECT_EQ(Read(path), SfcChartFileBytes(ed.sfc));
  // The chart takes 40 bytes. Writing over the start of the older file would leave 460 of its
  // bytes behind them.
  EXPECT_EQ(Read(path).size(), 4 + 2 * 18) << "nothing of the older file stays behind";
  EXPECT_TRUE(boxes.boxes.isEmpty());
  ASSERT_EQ(files.fileRequests.size(), 1);
  EXPECT_EQ(files.fileRequests[0].filter, QStringLiteral("*.sfc|*.sfc"));
}

TEST_F(SfcFileCommands, CancelledOpenKeepsTheChart) {
  const QString before = ChartDump(ed.sfc);
  EXPECT_FALSE(mnuSfcFileOpen_Click(ed));  // the script has no answer: cancel
  EXPECT_EQ(ChartDump(ed.sfc), before);
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(SfcFileCommands, OpenReadsTheFileAndADamagedOneIsRefused) {
  const QString good = Path("good.sfc");
  const QString bad = Path("bad.sfc");
  {
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Hex("01000100 04000000 0500 00000000 00000000 00000000"));
    QFile g(bad);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    // The header promises 5 x 5 cells, which need 450 bytes, and 4 follow.
    g.write(Hex("05000500 04000000"));
  }
  const QString before = ChartDump(ed.sfc);
  files.openAnswers.append(bad);
  EXPECT_FALSE(mnuSfcFileOpen_Click(ed));
  EXPECT_EQ(ChartDump(ed.sfc), before);
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("It's wrong format!"));

  files.openAnswers.append(good);
  EXPECT_TRUE(mnuSfcFileOpen_Click(ed));
  // Kind 4 with number 5 is a reset of S5. The chart has shrunk from two rows to one, so nothing
  // of the old one is left.
  EXPECT_EQ(ChartDump(ed.sfc), QStringLiteral("0: 0:R5"));
  // Still the one box from the damaged file: a successful open shows none.
  EXPECT_EQ(boxes.boxes.size(), 1);
}

}  // namespace
