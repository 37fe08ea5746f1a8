// The core's windows, driven offscreen as a user would: the model choice
// dialogs, the splash window, the About window, the hot-key help window, the
// character viewer, the window hooks, the start procedure (with the
// fixture's stand-in main window in place of frmMain) and the informational
// windows reached from that window's menus.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <memory>

#include "editor/comm/commstate.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/instructions/tables.h"
#include "editor/core/frmabout.h"
#include "editor/core/frmdevice.h"
#include "editor/core/frmdevicechg.h"
#include "editor/core/frmhelp.h"
#include "editor/core/frmshowchinese.h"
#include "editor/core/frmsplash.h"
#include "editor/core/frmsysinfo.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/options.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/startup.h"
#include "editor/core/startup_state.h"
#include "editor/core/subclass.h"
#include "editor/core/subclass_logic.h"
#include "editor/core/submain.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/ladderview/viewstate.h"
#include "editor/monitor/monitorstate.h"
#include "editor/translate/translatestate.h"
#include "platform/ansicodec.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/power.h"
#include "platform/serialport.h"
#include "platform/settings.h"
#include "platform/tests/unwritablesettings.h"
#include "platform/twips.h"
#include "qt_print.h"
#include "recording_roles.h"
#include "editor/core/tests/mainwindow_standin.h"
#include "editor/core/tests/sendwheel.h"
#include "editor/core/tests/test_app.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/scriptedprovider.h"
#include "platform/tests/scriptedsink.h"

namespace {


const QStringList kSetupFonts = {"DejaVu Sans", "Liberation Mono", "Liberation Sans", "Liberation Serif",
                                 "WenQuanYi Zen Hei"};

// Runs the action while the next modal window is open, then closes that
// window; gives the object name of the modal window that was open.
QString WhileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& inside = {}) {
  // Stays empty when no modal window is open at the time the timer fires, so comparing the result
  // with an object name also catches a window that never came up.
  QString seen;
  // The timer is queued before open() runs and fires inside the modal window's own event loop,
  // while open() is still blocked. The lambda holds references to this function's locals, so
  // open() must run an event loop before it returns.
  QTimer::singleShot(0, [&] {
    QWidget* m = QApplication::activeModalWidget();
    if (!m) return;
    seen = m->objectName();
    if (inside) inside(m);
    // The action may already have closed the window, for example by clicking its OK, so only a
    // window that is still the active modal one is closed. Without this close, open() would not
    // return.
    if (QApplication::activeModalWidget() == m) m->close();
  });
  open();
  return seen;
}

// Delivers what is queued, including deletions put off by deleteLater, which processEvents alone
// leaves for the event loop. It takes three rounds because handling one event can post another,
// such as a close that posts a deletion. Tests call it before checking that a QPointer has become
// null.
void Flush() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}


// Gives each test a fresh Editor, a temporary program folder and no settings file. Tests drive a
// window, then check the Editor's fields, the stored settings and the calls that RecordingRoles
// noted. State outside the Editor, such as the program version, the code page, the port mapping
// and the port watcher, is not reset here, so a test that changes it has to put it back.
class CoreWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp<QApplication>();
    // A fatal failure here leaves SetUp at once, and the test body is then not run, so no test
    // works with an unusable folder.
    ASSERT_TRUE(dir_.isValid());
    SetProgramFolder(dir_.path());
    InitTextIni();
    // Removed before as well as after each test, so a run that broke off cannot leave a PlcType
    // behind. Several tests rely on finding nothing stored.
    QFile::remove(settings::FilePath(ProgramTitle()));
    ed_ = std::make_unique<Editor>();
    fwd_ = std::make_unique<RecordingRoles>(*ed_);
    // These three names are set by hand because most tests build a window without running SubMain,
    // which otherwise chooses them.
    ed_->start.strUiFontName = "MS Sans Serif";
    ed_->start.strMonoFontName = "Courier New";
    ed_->start.strSerifFontName = "Times New Roman";
  }
  void TearDown() override {
    // Windows still open hold a reference to the Editor, so they are closed, and those that delete
    // themselves are flushed out, while ed_ still exists.
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    Flush();
    fwd_.reset();
    SetProgramFolder(QString());
    QFile::remove(settings::FilePath(ProgramTitle()));
  }
  // The default differs from every model code, so a test can tell "never saved" from a saved
  // value.
  QString StoredPlcType() {
    return settings::GetSetting(ProgramTitle(), "Settings", "PlcType", "<none>");
  }
  // Finds a window by object name among the visible ones; one that was closed but not yet deleted
  // does not count. The result is also null if the name matches but the type does not.
  template <typename T>
  T* TopLevel(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == name && w->isVisible()) return qobject_cast<T*>(w);
    return nullptr;
  }

  QTemporaryDir dir_;
  std::unique_ptr<Editor> ed_;
  // Declared after ed_, which it was built on, so it is destroyed first even when TearDown has not
  // reset it.
  std::unique_ptr<RecordingRoles> fwd_;
};

// --- Interface font ---

TEST_F(CoreWindows, ApplyUiFontGivesEveryControlTheInterfaceFont) {
  QWidget window;
  auto* label = new QLabel("x", &window);
  auto* button = new QPushButton("y", &window);
  QFont big = button->font();
  big.setPointSizeF(20);
  big.setBold(true);
  // A font of its own keeps the button from simply inheriting the window's font, so the check
  // below holds only if ApplyUiFont reaches the child controls too.
  button->setFont(big);
  ed_->start.strUiFontName = "Liberation Sans";
  ApplyUiFont(*ed_, &window);
  for (QWidget* w : {&window, static_cast<QWidget*>(label), static_cast<QWidget*>(button)}) {
    EXPECT_EQ(w->font().family(), "Liberation Sans");
    EXPECT_EQ(w->font().pointSizeF(), 8);
  }
  EXPECT_TRUE(button->font().bold());  // only name and size change
  EXPECT_EQ(FontSizeOfText(kStatusFontSizeText), 8);
  EXPECT_EQ(FontSizeOfText(kTextButtonFontSize), 8);
}

// --- Model choice dialogs ---

TEST_F(CoreWindows, PlcTypeDialogPreselectsAndStores) {
  ed_->model.lngPlcType = 21;
  SetPlcType(*ed_, 21);
  frmDevice dlg(*ed_);
  EXPECT_EQ(dlg.windowTitle(), "PLC Type");
  EXPECT_EQ(dlg.lblPlcType->text(), "PLC Type:");
  EXPECT_EQ(dlg.cmdOK->text(), "&OK");
  EXPECT_EQ(dlg.cmdCancel->text(), "&Cancel");
  ASSERT_EQ(dlg.cbPlcType->count(), 5);
  const QStringList entries = {"R", "KY2", "KY1", "KY0", "KW"};
  // Codes in the order of the entries, not in numeric order: KY2 comes second with 24 and KW last
  // with 21. A position in the list therefore says nothing about the code, which has to be read
  // from the item's data.
  const int codes[] = {1, 24, 22, 20, 21};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(dlg.cbPlcType->itemText(i), entries[i]);
    EXPECT_EQ(dlg.cbPlcType->itemData(i).toInt(), codes[i]);
  }
  EXPECT_EQ(dlg.cbPlcType->currentText(), "KW");
  // Building the dialog already sets the cancel flag and OK clears it, so leaving by Cancel or by
  // closing the window needs no extra step to count as cancelled.
  EXPECT_TRUE(ed_->start.blnPlcTypeCancel);

  // Set beforehand so that its fall after OK shows that a changed model discards the partial
  // parse.
  ed_->doc.blnPartialParseOK = true;
  dlg.cbPlcType->setCurrentIndex(dlg.cbPlcType->findText("R"));
  QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(ed_->start.blnPlcTypeCancel);
  EXPECT_EQ(ed_->model.lngPlcType, 1);
  EXPECT_EQ(ed_->model.strModelFilePrefix, "Rseries");
  EXPECT_FALSE(ed_->doc.blnPartialParseOK);
  EXPECT_EQ(StoredPlcType(), "1");
}

TEST_F(CoreWindows, PlcTypeDialogWithoutModelSwitchesToKy2EvenOnCancel) {
  // Zero means that no model has been chosen yet. The constructor then selects KY2 and puts its
  // code 24 and prefix into the model at once, before any button is pressed.
  ed_->model.lngPlcType = 0;
  frmDevice dlg(*ed_);
  EXPECT_EQ(dlg.cbPlcType->currentText(), "KY2");
  EXPECT_EQ(ed_->model.lngPlcType, 24);
  EXPECT_EQ(ed_->model.strModelFilePrefix, "KY2_");
  QTest::mouseClick(dlg.cmdCancel, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_TRUE(ed_->start.blnPlcTypeCancel);
  EXPECT_EQ(ed_->model.lngPlcType, 24);
  // The switch to KY2 lives in memory only; Cancel writes nothing to the settings file.
  EXPECT_EQ(StoredPlcType(), "<none>");
}

// OK with the model already in force clears the cancel flag and does no more: the model is not set
// again, the partial parse stays valid and nothing is saved.
TEST_F(CoreWindows, PlcTypeDialogOkWithUnchangedModelStoresNothing) {
  ed_->model.lngPlcType = 22;
  SetPlcType(*ed_, 22);
  ed_->doc.blnPartialParseOK = true;
  frmDevice dlg(*ed_);
  EXPECT_EQ(dlg.cbPlcType->currentText(), "KY1");
  ed_->model.strModelFilePrefix = "marker";  // SetPlcType would rewrite it
  QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
  EXPECT_FALSE(ed_->start.blnPlcTypeCancel);
  EXPECT_EQ(ed_->model.strModelFilePrefix, "marker");
  EXPECT_TRUE(ed_->doc.blnPartialParseOK);
  EXPECT_EQ(StoredPlcType(), "<none>");
}

TEST_F(CoreWindows, ChangePlcTypeSetsItsFlags) {
  ed_->model.lngPlcType = 24;
  SetPlcType(*ed_, 24);
  // The flags start at the opposite of what OK should leave them at, so each check below proves a
  // real change.
  ed_->doc.blnParsingOK = true;
  ed_->doc.blnPartialParseOK = true;
  ed_->devices.blnRebuildUsedComps = false;
  ed_->start.blnPlcTypeCancel = false;
  { frmDeviceChg probe(*ed_); }
  EXPECT_FALSE(ed_->start.blnPlcTypeCancel);  // not touched by this dialog
  // The flag is tried with both values, false for the probe and true here, since a constructor
  // that always set it to one value would pass a single try.
  ed_->start.blnPlcTypeCancel = true;
  frmDeviceChg dlg(*ed_);
  EXPECT_EQ(dlg.windowTitle(), "Change PLC Type");
  EXPECT_EQ(dlg.lblCurType->text(), "Current Type:");
  EXPECT_EQ(dlg.lblPlcType->text(), "New Type:");
  EXPECT_EQ(dlg.lblCurTypeVal->text(), "KY2");
  EXPECT_TRUE(ed_->start.blnPlcTypeCancel);  // not touched by this dialog
  dlg.cbPlcType->setCurrentIndex(dlg.cbPlcType->findText("KW"));
  QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
  // Changing the model of existing work drops the full and the partial parse and asks for the used
  // components to be rebuilt, as results made for the old model no longer apply.
  EXPECT_FALSE(ed_->doc.blnParsingOK);
  EXPECT_FALSE(ed_->doc.blnPartialParseOK);
  EXPECT_TRUE(ed_->start.blnPlcTypeChanged);
  EXPECT_TRUE(ed_->devices.blnRebuildUsedComps);
  EXPECT_EQ(ed_->model.lngPlcType, 21);
  EXPECT_EQ(ed_->model.strModelFilePrefix, "KW");
  EXPECT_EQ(StoredPlcType(), "21");
}

TEST_F(CoreWindows, ChangePlcTypeCancelAndCurrentName) {
  ed_->model.lngPlcType = 1;
  SetPlcType(*ed_, 1);
  ed_->doc.blnParsingOK = true;
  frmDeviceChg dlg(*ed_);
  EXPECT_EQ(dlg.lblCurTypeVal->text(), "R");
  // Another entry is selected before Cancel, to show that a selection has no effect on the model
  // until OK.
  dlg.cbPlcType->setCurrentIndex(dlg.cbPlcType->findText("KY0"));
  QTest::mouseClick(dlg.cmdCancel, Qt::LeftButton);
  EXPECT_EQ(ed_->model.lngPlcType, 1);
  EXPECT_TRUE(ed_->doc.blnParsingOK);
  EXPECT_FALSE(ed_->start.blnPlcTypeChanged);
  EXPECT_EQ(StoredPlcType(), "<none>");
}

// A model chosen in either dialog that the settings file cannot keep is
// taken for this run and said, with the reason, over the dialog.
TEST_F(CoreWindows, AModelThatCannotBeSavedIsTakenAndSaidOverItsDialog) {
  // Both dialogs are driven through their common type PlcTypeDialog. Each entry holds a function
  // rather than a dialog, so the dialog is built only after the model and the unwritable settings
  // are in place.
  const struct {
    const char* what;
    std::function<std::unique_ptr<PlcTypeDialog>()> open;
  } cases[] = {
      {"PLC Type", [this] { return std::make_unique<frmDevice>(*ed_); }},
      {"Change PLC Type", [this] { return std::make_unique<frmDeviceChg>(*ed_); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ed_->model.lngPlcType = 24;
    SetPlcType(*ed_, 24);
    // Made anew in each pass, so the count of one box below belongs to this dialog alone. It
    // stands in for the real message box, which would otherwise wait for a user.
    msgbox::ScriptedSink boxes;
    const UnwritableSettings unwritable;
    // Confirms that the settings really cannot be written before the rest relies on it; otherwise
    // the save would succeed and the missing box would look like a fault of the dialog.
    ASSERT_TRUE(unwritable.Moved());
    std::unique_ptr<PlcTypeDialog> dlg = c.open();
    dlg->cbPlcType->setCurrentIndex(dlg->cbPlcType->findText("KW"));
    QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(ed_->model.lngPlcType, 21);
    EXPECT_EQ(ed_->model.strModelFilePrefix, "KW");
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, GetResText(kTextSettingsNotSaved) + unwritable.Reason());
    EXPECT_EQ(boxes.boxes[0].Icon(), msgbox::Exclamation);
    EXPECT_EQ(boxes.boxes[0].owner, dlg.get());
    EXPECT_FALSE(unwritable.KeptText(ProgramTitle()).contains("PlcType"));
  }
}

// --- Splash ---

TEST_F(CoreWindows, SplashShowsItsTextsAndClosesOnItsTimer) {
  SetProgramVersion(1, 73, 4);
  // The pointer turns null when the splash window deletes itself, which is how these tests see
  // that it has gone.
  QPointer<frmSplash> s = ShowSplash(*ed_, nullptr);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->lblCompanyProduct->text(), "Welcome to Kelvo PLC");
  EXPECT_EQ(s->lblCompanyProduct->font().pointSizeF(), 24);
  EXPECT_EQ(s->lblCompanyProduct->font().family(), "Times New Roman");
  EXPECT_EQ(s->lblVersion->text(), "Version1.73.4");
  EXPECT_EQ(s->lblVersion->font().pointSizeF(), 12);
  EXPECT_EQ(s->lblProductName->text(), "Brenvistakorn");
  EXPECT_EQ(s->lblPlatform->text(), "For Windows 98,Me,2000,XP");
  EXPECT_TRUE(s->Timer1->isActive());
  EXPECT_EQ(s->Timer1->interval(), 10000);
  // The version belongs to the whole process, not to the Editor, so it is set again by hand for
  // the tests that follow. The label keeps the text it was given when the splash was made.
  SetProgramVersion(1, 0, 0);
  // Let the timer run out sooner than ten seconds.
  s->Timer1->setInterval(30);
  s->Timer1->start();
  // Ten seconds is the limit, not the waiting time: the wait ends as soon as the pointer is null.
  // Flush is needed inside it because the closed window is deleted only when its deferred deletion
  // is delivered.
  EXPECT_TRUE(QTest::qWaitFor([&] {
    Flush();
    return !s;
  }, 10000));
}

TEST_F(CoreWindows, SplashClosesWhenTheMouseMovesOverIt) {
  QPointer<frmSplash> s = ShowSplash(*ed_, nullptr);
  ASSERT_TRUE(s);
  // The event is built by hand and sent to a label on the splash, not to the window itself, so the
  // test also shows that a move over a child control closes it.
  QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), s->Frame1->mapToGlobal(QPointF(20, 20)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(s->lblWarning, &move);
  Flush();
  EXPECT_FALSE(s);
}

TEST_F(CoreWindows, SplashClosesOnAKeyOrAClick) {
  QPointer<frmSplash> s = ShowSplash(*ed_, nullptr);
  QTest::keyClick(s, Qt::Key_A);
  Flush();
  EXPECT_FALSE(s);
  // The second splash is made only after the first has been deleted, so the null pointer at the
  // end speaks for the click and not for the key.
  s = ShowSplash(*ed_, nullptr);
  QTest::mouseClick(s->Frame1, Qt::LeftButton);
  Flush();
  EXPECT_FALSE(s);
}

TEST_F(CoreWindows, SplashIsCentredInTheMainWindow) {
  QMainWindow main;
  // The splash is centred in the central widget, the area inside the menu and frame, so the main
  // window needs one for the position to be worked out.
  main.setCentralWidget(new QMdiArea(&main));
  main.resize(1000, 800);
  main.show();
  QPointer<frmSplash> s = ShowSplash(*ed_, &main);
  const QWidget* client = main.centralWidget();
  // CenterInMainWindow works in the client area's own coordinates; mapToGlobal turns its result
  // into the screen position that a top-level window's pos() reports.
  const QPoint expected =
      client->mapToGlobal(CenterInMainWindow(client->width(), client->height(), s->width(), s->height()));
  // Makes sure the expected point is really inset from the client area's left edge, so that a
  // splash left in the corner could not pass.
  EXPECT_GT(expected.x(), client->mapToGlobal(QPoint(0, 0)).x());
  EXPECT_EQ(s->pos(), expected);
  s->close();
}

// --- About ---

TEST_F(CoreWindows, AboutWindow) {
  SetProgramVersion(1, 73, 4);
  frmAbout w(*ed_);
  EXPECT_EQ(w.windowTitle(), "About Brenvistakorn");
  EXPECT_EQ(w.lblTitle->text(), "Brenvistakorn");
  EXPECT_EQ(w.lblVersion->text(), "Version1.73.4");
  EXPECT_EQ(w.lblVersion->font().pointSizeF(), 10);
  EXPECT_EQ(w.lblDescription->text(), GetResText(kTextAboutProgram));
  EXPECT_EQ(w.cmdOK->text(), "&OK");
  EXPECT_EQ(w.cmdSysInfo->text(), "&System Info...");
  EXPECT_EQ(w.cmdSysInfo->font().family(), "MS Sans Serif");
  SetProgramVersion(1, 0, 0);

  // System Info shows the facts of this system.
  QString facts;
  // The click blocks until the System Info window closes, so its text is copied out while it is
  // open and checked afterwards.
  const QString shown = WhileModal([&] { QTest::mouseClick(w.cmdSysInfo, Qt::LeftButton); },
                                   [&](QWidget* m) {
                                     if (auto* s = qobject_cast<frmSysInfo*>(m)) facts = s->txtFacts->toPlainText();
                                   });
  EXPECT_EQ(shown, "frmSysInfo");
  EXPECT_TRUE(facts.contains("Operating system: ")) << facts.toStdString();
  EXPECT_FALSE(ed_->start.blnSysInfoLoaded);
  // Shown only now, since the last check, that OK hides the window, means nothing unless the
  // window was visible before.
  w.show();
  QTest::mouseClick(w.cmdOK, Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
}

TEST_F(CoreWindows, SystemFactsWindowReadsTheOperatingSystem) {
  // Fills the system fields in the Editor that IsNtVersion501OrLater then reads, so it has to be
  // called first.
  LoadOSInfo(*ed_);
  EXPECT_EQ(ed_->start.intOSPlatform, 2);
  EXPECT_TRUE(IsNtVersion501OrLater(*ed_));
  EXPECT_FALSE(ed_->start.blnSysInfoLoaded);
}

// --- Hot-key help ---

TEST_F(CoreWindows, HotKeyHelpShowsTheFileAndOpensOnce) {
  QFile f(QDir(dir_.path()).filePath("ZtHK_HlpE.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Written with carriage returns and line feeds; the window has to show them as single line
  // breaks, without blank lines between.
  f.write("F2  Entry\r\nF3  Monitor\r\n");
  // Closed before the window opens, so that the text has left the buffer and is in the file when
  // it is read.
  f.close();
  msgbox::ScriptedSink sink;
  QPointer<frmHelp> w = ShowHotKeyHelp(*ed_, nullptr);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), "Hot-Key");
  EXPECT_TRUE(ed_->start.blnHotKeyHelpOpen);
  EXPECT_EQ(w->txtHelp->toPlainText(), "F2  Entry\nF3  Monitor\n");
  EXPECT_EQ(w->txtHelp->font().pointSizeF(), 9);
  EXPECT_TRUE(sink.boxes.isEmpty());
  // The menu item chosen again only brings the open window forward.
  EXPECT_EQ(ShowHotKeyHelp(*ed_, nullptr), w.data());
  // Hidden windows are counted too, so a second help window that was made but not shown would be
  // noticed.
  int helpWindows = 0;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t->objectName() == "frmHelp") ++helpWindows;
  EXPECT_EQ(helpWindows, 1);
  // Escape closes it.
  QTest::keyClick(w, Qt::Key_Escape);
  Flush();
  EXPECT_FALSE(w);
  // The flag has to fall with the window, whichever way it closes; it marks the help window as
  // open.
  EXPECT_FALSE(ed_->start.blnHotKeyHelpOpen);
}

TEST_F(CoreWindows, HotKeyHelpFileProblemsShowAMessageAndTheBuiltInText) {
  const QString path = QDir(dir_.path()).filePath("ZtHK_HlpE.txt");
  struct {
    const char* name;
    QByteArray content;  // null: no file
    bool message;
  } cases[] = {{"missing", QByteArray(), true}, {"too large", QByteArray(40000, 'x'), true}, {"empty", "", false}};
  // A missing file and one of 40000 bytes each bring one message, while an empty file is passed
  // over silently. All three end with the built-in text in the window.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(path);
    // Tests for null, not for empty: QByteArray() is null and leaves the file missing, while ""
    // gives an empty array that is not null, so a file of zero bytes is created.
    if (!c.content.isNull()) {
      // The file object ends with this block, which closes the file before the help window reads
      // it.
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.content);
    }
    msgbox::ScriptedSink sink;
    QPointer<frmHelp> w = ShowHotKeyHelp(*ed_, nullptr);
    ASSERT_TRUE(w);
    EXPECT_EQ(sink.boxes.size(), c.message ? 1 : 0);
    if (c.message) {
      EXPECT_TRUE(sink.boxes[0].text.startsWith(path)) << sink.boxes[0].text.toStdString();
      EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Exclamation);
    }
    EXPECT_FALSE(w->txtHelp->toPlainText().isEmpty());
    // This key name comes from the built-in text; the oversized file holds nothing but the letter
    // x, so finding it proves that the file's content was not used.
    EXPECT_TRUE(w->txtHelp->toPlainText().contains("Shift+S"));
    w->close();
    Flush();
    EXPECT_FALSE(ed_->start.blnHotKeyHelpOpen);
  }
}

// --- Character viewer ---

TEST_F(CoreWindows, CharacterViewerListsTheCodePage) {
  const ansi::CodePage before = ansi::Current();
  ansi::SetCurrent(ansi::CodePage::Traditional);
  QPointer<frmShowChinese> w = ShowCharacterViewer(*ed_, nullptr);
  // The code page is shared by the whole process, so it is put back before the first check that
  // could end the test. The list has to be filled while the viewer is being made, as the
  // Traditional page is no longer current afterwards.
  ansi::SetCurrent(before);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), "Font selection");
  EXPECT_EQ(w->Command1->text(), "Font selection");
  // Sixteen rows for each of the 128 lead bytes from 0x80 to 0xFF: 128 * 16 = 2048.
  ASSERT_EQ(w->List1->count(), 2048);
  // A row starts at lead byte and high digit of the trail byte. For A440 the lead byte 0xA4 is
  // 164, 164 - 128 = 36, 36 * 16 = 576, and the trail byte 0x40 adds 4, which gives row 580.
  EXPECT_TRUE(w->List1->item((0xA4 - 128) * 16 + 4)->text().startsWith(QStringLiteral("A440  \u4E00")));
  EXPECT_EQ(w->List1->font().pointSizeF(), 12);

  // The list follows the window's size.
  w->resize(700, 500);
  QCoreApplication::processEvents();
  EXPECT_EQ(w->List1->width(), 700);
  EXPECT_EQ(w->List1->height(), 500 - 40);

  // Font selection: a chosen font goes to the list; cancel changes nothing.
  dialogs::ScriptedProvider provider;
  // Answers are used up in order: the first click gets this font, the second gets nullopt, which
  // stands for a cancelled dialog.
  provider.fontAnswers.append(dialogs::FontChoice{"Liberation Mono", 14, true, false});
  provider.fontAnswers.append(std::nullopt);
  QTest::mouseClick(w->Command1, Qt::LeftButton);
  EXPECT_EQ(w->List1->font().family(), "Liberation Mono");
  EXPECT_EQ(w->List1->font().pointSizeF(), 14);
  EXPECT_TRUE(w->List1->font().bold());
  QTest::mouseClick(w->Command1, Qt::LeftButton);
  EXPECT_EQ(w->List1->font().family(), "Liberation Mono");
  // Shows that the second click did open a dialog, so the unchanged font comes from the cancel and
  // not from a click that went nowhere.
  EXPECT_EQ(provider.dialogsShown, 2);
  w->close();
}

// --- Window hooks ---

// A window that scrolls by the wheel itself: it records each turn it gets,
// and holds a scroll bar that would scroll by itself if a turn reached it.
class WheelProbe : public QWidget {
 public:
  WheelProbe(const QString& name, QStringList& log) : log_(log) {
    setObjectName(name);
    bar = new QScrollBar(Qt::Vertical, this);
    bar->setRange(0, 100);
    // The middle of the range, so an unwanted scroll in either direction would change the value.
    bar->setValue(50);
  }
  QScrollBar* bar;

 protected:
  void wheelEvent(QWheelEvent* e) override {
    log_ << QStringLiteral("%1(%2)").arg(objectName(), WheelParamOf(e) < 0 ? "down" : "up");
    // Accepting stops the event from travelling on to the parent, so one turn is logged once.
    e->accept();
  }

 private:
  // The list belongs to the caller and must outlive the turns sent to the probe. Probes that share
  // one list record the order of turns across windows.
  QStringList& log_;
};

QTableView* AddGrid(QWidget* form, int rows) {
  auto* grid = new QTableView(form);
  grid->setObjectName("MSFlexGrid1");
  // The model is a child of the grid and goes with it. Its rows leave out the heading row, which
  // the view draws as its header.
  auto* model = new QStandardItemModel(rows, 3, grid);
  grid->setModel(model);
  grid->verticalHeader()->setDefaultSectionSize(15);
  grid->resize(300, 336);
  return grid;
}

// A grid window: the wheel scrolls its grid a page from lngWheelTopRow.
class GridProbe : public QWidget {
 public:
  GridProbe(Editor& ed, const QString& name, int rows) : ed_(ed) {
    setObjectName(name);
    grid = AddGrid(this, rows);
  }
  QTableView* grid;

 protected:
  // Leaves the scrolling to the editor's own routine, which moves the grid and keeps the new top
  // row in lngWheelTopRow.
  void wheelEvent(QWheelEvent* e) override { WheelScrollGrid(ed_, grid, e); }

 private:
  Editor& ed_;
};

struct HookedMain {
  QMainWindow window;
  QMdiArea* mdi;
  QStringList wheels;
  explicit HookedMain() {
    mdi = new QMdiArea(&window);
    window.setCentralWidget(mdi);
    window.resize(900, 700);
    window.show();
  }
  // The MDI area takes the window over, so callers create it with new and do not delete it. The
  // window added last becomes the active one, which is what the wheel tests depend on.
  QWidget* Add(QWidget* w) {
    QMdiSubWindow* sub = mdi->addSubWindow(w);
    sub->show();
    mdi->setActiveSubWindow(sub);
    return w;
  }
  WheelProbe* AddChild(const QString& name) { return static_cast<WheelProbe*>(Add(new WheelProbe(name, wheels))); }
};

TEST_F(CoreWindows, WheelOverTheMainWindowGoesToTheActiveChild) {
  HookedMain m;
  HookMainWindow(*ed_, &m.window);
  ASSERT_TRUE(MainWindowHooked());

  // No child: nothing scrolls.
  SendWheel(m.mdi->viewport(), -120);
  EXPECT_TRUE(m.wheels.isEmpty());

  // Over the child's own controls and anywhere over the main window, the
  // active child scrolls itself, once; its controls do not scroll.
  WheelProbe* ladder = m.AddChild("frm16x12");
  SendWheel(ladder->bar, -120);
  SendWheel(m.window.menuBar(), 120);
  // One entry for each turn, wherever the pointer was. A turn passed on to both the control and
  // its window would log twice or move the scroll bar away from 50.
  EXPECT_EQ(m.wheels, QStringList({"frm16x12(down)", "frm16x12(up)"}));
  EXPECT_EQ(ladder->bar->value(), 50);

  // Over a child that is not the active one, the active one scrolls.
  m.wheels.clear();
  m.AddChild("frmSFC");
  SendWheel(ladder->bar, -120);
  SendWheel(m.mdi->viewport(), 120);
  EXPECT_EQ(m.wheels, QStringList({"frmSFC(down)", "frmSFC(up)"}));
  EXPECT_EQ(ladder->bar->value(), 50);

  // A grid child scrolls its grid a page from lngWheelTopRow.
  m.wheels.clear();
  auto* cross = new GridProbe(*ed_, "frmCrossRef", 100);
  m.Add(cross);
  ed_->start.lngWheelTopRow = 10;
  SendWheel(cross->grid->viewport(), -120);
  // The top row has moved on from 10 although the turn went to the grid's viewport, so the page
  // scroll ran. The probes' log stays empty because the grid window is now the active child.
  EXPECT_GT(ed_->start.lngWheelTopRow, 10);
  EXPECT_TRUE(m.wheels.isEmpty());

  UnhookMainWindow(*ed_, &m.window);
  EXPECT_FALSE(MainWindowHooked());
  // Makes a logging child active again. With the grid window still active the log would stay empty
  // even if the hook were in place.
  m.mdi->setActiveSubWindow(m.mdi->subWindowList().first());
  SendWheel(m.window.menuBar(), -120);
  EXPECT_TRUE(m.wheels.isEmpty());
}

TEST_F(CoreWindows, WheelScrollGridMovesTheTopRow) {
  QWidget form;
  QTableView* grid = AddGrid(&form, 99);  // 100 rows with the heading row
  form.resize(400, 400);
  form.show();
  grid->horizontalHeader()->setVisible(true);
  // The page is worked out in twips: the grid's height over one row's height plus 15, less one
  // row. With 15 twips to a pixel and rows of 15 pixels, 336 pixels are 5040, a row takes 225 + 15
  // = 240, 5040 / 240 = 21, and the page is 20 rows.
  const int page = twips::FromPixels(grid->height()) / (twips::FromPixels(grid->rowHeight(0)) + 15) - 1;
  // With a page of one row the test could not tell a page scroll from a scroll by a single row.
  ASSERT_GT(page, 1);
  ed_->start.lngWheelTopRow = 1;
  WheelScrollGrid(*ed_, grid, WheelParam(-120));
  EXPECT_EQ(ed_->start.lngWheelTopRow, 1 + page);
  // Lets the view carry out the scroll before its first visible row is read.
  QCoreApplication::processEvents();
  // lngWheelTopRow counts the heading as row 0, while the model starts with the first data row.
  // Top row 1 + page is therefore model row page: with a page of 20, row 21 is model row 20.
  EXPECT_EQ(grid->rowAt(0), page);  // fixed heading row 0 is the header
  WheelScrollGrid(*ed_, grid, WheelParam(120));
  EXPECT_EQ(ed_->start.lngWheelTopRow, 1);
}

TEST_F(CoreWindows, GridWindowHooks) {
  QStringList wheels;
  GridProbe hold(*ed_, "frmHoldArea", 200);
  hold.resize(400, 400);
  hold.show();
  WheelProbe bank("frmDataBank2", wheels);
  bank.show();

  // Both windows are hooked at the same time and released one by one, so hooks have to be kept per
  // window.
  HookGridForm(*ed_, &hold);
  HookGridForm(*ed_, &bank);

  // Over the grid: a page of the grid, not the grid's own scroll.
  ed_->start.lngWheelTopRow = 1;
  SendWheel(hold.grid->viewport(), -120);
  EXPECT_GT(ed_->start.lngWheelTopRow, 1);
  // Over a control of the window: the window's own wheel handling.
  SendWheel(bank.bar, 120);
  EXPECT_EQ(wheels, QStringList({"frmDataBank2(up)"}));
  EXPECT_EQ(bank.bar->value(), 50);

  // Unhooked, a turn over its control no longer reaches the window.
  UnhookGridForm(*ed_, &bank);
  SendWheel(bank.bar, 120);
  EXPECT_EQ(wheels.size(), 1);
  UnhookGridForm(*ed_, &hold);
}

TEST_F(CoreWindows, SuspendAndPortRemovalReachTheHookedMainWindow) {
  HookedMain m;
  HookMainWindow(*ed_, &m.window);
  // The signals are emitted by hand on the shared object, so no real suspend or unplugged device
  // is needed.
  platform::SystemEvents& events = platform::SystemEvents::Instance();
  ed_->monitorRun.blnMonitorRunning = true;
  ed_->monitorRun.blnMonitorAbort = false;
  emit events.suspendQuery(platform::SystemEvents::QuerySuspend);
  EXPECT_TRUE(ed_->monitorRun.blnMonitorAbort);
  // A suspend stops the monitor and closes the port but is not reported as lost communication;
  // that flag is for a port that disappears.
  EXPECT_FALSE(ed_->link.blnCommLost);
  EXPECT_EQ(fwd_->Count("CloseMainPort"), 1);

  // Port 3 is in use, so the removal of COM4 must be ignored and that of COM3 acted on.
  ed_->link.intCommPort = 3;
  emit events.portRemoved("COM4");
  EXPECT_FALSE(ed_->link.blnCommLost);
  emit events.portRemoved("COM3");
  EXPECT_TRUE(ed_->link.blnCommLost);
  // The count runs on through the test: one close from the suspend and one from the removal of
  // COM3.
  EXPECT_EQ(fwd_->Count("CloseMainPort"), 2);

  UnhookMainWindow(*ed_, &m.window);
  // Cleared so that a handler still connected after unhooking would show by setting it again.
  ed_->link.blnCommLost = false;
  emit events.portRemoved("COM3");
  emit events.suspendQuery(platform::SystemEvents::QuerySuspend);
  EXPECT_FALSE(ed_->link.blnCommLost);
  EXPECT_EQ(fwd_->Count("CloseMainPort"), 2);
}

TEST_F(CoreWindows, PortWatcherReportsVanishedPortsByTheirName) {
  platform::SystemEvents& events = platform::SystemEvents::Instance();
  events.StopWatching();
  // Without a namer, numbers are given in order of appearance: ttyS0 becomes COM1, ttyUSB0 COM2
  // and ttyACM0 COM3.
  events.SetPortNamer(nullptr);
  // Emptied before the signal is connected, so ports left from earlier do not appear in the log.
  events.UpdatePortList({});
  QStringList removed;
  auto conn = QObject::connect(&events, &platform::SystemEvents::portRemoved,
                               [&](const QString& name) { removed << name; });
  events.UpdatePortList({});
  events.UpdatePortList({"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyACM0"});
  EXPECT_TRUE(removed.isEmpty());
  events.UpdatePortList({"/dev/ttyS0", "/dev/ttyACM0"});
  EXPECT_EQ(removed, QStringList({"COM2"}));
  // The ACM port keeps the name it had while the USB port was there.
  events.UpdatePortList({"/dev/ttyS0"});
  EXPECT_EQ(removed, QStringList({"COM2", "COM3"}));
  events.UpdatePortList({});
  // The watcher outlives the test and the lambda writes to a local list, so the connection has to
  // be cut before the list goes.
  QObject::disconnect(conn);
}

// The port watcher stopped and emptied: the test gives the port lists itself.
platform::SystemEvents& WatcherFedByTheTest() {
  platform::SystemEvents& events = platform::SystemEvents::Instance();
  // Stopped before the list is emptied, so the watcher cannot fill it again from the system's own
  // ports.
  events.StopWatching();
  events.UpdatePortList({});
  return events;
}

// The watcher's first look at the system's ports waits until the event
// loop waits for events: the events a splash window handles when it is
// shown before the loop runs do not take it. The watcher is told of a port
// the system does not have; its look at the system's ports finds it gone.
TEST_F(CoreWindows, PortWatcherTakesItsFirstLookOnceTheEventLoopWaits) {
  platform::SystemEvents& events = WatcherFedByTheTest();
  events.SetPortNamer(nullptr);
  QEventLoop loop;
  QStringList removed;
  auto conn = QObject::connect(&events, &platform::SystemEvents::portRemoved, [&](const QString& name) {
    removed << name;
    loop.quit();
  });
  // The interval of 60 seconds is far longer than the 10 second guard, so a removal reported in
  // time can only come from the first look and not from a later one.
  events.StartWatching(60000);
  // The first port in an empty list, so it is named COM1. Its path lies in the temporary folder
  // and no such device exists there.
  events.UpdatePortList({QDir(dir_.path()).filePath("ttyGone0")});
  // These calls handle what is pending but do not wait for events, so the first look must not have
  // happened when they return.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_TRUE(removed.isEmpty());
  // Ends the loop if nothing is ever reported, so that the test fails on the empty list instead of
  // hanging.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
  guard.start(10000);
  loop.exec();
  EXPECT_EQ(removed, QStringList({"COM1"}));
  events.StopWatching();
  QObject::disconnect(conn);
  events.UpdatePortList({});
}

TEST_F(CoreWindows, RemovalOfTheMappedPortInUseIsSeenByTheMainWindow) {
  HookedMain m;
  HookMainWindow(*ed_, &m.window);
  platform::SystemEvents& events = WatcherFedByTheTest();
  const QString device = QDir(dir_.path()).filePath("ttyFake0");
  // Ties the made-up device to port 5, the port set as in use, so that its disappearance is
  // reported under the name the main window listens for.
  serial::SetPortPath(5, device);
  ed_->link.intCommPort = 5;
  events.UpdatePortList({device});
  EXPECT_FALSE(ed_->link.blnCommLost);
  events.UpdatePortList({});
  EXPECT_TRUE(ed_->link.blnCommLost);
  EXPECT_EQ(fwd_->Count("CloseMainPort"), 1);
  // The mapping is not part of the Editor and would reach later tests, so it is cleared by hand.
  serial::SetPortPath(5, QString());
  UnhookMainWindow(*ed_, &m.window);
}

// The watcher names ports by the mapping in force when they appear, also
// when the same list of ports comes back after the mapping changed.
TEST_F(CoreWindows, PortNamesFollowAChangedMapping) {
  HookedMain m;
  HookMainWindow(*ed_, &m.window);
  platform::SystemEvents& events = WatcherFedByTheTest();
  QStringList removed;
  auto conn = QObject::connect(&events, &platform::SystemEvents::portRemoved,
                               [&](const QString& name) { removed << name; });
  const QString device = QDir(dir_.path()).filePath("ttyFake1");
  const QString other = QDir(dir_.path()).filePath("ttyFake2");
  const struct {
    int com;
    QString name;
  } steps[] = {{5, "COM5"}, {6, "COM6"}, {5, "COM5"}};
  // The third step repeats the first, so a name remembered from the second pass would be caught.
  // In the first pass the device is COM5 and the other COM6, so their removals report COM5 and
  // then COM6.
  for (const auto& step : steps) {
    // Both numbers are cleared before either is given a path, so during the swap no path belongs
    // to two numbers.
    serial::SetPortPath(5, QString());
    serial::SetPortPath(6, QString());
    serial::SetPortPath(step.com, device);
    serial::SetPortPath(step.com == 5 ? 6 : 5, other);
    events.UpdatePortList({device, other});
    events.UpdatePortList({other});
    ASSERT_FALSE(removed.isEmpty());
    EXPECT_EQ(removed.takeLast(), step.name);
    // Removes the second port, and leaves the list empty so that in the next pass both ports count
    // as new and are named again by the changed mapping.
    events.UpdatePortList({});
    ASSERT_FALSE(removed.isEmpty());
    EXPECT_EQ(removed.takeLast(), step.com == 5 ? "COM6" : "COM5");
  }
  QObject::disconnect(conn);
  serial::SetPortPath(5, QString());
  serial::SetPortPath(6, QString());
  UnhookMainWindow(*ed_, &m.window);
}

// --- Start procedure ---

TEST_F(CoreWindows, StartWithoutTheRequiredFontsEnds) {
  msgbox::ScriptedSink sink;
  bool created = false;
  StartupEnv env;
  // Two of the needed names are present, so exactly the other two are reported. PMingLiU does not
  // stand in for MingLiU.
  env.screenFonts = QStringList{"MS Sans Serif", "PMingLiU"};
  env.createMainWindow = [&](Editor& ed) -> QWidget* {
    created = true;
    return new QMainWindow;
  };
  EXPECT_EQ(SubMain(*ed_, env), nullptr);
  EXPECT_FALSE(created);
  ASSERT_EQ(sink.boxes.size(), 2);
  EXPECT_EQ(sink.boxes[0].text, "Courier New is not fonnd!");
  EXPECT_EQ(sink.boxes[1].text, "MingLiU is not fonnd!");
  EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Critical);
  EXPECT_EQ(sink.boxes[0].title, ProgramTitle());
  // Only the first step has run: the font check comes before anything else is reset and before the
  // main window is created.
  EXPECT_EQ(fwd_->calls, QStringList({"ResetPackageFlags"}));
}

TEST_F(CoreWindows, StartWithTheSetupFontsShowsTheEditor) {
  // The value is stored in decimal: 255 is 0x0000FF, and red is the low byte of the colour. Key
  // "0" is the entry that kColorLampOn reads.
  settings::SaveSetting(ProgramTitle(), "ZtColorValue", "0", "255");
  // With a model stored, the start has no reason to ask for one.
  settings::SaveSetting(ProgramTitle(), "Settings", "PlcType", "22");
  msgbox::ScriptedSink sink;
  StartupEnv env;
  env.screenFonts = kSetupFonts;
  env.createMainWindow = CreateStandInMainWindow;
  env.screenWidthPixels = 1280;
  // The caller owns the window that SubMain returns. It is a null pointer when the start gave up.
  std::unique_ptr<QWidget> main(SubMain(*ed_, env));
  ASSERT_TRUE(main);
  EXPECT_TRUE(main->isVisible());
  EXPECT_EQ(main->windowTitle(), "Brenvistakorn");
  EXPECT_TRUE(sink.boxes.isEmpty());
  // "Lamp ON" is red.
  EXPECT_EQ(ed_->start.lngColorValues[kColorLampOn], 0x0000FF);
  EXPECT_EQ(ed_->start.strUiFontName, "MS Sans Serif");
  EXPECT_EQ(ed_->start.lngUiLcid, 1033);
  EXPECT_EQ(ed_->start.intFrameTopHeight, 106);
  EXPECT_EQ(ed_->start.intCaptionHeight, 34);
  EXPECT_EQ(ed_->start.strHelpFile, QDir(dir_.path()).filePath("Brenvistakorn.chm"));
  EXPECT_TRUE(ed_->opt.blnOptCompareContact);
  EXPECT_EQ(ed_->model.lngPlcType, 22);
  EXPECT_TRUE(MainWindowHooked());
  // No command line: the splash window, the hidden ladder window, the
  // version check.
  EXPECT_NE(TopLevel<frmSplash>("frmSplash"), nullptr);
  // The whole list is compared, so the order counts as well. CloseVersionWindow comes last because
  // no newer version was announced.
  EXPECT_EQ(fwd_->calls,
            QStringList({"ResetPackageFlags", "ResetFileRegFormats", "ResetDataBank", "InitPartialParse",
                         "LoadLadderWindowHidden(0)", "ResetPageTabs", "CheckForNewVersion",
                         "CloseVersionWindow"}));
  main->close();
  main.reset();
  // The test never unhooks the window itself, so closing and deleting the main window has to
  // release the hook.
  EXPECT_FALSE(MainWindowHooked());
}

// The start on the fonts the system lists (the test run's, or the machine's
// own where a run keeps them): each Windows font name a window asks for is
// drawn with its installed stand-in, whatever other font the system would
// match to the name (Ghostscript's fonts answer to "Courier", Noto to
// "MS Sans Serif"); a name installed under its own name is drawn with itself.
TEST_F(CoreWindows, StartDrawsEachWindowsFontNameWithItsStandIn) {
  settings::SaveSetting(ProgramTitle(), "Settings", "PlcType", "22");
  msgbox::ScriptedSink sink;
  StartupEnv env;
  env.createMainWindow = CreateStandInMainWindow;
  std::unique_ptr<QWidget> main(SubMain(*ed_, env));
  ASSERT_TRUE(main);
  EXPECT_TRUE(sink.boxes.isEmpty());
  const char* const kWindowsNames[] = {
      "MS Sans Serif", "Microsoft Sans Serif", "Arial", "Courier New", "Courier", "Times New Roman",
      "MingLiU", "PMingLiU", "SimSun", "NSimSun",
      "\u7d30\u660e\u9ad4", "\u65b0\u7d30\u660e\u9ad4", "\u5b8b\u4f53", "\u65b0\u5b8b\u4f53",
  };
  const QStringList installed = QFontDatabase::families();
  for (const char* n : kWindowsNames) {
    const QString name = QString::fromUtf8(n);
    const QString standIn = FontSubstitute(name);
    ASSERT_FALSE(standIn.isEmpty()) << n;
    ASSERT_TRUE(installed.contains(standIn)) << n;
    const QString drawnWith = installed.contains(name) ? name : standIn;
    // The system matches a family for each weight separately, so a name that is right in regular
    // could still be drawn with another family in bold.
    for (bool bold : {false, true}) {
      QFont f(name, 9);
      f.setBold(bold);
      // QFontInfo reports the family that is really drawn; QFont::family would only repeat the
      // name that was asked for.
      EXPECT_EQ(QFontInfo(f).family(), drawnWith) << n << (bold ? " bold" : "");
    }
  }
  // The interface, fixed-pitch and serif fonts the start chose are among them.
  EXPECT_EQ(ed_->start.strUiFontName, "MS Sans Serif");
  EXPECT_EQ(ed_->start.strMonoFontName, "Courier New");
  EXPECT_EQ(ed_->start.strSerifFontName, "Times New Roman");
  main->close();
}

TEST_F(CoreWindows, StartWithAProjectOnTheCommandLine) {
  const QString file = QDir(dir_.path()).filePath("KY2_0.plc");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  settings::SaveSetting(ProgramTitle(), "Settings", "PlcType", "24");
  StartupEnv env;
  env.screenFonts = kSetupFonts;
  env.createMainWindow = CreateStandInMainWindow;
  // The path comes in quotes, as a shell passes it, and the recorded OpenRecentFile call below has
  // it without them.
  env.commandLine = u'"' + file + u'"';
  std::unique_ptr<QWidget> main(SubMain(*ed_, env));
  ASSERT_TRUE(main);
  EXPECT_EQ(fwd_->Count("OpenRecentFile"), 1);
  EXPECT_TRUE(fwd_->calls.contains("OpenRecentFile(" + file + ")"));
  // With a project given, the start ends by laying out the ladder's scroll bars; the splash window
  // and the version check are left out.
  EXPECT_EQ(fwd_->calls.last(), "LayOutLadderScrollBars");
  EXPECT_EQ(TopLevel<frmSplash>("frmSplash"), nullptr);
  EXPECT_EQ(fwd_->Count("CheckForNewVersion"), 0);
}

TEST_F(CoreWindows, StartWithAnEmptyQuotedCommandLineOpensNoFile) {
  settings::SaveSetting(ProgramTitle(), "Settings", "PlcType", "24");
  fwd_->announceNewVersion = true;
  StartupEnv env;
  env.screenFonts = kSetupFonts;
  env.createMainWindow = CreateStandInMainWindow;
  // Just two quote characters. Nothing is left once they are removed, so the start goes on as if
  // there were no command line and shows the splash.
  env.commandLine = "\"\"";
  std::unique_ptr<QWidget> main(SubMain(*ed_, env));
  ASSERT_TRUE(main);
  EXPECT_EQ(fwd_->Count("OpenRecentFile"), 0);
  EXPECT_NE(TopLevel<frmSplash>("frmSplash"), nullptr);
  // A newer version was announced: the version window is shown.
  EXPECT_EQ(fwd_->Count("ShowNewVersion"), 1);
  EXPECT_EQ(fwd_->Count("CloseVersionWindow"), 0);
}

TEST_F(CoreWindows, FirstStartAsksForTheModelOnceTheSplashHasGone) {
  StartupEnv env;
  env.screenFonts = kSetupFonts;
  env.createMainWindow = CreateStandInMainWindow;
  std::unique_ptr<QWidget> main(SubMain(*ed_, env));
  ASSERT_TRUE(main);
  // Nothing is stored, so SubMain returns with the model still at zero. The question comes later,
  // from the event loop, once the splash has closed.
  EXPECT_EQ(ed_->model.lngPlcType, 0);
  QPointer<frmSplash> splash = TopLevel<frmSplash>("frmSplash");
  ASSERT_TRUE(splash);
  QString shown;
  // The splash goes; the model dialog comes up after it. A user picks KY0.
  QTimer::singleShot(0, [&] { splash->close(); });
  // WhileModal does not fit here: no call of the test opens the dialog, which appears at some
  // point after the splash has gone. The timer looks for it every 10 ms.
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* m = QApplication::activeModalWidget();
    if (!m) return;
    // Stopped before the dialog is touched, since the timer would otherwise keep firing in the
    // dialog's event loop and handle it twice.
    poll.stop();
    shown = m->objectName();
    if (auto* d = qobject_cast<frmDevice*>(m)) {
      d->cbPlcType->setCurrentIndex(d->cbPlcType->findText("KY0"));
      QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    } else {
      // An unexpected window is closed as well, so the test goes on to fail on its name instead of
      // staying blocked.
      m->close();
    }
  });
  poll.start();
  (void)QTest::qWaitFor([&] {
    Flush();
    return !shown.isEmpty();
  }, 10000);
  // Needed when the wait ran out without a dialog, as the timer would then still be running.
  poll.stop();
  EXPECT_EQ(shown, "frmDevice");
  EXPECT_EQ(ed_->model.lngPlcType, 20);
  EXPECT_EQ(StoredPlcType(), "20");
}

// --- Stand-in main window ---

TEST_F(CoreWindows, StandInMainWindowReachesEveryWindow) {
  settings::SaveSetting(ProgramTitle(), "Settings", "PlcType", "21");
  std::unique_ptr<QWidget> w(CreateStandInMainWindow(*ed_));
  auto* main = qobject_cast<frmMainStandIn*>(w.get());
  ASSERT_TRUE(main);
  main->show();
  EXPECT_EQ(ed_->model.lngPlcType, 21);
  EXPECT_EQ(main->mnuHelpAbout->text(), "&About Brenvistakorn...");
  EXPECT_EQ(main->mnuHelpBook->text(), "Hot-Key(&H)...");
  EXPECT_EQ(main->mnuPlcTypeChange->text(), "Change PLC Type...");

  EXPECT_EQ(WhileModal([&] { main->mnuHelpAbout->trigger(); }), "frmAbout");
  EXPECT_EQ(WhileModal([&] { main->mnuPlcTypeChange->trigger(); }), "frmDeviceChg");
  EXPECT_EQ(WhileModal([&] { main->mnuFileNew->trigger(); }), "frmDevice");
  // The dialog was closed without OK, so the flag set by its constructor is still there for the
  // menu's code to see.
  EXPECT_TRUE(ed_->start.blnPlcTypeCancel);

  msgbox::ScriptedSink sink;  // the help file is missing in the test folder
  main->mnuHelpBook->trigger();
  EXPECT_NE(TopLevel<frmHelp>("frmHelp"), nullptr);
  EXPECT_TRUE(ed_->start.blnHotKeyHelpOpen);
  main->mnuCharTable->trigger();
  frmShowChinese* viewer = nullptr;
  // Looks for the viewer by its type, hidden or not, while the help window above is found by its
  // name and must be visible.
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* v = qobject_cast<frmShowChinese*>(t)) viewer = v;
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->List1->count(), 2048);
  EXPECT_EQ(main->mnuCharTable->shortcut(), QKeySequence("Ctrl+Alt+Shift+F"));

  // The housekeeping timer counts the error window down.
  ed_->err.intErrTicks = 2;
  ed_->err.intErrCount = 1;
  // The timer takes the ticks from 2 down to 0, and the error count is cleared as well. The wait
  // asks for both, since they need not change in the same step.
  EXPECT_TRUE(QTest::qWaitFor([&] { return ed_->err.intErrTicks == 0 && ed_->err.intErrCount == 0; }, 10000));
  // Checked again one by one, so that after a timeout the report names the value that did not
  // reach zero.
  EXPECT_EQ(ed_->err.intErrTicks, 0);
  EXPECT_EQ(ed_->err.intErrCount, 0);
}

}  // namespace
