// The ladder window offscreen: a fixture project drawn inside the main
// window's multi-document area, its view model compared cell by cell with a
// golden dump and its picture with a golden image, scrolling through the
// whole grid by keys and wheel, the scroll bars, closing and the saved place.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextStream>
#include <QToolButton>
#include <QWheelEvent>

#include "editor/core/ladder.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "editor/ladderview/frm16x12.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/tests/gridpicture.h"
#include "editor/ladderview/tests/ladderfixture.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"
#include "platform/settings.h"
#include "editor/core/tests/programfonts.h"
#include "editor/core/tests/test_app.h"
#include "platform/tests/scriptedsink.h"

namespace {


QString GoldenPath(const QString& file) { return QStringLiteral(LADDERVIEW_GOLDEN_DIR "/") + file; }
bool UpdateGolden() { return qEnvironmentVariableIsSet("KELVO_UPDATE_GOLDEN"); }

QString Hex(int32_t c) { return QStringLiteral("%1").arg(static_cast<uint32_t>(c) & 0xFFFFFF, 6, 16, QChar('0')); }

QString LabelText(const lv::ViewLabel& l, bool withSize = true) {
  QString s = QStringLiteral("'%1' %2/%3").arg(QString(l.caption).replace(QStringLiteral("\r\n"), QStringLiteral("|")),
                                                Hex(l.foreColor), Hex(l.backColor));
  s += QStringLiteral(" @%1,%2").arg(l.left).arg(l.top);
  if (withSize) s += QStringLiteral(" %1x%2").arg(l.width).arg(l.height);
  if (!l.opaque) s += QStringLiteral(" clear");
  if (l.border) s += QStringLiteral(" border");
  return s;
}

QString ImageText(const lv::ViewImage& m) {
  return QStringLiteral("%1:%2 @%3,%4 %5x%6")
      .arg(static_cast<int>(m.list))
      .arg(m.picture)
      .arg(m.left)
      .arg(m.top)
      .arg(m.width)
      .arg(m.height);
}

// What every visible cell of the view shows: one line per control that is
// visible (auto-sized labels without their size, which follows the font).
QString DumpViewModel(const LadderViewState& v) {
  const lv::LadderControls& c = v.ctl;
  QString out;
  QTextStream s(&out);
  s << "rows " << v.intRowsShown << " height " << v.intRowHeight << "\n";
  for (int r = 0; r < v.intRowsShown; ++r) {
    if (c.lblStepNum[r].visible) s << "step " << r << " " << LabelText(c.lblStepNum[r]) << "\n";
    if (c.imgMother[r].visible) s << "bus " << r << " " << ImageText(c.imgMother[r]) << "\n";
    for (int k = 0; k < 10; ++k) {
      const int i = r * 10 + k;
      s << "cell " << r << "," << k;
      if (c.imgConnectType_Contact[i].visible) s << " link " << ImageText(c.imgConnectType_Contact[i]);
      if (c.imgCompType[i].visible) s << " pic " << ImageText(c.imgCompType[i]);
      if (c.lblCompNum[i].visible) s << " num " << LabelText(c.lblCompNum[i]);
      if (c.lblCompName[i].visible) s << " name " << LabelText(c.lblCompName[i]);
      if (c.lblCompName[i + 360].visible) s << " name2 " << LabelText(c.lblCompName[i + 360]);
      s << "\n";
    }
    s << "out " << r;
    if (c.imgConnectType_OCF[r].visible) s << " link " << ImageText(c.imgConnectType_OCF[r]);
    if (c.imgCompType_OCF[r].visible) s << " pic " << ImageText(c.imgCompType_OCF[r]);
    if (c.shapeOut[r].visible)
      s << " oval @" << c.shapeOut[r].left << "," << c.shapeOut[r].top << " " << c.shapeOut[r].width << "x"
        << c.shapeOut[r].height << " " << Hex(c.shapeOut[r].borderColor) << "/" << Hex(c.shapeOut[r].fillColor);
    if (c.lblCompNum_OCF[r].visible) s << " num " << LabelText(c.lblCompNum_OCF[r]);
    if (c.lblKD_Fun_OCF[r].visible) s << " kd " << LabelText(c.lblKD_Fun_OCF[r]);
    if (c.lblCompName_OCF[r].visible) s << " name " << LabelText(c.lblCompName_OCF[r], false);
    if (c.lblCompName_OCF[r + 36].visible) s << " name2 " << LabelText(c.lblCompName_OCF[r + 36]);
    if (c.lblCompName_D[r].visible) s << " regname " << LabelText(c.lblCompName_D[r], false);
    s << "\n";
  }
  return out;
}

// Pixels whose colour differs by more than a small amount in any channel.
int DifferentPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height() + 1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > 48 || std::abs(qGreen(p) - qGreen(q)) > 48 || std::abs(qBlue(p) - qBlue(q)) > 48)
        ++n;
    }
  return n;
}

class LadderWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp<QApplication>();
    settings::DeleteSetting(QStringLiteral("Brenvistakorn"), QStringLiteral("Settings"));
    ed_ = MakeViewEditor();
    EXPECT_TRUE(UseProgramFonts(*ed_)) << "the interface fonts are not installed";
    fwd_ = std::make_unique<ViewForward>(*ed_);
    main_ = std::make_unique<QMainWindow>();
    mdi_ = new QMdiArea(main_.get());
    main_->setCentralWidget(mdi_);
    main_->resize(1200, 1000);
    main_->show();
  }
  void TearDown() override {
    delete frm_;
    main_.reset();
    fwd_.reset();
  }
  Editor& ed() { return *ed_; }
  lv::LadderControls& ctl() { return ed_->view.ctl; }

  // Creates the window in the area with a client of width x height pixels.
  void Open(int width, int height) {
    frm_ = new frm16x12(*ed_, mdi_);
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(frm_->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->show();
    QApplication::processEvents();
    ResizeClient(width, height);
  }
  // Opens the window with a client that shows the given number of whole
  // rows above the horizontal scroll bar and the page tabs.
  void OpenForRows(int width, int rows) {
    Open(width, 400);
    ResizeClient(width, rows * ed_->view.intRowHeight + frm_->HScroll1->sizeHint().height() +
                            frm_->SSTab1->sizeHint().height());
  }
  // Gives the open window a client of width x height pixels.
  void ResizeClient(int width, int height) {
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(frm_->parentWidget());
    ASSERT_NE(sub, nullptr);
    const QSize chrome = sub->size() - frm_->size();
    sub->setGeometry(0, 0, width + chrome.width(), height + chrome.height());
    QApplication::processEvents();
    ASSERT_EQ(frm_->size(), QSize(width, height));
  }
  void Redraw() {
    int16_t first = 0;
    Show_VisualObject_InForm(*ed_, first);
    QApplication::processEvents();
  }

  std::unique_ptr<Editor> ed_;
  std::unique_ptr<ViewForward> fwd_;
  std::unique_ptr<QMainWindow> main_;
  QMdiArea* mdi_ = nullptr;
  frm16x12* frm_ = nullptr;
  msgbox::ScriptedSink boxes_;
};

TEST_F(LadderWindowTest, FixtureProjectViewModelAndPicture) {
  BuildFixtureLadder(ed(), *fwd_);
  ed().view.blnFlagComment = true;
  ed().view.bln3D = true;
  OpenForRows(1000, 13);
  Form_Layout_And_Show(ed(), 0);
  Form_Resize(ed());
  Redraw();
  EXPECT_EQ(ed().view.intRowsShown, 13);
  EXPECT_EQ(frm_->objectName(), QStringLiteral("frm16x12"));
  EXPECT_TRUE(frm_->isVisible());

  // Spot checks of the view model.
  const lv::LadderControls& c = ctl();
  EXPECT_EQ(c.lblCompNum[10].caption, QStringLiteral("X0"));
  EXPECT_EQ(c.imgCompType[10].picture, 1);
  EXPECT_EQ(c.imgCompType[11].picture, 2);
  EXPECT_EQ(c.lblCompName[10].caption, QStringLiteral("StartBut"));
  EXPECT_EQ(c.lblCompName[370].caption, QStringLiteral("ton"));
  EXPECT_EQ(c.imgConnectType_Contact[11].picture, 1 + 2 + 4);  // X1 with the branch below
  EXPECT_EQ(c.imgConnectType_Contact[21].picture, 2);          // the branch joining from above
  EXPECT_EQ(c.imgCompType[31].picture, 3);
  EXPECT_EQ(c.imgCompType[41].picture, 4);
  EXPECT_EQ(c.imgCompType[42].picture, 7);
  EXPECT_EQ(c.imgCompType[50].picture, 5);
  EXPECT_EQ(c.lblCompName[51].caption, QStringLiteral(" >=      D0       K100"));
  EXPECT_EQ(c.lblKD_Fun_OCF[0].caption, QString());
  EXPECT_EQ(c.lblCompNum_OCF[0].caption, QStringLiteral("Pump station: start and stop with seal-in"));
  EXPECT_EQ(c.lblCompNum_OCF[0].left, 45);
  EXPECT_EQ(c.lblCompNum_OCF[0].width, 602);
  EXPECT_TRUE(c.shapeOut[1].visible);
  EXPECT_EQ(c.lblKD_Fun_OCF[3].caption, QStringLiteral("K50"));
  EXPECT_EQ(c.lblKD_Fun_OCF[4].caption, QStringLiteral("SET"));
  EXPECT_EQ(c.lblKD_Fun_OCF[6].caption, QStringLiteral("MOV K10\r\n     D0"));
  EXPECT_EQ(c.lblKD_Fun_OCF[6].width, 60);
  EXPECT_EQ(c.lblKD_Fun_OCF[7].caption, QStringLiteral("ADD D0\r\n     D1\r\n     D2"));
  EXPECT_EQ(c.lblKD_Fun_OCF[7].height, 43);
  EXPECT_EQ(c.lblCompName_OCF[7].caption, QStringLiteral("Speed\r\n\r\n\r\n"));
  EXPECT_EQ(c.imgConnectType_OCF[7].picture, 1 + 2 + 4);
  EXPECT_EQ(c.imgConnectType_OCF[8].picture, 1 + 1 + 4);
  EXPECT_EQ(c.imgCompType_OCF[9].picture, 10);
  EXPECT_EQ(c.imgCompType[100].picture, 9);
  EXPECT_TRUE(c.lblCompName_D[10].visible);
  EXPECT_EQ(c.lblCompName_D[10].caption, QStringLiteral("Preset"));
  EXPECT_EQ(c.lblStepNum[1].caption, QStringLiteral("2"));
  EXPECT_EQ(c.lblStepNum[6].foreColor, 0xFF0000);
  EXPECT_EQ(c.lblStepNum[7].foreColor, 0x0000FF);
  EXPECT_EQ(c.lblStepNum[2].caption, QString());
  // The cursor goes to X0 and shows it in the cursor colours.
  EXPECT_EQ(ed().view.intCursorCell, 0);
  int16_t cell = 10;
  MoveCursorToContact(ed(), cell);
  EXPECT_EQ(c.lblCompNum[10].backColor, 0x800000);
  EXPECT_EQ(c.imgCompType[10].picture, 11);
  EXPECT_EQ(ed().view.strStatusRow, QStringLiteral("Row:1"));

  // Every visible cell against the golden dump.
  const QString dump = DumpViewModel(ed().view);
  const QString dumpPath = GoldenPath(QStringLiteral("fixture_viewmodel.txt"));
  if (UpdateGolden()) {
    QFile f(dumpPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    f.write(dump.toUtf8());
  }
  QFile golden(dumpPath);
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly | QIODevice::Text)) << dumpPath.toStdString();
  const QStringList want = QString::fromUtf8(golden.readAll()).split(u'\n');
  const QStringList got = dump.split(u'\n');
  ASSERT_EQ(got.size(), want.size());
  for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;

  // The picture against the golden image, with a small tolerance.
  const QImage grabbed = GridPicture(*frm_).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(grabbed.size(), frm_->size());
  // The golden image was taken of a window 38 pixels taller than its
  // thirteen rows; a window whose bar and tab strip are thicker is taller by
  // as much, and its top of the golden image's size is compared.
  const QImage picture = grabbed.copy(0, 0, 1000, 13 * 55 + 38);
  const QString imagePath = GoldenPath(QStringLiteral("fixture_3d_names.png"));
  if (UpdateGolden()) {
    ASSERT_TRUE(picture.save(imagePath));
  }
  const QImage want2 = QImage(imagePath).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(want2.isNull()) << imagePath.toStdString();
  const int differing = DifferentPixels(picture, want2);
  if (differing > picture.width() * picture.height() / 200)
    picture.save(QDir::temp().filePath(QStringLiteral("ladderview_fixture_actual.png")));
  EXPECT_LE(differing, picture.width() * picture.height() / 200);

  // The painted picture shows the view background and the cursor colour.
  const QRgb background = picture.pixel(5, 5);
  EXPECT_EQ(qRed(background), 0xC0);
  const QRect cursorCell(ctl().lblCompNum[10].left, ctl().lblCompNum[10].top, 56, 12);
  const QRgb navy = picture.pixel(cursorCell.right() - 2, cursorCell.top() + 1);
  EXPECT_EQ(navy, qRgb(0, 0, 0x80));
}

TEST_F(LadderWindowTest, FlatLookWithoutNames) {
  BuildFixtureLadder(ed(), *fwd_);
  ed().view.blnFlagComment = false;
  ed().view.bln3D = false;
  OpenForRows(900, 13);
  Form_Layout_And_Show(ed(), 0);
  ReLayout(ed());
  Form_Resize(ed());
  Redraw();
  EXPECT_EQ(ed().view.intRowHeight, 31);
  EXPECT_EQ(ctl().imgConnectType_OCF[1].left, 614);
  EXPECT_EQ(ctl().imgConnectType_OCF[1].list, lv::PictureList::OutLink2D);
  EXPECT_EQ(ctl().imgMother[1].list, lv::PictureList::BusBar2D);
  EXPECT_EQ(ctl().lblKD_Fun_OCF[7].caption, QStringLiteral("ADD D0 D1 D2"));
  EXPECT_EQ(ctl().lblKD_Fun_OCF[7].width, 100);
  EXPECT_FALSE(ctl().lblCompName[10].visible);
  const QImage picture = GridPicture(*frm_);
  EXPECT_EQ(picture.size(), frm_->size());
  if (UpdateGolden()) picture.save(QDir::temp().filePath(QStringLiteral("ladderview_fixture_2d.png")));
  // The normally open contact X0 on row 1: two black bars on silver.
  const int x = ctl().imgCompType[10].left, y = ctl().imgCompType[10].top;
  EXPECT_EQ(picture.pixel(x + 18, y + 3), qRgb(0, 0, 0));
  EXPECT_EQ(picture.pixel(x + 28, y + 3), qRgb(0, 0, 0));
  EXPECT_EQ(picture.pixel(x + 23, y + 3), qRgb(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(picture.pixel(x + 5, y + 7), qRgb(0, 0, 0));
}

TEST_F(LadderWindowTest, KeysScrollThroughTheWholeGrid) {
  ed().view.blnFlagComment = false;
  for (int r = 0; r < 8232; r += 50) PutContact(ed(), 0, r, 'A', QStringLiteral("X%1").arg(r % 8));
  ed().ladder.intLadderLength = 8232;
  OpenForRows(900, 30);
  ScrollBar_init(ed());
  Redraw();
  ASSERT_EQ(ed().view.intRowsShown, 30);
  EXPECT_EQ(frm_->VScroll1->maximum(), 8232 - 30);
  frm_->setFocus();
  int presses = 0;
  while (frm_->VScroll1->value() < frm_->VScroll1->maximum() && presses < 1000) {
    QTest::keyClick(frm_, Qt::Key_PageDown);
    ++presses;
  }
  EXPECT_EQ(presses, 283);
  EXPECT_EQ(ed().view.intRowOffset1, 8202);
  EXPECT_EQ(ed().view.intRowOffset1 + ed().view.intRowsShown - 1, 8231);
  QTest::keyClick(frm_, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(frm_->VScroll1->value(), 0);
  QTest::keyClick(frm_, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(frm_->VScroll1->value(), 8202);
  EXPECT_EQ(ed().view.strStatusRow, QStringLiteral("Row:8231"));
  QTest::keyClick(frm_, Qt::Key_Up);
  EXPECT_EQ(ed().view.intCursorRow, 28);
  QTest::keyClick(frm_, Qt::Key_PageUp);
  EXPECT_EQ(frm_->VScroll1->value(), 8202 - 29);
  // The painted rows follow: the row label of the last screen row.
  QApplication::processEvents();
  EXPECT_EQ(ctl().lblCompNum[290].caption, QString());
}

TEST_F(LadderWindowTest, WheelScrollsThroughTheWholeGrid) {
  ed().view.blnFlagComment = false;
  ed().ladder.intLadderLength = 8232;
  OpenForRows(900, 30);
  ScrollBar_init(ed());
  Redraw();
  int notches = 0;
  const QPointF at(100, 100);
  while (frm_->VScroll1->value() < frm_->VScroll1->maximum() && notches < 5000) {
    QWheelEvent down(at, frm_->pane1->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(frm_->pane1, &down);
    ++notches;
  }
  EXPECT_EQ(notches, 4101);
  EXPECT_EQ(ed().view.intRowOffset1, 8202);
  QWheelEvent up(at, frm_->pane1->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QApplication::sendEvent(frm_->VScroll1, &up);  // over the bar: the same two rows
  EXPECT_EQ(ed().view.intRowOffset1, 8200);
  EXPECT_EQ(frm_->VScroll1->value(), 8200);
}

TEST_F(LadderWindowTest, ScrollBarsDriveTheModel) {
  BuildFixtureLadder(ed(), *fwd_);
  ed().view.blnFlagComment = false;
  ed().ladder.intLadderLength = 200;
  OpenForRows(600, 10);
  ScrollBar_init(ed());
  Redraw();
  EXPECT_EQ(frm_->VScroll1->maximum(), 190);
  EXPECT_EQ(frm_->VScroll1->pageStep(), 9);
  frm_->VScroll1->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(ed().view.intRowOffset1, 9);
  EXPECT_EQ(ctl().lblCompNum[0].caption, QStringLiteral("X6"));
  frm_->VScroll1->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(ed().view.intRowOffset1, 8);
  // Sideways: the step column leaves first, then one column per step.
  EXPECT_GT(frm_->HScroll1->maximum(), 0);
  frm_->HScroll1->setValue(1);
  EXPECT_EQ(ctl().imgConnectType_Contact[0].left, 5);
  frm_->HScroll1->setValue(2);
  EXPECT_EQ(ctl().imgConnectType_Contact[1].left, 0);
  // The Qt bars sit where the model put them.
  EXPECT_EQ(frm_->VScroll1->geometry(), QRect(ctl().VScroll1.left, ctl().VScroll1.top, ctl().VScroll1.width,
                                              ctl().VScroll1.height));
  EXPECT_EQ(frm_->HScroll1->geometry().top(), ctl().HScroll1.top);
  EXPECT_TRUE(frm_->SSTab1->isVisible());
  // A thumb drag redraws once the throttle timer ran.
  frm_->VScroll1->setSliderDown(true);
  frm_->VScroll1->setSliderPosition(50);
  EXPECT_TRUE(ed().view.blnScrollPending);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !ed().view.blnScrollPending; }, 10000));
  EXPECT_EQ(ed().view.intRowOffset1, 50);
  EXPECT_FALSE(ed().view.blnScrollPending);
  frm_->VScroll1->setSliderDown(false);
}

// The rows, the horizontal scroll bar and the page tabs each keep a band of
// their own at every window size, in editing and in monitor mode, with the
// bar and the tabs as thick as the platform draws them (a larger tab font
// stands for a platform with taller tabs).
TEST_F(LadderWindowTest, RowsScrollBarAndPageTabsNeverOverlap) {
  struct Case {
    int height;
    bool names;    // nickname lines: the taller rows
    bool monitor;  // monitor mode with operand values: the taller rows too
    int tabPoints; // the tab strip's font size; 0 keeps the window's own
  };
  const Case cases[] = {
      {10 * 31 + 38, false, false, 0}, {10 * 31 + 39, false, false, 0}, {331, false, false, 0},
      {8 * 55 + 38, true, false, 0},   {8 * 55 + 38, false, true, 0},   {300, false, true, 0},
      {10 * 31 + 38, false, false, 18}, {8 * 55 + 40, true, false, 24},  {420, false, true, 20},
      {140, false, false, 24},          {1000, false, false, 14},         {1000, false, true, 30},
  };
  BuildFixtureLadder(ed(), *fwd_);
  ed().ladder.intLadderLength = 200;
  ed().view.blnInstMonVal = true;
  Open(600, 400);
  const QFont windowFont = frm_->SSTab1->font();
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "height " << k.height << " names " << k.names << " monitor " << k.monitor
                                    << " tab font " << k.tabPoints);
    QFont tabFont = windowFont;
    if (k.tabPoints > 0) tabFont.setPointSize(k.tabPoints);
    frm_->SSTab1->setFont(tabFont);
    ed().view.blnFlagComment = k.names;
    ed().monitorRun.blnMonitorLadder = k.monitor;
    // As the monitor's start and stop lay the window out again.
    InitLadderGeometry(ed());
    Form_Resize(ed());
    ResizeClient(600, k.height);
    ASSERT_EQ(ed().view.intRowHeight, k.names || k.monitor ? 55 : 31);

    const QRect bar = frm_->HScroll1->geometry();
    const QRect tabs = frm_->SSTab1->geometry();
    ASSERT_TRUE(frm_->HScroll1->isVisible());
    ASSERT_TRUE(frm_->SSTab1->isVisible());
    // The tab strip lies along the window's bottom edge, its tabs whole.
    EXPECT_EQ(tabs.bottom(), frm_->height() - 1);
    EXPECT_GE(tabs.height(), frm_->SSTab1->sizeHint().height());
    EXPECT_GE(tabs.height(), frm_->SSTab1->tabRect(0).height());
    EXPECT_EQ(frm_->cmdPageL->geometry().top(), tabs.top());
    EXPECT_EQ(frm_->cmdPageH->geometry().height(), tabs.height());
    // The bar sits right above it, as thick as the platform draws it.
    EXPECT_GE(bar.height(), frm_->HScroll1->sizeHint().height());
    EXPECT_FALSE(bar.intersects(tabs));
    EXPECT_EQ(bar.bottom() + 1, tabs.top());
    EXPECT_EQ(frm_->CB1->geometry().top(), bar.top());
    EXPECT_EQ(frm_->VScroll1->geometry().bottom() + 1, bar.top());
    // The rows the window shows end above the bar.
    const int rows = ed().view.intRowsShown;
    ASSERT_GE(rows, 1);
    if (k.height > 200) {
      EXPECT_LE(rows * ed().view.intRowHeight, bar.top());
      EXPECT_GT((rows + 1) * ed().view.intRowHeight, bar.top());  // and no whole row more fits
    }
    // As drawn: nothing lies over the bar, and the window shows it as the
    // bar draws itself.
    const QImage shown = frm_->grab().toImage();
    const QImage own = frm_->HScroll1->grab().toImage();
    EXPECT_EQ(shown.copy(bar), own.convertToFormat(shown.format()));
  }
}

TEST_F(LadderWindowTest, SplitViewShowsTwoPanes) {
  BuildFixtureLadder(ed(), *fwd_);
  ed().view.blnFlagComment = false;
  ed().ladder.intLadderLength = 100;
  OpenForRows(900, 24);
  Redraw();
  ed().view.intWindowSplit[0] = -1;
  WindowSplit(ed());
  QApplication::processEvents();
  EXPECT_TRUE(frm_->pane2->isVisible());
  EXPECT_TRUE(frm_->VScroll2->isVisible());
  EXPECT_TRUE(frm_->pbSplit2->isVisible());
  EXPECT_EQ(frm_->pane1->geometry(), QRect(0, 0, 900, 12 * 31));
  EXPECT_EQ(frm_->pane2->geometry().top(), 12 * 31 + 10);
  frm_->VScroll2->setValue(-12 + 5);
  EXPECT_EQ(ed().view.intRowOffset2, -7);
  EXPECT_EQ(ctl().lblCompNum[120].caption, QStringLiteral("S20"));  // grid row -7 + 12
  const QImage picture = GridPicture(*frm_);
  EXPECT_EQ(picture.size(), frm_->size());
}

TEST_F(LadderWindowTest, ClosingHidesTheWindowAndTheUnloadSavesItsPlace) {
  Open(700, 400);
  Redraw();
  QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(frm_->parentWidget());
  sub->move(30, 45);
  QApplication::processEvents();
  sub->close();
  QApplication::processEvents();
  EXPECT_FALSE(sub->isVisible());
  EXPECT_FALSE(ctl().formVisible);
  EXPECT_EQ(ed().work.strStatusMsg, GetResText(kTextWorkAreaCreatedYet));
  // The next redraw shows it again.
  Redraw();
  EXPECT_TRUE(sub->isVisible());
  // While the main window quits the window unloads and writes its place.
  ed().work.strWork_Now = QStringLiteral("MainQuit");
  sub->close();
  QApplication::processEvents();
  const QString title = QStringLiteral("Brenvistakorn");
  EXPECT_EQ(settings::GetSetting(title, "Settings", "MainLeft2"), QString::number(30 * 15));
  EXPECT_EQ(settings::GetSetting(title, "Settings", "MainTop2"), QString::number(45 * 15));
  EXPECT_EQ(settings::GetSetting(title, "Settings", "MainWidth2"), QString::number(sub->width() * 15));
  frm_ = nullptr;  // the area owns and deletes the closed subwindow
}

TEST_F(LadderWindowTest, AddedToTheAreaByTheCaller) {
  frm_ = new frm16x12(*ed_);
  QMdiSubWindow* sub = mdi_->addSubWindow(frm_);
  Redraw();
  EXPECT_TRUE(sub->isVisible());
  frm_->SetCaption(QStringLiteral("PUMP.PLC"));
  EXPECT_EQ(sub->windowTitle(), QStringLiteral("PUMP.PLC"));
  frm_->ShowProgress(true, 40);
  EXPECT_TRUE(frm_->ProgressBar1->isVisible());
  EXPECT_EQ(frm_->ProgressBar1->value(), 40);
  frm_->ShowProgress(false, 0);
  EXPECT_FALSE(frm_->ProgressBar1->isVisible());
  // The label bar hidden and shown again, as the main window's View item
  // does it: the flag, then the window laid out anew.
  ed().view.blnViewBookMark = false;
  Form_Resize(ed());
  frm_->SyncFromModel();
  EXPECT_FALSE(frm_->SSTab1->isVisible());
  EXPECT_EQ(frm_->HScroll1->geometry().bottom(), frm_->height() - 1);
  ed().view.blnViewBookMark = true;
  Form_Resize(ed());
  frm_->SyncFromModel();
  EXPECT_TRUE(frm_->SSTab1->isVisible());
  // Closing from the subwindow hides it.
  sub->close();
  QApplication::processEvents();
  EXPECT_FALSE(sub->isVisible());
}

TEST_F(LadderWindowTest, SavedPlaceIsRestored) {
  const QString title = QStringLiteral("Brenvistakorn");
  settings::SaveSetting(title, "Settings", "MainLeft2", "300");
  settings::SaveSetting(title, "Settings", "MainTop2", "150");
  settings::SaveSetting(title, "Settings", "MainWidth2", "9000");
  settings::SaveSetting(title, "Settings", "MainHeight2", "6000");
  ed().view.intMainWindowState = 0;
  ed().view.sngMainWidth = 18000;
  ed().view.sngMainHeight = 15000;
  frm_ = new frm16x12(*ed_, mdi_);
  Redraw();
  QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(frm_->parentWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(sub->isVisible());
  EXPECT_EQ(sub->geometry(), QRect(20, 10, 600, 400));
}

}  // namespace

namespace {

TEST_F(LadderWindowTest, LongCommentRowShowsEveryCharacter) {
  // 150 characters without a line break, in the window's own font: each
  // shown line fits its label, and together they hold the whole comment.
  QString comment;
  for (int i = 0; i < 150; ++i) comment += (i % 30 == 29 && i < 149) ? QChar(u' ') : QChar(u'A' + i % 26);
  PutOutput(ed(), 0, 'U', comment, QStringLiteral("CMT"));
  PutContact(ed(), 0, 1, 'A', QStringLiteral("X0"));
  PutOutput(ed(), 1, 'O', QStringLiteral("Y0"), QString());
  Open(1000, 600);
  for (bool names : {false, true}) {
    SCOPED_TRACE(names);
    ed().view.blnFlagComment = names;
    Form_Layout_And_Show(ed(), 0);
    Form_Resize(ed());
    Redraw();
    const lv::ViewLabel& l1 = ctl().lblCompNum_OCF[0];
    const lv::ViewLabel& l2 = ctl().lblKD_Fun_OCF[0];
    const QStringList shown = QStringList{l1.caption} + l2.caption.split(u'\n');
    for (const QString& line : shown) EXPECT_LE(ed().view.measureText(line, l1.font), l1.width - 2) << line.toStdString();
    EXPECT_EQ(shown.join(QString()), comment);
  }
}

}  // namespace
