// The port scan of the PC port dialog: which serial ports COM1..COM16 exist,
// which of them answer the PLC status command, which hold a modem, and the
// note written behind each port's caption (" ---> P L C !", " ---> Modem !",
// " (USB)", " (Bluetooth)"). The scan has serial ports of its own (one per
// COM number), so the main window's port is never touched.
//
// The ports that exist come from the system's device list: what
// QSerialPortInfo finds together with the COM numbers mapped to device
// paths in the settings (section "Ports"). That list can always be read
// here, so the ports are never found by opening COM1..COM16 one after the
// other. No modem list exists here, so modems are always found by asking
// them. A probe sends frames to whatever is attached, so nothing is opened
// unless the setting "Settings"/"ScanComPort" lets the scan run.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "platform/serialport.h"
#include "protocol/commcommand.h"

struct Editor;

class PortScan {
 public:
  static constexpr int kPorts = 16;
  explicit PortScan(Editor& ed);
  ~PortScan();

  // The notes.
  static const QString kNotePlc;    // " ---> P L C !"
  static const QString kNoteModem;  // " ---> Modem !"

  // One serial device of the system list: its COM number, its device
  // path and whether it is a USB adapter or a Bluetooth port.
  struct Device {
    int number = 0;
    QString path;
    bool usb = false;
    bool bluetooth = false;
  };

  // Runs the scans (as the dialog's load does): notes and found flags in
  // ed.comm.blnPortFound and ed.comm.strPortNote. The setting ScanComPort
  // is read by the caller into ed.link.blnScanComPort[0].
  void BuildPortList();
  // Marks the ports of the system list as found and chosen for the probe
  // (a Bluetooth port found but not probed) and writes their notes.
  void ListSerialPortsWmi();
  void ScanPLC();
  void SendPlcProbe(serial::CommPort& control, const QByteArray& command);
  void CheckProbeReply(const QByteArray& text);
  void ProbeModem();
  void SendModemCommand(serial::CommPort& control, const QByteArray& text);
  // The lowest port noted as a PLC, or 0.
  int SelectPlcPort() const;
  // Closes every port of the scan.
  void CloseAll();

  std::array<bool, kPorts + 1> blnProbePort{};
  std::array<int16_t, kPorts + 1> intProbeRetry{};
  int16_t intScanResult = 0;
  QByteArray strProbeCmd = csStatus_Read;
  int intProbeLength = 14;
  serial::CommPort& Control(int n) { return *controls_[size_t(n)]; }

 private:
  void PrepareControl(int n);
  Editor& ed_;
  std::array<std::unique_ptr<serial::CommPort>, kPorts + 1> controls_;
};

// The system list: the mapped and listed device paths of COM1..COM16 that
// exist.
QList<PortScan::Device> SystemSerialDevices();
