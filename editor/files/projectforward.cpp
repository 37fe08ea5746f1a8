#include "editor/files/projectforward.h"

#include "editor/core/editor.h"
#include "editor/files/document.h"
#include "editor/files/fileregformat.h"

void ProjectFilesForward::ResetFileRegFormats() { ::ResetFileRegFormats(ed_); }

int16_t ProjectFilesForward::Cancel_Save_OpenByNew(bool instructionList) {
  return ::Cancel_Save_OpenByNew(ed_, instructionList);
}

void ProjectFilesForward::SaveWithBackup() { ::SaveWithBackup(ed_); }

int16_t ProjectFilesForward::AskSaveChanges() { return ::AskSaveChanges(ed_); }

void ProjectFilesForward::OpenFile(const QString& path, bool asIL) { ::OpenFile(ed_, path, asIL); }

void ProjectFilesForward::OpenFile1(bool asIL) { ::OpenFile1(ed_, asIL); }

QString ProjectFilesForward::strGetNewFileName() { return ::strGetNewFileName(ed_); }

void ProjectFilesForward::OpenRecentFile(const QString& strFN) { ::OpenRecentFile(ed_, strFN); }
