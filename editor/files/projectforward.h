// The project files' answers to the core's questions (DocumentHost: the
// command-line project, the save the model switch asks for, the
// file-register formats and the backup package's choices), and the File
// commands of the main window (New, Open, Open Recent, the save question).
// The main window derives from this class and wires it as ed.roles.documents.
#pragma once

#include <QString>
#include <cstdint>

#include "editor/core/roles.h"

struct Editor;

class ProjectFilesHost : public DocumentHost {
 public:
  explicit ProjectFilesHost(Editor& ed) : filesEd_(ed) {}

  void ResetFileRegFormats() override;
  SaveResult SaveUnderNewName(bool instructionList) override;
  SaveResult SaveWithBackup() override;
  void ResetPackageFlags() override;
  // When the project is changed, asks whether to save it (see
  // ::AskSaveChanges, document.h; MayGoOn tells whether to go on).
  SaveResult AskSaveChanges();
  // The open dialog, then the load of the chosen file.
  void OpenFile1(bool asIL);
  // Clears the whole project, sets the state "New" and gives the first free
  // default project path.
  QString strGetNewFileName();
  // A project by path (see ::OpenRecentFile, document.h): the File menu's
  // recent files and the command-line project.
  void OpenRecentFile(const QString& strFN) override;

 protected:
  Editor& filesEd_;
};
