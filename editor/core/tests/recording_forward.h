// A forward interface that records the calls the start-up and the window
// hooks make into later subsystems, as "name" or "name(argument)".
#pragma once

#include <QString>
#include <QStringList>

#include "editor/core/editor.h"
#include "editor/mainwindow/mainstate.h"

// Takes the place of an editor's Forward object and keeps a log of the calls made through it. The
// constructor puts the object into the editor's ui pointer, the overrides append their line to one
// list in the order the calls arrive, and the destructor gives the pointer back to the editor's
// own default object. A test makes the recorder, runs the code, then compares the list or asks for
// a count. The editor is held by reference and must outlive the recorder.
class RecordingForward : public Forward {
 public:
  explicit RecordingForward(Editor& ed) : ed_(ed) { ed.ui = this; }
  ~RecordingForward() override {
    // If another object has been installed since, the pointer is no longer ours and stays as it
    // is. What comes back is the default object, not whatever was installed before this recorder.
    if (ed_.ui == this) ed_.ui = &ed_.defaultForward;
  }

  QStringList calls;
  bool announceNewVersion = false;

  // Matches the bare name or the name followed by an opening bracket, so a longer name with the
  // same beginning is not counted. A name given with its argument, such as "OpenRecentFile(a)",
  // counts calls with just that argument.
  int Count(const QString& name) const {
    int n = 0;
    for (const QString& c : calls)
      if (c == name || c.startsWith(name + u'(')) ++n;
    return n;
  }

  void InitPartialParse() override { calls << QStringLiteral("InitPartialParse"); }
  void ResetPackageFlags() override { calls << QStringLiteral("ResetPackageFlags"); }
  void ResetFileRegFormats() override { calls << QStringLiteral("ResetFileRegFormats"); }
  void frm16x12_LoadHidden(int16_t state) override { calls << QStringLiteral("frm16x12_LoadHidden(%1)").arg(state); }
  void frm16x12_ScrollBar_init() override { calls << QStringLiteral("frm16x12_ScrollBar_init"); }
  void ResetPageTabs() override { calls << QStringLiteral("ResetPageTabs"); }
  // Only the sign of the argument is kept, and zero is recorded as "up".
  void frm16x12_MyVScroll1_Change(int32_t w) override { calls << QStringLiteral("frm16x12_MyVScroll1_Change(%1)").arg(w < 0 ? "down" : "up"); }
  void frm16x12_MyVScroll2_Change(int32_t w) override { calls << QStringLiteral("frm16x12_MyVScroll2_Change(%1)").arg(w < 0 ? "down" : "up"); }
  void OpenRecentFile(const QString& f) override { calls << QStringLiteral("OpenRecentFile(%1)").arg(f); }
  void frmVersionUpdate_Load() override {
    calls << QStringLiteral("frmVersionUpdate_Load");
    // The result is handed over through the editor's state, since the call returns nothing.
    // Without announceNewVersion the flag keeps the value it had.
    if (announceNewVersion) ed_.main.blnNewVersion = -1;
  }
  void frmVersionUpdate_ShowModal() override { calls << QStringLiteral("frmVersionUpdate_ShowModal"); }
  void frmVersionUpdate_Unload() override { calls << QStringLiteral("frmVersionUpdate_Unload"); }
  void CloseMainPort() override { calls << QStringLiteral("CloseMainPort"); }
  void frmDataBank2_DataBankInit() override { calls << QStringLiteral("frmDataBank2_DataBankInit"); }
  void frmDataBank2_MyVScroll2_Change(int32_t w) override { calls << QStringLiteral("frmDataBank2_MyVScroll2_Change(%1)").arg(w < 0 ? "down" : "up"); }
  void frmBmpEdit_MyVScroll2_Change(int32_t w) override { calls << QStringLiteral("frmBmpEdit_MyVScroll2_Change(%1)").arg(w < 0 ? "down" : "up"); }
  void frmResourceUsing_MyVScroll2_Change(int32_t w) override { calls << QStringLiteral("frmResourceUsing_MyVScroll2_Change(%1)").arg(w < 0 ? "down" : "up"); }
  void frmResourceUsingChild_MyVScroll2_Change(int32_t w) override { calls << QStringLiteral("frmResourceUsingChild_MyVScroll2_Change(%1)").arg(w < 0 ? "down" : "up"); }
  void frmSFC_MyVScroll1_Change(int32_t w) override { calls << QStringLiteral("frmSFC_MyVScroll1_Change(%1)").arg(w < 0 ? "down" : "up"); }

 private:
  Editor& ed_;
};
