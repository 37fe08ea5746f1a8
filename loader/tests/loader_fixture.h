// Shared pieces of the loader's tests: a package file built byte by byte,
// the application object the serial ports need, and a loader whose port
// COM 1 is the simulated PLC's pseudo-terminal.
#pragma once

#include <QCoreApplication>
#include <QtEndian>
#include <gtest/gtest.h>

#include "protocol/pkgpassword.h"
#include "loader/loader.h"
#include "platform/messagebox.h"
#include "platform/serialport.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/scriptedsink.h"
#include "tools/plcsim/fixture.h"

namespace loadertest {

// Little-endian fields of a package, in the order they are appended.
class PkgBytes {
 public:
  PkgBytes& I16(int v) {
    char b[2];
    qToLittleEndian<int16_t>(static_cast<int16_t>(v), b);
    data.append(b, 2);
    return *this;
  }
  PkgBytes& I32(int32_t v) {
    char b[4];
    qToLittleEndian<int32_t>(v, b);
    data.append(b, 4);
    return *this;
  }
  PkgBytes& Text(const QByteArray& t) {
    data.append(t);
    return *this;
  }
  PkgBytes& Fill(int n, uint8_t v) {
    data.append(QByteArray(n, static_cast<char>(v)));
    return *this;
  }
  // The newer head up to the disable-upload flag and its reserved fields.
  PkgBytes& HeadV2(int32_t version, int32_t model, int32_t plcVersion, int32_t minVersion, bool unUpload) {
    I32(version).I16(0x0800).Text("KelvoPLC").I32(0).I32(0).I32(model).I32(plcVersion);
    if (plcVersion == 0) return *this;
    I32(minVersion).I16(unUpload ? -1 : 0).I16(0);
    if (unUpload) I32(0);
    return *this;
  }
  QByteArray data;
};

// A PLC on a pseudo-terminal as COM 1 and a loader set to it; message boxes
// are recorded.
class LoaderOnSim : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QCoreApplication::instance()) {
      static int argc = 1;
      static char name[] = "carrowby_tests";
      static char* argv[] = {name, nullptr};
      new QCoreApplication(argc, argv);
    }
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
    serial::SetPortPath(1, sim.PtyPath());
    loader.comPort = 1;
    loader.stationNum = 0;
    loader.stationText = "00";
    loader.ApplyPortSettings();
  }
  void TearDown() override {
    if (loader.port.isOpen()) loader.port.close();
    serial::SetPortPath(1, QString());
  }
  // The texts of the message boxes shown so far.
  QStringList Texts() const {
    QStringList t;
    for (const auto& b : sink.boxes) t << b.text;
    return t;
  }
  plcsim::Fixture sim;
  carrowby::Loader loader;
  msgbox::ScriptedSink sink;
};

}  // namespace loadertest
