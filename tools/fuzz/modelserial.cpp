// serial::CommPort on the model's lines (see modelserial.h). The members are
// the real port's, each doing on the line what the real one does on its
// device; what a port keeps beyond the real members lives in a table by
// port object.
#include "tools/fuzz/modelserial.h"

#include <QSerialPort>
#include <map>
#include <vector>

#include "platform/serialport.h"
#include "protocol/linkport.h"

namespace {

// One entry lasts from a port's constructor to its destructor; open() resets it, so the flags of a
// lost device never reach the next session.
struct PortState {
  bool open = false;
  // A high-water mark of the waiting bytes, not a total: with 3 told of and 5 waiting, evReceive
  // comes once and this becomes 5.
  int told = 0;           // bytes received that evReceive has told of
  bool telling = false;   // inside the evReceive handler
  bool lost = false;      // the device went away under the open port
  bool lossTold = false;  // evDeviceLost said
};

std::map<int, LinkPort*>& Lines() {
  static std::map<int, LinkPort*> lines;
  return lines;
}

// Keyed by const pointer so that isOpen() const can look itself up. Map entries stay put when
// others come or go, so a PortState pointer holds until its own port is destroyed.
std::map<const serial::CommPort*, PortState>& States() {
  static std::map<const serial::CommPort*, PortState> states;
  return states;
}

LinkPort* LineOf(int comPort) {
  const auto it = Lines().find(comPort);
  return it == Lines().end() ? nullptr : it->second;
}

PortState* StateOf(const serial::CommPort* port) {
  const auto it = States().find(port);
  return it == States().end() ? nullptr : &it->second;
}

// Says evReceive when more bytes wait than were told of (the real port's
// readyRead, which does not come again while its handler runs).
void Tell(serial::CommPort& port, int waiting) {
  PortState* s = StateOf(&port);
  if (!s) return;
  // Fewer bytes than told of means some were read. With 8 told of and 3 left the mark falls to 3,
  // so a rise to 5 is news again.
  if (waiting < s->told) s->told = waiting;
  if (waiting <= s->told || s->telling || !port.onComm) return;
  s->told = waiting;
  s->telling = true;
  port.onComm(serial::evReceive);
  // Looked up again because the handler may have removed the entry. Bytes that came during the
  // handler stay above the mark and are told of at the next call.
  if (PortState* after = StateOf(&port)) after->telling = false;
}

}  // namespace

namespace modelserial {

void Attach(int comPort, LinkPort* line) {
  if (line)
    Lines()[comPort] = line;
  else
    Lines().erase(comPort);
}

void LoseDevice(int comPort) {
  for (auto& [port, state] : States()) {
    // Skipping a port already lost keeps lossTold, so a second loss before the port closes brings
    // no second evDeviceLost.
    if (port->commPort() != comPort || !state.open || state.lost) continue;
    state.lost = true;
    state.lossTold = false;
    if (LinkPort* line = LineOf(comPort)) line->Close();
  }
}

void RunPortEvents() {
  // Handlers may open, close or destroy ports, which would upset a walk over the table itself. So
  // the open ports are listed first, and each is looked up again before its turn.
  std::vector<serial::CommPort*> ports;
  for (const auto& [port, state] : States())
    if (state.open) ports.push_back(const_cast<serial::CommPort*>(port));
  for (serial::CommPort* port : ports) {
    PortState* s = StateOf(port);
    if (!s || !s->open) continue;
    if (s->lost) {
      if (s->lossTold) continue;
      // Set before the handler runs, so a run of events started inside it does not say the loss
      // again.
      s->lossTold = true;
      if (port->onComm) port->onComm(serial::evDeviceLost);
      continue;
    }
    if (LinkPort* line = LineOf(port->commPort())) Tell(*port, line->InBufferCount());
  }
}

}  // namespace modelserial

namespace serial {

bool IsPseudoTerminal(int) { return false; }
QString PortsTitle() { return QStringLiteral("Kelvo"); }
QStringList SystemPortPaths() { return {}; }
QString PortPath(int n) { return LineOf(n) ? QStringLiteral("model:COM%1").arg(n) : QString(); }
QStringList ComPortPaths() {
  QStringList paths;
  // Ports without a line keep an empty entry, so COM n is always at index n - 1.
  for (int n = 1; n <= kMaxComPort; ++n) paths << PortPath(n);
  return paths;
}

// Makes the entry at once; the members that use StateOf(this) unchecked after isOpen() rely on it.
CommPort::CommPort() { States()[this]; }

CommPort::~CommPort() {
  // Must come before the erase: without its entry close() would return early and leave the line
  // open.
  close();
  States().erase(this);
}

bool CommPort::Fail(int code, const QString& text) {
  lastError_ = code;
  lastErrorText_ = text;
  return false;
}

bool CommPort::setCommPort(int n) {
  if (isOpen()) return Fail(errPortAlreadyOpen, QStringLiteral("Port already open"));
  if (n < 0 || n > kMaxComPort) return Fail(errInvalidPortNumber, QStringLiteral("Invalid Port Number"));
  port_ = n;
  return true;
}

QString CommPort::devicePath() const { return PortPath(port_); }

bool CommPort::setSettings(const QString& text) {
  LineSettings s;
  if (!ParseSettings(text, s)) return Fail(errSetCommState, QStringLiteral("Invalid Settings: ") + text);
  settings_ = text;
  return true;
}

void CommPort::setHandshaking(int mode) { handshaking_ = mode; }

bool CommPort::isOpen() const {
  const PortState* s = StateOf(this);
  return s && s->open;
}

bool CommPort::open() {
  lastError_ = errNone;
  lastErrorText_.clear();
  if (isOpen()) return Fail(errPortAlreadyOpen, QStringLiteral("Port already open"));
  LinkPort* line = LineOf(port_);
  if (!line) return Fail(errInvalidPortNumber, QStringLiteral("Invalid Port Number"));
  line->Open();
  PortState& s = States()[this];
  s = PortState{};
  s.open = true;
  // Needs the open flag set above, since it does nothing on a closed port.
  clearInBuffer();
  return true;
}

void CommPort::close() {
  PortState* s = StateOf(this);
  if (!s || !s->open) return;
  s->open = false;
  s->lost = false;
  if (LinkPort* line = LineOf(port_)) line->Close();
}

int CommPort::inBufferCount() {
  if (!isOpen()) {
    Fail(errPortNotOpen, QStringLiteral("Operation valid only when the port is open"));
    return 0;
  }
  LinkPort* line = LineOf(port_);
  if (!line || StateOf(this)->lost) return 0;
  Tell(*this, line->InBufferCount());
  // Counted afresh, as the handler may have read or closed: 5 bytes waiting and all read there
  // gives 0.
  return isOpen() ? line->InBufferCount() : 0;
}

void CommPort::clearInBuffer() {
  if (!isOpen()) return;
  LinkPort* line = LineOf(port_);
  if (!line) return;
  if (!StateOf(this)->lost) Tell(*this, line->InBufferCount());
  line->ClearInput();
  if (PortState* s = StateOf(this)) s->told = 0;
}

void CommPort::clearOutBuffer() {}

bool CommPort::output(const QByteArray& bytes) {
  if (!isOpen()) return Fail(errPortNotOpen, QStringLiteral("Operation valid only when the port is open"));
  LinkPort* line = LineOf(port_);
  // A device that went away takes nothing.
  if (!line || StateOf(this)->lost || !line->Write(bytes))
    return Fail(errPortNotOpen, QStringLiteral("Operation valid only when the port is open"));
  if (onComm) onComm(evSend);
  return true;
}

QByteArray CommPort::input() {
  if (!isOpen()) {
    Fail(errPortNotOpen, QStringLiteral("Operation valid only when the port is open"));
    return QByteArray();
  }
  LinkPort* line = LineOf(port_);
  if (!line || StateOf(this)->lost) return QByteArray();
  // The handler may call input() itself and take the bytes first; this outer read then returns
  // only what is left, possibly nothing.
  Tell(*this, line->InBufferCount());
  if (!isOpen()) return QByteArray();
  const QByteArray all = line->ReadAll();
  if (PortState* s = StateOf(this)) s->told = 0;
  return all;
}

bool CommPort::waitForInput(int ms) {
  if (!isOpen()) return false;
  LinkPort* line = LineOf(port_);
  if (!line) return false;
  if (StateOf(this)->lost) {
    line->WaitForInput(ms);
    return false;
  }
  const int before = line->InBufferCount();
  line->WaitForInput(ms);
  const int now = line->InBufferCount();
  Tell(*this, now);
  // Compares the counts from before the handler ran: 2 rising to 5 is true even if the handler
  // read all 5, while 4 old bytes and no new ones is false.
  return now > before;
}

}  // namespace serial
