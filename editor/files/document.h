// The document commands on the project file: File New, File Open (with the
// dialog or by path), Save As, Save with a backup copy, the question before
// a changed document is dropped, the project folder and the range check
// before a save. A save answers a SaveResult (editor/core/saveresult.h).
#pragma once

#include <QString>
#include <cstdint>

#include "editor/core/saveresult.h"

struct Editor;

// The user's documents folder (made when missing).
QString DocumentsFolder();
// The folder of the project files: strPathPlcSrc, the folder the user chose
// last, or the documents folder while it is "0" (not set).
QString ProjectFolder(const Editor& ed);
// strPathPlcSrc = the path up to (not including) its last separator.
void SetPlcSrcFolder(Editor& ed, const QString& path);
// The name of the backup copy of a project path (X.PLC gives X.PLC.BAK).
QString BackupPathOf(const QString& path);
// A file that could not be written: the reason followed by the path in
// parentheses, shown with the exclamation icon. The old file is kept by the
// save path, and the user goes on where he was.
QString WithPath(const QString& description, const QString& path);
void ShowSaveFailure(const QString& path, const QString& reason);
// A file may be written at path: there is none yet, or the user answered
// Yes to "File exists. Do you want to replace it?" after its path.
bool MayReplace(const QString& path);
// "[Ladder -- Entry & Edit]---[" path "]".
QString LadderCaption(const QString& path);

// File New: clears the whole document and gives the first free default
// path (folder, model prefix, number 0.., ".plc"). When every number up to
// 32760 is taken it says so and gives an empty text, leaving the document.
QString strGetNewFileName(Editor& ed);

// File Open with the dialog; il preselects the IL program files. True when
// a file was chosen and read in whole.
bool OpenFile1(Editor& ed, bool il);
// Opens a project file (or with il an IL program file). True when the
// whole file was read. A bad header, too many rows or damaged areas refuse the
// file with a message and leave the open project as it was; a file that
// ends early loads what it holds, stays marked as changed and is not
// replaced by a plain Save.
bool OpenFile(Editor& ed, const QString& path, bool il = false);

// Save As: Saved, or NotSaved when the user cancelled or the save failed.
// il shows the IL type first; the type the user leaves chosen is the kind
// written (a project, or an IL program file), its extension on the name.
SaveResult Cancel_Save_OpenByNew(Editor& ed, bool il);
// Save of an "Old" document to its own path, the previous file kept as
// path + ".BAK": Saved or NotSaved. A document read only in part goes
// through Save As instead.
SaveResult SaveWithBackup(Editor& ed);
// Writes the project file (with a backup path: the previous file becomes
// that backup). True when written; the file is replaced only then.
bool blnSaveFile(Editor& ed, const QString& path, const QString& backupPath = QString());
// When the document is changed, asks whether to save it: Saved, NotNeeded
// (unchanged, or the user said No) or NotSaved (cancelled, or the save
// failed: the caller must stop; see MayGoOn).
SaveResult AskSaveChanges(Editor& ed);
// True when every used device fits the current model; else false with
// strOutOfRangeComp naming the first one beyond it.
bool CheckUsedCompsInRange(Editor& ed);

// Opens a project by path: the recent files of the File menu and the
// command-line project. Nothing happens under the hourglass; the chart
// editor's close query and the save question come first (either may stop
// it), then the monitor entry and the I/O panel close and, with no model
// chosen, the model dialog shows. A missing file says "File not found
// (path)" ("Path not found (path)" when its folder is gone); an unreadable
// one is reported as a run-time error. Then the file is opened (as an IL
// program file when its name ends in ".IL").
void OpenRecentFile(Editor& ed, const QString& path);
