// The second serial port's setting: one text of 14 characters that the PLC
// sends in its reply to command 13 and takes as the data of command 14. This
// is its one codec: the reply decoder of 13 takes a setting apart with
// DecodeCommPort2, the second-port dialog builds the text to send with
// BuildCommPort2Setting and packs the serial format word with
// EncodePort2Format.
//
// Layout (positions from 1; hex fields upper-case, most significant digit
// first, padded with "0"; unused positions hold "0"):
//   1      port type: "0" no (working) port, "1" RS-232, "2" RS-485
//   2      application digit, "1" to "8" (Port2AppName)
//   3..14  by application:
//     "1" Computer Link, "5" Pelto Link: 3-4 station (2 hex), 5 link baud
//         code, 6-14 zeros
//     "2" CPU Link master (station "00"): 3-4 "00", 5-6 slaves, 7-8 transfer
//         range mode, 9-10 retries (2 hex each), 11-14 time-out (4 hex, 10 ms)
//     "2" CPU Link slave (station "01".."07"): 3-4 station, 5-14 zeros
//     "3" Modem, "7" FX Protocol: 3-14 zeros
//     "4" Non Protocol: 3-6 serial format word, 7-8 start character, 9-10
//         end character (2 hex each), 11-14 zeros
//     "6" Parallel Link: 3-4 link mode, 5 link baud code, 6-14 zeros
//     "8" Modbus: 3-6 serial format word, 7-8 station address, 9-14 zeros
// Link baud codes: "0" 19200, "1" 38400, "2" 9600, "3" 4800.
//
// Plain procedures on byte texts, no editor state.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

inline constexpr int kPort2SettingChars = 14;

// The decoded fields of a setting, one text each. A field that the
// application of a setting does not carry keeps what it held, so switching
// applications in the dialog finds the last values again. All are empty until
// the first read or the first use of the dialog.
struct Port2Fields {
  QByteArray strPort2Type;       // character 1
  QByteArray strPort2App;        // character 2
  QByteArray strPort2StNo;       // station (Computer, Pelto, CPU Link) or Modbus address, 2 hex
  QByteArray strPort2Baud;       // link baud code, 1 character (Computer, Pelto, Parallel Link)
  QByteArray strCpuLinkSlaves;   // CPU Link master: number of slaves, 2 hex
  QByteArray strCpuLinkContent;  // transfer range mode, 2 hex
  QByteArray strCpuLinkRetry;    // retry count, 2 hex
  QByteArray strCpuLinkTimeOut;  // time-out in 10 ms, 4 hex
  QByteArray strPort2Format;     // serial format word, 4 hex (Non Protocol, Modbus)
  QByteArray strPort2StartCh;    // Non Protocol start character code, 2 hex
  QByteArray strPort2StopCh;     // Non Protocol end character code, 2 hex
  QByteArray strParallelMode;    // Parallel Link mode, 2 characters
  QByteArray strCommPort2Read;   // the 14 characters of the last reply to 13, unchanged
};

// Takes a setting apart into the fields and judges it. Returns 0 when it
// passes, else the link error code of the last failed check (a later check
// overwrites an earlier code): 256 no port, 144 bad port type, 145 / 146 an
// application the RS-232 / RS-485 port does not take, 147 Pelto station 0,
// 148 CPU Link station above 7, 150 to 153 CPU Link master fields, 154 / 155
// Modbus address outside 1..247 on RS-232 / RS-485 (the field becomes "01"),
// 257 a link baud code other than "0".."3". strCommPort2Read takes the
// setting whatever the verdict. A CPU Link slave's master fields become
// "00", "00", "00", "0000" without a code.
int DecodeCommPort2(const QByteArray& setting, Port2Fields& f);

// The 14 characters of the setting the fields describe, by the layout above;
// the port and application digits are strPort2Type and strPort2App. A field
// shorter or longer than its width is padded with "0" on the left or cut to
// its last characters, so the text is always 14 characters long; an unknown
// application gives its two digits and 12 zeros.
QByteArray BuildCommPort2Setting(const Port2Fields& f);

// True when the port type ("1" RS-232, "2" RS-485) accepts the application
// digit: RS-232 takes 1, 3, 4, 5, 6, 7, 8; RS-485 takes 1, 2, 4, 5, 6, 7, 8.
bool Port2AppAccepted(const QByteArray& type, const QByteArray& app);

// The name of an application digit: "1" "Computer Link" ... "8" "Modbus";
// anything else "".
QString Port2AppName(const QByteArray& app);

// The serial format word of Non Protocol and Modbus.
struct Port2SerialFormat {
  bool eightDataBits = true;   // bit 0
  int parity = 0;              // 0 none, 1 odd (value 2), 2 even (value 6) in bits 1-2
  bool twoStopBits = false;    // bit 3
  int baud = 9600;             // bits 4-7: 3 = 300 ... 10 = 38400
  bool bit8 = false;           // Non Protocol: start character used; Modbus: ASCII mode
  bool bit9 = false;           // Non Protocol: end character used; Modbus: always 0
};
// The four hex digits of a format; a baud rate without a number gives 0 in
// bits 4-7.
QByteArray EncodePort2Format(const Port2SerialFormat& format);
// The baud number (3..10) of a rate, 0 when it has none; and back (0 for a
// number without a rate).
int Port2BaudNumber(int baud);
int Port2BaudOfNumber(int number);
