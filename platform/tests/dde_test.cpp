// The handles and service names of the DDE stand-in, and the message form of
// its conversations.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLocalSocket>

#include <fcntl.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "platform/dde/ddeclient.h"
#include "platform/dde/ddeml.h"
#include "platform/dde/ddewire.h"

namespace {

uintptr_t NoAnswer(uint32_t, uint32_t, dde::HConv, dde::Hsz, dde::Hsz, dde::HDdeData, uintptr_t, uintptr_t) {
  return 0;
}

TEST(DdeHandles, StringHandlesShareOneHandlePerTextWithoutCase) {
  const uint32_t inst = dde::Initialize(NoAnswer);
  ASSERT_NE(inst, 0u);
  const dde::Hsz a = dde::CreateStringHandle(inst, "Line1.Press2");
  const dde::Hsz b = dde::CreateStringHandle(inst, "LINE1.press2");
  const dde::Hsz c = dde::CreateStringHandle(inst, "Other");
  EXPECT_NE(a, 0u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(dde::CreateStringHandle(inst, ""), 0u);
  EXPECT_EQ(dde::QueryString(inst, a), "Line1.Press2");
  EXPECT_EQ(dde::CmpStringHandles(inst, a, b), 0);
  EXPECT_NE(dde::CmpStringHandles(inst, a, c), 0);
  // The text lives while any holder keeps its handle.
  EXPECT_TRUE(dde::FreeStringHandle(inst, a));
  EXPECT_EQ(dde::QueryString(inst, b), "Line1.Press2");
  EXPECT_TRUE(dde::FreeStringHandle(inst, b));
  EXPECT_EQ(dde::QueryString(inst, a), "");
  EXPECT_FALSE(dde::FreeStringHandle(inst, a));
  // Handles of an ended instance answer nothing.
  EXPECT_TRUE(dde::Uninitialize(inst));
  EXPECT_FALSE(dde::Uninitialize(inst));
  EXPECT_EQ(dde::QueryString(inst, c), "");
  EXPECT_EQ(dde::CreateStringHandle(inst, "x"), 0u);
}

TEST(DdeHandles, DataHandles) {
  const uint32_t inst = dde::Initialize(NoAnswer);
  const dde::HDdeData d = dde::CreateDataHandle(inst, "abc", 0, dde::CF_TEXT);
  ASSERT_NE(d, 0u);
  ASSERT_NE(dde::AccessData(inst, d), nullptr);
  EXPECT_EQ(*dde::AccessData(inst, d), QByteArray("abc"));
  EXPECT_TRUE(dde::UnaccessData(inst, d));
  EXPECT_TRUE(dde::FreeDataHandle(inst, d));
  EXPECT_EQ(dde::AccessData(inst, d), nullptr);
  EXPECT_FALSE(dde::FreeDataHandle(inst, d));
  dde::Uninitialize(inst);
}

void App() {
  static int argc = 1;
  static char name[] = "platform_dde_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

int Mode(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Restores an environment variable at the end of a test.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {}
  ~EnvGuard() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

TEST(DdeService, OneServerPerServiceName) {
  App();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  qputenv("KELVO_DDE_DIR", dir.path().toUtf8());
  EXPECT_EQ(dde::SocketNameOf("Pellower"), dir.path() + "/kelvo-dde-pellower");
  const uint32_t first = dde::Initialize(NoAnswer);
  const uint32_t second = dde::Initialize(NoAnswer);
  EXPECT_TRUE(dde::NameService(first, dde::CreateStringHandle(first, "Pellower")));
  // A live server keeps its name, in any letter case.
  EXPECT_FALSE(dde::NameService(second, dde::CreateStringHandle(second, "PELLOWER")));
  EXPECT_FALSE(dde::NameService(first, dde::CreateStringHandle(first, "Pellower")));
  EXPECT_FALSE(dde::NameService(second, 0));
  EXPECT_TRUE(dde::NameService(first, 0, true));
  EXPECT_TRUE(dde::NameService(second, dde::CreateStringHandle(second, "Pellower")));
  dde::Uninitialize(first);
  dde::Uninitialize(second);
}

TEST(DdeWire, MessagesComeWholeAndBadOnesAreRefused) {
  dde::wire::Message m;
  m.op = dde::wire::Poke;
  m.seq = 7;
  m.text2 = "D100";
  m.fmt = dde::CF_TEXT;
  m.data = QByteArray("123\0", 4);
  const QByteArray frame = dde::wire::Encode(m);
  bool bad = true;
  QByteArray part = frame.left(frame.size() - 1);
  EXPECT_FALSE(dde::wire::Take(part, &bad));
  EXPECT_FALSE(bad);
  QByteArray two = frame + frame;
  auto got = dde::wire::Take(two, &bad);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->op, dde::wire::Poke);
  EXPECT_EQ(got->seq, 7u);
  EXPECT_EQ(got->text2, "D100");
  EXPECT_EQ(got->data, m.data);
  EXPECT_EQ(two, frame);
  QByteArray huge("\x7f\xff\xff\xff", 4);
  EXPECT_FALSE(dde::wire::Take(huge, &bad));
  EXPECT_TRUE(bad);
  QByteArray garbage = QByteArray("\0\0\0\2", 4) + "xx";
  EXPECT_FALSE(dde::wire::Take(garbage, &bad));
  EXPECT_TRUE(bad);
}

// Services are the user's own: without a chosen folder the socket goes to
// the user's runtime folder, or else to a folder made for the user only in
// the user's home; a folder that others may enter is never used.
TEST(DdeService, TheServiceFolderIsOnlyTheUsers) {
  EnvGuard chosen("KELVO_DDE_DIR"), runtime("XDG_RUNTIME_DIR"), home("HOME");
  qunsetenv("KELVO_DDE_DIR");
  QTemporaryDir base;
  ASSERT_TRUE(base.isValid());
  const QString run = base.filePath("run"), user = base.filePath("home");
  ASSERT_TRUE(QDir().mkpath(run));
  ASSERT_TRUE(QDir().mkpath(user));
  ASSERT_EQ(::chmod(QFile::encodeName(run).constData(), 0700), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(user).constData(), 0755), 0);
  qputenv("XDG_RUNTIME_DIR", run.toUtf8());
  qputenv("HOME", user.toUtf8());
  EXPECT_EQ(dde::ServiceFolder(), run);
  EXPECT_EQ(dde::SocketNameOf("Pellower"), run + "/kelvo-dde-pellower");

  // A runtime folder open to others is passed over: a folder of the user's
  // own is made in the user's home.
  ASSERT_EQ(::chmod(QFile::encodeName(run).constData(), 0755), 0);
  const QString own = user + "/.kelvo-dde";
  EXPECT_EQ(dde::ServiceFolder(), own);
  EXPECT_EQ(Mode(own), 0700);
  qunsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(dde::SocketNameOf("Pellower"), own + "/kelvo-dde-pellower");

  // That folder opened to others is refused.
  ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0777), 0);
  QString why;
  EXPECT_EQ(dde::SocketNameOf("Pellower", &why), QString());
  EXPECT_EQ(why, own + " is open to other users");
  const uint32_t inst = dde::Initialize(NoAnswer);
  EXPECT_FALSE(dde::NameService(inst, dde::CreateStringHandle(inst, "Pellower")));
  dde::Uninitialize(inst);
  dde::Client client(2000);
  QString error;
  EXPECT_FALSE(client.connect("Pellower", "T", &error));
  EXPECT_EQ(error, "No DDE service \"Pellower\": " + own + " is open to other users");
}

// With no runtime folder, another local user cannot keep the service from
// starting: whatever that user plants first in the shared temporary folder
// (a folder, a link or a file under the name the service once took there)
// is not in the way, because the service's folder lies in the owner's home.
TEST(DdeService, WhatAnotherUserPlantsInTheTemporaryFolderBlocksNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the super-user to plant files as another user";
  App();
  EnvGuard chosen("KELVO_DDE_DIR"), runtime("XDG_RUNTIME_DIR"), home("HOME"), tmp("TMPDIR");
  qunsetenv("KELVO_DDE_DIR");
  qunsetenv("XDG_RUNTIME_DIR");
  const struct {
    const char* what;
    char kind;  // d folder, l link, f file
  } planted[] = {{"a folder", 'd'}, {"a link to the planter's folder", 'l'}, {"a file", 'f'}};
  for (const auto& p : planted) {
    SCOPED_TRACE(p.what);
    char shared[] = "/tmp/kelvo-dde-tmp-XXXXXX";
    ASSERT_NE(::mkdtemp(shared), nullptr);
    ASSERT_EQ(::chmod(shared, 01777), 0);
    qputenv("TMPDIR", shared);
    QTemporaryDir user;
    ASSERT_TRUE(user.isValid());
    qputenv("HOME", user.path().toUtf8());
    // Where the service once made its folder without a runtime folder.
    const QByteArray name = QByteArray(shared) + "/kelvo-dde-" + QByteArray::number(::geteuid());
    const QByteArray target = QByteArray(shared) + "/planter";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
      bool ok = false;
      if (p.kind == 'd') ok = ::mkdir(name.constData(), 0700) == 0;
      if (p.kind == 'l') ok = ::mkdir(target.constData(), 0700) == 0 && ::symlink(target.constData(), name.constData()) == 0;
      if (p.kind == 'f') {
        const int fd = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
        ok = fd >= 0 && ::close(fd) == 0;
      }
      ::_exit(ok ? 0 : 4);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    struct stat st {};
    ASSERT_EQ(::lstat(name.constData(), &st), 0);
    ASSERT_EQ(st.st_uid, 65534u);

    const uint32_t inst = dde::Initialize(NoAnswer);
    QString why;
    const QString socketName = dde::SocketNameOf("Pellower", &why);
    EXPECT_EQ(socketName, user.path() + "/.kelvo-dde/kelvo-dde-pellower") << why.toStdString();
    EXPECT_TRUE(dde::NameService(inst, dde::CreateStringHandle(inst, "Pellower")));
    // A client of the same user finds the service the same way and reaches it.
    QLocalSocket probe;
    probe.connectToServer(socketName);
    EXPECT_TRUE(probe.waitForConnected(5000)) << probe.errorString().toStdString();
    probe.abort();
    dde::Uninitialize(inst);
    // The planted name is left as it was.
    EXPECT_EQ(::lstat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    ::unlink(name.constData());
    ::rmdir(name.constData());
    ::rmdir(target.constData());
    ::rmdir(shared);
  }
}

// A client where no server runs says so, in its own words: for a name that
// was never served and for a socket a server left behind.
TEST(DdeService, AClientSaysWhenNoServiceRuns) {
  App();
  EnvGuard chosen("KELVO_DDE_DIR");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  qputenv("KELVO_DDE_DIR", dir.path().toUtf8());
  const QString path = dir.path() + "/kelvo-dde-pellower";
  const QString expected = "No DDE service \"Pellower\" is running (nothing listens at " + path + ")";
  {
    dde::Client client(2000);
    QString error;
    EXPECT_FALSE(client.connect("Pellower", "T", &error));
    EXPECT_EQ(error, expected);
    EXPECT_FALSE(client.topics("Pellower", &error));
    EXPECT_EQ(error, expected);
  }
  // A socket file nobody listens on.
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un addr {};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof addr.sun_path - 1);
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(s);
  dde::Client client(2000);
  QString error;
  EXPECT_FALSE(client.connect("Pellower", "T", &error));
  EXPECT_EQ(error, expected);
}

// A client sends nothing to a server that is not its own user's: the peer
// of the socket is checked before the first message.
TEST(DdeService, AClientRefusesAServerOfAnotherUser) {
  App();
  EnvGuard chosen("KELVO_DDE_DIR");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  qputenv("KELVO_DDE_DIR", dir.path().toUtf8());
  int asked = 0;
  const uint32_t inst = dde::Initialize([&asked](uint32_t type, uint32_t, dde::HConv, dde::Hsz, dde::Hsz,
                                                 dde::HDdeData, uintptr_t, uintptr_t) -> uintptr_t {
    if (type == dde::XTYP_CONNECT || type == dde::XTYP_WILDCONNECT) ++asked;
    return type == dde::XTYP_CONNECT ? 1 : 0;
  });
  ASSERT_TRUE(dde::NameService(inst, dde::CreateStringHandle(inst, "Pellower")));
  // A client that takes the server for another user's refuses it.
  const uint32_t self = ::geteuid();
  dde::SetExpectedPeerUid(self + 1000);
  dde::Client client(5000);
  QString error;
  EXPECT_FALSE(client.connect("Pellower", "T", &error));
  dde::SetExpectedPeerUid(std::nullopt);
  EXPECT_EQ(error, QString("The DDE service \"Pellower\" at %1 belongs to another user (uid %2)")
                       .arg(dir.path() + "/kelvo-dde-pellower")
                       .arg(self));
  // The server heard no request.
  QCoreApplication::processEvents();
  EXPECT_EQ(asked, 0);
  dde::Uninitialize(inst);
}

// Two real users: a server of user "nobody" listening where this user's
// client looks (a shared folder, as the service once had) gets not one byte
// from it.
TEST(DdeService, ARealServerOfAnotherUserGetsNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the super-user to run a server as another user";
  App();
  EnvGuard chosen("KELVO_DDE_DIR");
  char shared[] = "/tmp/kelvo-dde-shared-XXXXXX";
  ASSERT_NE(::mkdtemp(shared), nullptr);
  ASSERT_EQ(::chmod(shared, 01777), 0);
  qputenv("KELVO_DDE_DIR", shared);
  const QByteArray path = QByteArray(shared) + "/kelvo-dde-pellower";
  int ready[2], result[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(result), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The other user's server: listens, takes one client, counts its bytes.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(s, 1) != 0) ::_exit(4);
    ::chmod(path.constData(), 0777);
    if (::write(ready[1], "r", 1) != 1) ::_exit(5);
    const int c = ::accept(s, nullptr, nullptr);
    long total = 0;
    char buf[256];
    for (ssize_t n; c >= 0 && (n = ::read(c, buf, sizeof buf)) > 0;) total += n;
    const QByteArray count = QByteArray::number(qlonglong(total));
    if (::write(result[1], count.constData(), size_t(count.size())) < 0) ::_exit(6);
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(result[1]);
  char r = 0;
  ASSERT_EQ(::read(ready[0], &r, 1), 1);
  {
    dde::Client client(5000);
    QString error;
    EXPECT_FALSE(client.connect("Pellower", "T", &error));
    EXPECT_TRUE(error.contains("belongs to another user (uid 65534)")) << error.toStdString();
  }
  char got[32] = {};
  EXPECT_GT(::read(result[0], got, sizeof got - 1), 0);
  EXPECT_STREQ(got, "0");
  int status = -1;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ::close(ready[0]);
  ::close(result[0]);
  ::unlink(path.constData());
  ::rmdir(shared);
}

}  // namespace
