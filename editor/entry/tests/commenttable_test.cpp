// The device comment table driven as a user drives it: classes chosen and
// typed, the Using filter, cells edited in place, copy, cut and paste
// through the clipboard, the text export against its golden file, OK and
// the ways of leaving without it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/tests/qt_print.h"
#include "editor/core/textids.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/entry/commenttable.h"
#include "editor/entry/entrydialog.h"
#include "editor/entry/entrystate.h"
#include "editor/entry/frmentry_comment_comp2.h"
#include "editor/entry/tests/entrytestbase.h"
#include "editor/files/cnnblockstate.h"
#include "platform/ansicodec.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedprovider.h"
#include "platform/tests/scriptedsink.h"

namespace {

// Runs the comment table dialog against the editor that the fixture prepares and checks grid,
// message boxes and device records. A test opens the dialog, chooses a class to fill the grid,
// then changes cells through the in-place editor, the clipboard actions or the items themselves.
// Those changes stay in the dialog's working copies until OK, so the stored record is read back
// only after closing. Message boxes land in a scripted sink, whose answers have to be queued
// before the click that asks. The last two tests call the storing and paste-planning functions
// with no dialog at all.
int argc_ = 1;
char arg0_[] = "entry_commenttable_tests";
// QApplication keeps using the argument count and vector it was given, so both live at namespace
// scope and outlast every test. The name is a char array because argv needs writable strings.
char* argv_[] = {arg0_, nullptr};

// Fixture whose ladder uses X2, M5, Y0 and Y1, with X1 joined but unused and X2 carrying nickname,
// comment and wiring. Row positions and colours expected below follow from this set, so a change
// here shifts them.
class CommentTableTest : public EntryTestBase {
 protected:
  static void SetUpTestSuite() {
    // The application is created once and kept for the whole process. The check matters because Qt
    // allows a single instance, and another suite in the same program may have made it.
    if (!QApplication::instance()) new QApplication(argc_, argv_);
  }
  CommentTableTest() : EntryTestBase(kModelKY0) {
    ed().devices.intCompUsingCheck = 1;
    DrawLadder(ed(), QStringLiteral("X2 ~ (Y0)\nM5 ~ (Y1)"));
    ed().devices.blnRebuildUsedComps = true;
    ed().devices.blnAssignX[1] = true;  // joined by hand
    SetCompNickname(ed(), QStringLiteral("X2"), QStringLiteral("START"));
    // AccessCompRecord works through the shared strComp fields of ed().devices: Read loads a
    // record into them and Write stores what they hold. The fields are therefore set after this
    // Read and before the Write, or the Read would overwrite them.
    AccessCompRecord(ed(), QStringLiteral("Read"), QStringLiteral("X2"));
    ed().devices.strCompComment = QStringLiteral("Start button");
    ed().devices.strCompWireInfo = QStringLiteral("W12");
    ed().devices.strCompNickName = QStringLiteral("START");
    ed().devices.blnCompAssigned = true;
    AccessCompRecord(ed(), QStringLiteral("Write"), QStringLiteral("X2"));
    // The clipboard outlives a test, so it is emptied here to keep one test's copy out of the next
    // one's paste.
    QApplication::clipboard()->clear();
  }
  // Runs before the base class is torn down, so the dialog goes while the editor it was built on
  // still exists. A test that never opened a dialog leaves the pointer null, which delete accepts.
  ~CommentTableTest() override { delete t_; }

  frmEntry_Comment_Comp2& Open() {
    t_ = new frmEntry_Comment_Comp2(ed());
    t_->show();
    // Focus belongs to the active window. Without this step setFocus would not make a box the
    // application's focus widget, which the typing tests rely on.
    QApplication::setActiveWindow(t_);
    return *t_;
  }
  // A class typed into the class box and Enter.
  void Choose(const QString& text) {
    // The keys go straight to the line edit. Clearing first makes the new class replace the
    // previous one, and Return is what submits it.
    t_->cbCompNum->lineEdit()->setFocus();
    t_->cbCompNum->lineEdit()->clear();
    QTest::keyClicks(t_->cbCompNum->lineEdit(), text);
    QTest::keyClick(t_->cbCompNum->lineEdit(), Qt::Key_Return);
  }
  QTableWidget* Grid() { return t_->MSFlexGrid1; }
  // A position without an item reads as an empty string, so an expected empty cell does not tell a
  // missing item from a blank one.
  QString Cell(int r, int c) {
    const QTableWidgetItem* it = Grid()->item(r, c);
    return it ? it->text() : QString();
  }
  // Gives -1 when the number is not listed, for example when the Using filter leaves it out.
  // Callers pass the result on as a row unchecked, so they must choose a class that lists the
  // number first.
  int RowOf(const QString& number) {
    for (int r = 0; r < Grid()->rowCount(); ++r)
      if (Cell(r, 0) == number) return r;
    return -1;
  }
  QStringList Numbers() {
    QStringList out;
    for (int r = 0; r < Grid()->rowCount(); ++r) out << Cell(r, 0);
    return out;
  }
  // Double click on a cell opens the editor there.
  void Edit(int r, int c) {
    // The handler takes no position and works on the current cell, so that has to be set first. If
    // an editor is still open elsewhere, this call also stores its text in the grid, which several
    // tests use as the click on another cell.
    Grid()->setCurrentCell(r, c);
    t_->MSFlexGrid1_DblClick();
  }
  // Reads the stored record, not the grid, and overwrites the shared strComp fields while doing
  // so. Before OK it therefore still gives the old nickname.
  QString Nick(const QString& device) {
    AccessCompRecord(ed(), QStringLiteral("Read"), device);
    return ed().devices.strCompNickName;
  }
  QString Comment(const QString& device) {
    AccessCompRecord(ed(), QStringLiteral("Read"), device);
    return ed().devices.strCompComment;
  }
  // A QPointer turns null by itself if Qt destroys the dialog first, so the fixture's destructor
  // cannot delete it twice.
  QPointer<frmEntry_Comment_Comp2> t_;
};

TEST_F(CommentTableTest, OpensEmptyAndListsTheChosenClass) {
  Open();
  EXPECT_EQ(t_->windowTitle(), QStringLiteral("Component Information Input"));
  EXPECT_EQ(t_->cbUsing->text(), QStringLiteral("Using"));
  EXPECT_TRUE(t_->cbUsing->isChecked());
  EXPECT_EQ(t_->mnuFileSaveAs->text(), QStringLiteral("Save As..."));
  // ALL plus nine classes, matching the nine letters that the order check further down collects.
  EXPECT_EQ(t_->cbCompNum->count(), 10);
  EXPECT_EQ(t_->cbCompNum->itemText(0), QStringLiteral("ALL"));
  EXPECT_EQ(Grid()->rowCount(), 4);
  for (int r = 0; r < 4; ++r) EXPECT_TRUE(Cell(r, 0).isEmpty());
  EXPECT_TRUE(t_->tbEdit->isHidden());
  EXPECT_EQ(Grid()->horizontalHeaderItem(2)->text(), QStringLiteral("Comment"));

  // Used (X2, Y0, Y1, M5) and joined (X1) numbers only.
  Choose(QStringLiteral("all"));
  EXPECT_EQ(t_->cbCompNum->currentText(), QStringLiteral("ALL"));
  EXPECT_EQ(Numbers(), (QStringList{"X1", "X2", "Y0", "Y1", "M5"}));
  EXPECT_EQ(Grid()->horizontalHeaderItem(3)->text(), QStringLiteral("Wire Info"));
  // Row 1 is X2, because the joined X1 sorts before it at row 0. The colour checks below use the
  // same two rows.
  EXPECT_EQ(Cell(1, 1), QStringLiteral("START"));
  EXPECT_EQ(Cell(1, 2), QStringLiteral("Start button"));
  EXPECT_EQ(Cell(1, 3), QStringLiteral("W12"));
  // X2 was written as assigned and is also used in the ladder, and it shows the used colour. X1 is
  // only joined, so it shows the other one.
  EXPECT_EQ(Grid()->item(1, 0)->background().color(), QColor(0x00, 0xC0, 0xF0));  // used
  EXPECT_EQ(Grid()->item(0, 0)->background().color(), QColor(0xF0, 0x00, 0xF0));  // assigned
  // Cleared: every number, in class order, the others uncoloured.
  QTest::mouseClick(t_->cbUsing, Qt::LeftButton);
  // Clearing the box writes through to the editor's setting at once, without waiting for OK.
  EXPECT_EQ(ed().devices.intCompUsingCheck, 0);
  const QStringList all = Numbers();
  EXPECT_EQ(all.first(), QStringLiteral("X0"));
  EXPECT_EQ(all.last(), QStringLiteral("I060"));
  // Collects the first letter of each run of numbers: X0, X1, Y0 gives XY. A class that came back
  // later in the list would add its letter a second time and fail the comparison. The isEmpty test
  // comes first because back() needs at least one character.
  QString order;
  for (const QString& n : all)
    if (order.isEmpty() || order.back() != n[0]) order += n[0];
  EXPECT_EQ(order, QStringLiteral("XYMSTCDPI"));
  EXPECT_EQ(Grid()->item(0, 0)->background().style(), Qt::NoBrush);
  // X numbers are octal, so X77 is the 64th and the next one would be written X100.
  EXPECT_TRUE(all.contains(QStringLiteral("X77")));
  EXPECT_FALSE(all.contains(QStringLiteral("X100")));
  EXPECT_TRUE(all.contains(QStringLiteral("I100")));
  EXPECT_TRUE(all.contains(QStringLiteral("I600")));
  EXPECT_FALSE(all.contains(QStringLiteral("M9000")));
  // An M class has no wiring header.
  Choose(QStringLiteral("m"));
  EXPECT_TRUE(Grid()->horizontalHeaderItem(3)->text().isEmpty());
}

TEST_F(CommentTableTest, TypedClassScrollsToItsNumber) {
  ed().devices.intCompUsingCheck = 0;
  Open();
  Choose(QStringLiteral("x17"));
  EXPECT_EQ(Cell(Grid()->currentRow(), 0), QStringLiteral("X17"));
  // rowAt(0) is the row at the upper edge of the view, so the number must be scrolled to the top
  // and not merely be visible.
  EXPECT_EQ(Grid()->rowAt(0), RowOf(QStringLiteral("X17")));
  // An unknown class empties the grid. It does not leave the rows of the class shown before.
  Choose(QStringLiteral("Q5"));
  EXPECT_EQ(Grid()->rowCount(), 0);
}

// As the user types: the class box has the focus and gets the keys (the
// combo box hands them to its line edit itself).
TEST_F(CommentTableTest, ClassTypedIntoTheFocusedBoxScrollsToItsNumber) {
  ed().devices.intCompUsingCheck = 0;
  Open();
  // A letter alone goes to the first number of its class, so y lands on Y0 while the box itself
  // just reads Y.
  struct Case { const char* typed; const char* current; } cases[] = {{"x17", "X17"}, {"m100", "M100"}, {"y", "Y0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    t_->cbCompNum->setFocus();
    t_->cbCompNum->lineEdit()->clear();
    // Takes whichever widget really has the focus instead of naming the line edit. The assertion
    // after it stops the test before keys are sent to a null widget.
    QWidget* typing = QApplication::focusWidget();
    ASSERT_NE(typing, nullptr);
    QTest::keyClicks(typing, QString::fromLatin1(c.typed));
    QTest::keyClick(typing, Qt::Key_Return);
    EXPECT_EQ(Cell(Grid()->currentRow(), 0), QString::fromLatin1(c.current));
    EXPECT_EQ(Grid()->rowAt(0), RowOf(QString::fromLatin1(c.current)));
    EXPECT_EQ(t_->cbCompNum->currentText(), QString::fromLatin1(c.typed).toUpper());
  }
}

TEST_F(CommentTableTest, EnterStoresAndMovesToTheNextRow) {
  ed().devices.intCompUsingCheck = 0;
  Open();
  Choose(QStringLiteral("M"));
  Edit(RowOf(QStringLiteral("M3")), 1);
  EXPECT_FALSE(t_->tbEdit->isHidden());
  // This limit counts characters. The limit of 16 bytes is a separate check, since double-byte
  // text can pass this one and still be too wide.
  EXPECT_EQ(t_->tbEdit->maxLength(), 16);
  QTest::keyClicks(t_->tbEdit, QStringLiteral("PUMP"));
  QTest::keyClick(t_->tbEdit, Qt::Key_Return);
  EXPECT_EQ(Cell(RowOf(QStringLiteral("M3")), 1), QStringLiteral("PUMP"));
  // The editor reopened on the next row's nickname.
  EXPECT_FALSE(t_->tbEdit->isHidden());
  EXPECT_EQ(Grid()->currentRow(), RowOf(QStringLiteral("M4")));
  // Typed without another Edit call, which works only because Return has already moved the editor
  // to M4.
  QTest::keyClicks(t_->tbEdit, QStringLiteral("VALVE"));
  // The wiring cell of an M row opens no editor; a click elsewhere stores.
  Edit(RowOf(QStringLiteral("M4")), 3);
  EXPECT_TRUE(t_->tbEdit->isHidden());
  EXPECT_EQ(Cell(RowOf(QStringLiteral("M4")), 1), QStringLiteral("VALVE"));
  EXPECT_EQ(Nick(QStringLiteral("M3")), QString());  // not before OK
  // Cleared so that the flag found set further down can only come from OK.
  ed().doc.blnModified = false;
  t_->cbOK->click();
  EXPECT_EQ(Nick(QStringLiteral("M3")), QStringLiteral("PUMP"));
  EXPECT_EQ(Nick(QStringLiteral("M4")), QStringLiteral("VALVE"));
  EXPECT_TRUE(ed().doc.blnModified);
  EXPECT_TRUE(sink_.boxes.isEmpty());
}

TEST_F(CommentTableTest, WideNicknameIsRedAndCutWhenLeft) {
  // The code page decides how many bytes a character takes, so it is set before the dialog
  // measures anything. It is shared by the whole process and is put back at the end of the test.
  ansi::SetCurrent(ansi::CodePage::Traditional);
  Open();
  Choose(QStringLiteral("x"));
  const int r = RowOf(QStringLiteral("X2"));
  Edit(r, 1);
  // Sixteen characters of two bytes each make 32 bytes: within the editor's 16 characters, but
  // twice the 16 bytes a nickname may take.
  const QString wide(16, QChar(0x4E2D));
  t_->tbEdit->setText(wide);
  EXPECT_TRUE(EntryDialogBase::IsRed(t_->tbEdit));
  QTest::keyClick(t_->tbEdit, Qt::Key_Return);
  EXPECT_FALSE(t_->tbEdit->isHidden());  // Enter refused
  EXPECT_EQ(Cell(r, 1), QStringLiteral("START"));
  // Leaving the editor stores it cut to 16 bytes, with the cut message.
  Edit(r, 2);
  // The grid cell still shows all 16 characters after the message. The cut shows in the record
  // after OK, which holds 8 characters, or 16 bytes.
  EXPECT_EQ(Cell(r, 1), wide);
  ASSERT_EQ(sink_.boxes.size(), 1);
  EXPECT_TRUE(sink_.boxes[0].text.startsWith(QStringLiteral("Length is over 16! (")));
  t_->cbOK->click();
  EXPECT_EQ(Nick(QStringLiteral("X2")), QString(8, QChar(0x4E2D)));
  ansi::SetCurrent(ansi::CodePage::Western);
}

TEST_F(CommentTableTest, CopyAndPasteBackChangesNothing) {
  Open();
  Choose(QStringLiteral("all"));
  Grid()->setCurrentCell(0, 1);
  // The range is given as top, left, bottom, right: rows 0 and 1, columns 1 to 3.
  Grid()->setRangeSelected(QTableWidgetSelectionRange(0, 1, 1, 3), true);
  QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
  const QString text = QApplication::clipboard()->text();
  // X1 has three empty cells and so gives two tabs. Each row ends in CR LF, the last one included,
  // and pasting must not take that final break for a further row.
  EXPECT_EQ(text, QStringLiteral("\t\t\r\nSTART\tStart button\tW12\r\n"));
  const QStringList before = Numbers();
  QStringList cells;
  for (int r = 0; r < Grid()->rowCount(); ++r)
    for (int c = 0; c < 4; ++c) cells << Cell(r, c);
  Grid()->setCurrentCell(0, 1);
  QTest::keyClick(Grid(), Qt::Key_V, Qt::ControlModifier);
  QStringList after;
  for (int r = 0; r < Grid()->rowCount(); ++r)
    for (int c = 0; c < 4; ++c) after << Cell(r, c);
  EXPECT_EQ(after, cells);
  EXPECT_TRUE(sink_.boxes.isEmpty());
  t_->cbOK->click();
  EXPECT_EQ(Nick(QStringLiteral("X2")), QStringLiteral("START"));
  EXPECT_EQ(Comment(QStringLiteral("X2")), QStringLiteral("Start button"));
}

TEST_F(CommentTableTest, TabsAndLineBreaksKeepTheRecords) {
  Open();
  Choose(QStringLiteral("x"));
  const int r = RowOf(QStringLiteral("X2"));
  Grid()->item(r, 2)->setText(QStringLiteral("a\tb\r\nc"));
  Grid()->setCurrentCell(r, 1);
  Grid()->setRangeSelected(QTableWidgetSelectionRange(r, 1, r, 3), true);
  t_->mnuCopy->trigger();
  // The tab becomes one blank, and CR and LF become one blank each, hence two blanks before the c.
  // Left as they were, they would split the comment into further cells and rows when pasted.
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("START\ta b  c\tW12\r\n"));
  EXPECT_EQ(CommentPasteCells(QApplication::clipboard()->text()).front().size(), 3);
}

TEST_F(CommentTableTest, PasteOutOfRange) {
  Open();
  Choose(QStringLiteral("all"));
  const int last = Grid()->rowCount() - 1;
  const struct {
    const char* text;
    bool firstWritten;
  } cases[] = {{"one\r\ntwo", true}, {"one\r\ntwo\r\n", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Put back in each round, because the first case overwrites the cell with one.
    Grid()->item(last, 1)->setText(QStringLiteral("old"));
    sink_.boxes.clear();
    QApplication::clipboard()->setText(QString::fromLatin1(c.text));
    Grid()->setCurrentCell(last, 1);
    t_->mnuPaste->trigger();
    EXPECT_EQ(Boxes(), QStringList{GetResText(kTextOutRange)});
    // Both texts need a row below the last one and are refused. Without the closing line break the
    // first line is still written, with it nothing is.
    EXPECT_EQ(Cell(last, 1), c.firstWritten ? QStringLiteral("one") : QStringLiteral("old"));
    // A refused paste must leave the grid shown, the same as one that runs through.
    EXPECT_TRUE(Grid()->isVisible());
  }
  // Four cells from the nickname column do not fit.
  sink_.boxes.clear();
  // From column 1 the cells would go to columns 1 to 4, but the last column is 3. As this is the
  // first line, not even a is written.
  QApplication::clipboard()->setText(QStringLiteral("a\tb\tc\td"));
  Grid()->setCurrentCell(0, 1);
  t_->mnuPaste->trigger();
  EXPECT_EQ(Boxes(), QStringList{GetResText(kTextOutRange)});
  EXPECT_EQ(Cell(0, 1), QString());
  // An empty clipboard changes nothing.
  sink_.boxes.clear();
  QApplication::clipboard()->clear();
  t_->mnuPaste->trigger();
  EXPECT_TRUE(sink_.boxes.isEmpty());
  EXPECT_EQ(Cell(0, 1), QString());
  EXPECT_TRUE(Grid()->isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(CommentTableTest, PastedWiringOfAnMRowIsNotStored) {
  Open();
  Choose(QStringLiteral("M"));
  const int r = RowOf(QStringLiteral("M5"));
  QApplication::clipboard()->setText(QStringLiteral("NICK\tnote\tW9"));
  Grid()->setCurrentCell(r, 1);
  t_->mnuPaste->trigger();
  // The grid takes the pasted wiring text although an M row has no editor for that column. It is
  // dropped on the way to the record, as the last check shows.
  EXPECT_EQ(Cell(r, 3), QStringLiteral("W9"));
  t_->cbOK->click();
  AccessCompRecord(ed(), QStringLiteral("Read"), QStringLiteral("M5"));
  EXPECT_EQ(ed().devices.strCompNickName, QStringLiteral("NICK"));
  EXPECT_EQ(ed().devices.strCompComment, QStringLiteral("note"));
  EXPECT_TRUE(ed().devices.strCompWireInfo.isEmpty());
}

TEST_F(CommentTableTest, CancelAsksAndNoKeepsTheEdits) {
  Open();
  Choose(QStringLiteral("x"));
  const int r = RowOf(QStringLiteral("X2"));
  Edit(r, 1);
  // The first key replaces the old nickname: the cell later reads X, not STARTX.
  QTest::keyClicks(t_->tbEdit, QStringLiteral("X"));
  // Cancel stores the open edit first, then asks.
  sink_.Answer(msgbox::No);
  t_->cbCancel->click();
  ASSERT_EQ(sink_.boxes.size(), 1);
  EXPECT_EQ(sink_.boxes[0].text, GetResText(kTextQuitChangedAsk));
  EXPECT_EQ(sink_.boxes[0].style, msgbox::YesNo | msgbox::Exclamation);
  EXPECT_TRUE(t_->isVisible());
  EXPECT_EQ(Cell(r, 1), QStringLiteral("X"));
  sink_.Answer(msgbox::Yes);
  t_->cbCancel->click();
  EXPECT_FALSE(t_->isVisible());
  EXPECT_EQ(Nick(QStringLiteral("X2")), QStringLiteral("START"));
  EXPECT_FALSE(ed().doc.blnModified);
}

TEST_F(CommentTableTest, EscOnAFirstEditClosesAtOnce) {
  Open();
  Choose(QStringLiteral("x"));
  Edit(RowOf(QStringLiteral("X2")), 1);
  QTest::keyClicks(t_->tbEdit, QStringLiteral("OTHER"));
  // Unlike Cancel, Esc does not store the open edit first. Nothing counts as changed, so no
  // question is asked.
  QTest::keyClick(t_->tbEdit, Qt::Key_Escape);
  EXPECT_FALSE(t_->isVisible());
  EXPECT_EQ(t_->result(), QDialog::Rejected);
  EXPECT_TRUE(sink_.boxes.isEmpty());
  EXPECT_EQ(Nick(QStringLiteral("X2")), QStringLiteral("START"));
}

TEST_F(CommentTableTest, OkWithoutEditsWritesNothing) {
  Open();
  Choose(QStringLiteral("all"));
  ed().doc.blnModified = false;
  t_->cbOK->click();
  EXPECT_EQ(t_->result(), QDialog::Accepted);
  EXPECT_FALSE(ed().doc.blnModified);
  EXPECT_EQ(Nick(QStringLiteral("X2")), QStringLiteral("START"));
}

TEST_F(CommentTableTest, CutEmptiesAndStores) {
  Open();
  Choose(QStringLiteral("x"));
  const int r = RowOf(QStringLiteral("X2"));
  Grid()->setCurrentCell(r, 2);
  // Delete works as a cut: the text goes to the clipboard, closed by CR LF even for a single cell,
  // and only the selected cell is emptied.
  QTest::keyClick(Grid(), Qt::Key_Delete);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Start button\r\n"));
  EXPECT_TRUE(Cell(r, 2).isEmpty());
  // The cut counts as a change: OK writes the table and marks the project.
  ed().doc.blnModified = false;
  t_->cbOK->click();
  EXPECT_TRUE(ed().doc.blnModified);
  EXPECT_TRUE(Comment(QStringLiteral("X2")).isEmpty());
  EXPECT_EQ(Nick(QStringLiteral("X2")), QStringLiteral("START"));
}

TEST_F(CommentTableTest, SelectAllLeavesTheNumbers) {
  Open();
  Choose(QStringLiteral("all"));
  t_->mnuSelectAll->trigger();
  const auto ranges = Grid()->selectedRanges();
  ASSERT_EQ(ranges.size(), 1);
  // Column 0 stays out of the selection, so copying or cutting from it does not touch the device
  // numbers.
  EXPECT_EQ(ranges[0].leftColumn(), 1);
  EXPECT_EQ(ranges[0].rightColumn(), 3);
  EXPECT_EQ(ranges[0].topRow(), 0);
  EXPECT_EQ(ranges[0].bottomRow(), Grid()->rowCount() - 1);
}

TEST_F(CommentTableTest, TextExportMatchesTheGoldenFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  Open();
  Choose(QStringLiteral("all"));
  // A comment with a TAB and a line break stays one cell on one row.
  Grid()->item(RowOf(QStringLiteral("Y0")), 2)->setText(QStringLiteral("two\tparts\r\nlines"));
  // Answers the file dialog in place of a user, so it must exist before the save action is
  // triggered.
  dialogs::ScriptedProvider files;
  files.saveAnswers << dir.filePath(QStringLiteral("table"));
  t_->mnuFileSaveAs->trigger();
  // The name was answered without an extension, and the export is expected to end in .txt.
  QFile out(dir.filePath(QStringLiteral("table.txt")));
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  QFile golden(QStringLiteral(KELVO_ENTRY_GOLDEN_DIR "/comment_table_all.txt"));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  // Compares raw bytes, so line ends and encoding count as well. A change to the fixture's ladder
  // or to the X2 record changes the export and needs a matching golden file.
  EXPECT_EQ(out.readAll(), golden.readAll());
}

TEST(CommentTableModel, StoreRowPlacesEveryClass) {
  auto e = std::make_unique<Editor>();
  e->model.lngPlcType = kModelKY1;
  // The model is set before the table is loaded, so the working copy is filled for the right
  // device ranges.
  SetPlcType(*e, kModelKY1);
  CommentWork w;
  LoadCommentTable(*e, w);
  msgbox::ScriptedSink sink;
  // The index is the position inside the class array. X17 is octal, 1*8+7 = 15, while M100 and
  // D8000 are decimal and used as they stand. Interrupts are spread over three arrays: I300 goes
  // by its hundreds digit to 3, I700 to 1, and I040 to 3, one less than its tens digit.
  const struct {
    const char* number;
    int cls;
    int index;
  } cases[] = {{"X17", kCmtX, 15}, {"Y0", kCmtY, 0}, {"M100", kCmtM, 100}, {"S20", kCmtS, 20}, {"T5", kCmtT, 5},
               {"C235", kCmtC, 235}, {"D8000", kCmtD, 8000}, {"P63", kCmtP, 63}, {"I300", kCmtIX, 3},
               {"I700", kCmtIT, 1}, {"I040", kCmtIC, 3}};
  for (const auto& c : cases) {
    // The same nickname goes to all eleven numbers and no box appears, so this step does not
    // object to duplicates. The line break at the end of the comment is dropped.
    StoreCompRow(*e, w, QString::fromLatin1(c.number), QStringLiteral("n"), QStringLiteral("c\r\n"),
                 QStringLiteral("w"));
    EXPECT_EQ(w.strCmtWork[static_cast<size_t>(c.cls)][static_cast<size_t>(c.index)], QStringLiteral("c")) << c.number;
  }
  EXPECT_EQ(w.strWireWorkX[15], QStringLiteral("w"));
  // Y0 was stored with wiring text and has index 0 too, so an entry here would mean that Y wiring
  // had slipped into the X array.
  EXPECT_TRUE(w.strWireWorkX[0].isEmpty());
  // Nicknames go to the editor's own work arrays, not into the CommentWork that takes comments and
  // wiring, so StoreCompRow needs both objects.
  EXPECT_EQ(e->cnn.strNickWorkIC[3], QStringLiteral("n"));
  // An unknown class or an empty number stores nothing.
  StoreCompRow(*e, w, QStringLiteral("Q1"), QStringLiteral("n"), QStringLiteral("q"), QString());
  StoreCompRow(*e, w, QString(), QStringLiteral("n"), QStringLiteral("q"), QString());
  EXPECT_TRUE(sink.boxes.isEmpty());
  // Only this call carries the working copy into the device records. Before it, reading D8000
  // would not give the new comment.
  StoreComments(*e, w);
  AccessCompRecord(*e, QStringLiteral("Read"), QStringLiteral("D8000"));
  EXPECT_EQ(e->devices.strCompComment, QStringLiteral("c"));
}

}  // namespace

namespace {

TEST(CommentPastePlanTest, CellsInsideTheTable) {
  // A table of 5 rows; columns number, nickname, comment, wiring.
  struct Case {
    const char* text;
    int row, col;
    bool refused;
    std::vector<std::pair<int, int>> cells;  // (row, column) in order
  };
  // A refusal can still leave cells to write. In the fourth case a goes to (0,2), b to (1,2) and c
  // to (1,3), and d would need column 4, so three cells remain. Four cells on the first line leave
  // none. Empty text or a negative position gives an empty plan without a refusal.
  const Case cases[] = {
      {"a\tb\r\nc\r\n", 1, 1, false, {{1, 1}, {1, 2}, {2, 1}}},
      {"a\tb\tc", 0, 1, false, {{0, 1}, {0, 2}, {0, 3}}},
      {"a\tb\tc\td", 0, 1, true, {}},             // the first line runs past the columns
      {"a\r\nb\tc\td\te", 0, 2, true, {{0, 2}, {1, 2}, {1, 3}}},  // a later line: cut there
      {"one\r\ntwo", 4, 1, true, {{4, 1}}},
      {"one\r\ntwo\r\n", 4, 1, true, {}},
      {"one\r\ntwo\r\nthree", 4, 1, true, {}},
      {"", 0, 1, false, {}},
      {"x", -1, 1, false, {}},
      {"x", 0, -1, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts as the opposite of the expected value, so the check fails if the function leaves the
    // flag unset.
    bool refused = !c.refused;
    std::vector<std::pair<int, int>> cells;
    for (const CommentPasteCell& cell : CommentPastePlan(QString::fromLatin1(c.text), c.row, c.col, 5, refused))
      cells.emplace_back(cell.row, cell.col);
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(cells, c.cells);
  }
  bool refused = true;
  const std::vector<CommentPasteCell> cells = CommentPastePlan(QStringLiteral("NICK\tnote\r\n"), 2, 1, 5, refused);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].text, QStringLiteral("NICK"));
  EXPECT_EQ(cells[1].text, QStringLiteral("note"));
  EXPECT_FALSE(refused);
}

}  // namespace
