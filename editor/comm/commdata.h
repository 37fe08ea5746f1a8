// The editor's side of the command table: the data field of each request
// taken from the editor's globals, and the decoding of each good reply into
// them.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "protocol/commcommand.h"

struct Editor;
struct FileRegSetting;
struct PlcAreaState;

// Sets the control characters STX, ETX, ACK and NAK and marks the link ready
// to report failed transactions. Calling it again changes nothing.
void InitCommChars(Editor& ed);

// The request data of a command: arg1 is the sector, page, block, PLC byte
// address or bit number, arg2 the byte count of 50 and 60, writeData the
// bytes of 60 as hex text. Codes outside the table carry no data. Buffer
// entries outside their arrays are sent as FF bytes (FFFF words).
QByteArray CommandData(Editor& ed, const QByteArray& code, int16_t arg1, int16_t arg2,
                       const QByteArray& writeData = QByteArray());

// The complete request frame (without parity) for a command.
QByteArray BuildCommandFrame(Editor& ed, const QString& station, const QString& code, int16_t arg1, int16_t arg2,
                             const QByteArray& writeData = QByteArray());

// What the decoding of a good reply gives: the arg2 bytes a memory read (50)
// brought (nothing for other commands), and the code of the second-port
// checks of a reply to 13 (0 when they pass, and for other commands).
struct DecodedReply {
  int16_t port2Code = 0;
  std::vector<uint8_t> bytes;
};
// Stores the data of a good reply as the command table says, by the command
// code echoed in characters 4-5; arg1 is the page of 22 and the sector of 31,
// arg2 the count of 50. Entries outside their arrays are not stored.
DecodedReply DecodeReply(Editor& ed, const QByteArray& reply, int16_t arg1, int16_t arg2);

// The second-port checks of a reply to 13: sets ed.plcSettings.port2 and
// returns the code of the first rule that fails (0 when none does).
int16_t DecodePort2Reply(Editor& ed, const QByteArray& reply);

// The bitmap-area and link-table settings that sector 367 carries, taken
// from the area state and stored back into it.
FileRegSetting FileRegSettingOf(const PlcAreaState& m);
void StoreFileRegSetting(PlcAreaState& m, const FileRegSetting& s);

// The program configuration record of the current program.
QByteArray CurrentPgmConfigRecord(Editor& ed);
