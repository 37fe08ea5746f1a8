#include "editor/files/document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <optional>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "editor/instructions/tables.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/options.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/files/fileregformat.h"
#include "platform/filesave.h"
#include "editor/files/ilfile.h"
#include "editor/files/projectfile.h"
#include "editor/files/projectstate.h"
#include "editor/instructions/usedscan.h"
#include "editor/files/recentfiles.h"
#include "editor/translate/translate.h"
#include "editor/core/roles.h"
#include "editor/translate/roles.h"
#include "editor/files/roles.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"

QString WithPath(const QString& description, const QString& path) {
  return description + QStringLiteral(" (") + path + QStringLiteral(")");
}

void ShowSaveFailure(const QString& path, const QString& reason) {
  ShowMessage(WithPath(reason, path), msgbox::Exclamation, QString());
}

bool MayReplace(const QString& path) {
  return !QFileInfo::exists(path) ||
         ShowMessage(path + GetResText(kTextFileExistsReplace), msgbox::YesNo | msgbox::Exclamation, QString()) == msgbox::Yes;
}

namespace {

constexpr int16_t kHourglass = 11;
constexpr int16_t kNormalPointer = 0;

void Status(Editor& ed, const QString& text) { ed.work.strStatusMsg = text; }

void ShowStatusBriefly(Editor& ed, int text) {
  Status(ed, GetResText(text));
  Delay(0.11f);
  Status(ed, QStringLiteral(" "));
}

// Redraws the view from the top for the document of that path.
void ShowDocument(Editor& ed, const QString& path) {
  if (TranslateView* l = ed.roles.ladderView) l->SetLadderVScroll(1, 0);
  if (DocumentWindow* d = ed.roles.documentWindow) d->ShowLadderFromRow(0);
  if (DocumentWindow* d = ed.roles.documentWindow) d->MoveCursorToContact(0);
  if (DocumentWindow* d = ed.roles.documentWindow) d->SetLadderCaption(LadderCaption(path));
}

// The resets of an open, once the file is known to be readable.
void ResetForOpen(Editor& ed, const QString& path) {
  ed.start.blnPlcTypeChanged = false;
  ed.project.blnFileJustOpened = true;
  if (EditingResets* e = ed.roles.editingResets) e->ResetStepTextHistory();
  if (LabelPages* l = ed.roles.labelPages) l->ResetPageTabs();
  if (DocumentEditing* d = ed.roles.documentEditing) d->ResetUndo();
  ResetFileRegFormats(ed);
  ResetAreaDefaults(ed);
  projfile::ResetHmiTables(ed);
  SetPlcSrcFolder(ed, path);
  if (EditingResets* e = ed.roles.editingResets) e->ClearMark();
}

bool OpenIlPath(Editor& ed, const QString& path) {
  // The IL reader checks the whole file before it changes anything; the
  // resets of an open follow only for a file it will take.
  QFile f(path);
  if (f.open(QIODevice::ReadOnly)) {
    const QByteArray data = f.readAll();
    f.close();
    IlFileContents contents;
    if (ParseIlFile(data, contents, nullptr) == IlRead::Ok) ResetForOpen(ed, path);
  }
  return OpenFileIL(ed, path);
}

}  // namespace

QString DocumentsFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty()) folder = QDir::homePath();
  QDir().mkpath(folder);
  return folder;
}

QString ProjectFolder(const Editor& ed) {
  // The folder the user chose last; the program's own folder is no place
  // for projects (an installed program's folder is not writable).
  const QString& last = ed.project.strPathPlcSrc;
  return last == u"0" || last.isEmpty() ? DocumentsFolder() : last;
}

void SetPlcSrcFolder(Editor& ed, const QString& path) {
  const qsizetype at = path.lastIndexOf(u'/');
  if (at >= 0) ed.project.strPathPlcSrc = path.left(at);
}

QString BackupPathOf(const QString& path) { return path + QStringLiteral(".BAK"); }

QString LadderCaption(const QString& path) {
  return GetResText(kTextLadderEntryEdit) + QStringLiteral("---[") + path + QStringLiteral("]");
}

QString strGetNewFileName(Editor& ed) {
  QString folder = ProjectFolder(ed);
  auto nameFor = [&](int n) {
    return folder + u'/' + ed.model.strModelFilePrefix + QString::number(n) + QStringLiteral(".plc");
  };
  QString name;
  for (int n = 0; n <= 32760; ++n) {
    if (!QFileInfo(folder).isDir()) {
      ShowMessage(WithPath(QStringLiteral("Path not found"), folder), msgbox::Critical, QString());
      folder = DocumentsFolder();
      name = nameFor(n);
      break;
    }
    const QString candidate = nameFor(n);
    if (!QFileInfo::exists(candidate)) {
      name = candidate;
      break;
    }
  }
  if (name.isEmpty()) {
    // Every number is taken: no new document.
    ShowMessage(WithPath(QStringLiteral("No free file name for a new project"), folder), msgbox::Exclamation,
                QString());
    return QString();
  }

  if (EditingResets* e = ed.roles.editingResets) e->ClearMark();
  if (EditingResets* e = ed.roles.editingResets) e->ResetStepTextHistory();
  ClearLadderGrid(ed, true);
  ed.project.intFileRegUnits = 0;
  ClearCompDatabase(ed);
  projfile::ClearAssignMarks(ed);
  projfile::ResetPrintTitles(ed);
  if (DocumentEditing* d = ed.roles.documentEditing) d->ResetUndo();
  ResetFileRegFormats(ed);
  ResetAreaDefaults(ed);
  if (LabelPages* l = ed.roles.labelPages) l->ResetPageTabs();
  projfile::ResetHmiTables(ed);
  if (DocumentEditing* d = ed.roles.documentEditing) d->InitJumpTagCounter();
  ed.ladder.intLadderLength = ed.start.intRowsPerScreen;
  ShowDocument(ed, name);
  ed.doc.strFileState = QStringLiteral("New");
  ed.doc.blnModified = false;
  ed.project.blnIncompleteRead = false;
  Status(ed, GetResText(kTextNewFileCreatedOk));
  return name;
}

bool OpenFile1(Editor& ed, bool il) {
  const bool offerIl = ed.opt.blnOptOpenIL;
  dialogs::FileRequest req;
  req.filter = GetResText(offerIl ? kTextObjectFilePlcIlAll : kTextObjectFilePlcAll);
  // Open IL shows the IL files first; Open the project and IL files together.
  if (offerIl) req.filterIndex = il ? 2 : 3;
  req.initialDir = ProjectFolder(ed);
  const std::optional<QString> chosen = dialogs::Current().OpenFile(req);
  if (!chosen || chosen->isEmpty()) return false;
  const QString name = *chosen;
  QFile f(name);
  if (!f.open(QIODevice::ReadOnly)) {
    ShowMessage(WithPath(f.errorString(), name), msgbox::Exclamation, QString());
    return false;
  }
  f.close();
  return OpenFile(ed, name, offerIl && IsIlPath(name));
}

namespace {

// The whole of an open file, in a buffer of the file's size (readAll grows
// its buffer well past the size of a large file), with whatever a file that
// grew meanwhile or one of no known size holds on top.
QByteArray ReadWholeFile(QFile& f) {
  QByteArray data;
  const qint64 size = f.isSequential() ? 0 : f.size();
  if (size > 0) {
    data = QByteArray(size, Qt::Uninitialized);
    data.truncate(std::max<qint64>(f.read(data.data(), size), 0));
  }
  data += f.readAll();
  return data;
}

// A project file that the open took in place of the open document.
struct TakenFile {
  int16_t rows = 0;
  bool complete = false;
};

// Reads the project file and, when it is one, puts it into the editor in
// place of the open document; nothing (and a message) for a file it
// refuses. The file's bytes and their image are gone once it returns, so
// that the translation after it works in memory they leave.
std::optional<TakenFile> TakeProjectFile(Editor& ed, const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    ShowMessage(WithPath(f.errorString(), path), msgbox::Exclamation, QString());
    return std::nullopt;
  }
  Status(ed, GetResText(kTextCheckingFileFormat));
  Delay(0.11f);
  const QByteArray data = ReadWholeFile(f);
  const bool readOk = f.error() == QFileDevice::NoError;
  f.close();
  if (!readOk) {
    ShowMessage(WithPath(f.errorString(), path), msgbox::Exclamation, QString());
    return std::nullopt;
  }
  // Temporary files of a save of this file that was killed go now.
  filesave::RemoveLeftovers(path, BackupPathOf(path));

  const projfile::ProjectImage img = projfile::ParseProjectFile(data);
  if (img.result == projfile::ReadResult::BadHeader) {
    ShowMessage(GetResText(kTextWrongFile), msgbox::Exclamation, QString());
    return std::nullopt;
  }
  AddRecentFile(ed, path);
  if (img.result == projfile::ReadResult::TooBig) {
    ShowMessage(GetResText(kTextTooBig), msgbox::Exclamation, QString());
    return std::nullopt;
  }
  if (img.result == projfile::ReadResult::Damaged) {
    ShowMessage(GetResText(kTextWrongFile), msgbox::Exclamation, QString());
    return std::nullopt;
  }

  // The file is taken: from here on it replaces the open document.
  ResetForOpen(ed, path);
  if (DocumentWindow* d = ed.roles.documentWindow) d->SetMousePointer(kHourglass);
  Status(ed, GetResText(kTextReadingFile));
  ed.project.strFileVersion = img.version;
  ed.project.lngProjectLcid = 0;

  const bool complete = img.result == projfile::ReadResult::Complete;
  projfile::ApplyLadderGrid(ed, img);
  if (DocumentEditing* d = ed.roles.documentEditing) d->InitJumpTagCounter();
  if (img.gridRows == img.rows) {
    if (img.preModel && IsKnownModel(*img.preModel) && *img.preModel != ed.model.lngPlcType) {
      ed.model.lngPlcType = *img.preModel;
      SetPlcType(ed, *img.preModel);
    }
    projfile::ApplyCompComments(ed, img);
  } else {
    // Nothing of the comments was reached: none of the previous project's
    // may stay with this one.
    ClearCompDatabase(ed);
  }
  if (img.commentsRead) {
    projfile::ApplyFileAreas(ed, img);
  } else {
    projfile::ClearAssignMarks(ed);
    projfile::ResetPrintTitles(ed);
  }
  if (!complete) ShowMessage(GetResText(kTextFileNotCompleted), msgbox::Exclamation, QString());
  projfile::ShowCutTexts(img);
  return TakenFile{img.rows, complete};

}

}  // namespace

bool OpenFile(Editor& ed, const QString& path, bool il) {
  if (il) return OpenIlPath(ed, path);

  const std::optional<TakenFile> taken = TakeProjectFile(ed, path);
  if (!taken) return false;
  const bool complete = taken->complete;
  ed.ladder.intLadderLength = taken->rows > ed.start.intRowsPerScreen ? static_cast<int16_t>(taken->rows + 1)
                                                                  : ed.start.intRowsPerScreen;
  ShowDocument(ed, path);
  ed.doc.strProjectFile = path;
  ed.doc.strFileState = QStringLiteral("Old");
  // A file read only in part stays marked: the user is asked before it is
  // dropped, and Save does not replace the complete file on disk with it.
  ed.doc.blnModified = !complete;
  ed.project.blnIncompleteRead = !complete;

  if (ed.project.blnCompareInFile && ed.model.lngPlcType == kModelR) {
    ShowMessage(QStringLiteral("PLC R series don't support Compare Contact!"), msgbox::Exclamation, QString());
    if (DocumentWindow* d = ed.roles.documentWindow) d->SetMousePointer(kNormalPointer);
  } else {
    if (LabelPages* l = ed.roles.labelPages) l->UpdatePageTabs();
    ParseLadder(ed);
    ed.devices.blnRebuildUsedComps = true;
    if (DocumentEditing* d = ed.roles.documentEditing) d->InitJumpTagCounter();
    if (DocumentWindow* d = ed.roles.documentWindow) d->SetMousePointer(kNormalPointer);
    ShowStatusBriefly(ed, kTextFileReadOk);
  }
  return complete;
}

SaveResult Cancel_Save_OpenByNew(Editor& ed, bool il) {
  const bool offerIl = ed.opt.blnOptOpenIL;
  QString suggested = ed.doc.strProjectFile;
  if (suggested.right(4).compare(QStringLiteral(".PLC"), Qt::CaseInsensitive) == 0)
    suggested.chop(4);
  else if (suggested.right(3).compare(QStringLiteral(".IL"), Qt::CaseInsensitive) == 0)
    suggested.chop(3);

  // The IL entry of the dialog's types.
  constexpr int kIlType = 2;
  QString name;
  bool asIl = false;
  for (;;) {
    dialogs::FileRequest req;
    req.filter = GetResText(offerIl ? kTextObjectFilePlcIl : kTextObjectFilePlc);
    if (offerIl && il) req.filterIndex = kIlType;  // Save as IL: the IL type first
    req.initialDir = ProjectFolder(ed);
    req.fileName = suggested;
    req.overwritePrompt = false;
    const std::optional<dialogs::SaveChoice> chosen = dialogs::Current().SaveFileChoice(req);
    if (!chosen || chosen->path.isEmpty()) return SaveResult::NotSaved;
    // The type chosen in the dialog is the kind written; the name gets its
    // extension, so that the Open dialog's filter shows the file.
    const dialogs::SaveChoice target = dialogs::SavedKind(req.filter, *chosen, dialogs::KindBy::Type);
    name = target.path;
    asIl = offerIl && target.filterIndex == kIlType;
    // The old file stays until the new one has been written in full.
    if (MayReplace(name)) break;
  }

  if (asIl) return blnSaveFileIL(ed, name) ? SaveResult::Saved : SaveResult::NotSaved;

  if (!blnSaveFile(ed, name)) return SaveResult::NotSaved;
  if (DocumentWindow* d = ed.roles.documentWindow) d->SetLadderCaption(LadderCaption(name));
  SetPlcSrcFolder(ed, name);
  if (name != ed.doc.strProjectFile) {
    ed.project.blnFileNamed = true;
    if (!ed.doc.strProjectFile.isEmpty()) {
      ed.project.strActFile = ed.doc.strProjectFile;
      KeepOwnSetting(ed, QStringLiteral("Settings"), QStringLiteral("ActFile"), ed.doc.strProjectFile);
    }
  }
  ed.doc.strProjectFile = name;
  return SaveResult::Saved;
}

SaveResult SaveWithBackup(Editor& ed) {
  if (ed.project.blnIncompleteRead) return Cancel_Save_OpenByNew(ed, false);
  const QString path = ed.doc.strProjectFile;
  return blnSaveFile(ed, path, BackupPathOf(path)) ? SaveResult::Saved : SaveResult::NotSaved;
}

bool blnSaveFile(Editor& ed, const QString& path, const QString& backupPath) {
  const int16_t rows = GetUsedRowCount(ed);
  if (rows == -1) return false;
  if (!CheckUsedCompsInRange(ed)) {
    ShowMessage(QStringLiteral("Used Component is out of range! Please change the PLC Type. (") +
                    ed.project.strOutOfRangeComp + QStringLiteral(")"),
                msgbox::Exclamation, QString());
    return false;
  }
  Status(ed, GetResText(kTextRecordingChecksumFileFormat));
  const QByteArray bytes = projfile::BuildProjectFile(ed, rows);
  Status(ed, GetResText(kTextSavingFile));
  QString error;
  if (!filesave::ReplaceFile(path, bytes, backupPath, &error)) {
    Status(ed, QStringLiteral(" "));
    ShowSaveFailure(path, error);
    return false;
  }
  ShowStatusBriefly(ed, kTextFileSaved);
  AddRecentFile(ed, path);
  ed.doc.blnModified = false;
  ed.doc.strFileState = QStringLiteral("Old");
  ed.project.blnIncompleteRead = false;
  return true;
}

SaveResult AskSaveChanges(Editor& ed) {
  if (!ed.doc.blnModified) return SaveResult::NotNeeded;
  const int answer = ShowMessage(GetResText(kTextProgramChangedSave), msgbox::YesNoCancel | msgbox::Exclamation, QString());
  if (answer == msgbox::Cancel) return SaveResult::NotSaved;
  if (answer != msgbox::Yes) return SaveResult::NotNeeded;
  const QString& state = ed.doc.strFileState;
  SaveResult saved = SaveResult::NotNeeded;
  if (state == u"New" || state == u"UpLoad") saved = Cancel_Save_OpenByNew(ed, false);
  else if (state == u"Old") saved = SaveWithBackup(ed);
  if (saved == SaveResult::NotSaved) return SaveResult::NotSaved;
  ed.doc.blnModified = false;
  return saved;
}

bool CheckUsedCompsInRange(Editor& ed) {
  RebuildUsedComps(ed);
  const DeviceDbState& d = ed.devices;
  const ModelState& m = ed.model;
  struct Class {
    const char* letter;
    const MarkArray& marks;
    int last;
    int highest;
    bool octal;
  };
  const Class classes[] = {{"X", d.blnUsedX, 511, m.intMaxX, true},  {"Y", d.blnUsedY, 511, m.intMaxY, true},
                           {"M", d.blnUsedM, 5119, m.intLastM(), false}, {"S", d.blnUsedS, 999, m.intLastS(), false},
                           {"T", d.blnUsedT, 255, m.intLastT(), false},  {"D", d.blnUsedD16, 8191, m.intLastD(), false}};
  for (const Class& c : classes) {
    for (int n = std::max(0, c.highest + 1); n <= c.last && n < static_cast<int>(c.marks.size()); ++n) {
      if (!c.marks[n]) continue;
      ed.project.strOutOfRangeComp = QLatin1String(c.letter) + QString::number(n, c.octal ? 8 : 10);
      return false;
    }
  }
  return true;
}

void OpenRecentFile(Editor& ed, const QString& path) {
  // Nothing open may stand in the way: the hourglass, the chart editor,
  // unsaved changes, the monitor entry and the I/O panel; a model must be
  // chosen.
  if (ed.roles.documentWindow && ed.roles.documentWindow->MousePointer() == kHourglass) return;
  if (ed.roles.sfc && ed.roles.sfc->CloseSfcWindow() == 2) return;
  if (!MayGoOn(AskSaveChanges(ed))) return;
  if (MonitorWindows* m = ed.roles.monitorWindows) {
    if (ed.project.blnMonitorEntryLoaded) m->CloseMonitorSetup();
    if (ed.project.blnSimpHmiLoaded) m->CloseIoPanel();
  }
  if (DocumentWindow* w = ed.roles.documentWindow; w && ed.model.lngPlcType == 0) w->ChoosePlcModel();
  // The file must be there and readable.
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    const QFileInfo info(path);
    if (!info.exists()) {
      const bool folderThere = info.absoluteDir().exists();
      ShowMessage(WithPath(folderThere ? QStringLiteral("File not found") : QStringLiteral("Path not found"), path),
                  msgbox::OKOnly, QString());
      return;
    }
    ed.err.strErrModule = QStringLiteral("frmMain");
    ed.err.strErrProc = QStringLiteral("OpenRecentFile");
    RaiseRuntimeError(ed, 75, QStringLiteral("Path/File access error"));
    ReportError(ed, path, QString());
    ClearRuntimeError(ed);
    return;
  }
  f.close();
  // Ladder or instruction list, by the name's extension.
  OpenFile(ed, path, IsIlPath(path));
}
