/*
 * Translates the second port's setting between its 14-character text and separate fields, and
 * packs the serial format word. DecodeCommPort2 reads the port type, then the application digit,
 * and lets that digit decide which further positions are read and checked. BuildCommPort2Setting
 * goes the other way and only fits widths, without judging values. The functions share no changing
 * state: results go into the caller's Port2Fields or the return value.
 */
#include "protocol/port2setting.h"

#include <cstring>

#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"

namespace {

// Characters pos to pos + len - 1 (from 1) of the setting; what lies beyond
// its end is missing from the result.
QByteArray Chars(const QByteArray& text, int pos, int len) {
  // A start beyond the end gives an empty text, so a truncated setting yields short or empty
  // fields, which the range checks then refuse.
  if (pos < 1 || pos > text.size() || len <= 0) return QByteArray();
  return text.mid(pos - 1, len);
}

// Texts "lo" to "hi" of the same width, compared as texts.
bool InTextRange(const QByteArray& v, const char* lo, const char* hi) {
  // The length test is needed because texts compare character by character: "010" would otherwise
  // lie between "01" and "07".
  return v.size() == qsizetype(std::strlen(lo)) && v >= QByteArray(lo) && v <= QByteArray(hi);
}

// Padded with "0" on the left to width, or its last width characters.
QByteArray Fit(const QByteArray& field, int width) {
  // With width 2, "5" becomes "05", "123" becomes "23" and an empty field becomes "00".
  if (field.size() >= width) return field.right(width);
  return QByteArray(width - field.size(), '0') + field;
}

// The link baud code of Computer Link, Pelto Link and Parallel Link.
void TakeLinkBaud(const QByteArray& s, Port2Fields& f, int& code) {
  f.strPort2Baud = Chars(s, 5, 1);
  if (!InTextRange(f.strPort2Baud, "0", "3")) code = cePort2Baud;
}

void TakeCpuLink(const QByteArray& s, Port2Fields& f, int& code) {
  f.strPort2StNo = Chars(s, 3, 2);
  f.strCpuLinkSlaves = Chars(s, 5, 2);
  f.strCpuLinkContent = Chars(s, 7, 2);
  f.strCpuLinkRetry = Chars(s, 9, 2);
  f.strCpuLinkTimeOut = Chars(s, 11, 4);
  if (f.strPort2StNo == "00") {
    // Every master check runs; the last failing one leaves its code.
    if (!InTextRange(f.strCpuLinkSlaves, "01", "07")) code = cePort2CpuSlaveSt;
    if (!InTextRange(f.strCpuLinkContent, "01", "03")) code = cePort2CpuContent;
    // Retries run from 0 to 10. "0A" is tested by itself because a text range from "00" to "0A"
    // would also admit the characters that sort between "9" and "A".
    if (!(InTextRange(f.strCpuLinkRetry, "00", "09") || f.strCpuLinkRetry == "0A")) code = cePort2CpuRetries;
    const int timeOut = HexField(f.strCpuLinkTimeOut, 1, 4);
    // In units of 10 ms this allows 50 to 2550 ms.
    if (timeOut < 5 || timeOut > 255) code = cePort2CpuTimeOut;
  } else if (InTextRange(f.strPort2StNo, "01", "07")) {
    // A slave carries no master fields.
    f.strCpuLinkSlaves = "00";
    f.strCpuLinkContent = "00";
    f.strCpuLinkRetry = "00";
    f.strCpuLinkTimeOut = "0000";
  } else {
    code = cePort2CpuLinkStNo;
  }
}

// Indexed by baud number; the first three entries hold 0 because those numbers have no rate.
constexpr int kBaudOfNumber[] = {0, 0, 0, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400};

}  // namespace

int DecodeCommPort2(const QByteArray& setting, Port2Fields& f) {
  const QByteArray& s = setting;
  f.strCommPort2Read = s;
  f.strPort2Type = Chars(s, 1, 1);
  // The early returns leave all later fields as they were, so after an error code they may still
  // describe an earlier setting.
  if (f.strPort2Type == "0") return cePort2Missing;
  const bool rs232 = f.strPort2Type == "1";
  const bool rs485 = f.strPort2Type == "2";
  if (!rs232 && !rs485) return cePort2Type;
  f.strPort2App = Chars(s, 2, 1);
  // Past this check the application is exactly one character, which the at(0) below relies on.
  if (!Port2AppAccepted(f.strPort2Type, f.strPort2App)) return rs232 ? cePort2Rs232App : cePort2Rs485App;

  int code = 0;
  const char app = f.strPort2App.at(0);
  switch (app) {
    case '1':  // Computer Link: the station is not checked
      f.strPort2StNo = Chars(s, 3, 2);
      TakeLinkBaud(s, f, code);
      break;
    case '5':  // Pelto Link
      f.strPort2StNo = Chars(s, 3, 2);
      // The baud check follows, so when both the station and the baud code are bad, the baud error
      // is the one returned.
      if (HexField(s, 3, 2) < 1) code = cePort2PeltoStNo;
      TakeLinkBaud(s, f, code);
      break;
    case '6':  // Parallel Link: the mode is not checked
      f.strParallelMode = Chars(s, 3, 2);
      TakeLinkBaud(s, f, code);
      break;
    case '4':  // Non Protocol: nothing is checked
      f.strPort2Format = Chars(s, 3, 4);
      f.strPort2StartCh = Chars(s, 7, 2);
      f.strPort2StopCh = Chars(s, 9, 2);
      break;
    case '8': {  // Modbus
      f.strPort2Format = Chars(s, 3, 4);
      f.strPort2StNo = Chars(s, 7, 2);
      const int st = HexField(s, 7, 2);
      if (st < 1 || st > 247) {
        // The field gets a usable address, but the error code is still returned and
        // strCommPort2Read keeps the address as received.
        f.strPort2StNo = "01";
        code = rs485 ? cePort2Rs485ModbusStNo : cePort2Rs232ModbusStNo;
      }
      break;
    }
    case '2':  // CPU Link (RS-485 only)
      TakeCpuLink(s, f, code);
      break;
    default:  // "3" Modem and "7" FX Protocol carry nothing more
      break;
  }
  return code;
}

QByteArray BuildCommPort2Setting(const Port2Fields& f) {
  const QByteArray port = Fit(f.strPort2Type, 1);
  const QByteArray app = Fit(f.strPort2App, 1);
  QByteArray rest;
  switch (app.at(0)) {
    case '1':
    case '5':
      rest = Fit(f.strPort2StNo, 2) + Fit(f.strPort2Baud, 1);
      break;
    case '2':
      rest = Fit(f.strPort2StNo, 2);
      // Only a master writes its link fields. For a slave the zero padding at the end fills those
      // positions, whatever the fields still hold.
      if (rest == "00")
        rest += Fit(f.strCpuLinkSlaves, 2) + Fit(f.strCpuLinkContent, 2) + Fit(f.strCpuLinkRetry, 2) +
                Fit(f.strCpuLinkTimeOut, 4);
      break;
    case '4':
      rest = Fit(f.strPort2Format, 4) + Fit(f.strPort2StartCh, 2) + Fit(f.strPort2StopCh, 2);
      break;
    case '6':
      rest = Fit(f.strParallelMode, 2) + Fit(f.strPort2Baud, 1);
      break;
    case '8':
      rest = Fit(f.strPort2Format, 4) + Fit(f.strPort2StNo, 2);
      break;
    default:  // Modem, FX Protocol
      break;
  }
  // The longest rest is the CPU Link master's 2 + 2 + 2 + 2 + 4 = 12 characters, so the padding
  // count never goes below 0.
  return port + app + rest + QByteArray(kPort2SettingChars - 2 - rest.size(), '0');
}

bool Port2AppAccepted(const QByteArray& type, const QByteArray& app) {
  if (app.size() != 1) return false;
  if (type == "1") return QByteArray("1345678").contains(app.at(0));
  if (type == "2") return QByteArray("1245678").contains(app.at(0));
  return false;
}

QString Port2AppName(const QByteArray& app) {
  static const char* const names[] = {"Computer Link", "CPU Link",      "Modem",       "Non Protocol",
                                      "Pelto Link",    "Parallel Link", "FX Protocol", "Modbus"};
  if (app.size() == 1 && app.at(0) >= '1' && app.at(0) <= '8') return QString::fromLatin1(names[app.at(0) - '1']);
  return QString();
}

int Port2BaudNumber(int baud) {
  for (int n = 3; n <= 10; ++n)
    if (kBaudOfNumber[n] == baud) return n;
  return 0;
}

int Port2BaudOfNumber(int number) { return number >= 3 && number <= 10 ? kBaudOfNumber[number] : 0; }

QByteArray EncodePort2Format(const Port2SerialFormat& format) {
  int w = format.eightDataBits ? 1 : 0;
  if (format.parity == 1) w |= 2;
  if (format.parity == 2) w |= 6;
  if (format.twoStopBits) w |= 8;
  // For example, 8 data bits, even parity, two stop bits and 9600 baud (number 8) give 1 + 6 + 8 +
  // 80 hex = "008F".
  w |= Port2BaudNumber(format.baud) << 4;
  if (format.bit8) w |= 0x100;
  if (format.bit9) w |= 0x200;
  return QByteArray::number(w, 16).toUpper().rightJustified(4, '0');
}
