// A client of a DDE service: one conversation on one topic, over the local
// socket of the service. Calls wait for the server's answer (a time-out only
// guards against a server that has gone); advise data that arrives in
// between is kept for nextAdvise.
#pragma once

#include <QByteArray>
#include <QLocalSocket>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/dde/ddewire.h"

namespace dde {

class Client {
 public:
  struct AdviseData {
    QString item;
    uint32_t fmt = 0;
    QByteArray data;
  };

  explicit Client(int guardMs = 10000) : guardMs_(guardMs) {}

  // Opens a conversation on a topic of a service. False with a reason.
  bool connect(const QString& service, const QString& topic, QString* error = nullptr);
  // The topics a service offers (a wild connect); nullopt when it answers none.
  std::optional<QStringList> topics(const QString& service, QString* error = nullptr);
  void disconnect();
  // The conversation stands (the server has not ended it).
  bool connected() const { return socket_.state() == QLocalSocket::ConnectedState; }

  // The data of an item; nullopt when the server has none.
  std::optional<QByteArray> request(const QString& item, uint32_t fmt);
  bool adviseStart(const QString& item, uint32_t fmt);
  bool adviseStop(const QString& item, uint32_t fmt);
  // The server's answer flags (DDE_FACK when it took the data).
  uint32_t poke(const QString& item, uint32_t fmt, const QByteArray& data);
  uint32_t execute(const QByteArray& command);

  // The next advise of a linked item, waiting up to waitMs for it.
  std::optional<AdviseData> nextAdvise(int waitMs);

 private:
  std::optional<wire::Message> ask(wire::Message m);
  bool open(const QString& service, QString* error);
  bool link(uint8_t op, const QString& item, uint32_t fmt);
  bool readSome(int waitMs);

  int guardMs_;
  QLocalSocket socket_;
  QByteArray buffer_;
  uint32_t seq_ = 0;
  std::deque<AdviseData> advises_;
};

}  // namespace dde
