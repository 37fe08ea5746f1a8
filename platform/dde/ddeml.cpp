/*
 * Serves DDE conversations by turning socket frames into calls of an instance's callback.
 * NameService listens on the service's socket, Accept waits for the first frame of a client of the
 * right user, and Connect makes a numbered conversation of it. Later frames go one by one through
 * Transaction, which answers them. PostAdvise works the other way: it asks the callback for data
 * and sends it to linked clients. Signal handlers keep ids instead of conversation pointers and
 * look them up on each run, since a callback may have ended the conversation or the instance. The
 * table of instances has no lock.
 */
#include "platform/dde/ddeml.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtEndian>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dde/ddewire.h"

namespace dde {

namespace {

// An item in one format that a client wants updates for. Ordering by item and then format lets an
// item be linked in several formats, while a repeated link stays one set entry.
struct Link {
  QString item;  // lower case
  uint32_t fmt = 0;
  bool operator<(const Link& o) const { return item != o.item ? item < o.item : fmt < o.fmt; }
};

// Holds one reference to each of its two string handles, which EndConversation gives back. The
// buffer keeps the bytes of a frame that is not yet complete.
struct Conversation {
  QPointer<QLocalSocket> socket;
  QByteArray buffer;
  Hsz service = 0;
  Hsz topic = 0;
  std::set<Link> links;
};

// The text keeps the spelling of its first creation; the entry goes when refs reaches 0.
struct StringEntry {
  QString text;
  int refs = 0;
};

// One server with its own handles. The counters start at 1, which leaves 0 to mean no handle;
// strings and stringByKey must change together.
struct Instance {
  uint32_t id = 0;
  Callback callback;
  std::map<Hsz, StringEntry> strings;
  std::map<QString, Hsz> stringByKey;  // lower-case text -> handle
  Hsz nextString = 1;
  std::map<HDdeData, QByteArray> data;
  HDdeData nextData = 1;
  std::unique_ptr<QLocalServer> server;
  Hsz service = 0;
  std::map<HConv, Conversation> conversations;
  HConv nextConv = 1;
  // Sockets that have not yet asked for a conversation.
  std::map<QLocalSocket*, QByteArray> pending;
};

std::map<uint32_t, std::unique_ptr<Instance>>& Instances() {
  static std::map<uint32_t, std::unique_ptr<Instance>> instances;
  return instances;
}

Instance* Find(uint32_t inst) {
  auto it = Instances().find(inst);
  return it == Instances().end() ? nullptr : it->second.get();
}

std::function<void(const QByteArray&)>& DebugSink() {
  static std::function<void(const QByteArray&)> sink;
  return sink;
}

void Send(QLocalSocket* socket, const wire::Message& m) {
  if (socket && socket->state() == QLocalSocket::ConnectedState) socket->write(wire::Encode(m));
}

// Echoes the asker's seq, by which Client::ask knows its own reply.
void Answer(QLocalSocket* socket, const wire::Message& asked, uint32_t result, const QByteArray& data = {}) {
  wire::Message reply;
  reply.op = wire::Reply;
  reply.seq = asked.seq;
  reply.result = result;
  reply.data = data;
  Send(socket, reply);
}

// Takes the bytes of a data handle that the callback returned, and frees it.
std::optional<QByteArray> TakeData(Instance* in, uintptr_t handle) {
  auto it = in->data.find(HDdeData(handle));
  // A known handle without bytes gives an empty array, so an empty answer differs from none.
  if (handle == 0 || it == in->data.end()) return std::nullopt;
  QByteArray bytes = it->second;
  in->data.erase(it);
  return bytes;
}

// Without a callback the result is 0, which reads as a refusal or as no data.
uintptr_t Call(Instance* in, uint32_t type, uint32_t fmt, HConv conv, Hsz hsz1, Hsz hsz2, HDdeData data = 0) {
  return in->callback ? in->callback(type, fmt, conv, hsz1, hsz2, data, 0, 0) : 0;
}

void EndConversation(uint32_t inst, HConv conv, bool tellCallback) {
  Instance* in = Find(inst);
  if (!in) return;
  auto it = in->conversations.find(conv);
  if (it == in->conversations.end()) return;
  // Taken out of the map before the callback runs, so a callback that calls Disconnect for this
  // conversation finds nothing and cannot end it twice. The string handles are freed only
  // afterwards, because the callback is given them.
  Conversation c = std::move(it->second);
  in->conversations.erase(it);
  if (tellCallback) Call(in, XTYP_DISCONNECT, 0, conv, c.topic, c.service);
  FreeStringHandle(inst, c.topic);
  FreeStringHandle(inst, c.service);
  if (c.socket) {
    // The handlers go first, or closing the socket would lead back here through the disconnected
    // signal. Deletion is put off because this may run inside one of the socket's own signals.
    c.socket->disconnect();
    c.socket->disconnectFromServer();
    c.socket->deleteLater();
  }
}

void Transaction(uint32_t inst, HConv conv, const wire::Message& m) {
  Instance* in = Find(inst);
  if (!in) return;
  auto it = in->conversations.find(conv);
  if (it == in->conversations.end()) return;
  QLocalSocket* socket = it->second.socket;
  const Hsz topic = it->second.topic;
  // Held until the transaction ends, so that the callback can query the text; 0 when the message
  // names no item.
  Hsz item = CreateStringHandle(inst, m.text2);
  switch (m.op) {
    case wire::Request: {
      auto bytes = TakeData(in, Call(in, XTYP_REQUEST, m.fmt, conv, topic, item));
      Answer(socket, m, bytes ? 1 : 0, bytes.value_or(QByteArray()));
      break;
    }
    case wire::AdviseStart: {
      const bool ok = Call(in, XTYP_ADVSTART, m.fmt, conv, topic, item) != 0;
      in = Find(inst);
      // The callback may have ended the conversation, so it is looked up again before the link is
      // recorded.
      auto again = in ? in->conversations.find(conv) : decltype(it){};
      if (ok && in && again != in->conversations.end()) again->second.links.insert({m.text2.toLower(), m.fmt});
      Answer(socket, m, ok ? 1 : 0);
      break;
    }
    case wire::AdviseStop: {
      // A link that is not held is answered with 0, and the callback is not asked.
      if (it->second.links.erase({m.text2.toLower(), m.fmt}) == 0) {
        Answer(socket, m, 0);
        break;
      }
      Call(in, XTYP_ADVSTOP, m.fmt, conv, topic, item);
      Answer(socket, m, 1);
      break;
    }
    case wire::Poke:
    case wire::Execute: {
      // The handle is lent to the callback and freed after the call; the callback's flags become
      // the client's result.
      HDdeData data = CreateDataHandle(inst, m.data, m.op == wire::Poke ? item : 0, m.fmt);
      const uint32_t type = m.op == wire::Poke ? XTYP_POKE : XTYP_EXECUTE;
      const uintptr_t flags = Call(in, type, m.fmt, conv, topic, m.op == wire::Poke ? item : 0, data);
      if (Find(inst)) FreeDataHandle(inst, data);
      Answer(socket, m, uint32_t(flags));
      break;
    }
    default:
      // An unknown operation is answered too, so the client does not wait for its time-out.
      Answer(socket, m, 0);
      break;
  }
  if (Find(inst)) FreeStringHandle(inst, item);
}

// A client's first message: a connect to a topic, or a wild connect that
// lists the topics and ends.
void Connect(uint32_t inst, QLocalSocket* socket, const wire::Message& m, const QByteArray& rest) {
  Instance* in = Find(inst);
  if (!in || m.op != wire::Connect) {
    Answer(socket, m, 0);
    return;
  }
  Hsz service = CreateStringHandle(inst, m.text1);
  if (CmpStringHandles(inst, service, in->service) != 0) {
    FreeStringHandle(inst, service);
    Answer(socket, m, 0);
    return;
  }
  if (m.text2.isEmpty()) {
    auto bytes = TakeData(in, Call(in, XTYP_WILDCONNECT, 0, 0, 0, service));
    QStringList topics;
    if (bytes) {
      // Each topic takes 8 bytes, two little-endian 32-bit handles. With 20 bytes the loop reads
      // at 0 and 8 and stops at 16, since 16 + 8 > 20; a pair of zeros ends it sooner.
      for (int at = 0; at + 8 <= bytes->size(); at += 8) {
        const auto s = qFromLittleEndian<uint32_t>(bytes->constData() + at);
        const auto t = qFromLittleEndian<uint32_t>(bytes->constData() + at + 4);
        if (s == 0 && t == 0) break;
        topics << QueryString(inst, t);
      }
    }
    FreeStringHandle(inst, service);
    // An empty list is still a success, result 1 without text; only a callback that returns no
    // data gives 0.
    Answer(socket, m, bytes ? 1 : 0, topics.join('\t').toUtf8());
    return;
  }
  Hsz topic = CreateStringHandle(inst, m.text2);
  if (Call(in, XTYP_CONNECT, 0, 0, topic, service) == 0 || !Find(inst)) {
    // If the callback ended the instance, its string handles went with it.
    if (Find(inst)) {
      FreeStringHandle(inst, topic);
      FreeStringHandle(inst, service);
    }
    Answer(socket, m, 0);
    return;
  }
  // From here the conversation owns the references to service and topic, so this path does not
  // free them.
  const HConv conv = in->nextConv++;
  Conversation& c = in->conversations[conv];
  c.socket = socket;
  c.service = service;
  c.topic = topic;
  c.buffer = rest;
  // The number doubles as the result of the connect. The conversation is already in the map, so
  // the callback can use conv during the confirm call, for example with QueryConvInfo.
  Answer(socket, m, conv);
  Call(in, XTYP_CONNECT_CONFIRM, 0, conv, topic, service);
  // Removes the handler set by Accept, which would take later frames for a first message.
  QObject::disconnect(socket, &QLocalSocket::readyRead, nullptr, nullptr);
  QObject::connect(socket, &QLocalSocket::readyRead, socket, [inst, conv] {
    Instance* in = Find(inst);
    if (!in) return;
    auto it = in->conversations.find(conv);
    if (it == in->conversations.end()) return;
    it->second.buffer += it->second.socket->readAll();
    for (;;) {
      // Looked up anew for each frame, since the transaction before it may have ended the
      // conversation or the instance.
      Instance* now = Find(inst);
      if (!now) return;
      auto c = now->conversations.find(conv);
      if (c == now->conversations.end()) return;
      bool bad = false;
      auto m = wire::Take(c->second.buffer, &bad);
      if (bad) {
        // After a broken frame the start of the next one cannot be found, so the conversation
        // ends.
        EndConversation(inst, conv, true);
        return;
      }
      if (!m) return;
      Transaction(inst, conv, *m);
    }
  });
  QObject::connect(socket, &QLocalSocket::disconnected, socket,
                   [inst, conv] { EndConversation(inst, conv, true); });
  // Messages that came with the connect are served next.
  if (!rest.isEmpty()) QTimer::singleShot(0, socket, [socket] { emit socket->readyRead(); });
}

void Accept(uint32_t inst) {
  Instance* in = Find(inst);
  if (!in || !in->server) return;
  while (QLocalSocket* socket = in->server->nextPendingConnection()) {
    // Only this user's own clients are served.
    if (PeerUid(socket->socketDescriptor()) != std::optional<uint32_t>(ExpectedPeerUid())) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // Shared with the handler so that bytes last from one signal to the next, as a first frame may
    // come in parts.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [inst, socket, buffer] {
      *buffer += socket->readAll();
      bool bad = false;
      auto m = wire::Take(*buffer, &bad);
      if (bad) {
        socket->disconnectFromServer();
        return;
      }
      if (m) Connect(inst, socket, *m, *buffer);
    });
    // Covers clients that leave before they have a conversation, which EndConversation does not
    // reach.
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  }
}

}  // namespace

uint32_t Initialize(Callback callback) {
  static uint32_t next = 1;
  auto in = std::make_unique<Instance>();
  in->id = next++;
  in->callback = std::move(callback);
  const uint32_t id = in->id;
  Instances()[id] = std::move(in);
  return id;
}

bool Uninitialize(uint32_t inst) {
  Instance* in = Find(inst);
  if (!in) return false;
  std::vector<HConv> convs;
  // The ids are copied first because EndConversation erases from the map walked here.
  for (auto& [conv, c] : in->conversations) convs.push_back(conv);
  for (HConv conv : convs) EndConversation(inst, conv, false);
  if (Find(inst) && Find(inst)->server) Find(inst)->server->close();
  Instances().erase(inst);
  return true;
}

namespace {

// One override serves the peer checks and the folder checks alike, as both read it through
// ExpectedPeerUid.
std::optional<uint32_t>& ExpectedUidOverride() {
  static std::optional<uint32_t> uid;
  return uid;
}

// A folder only this user can enter: a real directory (no link), owned by
// the user, with no rights for anyone else.
bool IsPrivateFolder(const QString& path, QString* why) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
    if (why) *why = path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    if (why) *why = path + QStringLiteral(" is not a folder");
    return false;
  }
  if (st.st_uid != ExpectedPeerUid()) {
    if (why) *why = path + QStringLiteral(" belongs to another user");
    return false;
  }
  // Any right for group or others disqualifies: 0700 & 077 is 0, while 0750 & 077 leaves 050.
  if ((st.st_mode & 077) != 0) {
    if (why) *why = path + QStringLiteral(" is open to other users");
    return false;
  }
  return true;
}

}  // namespace

uint32_t ExpectedPeerUid() { return ExpectedUidOverride().value_or(static_cast<uint32_t>(::geteuid())); }

void SetExpectedPeerUid(std::optional<uint32_t> uid) { ExpectedUidOverride() = uid; }

// Asks the kernel for the peer's credentials. A failure gives nullopt, which differs from every
// expected uid, so Accept and Client::open refuse such a peer.
std::optional<uint32_t> PeerUid(qintptr descriptor) {
  struct ucred cred {};
  socklen_t size = sizeof cred;
  if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0) return std::nullopt;
  return static_cast<uint32_t>(cred.uid);
}

namespace {

// A home folder of the user's own: a folder the user owns and no one else
// may write into, so that no other user can make anything in it first.
bool IsOwnHome(const QString& path) {
  // Others may read here, unlike in IsPrivateFolder: 0755 & 022 is 0, but 0775 & 022 leaves 020.
  // stat follows links, so a home reached through one qualifies.
  struct stat st {};
  return !path.isEmpty() && QDir::isAbsolutePath(path) && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
         S_ISDIR(st.st_mode) && st.st_uid == ExpectedPeerUid() && (st.st_mode & 022) == 0;
}

// The user's home: $HOME when it is the user's own, else the home that the
// user database gives. Server and clients of one user find the same one.
QString OwnHome(QString* why) {
  const QString env = qEnvironmentVariable("HOME");
  if (IsOwnHome(env)) return QDir::cleanPath(env);
  const struct passwd* pw = ::getpwuid(ExpectedPeerUid());
  // Copied into a QString at once, as a later getpwuid call may overwrite the record.
  const QString listed = pw && pw->pw_dir ? QFile::decodeName(pw->pw_dir) : QString();
  if (IsOwnHome(listed)) return QDir::cleanPath(listed);
  if (why) *why = QStringLiteral("no home folder of this user's own (%1)").arg(listed.isEmpty() ? env : listed);
  return QString();
}

}  // namespace

QString ServiceFolder(QString* why) {
  const QString chosen = qEnvironmentVariable("KELVO_DDE_DIR");
  if (!chosen.isEmpty()) return chosen;
  // The user's runtime folder, when it is the user's own as it should be.
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  // No reason is collected, because a failure here only leads on to the home folder.
  if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && IsPrivateFolder(runtime, nullptr)) return runtime;
  // Else a folder made for the user only in the user's home, where no other
  // user can take the name first (as anyone can in the shared temporary
  // folder); one that was opened to others is not used.
  const QString home = OwnHome(why);
  if (home.isEmpty()) return QString();
  const QString own = home + QStringLiteral("/.kelvo-dde");
  ::mkdir(QFile::encodeName(own).constData(), 0700);
  // The result of mkdir is not needed: an existing folder will do if it passes, and a folder that
  // could not be made fails here with a reason.
  if (!IsPrivateFolder(own, why)) return QString();
  return own;
}

QString SocketNameOf(const QString& service, QString* why) {
  const QString folder = ServiceFolder(why);
  if (folder.isEmpty()) return QString();
  // Lower case makes socket names match as string handles do: "Demo" and "DEMO" both give
  // kelvo-dde-demo.
  return QDir(folder).filePath("kelvo-dde-" + service.toLower());
}

QString ServiceUnavailable(const QString& service, QString* socketName) {
  QString why;
  const QString name = SocketNameOf(service, &why);
  if (socketName) *socketName = name;
  if (name.isEmpty()) return why.isEmpty() ? QStringLiteral("no folder of this user's own") : why;
  // A socket left by a server that ended is in nobody's way; a live server
  // of the same name keeps it.
  QLocalSocket probe;
  probe.connectToServer(name);
  if (probe.waitForConnected(500)) return QStringLiteral("another server holds it (%1)").arg(name);
  return QString();
}

bool NameService(uint32_t inst, Hsz service, bool unregister) {
  Instance* in = Find(inst);
  if (!in) return false;
  if (unregister) {
    // New clients are refused; the conversations held go on until they end.
    if (in->server) in->server->close();
    // Conversations hold references of their own, so the text of the name lasts for them.
    FreeStringHandle(inst, in->service);
    in->service = 0;
    return true;
  }
  const QString name = QueryString(inst, service);
  // An empty name covers handle 0 and unknown handles as well. An instance listens under one name
  // at a time.
  if (name.isEmpty() || (in->server && in->server->isListening())) return false;
  QString socketName;
  const QString why = ServiceUnavailable(name, &socketName);
  if (!why.isEmpty()) {
    OutputDebugText("NameService(" + name.toUtf8() + "): " + why.toUtf8() + "\r\n");
    return false;
  }
  // Must come after the probe, since it deletes the socket file and would cut new clients off from
  // a live server. Without it, a leftover file would make listen fail.
  QLocalServer::removeServer(socketName);
  // Made once and kept when the name is withdrawn, so newConnection is connected only once. The
  // access option has to be set before listen creates the socket.
  if (!in->server) {
    in->server = std::make_unique<QLocalServer>();
    in->server->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(in->server.get(), &QLocalServer::newConnection, in->server.get(), [inst] { Accept(inst); });
  }
  if (!in->server->listen(socketName)) {
    OutputDebugText("NameService(" + name.toUtf8() + "): " + in->server->errorString().toUtf8() + "\r\n");
    return false;
  }
  // Set only once listening works. The instance takes its own reference, so the caller may free
  // the handle it passed.
  in->service = CreateStringHandle(inst, name);
  return true;
}

// Texts that differ only in case share a handle: "Prices" makes one with refs 1, "PRICES" then
// returns it with refs 2, and QueryString still gives "Prices". Each successful call needs a
// FreeStringHandle of its own.
Hsz CreateStringHandle(uint32_t inst, const QString& text) {
  Instance* in = Find(inst);
  if (!in || text.isEmpty()) return 0;
  const QString key = text.toLower();
  auto it = in->stringByKey.find(key);
  if (it != in->stringByKey.end()) {
    in->strings[it->second].refs++;
    return it->second;
  }
  const Hsz hsz = in->nextString++;
  in->strings[hsz] = {text, 1};
  in->stringByKey[key] = hsz;
  return hsz;
}

bool FreeStringHandle(uint32_t inst, Hsz hsz) {
  Instance* in = Find(inst);
  if (!in) return false;
  auto it = in->strings.find(hsz);
  if (it == in->strings.end()) return false;
  if (--it->second.refs <= 0) {
    // The key is built from the entry's text, so it must be erased before the entry.
    in->stringByKey.erase(it->second.text.toLower());
    in->strings.erase(it);
  }
  return true;
}

QString QueryString(uint32_t inst, Hsz hsz) {
  Instance* in = Find(inst);
  if (!in) return {};
  auto it = in->strings.find(hsz);
  return it == in->strings.end() ? QString() : it->second.text;
}

// An unknown handle counts as empty text, so two unknown handles compare equal.
int CmpStringHandles(uint32_t inst, Hsz a, Hsz b) {
  const int c = QString::compare(QueryString(inst, a), QueryString(inst, b), Qt::CaseInsensitive);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Keeps the bytes only, not the item or format. Data handles have no reference count: one free, or
// one TakeData, ends them.
HDdeData CreateDataHandle(uint32_t inst, const QByteArray& bytes, Hsz, uint32_t) {
  Instance* in = Find(inst);
  if (!in) return 0;
  const HDdeData h = in->nextData++;
  in->data[h] = bytes;
  return h;
}

// The pointer leads into the map and holds until the handle is freed; adding other handles does
// not move the bytes.
const QByteArray* AccessData(uint32_t inst, HDdeData data) {
  Instance* in = Find(inst);
  if (!in) return nullptr;
  auto it = in->data.find(data);
  return it == in->data.end() ? nullptr : &it->second;
}

// AccessData locks nothing, so this only tells whether the handle is known.
bool UnaccessData(uint32_t inst, HDdeData data) { return AccessData(inst, data) != nullptr; }

bool FreeDataHandle(uint32_t inst, HDdeData data) {
  Instance* in = Find(inst);
  return in && in->data.erase(data) > 0;
}

bool PostAdvise(uint32_t inst, Hsz topic, Hsz item) {
  Instance* in = Find(inst);
  if (!in) return false;
  const QString itemKey = QueryString(inst, item).toLower();
  // Collected first, as the callback may change conversations and links while it is asked. A
  // client linked to the item in formats 1 and 2 appears twice and can get data in both.
  std::vector<std::pair<HConv, uint32_t>> targets;
  for (auto& [conv, c] : in->conversations) {
    if (CmpStringHandles(inst, c.topic, topic) != 0) continue;
    for (const Link& l : c.links)
      if (l.item == itemKey) targets.push_back({conv, l.fmt});
  }
  for (auto [conv, fmt] : targets) {
    Instance* now = Find(inst);
    if (!now) return false;
    auto it = now->conversations.find(conv);
    if (it == now->conversations.end()) continue;
    auto bytes = TakeData(now, Call(now, XTYP_ADVREQ, fmt, conv, topic, item));
    if (!bytes) continue;
    // The callback has run in between, so the conversation is looked up again before its socket is
    // used.
    now = Find(inst);
    it = now ? now->conversations.find(conv) : it;
    if (!now || it == now->conversations.end()) continue;
    wire::Message m;
    m.op = wire::Advise;
    m.text2 = QueryString(inst, item);
    m.fmt = fmt;
    m.data = *bytes;
    Send(it->second.socket, m);
  }
  return true;
}

bool QueryConvInfo(uint32_t inst, HConv conv, ConvInfo* info) {
  Instance* in = Find(inst);
  if (!in) return false;
  auto it = in->conversations.find(conv);
  if (it == in->conversations.end()) return false;
  // Every conversation of this service comes from a client over its socket.
  *info = {it->second.service, it->second.topic, false};
  return true;
}

bool Disconnect(uint32_t inst, HConv conv) {
  Instance* in = Find(inst);
  if (!in || !in->conversations.count(conv)) return false;
  // The callback is told with XTYP_DISCONNECT even when the server side itself ends the
  // conversation.
  EndConversation(inst, conv, true);
  return true;
}

void OutputDebugText(const QByteArray& text) {
  if (DebugSink()) {
    DebugSink()(text);
    return;
  }
  std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
}

// An empty function brings back the standard error stream.
void SetDebugSink(std::function<void(const QByteArray&)> sink) { DebugSink() = std::move(sink); }

}  // namespace dde
