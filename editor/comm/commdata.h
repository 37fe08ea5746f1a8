// The editor's side of the command table: the data field of each request
// taken from the editor's globals, and the decoding of each good reply into
// them.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "editor/comm/commcommand.h"

struct Editor;

// The file-register setting as a state holds it in fields of the record's
// names (the link buffers ed.comm.nb, the document ed.doc), and the state
// set from a record.
template <class State>
FileRegSetting FileRegSettingOf(const State& st) {
  FileRegSetting s;
  s.intBmpUsed = st.intBmpUsed;
  s.intBmpArea[0] = st.intBmpArea[0];
  s.intBmpArea[1] = st.intBmpArea[1];
  s.intCommTabUsed = st.intCommTabUsed;
  s.intCommTabInst = st.intCommTabInst;
  s.intCommTabStart = st.intCommTabStart;
  s.intCommTabLen = st.intCommTabLen;
  return s;
}
template <class State>
void SetFileRegSetting(State& st, const FileRegSetting& s) {
  st.intBmpUsed = s.intBmpUsed;
  st.intBmpArea = {s.intBmpArea[0], s.intBmpArea[1]};
  st.intCommTabUsed = s.intCommTabUsed;
  st.intCommTabInst = s.intCommTabInst;
  st.intCommTabStart = s.intCommTabStart;
  st.intCommTabLen = s.intCommTabLen;
}

// Sets the control characters STX, ETX, ACK and NAK and marks the link ready
// to report failed transactions. Calling it again changes nothing.
void InitCommChars(Editor& ed);

// The request data of a command: arg1 is the sector, page, block, PLC byte
// address or bit number, arg2 the byte count of 50 and 60. Codes outside the
// table carry no data. Buffer entries outside their arrays are sent as FF
// bytes (FFFF words).
QByteArray CommandData(Editor& ed, const QByteArray& code, int16_t arg1, int16_t arg2);

// The complete request frame (without parity) for a command.
QByteArray BuildCommandFrame(Editor& ed, const QString& station, const QString& code, int16_t arg1, int16_t arg2);

// Stores the data of a good reply as the command table says, by the command
// code echoed in characters 4-5; arg1 is the page of 22 and the sector of 31,
// arg2 the count of 50. The reply to 13 runs the second-port checks, which
// may set intCommErr. Entries outside their arrays are not stored.
void DecodeReply(Editor& ed, const QByteArray& reply, int16_t arg1, int16_t arg2);

// The second-port checks of a reply to 13; sets ed.comm.port2 and, when a
// rule fails, intCommErr.
void DecodePort2Reply(Editor& ed, const QByteArray& reply);

// The program configuration record of the current program.
QByteArray CurrentPgmConfigRecord(Editor& ed);
