/*
 * Passes the host's calls on to the free functions that do the work, adding the stored editor
 * reference filesEd_ and handing back their results unchanged.
 */
#include "editor/files/projectforward.h"

#include "editor/core/editor.h"
#include "editor/files/backup.h"
#include "editor/files/document.h"
#include "editor/files/fileregformat.h"

// The leading :: is needed: inside the class the plain name finds the member, which takes no
// editor.
void ProjectFilesHost::ResetFileRegFormats() { ::ResetFileRegFormats(filesEd_); }

SaveResult ProjectFilesHost::SaveUnderNewName(bool instructionList) {
  return ::Cancel_Save_OpenByNew(filesEd_, instructionList);
}

SaveResult ProjectFilesHost::SaveWithBackup() { return ::SaveWithBackup(filesEd_); }

void ProjectFilesHost::ResetPackageFlags() { ::ResetPackageFlags(filesEd_); }

SaveResult ProjectFilesHost::AskSaveChanges() { return ::AskSaveChanges(filesEd_); }

void ProjectFilesHost::OpenFile1(bool asIL) { ::OpenFile1(filesEd_, asIL); }

QString ProjectFilesHost::strGetNewFileName() { return ::strGetNewFileName(filesEd_); }

void ProjectFilesHost::OpenRecentFile(const QString& strFN) { ::OpenRecentFile(filesEd_, strFN); }
