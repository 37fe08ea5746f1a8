// A program on a serial port, for the tests of plcsim's pseudo-terminal. It
// maps COM1 to the device in the settings, as a user does, and opens the
// port as every program of the toolset does (serial::CommPort: a lock file,
// the exclusive flag), then
//   plcsim_portclient hold DEVICE      prints "OPEN" and holds the port until it is killed
//   plcsim_portclient ask DEVICE HEX   sends the bytes and prints "REPLY " and the reply in hex
// A port that does not open prints "FAIL ", the error number and its text,
// and ends with 1. Run as root, it first gives up the administrator's
// capability: root opens a terminal whatever its exclusive flag says, a user
// does not.
#include "platform/serialport.h"
#include "platform/tests/portpaths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>

#include <cstdio>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

void DropAdminCapability() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return;
  data[CAP_TO_INDEX(CAP_SYS_ADMIN)].effective &= ~CAP_TO_MASK(CAP_SYS_ADMIN);
  ::syscall(SYS_capset, &header, data);
}

// The reply up to its ETX and checksum; what came when the guard ran out.
QByteArray ReadReply(serial::CommPort& port) {
  QByteArray reply;
  const QDeadlineTimer guard(10000);
  for (;;) {
    reply += port.input();
    const qsizetype etx = reply.indexOf('\x03');
    if ((etx >= 0 && reply.size() >= etx + 3) || guard.hasExpired()) return reply;
    port.waitForInput(int(std::max<qint64>(guard.remainingTime(), 1)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  DropAdminCapability();
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const bool hold = args.size() == 3 && args.at(1) == QLatin1String("hold");
  const bool ask = args.size() == 4 && args.at(1) == QLatin1String("ask");
  if (!hold && !ask) {
    std::fprintf(stderr, "usage: plcsim_portclient hold DEVICE | ask DEVICE HEX\n");
    return 2;
  }
  serial::SetPortPath(1, args.at(2));
  serial::CommPort port;
  if (!port.setCommPort(1) || !port.setSettings(QStringLiteral("19200,N,8,1")) || !port.open()) {
    std::printf("FAIL %d %s\n", port.lastError(), qPrintable(port.lastErrorText()));
    return 1;
  }
  if (hold) {
    std::printf("OPEN\n");
    std::fflush(stdout);
    for (;;) ::pause();
  }
  if (!port.output(QByteArray::fromHex(args.at(3).toLatin1()))) {
    std::printf("FAIL %d %s\n", port.lastError(), qPrintable(port.lastErrorText()));
    return 1;
  }
  std::printf("REPLY %s\n", ReadReply(port).toHex().toUpper().constData());
  return 0;
}
