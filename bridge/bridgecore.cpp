#include "bridge/bridgecore.h"

#include <QElapsedTimer>
#include <algorithm>
#include <QStringList>
#include <QTimer>

#include "protocol/commprotocol.h"
#include "protocol/remoteportmsg.h"
#include "platform/numtexts.h"
#include "platform/settings.h"
#include "protocol/commcommand.h"

static void InitBridgeTexts() { Q_INIT_RESOURCE(bridgetexts); }

namespace bridge {
namespace {

// A program's tables: its own texts first, then those both programs share.
texts::TextTables MakeTables(const QString& own) {
  auto files = [&](const char* suffix) {
    const QString tail = QString::fromLatin1(suffix) + QStringLiteral(".txt");
    return QStringList{QStringLiteral(":/bridge/") + own + tail, QStringLiteral(":/bridge/common") + tail};
  };
  return texts::TextTables({files(""), files("_tc"), files("_sc")}, InitBridgeTexts);
}

constexpr char kSection[] = "Setting";
constexpr char kLineSettings[] = "19200,e,7,1";

// The port number of a list text: the number its last two characters end
// in ("COM 5" 5, "COM12" 12); 0 when they hold none.
int PortOfListText(const QString& text) {
  const QString tail = text.right(2);
  int value = 0;
  bool any = false;
  for (QChar c : tail) {
    if (c.isDigit()) {
      value = value * 10 + c.digitValue();
      any = true;
    } else if (any || !c.isSpace()) {
      value = 0;
      any = false;
    }
  }
  return any ? value : 0;
}

QString ListItem(int n) { return QStringLiteral("COM ") + QString::number(n); }

}  // namespace

QString ProgramTitle(Side side) { return side == Side::Tamblin ? QStringLiteral("Tamblin") : QStringLiteral("Wexcombe"); }

QString BridgeText(Side side, int number) {
  static const texts::TextTables tamblin = MakeTables(QStringLiteral("tamblin"));
  static const texts::TextTables wexcombe = MakeTables(QStringLiteral("wexcombe"));
  return (side == Side::Tamblin ? tamblin : wexcombe).Text(number);
}

QString Setting(Side side, const QString& key, const QString& defaultValue) {
  return settings::GetSetting(ProgramTitle(side), QString::fromLatin1(kSection), key, defaultValue);
}

bool SaveSetting(Side side, const QString& key, const QString& value, QString* why) {
  return settings::SaveSetting(ProgramTitle(side), QString::fromLatin1(kSection), key, value, why);
}

bool SaveSettings(Side side, const QList<QPair<QString, QString>>& values, QString* why) {
  return settings::SaveSettings(ProgramTitle(side), QString::fromLatin1(kSection), values, why);
}

// --- Requests from the editor ----------------------------------------------------

namespace {

char Plain(char c) { return static_cast<char>(c & 0x7F); }

bool IsStart(char c) { return Plain(c) == kSTX || Plain(c) == kSOH; }

// How the request at the front of bytes (a start byte) stands.
struct Scan {
  enum Kind { Whole, Incomplete, Broken } kind;
  int length;  // Whole: the request's bytes; Broken: the bytes to drop
};

// The bytes before the next start byte: a broken request's, dropped.
Scan BrokenUpToNextStart(const QByteArray& bytes) {
  int next = 1;
  while (next < bytes.size() && !IsStart(bytes[next])) ++next;
  return {Scan::Broken, next};
}

// The request's own end and check are the protocol's: the frame (or the
// remote port-setting message) taken apart with bit 7 cleared, its fields
// of the form the editor sends, its checksum matching, and bit 7 as a line
// carries it.
Scan ScanRequest(const QByteArray& bytes) {
  const int look = std::min<int>(static_cast<int>(bytes.size()), RequestGatherer::kMaxBytes + 1);
  QByteArray plain = bytes.left(look);
  for (char& c : plain) c = Plain(c);
  int used = 0;
  bool good = false;
  if (plain[0] == kSTX) {
    CommFrame frame;
    const FrameParse parse = ParseCommandFrame(plain, frame, used);
    if (parse == FrameParse::Incomplete) used = 0;
    good = parse == FrameParse::Ok && IsWellFormedRequest(frame);
    if (parse == FrameParse::Malformed) used = -1;
  } else {
    used = RemotePortMsgLength(plain);
    good = used > 0 && IsWellFormedRemotePortMsg(plain.left(used));
  }
  // Not whole yet: held, unless a start byte came after it (no request holds
  // one: the next request has begun) or it has grown past the longest one.
  if (used == 0) {
    const Scan broken = BrokenUpToNextStart(bytes);
    if (broken.length < bytes.size() || bytes.size() > RequestGatherer::kMaxBytes) return broken;
    return {Scan::Incomplete, 0};
  }
  if (good && used <= RequestGatherer::kMaxBytes && HasLineParity(bytes.left(used))) return {Scan::Whole, used};
  return BrokenUpToNextStart(bytes);
}

}  // namespace

int RequestGatherer::Expire(int64_t nowMs) {
  if (held_.isEmpty() || nowMs - lastMs_ < kHoldMs) return 0;
  const int n = held();
  held_.clear();
  return n;
}

RequestGatherer::Taken RequestGatherer::Take(const QByteArray& bytes, int64_t nowMs) {
  Taken out;
  out.dropped = Expire(nowMs);
  held_ += bytes;
  if (!bytes.isEmpty()) lastMs_ = nowMs;
  while (!held_.isEmpty()) {
    // Bytes before a request start belong to none.
    const Scan scan = IsStart(held_[0]) ? ScanRequest(held_) : BrokenUpToNextStart(held_);
    if (scan.kind == Scan::Incomplete) break;
    if (scan.kind == Scan::Broken) {
      out.dropped += scan.length;
      held_.remove(0, scan.length);
      continue;
    }
    out.requests += held_.left(scan.length);
    held_.remove(0, scan.length);
  }
  return out;
}

// --- Log ring ------------------------------------------------------------------

LogRing::LogRing(int lines) : lines_(std::max(lines, 2)) {}

void LogRing::Show2(const QString& text) {
  const int last = static_cast<int>(lines_.size()) - 1;
  lines_[pos_] = text;
  if (++pos_ >= last) pos_ = 0;
  lines_[pos_].clear();
}

QString LogRing::Text() const {
  QString text;
  for (const QString& line : lines_) text += line + QStringLiteral("\r\n");
  return text;
}

QString BridgeTimeStamp(const QTime& time) { return time.toString(QStringLiteral("hh:mm:ss")); }

QString BridgeTimeStamp() { return BridgeTimeStamp(QTime::currentTime()); }

QByteArray ProcParityTx(const QByteArray& text) {
  QByteArray bytes;
  AddSoftParity(text, bytes, true);
  return bytes;
}

QByteArray ProcParityRx(QByteArray bytes) {
  QByteArray text;
  StripSoftParity(bytes, text, true);
  return text;
}

// --- Serial side ---------------------------------------------------------------

SerialRelay::SerialRelay(Side side, QObject* parent) : QObject(parent), side_(side), step_(new QTimer(this)) {
  step_->setSingleShot(true);
  step_->setInterval(kCollectStepMs);
  connect(step_, &QTimer::timeout, this, &SerialRelay::CollectStep);
  port_.onComm = [this](int event) { OnComm(event); };
}

SerialRelay::~SerialRelay() { port_.onComm = nullptr; }

QString SerialRelay::LoadPort() {
  bool ok = false;
  int n = Setting(side_, QStringLiteral("ComPort"), QStringLiteral("1")).trimmed().toInt(&ok);
  if (!ok || n < 1 || n > serial::kMaxComPort) n = 1;
  savedPort_ = n;
  port_.setCommPort(n);
  port_.setSettings(QString::fromLatin1(kLineSettings));
  return ListItem(n);
}

bool SerialRelay::OpenAtStart() {
  threshold_ = 1;
  return OpenPort();
}

QStringList SerialRelay::ScanPorts(QString& listText) {
  QStringList items;
  listText.clear();
  if (portsListed_) return items;
  portsListed_ = true;
  ClosePort();
  for (int n = 1; n <= serial::kMaxComPort; ++n) {
    if (!port_.setCommPort(n)) continue;
    if (!port_.isOpen()) port_.open();
    if (port_.isOpen()) {
      port_.close();
      items << ListItem(n);
    }
  }
  listText = ListItem(savedPort_);
  port_.setCommPort(savedPort_);
  if (side_ == Side::Tamblin) OpenPort();
  // No port found: the next focus scans again.
  if (items.isEmpty()) portsListed_ = false;
  return items;
}

bool SerialRelay::ChoosePort(const QString& listText, QString* why) {
  ClosePort();
  const int n = PortOfListText(listText);
  if (n > 0) port_.setCommPort(n);
  return SaveSetting(side_, QStringLiteral("ComPort"), QString::number(port_.commPort()), why);
}

bool SerialRelay::OpenPort() {
  if (port_.isOpen() || port_.open()) return true;
  emit openFailed(port_.commPort(), port_.lastErrorText());
  return false;
}

void SerialRelay::ClosePort() {
  if (port_.isOpen()) port_.close();
}

void SerialRelay::RelayToPlc(const QByteArray& chunk) {
  // A step that fails is skipped: a port that will not open loses the
  // chunk, and the editor's transaction runs into its own time-out.
  OpenPort();
  if (port_.isOpen()) port_.clearInBuffer();
  threshold_ = 10;
  lastInCount_ = 0;
  if (port_.isOpen()) port_.output(side_ == Side::Tamblin ? ProcParityTx(chunk) : chunk);
}

void SerialRelay::OnComm(int event) {
  if (event == serial::evDeviceLost) {
    // The device went away under the open port: closed once (nothing more
    // comes from it, and the dead line is not polled), opened again with
    // the next data from the socket.
    if (!port_.isOpen()) return;
    ClosePort();
    step_->stop();
    collecting_ = false;
    emit portLost();
    return;
  }
  if (event != serial::evReceive || collecting_) return;
  if (threshold_ <= 0 || !port_.isOpen() || port_.inBufferCount() < threshold_) return;
  // No further receive event while the reply is collected.
  threshold_ = 0;
  collecting_ = true;
  lastInCount_ = 0;
  CollectStep();
}

void SerialRelay::CollectStep() {
  const int n = port_.isOpen() ? port_.inBufferCount() : 0;
  if (n > lastInCount_) {
    lastInCount_ = n;
    step_->start();
    return;
  }
  collecting_ = false;
  const QByteArray text = port_.isOpen() ? ProcParityRx(port_.input()) : QByteArray();
  bool sent = false;
  if (!text.isEmpty() && toSocket && (!connected || connected())) {
    toSocket(text);
    sent = true;
  }
  if (side_ == Side::Tamblin) threshold_ = 1;
  emit collected(text, sent);
}

bool SerialRelay::TestPort(QString* error) {
  if (!OpenPort()) {
    if (error) *error = port_.lastErrorText();
    return false;
  }
  port_.clearInBuffer();
  threshold_ = 0;
  const bool written = port_.output(ProcParityTx(BuildCommandFrame("00", csStatus_Read, QByteArray())));
  if (!written) {
    if (error) *error = port_.lastErrorText();
    return false;
  }
  // A monotonic clock: the wait is the same across midnight.
  QElapsedTimer clock;
  clock.start();
  while (port_.inBufferCount() != kStatusReplyLength) {
    const qint64 left = kTestWaitMs - clock.elapsed();
    if (left <= 0) break;
    port_.waitForInput(static_cast<int>(left));
  }
  const bool ok = port_.inBufferCount() == kStatusReplyLength;
  if (side_ == Side::Tamblin) threshold_ = 1;
  return ok;
}

QByteArray SerialRelay::AnswerRemotePortMsg(const QByteArray& message, QString* logLine, QString* listText) {
  const QList<QByteArray> f = RemotePortMsgFields(RemotePortMsgBody(message));
  if (f.isEmpty()) return QByteArray();
  const QByteArray& code = f[0];
  if (code == kRemoteListPorts) {
    QByteArray body = code;
    const int current = port_.commPort();
    for (int n = 1; n <= serial::kMaxComPort; ++n) {
      ClosePort();
      if (!port_.setCommPort(n)) continue;
      if (port_.open()) {
        body += ',' + QByteArray::number(n);
        port_.close();
      }
    }
    port_.setCommPort(current);
    return BuildRemotePortMsg(body);
  }
  if (code == kRemoteReadSettings)
    return BuildRemotePortMsg(code + ',' + QByteArray::number(port_.commPort()) + ',' + port_.settings().toLatin1());
  if (code == kRemoteSetSettings) {
    if (f.size() < 6 || f[3].isEmpty()) return QByteArray();
    ClosePort();
    const int n = PortOfListText(QString::fromLatin1(f[1]));
    if (n <= 0 || !port_.setCommPort(n)) return QByteArray();
    const QString line = QString::fromLatin1(f[2] + ',' + f[3].left(1) + ',' + f[4] + ',' + f[5]);
    if (!port_.setSettings(line)) return QByteArray();
    if (listText) *listText = QString::fromLatin1(f[1]);
    if (logLine) *logLine = QStringLiteral("Set to COM ") + QString::number(n) + u',' + port_.settings();
    return BuildRemotePortMsg(code + ",0");
  }
  return QByteArray();
}

}  // namespace bridge
