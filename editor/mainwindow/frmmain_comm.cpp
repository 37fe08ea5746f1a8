// frmMain: the communication side of the main window. Communication and the
// small public methods that reach the dispatcher or the transaction, the
// socket control Winsock1 and its set-up, the PC port dialog, the TCP/IP
// connection dialog and the modem's dialing window.
#include <QAction>
#include <QLabel>
#include <QStatusBar>

#include "editor/comm/commstate.h"
#include "editor/comm/dispatch.h"
#include "editor/comm/frmcommportassign2.h"
#include "editor/comm/frmmodemdialing.h"
#include "editor/comm/frmtcpipassign3.h"
#include "editor/comm/ops.h"
#include "editor/comm/plcimage.h"
#include "editor/comm/portscan.h"
#include "editor/comm/socketlink.h"
#include "editor/comm/transaction.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/toolstate.h"
#include "editor/mainwindow/frmmain.h"
#include "editor/comm/frmtethra.h"
#include "editor/mainwindow/mainsettings.h"
#include "platform/messagebox.h"

// The link objects of the main window: the socket control, the dispatcher
// over the serial port and the socket, the dialing window.
class MainComm : public QObject, public CommHost {
 public:
  // The initializers run in the order the members are declared further down: winsock must exist
  // before dispatcher, which keeps its address. Both also receive this object as their CommHost
  // while it is still being built. As a QObject child of the main window it is owned by that
  // window.
  MainComm(frmMain& main, Editor& ed)
      : QObject(&main), main_(main), ed_(ed), winsock(ed, this), dispatcher(ed, main.MSComm1, &winsock, this) {
    ed_.comm.socketLink = &winsock;
    ed_.comm.ops.objCommPort = &dispatcher.Link();
    // Peers a listening socket accepts (empty: any host).
    const QString allowed = MainSetting(QStringLiteral("TCPIP"), QStringLiteral("AllowedHosts"), QString());
    // Commas separate the entries and empty pieces are dropped, so "a,,b" gives the two entries a
    // and b, and an empty setting gives an empty list. Blanks around an entry are not trimmed
    // here.
    winsock.allowedHosts = allowed.split(QLatin1Char(','), Qt::SkipEmptyParts);
    winsock.RemoteHost = ed.link.strRemoteHost;
    winsock.RemotePort = ed.link.intRemotePort;
    winsock.LocalPort = ed.link.intLocalPort;
    // The port belongs to the main window, but its events go to the dispatcher through this
    // handler, which holds this object's pointer and is therefore taken off again in the
    // destructor.
    main.MSComm1.onComm = [this](int event) { dispatcher.MSComm1_OnComm(event); };
  }
  // The event handler goes first, so that no serial event can reach a dispatcher that is being
  // destroyed. The two shared pointers are cleared only if they still point here; a link
  // registered later by someone else stays in place.
  ~MainComm() override {
    main_.MSComm1.onComm = nullptr;
    if (ed_.comm.socketLink == &winsock) ed_.comm.socketLink = nullptr;
    if (ed_.comm.ops.objCommPort == &dispatcher.Link()) ed_.comm.ops.objCommPort = nullptr;
  }

  // --- CommHost ---
  void ShowPanel(int panel, bool visible) override { main_.ShowCommPanel(panel, visible); }
  void SetPanelPicture(int panel, int picture) override { main_.SetCommPanelPicture(panel, picture); }
  void ShowModemDialing() override {
    if (!dialing) {
      dialing = new frmModemDialing(ed_, &main_);
      // Closing the window must not delete it, because dialing would then point at a dead object;
      // it is reused by the next show and freed by UnloadModemDialing.
      dialing->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    dialing->show();
  }
  void UnloadModemDialing() override {
    if (dialing) {
      dialing->hide();
      // deleteLater leaves the deletion to the event loop, so this can be reached from one of the
      // window's own handlers. The pointer is reset at once, and the next ShowModemDialing makes a
      // new window.
      dialing->deleteLater();
      dialing = nullptr;
    }
  }
  void EnableMainWindow(bool enabled) override {
    // The work area and the menu bar are switched separately, and either may be absent. Toolbar
    // and status bar are not touched here.
    if (QWidget* w = main_.centralWidget()) w->setEnabled(enabled);
    if (QWidget* m = main_.menuWidget()) m->setEnabled(enabled);
  }
  void ShowTcpipDialog() override { main_.ShowTcpipDialog(); }
  bool QueueCommRequest(const QString& name) override { return main_.QueueCommRequest(name); }

  frmMain& main_;
  Editor& ed_;
  // Keep winsock declared above dispatcher: construction follows this order, destruction the
  // reverse, so the dispatcher never outlives the socket it uses.
  WinsockLink winsock;
  CommDispatcher dispatcher;
  frmModemDialing* dialing = nullptr;
  // Not owned: the address of the dialog on ShowPortAssignment's stack, null except while that
  // dialog runs.
  frmCommPortAssign2* portDialog = nullptr;
};

// Builds the link objects on first use and hands out the same ones afterwards. comm_ is still null
// while MainComm is constructed, so its constructor must not lead back to Comm(). The panel 2
// handlers are attached here because SetPanel is private to frmMain.
MainComm& frmMain::Comm() {
  if (!comm_) {
    comm_ = new MainComm(*this, ed_);
    comm_->winsock.setPanel2 = [this](const QString& text) { SetPanel(2, text); };
    comm_->winsock.panel2 = [this] { return PanelText(2); };
  }
  return *comm_;
}

WinsockLink* frmMain::Winsock1() { return &Comm().winsock; }

CommDispatcher& frmMain::Dispatcher() { return Comm().dispatcher; }

LinkPort* frmMain::MainLinkPort() { return &Comm().dispatcher.Link(); }

void frmMain::ShowCommPanel(int panel, bool visible) {
  // Slot 0 of panels_ is unused, so with its 10 slots the panels 1 to 9 are accepted; other
  // numbers and panels without a label are ignored.
  if (panel >= 1 && panel < static_cast<int>(panels_.size()) && panels_[size_t(panel)])
    panels_[size_t(panel)]->setVisible(visible);
}

void frmMain::SetCommPanelPicture(int panel, int picture) { SetPanelPicture(panel, picture); }

// --- The dispatcher and its public methods -------------------------------------

void frmMain::mnuHoldAreaRead() { Dispatcher().Communication(QStringLiteral("HoldArea_Read")); }

void frmMain::mnuHoldAreaWrite() { Dispatcher().Communication(QStringLiteral("HoldArea_Write")); }

// Takes one request off the ring per call and runs it. A request answered with None or Dropped has
// already left the ring, so it is not tried again.
void frmMain::RunQueuedRequest() {
  void (*operation)(Editor&, LinkPort&, const QString&) = nullptr;
  switch (QueuedOperationOf(DequeueCommRequest())) {
    case QueuedOperation::Run: operation = &::PlcRun; break;
    case QueuedOperation::Stop: operation = &::PlcStop; break;
    case QueuedOperation::EnableAll: operation = &::PlcEnableAll; break;
    case QueuedOperation::DisableAll: operation = &::PlcDisableAll; break;
    case QueuedOperation::None:
    case QueuedOperation::Dropped: return;
  }
  // Called directly on the link and not through Dispatcher().Communication, which would refuse or
  // queue the operation again while monitoring is on.
  operation(ed_, Comm().dispatcher.Link(), ed_.link.strStNo);
}

void frmMain::SimpHmiStart() {
  if (ed_.monitorRun.blnMonitorRunning) return;
  Dispatcher().Communication(QStringLiteral("SimpHmi"));
}

// --- The PC port dialog ----------------------------------------------------------

void frmMain::ShowPortAssignment() {
  MainComm& mc = Comm();
  frmCommPortAssign2 dialog(ed_, this);
  dialog.setPanel2 = [this](const QString& text) { SetPanel(2, text); };
  // Published only while exec runs, so that FocusPortAssignment can find the open dialog; it must
  // be reset before the dialog leaves scope.
  mc.portDialog = &dialog;
  dialog.exec();
  mc.portDialog = nullptr;
}

void frmMain::FocusPortAssignment() {
  // Tests comm_ instead of calling Comm(), so a mere request for the focus does not create the
  // link objects.
  if (comm_ && comm_->portDialog && comm_->portDialog->isVisible()) {
    comm_->portDialog->raise();
    comm_->portDialog->activateWindow();
  }
}

// --- The socket control ------------------------------------------------------------

int32_t frmMain::Winsock1_Setup() {
  // Closes whatever the socket was doing, then prepares it for the connect type. The two server
  // types take the local port, the two clients the remote host and port. A TCP client is only
  // prepared here, not connected, so that case returns 0 even if the host cannot be reached;
  // Listen and Bind are the steps that can yield an error.
  WinsockLink& w = Comm().winsock;
  w.Close();
  bool ok = true;
  switch (ed_.link.intConnectType) {
    case kConnectTcpClient:
      w.SetProtocol(WinsockLink::sckTCPProtocol);
      w.RemoteHost = ed_.link.strRemoteHost;
      w.RemotePort = ed_.link.intRemotePort;
      break;
    case kConnectTcpServer:
      w.SetProtocol(WinsockLink::sckTCPProtocol);
      w.LocalPort = ed_.link.intLocalPort;
      ok = w.Listen();
      break;
    case kConnectUdpClient:
      w.SetProtocol(WinsockLink::sckUDPProtocol);
      w.RemoteHost = ed_.link.strRemoteHost;
      w.RemotePort = ed_.link.intRemotePort;
      ok = w.Bind();
      break;
    case kConnectUdpServer:
      w.SetProtocol(WinsockLink::sckUDPProtocol);
      w.LocalPort = ed_.link.intLocalPort;
      ok = w.Bind();
      break;
    case kConnectRelay: w.LocalPort = ed_.link.intLocalPort; break;
    default: break;
  }
  return ok ? 0 : w.LastError();
}

void frmMain::Winsock1_Close() {
  // Only an established connection is closed; a socket that is merely listening stays open, and
  // without link objects nothing happens.
  if (comm_ && comm_->winsock.State() == WinsockLink::sckConnected) comm_->winsock.Close();
}

// --- The TCP/IP connection dialog ---------------------------------------------------

void frmMain::ShowTcpipDialog() {
  WinsockLink& w = Comm().winsock;
  frmTcpipAssign3 dialog(ed_, &w, this);
  dialog.closeMainPort = [this] {
    if (MSComm1.isOpen()) MSComm1.close();
  };
  // Each item belongs to one connect type: the COM port item to the serial link, mnuTethra to the
  // relay. For the TCP and UDP types both end up disabled.
  dialog.applyMenus = [this](int type) {
    Item(QStringLiteral("mnuSystem__ComPortConfig"))->setEnabled(type == kConnectSerial);
    Item(QStringLiteral("mnuTethra"))->setEnabled(type == kConnectRelay);
  };
  dialog.loadTethra = [this] { relayWindows_->StartRelayService(); };
  dialog.exec();
}

void frmMain::mnuConnectType_Click() {
  if (RefuseWhileMonitoring(ed_)) return;
  if (ed_.tools.intChartsSampling > 0) {
    ShowMessage(GetResText(kTextStopDataCollectionFirst), msgbox::Information);
    return;
  }
  ShowTcpipDialog();
  // Panel 2 is rewritten only when the dialog left blnTcpipOK set; otherwise it keeps its text.
  if (!ed_.comm.blnTcpipOK) return;
  SetPanel(2, LinkPanelText(ed_.link.intConnectType, ed_.link.intCommPort));
}

void frmMain::mnuSystemComPortConfig_Click() {
  if (RefuseWhileMonitoring(ed_)) return;
  if (ed_.tools.intChartsSampling > 0) {
    ShowMessage(GetResText(kTextStopDataCollectionFirst), msgbox::Information);
    return;
  }
  QAction* item = Item(QStringLiteral("mnuSystem__ComPortConfig"));
  // Disabled while the port dialog is up, so the command cannot be started a second time from the
  // menu, and enabled again whatever the dialog's outcome.
  item->setEnabled(false);
  mnuCommPortAssign_Click();
  item->setEnabled(true);
}
