// The messages of a conversation on its local socket: a 32-bit length and
// the fields of one message. Server and client read and write them here only.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

class QIODevice;

namespace dde::wire {

enum Op : uint8_t {
  Connect = 1,      // text1 service, text2 topic (empty: wild connect)
  Request = 2,      // text2 item, fmt
  AdviseStart = 3,  // text2 item, fmt
  AdviseStop = 4,   // text2 item, fmt
  Poke = 5,         // text2 item, fmt, data
  Execute = 6,      // data
  Reply = 7,        // seq of the asked message, result, data
  Advise = 8,       // server to client: text2 item, fmt, data
};

struct Message {
  uint8_t op = 0;
  uint32_t seq = 0;
  QString text1;
  QString text2;
  uint32_t fmt = 0;
  uint32_t result = 0;
  QByteArray data;
};

QByteArray Encode(const Message& m);
// Takes one whole message off the front of buffer; nothing while it is
// incomplete. A malformed or oversized message sets bad.
std::optional<Message> Take(QByteArray& buffer, bool* bad);

}  // namespace dde::wire
