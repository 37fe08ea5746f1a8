// Reporting of a failed link transaction: the message of the link error
// code, the reopening of a serial port, the fall-back to the PC port dialog.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

struct Editor;
class LinkPort;

// Called once per failed transaction, after its retries, with the link
// error code of its last attempt and the reply text that came.
void Handle_CommErr(Editor& ed, LinkPort& port, int16_t code, const QByteArray& reply);

// The text of a two-character PLC error code; empty for codes without one.
QString PlcErrText(const QString& plcCode);
// The text of a second-port code (144 to 155, 256); empty for any other.
QString PortErrText(int code);
// The text of a link error code on a serial link (serialLink) or a socket
// link; 128 takes the PLC code of plcCode. Codes without a text of their own
// (PLC codes such as "28" and "31", the baud code 257) get a general text
// that names the code, so no failure is reported with an empty box.
QString CommErrText(int code, bool serialLink, const QString& plcCode);
