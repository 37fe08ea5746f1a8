// Recording fakes of the roles the start-up and the window hooks call into
// later subsystems, as "name" or "name(argument)". Calls the tests do not
// follow (the network-table clearing of every row, the save of the model
// switch, the used-resource filters) are counted apart.
#pragma once

#include <QString>
#include <QStringList>

#include "editor/core/editor.h"
#include "editor/core/roles.h"
#include "editor/core/workstate.h"
#include "editor/mainwindow/mainstate.h"

// Plays eight roles of an editor with one object, so that calls made through different roles end
// up in one list in their true order. The constructor keeps a copy of the editor's role table and
// then enters itself for the eight roles; the destructor writes the copy back. Calls of interest
// go into the list, the rest only raise a counter. The editor must outlive the recorder, and of
// two recorders on one editor the later one must go first, or the table would point at a destroyed
// object.
class RecordingRoles : public DocumentHost,
                         public NetworkTableHost,
                         public MainWindowHost,
                         public VersionWindow,
                         public MemoryEditors,
                         public CrossReference,
                         public SfcWindow,
                         public LabelPages {
 public:
  // The copy is taken in the initialiser list, before the body overwrites the entries; taken
  // later, it would hold this object and the destructor would restore nothing.
  explicit RecordingRoles(Editor& ed) : ed_(ed), saved_(ed.roles) {
    RoleInterfaces& r = ed.roles;
    r.documents = this;
    r.networkTable = this;
    r.mainWindow = this;
    r.versionWindow = this;
    r.memoryEditors = this;
    r.crossReference = this;
    r.sfc = this;
    r.labelPages = this;
  }
  // The whole table is put back, so a role that was changed while the recorder lived returns to
  // its earlier value as well.
  ~RecordingRoles() override { ed_.roles = saved_; }

  QStringList calls;
  // A test that compares the whole list need not name these calls, and their number does not
  // disturb it.
  int unlisted = 0;
  bool announceNewVersion = false;

  // The bracket in the second test keeps a name from matching a longer one:
  // "LoadLadderWindowHidden" finds "LoadLadderWindowHidden(2)", but "Load" does not.
  int Count(const QString& name) const {
    int n = 0;
    for (const QString& c : calls)
      if (c == name || c.startsWith(name + u'(')) ++n;
    return n;
  }

  static QString Dir(int32_t w) { return QLatin1String(w < 0 ? "down" : "up"); }

  // DocumentHost
  void OpenRecentFile(const QString& f) override { calls << QStringLiteral("OpenRecentFile(%1)").arg(f); }
  // Nothing is written; the caller is told that the document was not saved and must go on from
  // that answer.
  SaveResult SaveUnderNewName(bool) override {
    ++unlisted;
    return SaveResult::NotSaved;
  }
  SaveResult SaveWithBackup() override {
    ++unlisted;
    return SaveResult::NotSaved;
  }
  void ResetFileRegFormats() override { calls << QStringLiteral("ResetFileRegFormats"); }
  void ResetPackageFlags() override { calls << QStringLiteral("ResetPackageFlags"); }
  // NetworkTableHost
  void InitPartialParse() override { calls << QStringLiteral("InitPartialParse"); }
  void ClearNetworkEntry(int16_t) override { ++unlisted; }
  // MainWindowHost
  void LoadLadderWindowHidden(int16_t state) override { calls << QStringLiteral("LoadLadderWindowHidden(%1)").arg(state); }
  void LayOutLadderScrollBars() override { calls << QStringLiteral("LayOutLadderScrollBars"); }
  void CloseMainPort() override { calls << QStringLiteral("CloseMainPort"); }
  void ApplyModelMenus(const ModelMenus&) override { ++unlisted; }
  // VersionWindow
  void CheckForNewVersion() override {
    calls << QStringLiteral("CheckForNewVersion");
    // The answer reaches the caller through the editor's work state. The flag is only raised here,
    // so a value left from before stays when no version is announced.
    if (announceNewVersion) ed_.work.blnNewVersion = true;
  }
  void ShowNewVersion() override { calls << QStringLiteral("ShowNewVersion"); }
  void CloseVersionWindow() override { calls << QStringLiteral("CloseVersionWindow"); }
  // MemoryEditors
  void ResetDataBank() override { calls << QStringLiteral("ResetDataBank"); }
  void ShowFileRegisters() override { ++unlisted; }
  // CrossReference
  void ResetResourceFilters() override { ++unlisted; }
  void ShowResourceUsage(int16_t) override { ++unlisted; }
  // SfcWindow
  int16_t CloseSfcWindow() override {
    ++unlisted;
    return 0;
  }
  // LabelPages
  void ResetPageTabs() override { calls << QStringLiteral("ResetPageTabs"); }
  void UpdatePageTabs() override { ++unlisted; }

 private:
  Editor& ed_;
  RoleInterfaces saved_;
};
