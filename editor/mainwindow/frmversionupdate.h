// frmVersionUpdate: the start-up's version check. Its load reads the news
// and version texts from the maker's web site; when a newer version is
// announced it holds the version history and a download button and the
// start-up shows it modally, else it is unloaded unseen.
#pragma once

#include <QDialog>
#include <QPointer>

#include "editor/core/roles.h"
#include "editor/core/workstate.h"
#include "editor/mainwindow/versioncheck.h"

class QPlainTextEdit;
class QPushButton;
struct Editor;

class frmVersionUpdate : public QDialog {
  Q_OBJECT
 public:
  // The load: clears the offer flag, captions the window and runs the
  // check; the offer flag (ed.work.blnNewVersion) is set when the window is
  // to be shown.
  explicit frmVersionUpdate(Editor& ed, QWidget* parent = nullptr);
  ~frmVersionUpdate() override;

  QPlainTextEdit* Text1;
  QPushButton* cmdDownload;
  QPushButton* cmdCancel;

 public slots:
  void cmdDownload_Click();
  void cmdCancel_Click();

 private:
  Editor& ed_;
  VersionCheck check_;
};

// The start-up's side of the window (ed.roles.versionWindow): load, show
// modally, unload.
class VersionUpdateHost final : public VersionWindow {
 public:
  VersionUpdateHost(Editor& ed, QWidget* parent) : ed_(ed), parent_(parent) {}
  void CheckForNewVersion() override;
  void ShowNewVersion() override;
  void CloseVersionWindow() override;

 private:
  Editor& ed_;
  QWidget* parent_;
  QPointer<frmVersionUpdate> window_;
};
