// The instruction list window driven as a user drives it: the lines it
// shows, lines typed, edited, overwritten and deleted with the keyboard,
// and the close question with the construction of the ladder from the
// edited list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/restext.h"
#include "editor/core/tests/qt_print.h"
#include "editor/core/textids.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/entry/entrystate.h"
#include "editor/entry/frminstlist.h"
#include "editor/entry/instlist.h"
#include "editor/entry/tests/entrytestbase.h"
#include "editor/ladderview/viewstate.h"
#include "editor/translate/construct.h"
#include "editor/translate/constructstate.h"
#include "editor/translate/translate.h"
#include "editor/translate/translatestate.h"
#include "platform/messagebox.h"

namespace {

int argc_ = 1;
char arg0_[] = "entry_instlist_tests";
char* argv_[] = {arg0_, nullptr};

const QString kBlankStep(8, u' ');

class InstListTest : public EntryTestBase {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc_, argv_);
  }
  InstListTest() : EntryTestBase(kModelKY1) {}
  ~InstListTest() override { delete win_; }

  // The ladder drawn and translated; the window opened on it.
  frmInstList& Open(const QString& picture) {
    DrawLadder(ed(), picture);
    ParseLadder(ed());
    return OpenOnList();
  }
  frmInstList& OpenOnList() {
    win_ = new frmInstList(ed());
    win_->show();
    QApplication::setActiveWindow(win_);
    win_->List1->setFocus();
    return *win_;
  }
  // A line typed on the list and Enter.
  void TypeLine(const QString& text) {
    QTest::keyClicks(win_->List1, text.left(1));
    QTest::keyClicks(win_->Text1, text.mid(1));
    QTest::keyClick(win_->Text1, Qt::Key_Return);
  }
  QStringList Lines() const { return win_->ListLines(); }
  // The grid as text: element codes and texts row by row.
  static QStringList Grid(const Editor& e, int rows) {
    QStringList out;
    for (int r = 0; r < rows; ++r) {
      QString line;
      for (int c = 0; c < 10; ++c) {
        const typLadderCell& cell = e.ladder.udtContactCells[c][r];
        line += QString::number(cell.code) + u':' + cell.component + u' ';
      }
      const typLadderRow& o = e.ladder.udtOcfCells[r];
      line += QString::number(o.code) + u':' + o.operand + u':' + o.instruction;
      out << line;
    }
    return out;
  }
  QPointer<frmInstList> win_;
};

TEST_F(InstListTest, ShowsStepsInAnEightCharacterField) {
  frmInstList& w = Open(QStringLiteral("X0 ~ (Y0)"));
  EXPECT_TRUE(ed().view.blnInstListOpen);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Instruction List"));
  EXPECT_EQ(w.Panels[1]->text(), QStringLiteral("Insert"));
  EXPECT_EQ(w.Panels[2]->text(), QStringLiteral("Row: 0"));
  const QStringList lines = Lines();
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("0       LD     X0"));
  EXPECT_EQ(lines[1], QStringLiteral("1       OUT    Y0 "));
  EXPECT_EQ(lines.last(), QString());
  // Without a translation that matches the grid the step fields are blank.
  ed().doc.blnParsingOK = false;
  EXPECT_EQ(InstListLine(ed(), 0), kBlankStep + QStringLiteral("LD     X0"));
  EXPECT_EQ(InstListLines(ed()).size(), lines.size());
  w.close();
  EXPECT_FALSE(ed().view.blnInstListOpen);
}

TEST(InstListModel, EditedLinesAndEditTexts) {
  const struct {
    const char* text;
    const char* line;
  } built[] = {{"ld x1", "        LD     X1"},
               {"end", "        END"},
               {"mov k1 d0", "        MOV    K1 D0"},
               {"mov  k1", "        MOV     K1"},  // an empty word: an extra blank
               {"dmovp d0 d2", "        DMOVP  D0 D2"}};
  for (const auto& c : built) EXPECT_EQ(EditedInstListLine(QString::fromLatin1(c.text)), QString::fromLatin1(c.line));
  EXPECT_EQ(InstListEditText(QStringLiteral("12      MOV    K1   D0")), QStringLiteral("MOV K1 D0"));
  EXPECT_EQ(InstListEditText(QStringLiteral("        LD     X0 ")), QStringLiteral("LD X0 "));
  EXPECT_EQ(InstListMnemonic(QStringLiteral("3       MPS")), QStringLiteral("MPS"));
  EXPECT_TRUE(MpsMppBalanced({QStringLiteral("        MPS"), QStringLiteral("        MRD"), QStringLiteral("        MPP")}));
  EXPECT_FALSE(MpsMppBalanced({QStringLiteral("        MPS"), QStringLiteral("        MRD"), QStringLiteral("        MPP"),
                               QStringLiteral("        MPP")}));
}

TEST_F(InstListTest, TypedLineGoesFirstOrIsRefused) {
  Open(QStringLiteral("X0 ~ (Y0)"));
  win_->List1->setCurrentRow(-1);
  TypeLine(QStringLiteral("ld x1"));
  EXPECT_TRUE(sink_.boxes.isEmpty()) << Boxes().join(u'|').toStdString();
  EXPECT_TRUE(win_->Text1->isHidden());
  EXPECT_EQ(Lines()[0], kBlankStep + QStringLiteral("LD     X1"));
  EXPECT_EQ(Lines()[1], QStringLiteral("0       LD     X0"));

  // A line that does not assemble: 8638, the box stays open with the text.
  const int count = static_cast<int>(Lines().size());
  TypeLine(QStringLiteral("ld q5"));
  EXPECT_EQ(Boxes(), QStringList{GetResText(kTextInstructionError)});
  EXPECT_FALSE(win_->Text1->isHidden());
  EXPECT_EQ(win_->Text1->text(), QStringLiteral("ld q5"));
  EXPECT_EQ(Lines().size(), count);
  // Escape hides it without a change.
  QTest::keyClick(win_->Text1, Qt::Key_Escape);
  EXPECT_TRUE(win_->Text1->isHidden());
  EXPECT_EQ(Lines().size(), count);
}

TEST_F(InstListTest, InsertOverwriteAndDoubleClickEdits) {
  Open(QStringLiteral("X0 ~ (Y0)"));
  // Insert mode: before the selected line.
  win_->List1->setCurrentRow(1);
  TypeLine(QStringLiteral("and x2"));
  EXPECT_EQ(Lines()[1], kBlankStep + QStringLiteral("AND    X2"));
  EXPECT_EQ(Lines()[2], QStringLiteral("1       OUT    Y0 "));
  // Insert toggles overwrite: the selected line is replaced.
  QTest::keyClick(win_->List1, Qt::Key_Insert);
  EXPECT_EQ(win_->Panels[1]->text(), QStringLiteral("Overwrite"));
  win_->List1->setCurrentRow(1);
  TypeLine(QStringLiteral("ani x3"));
  EXPECT_EQ(Lines()[1], kBlankStep + QStringLiteral("ANI    X3"));
  EXPECT_EQ(Lines()[2], QStringLiteral("1       OUT    Y0 "));
  // A selected empty line is never replaced: the new line goes before it.
  const int last = static_cast<int>(Lines().size()) - 1;
  win_->List1->setCurrentRow(last);
  TypeLine(QStringLiteral("end"));
  EXPECT_EQ(Lines()[last], kBlankStep + QStringLiteral("END"));
  EXPECT_EQ(Lines().last(), QString());
  // Back to insert mode; a double click edits the line in place.
  QTest::keyClick(win_->List1, Qt::Key_Insert);
  EXPECT_EQ(win_->Panels[1]->text(), QStringLiteral("Insert"));
  win_->List1->setCurrentRow(0);
  win_->List1_DblClick();
  EXPECT_FALSE(win_->Text1->isHidden());
  EXPECT_EQ(win_->Text1->text(), QStringLiteral("LD X0"));
  // Enter without a change only closes the box.
  QTest::keyClick(win_->Text1, Qt::Key_Return);
  EXPECT_EQ(Lines()[0], QStringLiteral("0       LD     X0"));
  win_->List1_DblClick();
  win_->Text1->setText(QStringLiteral("LDI X0"));
  QTest::keyClick(win_->Text1, Qt::Key_Return);
  EXPECT_EQ(Lines()[0], kBlankStep + QStringLiteral("LDI    X0"));
  EXPECT_EQ(Lines()[1], kBlankStep + QStringLiteral("ANI    X3"));
}

TEST_F(InstListTest, DownOnTheLastLineAppendsAnEmptyLine) {
  Open(QStringLiteral("X0 ~ (Y0)"));
  const int count = static_cast<int>(Lines().size());
  win_->List1->setCurrentRow(count - 1);
  QTest::keyClick(win_->List1, Qt::Key_Down);
  EXPECT_EQ(Lines().size(), count + 1);
  EXPECT_EQ(win_->Panels[2]->text(), QStringLiteral("Row: %1").arg(count - 1));
  QTest::keyClick(win_->List1, Qt::Key_Up);
  EXPECT_EQ(win_->Panels[2]->text(), QStringLiteral("Row: %1").arg(count));
}

TEST_F(InstListTest, UnbalancedMpsKeepsTheWindowOpen) {
  for (int i = 0; i < 4; ++i) ed().prog.strILLines[static_cast<size_t>(i)].clear();
  Open(QStringLiteral("X0 ~ (Y0)"));
  const QStringList grid = Grid(ed(), 4);
  win_->List1->setCurrentRow(0);
  for (const char* l : {"mpp", "mpp", "mrd", "mps"}) {
    win_->List1->setCurrentRow(0);
    TypeLine(QString::fromLatin1(l));
  }
  sink_.Answer(msgbox::Yes);
  win_->close();
  ASSERT_FALSE(win_.isNull());
  EXPECT_TRUE(win_->isVisible());
  ASSERT_EQ(sink_.boxes.size(), 2);
  EXPECT_EQ(sink_.boxes[0].text, GetResText(kTextIlChangedConstructAsk));
  EXPECT_EQ(sink_.boxes[0].style, msgbox::YesNoCancel);
  EXPECT_EQ(sink_.boxes[0].title, QStringLiteral("Instruction List"));
  EXPECT_EQ(sink_.boxes[1].text, GetResText(kTextMpsMppMismatch));
  EXPECT_EQ(ed().construct.intConstructError, -1);
  EXPECT_EQ(Grid(ed(), 4), grid);  // nothing constructed
}

TEST_F(InstListTest, CloseQuestionCancelAndNo) {
  Open(QStringLiteral("X0 ~ (Y0)\nX1 ~ (Y1)"));
  const QStringList grid = Grid(ed(), 4);
  win_->List1->setCurrentRow(0);
  QTest::keyClick(win_->List1, Qt::Key_Delete);
  sink_.Answer(msgbox::Cancel);
  win_->close();
  ASSERT_FALSE(win_.isNull());
  EXPECT_TRUE(win_->isVisible());
  sink_.Answer(msgbox::No);
  win_->close();
  QApplication::processEvents();
  EXPECT_TRUE(win_.isNull() || !win_->isVisible());
  EXPECT_EQ(sink_.boxes.size(), 2);
  EXPECT_EQ(Grid(ed(), 4), grid);
  EXPECT_FALSE(ed().view.blnInstListOpen);
}

TEST_F(InstListTest, UnchangedCloseAsksNothing) {
  Open(QStringLiteral("X0 ~ (Y0)"));
  win_->close();
  EXPECT_TRUE(sink_.boxes.isEmpty());
  EXPECT_FALSE(ed().view.blnInstListOpen);
}

// Yes constructs the ladder from the edited list: the grid equals the one
// a construction from the same instruction list gives.
TEST_F(InstListTest, YesRebuildsTheLadderFromTheEditedList) {
  Open(QStringLiteral("X0 ~ (Y0)"));
  win_->List1->setCurrentRow(2);  // before the trailing empty line
  TypeLine(QStringLiteral("ld x1"));
  TypeLine(QStringLiteral("out y1"));
  ed().doc.blnModified = false;
  sink_.Answer(msgbox::Yes);
  win_->close();
  QApplication::processEvents();
  EXPECT_TRUE(win_.isNull() || !win_->isVisible());
  EXPECT_EQ(Boxes(), QStringList{GetResText(kTextIlChangedConstructAsk)});
  EXPECT_TRUE(ed().doc.blnModified);
  EXPECT_EQ(ed().construct.intConstructError, 0);
  EXPECT_EQ(IlLines(ed()), (QStringList{QStringLiteral("LD     X0"), QStringLiteral("OUT    Y0 "),
                                        QStringLiteral("LD     X1"), QStringLiteral("OUT    Y1 ")}));

  auto fresh = std::make_unique<Editor>();
  fresh->model.lngPlcType = kModelKY1;
  SetPlcType(*fresh, kModelKY1);
  fresh->doc.strFileState = QStringLiteral("New");
  const QStringList il{QStringLiteral("LD X0"), QStringLiteral("OUT Y0"), QStringLiteral("LD X1"),
                       QStringLiteral("OUT Y1")};
  for (qsizetype i = 0; i < il.size(); ++i) fresh->prog.strILLines[static_cast<size_t>(i)] = il[i];
  ConstructLadder(*fresh, true);
  ASSERT_EQ(fresh->construct.intConstructError, 0);
  EXPECT_EQ(Grid(ed(), 6), Grid(*fresh, 6));
}

// A failed Yes keeps the window; the next close's No rebuilds the ladder of
// the opening list.
TEST_F(InstListTest, NoAfterAFailedYesRestoresTheOpeningLadder) {
  Open(QStringLiteral("X0 ~ (Y0)"));
  const QStringList grid = Grid(ed(), 4);
  win_->List1->setCurrentRow(0);
  TypeLine(QStringLiteral("out y5"));  // an output before any contact
  sink_.Answer(msgbox::Yes);
  win_->close();
  ASSERT_FALSE(win_.isNull());
  EXPECT_TRUE(win_->isVisible());
  EXPECT_NE(ed().construct.intConstructError, 0);
  sink_.boxes.clear();
  sink_.Answer(msgbox::No);
  win_->close();
  QApplication::processEvents();
  EXPECT_TRUE(win_.isNull() || !win_->isVisible());
  EXPECT_EQ(Boxes(), QStringList{GetResText(kTextIlChangedConstructAsk)});
  EXPECT_EQ(ed().construct.intConstructError, 0);
  EXPECT_EQ(Grid(ed(), 4), grid);
}

// A list longer than the instruction list holds is refused with a message
// and changes nothing.
TEST_F(InstListTest, TooLongListIsRefused) {
  DrawLadder(ed(), QStringLiteral("X0 ~ (Y0)"));
  ParseLadder(ed());
  const std::vector<QString> before = ed().prog.strILLines;
  QStringList lines;
  for (int i = 0; i <= kILLines; ++i) lines << kBlankStep + QStringLiteral("NOP");
  lines << QString();
  EXPECT_EQ(ConstructFromInstList(ed(), lines), InstListBuild::TooLong);
  ASSERT_EQ(sink_.boxes.size(), 1);
  EXPECT_EQ(sink_.boxes[0].style, msgbox::Exclamation);
  EXPECT_TRUE(ed().prog.strILLines == before);
  EXPECT_FALSE(InstListFits(lines, kILLines));
  // The list's empty lines at its end do not count.
  lines.removeLast();
  lines.removeLast();
  EXPECT_TRUE(InstListFits(lines, kILLines));
  lines << QString() << QString();
  EXPECT_TRUE(InstListFits(lines, kILLines));
}

}  // namespace

namespace {

// A pop-up over the ladder editor: the window goes when its list loses the
// focus to another window while no line is edited, and stays while one is.
TEST_F(InstListTest, LosingTheFocusClosesTheWindow) {
  QWidget other;
  other.show();
  Open(QStringLiteral("X0 ~ (Y0)"));
  // An open line edit keeps it.
  QTest::keyClicks(win_->List1, QStringLiteral("L"));
  ASSERT_FALSE(win_->Text1->isHidden());
  QApplication::setActiveWindow(&other);
  other.setFocus();
  QApplication::processEvents();
  ASSERT_FALSE(win_.isNull());
  EXPECT_TRUE(win_->isVisible());
  // Back, the edit given up, and away again: the window closes.
  QApplication::setActiveWindow(win_);
  win_->List1->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(win_->Text1->isHidden());
  QApplication::setActiveWindow(&other);
  other.setFocus();
  for (int i = 0; i < 50 && !win_.isNull() && win_->isVisible(); ++i) QApplication::processEvents();
  EXPECT_TRUE(win_.isNull() || !win_->isVisible());
  EXPECT_FALSE(ed().view.blnInstListOpen);
  EXPECT_TRUE(sink_.boxes.isEmpty());
}

}  // namespace
