// The project files' answers to the editor's forward calls: File New, Open,
// Save, Save As, the save question, the file-register format reset and the
// main window's OpenRecentFile (the command-line project). The program
// installs an object of this class as ed.ui (or derives its own forward
// class from it, so the other subsystems' answers join these).
#pragma once

#include "editor/core/forward.h"

struct Editor;

class ProjectFilesForward : public Forward {
 public:
  explicit ProjectFilesForward(Editor& ed) : filesEd_(ed) {}

  void ResetFileRegFormats() override;
  int16_t Cancel_Save_OpenByNew(bool instructionList) override;
  void SaveWithBackup() override;
  int16_t AskSaveChanges() override;
  void OpenFile(const QString& path, bool asIL) override;
  void OpenFile1(bool asIL) override;
  QString strGetNewFileName() override;
  void OpenRecentFile(const QString& strFN) override;

 protected:
  Editor& filesEd_;
};
