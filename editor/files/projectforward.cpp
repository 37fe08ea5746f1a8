#include "editor/files/projectforward.h"

#include "editor/core/editor.h"
#include "editor/files/document.h"
#include "editor/files/fileregformat.h"

void ProjectFilesForward::ResetFileRegFormats() { ::ResetFileRegFormats(filesEd_); }

int16_t ProjectFilesForward::Cancel_Save_OpenByNew(bool instructionList) {
  return ::Cancel_Save_OpenByNew(filesEd_, instructionList);
}

void ProjectFilesForward::SaveWithBackup() { ::SaveWithBackup(filesEd_); }

int16_t ProjectFilesForward::AskSaveChanges() { return ::AskSaveChanges(filesEd_); }

void ProjectFilesForward::OpenFile(const QString& path, bool asIL) { ::OpenFile(filesEd_, path, asIL); }

void ProjectFilesForward::OpenFile1(bool asIL) { ::OpenFile1(filesEd_, asIL); }

QString ProjectFilesForward::strGetNewFileName() { return ::strGetNewFileName(filesEd_); }

void ProjectFilesForward::OpenRecentFile(const QString& strFN) { ::OpenRecentFile(filesEd_, strFN); }
