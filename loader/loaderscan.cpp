// The port scan of the port settings dialog and the package contents probes.
#include <memory>

#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"
#include "protocol/hexformat.h"
#include "loader/loader.h"
#include "platform/clock.h"
#include "platform/vb.h"

namespace carrowby {
namespace {

// Repeats after the first request, so a port whose replies keep failing the check is asked three
// times in all.
constexpr int kScanTries = 2;
constexpr int kScanWaitMs = 1000;

}  // namespace

// Finds usable ports by opening and closing each one, so a port held by another program is left
// out. The scan array is indexed by port number, and entry 0 stays unused.
QStringList ListComPorts(PortScan& scan) {
  QStringList entries;
  for (int n = 1; n <= serial::kMaxComPort; ++n) {
    scan[size_t(n)].available = false;
    serial::CommPort p;
    if (!p.setCommPort(n) || !p.open()) continue;
    p.close();
    entries << QStringLiteral("COM ") + QString::number(n);
    scan[size_t(n)].available = true;
  }
  return entries;
}

// Asks all available ports at once and lets them share each wait, so ten silent ports cost one
// second together, not ten. Needs the available flags that ListComPorts sets.
void ProbePorts(Loader& loader, PortScan& scan, const QString& baudText, const QByteArray& scanStation) {
  const QByteArray command = csCP1StNo_Read;
  const int expected = ReplyLength(command, 0);
  std::array<std::unique_ptr<serial::CommPort>, serial::kMaxComPort + 1> ports;
  QByteArray frame = BuildCommandFrame(scanStation, command, QByteArray());
  QByteArray bytes;
  AddSoftParity(frame, bytes, loader.link.softParity);
  const auto send = [&](serial::CommPort& p) {
    // Bytes left from an earlier reply would otherwise count towards the new one.
    p.clearInBuffer();
    p.output(loader.link.softParity ? bytes : frame);
  };
  for (int n = 1; n <= serial::kMaxComPort; ++n) {
    ScanPort& s = scan[size_t(n)];
    s.found = false;
    s.station = 0;
    s.tries = kScanTries;
    if (!s.available) continue;
    auto p = std::make_unique<serial::CommPort>();
    p->setCommPort(n);
    p->setSettings(LineSettingsText(baudText, loader.link.softParity));
    if (!p->isOpen()) p->open();
    if (!p->isOpen()) continue;
    send(*p);
    ports[size_t(n)] = std::move(p);
  }
  for (;;) {
    // Wait a second, or less when every port asked has its whole reply.
    const int64_t deadline = clk::TickMs() + kScanWaitMs;
    for (;;) {
      bool allIn = true;
      // One silent port keeps allIn false, so the full wait then runs to the deadline.
      for (int n = 1; n <= serial::kMaxComPort; ++n)
        if (ports[size_t(n)] && !scan[size_t(n)].found && ports[size_t(n)]->inBufferCount() < expected) allIn = false;
      if (allIn || clk::TickMs() >= deadline) break;
      for (int n = 1; n <= serial::kMaxComPort; ++n)
        if (ports[size_t(n)] && !scan[size_t(n)].found) {
          // One short wait on the first port still unanswered keeps the loop from spinning; the
          // next pass looks at every port again.
          ports[size_t(n)]->waitForInput(2);
          break;
        }
    }
    bool again = false;
    for (int n = 1; n <= serial::kMaxComPort; ++n) {
      ScanPort& s = scan[size_t(n)];
      serial::CommPort* p = ports[size_t(n)].get();
      // A port that sent nothing is not asked again; only a reply that fails the check uses up a
      // try.
      if (!p || s.found || p->inBufferCount() < 1) continue;
      QByteArray received = p->input();
      QByteArray reply;
      if (loader.link.softParity)
        StripSoftParity(received, reply, true);
      else
        reply = received;
      if (loader.CheckReply(reply, scanStation, command, expected, 0, 0) == ceOK) {
        s.found = true;
        s.station = HexField(loader.link.scanStation, 1, 2);
      } else if (s.tries > 0) {
        --s.tries;
        send(*p);
        again = true;
      }
    }
    if (!again) break;
  }
  for (auto& p : ports)
    if (p && p->isOpen()) p->close();
}

// Pads the entry to eight characters before the mark, so "COM 1" becomes "COM 1   PLC" and
// PortNumberOfEntry still reads 1 from it.
QStringList MarkPlcPorts(const QStringList& entries, const PortScan& scan) {
  QStringList out;
  for (const QString& e : entries) {
    const int n = PortNumberOfEntry(e);
    if (n >= 1 && n <= serial::kMaxComPort && scan[size_t(n)].found)
      out << e.leftJustified(8, u' ') + QStringLiteral("PLC");
    else
      out << e;
  }
  return out;
}

int PortNumberOfEntry(const QString& entry) { return static_cast<int>(vb::Val(entry.mid(4, 2))); }

ComExtView ComExtOf(const QByteArray& setting) {
  ComExtView v;
  v.appDigit = setting.mid(1, 1);
  v.appName = Loader::ComExtAppTypeName(v.appDigit);
  const QByteArray d = v.appDigit;
  if (d == "0" || d == "1" || d == "2" || d == "5" || d == "8") {
    v.stationShown = true;
    // Positions count from 1: "12070000000000" has its station "07" at 3, while application 8
    // keeps it at 7.
    v.stationPos = d == "8" ? 7 : 3;
    v.stationText = setting.mid(v.stationPos - 1, 2);
  }
  return v;
}

Loader::ContentProbe Loader::ProbeContents() {
  ContentProbe r;
  if (!port.isOpen()) OpenPort();
  r.reachable = Transaction(csStatus_Read);
  if (pkg.dataBank && r.reachable) {
    // While this is set the page read goes to link.probePage, so the package's own bank data
    // survives the probe.
    link.bankProbe = true;
    r.bank = Transaction(csDataBank_Read, 1);
    link.bankProbe = false;
  }
  if (pkg.calendar && r.reachable) r.clock = Transaction(csRTC_Read);
  if (pkg.comExt && r.reachable) {
    const QByteArray before = pkg.comExtWorking;
    r.port2 = Transaction(cs2ndCommPort_Read);
    // Either way the PLC's setting is not kept: success puts back the package's setting, dropping
    // station edits, and failure puts back the value from before the read.
    pkg.comExtWorking = r.port2 ? pkg.comExtSetting : before;
  }
  if (port.isOpen()) port.close();
  return r;
}

// False means only that the text is no number from 0 to 255; empty text or a setting without a
// station gives true and changes nothing.
bool Loader::EditComExtStation(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return true;
  bool ok = false;
  const int number = t.toInt(&ok);
  if (!ok || number < 0 || number > 255) return false;
  const ComExtView v = ComExtOf(pkg.comExtWorking);
  if (!v.stationShown || v.stationText.isEmpty()) return true;
  if (number == HexField(v.stationText, 1, 2)) return true;
  // The station is stored as two hex digits: typing 16 turns "12010000000000" into
  // "12100000000000".
  pkg.comExtWorking.replace(v.stationPos - 1, 2, Hex2OfInt(static_cast<int16_t>(number)).toLatin1());
  return true;
}

}  // namespace carrowby
