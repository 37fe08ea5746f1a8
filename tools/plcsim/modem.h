// A fake Hayes modem in front of the simulated PLC, for the dial tests: AT
// commands answered with OK (or ERROR), a dial answered after a pause with
// CONNECT (or the chosen answer), then the PLC protocol until "+++" with a
// guard time or a dropped line; ATH hangs up.
#pragma once

#include "tools/plcsim/session.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

namespace plcsim {

class HayesModem : public QObject {
  Q_OBJECT
 public:
  enum class Mode { Command, Dialing, Data, OnlineCommand };

  HayesModem(LinkSession* session, QObject* parent = nullptr);

  // Bytes from the computer's side of the line.
  void Feed(const QByteArray& bytes);
  // The line itself went away: back to the power-on state.
  void Reset();

  Mode CurrentMode() const { return mode_; }
  // True while a dial or an escape guard time runs: an answer may still come.
  bool Busy() const { return dialTimer_.isActive() || guardTimer_.isActive(); }
  static const char* ModeName(Mode mode);

  int dialMs = 300;                       // from ATD to the answer
  int guardMs = 1000;                     // silence after "+++" before the escape counts
  QByteArray answer = "CONNECT 9600";     // the dial's answer; "none" for no answer at all
  QByteArray lastDialed;                  // the number of the last ATD

 signals:
  void Send(const QByteArray& bytes);

 private:
  void FromPlc(const QByteArray& bytes);
  void PlcDropped();
  void CommandLine(const QByteArray& line);
  // The digit at cmd[i] (i moves past it), or fallback when there is none.
  static int TakeDigit(const QByteArray& cmd, int& i, int fallback);
  // "&" and its letter from cmd[i] on; false for one this modem does not know.
  bool AmpersandSetting(const QByteArray& cmd, int& i);
  // "S" register read ("Sn?") or write ("Sn=v") from cmd[i] on; false when
  // malformed.
  bool SRegister(const QByteArray& cmd, int& i);
  // Dials the number (blanks and a leading T or P dropped).
  void Dial(QByteArray number);
  void Result(const char* word);
  void Result(const QByteArray& word, int code);
  void DialDone();
  void EscapeGuardDone();
  void HangUp();
  void Defaults();

  LinkSession* session_;
  Mode mode_ = Mode::Command;
  QByteArray line_;
  bool echo_ = true;
  bool verbose_ = true;
  bool quiet_ = false;
  int plusCount_ = 0;
  QTimer dialTimer_;
  QTimer guardTimer_;
};

}  // namespace plcsim
