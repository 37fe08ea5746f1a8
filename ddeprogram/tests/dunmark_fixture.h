// Shared pieces of Dunmark's tests: the application object, waiting for a
// condition while events run, ddeclient processes, the simulated PLC on a
// pseudo-terminal mapped to a COM number, and a project that uses it.
#pragma once

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "ddeprogram/ddeproject.h"
#include "plcaccess/tests/halvard_fixture.h"

namespace dunmarktest {

// D100 in the simulated PLC's byte memory (a word high byte first).
inline constexpr int kD100 = 7168 + 200;

inline QApplication& App() {
  halvardtest::OwnConfigFolder();
  static int argc = 1;
  static char name[] = "dunmark_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance())
                                 ? qobject_cast<QApplication*>(QCoreApplication::instance())
                                 : new QApplication(argc, argv);
  return *app;
}

// Runs events until the condition holds (the window tests' application
// object made first); the guard only ends a hang.
inline bool WaitFor(const std::function<bool()>& condition, int guardMs = 20000) {
  App();
  return halvardtest::WaitFor(condition, guardMs);
}

// The folder of the build's programs (comreg, ddeclient, plcsim).
inline QString BinDir() {
  const QByteArray dir = qgetenv("KELVO_BIN_DIR");
  return dir.isEmpty() ? QStringLiteral(KELVO_BIN_FALLBACK) : QString::fromLocal8Bit(dir);
}

// One ddeclient process, its output gathered while events run.
class DdeClient {
 public:
  explicit DdeClient(const QStringList& args) {
    process_.setProgram(BinDir() + QStringLiteral("/ddeclient"));
    process_.setArguments(args);
    QObject::connect(&process_, &QProcess::readyReadStandardOutput,
                     [this] { out_ += process_.readAllStandardOutput(); });
    process_.start();
  }
  ~DdeClient() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  bool WaitOutput(const QByteArray& text) {
    return WaitFor([&] { return out_.contains(text); });
  }
  bool Finish() {
    return WaitFor([&] { return process_.state() == QProcess::NotRunning; });
  }
  QByteArray Out() const { return out_; }

 private:
  QProcess process_;
  QByteArray out_;
};

// Runs ddeclient to its end and gives its output.
inline QByteArray RunClient(const QStringList& args) {
  DdeClient c(args);
  c.Finish();
  return c.Out();
}

// A serial channel: connect type, protocol, mode, data bits, parity and
// stop bits from a six-letter text such as "C0A7E1", the baud rate and the
// port text.
inline void SetSerial(dunmark::typDdeChannel& c, const char* name, const char* letters, int32_t baud,
                      const QString& port) {
  c.strName = QString::fromLatin1(name);
  char* fields[] = {&c.strConnectType, &c.strProtocol, &c.strMode, &c.strDataBits, &c.strParity, &c.strStopBits};
  for (int i = 0; i < 6; ++i) *fields[i] = letters[i];
  c.lngBaudRate = baud;
  c.strContent = port;
}

inline dunmark::typDdeItem Item(const char* name, char format) {
  dunmark::typDdeItem it;
  it.strName = QString::fromLatin1(name);
  it.strFormat = format;
  it.strWidth = dunmark::DdeDataWidth(it.strName, format);
  it.strPriority = '1';
  return it;
}

// Project "Plant": channel "L" on the given COM port with station "S1"
// (number 1) watching D100 (decimal), D101 (hexadecimal) and M5 (bit), and a
// second station "S2" (number 1 as well) without items.
inline dunmark::typDdeProject PlantProject(int comPort) {
  dunmark::typDdeProject p;
  p.strName = QStringLiteral("Plant");
  p.udtChannels.Resize(1);
  dunmark::typDdeChannel& c = p.udtChannels[1];
  SetSerial(c, "L", "C0A7E1", 9600, QStringLiteral("COM %1").arg(comPort));
  c.udtStations.Resize(2);
  c.udtStations[1].strName = QStringLiteral("S1");
  c.udtStations[1].intStationNum = 1;
  c.udtStations[1].udtItems.Append() = Item("D100", 'D');
  c.udtStations[1].udtItems.Append() = Item("D101", 'H');
  c.udtStations[1].udtItems.Append() = Item("M5", 'b');
  c.udtStations[2].strName = QStringLiteral("S2");
  c.udtStations[2].intStationNum = 1;
  return p;
}

}  // namespace dunmarktest
