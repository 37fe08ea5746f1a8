// Remote port-setting messages between the editor and the connecting
// bridge over the TCP link: SOH, a body of fields separated by ",", EOT and
// the frame checksum of everything from the SOH through the EOT. Field 0 is
// the message code, which every answer repeats:
//   "01"                       list the serial ports the bridge can open;
//                              answer "01,1,3" (no ports: "01")
//   "02"                       report the port and its line settings;
//                              answer "02,2,19200,e,7,1"
//   "03,COM 3,4800,None,8,2"   set port and line settings; answer "03,0"
#pragma once

#include <QByteArray>
#include <QList>

inline constexpr char kSOH = 1;
inline constexpr char kEOT = 4;

// The message codes.
inline constexpr char kRemoteListPorts[] = "01";
inline constexpr char kRemoteReadSettings[] = "02";
inline constexpr char kRemoteSetSettings[] = "03";

// The whole message of a body.
QByteArray BuildRemotePortMsg(const QByteArray& body);
// True when the chunk is one whole message: SOH first, EOT third from the
// end and the checksum of SOH through EOT in the last two characters. A
// chunk shorter than four characters is no message.
bool IsRemotePortMsg(const QByteArray& chunk);
// The length of the message at the front of bytes (SOH first, bit 7 of
// every byte cleared): through its EOT and the two checksum characters
// after it; 0 while those have not all come.
int RemotePortMsgLength(const QByteArray& bytes);
// True when the chunk is one whole message whose body is of printable
// characters, as the editor sends it.
bool IsWellFormedRemotePortMsg(const QByteArray& chunk);
// The body of a message (between SOH and EOT); empty when it is none.
QByteArray RemotePortMsgBody(const QByteArray& message);
// The body's fields, each trimmed of blanks.
QList<QByteArray> RemotePortMsgFields(const QByteArray& body);
