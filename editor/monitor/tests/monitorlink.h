// Test helpers of monitoring against the simulated PLC: an editor on a PLC
// model with a laid-out ladder window, the simulated PLC on a
// pseudo-terminal or a TCP loopback port with the link port to it, a
// manual clock, recorded message boxes, and a recording main window.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "editor/comm/commdata.h"
#include "editor/comm/commstate.h"
#include "editor/comm/linkport.h"
#include "editor/comm/tests/tcplinkport.h"
#include "editor/comm/transaction.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/monitor/monitorstate.h"
#include "editor/monitor/roles.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/serialport.h"
#include "platform/tests/manualclock.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/scriptedsink.h"
#include "tools/plcsim/fixture.h"

namespace montest {

// The main window as the monitor drives it: every call recorded.
class HostFake : public MonitorHost {
 public:
  QStringList calls;
  void ShowToolbar(bool monitor) override { calls << QStringLiteral("ShowToolbar:%1").arg(monitor); }
  void SetLadderVisible(bool visible) override { calls << QStringLiteral("Visible:%1").arg(visible); }
  void SetLadderMinimized(bool minimized) override { calls << QStringLiteral("Minimized:%1").arg(minimized); }
  void RepaintLadder() override { calls << QStringLiteral("Repaint"); }
  int32_t LadderWidthTwips() override { return ladderWidth; }
  void SetLadderWidthTwips(int32_t width) override { ladderWidth = width; }
  void StartMonitorTimer() override { calls << QStringLiteral("StartMonitorTimer"); }
  int32_t ladderWidth = 0;
};

enum class LineKind { Pty, Tcp };

inline std::string LineName(const ::testing::TestParamInfo<LineKind>& info) {
  return info.param == LineKind::Pty ? "Pty" : "Tcp";
}

// Device text of the decoded requests heard by the simulated PLC: the
// command code and the data field, in order.
struct Heard {
  QString code;
  QByteArray data;
};

class MonitorLinkTest : public ::testing::TestWithParam<LineKind> {
 public:
  static constexpr int kCom = 7;

  void SetUp() override {
    ed = MakeViewEditor();
    forward = std::make_unique<ViewForward>(*ed);
    ed->roles.monitorHost = &host;
    InitCommChars(*ed);
    ed->link.strBaudRate = QStringLiteral("115200");
    LayOutWindow(*ed, 1000, 900);
    plcsim::Fixture::Options o;
    if (GetParam() == LineKind::Tcp) o.line = plcsim::Fixture::Line::TcpListen;
    ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
    if (GetParam() == LineKind::Pty) {
      serial::SetPortPath(kCom, sim.PtyPath());
      ed->link.intCommPort = kCom;
      ASSERT_TRUE(com.setCommPort(kCom));
      ASSERT_TRUE(com.setSettings(LinkSettingsText(*ed)));
      ASSERT_TRUE(com.open()) << com.lastErrorText().toStdString();
      port = std::make_unique<SerialLinkPort>(com);
    } else {
      port = std::make_unique<TcpLinkPort>(QStringLiteral("127.0.0.1"), sim.Port());
      ASSERT_TRUE(port->Open());
    }
  }
  void TearDown() override {
    ed->roles.monitorHost = nullptr;
    port.reset();
    com.close();
    sim.Stop();
    serial::SetPortPath(kCom, QString());
  }

  // The requests heard since the last log reset.
  QList<Heard> Requests() {
    QList<Heard> out;
    for (QByteArray f : sim.Frames()) {
      for (auto& b : f) b = char(b & 0x7F);
      if (f.size() < 5) continue;
      // STX, station (2), code (2), data, ETX and the checksum
      const qsizetype etx = f.indexOf('\x03', 5);
      out << Heard{QString::fromLatin1(f.mid(3, 2)), f.mid(5, etx < 0 ? -1 : etx - 5)};
    }
    return out;
  }
  QStringList Codes() {
    QStringList out;
    for (const Heard& h : Requests()) out << h.code;
    return out;
  }
  // The blocks of the monitor's read list: those in front of the first
  // block of no bytes, where a monitor step stops reading.
  int ReadListBlocks() const {
    int n = 0;
    while (size_t(n) < ed->monitor.udtMonBlocks.size() && ed->monitor.udtMonBlocks[size_t(n)].intCount != 0) ++n;
    return n;
  }

  clk::ManualClock clock;
  msgbox::ScriptedSink boxes;
  HostFake host;
  std::unique_ptr<Editor> ed;
  std::unique_ptr<ViewForward> forward;
  plcsim::Fixture sim;
  serial::CommPort com;
  std::unique_ptr<LinkPort> port;
};

}  // namespace montest
