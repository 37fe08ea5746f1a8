// The oracle of Wexcombe's request gathering: everything it passes to the
// PLC is, request by request, what the editor can send. Each request is
// built again from its fields by the protocol's builders (BuildCommandFrame,
// BuildRemotePortMsg) and must give back its very bytes, plain or with the
// software parity of every byte; its station two upper-case hex digits, its
// command one of the link's table, its data and body printable; no longer
// than the longest request. The property test of bridgecore_test.cpp and
// the fuzz target "gatherer" ask it.
#pragma once

#include <QByteArray>
#include <string>

#include "bridge/bridgecore.h"
#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"
#include "protocol/remoteportmsg.h"

namespace bridgetest {

inline bool PrintableText(const QByteArray& text) {
  for (char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

// Empty when every byte of passed belongs to a request the editor can send;
// else what is wrong with the first that does not, and where it starts.
inline std::string BadRequestIn(const QByteArray& passed) {
  qsizetype at = 0;
  while (at < passed.size()) {
    const QByteArray rest = passed.mid(at);
    QByteArray plain = rest;
    for (char& c : plain) c = static_cast<char>(c & 0x7F);
    const auto fail = [&](const char* why) {
      return std::string(why) + " at byte " + std::to_string(at) + ": " + rest.left(40).toHex(' ').toStdString();
    };
    QByteArray rebuilt;
    if (plain.at(0) == kSTX) {
      CommFrame f;
      int used = 0;
      if (ParseCommandFrame(plain, f, used) != FrameParse::Ok) return fail("no whole frame with its checksum");
      const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
      if (f.station.size() != 2 || !hex(f.station[0]) || !hex(f.station[1])) return fail("a station that is no hex");
      if (!FindCommCommand(f.command)) return fail("a command outside the table");
      if (!PrintableText(f.data)) return fail("data that is not printable");
      rebuilt = BuildCommandFrame(f.station, f.command, f.data);
    } else if (plain.at(0) == kSOH) {
      const qsizetype eot = plain.indexOf(kEOT);
      if (eot < 0 || plain.size() < eot + 3) return fail("no whole message");
      const QByteArray body = plain.mid(1, eot - 1);
      if (!PrintableText(body)) return fail("a body that is not printable");
      rebuilt = BuildRemotePortMsg(body);
    } else {
      return fail("no request starts here");
    }
    if (rebuilt.size() > bridge::RequestGatherer::kMaxBytes) return fail("longer than the longest request");
    const QByteArray sent = rest.left(rebuilt.size());
    if (sent != rebuilt && sent != bridge::ProcParityTx(rebuilt)) return fail("not the bytes the builder gives");
    at += rebuilt.size();
  }
  return std::string();
}

}  // namespace bridgetest
