#include "editor/core/subclass_logic.h"

#include "editor/chart/chartstate.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/roles.h"
#include "editor/core/startup_state.h"
#include "editor/ladderview/viewstate.h"
#include "platform/vb.h"

int32_t WheelParam(int delta, int keyState) {
  const int16_t d = static_cast<int16_t>(delta < -32768 ? -32768 : (delta > 32767 ? 32767 : delta));
  const uint32_t high = static_cast<uint32_t>(static_cast<uint16_t>(d)) << 16;
  return static_cast<int32_t>(high | static_cast<uint16_t>(keyState));
}

MainWheelAction MainWindowWheel(Editor& ed, const QString& activeChild, int32_t wParam) {
  if (activeChild == u"frm16x12") {
    if (MainWindowHost* w = ed.roles.mainWindow) {
      if (ed.view.intCurPane == 2)
        w->frm16x12_MyVScroll2_Change(wParam);
      else
        w->frm16x12_MyVScroll1_Change(wParam);
    }
    return MainWheelAction::Forwarded;
  }
  if (activeChild == u"frmSFC") {
    if (SfcWindow* s = ed.roles.sfc) s->frmSFC_MyVScroll1_Change(wParam);
    return MainWheelAction::Forwarded;
  }
  if (activeChild == u"frmCrossRef" || activeChild == u"frmPrintInfo") return MainWheelAction::ScrollGrid;
  if (activeChild == u"frmResourceUsingChild") {
    if (CrossReference* x = ed.roles.crossReference) x->frmResourceUsingChild_MyVScroll2_Change(wParam);
    return MainWheelAction::Forwarded;
  }
  return MainWheelAction::None;
}

GridWheelAction GridFormWheel(Editor& ed, const QString& formName, int32_t wParam) {
  if (formName == u"frmFileReg3" || formName == u"frmHoldArea" || formName == u"frmEntry_Comment_Comp2")
    return GridWheelAction::ScrollGrid;
  if (formName == u"frmDataBank2") {
    if (MemoryEditors* m = ed.roles.memoryEditors) m->frmDataBank2_MyVScroll2_Change(wParam);
    return GridWheelAction::Forwarded;
  }
  if (formName == u"frmBmpEdit") {
    if (MemoryEditors* m = ed.roles.memoryEditors) m->frmBmpEdit_MyVScroll2_Change(wParam);
    return GridWheelAction::Forwarded;
  }
  if (formName == u"frmResourceUsing") {
    if (CrossReference* x = ed.roles.crossReference) x->frmResourceUsing_MyVScroll2_Change(wParam);
    return GridWheelAction::Forwarded;
  }
  return GridWheelAction::None;
}

int32_t WheelScrollGridTop(Editor& ed, int32_t gridHeightTwips, int32_t cellHeightTwips, int32_t rowCount,
                           int32_t wParam) {
  // A cell height of -15 would divide by zero; such a grid scrolls nothing.
  const int32_t divisor = cellHeightTwips + 15;
  const int32_t page = divisor > 0 ? gridHeightTwips / divisor - 1 : 0;
  int32_t& wheelTop = ed.start.lngWheelTopRow;
  int32_t top;
  if (wParam < 0) {
    top = wheelTop + page;
    if (top >= rowCount) top = rowCount - page + 1;
  } else {
    top = wheelTop - page;
    if (top < 1) top = 1;
  }
  if (top < 0) top = 1;
  wheelTop = top;
  return top;
}

void OnSuspendQuery(Editor& ed, int kind) {
  if (kind != 0 && kind != 1) return;
  if (ed.monitorRun.blnMonitorRunning) ed.monitorRun.blnMonitorAbort = true;
  if (ed.chart.intChartsSampling != 0) ed.link.blnCommLost = true;
  if (ed.chart.blnHmiSimulating) ed.chart.blnHmiSimulating = 0;
  if (MainWindowHost* m = ed.roles.mainWindow) m->CloseMainPort();
}

void OnPortRemoved(Editor& ed, const QString& portName) {
  if (!portName.startsWith(QStringLiteral("COM"))) return;
  const double number = vb::Val(portName.mid(3, 2));
  // Off line (port 0) no port is in use, so no removal can concern it.
  if (ed.link.intCommPort == 0 || number != ed.link.intCommPort) return;
  ed.link.blnCommLost = true;
  if (ed.monitorRun.blnMonitorRunning) ed.monitorRun.blnMonitorAbort = true;
  if (ed.chart.blnHmiSimulating) ed.chart.blnHmiSimulating = 0;
  if (MainWindowHost* m = ed.roles.mainWindow) m->CloseMainPort();
}
