// ddeclient: talks to a DDE service from the command line, as a spreadsheet
// would.
//   ddeclient [--service NAME] topics
//   ddeclient [--service NAME] TOPIC request ITEM
//   ddeclient [--service NAME] TOPIC advise ITEM [COUNT]
//   ddeclient [--service NAME] TOPIC poke ITEM VALUE
//   ddeclient [--service NAME] TOPIC execute COMMAND
// request writes the item's data as it came (zero byte included) and a line
// feed. advise writes "linked" once the link stands, then one line
// "ITEM: TEXT" per update (the text up to its zero byte), and stops the link
// after COUNT updates (default: runs until the service, the topic or the
// item goes, and says which went). poke and
// execute write "acknowledged" or "not processed". Exit code 0 on success,
// 1 when the service refuses, 2 on bad usage.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "platform/dde/ddeclient.h"
#include "platform/dde/ddeml.h"

namespace {

int Usage() {
  std::fputs(
      "usage: ddeclient [--service NAME] topics\n"
      "       ddeclient [--service NAME] TOPIC request ITEM\n"
      "       ddeclient [--service NAME] TOPIC advise ITEM [COUNT]\n"
      "       ddeclient [--service NAME] TOPIC poke ITEM VALUE\n"
      "       ddeclient [--service NAME] TOPIC execute COMMAND\n",
      stderr);
  return 2;
}

void Out(const QByteArray& bytes) {
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
  std::fflush(stdout);
}

QByteArray UpToZero(const QByteArray& data) {
  const int zero = data.indexOf('\0');
  return zero < 0 ? data : data.left(zero);
}

int Fail(const QString& why) {
  std::fprintf(stderr, "ddeclient: %s\n", qPrintable(why));
  return 1;
}

// Why the updates of a link stopped, the one cause that applies: the item
// is no longer served (the conversation stands), the topic was removed (the
// service ends a topic's conversations with it), or the service ended.
QString WhyLinkEnded(const dde::Client& client, const QString& service, const QString& topic, const QString& item) {
  if (client.connected()) return QStringLiteral("no data for \"%1\"").arg(item);
  dde::Client probe;
  const std::optional<QStringList> topics = probe.topics(service);
  if (!topics) return QStringLiteral("the service ended");
  if (!topics->contains(topic, Qt::CaseInsensitive)) return QStringLiteral("the topic \"%1\" was removed").arg(topic);
  return QStringLiteral("the service ended the conversation");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QString service = QStringLiteral("Pellower");
  if (args.size() >= 2 && args[0] == "--service") {
    service = args[1];
    args = args.mid(2);
  }
  if (args.size() == 1 && args[0] == "topics") {
    dde::Client client;
    QString error;
    auto topics = client.topics(service, &error);
    if (!topics) return Fail(error.isEmpty() ? QStringLiteral("no topics") : error);
    for (const QString& t : *topics) Out(t.toLocal8Bit() + '\n');
    return 0;
  }
  if (args.size() < 3) return Usage();
  const QString topic = args[0], command = args[1], item = args[2];
  dde::Client client;
  QString error;
  if (!client.connect(service, topic, &error)) return Fail(error);
  if (command == "request" && args.size() == 3) {
    auto data = client.request(item, dde::CF_TEXT);
    if (!data) return Fail(QStringLiteral("no data for \"%1\"").arg(item));
    Out(*data + '\n');
    return 0;
  }
  if (command == "advise" && args.size() <= 4) {
    bool ok = true;
    const int count = args.size() == 4 ? args[3].toInt(&ok) : -1;
    if (!ok || count == 0 || count < -1) return Usage();
    if (!client.adviseStart(item, dde::CF_TEXT)) return Fail(QStringLiteral("no link to \"%1\"").arg(item));
    Out("linked\n");
    for (int got = 0; count < 0 || got < count; ++got) {
      // Waits for the next update; the conversation ending ends the wait.
      std::optional<dde::Client::AdviseData> d;
      while (!(d = client.nextAdvise(60000))) {
        if (!client.request(item, dde::CF_TEXT)) return Fail(WhyLinkEnded(client, service, topic, item));
      }
      Out(d->item.toLocal8Bit() + ": " + UpToZero(d->data) + '\n');
    }
    client.adviseStop(item, dde::CF_TEXT);
    return 0;
  }
  if ((command == "poke" && args.size() == 4) || (command == "execute" && args.size() == 3)) {
    const uint32_t flags = command == "poke" ? client.poke(item, dde::CF_TEXT, args[3].toLocal8Bit() + '\0')
                                             : client.execute(item.toLocal8Bit() + '\0');
    Out(flags & dde::DDE_FACK ? "acknowledged\n" : "not processed\n");
    return flags & dde::DDE_FACK ? 0 : 1;
  }
  return Usage();
}
