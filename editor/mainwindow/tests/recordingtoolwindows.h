// A recording stand-in for the tool windows that the main window's menus
// and its close ask (ToolWindows): window tests hand it in.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

#include "editor/mainwindow/frmmain_toolwindows.h"

// The tool windows the main window's menus and close ask, recorded: a main
// window of a test derives from it and hands itself to frmMain's
// constructor.
class RecordingToolWindows : public ToolWindows {
 public:
  QStringList calls;
  bool sfcLoaded = false, sfcVisible = false, sfcModified = false;
  int16_t sfcAnswer = 0;          // the SFC editor's close query
  int16_t monitorPageAnswer = 0;  // the monitor page's
  std::array<int16_t, 8> chartSlots{};
  std::array<int16_t, 8> chartAnswers{};  // each slot's close query
  std::function<void()> onLayout;
  // Runs when the monitor page is asked whether it may close.
  std::function<void()> onMonitorPageQuery;

  bool frmSFC_Loaded() override { return sfcLoaded; }
  bool frmSFC_Visible() override { return sfcVisible; }
  bool frmSFC_Modified() override { return sfcModified; }
  void frmSFC_Show() override {
    calls << "frmSFC_Show";
    sfcLoaded = sfcVisible = true;
  }
  void frmSFC_ConstructSFC() override { calls << "ConstructSFC"; }
  int16_t CloseSfcWindow() override {
    calls << QStringLiteral("CloseSfcWindow");
    return sfcAnswer;
  }
  void frmBmpEdit_ShowModal() override { calls << "frmBmpEdit"; }
  void frmCommDataList_Show() override { calls << "frmCommDataList"; }
  void frmMonitorPage_Show() override { calls << "frmMonitorPage"; }
  void frmSimpHMI_Show() override { calls << "frmSimpHMI"; }
  void QueryMonitorPageClose(int16_t& cancel) override {
    calls << QStringLiteral("QueryMonitorPageClose");
    if (onMonitorPageQuery) onMonitorPageQuery();
    cancel = monitorPageAnswer;
  }
  void CloseIoPanel() override { calls << QStringLiteral("CloseIoPanel"); }
  int16_t ChartSlotState(int16_t slot) override { return chartSlots[size_t(slot)]; }
  void frmChart_New(int16_t slot) override {
    calls << QStringLiteral("frmChart_New(%1)").arg(slot);
    chartSlots[size_t(slot)] = 1;
  }
  void frmChart_Show(int16_t slot) override {
    calls << QStringLiteral("frmChart_Show(%1)").arg(slot);
    chartSlots[size_t(slot)] = 2;
  }
  void QueryChartClose(int16_t slot, int16_t& cancel) override {
    calls << QStringLiteral("QueryChartClose(%1)").arg(slot);
    const int16_t a = chartAnswers[size_t(slot)];
    if (a == 2 || a == -1) cancel = a;
  }
  void MonitorFormLayoutList() override {
    calls << "MonitorFormLayoutList";
    if (onLayout) onLayout();
  }
};
