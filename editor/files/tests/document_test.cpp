// The document commands: File New, Open, Save with its backup, Save As, the
// save question, the recent-file list, the range check, and what happens
// when a write fails or a file is damaged.
#include "editor/core/options.h"
#include "editor/core/workstate.h"
#include "editor/files/tests/project_fixture.h"
#include "editor/core/tests/qt_print.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <unistd.h>


#include "editor/core/devicedb.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/files/document.h"
#include "editor/files/holdarea.h"
#include "editor/files/ilfile.h"
#include "editor/files/textio.h"
#include "platform/clock.h"
#include "platform/filesave.h"
#include "platform/tests/dirwatch.h"
#include "platform/tests/readonlyfolder.h"
#include "editor/files/projectfile.h"
#include "editor/files/projectstate.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"
#include "platform/settings.h"
#include "platform/tests/fulldisk.h"
#include "platform/tests/manualclock.h"

namespace {

class DocumentTest : public ProjectTest {
 protected:
  void TearDown() override {
    full_.reset();
    ProjectTest::TearDown();
  }
  // While set, the disk is full (FullDisk).
  std::unique_ptr<FullDisk> full_;

  // A saved small project at path, then the document as an open "Old" one.
  QString SavedSmallProject(const QString& name) {
    BuildSmallProject(*ed);
    const QString path = Path(name);
    EXPECT_TRUE(blnSaveFile(*ed, path));
    ed->doc.strProjectFile = path;
    return path;
  }
};

}  // namespace

// --- File New ---

TEST_F(DocumentTest, NewFileTakesTheFirstFreeNumber) {
  ASSERT_TRUE(WriteBytes(Path(QStringLiteral("KY0_0.plc")), "x"));
  ASSERT_TRUE(WriteBytes(Path(QStringLiteral("KY0_1.plc")), "x"));
  BuildSmallProject(*ed);
  ed->doc.blnModified = true;
  ed->project.intFileRegUnits = 3;
  ed->project.strPrintTitles[0] = QStringLiteral("old title");
  const QString name = strGetNewFileName(*ed);
  EXPECT_EQ(name, Path(QStringLiteral("KY0_2.plc")));
  EXPECT_EQ(ed->doc.strFileState, u"New");
  EXPECT_FALSE(ed->doc.blnModified);
  EXPECT_EQ(ed->ladder.udtContactCells[0][0].code, 0);
  EXPECT_EQ(ed->devices.udtCompX[0].nickname, u"");
  EXPECT_FALSE(ed->devices.blnAssignX[0]);
  EXPECT_EQ(ed->project.intFileRegUnits, 0);
  EXPECT_EQ(ed->project.strPrintTitles[0], u"");
  EXPECT_EQ(ed->project.strPrintTitles[12], u"6.");
  EXPECT_EQ(ed->ladder.intLadderLength, ed->start.intRowsPerScreen);
  EXPECT_EQ(ed->work.strStatusMsg, GetResText(kTextNewFileCreatedOk));
  EXPECT_TRUE(rec->calls.contains(QStringLiteral("SetCaption(") + LadderCaption(name) + u')'));
  EXPECT_EQ(rec->Count(QStringLiteral("ResetUndo")), 1);
}

TEST_F(DocumentTest, NewFileWithoutAProjectFolderUsesTheDocumentsFolder) {
  // The program's folder is no place for projects, even when writable.
  SetProgramFolder(dir.path());
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", dir.path().toLocal8Bit());
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  ASSERT_TRUE(docs.startsWith(dir.path())) << docs.toStdString();
  ed->project.strPathPlcSrc = QStringLiteral("0");
  EXPECT_EQ(strGetNewFileName(*ed), docs + QStringLiteral("/KY0_0.plc"));
  EXPECT_TRUE(QFileInfo(docs).isDir());
  EXPECT_TRUE(sink.boxes.isEmpty());
  // A folder that does not exist: the message, then the documents folder.
  ed->project.strPathPlcSrc = dir.path() + QStringLiteral("/missing");
  EXPECT_EQ(strGetNewFileName(*ed), docs + QStringLiteral("/KY0_0.plc"));
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_TRUE(sink.boxes[0].text.endsWith(QStringLiteral(" (") + dir.path() + QStringLiteral("/missing)")));
  EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Critical);
  qputenv("HOME", home);
}

// --- Save ---

TEST_F(DocumentTest, SavingTwiceKeepsTheFirstContentAsBackup) {
  const QString path = SavedSmallProject(QStringLiteral("X.PLC"));
  const QByteArray first = ReadBytes(path);
  ed->doc.blnModified = true;
  ASSERT_EQ(SaveWithBackup(*ed), SaveResult::Saved);
  EXPECT_EQ(ReadBytes(path + QStringLiteral(".BAK")), first);
  SetOut(*ed, 0, 'O', QStringLiteral("Y7"));
  SetModified(*ed);
  ASSERT_EQ(SaveWithBackup(*ed), SaveResult::Saved);
  EXPECT_EQ(ReadBytes(path + QStringLiteral(".BAK")), first);
  EXPECT_NE(ReadBytes(path), first);
  EXPECT_FALSE(ed->doc.blnModified);
  EXPECT_EQ(ed->doc.strFileState, u"Old");
  // No temporary file is left behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
  // The new file keeps the permissions of the one it replaced.
  const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  ASSERT_TRUE(QFile::setPermissions(path, ownerOnly));
  SetModified(*ed);
  ASSERT_EQ(SaveWithBackup(*ed), SaveResult::Saved);
  const QFileDevice::Permissions perms = QFile::permissions(path);
  EXPECT_TRUE(perms.testFlag(QFileDevice::WriteOwner));
  EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                        QFileDevice::WriteOther));
}

// Save with backup: X.PLC is kept as X.PLC.BAK by a second name while the
// new X.PLC replaces the old in one step, so the project file exists at
// every instant (a kill in between never leaves only the backup).
TEST_F(DocumentTest, SaveWithBackupNeverLeavesTheProjectFileMissing) {
  const QString path = SavedSmallProject(QStringLiteral("X.PLC"));
  const QByteArray first = ReadBytes(path);
  SetOut(*ed, 0, 'O', QStringLiteral("Y7"));
  SetModified(*ed);
  platformtest::DirWatch watch(dir.path());
  ASSERT_TRUE(watch.ok());
  ASSERT_EQ(SaveWithBackup(*ed), SaveResult::Saved);
  EXPECT_EQ(watch.Removals(QStringLiteral("X.PLC")).join(u',').toStdString(), "");
  EXPECT_EQ(ReadBytes(path + QStringLiteral(".BAK")), first);
  EXPECT_NE(ReadBytes(path), first);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"X.PLC", "X.PLC.BAK"}));
}

TEST_F(DocumentTest, SaveRefusesAnEmptyLadderAndDevicesBeyondTheModel) {
  ed->doc.strFileState = QStringLiteral("New");
  ed->ladder.intLadderLength = 12;
  EXPECT_FALSE(blnSaveFile(*ed, Path(QStringLiteral("empty.PLC"))));
  EXPECT_TRUE(Shown(GetResText(kTextLadderEmpty)));
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("empty.PLC"))));

  // KW's highest S is 127: S500 refuses the save and is named.
  UseModel(kModelKW);
  sink.boxes.clear();
  SetCell(*ed, 0, 0, 'A', QStringLiteral("S500"));
  SetOut(*ed, 0, 'O', QStringLiteral("Y0"));
  ed->devices.blnRebuildUsedComps = true;
  EXPECT_FALSE(CheckUsedCompsInRange(*ed));
  EXPECT_EQ(ed->project.strOutOfRangeComp, u"S500");
  EXPECT_FALSE(blnSaveFile(*ed, Path(QStringLiteral("s500.PLC"))));
  EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Used Component is out of range! Please change the PLC Type. (S500)")});
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("s500.PLC"))));
}

TEST_F(DocumentTest, AFailedWriteKeepsTheOldFileAndTheDocumentModified) {
  const QString path = SavedSmallProject(QStringLiteral("keep.PLC"));
  const QByteArray old = ReadBytes(path);
  ASSERT_TRUE(WriteBytes(path + QStringLiteral(".BAK"), "older backup"));
  SetOut(*ed, 0, 'O', QStringLiteral("Y5"));
  SetModified(*ed);
  ed->doc.strFileState = QStringLiteral("Old");

  // The disk fills up half way through the write.
  full_ = std::make_unique<FullDisk>(ReadBytes(path).size() / 2);
  EXPECT_EQ(SaveWithBackup(*ed), SaveResult::NotSaved);
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_EQ(ReadBytes(path + QStringLiteral(".BAK")), QByteArray("older backup"));
  EXPECT_TRUE(ed->doc.blnModified);
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text, FullDisk::Reason() + QStringLiteral(" (") + path + u')');
  EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Exclamation);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

  // The save question: a failed save stops the caller and asks again later.
  sink.Answer(msgbox::Yes);
  EXPECT_EQ(AskSaveChanges(*ed), SaveResult::NotSaved);
  EXPECT_TRUE(ed->doc.blnModified);
  full_.reset();
  sink.Answer(msgbox::Yes);
  EXPECT_EQ(AskSaveChanges(*ed), SaveResult::Saved);
  EXPECT_FALSE(ed->doc.blnModified);
  EXPECT_NE(ReadBytes(path), old);
}

TEST_F(DocumentTest, AReadOnlyFolderKeepsTheOldFile) {
  const QString sub = Path(QStringLiteral("ro"));
  ASSERT_TRUE(QDir().mkpath(sub));
  BuildSmallProject(*ed);
  const QString path = sub + QStringLiteral("/p.PLC");
  ASSERT_TRUE(blnSaveFile(*ed, path));
  const QByteArray old = ReadBytes(path);
  {
    ReadOnlyFolder guard(sub);
    if (guard.Writable()) GTEST_SKIP() << "the folder cannot be made read-only here";
    SetOut(*ed, 0, 'O', QStringLiteral("Y6"));
    SetModified(*ed);
    ed->doc.strProjectFile = path;
    EXPECT_EQ(SaveWithBackup(*ed), SaveResult::NotSaved);
  }
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".BAK")));
  EXPECT_TRUE(ed->doc.blnModified);
  EXPECT_EQ(sink.boxes.size(), 1);
}

TEST_F(DocumentTest, AMissingFolderFailsTheSave) {
  BuildSmallProject(*ed);
  const QString path = Path(QStringLiteral("nowhere/p.PLC"));
  ed->doc.blnModified = true;
  EXPECT_FALSE(blnSaveFile(*ed, path));
  EXPECT_TRUE(ed->doc.blnModified);
  EXPECT_EQ(ed->doc.strFileState, u"New");
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_TRUE(sink.boxes[0].text.endsWith(QStringLiteral(" (") + path + u')'));
}

// --- Save As ---

TEST_F(DocumentTest, SaveAsSuggestsTheNameWithoutItsExtension) {
  BuildSmallProject(*ed);
  ed->doc.strProjectFile = Path(QStringLiteral("b.PLC"));
  // A name typed without an extension is saved with .PLC.
  files.saveAnswers << Path(QStringLiteral("c"));
  ASSERT_EQ(Cancel_Save_OpenByNew(*ed, false), SaveResult::Saved);
  ASSERT_EQ(files.fileRequests.size(), 1);
  EXPECT_EQ(files.fileRequests[0].fileName, Path(QStringLiteral("b")));
  EXPECT_EQ(files.fileRequests[0].filter, GetResText(kTextObjectFilePlcIl));
  EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("c.PLC"))));
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("c"))));
  EXPECT_EQ(ed->doc.strProjectFile, Path(QStringLiteral("c.PLC")));
  EXPECT_TRUE(ed->project.blnFileNamed);
  EXPECT_EQ(ed->project.strActFile, Path(QStringLiteral("b.PLC")));
  EXPECT_EQ(settings::GetSetting(ProgramTitle(), QStringLiteral("Settings"), QStringLiteral("ActFile")),
            Path(QStringLiteral("b.PLC")));
  // A name with a dot but another ending gets .PLC too, so that the Open
  // dialog shows it.
  files.saveAnswers << Path(QStringLiteral("pump v1.2"));
  ASSERT_EQ(Cancel_Save_OpenByNew(*ed, false), SaveResult::Saved);
  EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("pump v1.2.PLC"))));
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("pump v1.2"))));
  EXPECT_EQ(ed->doc.strProjectFile, Path(QStringLiteral("pump v1.2.PLC")));
  // Cancel: -1, nothing changes.
  EXPECT_EQ(Cancel_Save_OpenByNew(*ed, false), SaveResult::NotSaved);
}

// The type the user leaves chosen in the dialog is the kind written, from
// Save As and from Save as IL File... alike: the IL type writes an IL
// program file, the project type a project, each name with its kind's
// extension (the other kind's makes way, a dot at the end goes). An IL
// file leaves the document's own name and state as they were.
TEST_F(DocumentTest, SaveAsWritesTheKindOfTheTypeChosen) {
  const struct {
    bool il;
    const char* typed;
    int type;
    const char* saved;
    bool project;
  } cases[] = {
      {false, "prog", 2, "prog.IL", false},   {false, "prog", 1, "prog.PLC", true},
      {false, "x.", 1, "x.PLC", true},        {false, "y.", 2, "y.IL", false},
      {true, "a.PLC", 2, "a.IL", false},      {true, "a", 2, "a.IL", false},
      {true, "b.IL", 1, "b.PLC", true},       {false, "c.PLC", 2, "c.IL", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.il ? " (Save as IL)" : ""));
    BuildSmallProject(*ed);
    const QString own = Path(QStringLiteral("own.PLC"));
    ed->doc.strProjectFile = own;
    ed->doc.strFileState = QStringLiteral("New");
    files.fileRequests.clear();
    files.saveAnswers << Path(QString::fromLatin1(c.typed));
    files.saveTypes << c.type;
    ASSERT_EQ(Cancel_Save_OpenByNew(*ed, c.il), SaveResult::Saved);
    ASSERT_EQ(files.fileRequests.size(), 1);
    EXPECT_EQ(files.fileRequests[0].filterIndex, c.il ? 2 : 1);
    const QString saved = Path(QString::fromLatin1(c.saved));
    const QByteArray bytes = ReadBytes(saved);
    IlFileContents il;
    EXPECT_EQ(ParseIlFile(bytes, il, nullptr) == IlRead::Ok, !c.project);
    EXPECT_EQ(projfile::ParseProjectFile(bytes).result == projfile::ReadResult::Complete, c.project);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QString::fromLatin1(c.saved)});
    EXPECT_EQ(ed->doc.strProjectFile, c.project ? saved : own);
    QFile::remove(saved);
  }
  EXPECT_TRUE(sink.boxes.isEmpty());
}

// Every file the folder can name can be saved: a project whose backup's
// name is at the folder's limit is saved as, saved again with its backup
// and opened; an IL program file, a hold-area file and a text export of a
// name at the limit are written. Nothing is left beside them.
TEST_F(DocumentTest, FilesOfNamesAtTheFoldersLimitAreSaved) {
  const long limit = ::pathconf(QFile::encodeName(dir.path()).constData(), _PC_NAME_MAX);
  const int max = limit > 0 ? int(limit) : 255;
  const auto nameOf = [](int bytes, const QString& end) {
    QString name;
    while (QFile::encodeName(name + end).size() < bytes) name += name.size() % 2 ? QStringLiteral("\u63a7") : QStringLiteral("p");
    while (QFile::encodeName(name + end).size() > bytes) name.chop(1);
    while (QFile::encodeName(name + end).size() < bytes) name += u'x';
    return name + end;
  };
  BuildSmallProject(*ed);
  const QString project = Path(nameOf(max - 4, QStringLiteral(".PLC")));
  ASSERT_EQ(QFile::encodeName(QFileInfo(BackupPathOf(project)).fileName()).size(), max);
  files.saveAnswers << project;
  ASSERT_EQ(Cancel_Save_OpenByNew(*ed, false), SaveResult::Saved);
  const QByteArray first = ReadBytes(project);
  SetOut(*ed, 0, 'O', QStringLiteral("Y7"));
  SetModified(*ed);
  ASSERT_EQ(SaveWithBackup(*ed), SaveResult::Saved);
  EXPECT_EQ(ReadBytes(BackupPathOf(project)), first);
  EXPECT_NE(ReadBytes(project), first);
  EXPECT_TRUE(sink.boxes.isEmpty()) << Boxes().join(u'|').toStdString();
  EXPECT_TRUE(OpenFile(*ed, project));
  EXPECT_EQ(ed->ladder.udtOcfCells[0].operand, QStringLiteral("Y7"));
  sink.boxes.clear();  // what the translation of the opened ladder says

  const QString il = Path(nameOf(max, QStringLiteral(".IL")));
  files.saveAnswers << il;
  files.saveTypes << 2;
  EXPECT_EQ(Cancel_Save_OpenByNew(*ed, false), SaveResult::Saved);
  IlFileContents contents;
  EXPECT_EQ(ParseIlFile(ReadBytes(il), contents, nullptr), IlRead::Ok);
  const QString hold = Path(nameOf(max, QStringLiteral(".HA")));
  QString error;
  EXPECT_TRUE(SaveHoldAreaToPath(*ed, hold, &error)) << error.toStdString();
  EXPECT_EQ(ReadBytes(hold), SaveHoldAreaFile(*ed));
  const QString text = Path(nameOf(max, QStringLiteral(".TXT")));
  EXPECT_TRUE(FileSaveAs_txt(*ed, text, StringGrid({{QStringLiteral("X0"), QStringLiteral("1")}})));
  EXPECT_EQ(ReadBytes(text), QByteArray("X0\t1\r\n"));
  EXPECT_TRUE(sink.boxes.isEmpty()) << Boxes().join(u'|').toStdString();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 5);
}

// A project made read-only (0444), opened by its name or through a link,
// is not replaced by Save, nor by Save As onto it after the question: the
// reason is said with the path, the file, its backup and its mode stay, and
// the document is still marked as changed.
TEST_F(DocumentTest, AReadOnlyProjectIsNotReplaced) {
  const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  for (const bool viaLink : {false, true}) {
    SCOPED_TRACE(viaLink ? "through a link" : "by its name");
    const QString path = Path(QStringLiteral("locked.PLC"));
    QFile::remove(path);
    QFile::remove(BackupPathOf(path));
    QFile::remove(Path(QStringLiteral("link.PLC")));
    ASSERT_TRUE(WriteBytes(path, "locked program"));
    ASSERT_TRUE(QFile::setPermissions(path, readOnly));
    const QString named = viaLink ? Path(QStringLiteral("link.PLC")) : path;
    if (viaLink) {
      ASSERT_TRUE(QFile::link(path, named));
    }
    BuildSmallProject(*ed);
    ed->doc.strProjectFile = named;
    ed->doc.strFileState = QStringLiteral("Old");
    SetModified(*ed);
    sink.boxes.clear();
    EXPECT_EQ(SaveWithBackup(*ed), SaveResult::NotSaved);
    EXPECT_EQ(Boxes(), QStringList{WithPath(QStringLiteral("Permission denied"), named)});
    EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Exclamation);
    sink.boxes.clear();
    files.saveAnswers << named;
    sink.Answer(msgbox::Yes);
    EXPECT_EQ(Cancel_Save_OpenByNew(*ed, false), SaveResult::NotSaved);
    EXPECT_EQ(Boxes(), (QStringList{named + GetResText(kTextFileExistsReplace),
                                    WithPath(QStringLiteral("Permission denied"), named)}));
    EXPECT_EQ(ReadBytes(path), QByteArray("locked program"));
    EXPECT_FALSE(QFileInfo::exists(BackupPathOf(path)));
    EXPECT_TRUE(ed->doc.blnModified);
    EXPECT_EQ(ed->doc.strProjectFile, named);
    const auto userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    EXPECT_EQ(QFile::permissions(path) & ~userBits, readOnly);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
}

TEST_F(DocumentTest, SaveAsOntoAnExistingFileReplacesItOnlyAfterTheWrite) {
  BuildSmallProject(*ed);
  const QString target = Path(QStringLiteral("exists.PLC"));
  const QByteArray longOld(20000, 'Z');
  ASSERT_TRUE(WriteBytes(target, longOld));

  // "No" shows the dialog again; cancelling it keeps the old file.
  files.saveAnswers << target << std::nullopt;
  sink.Answer(msgbox::No);
  EXPECT_EQ(Cancel_Save_OpenByNew(*ed, false), SaveResult::NotSaved);
  EXPECT_EQ(files.dialogsShown, 2);
  EXPECT_EQ(sink.boxes[0].text, target + GetResText(kTextFileExistsReplace));
  EXPECT_EQ(ReadBytes(target), longOld);

  // "Yes", but the write fails: the old file is still there.
  full_ = std::make_unique<FullDisk>();
  files.saveAnswers << target;
  sink.Answer(msgbox::Yes);
  EXPECT_EQ(Cancel_Save_OpenByNew(*ed, false), SaveResult::NotSaved);
  EXPECT_EQ(ReadBytes(target), longOld);

  // "Yes" and a good write: the shorter project leaves nothing of the old.
  full_.reset();
  files.saveAnswers << target;
  sink.Answer(msgbox::Yes);
  EXPECT_EQ(Cancel_Save_OpenByNew(*ed, false), SaveResult::Saved);
  EXPECT_EQ(ReadBytes(target), ReadBytes(Golden(QStringLiteral("small_project.plc"))));
  EXPECT_EQ(ed->doc.strFileState, u"Old");
}

// --- The save question ---

TEST_F(DocumentTest, AskSaveChangesAnswers) {
  EXPECT_EQ(AskSaveChanges(*ed), SaveResult::NotNeeded);  // nothing changed: no question
  EXPECT_TRUE(sink.boxes.isEmpty());

  BuildSmallProject(*ed);
  ed->doc.blnModified = true;
  sink.Answer(msgbox::Cancel);
  EXPECT_EQ(AskSaveChanges(*ed), SaveResult::NotSaved);
  EXPECT_EQ(sink.boxes[0].text, GetResText(kTextProgramChangedSave));
  EXPECT_EQ(sink.boxes[0].style, msgbox::YesNoCancel | msgbox::Exclamation);
  sink.Answer(msgbox::No);
  EXPECT_EQ(AskSaveChanges(*ed), SaveResult::NotNeeded);
  EXPECT_TRUE(ed->doc.blnModified);

  // Yes on a new document: the Save As dialog; cancelling it stops.
  sink.Answer(msgbox::Yes);
  files.saveAnswers << std::nullopt;
  EXPECT_EQ(AskSaveChanges(*ed), SaveResult::NotSaved);
  sink.Answer(msgbox::Yes);
  files.saveAnswers << Path(QStringLiteral("asked.PLC"));
  EXPECT_EQ(AskSaveChanges(*ed), SaveResult::Saved);
  EXPECT_FALSE(ed->doc.blnModified);
  EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("asked.PLC"))));
}

// --- Open ---

// Opening a project removes the temporary files that a killed save of it
// left beside it (its new content and its backup's second name) once they
// are older than a save takes, and nothing else: not a user's files of a
// like name, nor another file's.
TEST_F(DocumentTest, OpeningRemovesWhatAKilledSaveOfTheFileLeft) {
  UseModel(kModelKY0);
  ed->project.strPathPlcSrc = dir.path();
  BuildSmallProject(*ed);
  const QString path = Path(QStringLiteral("max.PLC"));
  ASSERT_TRUE(blnSaveFile(*ed, path));
  const QStringList left = {QStringLiteral(".max.PLC.~new~0123456789abcdef.tmp"),
                            QStringLiteral(".max.PLC.BAK.~keep~00000000deadbeef.tmp")};
  const QStringList others = {QStringLiteral(".other.PLC.~new~0123456789abcdef.tmp"), QStringLiteral(".max.PLC.notes.tmp"),
                              QStringLiteral(".max.PLC.v2.tmp"), QStringLiteral(".max.PLC.BAK.old.tmp")};
  for (const QString& name : left + others) {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("left by a killed save");
  }
  clk::ManualClock later(QDateTime::currentDateTime().addSecs(2 * 3600));
  ASSERT_TRUE(OpenFile(*ed, path));
  for (const QString& name : left) EXPECT_FALSE(QFileInfo::exists(Path(name))) << name.toStdString();
  for (const QString& name : others) EXPECT_TRUE(QFileInfo::exists(Path(name))) << name.toStdString();
}

TEST_F(DocumentTest, RecentListRules) {
  for (const char* n : {"A.PLC", "B.PLC", "C.PLC", "D.PLC"}) {
    ed = std::make_unique<Editor>();
    rec = std::make_unique<FilesRecorder>(*ed);
    rec->Wire(*ed);
    UseModel(kModelKY0);
    ed->project.strPathPlcSrc = dir.path();
    BuildSmallProject(*ed);
    ASSERT_TRUE(blnSaveFile(*ed, Path(QLatin1String(n))));
  }
  // Saved in the order A, B, C, D: the list now reads D, C, B, A. Set the
  // list A, B, C, D as the example has it.
  auto& list = ed->project.strRecentFiles;
  list = {Path("A.PLC"), Path("B.PLC"), Path("C.PLC"), Path("D.PLC"), QString()};
  ASSERT_TRUE(OpenFile(*ed, Path(QStringLiteral("C.PLC"))));
  EXPECT_EQ((QStringList{list[0], list[1], list[2], list[3]}),
            (QStringList{Path("C.PLC"), Path("A.PLC"), Path("B.PLC"), Path("D.PLC")}));
  // A new file E saved as: E, C, A, B; D falls off.
  ed->doc.strFileState = QStringLiteral("New");
  files.saveAnswers << Path(QStringLiteral("E.PLC"));
  ASSERT_EQ(Cancel_Save_OpenByNew(*ed, false), SaveResult::Saved);
  EXPECT_EQ((QStringList{list[0], list[1], list[2], list[3]}),
            (QStringList{Path("E.PLC"), Path("C.PLC"), Path("A.PLC"), Path("B.PLC")}));
  EXPECT_EQ(settings::GetSetting(ProgramTitle(), QStringLiteral("FN_RecentOpenFiles"), QStringLiteral("0")),
            Path("E.PLC"));
  EXPECT_EQ(settings::GetSetting(ProgramTitle(), QStringLiteral("FN_RecentOpenFiles"), QStringLiteral("3")),
            Path("B.PLC"));
  EXPECT_TRUE(ed->project.blnRecentFilesChanged);
}

TEST_F(DocumentTest, ABadHeaderLeavesTheOpenProject) {
  BuildSmallProject(*ed);
  ed->doc.strProjectFile = QStringLiteral("/open.PLC");
  const QString path = Path(QStringLiteral("bad.PLC"));
  ASSERT_TRUE(WriteBytes(path, QByteArray("not a project file at all")));
  EXPECT_FALSE(OpenFile(*ed, path));
  EXPECT_EQ(Boxes(), QStringList{GetResText(kTextWrongFile)});
  EXPECT_EQ(ed->doc.strProjectFile, u"/open.PLC");
  EXPECT_EQ(ed->ladder.udtContactCells[0][0].component, u"X0");
  EXPECT_EQ(rec->Count(QStringLiteral("ResetUndo")), 0);
  EXPECT_NE(ed->project.strRecentFiles[0], path);
  // A golden file cut inside its header is refused the same way.
  const QByteArray golden = ReadBytes(Golden(QStringLiteral("small_project.plc")));
  ASSERT_TRUE(WriteBytes(path, golden.left(40)));
  sink.boxes.clear();
  EXPECT_FALSE(OpenFile(*ed, path));
  EXPECT_EQ(Boxes(), QStringList{GetResText(kTextWrongFile)});
  EXPECT_EQ(ed->doc.strProjectFile, u"/open.PLC");
}

TEST_F(DocumentTest, ATruncatedProjectStaysMarkedAndSaveAsksForTheName) {
  const QByteArray golden = ReadBytes(Golden(QStringLiteral("small_project.plc")));
  // Cut inside the comment section (after the grid).
  const QString path = Path(QStringLiteral("cut.PLC"));
  ASSERT_TRUE(WriteBytes(path, golden.left(63 + 4 * 174 + 50)));
  ASSERT_TRUE(WriteBytes(Path(QStringLiteral("cut.PLC.BAK")), "backup"));
  ed->devices.udtCompY[3].nickname = QStringLiteral("from the previous project");
  ed->devices.blnAssignY[3] = true;
  EXPECT_FALSE(OpenFile(*ed, path));
  EXPECT_TRUE(Shown(GetResText(kTextFileNotCompleted)));
  // What was read stays: the grid; nothing of the previous project.
  EXPECT_EQ(ed->ladder.udtContactCells[1][1].component, u"K4X17");
  EXPECT_EQ(ed->devices.udtCompY[3].nickname, u"");
  EXPECT_FALSE(ed->devices.blnAssignY[3]);
  EXPECT_EQ(ed->doc.strFileState, u"Old");
  EXPECT_TRUE(ed->doc.blnModified);
  EXPECT_TRUE(ed->project.blnIncompleteRead);

  // Save asks for the name (the Save As dialog) instead of replacing the
  // cut file and its backup; cancelled, nothing is written.
  files.saveAnswers << std::nullopt;
  EXPECT_EQ(SaveWithBackup(*ed), SaveResult::NotSaved);
  EXPECT_EQ(files.dialogsShown, 1);
  EXPECT_EQ(ReadBytes(path), golden.left(63 + 4 * 174 + 50));
  EXPECT_EQ(ReadBytes(Path(QStringLiteral("cut.PLC.BAK"))), QByteArray("backup"));
  // The user confirms the same name: only then is it replaced.
  files.saveAnswers << path;
  sink.Answer(msgbox::Yes);
  EXPECT_EQ(SaveWithBackup(*ed), SaveResult::Saved);
  EXPECT_FALSE(ed->project.blnIncompleteRead);
  EXPECT_FALSE(ed->doc.blnModified);
  EXPECT_GT(ReadBytes(path).size(), 63 + 4 * 174);

  // Cut inside the grid: the complete rows stay.
  ASSERT_TRUE(WriteBytes(path, golden.left(63 + 2 * 174 + 100)));
  sink.boxes.clear();
  EXPECT_FALSE(OpenFile(*ed, path));
  EXPECT_TRUE(Shown(GetResText(kTextFileNotCompleted)));
  EXPECT_EQ(ed->ladder.udtContactCells[1][1].component, u"K4X17");
  EXPECT_EQ(ed->ladder.udtContactCells[1][2].code, 0);
  EXPECT_EQ(ed->devices.udtCompX[0].nickname, u"");
  EXPECT_TRUE(ed->doc.blnModified);
}

// A project whose function boxes hold hex constants across the 16-bit
// boundary, plain and with an index register, opens and is translated into
// the words of each constant; a 16-bit constant above HFFFF is refused by
// the translation with its message, and the project stays open untranslated.
TEST_F(DocumentTest, HexConstantsWithAnIndexRegisterOpenAndTranslate) {
  struct Row {
    const char* line;
    const char* words;
  } rows[] = {
      {"MOV H0Z3 D0", "F20C 2E80 0000 0010 0800"},
      {"MOV H7FFF D0", "F20C 0280 7FFF 0010 0800"},
      {"MOV H7FFFZ3 D0", "F20C 2E80 7FFF 0010 0800"},
      {"MOV H8000 D0", "F20C 0280 8000 0010 0800"},
      {"MOV H8000Z3 D0", "F20C 2E80 8000 0010 0800"},
      {"MOV HFFFFZ3 D0", "F20C 2E80 FFFF 0010 0800"},
      {"CMP HFFFFV1 D0 M0", "F20A 4680 FFFF 0210 0800 0020 0400"},
      {"ADD HA32FZ0 D0 D1", "F214 2280 A32F 0210 0800 0010 0802"},
      {"DMOV H8000Z3 D0", "F30C 2F80 FFFF 8000 0110 0000 0800"},
      {"DMOV H0000FFFFZ3 D0", "F30C 2F80 0000 FFFF 0110 0000 0800"},
      {"DMOV H10000Z3 D0", "F30C 2F80 0001 0000 0110 0000 0800"},
  };
  const auto network = [&](int row, const QString& line) {
    SetCell(*ed, row, 0, 'A', QStringLiteral("X0"));
    for (int c = 1; c < 10; ++c) SetCell(*ed, row, c, 'H', QString());
    SetOut(*ed, row, 'U', QString(), line);
  };
  // Each network is LD X0 (one word 0000) and its function box.
  QStringList expected;
  int row = 0;
  for (const Row& r : rows) {
    network(row++, QString::fromLatin1(r.line));
    expected << QStringLiteral("0000") << QString::fromLatin1(r.words).split(u' ');
  }
  ed->ladder.intLadderLength = 12 + row;
  ed->doc.strFileState = QStringLiteral("New");
  const QString path = Path(QStringLiteral("hex.PLC"));
  ASSERT_TRUE(blnSaveFile(*ed, path));
  ed->ladder = LadderState{};
  ed->prog = ProgramState{};
  ASSERT_TRUE(OpenFile(*ed, path));
  EXPECT_EQ(Boxes(), QStringList());
  EXPECT_TRUE(ed->doc.blnParsingOK);
  QStringList words;
  for (int i = 0; i < ed->prog.intProgSteps; ++i)
    words << QStringLiteral("%1").arg(uint16_t(ed->prog.intProgWords[size_t(i)]), 4, 16, QChar(u'0')).toUpper();
  EXPECT_EQ(words.mid(0, int(expected.size())), expected);

  // Above HFFFF in a 16-bit instruction: the translation says so.
  ed->ladder = LadderState{};
  network(0, QStringLiteral("MOV H10000Z3 D0"));
  ed->ladder.intLadderLength = 12;
  const QString over = Path(QStringLiteral("over.PLC"));
  ASSERT_TRUE(blnSaveFile(*ed, over));
  sink.boxes.clear();
  OpenFile(*ed, over);
  EXPECT_TRUE(Shown(GetResText(kTextLegalH16))) << Boxes().join(u'|').toStdString();
  EXPECT_FALSE(ed->doc.blnParsingOK);
  EXPECT_EQ(ed->doc.strProjectFile, over);
}

TEST_F(DocumentTest, CompareContactsUnderTheRSeriesAreNotTranslated) {
  const QString golden = Path(QStringLiteral("cmp.PLC"));
  QByteArray data = ReadBytes(Golden(QStringLiteral("small_project.plc")));
  data.chop(4);
  data += QByteArray("\x01\x00\x00\x00", 4);  // model: the R series
  ASSERT_TRUE(WriteBytes(golden, data));
  UseModel(kModelR);
  EXPECT_TRUE(OpenFile(*ed, golden));
  EXPECT_TRUE(Shown(QStringLiteral("PLC R series don't support Compare Contact!")));
  EXPECT_EQ(rec->Count(QStringLiteral("PageUpdateName")), 0);
  EXPECT_EQ(rec->pointer, 0);
  EXPECT_FALSE(ed->doc.blnParsingOK);
  // A file without compare contacts never shows it.
  sink.boxes.clear();
  ed->ladder = LadderState{};
  SetCell(*ed, 0, 0, 'A', QStringLiteral("X0"));
  for (int c = 1; c < 10; ++c) SetCell(*ed, 0, c, 'H', QString());
  SetOut(*ed, 0, 'O', QStringLiteral("Y0"));
  ed->ladder.intLadderLength = 12;
  ASSERT_TRUE(blnSaveFile(*ed, Path(QStringLiteral("plain.PLC"))));
  EXPECT_TRUE(OpenFile(*ed, Path(QStringLiteral("plain.PLC"))));
  EXPECT_FALSE(Shown(QStringLiteral("PLC R series don't support Compare Contact!")));
  EXPECT_EQ(rec->Count(QStringLiteral("PageUpdateName")), 1);
}

TEST_F(DocumentTest, OpenFileResetsAndShowsTheDocument) {
  const QString path = SavedSmallProject(QStringLiteral("show.PLC"));
  ed->project.strPathPlcSrc = QStringLiteral("/elsewhere");
  rec->calls.clear();
  ASSERT_TRUE(OpenFile(*ed, path));
  EXPECT_EQ(ed->project.strPathPlcSrc, dir.path());
  EXPECT_TRUE(ed->project.blnFileJustOpened);
  for (const char* call : {"ResetStepTextHistory", "ResetPageTabs", "ResetUndo", "ClearMark", "VScroll(1,0)",
                           "Show(0)", "MoveCursorToContact(0)", "PageUpdateName", "InitJumpTagCounter"})
    EXPECT_GE(rec->Count(QLatin1String(call)), 1) << call;
  EXPECT_TRUE(rec->calls.contains(QStringLiteral("SetCaption(") + LadderCaption(path) + u')'));
  EXPECT_EQ(rec->pointer, 0);
  EXPECT_EQ(ed->work.strStatusMsg, u" ");
}

TEST_F(DocumentTest, OpenWithTheDialog) {
  const QString path = SavedSmallProject(QStringLiteral("dlg.PLC"));
  files.openAnswers << path;
  EXPECT_TRUE(OpenFile1(*ed, false));
  EXPECT_EQ(files.fileRequests[0].filter, GetResText(kTextObjectFilePlcIlAll));
  EXPECT_EQ(files.fileRequests[0].initialDir, dir.path());
  files.openAnswers << std::nullopt;
  EXPECT_FALSE(OpenFile1(*ed, false));
  sink.boxes.clear();
  files.openAnswers << Path(QStringLiteral("missing.PLC"));
  EXPECT_FALSE(OpenFile1(*ed, false));
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_TRUE(sink.boxes[0].text.endsWith(QStringLiteral(" (") + Path(QStringLiteral("missing.PLC")) + u')'));
}

// Open IL and Save as IL show the IL entry of their filters first; Open
// shows project and IL files together, Save As the project files.
TEST_F(DocumentTest, IlCommandsPreselectTheIlFilter) {
  BuildSmallProject(*ed);
  struct Row {
    bool save;
    bool il;
    bool offered;
    int filter;
    int index;
  } rows[] = {
      {false, true, true, 8825, 2},  {false, false, true, 8825, 3}, {true, true, true, 8828, 2},
      {true, false, true, 8828, 1},  {false, true, false, 6221, 1}, {true, true, false, 6223, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "save " << r.save << " il " << r.il << " offered " << r.offered);
    ed->opt.blnOptOpenIL = r.offered;
    files.fileRequests.clear();
    if (r.save) EXPECT_EQ(Cancel_Save_OpenByNew(*ed, r.il), SaveResult::NotSaved);
    else EXPECT_FALSE(OpenFile1(*ed, r.il));
    ASSERT_EQ(files.fileRequests.size(), 1);
    EXPECT_EQ(files.fileRequests[0].filter, GetResText(r.filter));
    EXPECT_EQ(files.fileRequests[0].filterIndex, r.index);
  }
  EXPECT_EQ(dialogs::NthQtFilter(GetResText(8825), 2), u"*.IL (*.IL)");
  EXPECT_EQ(dialogs::NthQtFilter(GetResText(8828), 2), u"*.IL (*.IL)");
  EXPECT_TRUE(sink.boxes.isEmpty());
}

TEST_F(DocumentTest, OpenRecentFileSteps) {
  const QString path = SavedSmallProject(QStringLiteral("recent.PLC"));
  // The hourglass: nothing happens.
  rec->pointer = 11;
  ed->doc.blnModified = true;
  OpenRecentFile(*ed, path);
  EXPECT_TRUE(sink.boxes.isEmpty());
  rec->pointer = 0;
  // A kept chart ends the call before the question.
  rec->keepChart = true;
  OpenRecentFile(*ed, path);
  EXPECT_TRUE(sink.boxes.isEmpty());
  rec->keepChart = false;
  // The question cancelled: nothing opened.
  sink.Answer(msgbox::Cancel);
  rec->calls.clear();
  OpenRecentFile(*ed, path);
  EXPECT_EQ(rec->Count(QStringLiteral("ResetUndo")), 0);
  // A missing file: its message with the path, the project unchanged.
  sink.boxes.clear();
  ed->doc.blnModified = false;
  OpenRecentFile(*ed, Path(QStringLiteral("gone.PLC")));
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text, QStringLiteral("File not found (") + Path(QStringLiteral("gone.PLC")) + u')');
  EXPECT_EQ(sink.boxes[0].style, msgbox::OKOnly);
  EXPECT_EQ(ed->doc.strProjectFile, path);
  // Its folder gone: the folder is named as missing.
  sink.boxes.clear();
  OpenRecentFile(*ed, Path(QStringLiteral("gone/x.PLC")));
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text, QStringLiteral("Path not found (") + Path(QStringLiteral("gone/x.PLC")) + u')');
  // There but not readable as a file (a folder of that name): the run-time
  // error report, logged beside the program.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.PLC")));
  SetProgramFolder(dir.path());
  sink.boxes.clear();
  OpenRecentFile(*ed, Path(QStringLiteral("folder.PLC")));
  SetProgramFolder(QString());
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_TRUE(sink.boxes[0].text.startsWith(QStringLiteral("ERROR 75: Path/File access error\r\n")))
      << sink.boxes[0].text.toStdString();
  EXPECT_TRUE(sink.boxes[0].text.contains(QStringLiteral("frmMain.OpenRecentFile\r\n") + Path(QStringLiteral("folder.PLC"))));
  EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("Error.log"))));
  EXPECT_EQ(ed->doc.strProjectFile, path);
  // With no model chosen, the model dialog comes first; then the file opens.
  ed->model.lngPlcType = 0;
  rec->calls.clear();
  OpenRecentFile(*ed, path);
  EXPECT_EQ(rec->calls.value(1), QStringLiteral("ChoosePlcModel"));
  EXPECT_EQ(ed->doc.strFileState, u"Old");
  EXPECT_EQ(ed->model.lngPlcType, kModelKY0);
}

TEST_F(DocumentTest, ForwardCallsReachTheCommands) {
  const QString path = SavedSmallProject(QStringLiteral("fwd.PLC"));
  DocumentHost& fw = *rec;
  fw.OpenRecentFile(path);
  EXPECT_EQ(ed->doc.strProjectFile, path);
  EXPECT_EQ(ed->doc.strFileState, u"Old");
  ed->project.FileRegs[1234].value = 5;
  fw.ResetFileRegFormats();
  EXPECT_EQ(ed->project.FileRegs[1234].value, -1);
  // File Save through the core's dispatch: "Old" saves with the backup.
  SetModified(*ed);
  SaveDocument(*ed);
  EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".BAK")));
  EXPECT_FALSE(ed->doc.blnModified);
}

// --- The running program ---

TEST(StovelCommandLine, OpensTheProjectNamedOnTheCommandLine) {
  const QString bin = qEnvironmentVariable("KELVO_BIN_DIR") + QStringLiteral("/stovel");
  if (!QFileInfo::exists(bin)) GTEST_SKIP() << "stovel is not built";
  QTemporaryDir config;
  QTemporaryDir work;
  const QString project = work.path() + QStringLiteral("/cmdline.PLC");
  ASSERT_TRUE(QFile::copy(QStringLiteral(KELVO_FILES_GOLDEN_DIR "/small_project.plc"), project));
  {
    // A model was chosen in an earlier run: no model dialog at start.
    QSettings seed(config.path() + QStringLiteral("/kelvo/") + ProgramTitle() + QStringLiteral(".ini"),
                   QSettings::IniFormat);
    seed.setValue(QStringLiteral("Settings/PlcType"), QStringLiteral("20"));
  }
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("KELVO_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
  p.setProcessEnvironment(env);
  p.start(bin, {project});
  ASSERT_TRUE(p.waitForFinished(60000));
  // It left once its main window had been shown.
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);
  // The open recorded the project as the newest recent file.
  QSettings stored(config.path() + QStringLiteral("/kelvo/") + ProgramTitle() + QStringLiteral(".ini"),
                   QSettings::IniFormat);
  EXPECT_EQ(stored.value(QStringLiteral("FN_RecentOpenFiles/0")).toString(), project);
}
