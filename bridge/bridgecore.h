// What the two serial-to-TCP bridges share: Tamblin connects out to an
// editor that listens, Wexcombe listens for an editor that connects. Both
// carry the editor's link frames between the TCP connection and a local
// serial port byte by byte; on the way from the PLC bit 7 of every byte is
// cleared, on the way to it Tamblin sets bit 7 by software parity and
// Wexcombe writes the bytes unchanged. A reply leaves for the socket once
// the serial input has not grown for one 35 ms step.
//
// Wexcombe passes the editor's bytes on whole request by whole request.
//
// Here: the program's texts, its log ring, the serial side of the relay
// (port at start, port scan, port choice, the relay both ways, the port
// test), Wexcombe's request gathering and Tamblin's answers to the editor's
// remote port-setting messages.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTime>
#include <cstdint>
#include <functional>

#include "platform/serialport.h"

class QTimer;

namespace bridge {

enum class Side { Tamblin, Wexcombe };

// The program's title: its settings title and tray name.
QString ProgramTitle(Side side);
// The user text of a number in the user's language (English when the
// table has no entry), from the program's own table, then the shared one.
QString BridgeText(Side side, int number);

// Settings of section "Setting" under the program's title. A save that
// cannot be written returns false with the reason in why.
QString Setting(Side side, const QString& key, const QString& defaultValue);
bool SaveSetting(Side side, const QString& key, const QString& value, QString* why = nullptr);
bool SaveSettings(Side side, const QList<QPair<QString, QString>>& values, QString* why = nullptr);

// The log ring shown in the window: 13 lines in Tamblin, 16 in Wexcombe.
// Lines are written over indexes 0 to size - 2 in turn; the line after the
// newest one is always blank.
class LogRing {
 public:
  explicit LogRing(int lines);
  void Show2(const QString& text);
  // Every line in index order, each followed by CR LF.
  QString Text() const;

 private:
  QStringList lines_;
  int pos_ = 0;
};

// "hh:mm:ss" of a time of day.
QString BridgeTimeStamp(const QTime& time);
QString BridgeTimeStamp();

// The text as bytes with the parity bit in bit 7 (toward the PLC), and
// received bytes as text without bit 7 (a single byte gives nothing).
QByteArray ProcParityTx(const QByteArray& text);
QByteArray ProcParityRx(QByteArray bytes);

// Wexcombe takes the editor's bytes request by request and passes on only
// what the editor can send, unchanged: a link frame (STX, the station in
// hex, a command of the link's table, data of printable characters, ETX and
// the checksum that matches) or a remote port-setting message (SOH, a
// printable body, EOT and its checksum), taken apart with bit 7 cleared by
// the protocol's own procedures (ParseCommandFrame, IsWellFormedRequest,
// remoteportmsg.h), every byte's bit 7 clear or its software parity
// (HasLineParity). A frame that ends but is not such a request is dropped up
// to the next start byte, so a start byte inside it (a piece cut off by a
// new request, a start where a checksum digit is due) begins the next one;
// so are a request longer than kMaxBytes (whether it came in one read or in
// pieces), bytes that start none, and a request still incomplete kHoldMs
// after the last byte heard. A piece of a request never reaches the PLC.
class RequestGatherer {
 public:
  static constexpr int64_t kHoldMs = 2000;
  // The longest request the editor sends: a sector write of the third
  // program area (STX, station, command, 8-digit code, sector, 128 bytes as
  // hex, ETX, checksum).
  static constexpr int kMaxBytes = 276;

  struct Taken {
    QByteArray requests;  // the whole requests, in the order heard
    int dropped = 0;      // bytes dropped
  };
  // Bytes heard at nowMs (an incomplete request held too long is dropped
  // first).
  Taken Take(const QByteArray& bytes, int64_t nowMs);
  // Drops an incomplete request whose last byte came kHoldMs or longer
  // before nowMs; the bytes dropped.
  int Expire(int64_t nowMs);
  // Bytes of an incomplete request held.
  int held() const { return static_cast<int>(held_.size()); }
  void Clear() { held_.clear(); }

 private:
  QByteArray held_;
  int64_t lastMs_ = 0;  // when the last byte of the held request came
};

// The serial side of a bridge.
class SerialRelay : public QObject {
  Q_OBJECT
 public:
  static constexpr int kCollectStepMs = 35;
  static constexpr int kTestWaitMs = 1000;
  static constexpr int kStatusReplyLength = 14;

  explicit SerialRelay(Side side, QObject* parent = nullptr);
  ~SerialRelay() override;

  serial::CommPort& port() { return port_; }
  // At start: the saved port (setting "ComPort", 1..16, else 1) with
  // "19200,e,7,1" and binary input; the port list item. Tamblin then opens
  // the port with threshold 1 (OpenAtStart).
  QString LoadPort();
  bool OpenAtStart();
  // The port scan of the list's first focus: every port 1..16 that opens,
  // as list items; the saved port selected again (Tamblin opens it). Runs
  // once per program run once a port was found. listText receives the
  // item to show.
  QStringList ScanPorts(QString& listText);
  bool portsListed() const { return portsListed_; }
  // The user's port choice from the list text ("COM 5", "COM12"): closes
  // the port, takes the number and saves it; false with the reason in why
  // when the setting cannot be saved (the number is taken all the same).
  bool ChoosePort(const QString& listText, QString* why = nullptr);

  bool OpenPort();
  void ClosePort();

  // A TCP chunk toward the PLC: opens the port when closed, clears the
  // input, threshold 10, writes the bytes (Tamblin through the parity).
  void RelayToPlc(const QByteArray& chunk);

  // The port test: the status request to station 00; true when exactly the
  // 14 bytes of the status reply are in the input within 1 second. error
  // receives the reason when the port cannot be used.
  bool TestPort(QString* error = nullptr);

  // Where a collected reply goes (the socket); connected tells whether the
  // socket can take it.
  std::function<void(const QByteArray&)> toSocket;
  std::function<bool()> connected;

  // Tamblin's answer to a remote port-setting message (the whole chunk,
  // IsRemotePortMsg true): empty when none is due. A set logs its line and
  // tells the list text to show through the two out parameters.
  QByteArray AnswerRemotePortMsg(const QByteArray& message, QString* logLine, QString* listText);

 signals:
  // A collected reply was handed to the socket (or dropped).
  void collected(const QByteArray& text, bool sent);
  // The port would not open for the relay, the test or a resume: the
  // port's number and the reason.
  void openFailed(int port, const QString& reason);
  // The serial device went away under the open port, which is now closed.
  void portLost();

 private:
  void OnComm(int event);
  void CollectStep();

  Side side_;
  serial::CommPort port_;
  // Receive threshold: the count of received bytes that starts a
  // collection; 0 starts none.
  int threshold_ = 0;
  int savedPort_ = 1;
  int lastInCount_ = 0;
  bool collecting_ = false;
  bool portsListed_ = false;
  QTimer* step_ = nullptr;
};

}  // namespace bridge
