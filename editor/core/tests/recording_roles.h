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

class RecordingRoles : public DocumentHost,
                         public NetworkTableHost,
                         public MainWindowHost,
                         public VersionWindow,
                         public MemoryEditors,
                         public CrossReference,
                         public SfcWindow,
                         public LabelPages {
 public:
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
  ~RecordingRoles() override { ed_.roles = saved_; }

  QStringList calls;
  int unlisted = 0;
  bool announceNewVersion = false;

  int Count(const QString& name) const {
    int n = 0;
    for (const QString& c : calls)
      if (c == name || c.startsWith(name + u'(')) ++n;
    return n;
  }

  static QString Dir(int32_t w) { return QLatin1String(w < 0 ? "down" : "up"); }

  // DocumentHost
  void OpenRecentFile(const QString& f) override { calls << QStringLiteral("OpenRecentFile(%1)").arg(f); }
  int16_t Cancel_Save_OpenByNew(bool) override {
    ++unlisted;
    return -1;
  }
  void SaveWithBackup() override { ++unlisted; }
  void ResetFileRegFormats() override { calls << QStringLiteral("ResetFileRegFormats"); }
  void ResetPackageFlags() override { calls << QStringLiteral("ResetPackageFlags"); }
  // NetworkTableHost
  void InitPartialParse() override { calls << QStringLiteral("InitPartialParse"); }
  void ClearNetworkEntry(int16_t) override { ++unlisted; }
  // MainWindowHost
  void frm16x12_LoadHidden(int16_t state) override { calls << QStringLiteral("frm16x12_LoadHidden(%1)").arg(state); }
  void frm16x12_ScrollBar_init() override { calls << QStringLiteral("frm16x12_ScrollBar_init"); }
  void frm16x12_MyVScroll1_Change(int32_t w) override { calls << QStringLiteral("frm16x12_MyVScroll1_Change(%1)").arg(Dir(w)); }
  void frm16x12_MyVScroll2_Change(int32_t w) override { calls << QStringLiteral("frm16x12_MyVScroll2_Change(%1)").arg(Dir(w)); }
  void CloseMainPort() override { calls << QStringLiteral("CloseMainPort"); }
  void ApplyModelMenus(const ModelMenus&) override { ++unlisted; }
  // VersionWindow
  void frmVersionUpdate_Load() override {
    calls << QStringLiteral("frmVersionUpdate_Load");
    if (announceNewVersion) ed_.work.blnNewVersion = true;
  }
  void frmVersionUpdate_ShowModal() override { calls << QStringLiteral("frmVersionUpdate_ShowModal"); }
  void frmVersionUpdate_Unload() override { calls << QStringLiteral("frmVersionUpdate_Unload"); }
  // MemoryEditors
  void frmDataBank2_DataBankInit() override { calls << QStringLiteral("frmDataBank2_DataBankInit"); }
  void frmDataBank2_MyVScroll2_Change(int32_t w) override { calls << QStringLiteral("frmDataBank2_MyVScroll2_Change(%1)").arg(Dir(w)); }
  void frmBmpEdit_MyVScroll2_Change(int32_t w) override { calls << QStringLiteral("frmBmpEdit_MyVScroll2_Change(%1)").arg(Dir(w)); }
  void frmFileReg3_ShowModal() override { ++unlisted; }
  void frmHoldArea_ShowModal() override { ++unlisted; }
  void frmDataBank2_ShowModal() override { ++unlisted; }
  // CrossReference
  void PrintInfoInit() override { ++unlisted; }
  void frmResourceUsing_ShowModal(int16_t) override { ++unlisted; }
  void frmResourceUsing_MyVScroll2_Change(int32_t w) override { calls << QStringLiteral("frmResourceUsing_MyVScroll2_Change(%1)").arg(Dir(w)); }
  void frmResourceUsingChild_MyVScroll2_Change(int32_t w) override { calls << QStringLiteral("frmResourceUsingChild_MyVScroll2_Change(%1)").arg(Dir(w)); }
  // SfcWindow
  void frmSFC_MyVScroll1_Change(int32_t w) override { calls << QStringLiteral("frmSFC_MyVScroll1_Change(%1)").arg(Dir(w)); }
  int16_t CloseSfcWindow() override {
    ++unlisted;
    return 0;
  }
  // LabelPages
  void ResetPageTabs() override { calls << QStringLiteral("ResetPageTabs"); }
  void frm16x12_PageUpdateName() override { ++unlisted; }
  void frm16x12_mnuPageAdd() override { ++unlisted; }
  void frm16x12_PageRemoveY(int16_t) override { ++unlisted; }
  void frmGotoBookmark2_ShowModal() override { ++unlisted; }

 private:
  Editor& ed_;
  RoleInterfaces saved_;
};
