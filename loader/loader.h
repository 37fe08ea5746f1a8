// Carrowby's link and download: the loader's transaction on its one serial
// port (request builder, reply check and decoder by command, time-outs,
// error messages), the download procedures (program with nicknames, net
// comments and file registers; data bank; hold area; second port; password
// state; memory size) and the download sequence the Download button runs.
// Frames, checksum, reply lengths, software parity and the block packing are
// the link protocol's (protocol/commprotocol.h, commcommand.h).
//
// The window answers the few things the sequence needs of it through
// LoaderHost; message boxes go through the platform's message box.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "protocol/commprotocol.h"
#include "protocol/linkexchange.h"
#include "protocol/owedreplies.h"
#include "loader/loaderpackage.h"
#include "platform/serialport.h"

namespace carrowby {

inline constexpr char kSettingsTitle[] = "Carrowby";
inline constexpr char kSettingsSection[] = "Settings";
// The editor's title, whose port the loader takes while it has none of its own.
inline constexpr char kEditorTitle[] = "Brenvistakorn";
inline constexpr int kDefaultBaud = 19200;

// The hold-area blocks of the PLC image that the download writes (start
// address, byte count), for the KW (model 21) and for the other models.
struct HoldBlock {
  int address;
  int count;
};

// The link state of the loader.
// The loader's link policy: up to three attempts of a request, sent again
// after any failed check but a refusal of the PLC or a bad second-port
// setting, which are final.
inline constexpr int kLoaderAttempts = 3;
inline bool LoaderRetries(int code, const LinkAttempt&) { return code != cePlcError && !IsPort2StopCode(code); }

struct LoaderLink {
  bool busy = false;
  int commErr = 0;         // code of the last transaction; 0 good
  int plcStatus = 0;       // data of the last good reply to 03
  QByteArray reply;        // the last reply, parity bit cleared
  // Requests sent on the loader's port still owed a reply (a late reply of
  // one is never taken for a later request's).
  OwedReplies owed;
  QString pendingStatus;   // shown by the window's status timer
  int progress = 0;
  std::vector<int> readBytes;              // data of the last reply to 50
  std::array<int16_t, 128> usedSectorMap{};  // sector 949
  QByteArray dataText;                     // data of the next 60
  int verMajor = 1, verMinor = 28, verRevision = 0;
  std::array<int, 7> clockData{};          // year, month, day, hour, minute, second, weekday (1 Sunday)
  std::array<int, 7> clockRead{};
  QByteArray scanStation;                  // data of the last reply to 15
  int plcModel = 0;                        // read from the PLC (ReadPlcModel)
  int plcVersion = 0;
  int capacity = 8192;                     // program steps the PLC holds (memory-size test)
  int blockCount = 0;                      // sectors of the phase in progress
  bool softParity = true;
  // A data-bank read that only asks whether the PLC has a bank lands here,
  // never in the package's image.
  bool bankProbe = false;
  std::vector<uint8_t> probePage = std::vector<uint8_t>(128, 0);
};

// What the loader window answers for the download and the probes.
class LoaderHost {
 public:
  virtual ~LoaderHost() = default;
  // Shows the port settings dialog modally.
  virtual void ShowConfig() = 0;
  // The hourglass pointer on (true) or off.
  virtual void SetBusy(bool busy) = 0;
  // Lets the window system run once (the status bar shows progress).
  virtual void Yield() = 0;
};

// How a download ended.
enum class DownloadEnd {
  Completed,   // every step succeeded: "Completed!"
  Incomplete,  // ran to the end, a step that lets the sequence go on failed
  Stopped,     // ended early (refusal, failed step, the user's choice)
  NoPort,      // no COM port chosen
};

// The line settings of a baud rate: ",e,7,1" after it, or with software
// parity ",n,8,1" (the parity then travels in bit 7).
QString LineSettingsText(const QString& baud, bool softParity);

// The application and station of a second-port setting, as the contents
// window shows them.
struct ComExtView {
  QByteArray appDigit;
  QString appName;
  bool stationShown = false;  // applications 0, 1, 2, 5 and 8 carry a station
  int stationPos = 0;         // from 1: 3, or 7 for Modbus
  QByteArray stationText;     // two hex digits
};
ComExtView ComExtOf(const QByteArray& setting);

class Loader {
 public:
  Loader();

  LoaderPackage pkg;
  LoaderLink link;
  serial::CommPort port;  // the one port of all transfers
  int comPort = 0;
  int stationNum = 0;
  QByteArray stationText = "00";
  int baud = kDefaultBaud;
  bool packageNotLoaded = true;
  LoaderHost* host = nullptr;

  // --- Settings --------------------------------------------------------
  void LoadSettings();
  // False with the reason in why when the settings file cannot be written.
  bool SaveSettings(QString* why = nullptr) const;
  QString SettingsText() const;  // LineSettingsText of the baud rate
  void ApplyPortSettings();      // port number and settings text to the port (when closed)

  // --- Transaction -------------------------------------------------------
  // One request and its checked reply on the port, up to three attempts;
  // false after the error message.
  bool Transaction(const QByteArray& code, int address = 0, int count = 0);
  bool Transaction(serial::CommPort& onPort, const QByteArray& station, const QByteArray& code, int address,
                   int count);
  QByteArray BuildRequest(const QByteArray& station, const QByteArray& code, int address, int count) const;
  // The link error code of a reply (0 good), decoding a good one.
  int CheckReply(const QByteArray& reply, const QByteArray& station, const QByteArray& code, int expected,
                 int address, int count);
  void ParseReply(const QByteArray& reply, int address, int count);
  static double ReplyTimeout(const QByteArray& code);
  void ReportError(const QByteArray& code, int err, const QByteArray& reply);
  static QString PlcErrText(const QByteArray& plcCode);
  static QString PortErrText(int code);
  // The text of a link error (the message of ReportError).
  static QString ErrorText(int err, const QByteArray& reply);

  // --- Download procedures -------------------------------------------------
  bool ReadPlcModel();
  // True when the program does not fit (message shown) or the PLC could not
  // be asked.
  bool CheckMemorySize();
  bool PrecheckProgramDownload();
  // False when the precheck refused the program or a command failed.
  bool DownloadProgram();
  void DownloadDataBank();
  void LimitDataBankPages();
  void DownloadHoldArea();
  bool WriteBlockChunks(const std::vector<uint8_t>& image, int& address, int& count);
  void WriteComExtSetting();
  bool CheckPasswordState(const QString& operation);
  void CalendarFromClock();
  static QString ComExtAppTypeName(const QByteArray& digit);
  static bool CannotDisableUpload(int model, int version);
  static const std::vector<HoldBlock>& HoldBlocks(int model);

  // --- The sequence ------------------------------------------------------
  // Opens a package (the file dialog's choice): clears what the reader
  // fills and reads it; false after its message.
  bool OpenPackage(const QString& path);
  DownloadEnd Download();
  // Opens the port with the loader's settings; false when it cannot.
  bool OpenPort();

  // --- Package contents ------------------------------------------------------
  struct ContentProbe {
    bool reachable = false;  // the PLC answered the status request
    bool bank = false;       // it has a data bank
    bool clock = false;      // it has a clock
    bool port2 = false;      // it has a second port whose setting passes
  };
  // Asks the PLC what it has (the port is opened when closed and closed at
  // the end). A second port that answers makes the package's setting as
  // read the working one again.
  ContentProbe ProbeContents();
  // The station box of the second-port setting changed to text: the station
  // field of the working setting follows when the text is a number that
  // differs from it; false when the text was refused (not 0..255).
  bool EditComExtStation(const QString& text);

 private:
  bool SectorPhase(int firstSector, int blocks, int textNo);
  void Progress(int item, int items, int textNo, bool extraBlank = false);
  void Yield();
  QByteArray SectorData(int sector) const;
};

// --- Port scan -----------------------------------------------------------------

struct ScanPort {
  bool available = false;  // the port opened during the listing
  bool found = false;      // a PLC answered the station request
  int station = 0;         // the station it reported
  int tries = 0;           // resends left for a bad reply
};
using PortScan = std::array<ScanPort, serial::kMaxComPort + 1>;

// "COM n" for every port 1..16 that opens (marks them available).
QStringList ListComPorts(PortScan& scan);
// Asks every available port for a PLC's station (command 15 to the scan
// station) and marks the ports where one answered; a bad reply is asked
// again at most twice. The loader's port is closed first.
void ProbePorts(Loader& loader, PortScan& scan, const QString& baudText, const QByteArray& scanStation);
// The list entries with blanks up to 8 characters and "PLC" for found ports.
QStringList MarkPlcPorts(const QStringList& entries, const PortScan& scan);
// The port number of an entry: the value of its characters 5-6.
int PortNumberOfEntry(const QString& entry);

}  // namespace carrowby
