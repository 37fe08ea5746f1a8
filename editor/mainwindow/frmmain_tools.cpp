// The View, Tools and Help menu commands of the main window that open other
// subsystems' windows, Compile with its tidy pass, the version check's and
// the ladder view's shortcut windows the main window answers, and the
// error-report windows of the Help menu.
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "editor/chart/chartstate.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "editor/files/scriptconvert.h"
#include "editor/ladderview/ladderview.h"
#include "editor/mainwindow/frmbugreport.h"
#include "editor/mainwindow/frmmain.h"
#include "editor/mainwindow/frmmain_toolwindows.h"
#include "editor/monitor/monitoranswers.h"
#include "editor/mainwindow/frmromconvert.h"
#include "editor/mainwindow/frmversionupdate.h"
#include "editor/mainwindow/mainsettings.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/mainwindow/toolcommands.h"
#include "editor/mainwindow/versioncheck.h"
#include "editor/translate/partialparse.h"
#include "editor/translate/translate.h"
#include "platform/messagebox.h"
#include "editor/instructions/helptopics.h"
#include "editor/ladderview/frm16x12.h"
#include "editor/mainwindow/htmlhelp.h"
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include "editor/crossref/crossrefwindows.h"

namespace {

// Pointer codes for SetMousePointer. A command that sets the hourglass has to set the normal
// pointer again on each path out, early returns included.
constexpr int16_t kHourglass = 11;
constexpr int16_t kNormalPointer = 0;

// The HTML help beside the help file: the same name with ".html".
QString HtmlHelpPath(const QString& helpFile) {
  // An empty help file name stays empty instead of turning into a bare ".html" in the current
  // folder; OpenHtmlHelp takes the empty result as "no help".
  if (helpFile.isEmpty()) return QString();
  const QFileInfo info(helpFile);
  // completeBaseName drops only the last suffix, so "/help/editor.v2.hlp" becomes
  // "/help/editor.v2.html".
  return info.dir().filePath(info.completeBaseName() + QStringLiteral(".html"));
}

}  // namespace

void MainShortcutWindows::ShowRomSplitter() { ShowRomConvert(ed_, parent_); }

// Builds the answering objects first, then ties the menu names to their handlers. The roles in ed_
// hold plain pointers to objects that this window owns through unique_ptr, so they are usable only
// as long as the window keeps those objects.
void frmMain::ConnectToolCommands() {
  shortcuts_ = std::make_unique<MainShortcutWindows>(ed_, this);
  ed_.roles.romSplitter = shortcuts_.get();
  versionHost_ = std::make_unique<VersionUpdateHost>(ed_, this);
  ed_.roles.versionWindow = versionHost_.get();
  // Installed on the application, not on this window, so that the help key also reaches HelpKey
  // from dialogs and tool windows. The filter is a child of this window and goes away with it.
  qApp->installEventFilter(new HelpKeyFilter([this](QWidget* focus) { HelpKey(focus); }, this));

  // The cross reference windows refuse without a project (the list also
  // while monitoring) themselves.
  On("mnuViewResourceUsing", [this] { crossRef_->mnuViewResourceUsing_Click(); });
  On("mnuResourceUsingList", [this] { crossRef_->mnuResourceUsingList_Click(); });
  On("mnuCrossRefList", [this] { crossRef_->mnuCrossRefList_Click(); });
  On("mnuViewSFC", [this] { mnuViewSFC_Click(); });
  On("mnuConstructSFC", [this] { mnuConstructSFC_Click(); });
  On("mnuBmpEditor", [this] { mnuBmpEditor_Click(); });
  On("mnuCommDataEdit", [this] { mnuCommDataEdit_Click(); });
  On("mnuMonitorPage", [this] { Tools().frmMonitorPage_Show(); });
  On("mnuSimpHMI", [this] { mnuSimpHMI_Click(); });
  On("mnuXYChart", [this] { mnuXYChart_Click(); });
  On("mnuLCID_TC", [this] { mnuLCID_TC_Click(ed_); });
  On("mnuLCID_SC", [this] { mnuLCID_SC_Click(ed_); });
  On("mnuHelpSupport", [this] { mnuHelpSupport_Click(); });
  On("mnuHelpBugReport", [this] { mnuHelpBugReport_Click(); });
  On("mnuHelpUserInfo", [this] { mnuHelpUserInfo_Click(); });
}

// --- Tools: Compile -----------------------------------------------------------

void frmMain::mnuToolParsing_Click() {
  // The hourglass covers parsing, tidying and redrawing; both exits below put the normal pointer
  // back.
  SetMousePointer(kHourglass);
  // The work name is set only for the length of ParseLadder and is cleared before the result is
  // looked at, so a failed parse doesn't leave it behind.
  ed_.work.strWork_Now = QStringLiteral("Parsing");
  ParseLadder(ed_);
  ed_.work.strWork_Now.clear();
  // A failed translation has reported itself and placed the cursor.
  if (!ed_.doc.blnParsingOK) {
    // Leaves before the tidy pass and the closing "done" text, so neither follows a failed parse.
    SetMousePointer(kNormalPointer);
    return;
  }
  // Tidying runs only on a ladder that has just parsed. The redraw comes after it so that the view
  // shows the tidied nets, and is skipped when there is no ladder window.
  if (ed_.main.blnTidyNet) {
    TidyAfterCompile(ed_);
    if (ladder_) RedrawLadder(ed_);
  }
  SetMousePointer(kNormalPointer);
  ed_.work.strStatusMsg = GetResText(kTextDone);
}

// Unlike the full Compile, this neither tidies nor writes a status text here, and it doesn't look
// at the parse result.
void frmMain::mnuPartialParsing_Click() {
  SetMousePointer(kHourglass);
  PartialParseLadder(ed_);
  SetMousePointer(kNormalPointer);
}

// --- View -------------------------------------------------------------------

void frmMain::mnuViewSFC_Click() {
  ToolWindows& t = Tools();
  // Has to be read before frmSFC_Show, which creates the window. The chart is constructed only on
  // a first opening; choosing the command again just shows the window and keeps the chart as it
  // is.
  const bool wasOpen = t.frmSFC_Loaded();
  t.frmSFC_Show();
  if (!wasOpen) t.frmSFC_ConstructSFC();
}

void frmMain::mnuConstructSFC_Click() {
  ToolWindows& t = Tools();
  // The question comes only when a loaded, visible chart has changes. The tests run left to right,
  // so no message appears if one of them fails, and Cancel leaves the chart untouched.
  if (t.frmSFC_Loaded() && t.frmSFC_Visible() && t.frmSFC_Modified() &&
      ShowMessage(GetResText(kTextSfcClearThenConstruct), msgbox::OKCancel) == msgbox::Cancel)
    return;
  SetMousePointer(kHourglass);
  t.frmSFC_Show();
  t.frmSFC_ConstructSFC();
  SetMousePointer(kNormalPointer);
}

// --- Tools: editors and monitor tools -------------------------------------------

void frmMain::mnuBmpEditor_Click() {
  // The first refusal ends the command. The bitmap editor is also refused while monitoring; the
  // link table and the panel below ask only for a work area.
  if (RefuseWithoutWorkArea(ed_)) return;
  if (RefuseWhileMonitoring(ed_)) return;
  Tools().frmBmpEdit_ShowModal();
}

void frmMain::mnuCommDataEdit_Click() {
  if (RefuseWithoutWorkArea(ed_)) return;
  Tools().frmCommDataList_Show();
}

void frmMain::mnuSimpHMI_Click() {
  if (RefuseWithoutWorkArea(ed_)) return;
  Tools().frmSimpHMI_Show();
}

void frmMain::mnuXYChart_Click() {
  ToolWindows& t = Tools();
  std::array<ChartSlot, kChartSlots> states{};
  for (int i = 0; i < kChartSlots; ++i) {
    const int16_t state = t.ChartSlotState(static_cast<int16_t>(i));
    // State 2 is Visible, 1 is Hidden and anything else counts as Empty.
    states[i] = state == 2 ? ChartSlot::Visible : state == 1 ? ChartSlot::Hidden : ChartSlot::Empty;
  }
  // A negative slot means that none can be used; it must be caught before it serves as an index
  // into states.
  const int slot = ChooseChartSlot(states);
  if (slot < 0) {
    ShowMessage(QStringLiteral("Charts are full!"), msgbox::OKOnly);
    return;
  }
  // Only an empty slot gets a new chart; a hidden one is shown again with what it holds. The slot
  // is made current before its window is shown.
  if (states[slot] == ChartSlot::Empty) t.frmChart_New(static_cast<int16_t>(slot));
  ed_.chart.intChartSlot = static_cast<int16_t>(slot);
  t.frmChart_Show(static_cast<int16_t>(slot));
}

// --- Help -------------------------------------------------------------------

void frmMain::mnuHelpContents_Click() { OpenHtmlHelp(QStringLiteral("contents")); }

void frmMain::mnuHelpIndex_Click() { OpenHtmlHelp(QStringLiteral("index")); }

void frmMain::OpenHtmlHelp(const QString& view) {
  // The path is worked out anew on each call, and a missing file or a folder of that name ends in
  // the message, before a help window is created.
  const QString path = HtmlHelpPath(ed_.start.strHelpFile);
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    ShowMessage(GetResText(kTextNoHelpContents), msgbox::OKOnly);
    return;
  }
  // Shown inside the program: a desktop without a web browser shows it too.
  if (!htmlHelp_) htmlHelp_ = new frmHtmlHelp(this);
  // The window is created once and reused, so a later call only moves it to another topic.
  htmlHelp_->ShowAt(path, view);
}

void frmMain::HelpKey(QWidget* focus) {
  // The focused widget's own help topic comes first. Only when it has none (0), the ladder's
  // subwindow is the active one and the focus lies in this main window, or nowhere, is the ladder
  // cell asked. A context still 0 after that opens the contents.
  int context = HelpContextOfWidget(focus);
  // The ladder window: the cell under the cursor decides.
  if (context == 0 && ladder_ && mdiArea && mdiArea->activeSubWindow() &&
      mdiArea->activeSubWindow()->isAncestorOf(ladder_) && (!focus || focus->window() == window()))
    context = LadderHelpContext(ed_);
  OpenHtmlHelp(context > 0 ? HelpTopicAnchor(context) : QStringLiteral("contents"));
}

void frmMain::mnuHelpSupport_Click() {
  const QUrl url(MainSetting(QStringLiteral("Settings"), QString::fromLatin1(kSupportPageKey), DefaultSupportPage()).trimmed());
  const QString scheme = url.scheme().toLower();
  // Only a web page is opened; the setting never names a program to run.
  if (!url.isValid() || (scheme != u"http" && scheme != u"https")) return;
  QDesktopServices::openUrl(url);
}

void frmMain::mnuHelpBugReport_Click() {
  frmBugReport window(ed_, this);
  window.exec();
}

void frmMain::mnuHelpUserInfo_Click() {
  frmBugReportEmail window(ed_, this);
  window.exec();
}

void frmMain::MonitorListLayout() {
  // List layout matters only during a monitor run; the early return also keeps Tools() from being
  // called for nothing.
  if (!ed_.monitorRun.blnMonitorRunning) return;
  Tools().MonitorFormLayoutList();
}
