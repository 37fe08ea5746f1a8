/*
 * Puts a small Hayes-style command interpreter between the computer's byte stream and a
 * LinkSession. Feed routes incoming bytes by mode: command text is collected into lines, a byte
 * during a dial ends it, and data goes to the session. Replies come back through FromPlc, while
 * echo and result codes are emitted directly. Two single-shot timers drive the delayed changes:
 * the end of a dial, and the return to commands after "+++".
 */
#include "tools/plcsim/modem.h"

namespace plcsim {

namespace {

// Numeric result codes of the answers this modem gives.
int NumericCode(const QByteArray& word) {
  if (word == "OK") return 0;
  if (word.startsWith("CONNECT")) return 1;
  if (word == "NO CARRIER") return 3;
  if (word == "ERROR") return 4;
  if (word == "NO DIALTONE") return 6;
  if (word == "BUSY") return 7;
  if (word == "NO ANSWER") return 8;
  // Any other word, such as a custom dial answer, counts as an error.
  return 4;
}

}  // namespace

HayesModem::HayesModem(LinkSession* session, QObject* parent) : QObject(parent), session_(session) {
  dialTimer_.setSingleShot(true);
  guardTimer_.setSingleShot(true);
  connect(&dialTimer_, &QTimer::timeout, this, &HayesModem::DialDone);
  connect(&guardTimer_, &QTimer::timeout, this, &HayesModem::EscapeGuardDone);
  connect(session_, &LinkSession::Send, this, &HayesModem::FromPlc);
  connect(session_, &LinkSession::DropLine, this, &HayesModem::PlcDropped);
}

const char* HayesModem::ModeName(Mode mode) {
  switch (mode) {
    case Mode::Command: return "command";
    case Mode::Dialing: return "dialing";
    case Mode::Data: return "data";
    case Mode::OnlineCommand: return "online-command";
  }
  return "?";
}

void HayesModem::Defaults() {
  echo_ = true;
  verbose_ = true;
  quiet_ = false;
}

// Unlike HangUp, this also discards a half-typed line and restores the echo, verbose and quiet
// settings.
void HayesModem::Reset() {
  dialTimer_.stop();
  guardTimer_.stop();
  mode_ = Mode::Command;
  line_.clear();
  plusCount_ = 0;
  Defaults();
  session_->Reset();
}

void HayesModem::HangUp() {
  dialTimer_.stop();
  guardTimer_.stop();
  plusCount_ = 0;
  mode_ = Mode::Command;
  session_->Reset();
}

void HayesModem::FromPlc(const QByteArray& bytes) {
  // Session output in any other mode is discarded, not queued, so a reply that comes after the
  // escape is lost.
  if (mode_ == Mode::Data) emit Send(bytes);
}

void HayesModem::PlcDropped() {
  // The far end hung up.
  HangUp();
  Result("NO CARRIER");
}

void HayesModem::Result(const char* word) { Result(QByteArray(word), NumericCode(QByteArray(word))); }

void HayesModem::Result(const QByteArray& word, int code) {
  // Quiet mode silences result codes only; echo and the ATI and S-register texts are still sent.
  if (quiet_) return;
  if (verbose_) {
    emit Send("\r\n" + word + "\r\n");
  } else {
    emit Send(QByteArray::number(code) + "\r");
  }
}

void HayesModem::Feed(const QByteArray& bytes) {
  if (mode_ == Mode::Data) {
    session_->Feed(bytes);
    // The count carries across chunks and any other byte clears it, so "+" followed by "++" makes
    // 3. The plus signs have already gone to the session.
    for (char c : bytes) plusCount_ = ((c & 0x7F) == '+') ? plusCount_ + 1 : 0;
    if (plusCount_ >= 3) {
      guardTimer_.start(guardMs);
    } else {
      guardTimer_.stop();
    }
    return;
  }
  if (mode_ == Mode::Dialing) {
    // Any key aborts a dial.
    HangUp();
    Result("NO CARRIER");
    return;
  }
  for (char raw : bytes) {
    const char c = char(raw & 0x7F);
    // Echo precedes execution, so "ATE0" and its carriage return are still echoed in full.
    if (echo_) emit Send(QByteArray(1, c));
    if (c == '\r') {
      const QByteArray line = line_;
      line_.clear();
      CommandLine(line);
      // With "ATD123\r\n" in one chunk, the line feed is dropped here and does not abort the dial.
      if (mode_ == Mode::Data || mode_ == Mode::Dialing) return;  // the rest of the chunk is lost
    } else if (c == '\b' || c == 0x7F) {
      line_.chop(1);
    } else if (c == '\n') {
      // ignored
    } else if (line_.size() < 256) {
      line_ += c;
    }
  }
}

void HayesModem::EscapeGuardDone() {
  if (mode_ != Mode::Data || plusCount_ < 3) return;
  plusCount_ = 0;
  // The session is not reset, so ATO can resume the same call.
  mode_ = Mode::OnlineCommand;
  Result("OK");
}

void HayesModem::DialDone() {
  if (mode_ != Mode::Dialing) return;
  const QByteArray a = answer.trimmed().toUpper();
  if (a == "NONE" || a.isEmpty()) {
    mode_ = Mode::Command;  // the dial ends without a word
    return;
  }
  if (a.startsWith("CONNECT")) {
    mode_ = Mode::Data;
    // Each new call starts with a fresh session, before the computer sees the connect result.
    session_->Reset();
    Result(answer.trimmed(), 1);
    return;
  }
  mode_ = Mode::Command;
  Result(a, NumericCode(a));
}

void HayesModem::CommandLine(const QByteArray& rawLine) {
  const QByteArray line = rawLine.trimmed();
  if (line.size() < 2 || line.left(2).toUpper() != "AT") return;  // not a command
  const QByteArray cmd = line.mid(2).toUpper();
  int i = 0;
  // Shares i with the loop, so a digit taken here is not read as a command. A missing digit gives
  // the fallback: "ATE" acts as "ATE0".
  auto digit = [&](int fallback) { return TakeDigit(cmd, i, fallback); };
  while (i < cmd.size()) {
    const char c = cmd.at(i++);
    switch (c) {
      case ' ':
        break;
      case 'E':
        echo_ = digit(0) != 0;
        break;
      case 'V':
        verbose_ = digit(0) != 0;
        break;
      case 'Q':
        quiet_ = digit(0) != 0;
        break;
      case 'Z':
        digit(0);
        Defaults();
        break;
      case '&':
        // Commands run left to right, and those before the bad one keep their effect.
        if (!AmpersandSetting(cmd, i)) return Result("ERROR");
        break;
      case 'X': case 'L': case 'M': case 'B': case 'N': case 'W':
        digit(0);
        break;
      case 'S':
        if (!SRegister(cmd, i)) return Result("ERROR");
        break;
      case 'I':
        digit(0);
        emit Send("\r\nPLCSIM\r\n");
        break;
      case 'H':
        digit(0);
        HangUp();
        break;
      case 'O':
        digit(0);
        if (mode_ != Mode::OnlineCommand) return Result("NO CARRIER");
        mode_ = Mode::Data;
        return Result("CONNECT");
      case 'A':
        return Result("NO CARRIER");
      case 'D':
        if (mode_ == Mode::OnlineCommand) return Result("ERROR");
        // The rest of the line is the number, so nothing after D runs as a command.
        return Dial(cmd.mid(i));  // the answer comes when the dial ends
      default:
        return Result("ERROR");
    }
  }
  Result("OK");
}

int HayesModem::TakeDigit(const QByteArray& cmd, int& i, int fallback) {
  if (i < cmd.size() && cmd.at(i) >= '0' && cmd.at(i) <= '9') return cmd.at(i++) - '0';
  return fallback;
}

bool HayesModem::AmpersandSetting(const QByteArray& cmd, int& i) {
  if (i >= cmd.size()) return false;
  const char k = cmd.at(i++);
  if (k == 'F') {
    TakeDigit(cmd, i, 0);
    Defaults();
    return true;
  }
  if (k == 'D' || k == 'C' || k == 'K' || k == 'W' || k == 'V' || k == 'S') {
    TakeDigit(cmd, i, 0);
    return true;
  }
  return false;
}

// Registers are not stored: "S7=60" is consumed and ignored, and any query answers 000. A register
// with neither "?" nor "=" is an error.
bool HayesModem::SRegister(const QByteArray& cmd, int& i) {
  auto skipDigits = [&] {
    while (i < cmd.size() && cmd.at(i) >= '0' && cmd.at(i) <= '9') ++i;
  };
  skipDigits();
  if (i < cmd.size() && cmd.at(i) == '?') {
    ++i;
    emit Send("\r\n000\r\n");
    return true;
  }
  if (i < cmd.size() && cmd.at(i) == '=') {
    ++i;
    skipDigits();
    return true;
  }
  return false;
}

void HayesModem::Dial(QByteArray number) {
  number.replace(QByteArray(" "), QByteArray());
  // "T 555 123" becomes "555123".
  if (!number.isEmpty() && (number.at(0) == 'T' || number.at(0) == 'P')) number.remove(0, 1);
  lastDialed = number;
  mode_ = Mode::Dialing;
  dialTimer_.start(dialMs);
}

}  // namespace plcsim
