// A program killed while it holds plcsim's pseudo-terminal (Ctrl-C, kill,
// hang-up during a download) leaves behind what it set on open: the
// terminal's exclusive flag and its lock file. The next program must get
// the line all the same, as it would get a device, and the lock file it
// left does not stay.
#include "tools/plcsim/fixture.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QString PortClient() { return QStringLiteral(KELVO_PORTCLIENT); }

// The first line a program prints; empty when it printed none in time.
QByteArray FirstLine(QProcess& p) {
  while (!p.canReadLine()) {
    if (!p.waitForReadyRead(10000)) return QByteArray();
  }
  return p.readLine().trimmed();
}

// The lock file a program's serial port holds for a device, looked for
// where Qt's serial port puts one; empty when there is none.
QString LockFileOf(const QString& device) {
  QString name = device.mid(5);  // below /dev
  name.replace(u'/', u'_');
  const QStringList folders = {QStringLiteral("/var/lock"), QStringLiteral("/etc/locks"),
                               QStringLiteral("/var/spool/locks"), QStringLiteral("/var/spool/uucp"),
                               QStringLiteral("/tmp"), QStringLiteral("/var/tmp"),
                               QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock"),
                               QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
  for (const QString& folder : folders) {
    const QString path = folder + QStringLiteral("/LCK..") + name;
    if (QFileInfo::exists(path)) return path;
  }
  return QString();
}

}  // namespace

TEST(SimKilledClient, NextProgramGetsTheLineAndItsAnswer) {
  plcsim::Fixture sim;
  ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
  ASSERT_TRUE(sim.Set("rtc", "0") && sim.Set("port2", "0") && sim.Set("databank", "0") && sim.Set("running", "1"));

  QProcess holder;
  holder.start(PortClient(), {QStringLiteral("hold"), sim.PtyPath()});
  ASSERT_EQ(FirstLine(holder), "OPEN");
  EXPECT_TRUE(sim.WaitForEvent(QStringLiteral("EVENT opened"), 0));

  // Killed on the line: it clears neither its exclusive flag nor its lock.
  const QString lock = LockFileOf(sim.PtyPath());
  EXPECT_FALSE(lock.isEmpty()) << "the holder's lock file";
  const int seen = int(sim.Events().size());
  holder.kill();
  ASSERT_TRUE(holder.waitForFinished(10000));
  EXPECT_TRUE(sim.WaitForEvent(QStringLiteral("EVENT closed"), seen));
  // The lock file it left is removed once it is gone (the guard only ends
  // a hang).
  QElapsedTimer guard;
  guard.start();
  while (!lock.isEmpty() && QFileInfo::exists(lock) && guard.elapsed() < 10000) QThread::msleep(20);
  EXPECT_FALSE(QFileInfo::exists(lock)) << lock.toStdString();

  // The next program opens the port and plcsim answers its status request
  // (the worked example's request and reply).
  QProcess next;
  next.start(PortClient(), {QStringLiteral("ask"), sim.PtyPath(), QStringLiteral("0230303033034336")});
  ASSERT_TRUE(next.waitForFinished(20000));
  EXPECT_EQ(next.readAllStandardOutput().trimmed().toStdString(), "REPLY 0630303033303030303031034537");
  EXPECT_EQ(sim.Count("03"), 1);
}
