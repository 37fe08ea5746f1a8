// Recording fakes of the ladder view's roles (editor/ladderview/roles.h):
// every call is kept, the answers are fields the tests set. Fixture fakes
// derive from the ones they need and override what they follow closely.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "editor/ladderview/roles.h"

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

  void UpdateNeedToComm() override { ++needToComm; }
  void ShowForceDialogNear(int32_t left, int32_t top) override {
    near.append({QStringLiteral("Contact"), left, top});
  }
  void ShowRegisterDialogNear(int32_t left, int32_t top) override {
    near.append({QStringLiteral("Register"), left, top});
  }
  int32_t ForceDialogWidth() override { return contactWidth; }
  int32_t RegisterDialogWidth() override { return registerWidth; }
  QStringList realMarks;  // the registers asked for their real form
  void GetDRealMark(const QString& device) override { realMarks << device; }
};

class ShortcutWindowsFake : public ShortcutWindows {
 public:
  QStringList windows;  // every window opened, by name

  void ShowFindReplace() override { windows << QStringLiteral("frmSearchReplaceOld"); }
  bool RunNetCommentDialog() override {
    windows << QStringLiteral("frmEntry_Comment_Net");
    return false;
  }
  void ShowRomSplitter() override { windows << QStringLiteral("frmRomConvert"); }
};
