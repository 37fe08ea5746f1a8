// The program's windows on screens of 1280x1024 and 1024x768, offscreen, in
// English, Traditional and Simplified Chinese: each window opened the way a
// user opens it lies inside the screen's available area with the frame a
// window manager puts around it, keeps its controls inside itself, and shows
// every caption whole (no label, button, check box, option button, frame
// title or window title wider than its room; a window title in the title
// bar's bold font beside its icon and buttons). With KELVO_SHOTS_DIR set, a
// picture of each window is written there; with DISPLAY set as well the
// program runs on that display (an X server with a window manager, e.g.
// Xvfb and openbox, whose screen size picks the case that runs) and the
// pictures show the window manager's frames.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTabBar>
#include <QToolBar>
#include <QTextDocument>
#include <QTimer>
#include <QtTest/QTest>
#include <QToolButton>

#include "editor/chart/chartwindows.h"
#include "editor/chart/frmchart.h"
#include "editor/chart/frmchartlist.h"
#include "editor/core/restext.h"
#include "editor/core/tests/programfonts.h"
#include "editor/core/textids.h"
#include "editor/core/texttable.h"
#include "editor/entry/frmentry_out2.h"
#include "editor/comm/frmcommportassign2.h"
#include "editor/comm/frmsetting_stno.h"
#include "editor/mainwindow/captions.h"
#include "editor/monitor/frmsetting.h"
#include "editor/mainwindow/frmmain_toolwindows.h"
#include "editor/mainwindow/tests/mainfixture.h"
#include "editor/sfc/frmsfc.h"
#include "editor/sfc/sfcwindows.h"
#include "platform/ui/qtdialogs.h"
#include "platform/ui/screenfit.h"

namespace {

// The text a button or a label with a buddy shows: "&&" is one ampersand,
// a single one marks the mnemonic and is not drawn.
QString Drawn(const QString& text) {
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) {
      ++i;
    }
    out += text[i];
  }
  return out;
}

int Widest(const QFontMetrics& fm, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(u'\n')) widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

bool InsideScrolledContent(const QWidget* w, const QWidget* window) {
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
  return false;
}

// A run that writes pictures on a real display (an X server with a window
// manager) uses that display's screen and frames; any other run is
// offscreen.
bool OnRealDisplay() { return !qgetenv("KELVO_SHOTS_DIR").isEmpty() && !qgetenv("DISPLAY").isEmpty(); }

// The frame a window manager puts around a top-level window (openbox: a
// 20-pixel title bar, thin sides, a grip along the bottom). Offscreen no
// window is framed; the frame it would get is added to its client area.
constexpr QMargins kManagerFrame(1, 20, 1, 5);
// A title bar: the title in bold beside the window's icon and its three
// buttons, with the title's own padding; openbox's default theme (Clearlooks)
// shows a title whole only with 124 pixels beside it ("Change PLC Type" was
// cut to "Change... C Type" in a dialog 3 pixels narrower).
constexpr int kTitleBarIconAndButtons = 124;

// The frame around a top-level window: the one it has where a window
// manager framed it, else the larger of the platform's and a window
// manager's.
QMargins FrameAround(const QWidget* window) {
  const QRect f = window->frameGeometry(), c = window->geometry();
  const QMargins platform(c.left() - f.left(), c.top() - f.top(), f.right() - c.right(), f.bottom() - c.bottom());
  if (OnRealDisplay()) return platform;
  return QMargins(std::max(platform.left(), kManagerFrame.left()), std::max(platform.top(), kManagerFrame.top()),
                  std::max(platform.right(), kManagerFrame.right()), std::max(platform.bottom(), kManagerFrame.bottom()));
}

QRect OuterOf(const QWidget* window) {
  if (!window->isWindow()) return QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
  return window->geometry().marginsAdded(FrameAround(window));
}

// Every fault of one window: where it lies, controls outside it, captions
// wider than their room.
QStringList Faults(QWidget* window, const QRect& area) {
  QStringList faults;
  const QRect outer = OuterOf(window);
  if (!area.contains(outer))
    faults << QStringLiteral("window %1,%2 %3x%4 outside the screen area %5x%6")
                  .arg(outer.x())
                  .arg(outer.y())
                  .arg(outer.width())
                  .arg(outer.height())
                  .arg(area.width())
                  .arg(area.height());
  if (!window->windowTitle().isEmpty() && (qobject_cast<QDialog*>(window) || qobject_cast<QMdiSubWindow*>(window))) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int room = outer.width() - kTitleBarIconAndButtons;
    const int need = QFontMetrics(bold).horizontalAdvance(window->windowTitle());
    if (need > room) faults << QStringLiteral("title \"%1\" needs %2 of %3").arg(window->windowTitle()).arg(need).arg(room);
  }
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || w->isWindow()) continue;
    if (InsideScrolledContent(w, window)) continue;
    const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (!window->rect().contains(inWindow))
      faults << QStringLiteral("%1 at %2,%3 %4x%5 outside the window %6x%7")
                    .arg(name)
                    .arg(inWindow.x())
                    .arg(inWindow.y())
                    .arg(inWindow.width())
                    .arg(inWindow.height())
                    .arg(window->width())
                    .arg(window->height());
    if (auto* grid = qobject_cast<QTableView*>(w); grid && grid->horizontalScrollBar()->maximum() > 0)
      faults << QStringLiteral("%1 scrolls sideways by %2").arg(name).arg(grid->horizontalScrollBar()->maximum());
    // Every tab whole in its bar, none behind scroll arrows.
    if (auto* tabs = qobject_cast<QTabBar*>(w)) {
      for (auto* arrow : tabs->findChildren<QToolButton*>())
        if (arrow->isVisibleTo(window)) faults << QStringLiteral("%1 shows scroll arrows").arg(name);
      for (int i = 0; i < tabs->count(); ++i) {
        if (!tabs->isTabVisible(i)) continue;
        const QRect r = tabs->tabRect(i);
        const int need = tabs->fontMetrics().horizontalAdvance(Drawn(tabs->tabText(i)));
        if (!tabs->rect().contains(r) || need > r.width())
          faults << QStringLiteral("%1 tab \"%2\" needs %3 of %4 at %5 in %6")
                        .arg(name, tabs->tabText(i))
                        .arg(need)
                        .arg(r.width())
                        .arg(r.x())
                        .arg(tabs->width());
      }
    }
    // Every button of a toolbar on it, none behind its extension arrow.
    if (auto* bar = qobject_cast<QToolBar*>(w)) {
      if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")); more && more->isVisibleTo(window))
        faults << QStringLiteral("%1 ends in its extension arrow").arg(name);
      for (QAction* a : bar->actions())
        if (QWidget* button = bar->widgetForAction(a); !a->isSeparator() && a->isVisible() && button && !button->isVisibleTo(window))
          faults << QStringLiteral("%1 hides \"%2\"").arg(name, a->toolTip());
    }
    const QFontMetrics fm(w->font());
    QString text;
    int need = 0, room = 0;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText ||
          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        continue;
      text = label->buddy() ? Drawn(label->text()) : label->text();
      need = Widest(fm, text);
      room = label->contentsRect().width() - 2 * std::max(0, label->indent() < 0 ? 0 : label->indent());
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
      if (box->title().isEmpty()) continue;
      text = Drawn(box->title());
      need = fm.horizontalAdvance(text);
      room = box->width() - 12;
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      if (qobject_cast<QToolButton*>(w) || button->text().isEmpty()) continue;
      text = Drawn(button->text());
      need = Widest(fm, text);
      room = button->width();
      if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
        room -= w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
      else
        room -= 4;
    } else {
      continue;
    }
    if (need > room) faults << QStringLiteral("%1 \"%2\" needs %3 of %4").arg(name, text).arg(need).arg(room);
  }
  return faults;
}

class WindowFit : public MainFixture<> {
 protected:
  // Opens the program on one screen of the given size: the offscreen
  // platform reads its screens from a file.
  void Open(const QSize& screen) {
    if (!OnRealDisplay()) TestAppOnScreen<QApplication>(screen);
    MainFixture<>::SetUp();
    ApplyUiFont(*ed_, main_);
    screen_ = screen;
    ShowLadderWindow();
    // The main window over the whole screen, its frame inside it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_));
    if (OnRealDisplay()) (void)QTest::qWaitFor([this] { return main_->frameGeometry() != main_->geometry(); }, 2000);
    main_->setGeometry(main_->screen()->availableGeometry().marginsRemoved(FrameAround(main_)));
    if (OnRealDisplay())
      (void)QTest::qWaitFor([this] { return main_->screen()->availableGeometry().contains(main_->frameGeometry()); }, 2000);
    // The hot-key text the build puts beside the program.
    const QString bin = qEnvironmentVariable("KELVO_BIN_DIR");
    if (!bin.isEmpty()) SetProgramFolder(bin);
  }
  void SetUp() override {}
  void TearDown() override {
    if (main_) MainFixture<>::TearDown();
  }

  bool ScreenAsAsked() const { return QGuiApplication::primaryScreen()->size() == screen_; }

  // Checks a window: a top-level one against the screen's available area,
  // an inner window of the main window (its frame) against the work area.
  void Check(QWidget* w, const QString& what) {
    ASSERT_NE(w, nullptr) << what.toStdString();
    QCoreApplication::processEvents();
    QWidget* outer = w->window();
    if (OnRealDisplay()) {
      // The window manager frames the window once it is mapped.
      EXPECT_TRUE(QTest::qWaitForWindowExposed(outer)) << what.toStdString();
      (void)QTest::qWaitFor([outer] { return outer->frameGeometry() != outer->geometry(); }, 2000);
    }
    QRect area = outer->screen()->availableGeometry();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()); sub && sub->mdiArea()) {
      outer = sub;
      QWidget* port = sub->mdiArea()->viewport();
      area = QRect(port->mapToGlobal(QPoint(0, 0)), port->size());
    }
    const QStringList faults = Faults(outer, area);
    EXPECT_TRUE(faults.isEmpty()) << (what + QStringLiteral(" [") + tag_ + QStringLiteral("]: ") + faults.join(QStringLiteral("; "))).toStdString();
    const QByteArray dir = qgetenv("KELVO_SHOTS_DIR");
    if (!dir.isEmpty()) {
      QDir().mkpath(QString::fromLocal8Bit(dir));
      const QRect f = outer->frameGeometry();
      const QPixmap shot = OnRealDisplay() && outer->isWindow()
                               ? outer->screen()->grabWindow(0, f.x(), f.y(), f.width(), f.height())
                               : outer->grab();
      shot.save(QString::fromLocal8Bit(dir) + u'/' + what + u'_' + tag_ + QStringLiteral("_%1x%2.png").arg(screen_.width()).arg(screen_.height()));
    }
  }
  // The shown window of the given name (a top-level window or the inner
  // window of a frame in the work area).
  static QWidget* Shown(const char* name) {
    for (QWidget* w : QApplication::allWidgets())
      if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
  }
  static void CloseWindow(QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
      sub->close();
      return;
    }
    if (auto* d = qobject_cast<QDialog*>(w); d && d->isModal()) {
      d->reject();
      if (d->isVisible()) d->close();
      return;
    }
    w->close();
  }
  // Opens a window through a menu item (or any other way a user has) and
  // checks it, modal or not, then closes it.
  void CheckOpened(const std::function<void()>& open, const char* name, const QString& what,
                   const std::function<void(QWidget*)>& prepare = {}) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* w = Shown(name);
      if (w && QApplication::activeModalWidget() == w->window()) {
        poll.stop();
        seen = true;
        if (prepare) prepare(w);
        Check(w, what);
        CloseWindow(w);
      } else if (++tries > 300) {
        poll.stop();
      }
    });
    poll.start();
    open();
    poll.stop();
    if (!seen) {
      if (QWidget* w = Shown(name)) {
        seen = true;
        if (prepare) prepare(w);
        Check(w, what);
        CloseWindow(w);
      }
    }
    EXPECT_TRUE(seen) << what.toStdString() << " [" << tag_.toStdString() << "]";
  }
  void CheckShown(const char* item, const char* name, const QString& what) {
    CheckOpened([&] { Click(item); }, name, what);
  }

  void EveryWindow() {
    const struct {
      const char* item;
      texts::Language language;
      const char* tag;
    } languages[] = {
        {"mnuLanguageEnglish", texts::Language::English, "en"},
        {"mnuLanguageTC", texts::Language::TraditionalChinese, "tc"},
        {"mnuLanguageSC", texts::Language::SimplifiedChinese, "sc"},
    };
    for (const auto& l : languages) {
      Click(l.item);
      ASSERT_EQ(TextLanguage(), l.language);
      tag_ = QString::fromLatin1(l.tag);
      Check(main_, QStringLiteral("main"));
      // A message box with a short text under a long title shows the title whole.
      {
        platformui::QtMessageSink real;
        msgbox::Sink* scripted = msgbox::SetSink(&real);
        bool seen = false;
        WhenDialogOpens([&](QWidget* w) {
          seen = true;
          Check(w, QStringLiteral("message"));
          if (auto* box = qobject_cast<QMessageBox*>(w)) box->button(QMessageBox::Ok)->click();
          else w->close();
        });
        msgbox::Show(QStringLiteral("OK"), msgbox::OKOnly, GetResText(kTextDataCollectionChart) + QStringLiteral(" 1"));
        msgbox::SetSink(scripted);
        EXPECT_TRUE(seen);
      }
      CheckShown("mnuInstList", "frmInstList", QStringLiteral("instlist"));
      CheckShown("mnuViewResourceUsing", "frmResourceUsingChild", QStringLiteral("resourceusage"));
      CheckShown("mnuEditSearchReplace", "frmSearchReplaceOld", QStringLiteral("findreplace"));
      CheckShown("mnuSimpHMI", "frmSimpHMI", QStringLiteral("iobox"));
      // Nicknames on, the panel closed without saving its setup, and opened
      // again: it comes back at its full size around its frames.
      int heightWithNicknames = 0;
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed panel goes
      CheckOpened([&] { Click("mnuSimpHMI"); }, "frmSimpHMI", QStringLiteral("iobox_nicknames"), [&](QWidget* w) {
        auto* nickname = w->findChild<QCheckBox*>(QStringLiteral("chkNickname"));
        ASSERT_NE(nickname, nullptr);
        if (OnRealDisplay()) {
          // Clicked once the window manager has framed the panel, as a user
          // would (a size asked for before then is lost to the framing).
          ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
          (void)QTest::qWaitFor([w] { return w->frameGeometry() != w->geometry(); }, 2000);
        }
        nickname->click();
        ASSERT_TRUE(nickname->isChecked());
        QCoreApplication::processEvents();
        heightWithNicknames = w->height();
        boxes_.Answers({msgbox::No});  // the close asks to save the changed setup
      });
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      CheckOpened([&] { Click("mnuSimpHMI"); }, "frmSimpHMI", QStringLiteral("iobox_reopened"), [&](QWidget* w) {
        EXPECT_FALSE(w->findChild<QCheckBox*>(QStringLiteral("chkNickname"))->isChecked());
        EXPECT_GE(w->height(), heightWithNicknames * 2 / 3) << tag_.toStdString();
      });
      ASSERT_EQ(boxes_.boxes.size(), 1);
      EXPECT_EQ(boxes_.boxes[0].text, GetResText(kTextSetupChangedSave));
      boxes_.boxes.clear();
      CheckShown("mnuCommDataEdit", "frmCommDataList", QStringLiteral("linktable"));
      CheckShown("mnuMonitorPage", "frmMonitorPage", QStringLiteral("monitorpage"));
      // A program with a step ladder: the print dialog offers its SFC tab too.
      Draw(QStringLiteral("S:S20 ~ (Y0)\n"));
      CheckOpened([&] { Click("mnuFilePrint"); }, "frmPrintSetting3", QStringLiteral("print"), [&](QWidget* w) {
        auto* tabs = w->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->count(), 5);
        for (int i = 0; i < tabs->count(); ++i) EXPECT_TRUE(tabs->isTabVisible(i)) << i;
      });
      Draw(QStringLiteral("X0 ~ (Y0)\n"));
      CheckShown("mnuSystem__DataBankAccess", "frmDataBank2", QStringLiteral("databank"));
      CheckShown("mnuSystem_FileReg", "frmFileReg3", QStringLiteral("fileregplan"));
      CheckOpened([&] { Click("mnuHelpBook"); }, "frmHelp", QStringLiteral("hotkey"), [&](QWidget* w) {
        // Every line of the key text whole.
        auto* text = w->findChild<QPlainTextEdit*>(QStringLiteral("txtHelp"));
        ASSERT_NE(text, nullptr);
        QCoreApplication::processEvents();
        EXPECT_EQ(text->horizontalScrollBar()->maximum(), 0) << tag_.toStdString();
      });
      CheckOpened([&] { Click("mnuPlcTypeChange"); }, "frmDeviceChg", QStringLiteral("plctype"), [&](QWidget* w) {
        // The buttons stand clear of the bottom edge.
        QCoreApplication::processEvents();
        for (auto* b : w->findChildren<QPushButton*>())
          EXPECT_LE(b->geometry().bottom(), w->height() - 1 - 12) << tag_.toStdString();
      });
      CheckShown("mnuEditLadderContact_A", "frmEntry_Contact", QStringLiteral("contact"));
      // A contact for the coil to follow.
      Draw(QStringLiteral("X0 ~\n"));
      CursorAt(10, 0);
      // The hint a T brings shows whole, wrapped in its box.
      CheckOpened([&] { Click("mnuEditLadder_Out"); }, "frmEntry_Out2", QStringLiteral("out"), [&](QWidget* w) {
        auto* out = static_cast<frmEntry_Out2*>(w);
        out->cboCompTypeNum->setEditText(QString());
        QTest::keyClicks(out->cboCompTypeNum->lineEdit(), QStringLiteral("T"));
        ASSERT_TRUE(out->txtToolTip->isVisibleTo(out));
        EXPECT_EQ(out->txtToolTip->toPlainText(), GetResText(kTextTimerCounterValueExample));
        EXPECT_EQ(out->txtToolTip->verticalScrollBar()->maximum(), 0) << tag_.toStdString();
        EXPECT_EQ(out->txtToolTip->horizontalScrollBar()->maximum(), 0) << tag_.toStdString();
      });
      CursorAt(0, 0);
      for (const auto& b : boxes_.boxes) ADD_FAILURE() << "message: " << b.text.toStdString();
      boxes_.boxes.clear();

      // The trend chart and its sample list.
      Click("mnuXYChart");
      auto& charts = static_cast<MainToolWindows&>(main_->Tools()).Charts();
      frmChart* chart = charts.Window(ed_->chart.intChartSlot);
      Check(chart, QStringLiteral("chart"));
      ASSERT_NE(chart, nullptr);
      chart->mnuList_Click();  // the List item of a chart with samples
      auto* list = chart->findChild<frmChartMsfg3*>(QStringLiteral("frmChartMsfg3"));
      Check(list, QStringLiteral("samplelist"));
      if (list) list->close();
      chart->close();

      // The SFC chart (an inner window of the main window) and its entry.
      Click("mnuViewSFC");
      boxes_.boxes.clear();  // the chart of a ladder without steps says so
      auto* sfc = main_->findChild<frmSFC*>(QStringLiteral("frmSFC"));
      ASSERT_NE(sfc, nullptr);
      QWidget* frame = sfc->Frame();
      const QRect client(main_->mdiArea->viewport()->mapToGlobal(QPoint(0, 0)), main_->mdiArea->viewport()->size());
      const QRect placed(frame->mapToGlobal(QPoint(0, 0)), frame->size());
      EXPECT_TRUE(client.contains(placed)) << tag_.toStdString();
      EXPECT_GE(frame->height(), client.height() / 3) << tag_.toStdString();
      Check(sfc, QStringLiteral("sfc"));
      CheckOpened([&] { sfc->ShowSfcEntry(); }, "frmSfcEntry", QStringLiteral("sfcentry"));
      frame->close();

    }
  }

  QSize screen_;
  QString tag_;
};

TEST_F(WindowFit, On1280x1024) {
  Open(QSize(1280, 1024));
  if (!ScreenAsAsked()) GTEST_SKIP() << "the screen is made once per test program; ctest runs each case alone";
  EveryWindow();
}

TEST_F(WindowFit, On1024x768) {
  Open(QSize(1024, 768));
  if (!ScreenAsAsked()) GTEST_SKIP() << "the screen is made once per test program; ctest runs each case alone";
  EveryWindow();
}

// The I/O Simulation Box keeps its client area at the corner of the screen
// it was last left at: the title bar the window manager puts above it stays
// on the screen.
TEST_F(WindowFit, IoBoxFrameInsideTheScreen) {
  Open(QSize(1024, 768));
  if (!ScreenAsAsked()) GTEST_SKIP() << "the screen is made once per test program; ctest runs each case alone";
  Click("mnuSimpHMI");
  QWidget* box = Shown("frmSimpHMI");
  ASSERT_NE(box, nullptr);
  QCoreApplication::processEvents();
  const QRect area = box->screen()->availableGeometry();
  const QRect outer = OuterOf(box);
  EXPECT_TRUE(area.contains(outer)) << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
  EXPECT_GE(box->geometry().top(), area.top() + kManagerFrame.top());
  // Closed and opened again, it comes back where it was (its frame does not
  // creep down and right by the frame's size at each opening).
  const QRect first = box->geometry();
  for (int again = 0; again < 2; ++again) {
    box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Click("mnuSimpHMI");
    box = Shown("frmSimpHMI");
    ASSERT_NE(box, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(box->geometry(), first) << again;
  }
  box->close();
}

// A dialog narrower than its title is widened to it: the title in the title
// bar's bold font beside the bar's icon and buttons (fixed-size dialogs and
// resizable ones alike).
TEST_F(WindowFit, DialogWidenedToItsTitleInTheTitleBarFont) {
  Open(QSize(1280, 1024));
  if (!ScreenAsAsked()) GTEST_SKIP() << "the screen is made once per test program; ctest runs each case alone";
  const int titles[] = {kTextComPortProperties, kTextCp1StationSetup, kTextCurrentValueSettingRegister,
                        kTextContactForceHandling, kTextContactEntryEdit, kTextChangePlcType, kTextPlcType};
  QFont bold = QApplication::font();
  bold.setBold(true);
  for (const texts::Language language : {texts::Language::English, texts::Language::TraditionalChinese}) {
    ApplyUiLanguage(*ed_, language);
    for (int title : titles)
      for (const bool fixed : {true, false}) {
        QDialog dialog(main_);
        dialog.setWindowTitle(GetResText(title));
        if (fixed) dialog.setFixedSize(150, 100);
        else dialog.resize(150, 100);
        dialog.show();
        QCoreApplication::processEvents();
        EXPECT_GE(dialog.width(), QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + kTitleBarIconAndButtons)
            << dialog.windowTitle().toStdString() << (fixed ? " fixed" : " resizable");
        EXPECT_TRUE(dialog.screen()->availableGeometry().contains(OuterOf(&dialog))) << dialog.windowTitle().toStdString();
        dialog.close();
      }
  }
  ApplyUiLanguage(*ed_, texts::Language::English);
  // The program's own dialogs whose titles were cut.
  const std::function<QDialog*()> dialogs[] = {
      [&] { return new frmCommPortAssign2(*ed_, main_); },
      [&] { return new frmSetting_Contact(*ed_, main_); },
      [&] { return new frmSetting_Register(*ed_, main_); },
      [&] { return new frmSetting_StNo_CP1(*ed_, main_); },
  };
  for (const auto& make : dialogs) {
    std::unique_ptr<QDialog> dialog(make());
    dialog->show();
    QCoreApplication::processEvents();
    EXPECT_GE(dialog->width(), QFontMetrics(bold).horizontalAdvance(dialog->windowTitle()) + kTitleBarIconAndButtons)
        << dialog->windowTitle().toStdString();
    dialog->hide();
  }
}

TEST(ScreenFit, RectangleMovedAndShrunkIntoTheArea) {
  const QRect area(0, 0, 1280, 994);
  const QMargins frame(4, 30, 4, 4);
  const struct {
    QRect want;
    QRect fitted;
  } cases[] = {
      {QRect(100, 100, 640, 480), QRect(100, 100, 640, 480)},
      {QRect(640, 559, 640, 480), QRect(636, 510, 640, 480)},
      {QRect(560, 579, 720, 460), QRect(556, 530, 720, 460)},
      {QRect(-50, -20, 200, 100), QRect(4, 30, 200, 100)},
      {QRect(10, 10, 360, 1200), QRect(10, 30, 360, 960)},
      {QRect(0, 0, 2000, 2000), QRect(4, 30, 1272, 960)},  // the room, whatever the window's minimum
  };
  for (const auto& c : cases) EXPECT_EQ(screenfit::FitInside(c.want, frame, area), c.fitted) << c.want.x();
}

}  // namespace
