// The interface languages seen on the screen: the main window, a dialog and
// a message in English, Traditional and Simplified Chinese, driven offscreen
// through the language items of the main window. Their texts come from the
// chosen table, every character the Chinese tables hold has a glyph in a
// font installed by the setup (no empty boxes), and the pictures are written
// to the build folder's screens/ for a reviewer.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QSet>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QMenu>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenuBar>

#include "editor/comm/commstate.h"
#include "editor/comm/frmtethra.h"
#include "editor/core/areastate.h"
#include "editor/core/frmhelp.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/texttable.h"
#include "editor/core/tests/builtin_texts.h"
#include "editor/editing/frmgoto.h"
#include "editor/mainwindow/frmbugreport.h"
#include "editor/mainwindow/frmmain_toolwindows.h"
#include "editor/mainwindow/tests/mainfixture.h"
#include "editor/chart/frmchart.h"
#include "editor/chart/frmsimphmi.h"
#include "editor/core/tests/atmodal.h"
#include "editor/crossref/frmprintinfo.h"
#include "editor/crossref/frmresourceusing.h"
#include "editor/crossref/resourcelist.h"
#include "editor/crossref/usagemap.h"
#include "editor/editing/frmmdr.h"
#include "editor/editing/frmsearchreplace.h"
#include "editor/entry/entrywindows.h"
#include "editor/entry/frmentry_comment_comp2.h"
#include "editor/entry/frminstlist.h"
#include "editor/instructions/mnemonicview.h"
#include "editor/ladderview/frmcolorbar.h"
#include "editor/mainwindow/frmmain.h"
#include "editor/memory/frmbmpedit.h"
#include "editor/memory/frmcommdatalist.h"
#include "editor/memory/frmdatabank2.h"
#include "editor/memory/frmfilereg3.h"
#include "editor/memory/frmholdarea.h"
#include "editor/monitor/frmmonitor_addcomp.h"
#include "editor/monitor/frmmonitor_entry.h"
#include "editor/monitor/frmmonitor_listall.h"
#include "editor/monitor/frmmonitorpage.h"
#include "editor/monitor/monitorviewhub.h"
#include "editor/plcsettings/frmsetting_rtc.h"
#include "editor/print/printstate.h"
#include "editor/print/printwindows.h"
#include "editor/print/tests/printdialogwindow.h"
#include "editor/sfc/frmsfc.h"
#include "editor/sfc/sfcstate.h"
#include "editor/sfc/sfcwindows.h"
#include "platform/settings.h"
#include "platform/ui/qtdialogs.h"

namespace {

// Drives a real main window offscreen, picks interface languages through its menu and compares the
// texts its widgets show with the text tables. The window tests share one pattern: open windows,
// trigger a language item, then read captions back and compare them with Table(), which looks the
// text up by language and number without going through the window. MainFixture builds a new editor
// and main window for each of them, and windows opened before a switch must be relabelled in
// place. The first test also saves pictures through Save(). The last two tests need no main
// window: one pins a single table entry, the other matches the Chinese tables against the
// installed fonts.
QString ScreensDir() {
  const QString dir = QStringLiteral(KELVO_SCREENS_DIR);
  QDir().mkpath(dir);
  return dir;
}

// Renders the widget into an image and writes it as a PNG named after the argument, replacing an
// earlier picture of that name. The checks are EXPECTs, so a failed picture is reported while the
// calling test goes on to its text checks.
void Save(QWidget* w, const QString& name) {
  const QImage shot = w->grab().toImage();
  EXPECT_FALSE(shot.isNull()) << name.toStdString();
  EXPECT_TRUE(shot.save(ScreensDir() + u'/' + name + QStringLiteral(".png"))) << name.toStdString();
}

// A number absent from the table yields the marker "<missing>" rather than the access of an empty
// optional, so the comparison fails with a readable text.
QString Table(texts::Language language, int number) {
  return texts::Lookup(language, number).value_or(QStringLiteral("<missing>"));
}

// Searches the application's top-level widgets, because the menu item hands back no pointer to the
// window it opened. Hidden windows are passed over, since a closed one may still exist; null means
// none is on screen.
frmGoto* OpenGoto() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* g = qobject_cast<frmGoto*>(w); g && g->isVisible()) return g;
  return nullptr;
}

// Finds the instruction list the same way as OpenGoto(): first visible top-level window of that
// class, or null.
frmInstList* OpenInstList() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* il = qobject_cast<frmInstList*>(w); il && il->isVisible()) return il;
  return nullptr;
}

// Adds nothing to the fixture; it gives these tests their own suite name and picks MainFixture's
// default main window type.
class LanguageScreens : public MainFixture<> {};

// The View > Language items, in the order the tests switch through them:
// both Chinese interfaces, then back to English.
struct LanguageSwitch {
  // Object name of the menu action, as Click() passes it to the main window's Item().
  const char* item;
  // The language TextLanguage() must report after the click, and the table the expected texts are
  // read from.
  texts::Language language;
};
// Neighbouring entries differ, so a click always asks for a real change when the test starts in
// English. Ending with English also proves that texts find their way back from Chinese.
constexpr LanguageSwitch kSwitches[] = {
    {"mnuLanguageTC", texts::Language::TraditionalChinese},
    {"mnuLanguageSC", texts::Language::SimplifiedChinese},
    {"mnuLanguageEnglish", texts::Language::English},
};

// Takes the main window, the go-to window and a message box through one language before moving to
// the next. Here the dialog and the message are opened after the switch, unlike in the tests
// further down, which relabel open windows.
TEST_F(LanguageScreens, MainWindowDialogAndMessageInEachLanguage) {
  struct {
    const char* item;
    texts::Language language;
    // Plain ASCII ending of the picture names, so the first pass writes main_tchinese.png,
    // dialog_tchinese.png and message_tchinese.png.
    const char* tag;
  } cases[] = {
      {"mnuLanguageTC", texts::Language::TraditionalChinese, "tchinese"},
      {"mnuLanguageSC", texts::Language::SimplifiedChinese, "schinese"},
      {"mnuLanguageEnglish", texts::Language::English, "english"},
  };
  ASSERT_NE(ShowLadderWindow(), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    const QString tag = QString::fromLatin1(c.tag);
    Click(c.item);
    // An ASSERT inside Click() leaves just Click(), not the test. This check is what stops the
    // test when the switch did not happen, before a long run of misleading text failures.
    ASSERT_EQ(TextLanguage(), c.language);
    // The action's text is compared as it stands, so a mnemonic mark or shortcut letter in the
    // table entry has to arrive in the menu too.
    EXPECT_EQ(main_->Item(QStringLiteral("mnuFile"))->text(), Table(c.language, 1001));
    EXPECT_EQ(main_->Item(QStringLiteral("mnuEdit"))->text(), Table(c.language, 1002));
    Save(main_, QStringLiteral("main_") + tag);

    // Edit / Find Row opens the go-to window in the chosen language.
    Click("mnuFindRow");
    // The go-to window is not modal: the click has returned and the window is still open, so it
    // can be looked up and read directly, without WhenDialogOpens().
    frmGoto* dialog = OpenGoto();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), Table(c.language, 1034));
    // The colon is added by the window and is not part of the table entry. In English, entry 1116
    // is "Row" and the label reads "Row:".
    EXPECT_EQ(dialog->lblGoto->text(), Table(c.language, 1116) + u':');
    EXPECT_EQ(dialog->cbOK->text(), Table(c.language, 2001));
    Save(dialog, QStringLiteral("dialog_") + tag);
    // Closed before the next pass, so that OpenGoto() then finds the window opened in the new
    // language and not this one.
    dialog->close();

    // The program's own message box with a text of the table.
    platformui::QtMessageSink real;
    // The fixture's scripted sink would answer without drawing anything, so the sink that shows a
    // real QMessageBox takes its place. The former sink is kept for putting back, because the new
    // one is a local of this loop pass and must not stay installed after it.
    msgbox::Sink* scripted = msgbox::SetSink(&real);
    QString shown;
    // Has to be armed before msgbox::Show(), which does not return until the box is answered. The
    // polling timer runs inside the box's own event loop and calls this function there.
    WhenDialogOpens([&](QWidget* w) {
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        shown = box->text();
        Save(box, QStringLiteral("message_") + tag);
        // Clicking No ends the box with a regular answer. Anything else that opens falls through
        // to close(), so an unexpected dialog cannot keep the modal loop, and with it the test,
        // waiting.
        if (QAbstractButton* no = box->button(QMessageBox::No)) {
          no->click();
          return;
        }
      }
      w->close();
    });
    msgbox::Show(GetResText(kTextOverwritePlcProgramAsk), msgbox::YesNo | msgbox::Question);
    msgbox::SetSink(scripted);
    // The first comparison ties the box to what GetResText() returns now, the second ties that to
    // entry 4149 of the chosen table. If no box opened, the text read is still empty.
    EXPECT_EQ(shown, GetResText(kTextOverwritePlcProgramAsk));
    EXPECT_EQ(shown, Table(c.language, 4149));
  }
}

// The windows Qt draws itself speak the interface language: the Open and
// Save As dialogs take Qt's own translations, loaded for the language at the
// switch. The Bug Report window's Send and the help window's title (the
// window stays open over the switches) come from the tables.
TEST_F(LanguageScreens, FileDialogsBugReportAndHelpFollowTheLanguage) {
  // The expected texts are written out here because the file dialogs' words belong to Qt's
  // catalogues and have no number in the program's tables.
  struct Expected {
    const char* item;
    texts::Language language;
    // Qt's texts (Debian's catalogues): the two dialogs' titles, "Look in:",
    // "File name:" and "Cancel".
    const char* open;
    const char* saveAs;
    const char* lookIn;
    // Keeps the "&" of the shortcut letter, since QLabel::text() returns the text with its
    // mnemonic mark: "File &name:" and not "File name:".
    const char* fileName;
    const char* cancel;
    // The full title including the program name, compared with the help window that was opened
    // before the first switch.
    const char* helpTitle;
  };
  // The Chinese literals are UTF-8 bytes. They are turned into QStrings with fromUtf8() below; a
  // Latin-1 conversion would break them into single bytes.
  const Expected cases[] = {
      {"mnuLanguageTC", texts::Language::TraditionalChinese, "開啟", "另存新檔", "尋找於：", "檔名(&N)：", "取消",
       "Brenvistakorn 說明"},
      {"mnuLanguageSC", texts::Language::SimplifiedChinese, "打开", "另存为", "查找范围：", "文件名称(&N)：", "取消",
       "Brenvistakorn 帮助"},
      {"mnuLanguageEnglish", texts::Language::English, "Open", "Save As", "Look in:", "File &name:", "Cancel",
       "Brenvistakorn Help"},
  };
  ASSERT_NE(ShowLadderWindow(), nullptr);
  QTemporaryDir dir;
  // Names a .chm that is never created; the page written next is an .html of the same base name in
  // the same folder. The help window must open from that.
  ed_->start.strHelpFile = dir.filePath(QStringLiteral("Brenvistakorn.chm"));
  QFile html(dir.filePath(QStringLiteral("Brenvistakorn.html")));
  ASSERT_TRUE(html.open(QIODevice::WriteOnly));
  html.write("<html><head><title>Brenvistakorn Help</title></head><body>help</body></html>");
  // Flushes the page to disk before the menu item below makes the help window read it.
  html.close();
  Click("mnuHelpContents");
  QWidget* help = nullptr;
  // Found by object name among the visible top-level windows. The pointer is used after each
  // switch, so the window has to stay the same object and be relabelled, not replaced.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == u"frmHtmlHelp" && w->isVisible()) help = w;
  ASSERT_NE(help, nullptr);

  platformui::QtDialogProvider real;
  // The real provider opens true QFileDialogs in place of scripted answers. The former provider is
  // remembered and put back after the loop, because this one is a local of the test.
  dialogs::Provider* scripted = dialogs::SetProvider(&real);
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.item);
    Click(c.item);
    ASSERT_EQ(TextLanguage(), c.language);
    // Title, "Look in:", "File name:" and Cancel of the file dialog that opens.
    QStringList seen;
    // Appends the title, both labels and the Cancel text of a file dialog, then closes it, which
    // counts as cancelling. The children are looked up by the object names Qt gives them in its
    // own, non-native dialog. A child that is not found adds nothing, so the list comes out short
    // and the comparison fails.
    const auto look = [&seen](QWidget* w) {
      if (auto* d = qobject_cast<QFileDialog*>(w)) {
        seen << d->windowTitle();
        for (const char* label : {"lookInLabel", "fileNameLabel"})
          if (auto* l = d->findChild<QLabel*>(QString::fromLatin1(label))) seen << l->text();
        if (auto* b = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
          if (QAbstractButton* cancel = b->button(QDialogButtonBox::Cancel)) seen << cancel->text();
      }
      w->close();
    };
    // One call serves one dialog, since its timer stops after the first it meets. It is therefore
    // armed anew for Save As.
    WhenDialogOpens(look);
    Click("mnuFileOpen");
    WhenDialogOpens(look);
    Click("mnuFileSaveAs");
    const QString open = QString::fromUtf8(c.open), saveAs = QString::fromUtf8(c.saveAs);
    const QString lookIn = QString::fromUtf8(c.lookIn), fileName = QString::fromUtf8(c.fileName),
                  cancel = QString::fromUtf8(c.cancel);
    // Both dialogs are checked as one joined string, so a failure shows the whole sequence. In
    // English it is "Open|Look in:|File &name:|Cancel|Save As|Look in:|File &name:|Cancel".
    EXPECT_EQ(seen.join(u'|').toStdString(),
              QStringList({open, lookIn, fileName, cancel, saveAs, lookIn, fileName, cancel}).join(u'|').toStdString());

    QString send;
    // Set up before the click, as the callback gets the Bug Report window while that is open. If
    // it is never called, the text stays empty and the comparison below fails.
    AtModal<frmBugReport> user([&send](frmBugReport& w) { send = w.cmdSend->text(); });
    Click("mnuHelpBugReport");
    EXPECT_EQ(send, Table(c.language, kTextSend));
    EXPECT_EQ(help->windowTitle().toStdString(), c.helpTitle);
  }
  // The loop's provider goes out of scope with the test, so the fixture's own is installed again
  // first.
  dialogs::SetProvider(scripted);
  help->close();
}

// Switching the language also changes what was shown before the switch:
// the ladder window's caption and the status bar's row, column and link.
TEST_F(LanguageScreens, LadderCaptionAndStatusBarFollowTheLanguage) {
  const auto& cases = kSwitches;
  ASSERT_NE(ShowLadderWindow(), nullptr);
  ed_->link.intConnectType = 1;
  ed_->link.intCommPort = 0;
  // Also fixes the starting point: the panel reads English before the first switch, so a Chinese
  // text afterwards can come only from the switch.
  ASSERT_EQ(main_->PanelText(2), QStringLiteral("COM Port"));
  // The caption is set in English with a project path behind it. A switch has to exchange the
  // bracketed first part for entry 8391 and leave "---[/home/u/pump.PRJ]" untouched.
  main_->SetLadderCaption(QStringLiteral("[Ladder -- Entry & Edit]---[/home/u/pump.PRJ]"));
  // Column 2 of row 3, which CursorAt() turns into cell 3 * 10 + 2 = 32. The status bar must show
  // these numbers unchanged behind each translated word: ":3" for the row and ":2" for the column.
  CursorAt(2, 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    Click(c.item);
    const texts::Language l = c.language;
    EXPECT_EQ(main_->LadderWindow()->windowTitle(), Table(l, 8391) + QStringLiteral("---[/home/u/pump.PRJ]"));
    EXPECT_EQ(main_->PanelText(6), Table(l, 1116) + QStringLiteral(":3"));
    EXPECT_EQ(main_->PanelText(7), Table(l, 1117) + QStringLiteral(":2"));
    EXPECT_EQ(main_->PanelText(2), Table(l, 1121));
    // Written-out English texts check the table entries themselves; comparing with Table() alone
    // would also pass if both sides held the same wrong text.
    if (l == texts::Language::English) {
      EXPECT_EQ(main_->LadderWindow()->windowTitle(), QStringLiteral("[Ladder -- Entry & Edit]---[/home/u/pump.PRJ]"));
      EXPECT_EQ(main_->PanelText(6), QStringLiteral("Row:3"));
      EXPECT_EQ(main_->PanelText(7), QStringLiteral("Col:2"));
      EXPECT_EQ(main_->PanelText(2), QStringLiteral("COM Port"));
    } else {
      // Catches a Chinese table that still carries the English wording, which the comparisons with
      // Table() above would accept.
      EXPECT_NE(main_->PanelText(6).left(3), QStringLiteral("Row"));
      EXPECT_NE(main_->PanelText(2), QStringLiteral("COM Port"));
      EXPECT_FALSE(main_->LadderWindow()->windowTitle().startsWith(QStringLiteral("[Ladder")));
    }
  }
}

// Windows already open when the language is switched take every text from
// the new tables: the SFC window's toolbar, popup and status texts, the
// ladder window's lone page tab and the link table's headings and buttons.
TEST_F(LanguageScreens, OpenWindowsFollowTheLanguage) {
  const auto& cases = kSwitches;
  ASSERT_NE(ShowLadderWindow(), nullptr);
  Click("mnuViewSFC");
  boxes_.boxes.clear();  // the chart of a ladder without steps says so
  auto* sfc = main_->findChild<frmSFC*>(QStringLiteral("frmSFC"));
  ASSERT_NE(sfc, nullptr);
  ed_->sfc.intRow = 6;
  ed_->sfc.intCol = 0;
  // Writes the row and column set just above into the status panels. The following check makes
  // sure that "Row 6" stands there in English before any switch, so the loop tests a rewrite of
  // existing text.
  sfc->ShowSfcCursor();
  ASSERT_EQ(sfc->panels[2]->text(), QStringLiteral("Row 6"));
  // A stack window with main_ as its parent: it is destroyed when the test body ends, before
  // TearDown() deletes main_, so the parent never tries to delete it.
  frmCommDataList links(*ed_, main_);
  links.show();
  auto* grid = links.findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1"));
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->horizontalHeaderItem(8)->text(), QStringLiteral("Word/Bit"));
  QTabBar* tabs = main_->LadderWindow()->SSTab1;
  ASSERT_EQ(tabs->tabText(0), QStringLiteral("Page 0"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    Click(c.item);
    const texts::Language l = c.language;
    EXPECT_EQ(sfc->panels[1]->text(), Table(l, kTextOverwrite));
    // The word changes with the language but the number must survive: "Row 6" has to become the
    // translated word followed by the same " 6".
    EXPECT_EQ(sfc->panels[2]->text(), Table(l, kTextRow) + QStringLiteral(" 6"));
    EXPECT_EQ(sfc->panels[3]->text(), Table(l, kTextCol) + QStringLiteral(" 0"));
    // Popup and toolbar entries are reached by object name, which does not depend on the language,
    // whereas a search by caption would fail after the first switch.
    EXPECT_EQ(sfc->mnuSfcPopup->findChild<QAction*>(QStringLiteral("mnuSfcFileOpen"))->text(), Table(l, kTextSfcOpen));
    EXPECT_EQ(sfc->Toolbar1->findChild<QAction*>(QStringLiteral("Toolbar1_1"))->toolTip(), Table(l, 8583));
    EXPECT_EQ(tabs->tabText(0), Table(l, kTextPageLabel) + QStringLiteral(" 0"));
    EXPECT_EQ(grid->horizontalHeaderItem(8)->text(), Table(l, kTextWordBitHeading));
    EXPECT_EQ(links.windowTitle(), Table(l, kTextCommunicationTableList));
    EXPECT_EQ(links.cmdAdd->text(), Table(l, kTextAdd));
    // As in the test before, a table entry left in English would satisfy the comparisons above, so
    // the Chinese passes also rule out the English words.
    if (l != texts::Language::English) {
      EXPECT_FALSE(sfc->panels[2]->text().startsWith(QStringLiteral("Row")));
      EXPECT_NE(tabs->tabText(0), QStringLiteral("Page 0"));
      EXPECT_NE(grid->horizontalHeaderItem(8)->text(), QStringLiteral("Word/Bit"));
    }
  }
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("Page 0"));
  links.close();
}

// The windows that may stay open while the language changes: each one's
// title and a representative menu, label or heading follow every switch,
// and what the user chose stays as it was.
TEST_F(LanguageScreens, ToolWindowsFollowTheLanguage) {
  using L = texts::Language;
  const auto& switches = kSwitches;
  ed_->areas.intBmpArea = {1000, 1499};
  // Most windows here are locals with main_ as parent. They are destroyed in reverse order at the
  // end of the test, ahead of main_ itself, which TearDown() deletes.
  frmChart chart(*ed_, nullptr, 0, main_);
  frmMonitorPage page(*ed_, main_->Dispatcher(), main_);
  // Declared ahead of the window it is handed to, so it is destroyed after that window. The same
  // holds for the hub and the monitor list below.
  UsageMapState usage;
  frmResourceUsing resources(*ed_, usage, 0, nullptr, main_);
  frmBmpEdit bitmap(*ed_, main_);
  frmHoldArea hold(*ed_, HoldAreaTransfers{}, main_);
  frmDataBank2 bank(*ed_, DataBankTransfers{}, main_);
  MonitorViewHub hub;
  frmMonitor_ListAll2 list(*ed_, hub, main_);
  list.Load();
  ASSERT_NE(list.Frame(1), nullptr);
  // A choice made by the user before the switches. The combo box's entries are relabelled in each
  // language, and refilling them must not move the selection from index 1.
  list.Frame(1)->cbViewType->setCurrentIndex(1);
  Click("mnuSimpHMI");
  frmSimpHMI* box = main_->findChild<frmSimpHMI*>();
  ASSERT_NE(box, nullptr);
  frmMonitor_AddComp& addComp = list.AddComp();
  frmFileReg3 plan(*ed_, main_);
  frmEntry_Comment_Comp2 comments(*ed_, main_);
  frmMnemoView mnemonics(*ed_, main_);
  mnemonics.Form_Load();
  frmHelp* keys = ShowHotKeyHelp(*ed_, main_);
  ASSERT_NE(keys, nullptr);
  ResourceListFilters filters;
  // Created with new and parented to main_, so main_ frees it if nothing else did before. The
  // QPointer turns null if the window is deleted earlier.
  QPointer<frmPrintInfo> used = new frmPrintInfo(*ed_, filters, nullptr, main_);
  // Makes a separate window of it in spite of its parent. This comes before show(), because
  // changing window flags hides a widget that is already visible.
  used->setWindowFlag(Qt::Window);
  used->show();
  QCheckBox* usedX = used->findChild<QCheckBox*>(QStringLiteral("Check0"));
  QTableWidget* usedGrid = used->findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1"));
  ASSERT_NE(usedX, nullptr);
  ASSERT_NE(usedGrid, nullptr);
  // click() toggles, so it is sent only to an unticked box. The row check after it matters too:
  // the loop reads the heading from row 0 of this table, and without rows there would be no item
  // to read.
  if (!usedX->isChecked()) usedX->click();
  ASSERT_GT(usedGrid->rowCount(), 0);
  frmMDR replace(*ed_, main_);
  frmSetting_RTC clock(*ed_, main_);
  QPointer<frmMonitor_Entry> setup = new frmMonitor_Entry(*ed_, main_);
  setup->show();
  frmColorBar colours(*ed_, main_);
  // With "2" as its argument, the window is expected to ask for a step number, so its title and
  // label below use other entries than the row version in the first test.
  frmGoto go(*ed_, QStringLiteral("2"), main_);
  go.show();
  frmSearchReplaceOld find(*ed_, main_);
  find.ShowWindow();
  // Chosen before the first switch. The option must still be checked after each one, and the
  // expected title is the search caption followed by entry 8179.
  find.OptType[1]->click();
  for (QWidget* w : std::initializer_list<QWidget*>{&chart, &page, &resources, &bitmap, &hold, &bank, &list, &plan, &comments, &mnemonics, &replace, &clock, &colours})
    w->show();
  ASSERT_TRUE(find.isVisible());
  // Drops the message boxes recorded while the windows were being opened.
  boxes_.boxes.clear();
  // A missing action gives "<no mnuStart>" or the like in place of a null access, so the failure
  // names the widget that was not found.
  const auto action = [](QWidget* w, const char* name) {
    QAction* a = w->findChild<QAction*>(QString::fromLatin1(name));
    return a ? a->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
  };
  // The same for menus, whose caption is the title() of the QMenu.
  const auto menu = [](QWidget* w, const char* name) {
    QMenu* m = w->findChild<QMenu*>(QString::fromLatin1(name));
    return m ? m->title() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
  };
  ASSERT_NE(ShowLadderWindow(), nullptr);
  Click("mnuInstList");
  frmInstList* il = OpenInstList();
  ASSERT_NE(il, nullptr);
  // No line chosen: Up shows the row selected when it went down, -1, which
  // the switch keeps.
  il->List1->setCurrentRow(-1);
  QTest::keyClick(il->List1, Qt::Key_Up);
  // The relay service on a port the system chooses, with its connect window.
  settings::SaveSetting(ProgramTitle(), QStringLiteral("TCPIP"), QStringLiteral("TethraPort"), QStringLiteral("0"));
  auto* relayWindows = main_->findChild<TethraWindows*>(QStringLiteral("relayWindows"));
  ASSERT_NE(relayWindows, nullptr);
  TethraWindows& relay = *relayWindows;
  // The order counts: the server window is looked up after the service has started, and the
  // connect window after ShowRelayConnect(), since each lookup requires its window to exist.
  relay.StartRelayService();
  frmTethra* relayServer = main_->findChild<frmTethra*>(QStringLiteral("frmTethra"));
  ASSERT_NE(relayServer, nullptr);
  relay.ShowRelayConnect();
  frmTethraCN* relayConnect = main_->findChild<frmTethraCN*>(QStringLiteral("frmTethraCN"));
  ASSERT_NE(relayConnect, nullptr);
  Click("mnuFilePrint");
  // Like the go-to window, the print window is still open when the click returns, so it can stay
  // up through the switches.
  frmPrintSetting3* print = PrintDialogWindow();
  ASSERT_NE(print, nullptr);
  ASSERT_TRUE(print->isVisible());
  for (const auto& s : switches) {
    SCOPED_TRACE(s.item);
    Click(s.item);
    const L l = s.language;
    // Built anew in each pass and after the click, because the texts are copied out of the widgets
    // at this point. A table made before the loop would go on holding the old language.
    const struct {
      const char* what;
      QString shown;
      // Table text plus the parts that do not depend on the language, such as marks, numbers and
      // shortcut letters. The chart created with index 0 is titled " 1" at the end, and the
      // weekday is taken from the clock window's own date, so the result does not hinge on the day
      // the test runs.
      QString wanted;
    } texts[] = {
        {"chart title", chart.windowTitle(), Table(l, kTextDataCollectionChart) + QStringLiteral(" 1")},
        {"chart File menu", menu(&chart, "mnuFile"), Table(l, kTextFile)},
        {"chart Start", action(&chart, "mnuStart"), Table(l, kTextStart)},
        {"chart List", action(&chart, "mnuList"), Table(l, kTextList) + QStringLiteral("...")},
        {"monitor page title", page.windowTitle(), Table(l, kTextMonitorPage)},
        {"monitor page heading", page.MSFlexGrid1->horizontalHeaderItem(0)->text(), Table(l, 8013)},
        {"monitor page status", page.txtStatus->text(), Table(l, kTextMonitoring)},
        {"monitor page Monitor", action(&page, "mnuMonitorStart"), Table(l, kTextMonitor) + QStringLiteral("(&M)")},
        {"monitor page row cut", action(&page, "mnuMsfgCut"), Table(l, kTextRow) + u' ' + Table(l, kTextCut)},
        {"resources title", resources.windowTitle(), Table(l, kTextResourceUsageCheckingEditing)},
        {"resources order", resources.chkOrder07->text(), Table(l, kTextSeq0To7Row)},
        {"resources manual add", resources.cbManualJoin->text(), Table(l, kTextManualAdd)},
        {"resources special M", resources.optDevice[7]->text(), Table(l, kTextSpecM)},
        {"bitmap title", bitmap.windowTitle(), Table(l, kTextEditDisplayGraph)},
        {"bitmap start", bitmap.lblStart->text(), Table(l, kTextStartRegister)},
        {"bitmap Edit menu", bitmap.mnuEdit->title(), Table(l, kTextEditMenu)},
        {"bitmap insert row", action(&bitmap, "mnuInsertRow"), Table(l, 8659)},
        {"hold area title", hold.windowTitle(), Table(l, kTextHoldAreaTool)},
        {"hold area View menu", hold.mnuView->title(), Table(l, kTextViewMenu)},
        {"hold area heading", hold.MSFlexGrid1->horizontalHeaderItem(1)->text(), Table(l, kTextNickname)},
        {"hold area Read", action(&hold, "mnuRead"), Table(l, kTextReadPlc)},
        {"data bank title", bank.windowTitle(), Table(l, kTextDataBankAccess)},
        {"data bank range", bank.lblWorkingRange->text(), Table(l, kTextWorkingRangePages)},
        {"data bank clear page", action(&bank, "mnuClearPage"), Table(l, kTextClearCurrentPage)},
        {"monitor list title", list.windowTitle(), Table(l, kTextMonitor)},
        {"monitor list view", list.Frame(1)->cbViewType->itemText(0), Table(l, kTextLampView)},
        {"monitor list name", list.Frame(1)->cbName->itemText(1), Table(l, kTextNameItem)},
        {"I/O box title", box->windowTitle(), Table(l, kTextInputOutputSimulationBox)},
        {"I/O box Setup menu", menu(box, "mnuSetup"), Table(l, kTextSetup)},
        {"I/O box Simulate", box->findChild<QPushButton*>(QStringLiteral("cmdSim"))->text(),
         Table(l, kTextSimulate) + QStringLiteral("(&S)")},
        {"I/O box external", action(box, "mnuDefaultInputNonForce"), u' ' + Table(l, kTextExternal)},
        {"add component title", addComp.windowTitle(), Table(l, kTextAddComponent)},
        {"add component number", addComp.lblCompNum->text(), Table(l, kTextNumber) + u':'},
        {"list pop-up force on", addComp.mnuForceON->text(), Table(l, kTextForceOn)},
        {"file register plan title", plan.windowTitle(), Table(l, kTextFileRegisterPlan)},
        {"file register plan units", plan.Label1->text(), Table(l, kTextSettingNumberUnitFile)},
        {"file register plan insert cell", action(&plan, "mnuInsertCell"), Table(l, kTextInsertCell)},
        {"comments title", comments.windowTitle(), Table(l, kTextComponentInformationInput)},
        {"comments using", comments.cbUsing->text(), Table(l, kTextUsing)},
        {"comments heading", comments.MSFlexGrid1->horizontalHeaderItem(1)->text(), Table(l, kTextNickname)},
        {"instruction list title", il->windowTitle(), Table(l, kTextInstructionList)},
        {"instruction list mode", il->Panels[1]->text(), Table(l, kTextInsert)},
        {"instruction list row", il->Panels[2]->text(), Table(l, kTextRow) + QStringLiteral(": -1")},
        {"list pop-up refresh", addComp.mnuMonRefreshFocus->text(), Table(l, kTextRefreshWhenNoFocus)},
        {"relay server connect", relayServer->cmdConnect->text(), CaptionWithoutMnemonic(Table(l, kTextConnect))},
        {"relay server cancel", relayServer->cmdCancel->text(), Table(l, kTextCancel)},
        {"relay interval heading", relayServer->MSFlexGrid1->item(0, 3)->text(), Table(l, kTextInterval)},
        {"relay state heading", relayServer->MSFlexGrid1->item(0, 9)->text(), Table(l, kTextState)},
        {"relay clients", relayConnect->lblRemoteHost->text(), Table(l, kTextTethraClients)},
        {"relay connect", relayConnect->cmdConnect->text(), CaptionWithoutMnemonic(Table(l, kTextConnect))},
        {"relay connect cancel", relayConnect->cmdCancel->text(), Table(l, kTextCancel)},
        {"mnemonics title", mnemonics.windowTitle(), Table(l, kTextMnemonic)},
        {"hot keys title", keys->windowTitle(), Table(l, kTextHotKey)},
        {"used resources title", used->windowTitle(), Table(l, kTextUsedResourceList)},
        {"used resources save", used->findChild<QAction*>(QStringLiteral("mnuRL_Save"))->text(), Table(l, kTextSaveItem)},
        {"used resources heading", usedGrid->item(0, 1)->text(), Table(l, kTextNickname)},
        {"multiple replacement title", replace.windowTitle(), Table(l, kTextMultipleComponentsReplacement)},
        {"multiple replacement range", replace.Frame2->title(), Table(l, kTextRangeAssignment)},
        {"multiple replacement warning", replace.Label6->text(), GetResText(kTextMassReplaceWarning)},
        {"clock title", clock.windowTitle(), Table(l, kTextPlcRealTimeClock)},
        {"clock set", clock.cbSet->text(), Table(l, kTextSet)},
        {"clock PC", clock.optTimeSrc0->text(), Table(l, kTextPc)},
        {"clock weekday", clock.lblSet_WeekDay->text(), Table(l, 8383 + WeekdayOfDate(clock.DTPicker1->date()))},
        {"monitor setup title", setup->windowTitle(), Table(l, kTextAssignComponentMonitor)},
        {"monitor setup ladder", setup->chkLadder->text(), Table(l, kTextLadder)},
        {"monitor setup add all", setup->cbJoinAll->text(), Table(l, kTextAddAll)},
        {"print title", print->windowTitle(), Table(l, kTextPrintTitle)},
        {"print tab", print->SSTab1->tabText(0), Table(l, 1291)},
        {"print range", print->fraRange->title(),
         Table(l, kTextPrintRangeTotal) + QString::number(ed_->print.intTotalPages) + Table(l, kTextPages)},
        {"print preview", print->cmdPreview->text(), Table(l, kTextPreview) + QStringLiteral("...")},
        {"print exit", print->cmdCancel->text(), Table(l, kTextExit)},
        {"colours title", colours.windowTitle(), Table(l, kTextColorProperties)},
        {"colours palette", colours.Frame1->title(), Table(l, kTextPalette)},
        {"colours default", colours.cbDefault->text(), Table(l, kTextSystemDefaultColor)},
        {"colours group", colours.findChild<QLabel*>(QStringLiteral("lblGroup8271"))->text(), Table(l, 8271)},
        {"go to title", go.windowTitle(), Table(l, kTextFindStepNumber)},
        {"go to label", go.lblGoto->text(), Table(l, kTextStepNumber) + u':'},
        {"find title", find.windowTitle(), Table(l, kTextSearchCaption) + Table(l, 8179)},
        {"find target", find.lblTarget->text(), Table(l, kTextSearchTargetF)},
        {"find next", find.cmdFindNext->text(), Table(l, kTextNext)},
        {"find direction", find.fraDir->title(), Table(l, kTextSearcingDirection)},
        {"find whole words", find.cbWhole->text(), Table(l, kTextWholeWords)},
    };
    // EXPECT lets the loop run to the end, so one pass lists each text that stayed behind,
    // labelled with its description.
    for (const auto& t : texts) EXPECT_EQ(t.shown.toStdString(), t.wanted.toStdString()) << t.what;
    // What the user chose stays.
    EXPECT_EQ(list.Frame(1)->cbViewType->currentIndex(), 1);
    EXPECT_TRUE(find.OptType[1]->isChecked());
  }
  relayConnect->close();
  find.close();
  go.hide();
  colours.close();
  print->close();
  setup->close();
  replace.close();
  clock.close();
  used->close();
  keys->close();
  il->close();
  comments.close();
  plan.close();
  list.close();
  // The scripted answers are queued before close(), so they are ready for questions asked while
  // the I/O box is closing.
  boxes_.Answers({msgbox::No, msgbox::OK, msgbox::No});
  box->close();
}

// The cross reference's "Drive" heading names the driving coil, not a disk.
TEST(LanguageTables, DriveHeadingReadsDrive) {
  // The words are spelled out, since this test is about the content of the entry itself. The
  // Chinese ones are given as code points, which keeps the Traditional and Simplified forms
  // distinct regardless of the source encoding.
  EXPECT_EQ(Table(texts::Language::English, 8473), QStringLiteral("Drive"));
  EXPECT_EQ(Table(texts::Language::TraditionalChinese, 8473), QStringLiteral("\u9a45\u52d5"));
  EXPECT_EQ(Table(texts::Language::SimplifiedChinese, 8473), QStringLiteral("\u9a71\u52a8"));
}

TEST(LanguageFonts, EveryCharacterOfTheChineseTablesHasAGlyph) {
  // Qt's font database needs a running GUI application object, and this test has no fixture to
  // create one.
  TestApp<QApplication>();
  QList<QRawFont> fonts;
  for (const QString& family : QFontDatabase::families()) {
    // One font per installed family, in its default style. Families that give no usable raw font
    // are left out, as they could not answer for any character.
    const QRawFont raw = QRawFont::fromFont(QFont(family));
    if (raw.isValid()) fonts << raw;
  }
  ASSERT_FALSE(fonts.isEmpty());
  // A set, so a character used in many texts is looked up once. UCS-4 values keep a character
  // beyond the 16-bit range whole instead of splitting it into two surrogates without glyphs.
  QSet<char32_t> characters;
  for (texts::Language language : {texts::Language::TraditionalChinese, texts::Language::SimplifiedChinese}) {
    const QMap<int, QString> table = BuiltInTexts(language);
    EXPECT_FALSE(table.isEmpty());
    // ASCII is skipped: "A" (0x41) is left out, while U+9A45 and full-width punctuation such as
    // U+FF1A are collected.
    for (const QString& text : table)
      for (char32_t ch : text.toUcs4())
        if (ch > 0x7F) characters.insert(ch);
  }
  // Guards against passing for lack of material: with nearly empty tables there would be hardly a
  // character to miss.
  EXPECT_GT(characters.size(), 500);
  QStringList lacking;
  for (char32_t ch : characters) {
    bool found = false;
    // One family that has the glyph is enough, and different characters may be covered by
    // different families, in line with Qt's font fallback when it draws text.
    for (const QRawFont& f : fonts) found = found || f.supportsCharacter(ch);
    if (!found) lacking << QString::fromUcs4(&ch, 1);
  }
  // Prints the uncovered characters themselves, which shows which script or symbol the installed
  // fonts lack.
  EXPECT_TRUE(lacking.isEmpty()) << lacking.join(u' ').toStdString();
}

}  // namespace
