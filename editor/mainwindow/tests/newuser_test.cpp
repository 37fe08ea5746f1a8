// What a new user meets in the main window besides drawing: the hot-key
// help shipped beside the program, where new projects and Save As go, the
// window titles, "&" in captions, Windows > Cascade and the texts that join
// a name and a message.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "editor/core/frmdevice.h"
#include "editor/core/frmhelp.h"
#include "editor/core/restext.h"
#include "editor/core/tests/qt_print.h"
#include "editor/core/textids.h"
#include "editor/entry/entrydialog.h"
#include "editor/files/document.h"
#include "editor/files/projectstate.h"
#include "editor/ladderview/frm16x12.h"
#include "editor/mainwindow/captions.h"
#include "editor/mainwindow/tests/mainfixture.h"
#include "platform/dialogs.h"
#include "platform/tests/scriptedprovider.h"

namespace {

class NewUserTest : public MainFixture<> {
 protected:
  void SetUp() override {
    MainFixture::SetUp();
    home_ = qgetenv("HOME");
    qputenv("HOME", home_dir_.path().toLocal8Bit());
    ladder_ = ShowLadderWindow();
    ASSERT_NE(ladder_, nullptr);
  }
  void TearDown() override {
    qputenv("HOME", home_);
    SetProgramFolder(QString());
    MainFixture::TearDown();
  }
  QWidget* Frame() const { return ladder_->parentWidget(); }
  // File > New with the model the dialog offers, confirmed with OK.
  void NewProject() {
    WhenDialogOpens([](QWidget* w) {
      auto* dlg = qobject_cast<frmDevice*>(w);
      ASSERT_NE(dlg, nullptr) << w->metaObject()->className();
      QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
    });
    Click("mnuFileNew");
  }

  QTemporaryDir home_dir_;
  QByteArray home_;
  QWidget* ladder_ = nullptr;
};

// Help > Hot-Key shows the editor's own key text that the build puts beside
// the program, without any message.
TEST_F(NewUserTest, HotKeyHelpShowsTheShippedText) {
  const QString bin = qEnvironmentVariable("KELVO_BIN_DIR");
  ASSERT_FALSE(bin.isEmpty());
  SetProgramFolder(bin);
  QFile shipped(QDir(bin).filePath(GetResText(kTextHotKeyFile)));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << shipped.fileName().toStdString();
  const QString text = QString::fromLatin1(shipped.readAll());
  Click("mnuHelpBook");
  EXPECT_TRUE(boxes_.boxes.isEmpty()) << boxes_.boxes.first().text.toStdString();
  frmHelp* help = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("frmHelp") && w->isVisible()) help = qobject_cast<frmHelp*>(w);
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->txtHelp->toPlainText(), text);
  // It tells this editor's keys.
  for (const char* key : {"Ctrl+Up", "Ctrl+Down", "Alt+L", "Ctrl+Alt+I", "Shift+V", "Ctrl+Shift+Alt+M"})
    EXPECT_TRUE(text.contains(QString::fromLatin1(key))) << key;
  help->close();
}

// File > Carrowby starts the package loader that the build puts beside the
// editor, as a program of its own; without it the user is told where it was
// looked for.
TEST_F(NewUserTest, FileCarrowbyStartsTheLoaderBesideTheEditor) {
  const QString bin = qEnvironmentVariable("KELVO_BIN_DIR");
  ASSERT_FALSE(bin.isEmpty());
  EXPECT_TRUE(QFileInfo(QDir(bin).filePath(QStringLiteral("carrowby"))).isExecutable());
  // A stand-in in a program folder of its own records that it was started.
  QTemporaryDir programDir;
  SetProgramFolder(programDir.path());
  const QString marker = QDir(programDir.path()).filePath(QStringLiteral("started"));
  const QString loader = QDir(programDir.path()).filePath(QStringLiteral("carrowby"));
  QFile script(loader);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("#!/bin/sh\necho \"$#\" > \"" + marker.toLocal8Bit() + "\"\n");
  script.close();
  ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
  Click("mnuFileCarrowby");
  EXPECT_TRUE(boxes_.boxes.isEmpty()) << boxes_.boxes.first().text.toStdString();
  // The guard only bounds a hang: the stand-in writes its mark at once (the
  // file appears empty a moment before its line is in).
  QElapsedTimer guard;
  guard.start();
  while (QFileInfo(marker).size() == 0 && guard.elapsed() < 20000) QTest::qWait(20);
  QFile started(marker);
  ASSERT_TRUE(started.open(QIODevice::ReadOnly));
  EXPECT_EQ(started.readAll().trimmed(), QByteArray("0")) << "started without arguments";

  ASSERT_TRUE(QFile::remove(loader));
  Click("mnuFileCarrowby");
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_TRUE(boxes_.boxes[0].text.startsWith(loader)) << boxes_.boxes[0].text.toStdString();
}

// New projects and Save As start in the folder the user chose last, else
// in the documents folder, never in the program's own folder.
TEST_F(NewUserTest, NewProjectsGoToTheDocumentsFolderThenTheLastFolderChosen) {
  QTemporaryDir programDir;
  SetProgramFolder(programDir.path());
  ed_->project.strPathPlcSrc = QStringLiteral("0");
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  ASSERT_TRUE(docs.startsWith(home_dir_.path())) << docs.toStdString();

  NewProject();
  EXPECT_EQ(QFileInfo(ed_->doc.strProjectFile).absolutePath(), docs);

  Draw(QStringLiteral("X0 ~ (Y0)"));
  dialogs::ScriptedProvider files;
  QTemporaryDir chosen;
  const QString path = QDir(chosen.path()).filePath(QStringLiteral("MINE.PLC"));
  files.saveAnswers << path;
  Click("mnuFileSaveAs");
  ASSERT_EQ(files.fileRequests.size(), 1);
  EXPECT_EQ(files.fileRequests[0].initialDir, docs);
  ASSERT_TRUE(QFile::exists(path)) << (boxes_.boxes.isEmpty() ? "" : boxes_.boxes.last().text.toStdString());

  NewProject();
  EXPECT_EQ(QFileInfo(ed_->doc.strProjectFile).absolutePath(), chosen.path());
  EXPECT_TRUE(QDir(programDir.path()).entryList(QDir::Files).isEmpty())
      << QDir(programDir.path()).entryList(QDir::Files).join(u' ').toStdString();
}

// Save As onto a file that exists asks with the name followed directly by
// the question, as the text table gives it.
TEST_F(NewUserTest, SaveAsOntoAnExistingFileAsksWithTheNameAndTheQuestion) {
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath(QStringLiteral("text3000.PLC"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  dialogs::ScriptedProvider files;
  files.saveAnswers << path << std::optional<QString>();
  boxes_.Answers({msgbox::No});
  Click("mnuFileSaveAs");
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, path + QStringLiteral("File exists. Do you want to replace it?"));
}

// A name typed without an extension is saved with .PLC, where the Open
// dialog's filter shows it; one with an extension is kept as typed.
TEST_F(NewUserTest, SaveAsAddsThePlcExtensionToABareName) {
  QTemporaryDir dir;
  struct Case { const char* typed; const char* written; } cases[] = {
      {"demo", "demo.PLC"}, {"other.PLC", "other.PLC"}, {"lower.plc", "lower.plc"}, {"pump v1.2", "pump v1.2.PLC"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Draw(QStringLiteral("X0 ~ (Y0)"));
    dialogs::ScriptedProvider files;
    files.saveAnswers << QDir(dir.path()).filePath(QString::fromLatin1(c.typed));
    Click("mnuFileSaveAs");
    const QString written = QDir(dir.path()).filePath(QString::fromLatin1(c.written));
    EXPECT_TRUE(QFile::exists(written));
    EXPECT_EQ(ed_->doc.strProjectFile, written);
  }
  EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("demo"))));
  EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("pump v1.2"))));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

// File > New starts the project in the interface's language and code page,
// not in those of the project open before: with an English interface after
// a Simplified Chinese project, the new file records 1033 and its nickname
// "café" is written in code page 1252.
TEST_F(NewUserTest, FileNewTakesTheInterfacesLanguageNotThePreviousProjects) {
  QTemporaryDir dir;
  ed_->project.strPathPlcSrc = dir.path();
  const QString chinese = QDir(dir.path()).filePath(QStringLiteral("chinese.PLC"));
  Draw(QStringLiteral("X0 ~ (Y0)"));
  ed_->project.lngProjectLcid = 2052;
  ASSERT_TRUE(blnSaveFile(*ed_, chinese));
  ed_->project.lngProjectLcid = 0;
  ASSERT_TRUE(OpenFile(*ed_, chinese));
  ASSERT_EQ(ed_->project.lngProjectLcid, 2052);
  ASSERT_EQ(ed_->start.lngUiLcid, 1033);

  NewProject();
  EXPECT_EQ(ed_->doc.strFileState, u"New");
  EXPECT_EQ(ed_->project.lngProjectLcid, 1033);
  Draw(QStringLiteral("X7 ~ (Y0)"));
  ed_->devices.udtCompX[7].nickname = QStringLiteral("café");
  dialogs::ScriptedProvider files;
  const QString fresh = QDir(dir.path()).filePath(QStringLiteral("fresh.PLC"));
  files.saveAnswers << fresh;
  Click("mnuFileSaveAs");
  QFile f(fresh);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << (boxes_.boxes.isEmpty() ? "" : boxes_.boxes.last().text.toStdString());
  const QByteArray bytes = f.readAll();
  const qsizetype lcid = bytes.indexOf("AreLCID");
  ASSERT_GE(lcid, 0);
  EXPECT_EQ(bytes.mid(lcid + 7, 4), QByteArray("\x09\x04\x00\x00", 4));
  EXPECT_TRUE(bytes.contains("caf\xe9")) << bytes.toHex().toStdString();
  EXPECT_FALSE(bytes.contains("caf\xa8\xa6"));
}

// The window system adds no program name to the titles: the application
// has no display name of its own.
TEST_F(NewUserTest, WindowTitlesAreTheCaptionsAlone) {
  NameApplication();
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
  EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Stovel"));
  EXPECT_TRUE(main_->windowTitle().startsWith(ProgramTitle())) << main_->windowTitle().toStdString();
}

// "&" shows as itself where Qt would take it as a mnemonic (the Windows
// menu's list of windows, the recent files) and where it would not (the
// legal-range labels of an entry dialog).
TEST_F(NewUserTest, AmpersandsShowAsTheyAre) {
  main_->SetLadderCaption(GetResText(kTextLadderEntryEdit) + QStringLiteral("---[/tmp/a&b.PLC]"));
  QMenu* windows = main_->Menu(QStringLiteral("mnuWindow"));
  ASSERT_NE(windows, nullptr);
  emit windows->aboutToShow();
  QStringList listed;
  for (QAction* a : windows->actions())
    if (a->text().startsWith(QStringLiteral("&1 "))) listed << a->text();
  ASSERT_EQ(listed.size(), 1);
  EXPECT_EQ(listed[0], QStringLiteral("&1 [Ladder -- Entry && Edit]---[/tmp/a&&b.PLC]"));

  QString shownLabels;
  WhenDialogOpens([&](QWidget* w) {
    auto* dlg = qobject_cast<EntryDialogBase*>(w);
    ASSERT_NE(dlg, nullptr);
    QTest::mouseClick(dlg->cmdReference, Qt::LeftButton);
    for (QLabel* l : dlg->lblValidComp) shownLabels += l->text() + u'|';
    QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton);
  });
  QTest::keyClick(ladder_, Qt::Key_A);
  EXPECT_TRUE(shownLabels.contains(QStringLiteral("32-bit Down & Up"))) << shownLabels.toStdString();
  EXPECT_FALSE(shownLabels.contains(QStringLiteral("&&"))) << shownLabels.toStdString();
}

// Windows > Cascade leaves the ladder window a usable size.
TEST_F(NewUserTest, CascadeKeepsTheLadderWindowUsable) {
  main_->resize(1000, 700);
  QApplication::processEvents();
  const QSize area = main_->mdiArea->viewport()->size();
  Click("mnuWindowCascade");
  EXPECT_EQ(Frame()->size(), area);
  EXPECT_EQ(Frame()->pos(), QPoint(0, 0));
}

}  // namespace
