// Recording fakes of the ladder view's roles (editor/ladderview/roles.h):
// every call is kept, the answers are fields the tests set. Fixture fakes
// derive from the ones they need and override what they follow closely.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "editor/core/rolewiring.h"
#include "editor/ladderview/roles.h"
#include "editor/monitor/monitorstate.h"

class LadderHostFake : public LadderHost {
 public:
  int keyTimerStarts = 0;
  int16_t pointer = 0;
  QStringList hostCalls;  // every other call, by name

  void StartKeyTimer() override { ++keyTimerStarts; }
  void SetLadderPointer(int16_t p, int16_t icon) override {
    pointer = p;
    hostCalls << QStringLiteral("SetLadderPointer(%1,%2)").arg(p).arg(icon);
  }
  int16_t LadderPointer() override { return pointer; }
  void SetMenuEnabled(const QString& name, bool enabled) override {
    hostCalls << QStringLiteral("SetMenuEnabled(%1,%2)").arg(name).arg(enabled);
  }
  void PopupLadderMenu(bool monitor) override { hostCalls << QStringLiteral("PopupLadderMenu(%1)").arg(monitor); }
  void SetWindowSplitChecked(bool checked) override {
    hostCalls << QStringLiteral("SetWindowSplitChecked(%1)").arg(checked);
  }
  void DeleteComponentAtCursor() override { hostCalls << QStringLiteral("DeleteComponentAtCursor"); }
  void ShowMnemonicView() override { hostCalls << QStringLiteral("ShowMnemonicView"); }
  void ShowCharacterTable() override { hostCalls << QStringLiteral("ShowCharacterTable"); }
  void AskThirdAreaCode() override { hostCalls << QStringLiteral("AskThirdAreaCode"); }
};

class MonitorViewFake : public MonitorView {
 public:
  struct Near {
    QString dialog;
    int32_t left = 0, top = 0;
  };
  int needToComm = 0;
  QList<Near> near;
  int32_t contactWidth = 0, registerWidth = 0;
  QStringList realMarks;  // the registers whose dialog opens in their recorded real form
  // When set, the device, preselection and width each dialog is handed go
  // into the monitor's force and set-value fields, as the monitor's answers
  // put them there.
  MonitorState* monitor = nullptr;

  void UpdateNeedToComm() override { ++needToComm; }
  void ShowForceDialogNear(const QString& device, const QString& preselection, int32_t left, int32_t top) override {
    near.append({QStringLiteral("Contact"), left, top});
    if (!monitor) return;
    monitor->strForceComp = device;
    monitor->strOnOffStatus_Now = preselection;
  }
  void ShowRegisterDialogNear(const QString& device, int16_t width, SetValueForm form, int32_t left,
                              int32_t top) override {
    near.append({QStringLiteral("Register"), left, top});
    if (form == SetValueForm::Recorded) realMarks << device;
    if (!monitor) return;
    if (form == SetValueForm::Decimal) monitor->intNumSys = 0;
    monitor->strForceRegComp = device;
    monitor->intForceRegLen = width;
  }
  int32_t ForceDialogWidth() override { return contactWidth; }
  int32_t RegisterDialogWidth() override { return registerWidth; }
};

// The find window, the net-comment dialog and the ROM splitter, recorded;
// Wire sets the three roles' pointers, Unwire takes back what it set.
class ShortcutWindowsFake : public FindReplaceWindow, public NetCommentDialog, public RomSplitterWindow {
 public:
  QStringList windows;  // every window opened, by name

  void WireShortcuts(RoleInterfaces& r) {
    r.findReplace = this;
    r.netCommentDialog = this;
    r.romSplitter = this;
  }
  void UnwireShortcuts(RoleInterfaces& r) {
    if (r.findReplace == this) r.findReplace = nullptr;
    if (r.netCommentDialog == this) r.netCommentDialog = nullptr;
    if (r.romSplitter == this) r.romSplitter = nullptr;
  }

  void ShowFindReplace() override { windows << QStringLiteral("frmSearchReplaceOld"); }
  bool RunNetCommentDialog() override {
    windows << QStringLiteral("frmEntry_Comment_Net");
    return false;
  }
  void ShowRomSplitter() override { windows << QStringLiteral("frmRomConvert"); }
};
