// The print dialog's five printout kinds, the title page dialog and the
// print preview, driven offscreen as a user does; printouts go to PDF files.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>

#include "editor/print/tests/atpreview.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/tests/test_app.h"
#include "editor/core/textids.h"
#include "editor/editing/editstate.h"
#include "editor/files/projectstate.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/ladderview/viewstate.h"
#include "editor/print/printpreview.h"
#include "editor/print/printwindows.h"
#include "editor/print/tests/printdialogwindow.h"
#include "editor/print/tests/printfixture.h"
#include "editor/print/titledialog.h"
#include "editor/sfc/sfcchart.h"
#include "editor/sfc/sfcstate.h"
#include "platform/settings.h"
#include "platform/tests/unwritablesettings.h"

namespace {

class PrintDialogTest : public PrintTest {
 protected:
  void SetUp() override {
    TestApp<QApplication>();
    PrintTest::SetUp();
    ASSERT_TRUE(dir_.isValid());
    qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toLocal8Bit());
    QString picture = picture_;
    for (int i = 0; i < 40 && picture_.isEmpty(); ++i)
      picture += QStringLiteral("X%1 /X%2 ~ (Y%1)\n").arg(i % 64).arg((i + 1) % 64);
    Draw(picture);
    printing_ = std::make_unique<ProgramPrinting>(ed(), nullptr);
    printing_->Printer().setOutputFormat(QPrinter::PdfFormat);
  }
  void TearDown() override {
    printing_.reset();
    PrintTest::TearDown();
  }
  frmPrintSetting3& Open() {
    printing_->ShowPrintDialog();
    return *PrintDialogWindow();
  }
  QString Pdf(const char* name) {
    const QString path = dir_.filePath(QString::fromLatin1(name));
    printing_->Printer().setOutputFileName(path);
    return path;
  }
  QString Stored(const char* key) {
    return settings::GetSetting(ProgramTitle(), QStringLiteral("Print"), QString::fromLatin1(key), QStringLiteral("-"));
  }
  QTemporaryDir dir_;
  std::unique_ptr<ProgramPrinting> printing_;
  // The ladder drawn before each case; empty: 40 networks of two contacts
  // and a coil.
  QString picture_;
};

TEST_F(PrintDialogTest, EachKindShowsItsControls) {
  frmPrintSetting3& d = Open();
  EXPECT_EQ(d.SSTab1->currentIndex(), 0);
  EXPECT_FALSE(d.SSTab1->isTabVisible(4));  // no step ladder, no SFC tab
  struct Row {
    int tab;
    bool range, markArea, duplex, orientation, right, bottom;
  };
  const Row rows[] = {
      {0, true, true, true, true, true, true},
      {1, false, false, false, false, false, false},
      {2, true, false, true, true, false, true},
      {3, true, false, true, true, false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.tab);
    d.SSTab1->setCurrentIndex(r.tab);
    EXPECT_EQ(print().intPrintKind, r.tab + 1);
    EXPECT_EQ(d.fraRange->isVisibleTo(&d), r.range);
    EXPECT_EQ(d.optPrintRange[2]->isVisibleTo(&d), r.markArea);
    EXPECT_EQ(d.fraDuplex->isVisibleTo(&d), r.duplex);
    EXPECT_EQ(d.obOrientation[0]->isEnabled(), r.orientation);
    EXPECT_EQ(d.txtMargin[2]->isEnabled(), r.right);
    EXPECT_EQ(d.txtMargin[3]->isEnabled(), r.bottom);
    EXPECT_TRUE(d.txtMargin[0]->isEnabled());
  }
  // The stored defaults, with a right margin of 0 raised to the box's
  // least value (the printer's border).
  d.SSTab1->setCurrentIndex(1);
  EXPECT_EQ(d.txtMargin[0]->value(), 20);
  EXPECT_EQ(d.txtMargin[2]->value(), d.txtMargin[2]->minimum());
  d.SSTab1->setCurrentIndex(2);
  EXPECT_TRUE(d.obOrientation[1]->isChecked());  // the resource list is landscape
  EXPECT_TRUE(d.fraRange->title().startsWith(GetResText(kTextPrintRangeTotal)));
}

TEST_F(PrintDialogTest, AMarkAreaLeftOnTheLadderTabGivesAllOnAListTab) {
  ed().ladder.blnLineMark = true;
  ed().ladder.intMarkRowFrom = 2;
  ed().ladder.intMarkRowTo = 3;
  frmPrintSetting3& d = Open();
  d.optPrintRange[2]->click();
  EXPECT_EQ(print().intPrintStartRow, 2);
  d.SSTab1->setCurrentIndex(3);
  EXPECT_TRUE(d.optPrintRange[1]->isChecked());
  // Back on the ladder the range is the whole program.
  d.SSTab1->setCurrentIndex(0);
  EXPECT_EQ(print().intPrintStartRow, 0);
}

TEST_F(PrintDialogTest, TheTitlePagePrintsItsCopiesAndRefusesAFrameWiderThanThePaper) {
  frmPrintSetting3& d = Open();
  d.SSTab1->setCurrentIndex(1);
  d.vsbCopies->setValue(2);
  d.txtMargin[0]->setValue(25);
  const QString path = Pdf("title.pdf");
  d.cmdPrint->click();
  EXPECT_EQ(PdfPages(path), 2);
  EXPECT_EQ(Stored("PT_Left"), QStringLiteral("25"));
  EXPECT_EQ(Stored("Ref_Left"), QStringLiteral("-"));  // unchanged kinds are not written
  EXPECT_EQ(Stored("ReverseEven"), QStringLiteral("1"));

  d.txtMargin[0]->setValue(d.txtMargin[0]->maximum());
  const QString wide = Pdf("wide.pdf");
  d.cmdPrint->click();
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, GetResText(kTextOverRightMargins));
  EXPECT_FALSE(QFile::exists(wide));
}

// Print settings the settings file cannot keep hold for this run and are
// said, with the reason, once a print or preview, over the print window;
// the printout is made all the same.
TEST_F(PrintDialogTest, PrintSettingsThatCannotBeSavedAreSaidOnceAPrintOverTheWindow) {
  frmPrintSetting3& d = Open();
  d.SSTab1->setCurrentIndex(1);
  boxes_.boxes.clear();
  const UnwritableSettings unwritable;
  ASSERT_TRUE(unwritable.Moved());
  const QString said = GetResText(kTextSettingsNotSaved) + unwritable.Reason();
  const struct {
    const char* what;
    int margin;
    std::function<void()> act;
  } cases[] = {
      {"a print", 25, [&] {
         const QString path = Pdf("title.pdf");
         d.cmdPrint->click();
         EXPECT_EQ(PdfPages(path), 1);
       }},
      {"another print", 26, [&] {
         const QString path = Pdf("again.pdf");
         d.cmdPrint->click();
         EXPECT_EQ(PdfPages(path), 1);
       }},
      {"a preview", 27, [&] {
         bool shown = false;
         AtPreview user([&](frmPrintPreview& pv) {
           shown = true;
           pv.close();
         });
         d.cmdPreview->click();
         EXPECT_TRUE(shown);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.boxes.clear();
    d.txtMargin[0]->setValue(c.margin);
    c.act();
    ASSERT_EQ(boxes_.boxes.size(), 1);
    EXPECT_EQ(boxes_.boxes[0].text, said);
    EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);
    EXPECT_EQ(boxes_.boxes[0].owner, &d);
    EXPECT_EQ(print().kinds[size_t(kPrintTitle)].mm[0], c.margin);
  }
  EXPECT_FALSE(unwritable.KeptText(ProgramTitle()).contains("PT_Left"));
}

TEST_F(PrintDialogTest, TheListKindsPrintTheirPages) {
  frmPrintSetting3& d = Open();
  for (int tab : {2, 3}) {
    SCOPED_TRACE(tab);
    d.SSTab1->setCurrentIndex(tab);
    const int total = print().intTotalPages;
    ASSERT_GE(total, 1);
    const QString path = Pdf(tab == 2 ? "resources.pdf" : "crossref.pdf");
    d.cmdPrint->click();
    EXPECT_EQ(PdfPages(path), total);
  }
}

TEST_F(PrintDialogTest, ASecondPrintOrPreviewDuringARunIsRefused) {
  frmPrintSetting3& d = Open();
  const QString path = Pdf("once.pdf");
  // The user clicks Print and Preview again at once: the clicks wait among
  // the window events, which the run lets through between its rows.
  bool duringRun = false;
  QMetaObject::invokeMethod(
      &d,
      [&] {
        duringRun = print().blnPrinting;
        d.cmdPrint->click();
        d.cmdPreview->click();
      },
      Qt::QueuedConnection);
  d.cmdPrint->click();
  EXPECT_TRUE(duringRun) << "the second clicks came while the pages were printed";
  EXPECT_EQ(PdfPages(path), print().intPrintPageCount);
  EXPECT_TRUE(d.cmdPrint->isEnabled());
  EXPECT_FALSE(print().blnPrinting);
}

// During a print the dialog's Exit button reads "Cancel printing"; a click
// on it is seen after the row being printed, the run stops there and the
// dialog stays open for the next print.
TEST_F(PrintDialogTest, CancelPrintingStopsTheRunAndTheDialogStaysOpen) {
  frmPrintSetting3& d = Open();
  const QString path = Pdf("cancelled.pdf");
  QString caption;
  QMetaObject::invokeMethod(
      &d,
      [&] {
        caption = d.cmdCancel->text();
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
      },
      Qt::QueuedConnection);
  QTest::mouseClick(d.cmdPrint, Qt::LeftButton);
  EXPECT_EQ(caption, GetResText(kTextCancelPrinting));
  const int cancelledPages = PdfPages(path);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.cmdCancel->text(), GetResText(kTextExit));
  EXPECT_TRUE(d.cmdPrint->isEnabled());
  EXPECT_FALSE(print().blnPrinting);
  EXPECT_FALSE(printRun().blnPrintCancel);
  // The next print runs whole.
  const QString again = Pdf("again.pdf");
  d.cmdPrint->click();
  ASSERT_GE(print().intPrintPageCount, 2);
  EXPECT_EQ(PdfPages(again), print().intPrintPageCount);
  EXPECT_LT(cancelledPages, 2) << "the cancelled run printed no page after the first";
}

TEST_F(PrintDialogTest, TheLadderPreviewZoomsAndPages) {
  frmPrintSetting3& d = Open();
  bool shown = false;
  AtPreview user([&](frmPrintPreview& pv) {
    shown = true;
    EXPECT_EQ(pv.intZoomMode, 1);
    EXPECT_FLOAT_EQ(printRun().sngZoom, FitLadderNormalZoom(pv.sngBaseTwips));
    EXPECT_FLOAT_EQ(printRun().sngTwips, printRun().sngZoom * pv.sngBaseTwips);
    EXPECT_EQ(pv.intPageCount, print().intTotalPages);
    EXPECT_FALSE(pv.Picture1->pixmap().isNull());
    const qint64 drawn = pv.Picture1->pixmap().cacheKey();
    // Normal: Page Down shows the next page, Page Up the one before.
    EXPECT_EQ(pv.VScroll1->pageStep(), 2);
    QTest::keyClick(pv.Picture1, Qt::Key_PageDown);
    EXPECT_EQ(pv.VScroll1->value(), 2);
    EXPECT_EQ(pv.intCurPage, 2);
    EXPECT_NE(pv.Picture1->pixmap().cacheKey(), drawn) << "page 2 is drawn";
    QTest::keyClick(pv.Picture1, Qt::Key_PageUp);
    EXPECT_EQ(pv.VScroll1->value(), 0);
    QTest::keyClick(pv.Picture1, Qt::Key_PageUp);
    EXPECT_EQ(pv.VScroll1->value(), 0);
    // A click: 100 %, half a page each Page Down.
    QTest::mouseClick(pv.Picture1, Qt::LeftButton);
    EXPECT_EQ(pv.intZoomMode, 3);
    EXPECT_FLOAT_EQ(printRun().sngZoom, 1.0f);
    EXPECT_EQ(pv.VScroll1->pageStep(), 1);
    // The lower half of page 1: the sheet moves up, nothing is redrawn.
    const qint64 before = pv.Picture1->pixmap().cacheKey();
    QTest::keyClick(pv.Picture1, Qt::Key_PageDown);
    EXPECT_EQ(pv.VScroll1->value(), 1);
    EXPECT_EQ(pv.Picture1->pixmap().cacheKey(), before);
    EXPECT_LT(pv.Picture2->y(), 0);
    QTest::keyClick(pv.Picture1, Qt::Key_PageDown);
    EXPECT_EQ(pv.intCurPage, 2);
    // Back to Normal: the top half of the page shown.
    QTest::mouseClick(pv.Picture1, Qt::LeftButton);
    EXPECT_EQ(pv.intZoomMode, 1);
    EXPECT_EQ(pv.VScroll1->value() % 2, 0);
    QTest::keyClick(pv.Picture1, Qt::Key_Escape);
  });
  ASSERT_GE(print().intTotalPages, 2);
  d.cmdPreview->click();
  EXPECT_TRUE(shown);
  EXPECT_EQ(printRun().objPrintTarget, nullptr);
}

// A self-holding output, a timer, a box and END: five rows.
class LadderPreviewLinesTest : public PrintDialogTest {
 protected:
  LadderPreviewLinesTest() { picture_ = QStringLiteral("X0 X1 ~ (Y0)\nY0 |.\nX2 ~ (T0 K50)\nM0 ~ [MOV K10 D0]\n~ [END]\n"); }
};

// The page the preview shows, grabbed from its window, with the ladder's
// geometry in drawing units.
struct ShownLadderPage {
  QImage image;
  double scale = 1;  // pixels a drawing unit
  double left = 0, top = 0, rowHeight = 31;

  // Inked: a line's pixel, the silver of a 3D groove among them.
  bool Dark(int x, int y) const {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 224;
  }
  int X(double units) const { return int(std::floor(units * scale)); }
  double RowTop(int r) const { return top + r * rowHeight; }
  // Some pixel of the column lies in the band of row r's rung (units 17 to
  // 20 below the row's top: the flat line and the 3D groove).
  bool OnRung(int x, int r) const {
    for (int y = X(RowTop(r) + 17) - 1; y <= int(std::ceil((RowTop(r) + 20) * scale)); ++y)
      if (Dark(x, y)) return true;
    return false;
  }
  // A contact's bar: a dark column (give or take a pixel) over most of the
  // 16 units below the device name.
  bool Bar(int x, int r) const {
    int dark = 0;
    for (int y = X(RowTop(r) + 12); y <= X(RowTop(r) + 28); ++y) dark += Dark(x - 1, y) || Dark(x, y) || Dark(x + 1, y);
    return dark >= int(12 * scale);
  }
  // Follows row r's rung from the bus bar (the first inked column from
  // units 42 to 45) to x to (units): the line may break only between the
  // two bars of a contact. Answers the column reached.
  int Follow(int r, double to) const {
    int x = X(left + 42);
    while (x < X(left + 45) && !OnRung(x, r)) ++x;
    const int end = X(to);
    while (x < end) {
      if (OnRung(x, r)) {
        ++x;
        continue;
      }
      int gap = x;
      while (gap < end && !OnRung(gap, r)) ++gap;
      if (gap - x > int(std::ceil(10 * scale)) + 1 || !Bar(x - 1, r) || !Bar(gap, r)) return x;
      x = gap;
    }
    return x;
  }
  // The bus bar's band holds a dark pixel on every pixel row from the
  // first row's top to the last row's bottom.
  bool BusBarWhole(int rows) const {
    for (int y = int(std::ceil(top * scale)); y < X(RowTop(rows)); ++y) {
      bool dark = false;
      for (int x = X(left + 42) - 1; x <= X(left + 45) + 1 && !dark; ++x) dark = Dark(x, y);
      if (!dark) return false;
    }
    return true;
  }
};

// The preview shows every line of the page as printed, at Normal and at
// 100 %, flat and in 3D: each rung runs from the bus bar to its output or
// branch, broken only inside its contacts, and the bus bar is whole.
TEST_F(LadderPreviewLinesTest, ThePreviewKeepsEveryRungAndBarAtBothZooms) {
  frmPrintSetting3& d = Open();
  for (bool look3D : {false, true}) {
    SCOPED_TRACE(look3D ? "3D" : "flat");
    d.chkPrint3D->setChecked(look3D);
    int checked = 0;
    AtPreview user([&](frmPrintPreview& pv) {
      for (const char* zoom : {"Normal", "100%"}) {
        SCOPED_TRACE(zoom);
        QApplication::processEvents();
        const LadderViewState& v = ed().view;
        ShownLadderPage page;
        page.image = pv.Picture1->grab().toImage();
        page.scale = printRun().sngTwips / 15.0;
        page.left = print().intPL_Left;
        page.top = print().intPL_Top;
        page.rowHeight = v.intRowHeight;
        ASSERT_FALSE(page.image.isNull());
        const double firstCell = page.left + v.intFirstCellX, coil = firstCell + 10 * v.intColPitch + 8;
        // Where each row's rung ends: at the coil or box, the self-holding
        // contact's at its branch at the second cell.
        const double ends[] = {coil, firstCell + v.intColPitch, coil, coil, coil};
        for (int r = 0; r < 5; ++r) {
          SCOPED_TRACE(r);
          EXPECT_GE(page.Follow(r, ends[r]), page.X(ends[r]) - 1)
              << "the rung stops short of " << page.X(ends[r]) << " at scale " << page.scale;
        }
        EXPECT_TRUE(page.BusBarWhole(5));
        ++checked;
        QTest::mouseClick(pv.Picture1, Qt::LeftButton);  // Normal -> 100 %, then back
      }
      QTest::keyClick(pv.Picture1, Qt::Key_Escape);
    });
    d.cmdPreview->click();
    EXPECT_EQ(checked, 2);
  }
}

TEST_F(PrintDialogTest, ALadderTooSmallToShowIsNotPreviewed) {
  // A narrow sheet: the widest row gets fewer than 3.8 twips a unit.
  printing_->Printer().setPageSize(QPageSize(QSizeF(40, 100), QPageSize::Millimeter));
  frmPrintSetting3& d = Open();
  d.chkPrint3D->setChecked(true);
  const bool view3D = ed().view.bln3D;
  bool shown = false;
  AtPreview user([&](frmPrintPreview& pv) {
    shown = true;
    QTest::keyClick(pv.Picture1, Qt::Key_Escape);
  });
  d.cmdPreview->click();
  EXPECT_FALSE(shown);
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("Too small! It can not preview!"));
  EXPECT_EQ(ed().view.bln3D, view3D);  // the ladder view keeps its own display
}

TEST_F(PrintDialogTest, TheTitlePreviewPrintsNowAndPrintsAll) {
  frmPrintSetting3& d = Open();
  d.SSTab1->setCurrentIndex(1);
  d.vsbCopies->setValue(3);
  const QString now = Pdf("now.pdf");
  bool shown = false;
  AtPreview user([&](frmPrintPreview& pv) {
    shown = true;
    EXPECT_FLOAT_EQ(pv.sngBaseTwips, 15.0f);
    EXPECT_GT(printRun().sngZoom, 0.2f);
    EXPECT_LT(printRun().sngZoom, 1.0f);
    // Something is drawn on the page surface.
    const QImage img = pv.Picture1->pixmap().toImage();
    const QRgb background = img.pixel(img.width() - 1, img.height() - 1);
    bool inked = false;
    for (int y = 0; y < img.height() && !inked; y += 2)
      for (int x = 0; x < img.width() && !inked; x += 2) inked = img.pixel(x, y) != background;
    EXPECT_TRUE(inked);
    const float zoom = printRun().sngZoom;
    pv.mnuPrintNow->trigger();
    EXPECT_FLOAT_EQ(printRun().sngZoom, zoom);  // the preview stays as it was
    EXPECT_TRUE(pv.isVisible());
    printing_->Printer().setOutputFileName(dir_.filePath(QStringLiteral("all.pdf")));
    pv.mnuPrint->trigger();  // prints and closes
  });
  d.cmdPreview->click();
  EXPECT_TRUE(shown);
  EXPECT_EQ(PdfPages(now), 3);  // the page shown: all three copies
  EXPECT_EQ(PdfPages(dir_.filePath(QStringLiteral("all.pdf"))), 3);
}

TEST_F(PrintDialogTest, TheSfcKindPrintsAndPreviewsItsChart) {
  // A program with step ladder, and a chart of 50 states in one column.
  DrawLadderRow(ed(), QStringLiteral("S:S20 ~ (Y0)"), 45);
  ed().ladder.intLadderLength = 47;
  ClearSfcChart(ed().sfc);
  ed().sfc.intCharH = 16;
  ed().sfc.intSfcRows = 50;
  ed().sfc.intSfcCols = 1;
  for (int r = 0; r < 50; ++r) {
    ed().sfc.Cell(0, r).Kind = kSfcState;
    ed().sfc.Cell(0, r).StateNo = static_cast<int16_t>(100 + r);
    ed().sfc.Cell(0, r).Linked = -1;
  }
  frmPrintSetting3& d = Open();
  ASSERT_TRUE(d.SSTab1->isTabVisible(4));
  d.SSTab1->setCurrentIndex(4);
  EXPECT_EQ(print().intPrintKind, 5);
  EXPECT_TRUE(d.fraRows_PerPage_Sfc->isVisibleTo(&d));
  EXPECT_EQ(d.txtRows_PerPage_Sfc->value(), 40);
  EXPECT_EQ(print().intTotalPages, 2);
  d.txtRows_PerPage_Sfc->setValue(20);
  EXPECT_EQ(print().intTotalPages, 3);
  const QString path = Pdf("sfc.pdf");
  d.cmdPrint->click();
  EXPECT_EQ(PdfPages(path), 3);
  EXPECT_EQ(Stored("SFC_RowsPerPage"), QStringLiteral("20"));

  bool shown = false;
  AtPreview user([&](frmPrintPreview& pv) {
    shown = true;
    EXPECT_EQ(pv.intPageCount, 3);
    float twips = 0;
    EXPECT_FLOAT_EQ(printRun().sngZoom, FitSfcZoom(0.45f, pv.sngBaseTwips, twips));
    EXPECT_GE(printRun().sngTwips, 2.51f);
    QTest::keyClick(pv.Picture1, Qt::Key_Escape);
  });
  d.cmdPreview->click();
  EXPECT_TRUE(shown);
}

TEST_F(PrintDialogTest, EditTitlePageStoresCutTextsWithoutMarkingTheProject) {
  ed().doc.blnModified = false;
  bool shown = false;
  QMetaObject::invokeMethod(
      qApp,
      [&] {
        auto* t = qobject_cast<frmPrintTitle*>(QApplication::activeModalWidget());
        ASSERT_NE(t, nullptr);
        shown = true;
        EXPECT_EQ(t->txtPgmConcept[0]->text(), QStringLiteral("1."));
        EXPECT_FALSE(t->txtYear->isEnabled());
        t->txtFields[0]->clear();
        QTest::keyClicks(t->txtFields[0], QString(40, QLatin1Char('P')));
        EXPECT_EQ(t->txtFields[0]->text().size(), 32);
        t->txtFields[4]->setText(QStringLiteral("Kelvo Works"));
        t->cbOk->click();
      },
      Qt::QueuedConnection);
  printing_->ShowCoverPageDialog();
  EXPECT_TRUE(shown);
  EXPECT_EQ(ed().project.strPrintTitles[0], QString(32, QLatin1Char('P')));
  EXPECT_EQ(ed().project.strPrintTitles[4], QStringLiteral("Kelvo Works"));
  EXPECT_FALSE(ed().doc.blnModified);

  // Cancel keeps the stored texts.
  QMetaObject::invokeMethod(
      qApp,
      [&] {
        auto* t = qobject_cast<frmPrintTitle*>(QApplication::activeModalWidget());
        ASSERT_NE(t, nullptr);
        t->txtFields[4]->setText(QStringLiteral("Other"));
        t->cbCancelPrint->click();
      },
      Qt::QueuedConnection);
  printing_->ShowCoverPageDialog();
  EXPECT_EQ(ed().project.strPrintTitles[4], QStringLiteral("Kelvo Works"));
}


// Page 1 of the cross reference printout begins with the heading row, and a
// second layout lists every use once.
TEST_F(PrintDialogTest, TheCrossReferencePrintoutBeginsWithItsHeadingRow) {
  ed().doc.strProjectFile = dir_.filePath(QStringLiteral("conveyor.PLC"));
  frmPrintSetting3& d = Open();
  d.SSTab1->setCurrentIndex(3);
  const PreviewPrintout printout = d.KindPrintout();
  const int16_t pages = printout.layout();
  EXPECT_EQ(printout.layout(), pages) << "laid out again, the list is not doubled";
  printRun().objPrintTarget = &target_;
  ASSERT_TRUE(printout.drawPage(1));
  target_.NewPage();
  const std::vector<QString> texts = target_.Texts(0);
  ASSERT_GE(texts.size(), 9u);
  const std::vector<QString> expected = {QStringLiteral("conveyor.PLC"), GetResText(kTextDrive), GetResText(kTextNumber),
                                         GetResText(kTextNickname),               GetResText(kTextRow), GetResText(kTextCol),
                                         GetResText(kTextStep),               QStringLiteral("D32"), GetResText(kTextRemark)};
  EXPECT_EQ(std::vector<QString>(texts.begin(), texts.begin() + 9), expected);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), GetResText(kTextDrive)), 1) << "one heading row";
}

// The print dialog's page count is the count the footers print and the
// PDF holds, also where the ladder prints at a reduced scale.
TEST_F(PrintDialogTest, TheDialogsPageCountIsThePrintoutsPageCount) {
  QString picture;
  for (int i = 0; i < 150; ++i)
    picture += QStringLiteral("X%1 /X%2 X3 X4 X5 X6 X7 X10 ~ (Y%1)\n").arg(i % 8).arg((i + 1) % 8);
  DrawLadder(ed(), picture, 40);
  ed().ladder.intLadderLength = 191;
  frmPrintSetting3& d = Open();
  // Landscape, nicknames, and tall margins: the scale of the printout is far
  // from 15 twips a unit.
  d.chkPrintComment->setChecked(true);
  d.obOrientation[1]->click();
  d.txtMargin[1]->setValue(45);
  d.txtMargin[3]->setValue(45);
  const QRegularExpression total(QStringLiteral("(\\d+)"));
  const QRegularExpressionMatch m = total.match(d.fraRange->title());
  ASSERT_TRUE(m.hasMatch()) << d.fraRange->title().toStdString();
  const int shown = m.captured(1).toInt();
  ASSERT_GT(shown, 5);
  const QString path = Pdf("ladder.pdf");
  d.cmdPrint->click();
  EXPECT_EQ(print().intTotalPages, shown) << "the footers' page total";
  EXPECT_EQ(PdfPages(path), shown);
}

}  // namespace
