// The download procedures and the download sequence of the loader.
#include <QCoreApplication>
#include <algorithm>

#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"
#include "protocol/hexformat.h"
#include "protocol/plcimagemap.h"
#include "protocol/programsectors.h"
#include "loader/loader.h"
#include "loader/loadertexts.h"
#include "platform/clock.h"
#include "platform/messagebox.h"

namespace carrowby {
namespace {

constexpr int kAddrModel = 5634;
constexpr int kAddrMemCode = 5636;
constexpr int kModelR = 1;
constexpr int kModelKY0 = 20;
constexpr int kModelKW = 21;

}  // namespace

void Loader::Yield() {
  if (host) host->Yield();
}

// The percentage is cut to a whole number: 3 of 8 gives 37. An item count of zero gives 0 instead
// of a division by zero. The text is stored before Yield, so a status timer that is due can show
// it during that call.
void Loader::Progress(int item, int items, int textNo, bool extraBlank) {
  link.progress = items > 0 ? item * 100 / items : 0;
  link.pendingStatus = LoaderText(textNo) + (extraBlank ? QStringLiteral(" ") : QString()) + u' ' +
                       QString::number(link.progress) + u'%';
  Yield();
}

// Stops at the first sector that fails, leaving its code in link.commErr. Zero blocks send nothing
// and count as success.
bool Loader::SectorPhase(int firstSector, int blocks, int textNo) {
  link.blockCount = blocks;
  for (int i = 0; i < blocks; ++i) {
    if (!Transaction(csUserPgmSectorWrite, firstSector + i)) return false;
    Progress(i + 1, blocks, textNo);
  }
  return true;
}

// The two bytes form one number, high byte first, that holds model * 1000 + version. Bytes 78 and
// 193 give 20161: model 20, version 161.
bool Loader::ReadPlcModel() {
  if (!Transaction(csMemRead, kAddrModel, 2)) return false;
  const int value = link.readBytes[0] * 256 + link.readBytes[1];
  link.plcModel = value / 1000;
  link.plcVersion = value % 1000;
  return true;
}

bool Loader::CheckMemorySize() {
  // A PLC that cannot say how much it holds is not written to: the read's
  // message has said why.
  if (!Transaction(csMemRead, kAddrModel, 2)) return true;
  // Worked out before the next read, which replaces link.readBytes.
  const int model = (link.readBytes[0] * 256 + link.readBytes[1]) / 1000;
  if (!Transaction(csMemRead, kAddrMemCode, 2)) return true;
  const int sizeCode = link.readBytes[0] * 256 + link.readBytes[1];
  int capacity = sizeCode * 1024;
  // Other models hold 1024 steps per unit of the size code, so code 8 gives 8192. This model has
  // just two sizes: 2500 steps for code 2 and 8192 for any other code.
  if (model == kModelKY0) capacity = sizeCode == 2 ? 2500 : 8192;
  link.capacity = capacity;
  if (capacity >= pkg.progWordCount) return false;
  msgbox::Show(LoaderText(txtOverMemorySize) + QStringLiteral(" (") + QString::number(pkg.progWordCount) +
                   QStringLiteral(" > ") + QString::number(capacity) + u')',
               msgbox::Exclamation);
  return true;
}

// False has two meanings that Download tells apart by link.commErr: a refusal follows good
// transactions and leaves it at ceOK, while a failed command leaves its error code there.
bool Loader::PrecheckProgramDownload() {
  if (!ReadPlcModel()) return false;
  if (CheckMemorySize()) return false;
  if (pkg.modelCode != link.plcModel) {
    msgbox::Show(LoaderText(txtDifferentPlcType) + QStringLiteral(" (") + LoaderPlcTypeName(link.plcModel) + u')',
                 msgbox::Exclamation);
    return false;
  }
  // Program words take two bytes each, and SectorCount is given bytes.
  link.blockCount = SectorCount(pkg.progWordCount * 2);
  return Transaction(csStatus_Read);
}

// The precheck comes before the clear command, so a program that is refused never costs the PLC
// the one it has. Nicknames, net comments and file registers lie outside the pkg.program test and
// are sent even when the program itself is not.
bool Loader::DownloadProgram() {
  if (!PrecheckProgramDownload()) return false;
  if (pkg.program) {
    if (!Transaction(csClrPlcPgm)) return false;
    link.progress = 0;
    const int blocks = SectorCount(pkg.progWordCount * 2);
    if (!SectorPhase(FirstSectorOf(SectorArea::ProgramWords), blocks, txtDownloadingProgram)) return false;
    // The map is built from the number of program sectors just written and then goes out as a
    // sector of its own.
    BuildUsedSectorMap(blocks, link.usedSectorMap);
    if (!Transaction(csUserPgmSectorWrite, kUsedSectorMapSector)) return false;
    if (!Transaction(csPgmConfig_Write)) return false;
  }
  // Each nickname takes 18 bytes, with 2 more for the whole table: 100 nicknames make 1802 bytes.
  if (pkg.nicknameCount != 0 && !SectorPhase(FirstSectorOf(SectorArea::Nicknames), SectorCount(pkg.nicknameCount * 18 + 2), txtDownloadingNickname))
    return false;
  if (pkg.netCommentCount > 2 && !SectorPhase(FirstSectorOf(SectorArea::NetComments), SectorCount(pkg.netCommentCount), txtDownloadingComments))
    return false;
  if (!Transaction(csFileRegUnits_Write)) return false;
  const int units = pkg.fileRegUnits;
  // The unit count has been sent by now, even when it is 0. Outside 1 to kMaxFileRegUnits there
  // are no registers to send, which is a success.
  if (units < 1 || units > kMaxFileRegUnits) return true;
  if (!SectorPhase(FirstSectorOf(SectorArea::FileRegisters), SectorCount(units * 1000), txtDownloadingFileRegs)) return false;
  return SectorPhase(FirstSectorOf(SectorArea::FileRegFormats), FileRegFormatSectorCount(units), txtDownloadingFileRegFormat);
}

void Loader::LimitDataBankPages() {
  // A page is 64 registers. 65407 is the last register of page 1021 and 130943 the last of page
  // 2045, so the whole-number division gives the highest page. link.plcModel must have been read
  // before this, and the limit is stored in the package itself.
  const int32_t highest = link.plcModel == kModelR ? 65407 / 64 : 130943 / 64;
  if (pkg.lastPage > highest) pkg.lastPage = highest;
}

// Returns nothing: the caller learns of a failure from link.commErr.
void Loader::DownloadDataBank() {
  if (!ReadPlcModel()) return;
  LimitDataBankPages();
  // Only the pages the package holds are written.
  const int32_t last = pkg.LastHeldPage();
  // Both ends count: pages 3 to 6 make 4, and page 3 reports 25%. If last lies below firstPage,
  // the loop sends nothing.
  const int32_t count = last - pkg.firstPage + 1;
  for (int32_t page = pkg.firstPage; page <= last; ++page) {
    if (!Transaction(csDataBank_Write, page)) return;
    Progress(page - pkg.firstPage + 1, count, txtDownloadingDataBank, true);
  }
}

// Both tables are built on the first call and live until the program ends, so the reference stays
// valid. A model other than kModelKW, even an unknown one, gets the second table.
const std::vector<HoldBlock>& Loader::HoldBlocks(int model) {
  using plcmap::AddressOf;
  using C = plcmap::DeviceClass;
  // The latched devices: KW M384.., S0.., C16.., C235.., D128..; the other
  // models M2000.., S496.., T246.., C100.., C220.., D7000...
  static const std::vector<HoldBlock> kw = {{AddressOf(C::Relay, 384), 17},
                                            {AddressOf(C::Step, 0), 16},
                                            {AddressOf(C::CounterValue, 16), 32},
                                            {AddressOf(C::CounterValue32, 235), 80},
                                            {AddressOf(C::DataRegister, 128), 256}};
  static const std::vector<HoldBlock> others = {{AddressOf(C::Relay, 2000), 390},
                                                {AddressOf(C::Step, 496), 64},
                                                {AddressOf(C::TimerValue, 246), 20},
                                                {AddressOf(C::CounterValue, 100), 200},
                                                {AddressOf(C::CounterValue32, 220), 144},
                                                {AddressOf(C::DataRegister, 7000), 2384}};
  return model == kModelKW ? kw : others;
}

void Loader::DownloadHoldArea() {
  if (!ReadPlcModel()) return;
  for (const HoldBlock& b : HoldBlocks(pkg.modelCode)) {
    // Copies, because WriteBlockChunks moves both values on and the table is constant.
    int address = b.address;
    int count = b.count;
    if (!WriteBlockChunks(pkg.hold, address, count)) return;
  }
}

// Sends the block in pieces of at most 128 bytes: 2384 bytes take 18 full pieces and one of 80.
// After a failure, address and count describe the part not yet written. A count of zero or less
// returns false, since nothing was sent.
bool Loader::WriteBlockChunks(const std::vector<uint8_t>& image, int& address, int& count) {
  bool ok = false;
  while (count > 0) {
    Yield();
    const int n = std::min(count, 128);
    if (address < 0 || size_t(address + n) > image.size()) return false;
    // The write request takes its data from link.dataText, so this must be filled before each
    // Transaction.
    link.dataText = HexOfBytes(std::span<const uint8_t>(image.data() + address, size_t(n)));
    ok = Transaction(csMemWrite, address, n);
    if (!ok) return false;
    count -= n;
    address += n;
  }
  return ok;
}

void Loader::WriteComExtSetting() { Transaction(cs2ndCommPort_Write); }

// With status bit 2 set, bits 16 and 32 must both be set, and "PLC_To_MP" needs 4 and 8 as well.
// Without it, 4 and 8 are required and the two MP operations are refused with a message. For
// "PSW_Setting", status 12 and status 50 (2 + 16 + 32) both pass, while status 2 alone fails.
bool Loader::CheckPasswordState(const QString& operation) {
  link.pendingStatus = LoaderText(txtReadingStatus);
  if (!Transaction(csStatus_Read)) return false;
  const int s = link.plcStatus;
  const bool pwBits = (s & 4) && (s & 8);
  if (s & 2) {
    if (!((s & 16) && (s & 32))) return false;
    if (operation == QLatin1String("PLC_To_MP") && !pwBits) return false;
    return true;
  }
  if (!pwBits) return false;
  if (operation == QLatin1String("MP_To_PLC") || operation == QLatin1String("PLC_To_MP")) {
    msgbox::Show(LoaderText(txtNoMemoryPack), msgbox::Exclamation);
    return false;
  }
  return true;
}

void Loader::CalendarFromClock() {
  // Read once, so that date and time belong to the same moment even around midnight.
  const QDateTime now = clk::Now();
  const QDate d = now.date();
  const QTime t = now.time();
  // Qt numbers the days from Monday 1 to Sunday 7, while clockData starts at Sunday 1. The
  // remainder turns 7 into 0, so Sunday gives 1, Monday 2 and Saturday 7.
  link.clockData = {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), d.dayOfWeek() % 7 + 1};
}

QString Loader::ComExtAppTypeName(const QByteArray& digit) {
  if (digit == "0" || digit == "1") return QStringLiteral("Computer Link");
  static const char* const names[] = {"CPU Link",  "Modem",         "Non Protocol", "Pelto Link",
                                      "Parallel Link", "FX Protocol", "Modbus"};
  // The table starts at digit 2, so "8" picks the last entry, Modbus. An empty, longer or other
  // text falls through to a null string.
  if (digit.size() == 1 && digit[0] >= '2' && digit[0] <= '8') return QString::fromLatin1(names[digit[0] - '2']);
  return QString();
}

// The limit is the first version that passes: model 20 gives true at version 160 and false at 161.
bool Loader::CannotDisableUpload(int model, int version) {
  switch (model) {
    case 20:
    case 24: return version < 161;
    case 21: return version < 61;
    case 22: return version < 151;
    default: return false;
  }
}

// --- The sequence -----------------------------------------------------------------

bool Loader::OpenPackage(const QString& path) {
  link.pendingStatus = LoaderText(txtOpenFile);
  // Set first, so that each early return leaves the loader without a package. ClearPackageForRead
  // has by then emptied the old one, so a failed read does not bring it back.
  packageNotLoaded = true;
  if (path.isEmpty()) return false;
  ClearPackageForRead(pkg);
  if (!OpenPackageFile(path, pkg)) return false;
  // The package's station replaces the one in use until now.
  stationNum = pkg.stationNum;
  packageNotLoaded = false;
  return true;
}

DownloadEnd Loader::Download() {
  if (comPort == 0 && host) host->ShowConfig();
  if (comPort == 0) return DownloadEnd::NoPort;
  if (!OpenPort()) return DownloadEnd::Stopped;

  // Closes the port and takes the hourglass away on whichever return follows its creation. It is
  // created only after the running check below, whose return leaves the port open.
  struct Ending {
    Loader& l;
    bool busy = false;
    ~Ending() {
      if (l.port.isOpen()) l.port.close();
      if (busy && l.host) l.host->SetBusy(false);
    }
  };

  // The PLC's state, asked for afresh when the first request fails and the
  // user has checked the port settings.
  if (!Transaction(csStatus_Read)) {
    if (host) host->ShowConfig();
    // The settings dialog may have closed the port, so it is opened again if needed before the
    // second try.
    if (!port.isOpen() && !OpenPort()) return DownloadEnd::Stopped;
    if (!Transaction(csStatus_Read)) {
      Ending end{*this};
      return DownloadEnd::Stopped;
    }
  }
  if (link.plcStatus & 1) {
    // The port stays open.
    msgbox::Show(LoaderText(txtPlcRunning), msgbox::Exclamation);
    return DownloadEnd::Stopped;
  }
  Ending end{*this};
  if (!ReadPlcModel()) {
    msgbox::Show(LoaderText(txtNoResponse), msgbox::Exclamation);
    return DownloadEnd::Stopped;
  }
  if (pkg.modelCode != link.plcModel) {
    msgbox::Show(LoaderText(txtDifferentPlcType) + QStringLiteral(" (") + LoaderPlcTypeName(link.plcModel) + u')',
                 msgbox::Exclamation);
    return DownloadEnd::Stopped;
  }
  // A package version of 0 skips this check. With package version 161 and minimum 150, a PLC at
  // 155 asks the user and one at 149 stops the download.
  if (pkg.plcVersion > 0 && pkg.plcVersion != link.plcVersion) {
    if (pkg.minVersion > link.plcVersion) {
      msgbox::Show(LoaderText(txtPlcTooOld), msgbox::Exclamation);
      return DownloadEnd::Stopped;
    }
    if (msgbox::Show(LoaderText(txtVersionDiffers), msgbox::YesNo) != msgbox::Yes) return DownloadEnd::Stopped;
  }
  if (pkg.unUpload && CannotDisableUpload(link.plcModel, link.plcVersion) &&
      msgbox::Show(LoaderText(txtNoDisableUpload), msgbox::OKCancel) != msgbox::OK)
    return DownloadEnd::Stopped;

  // From here on, a failed step either stops the sequence at once or only clears complete and lets
  // the later steps run.
  bool complete = true;
  // Marked before the pointer changes, so that the destructor of end undoes it on each later
  // return.
  end.busy = true;
  if (host) host->SetBusy(true);

  if (pkg.initPlc && !Transaction(csInitPlc)) return DownloadEnd::Stopped;
  if (pkg.password) {
    // The check command is sent only when the status calls for it; otherwise the new password is
    // written straight away. If the write fails, the lock is not sent.
    if (CheckPasswordState(QStringLiteral("PSW_Setting")) && !Transaction(csChkPSW)) return DownloadEnd::Stopped;
    if (!Transaction(csPgmPSW_Write) || !Transaction(csPgmPSW_Lock)) complete = false;
  }
  if (!DownloadProgram()) {
    // A refused program (another model, too large) has said why; a failed
    // command ends with the general message.
    if (link.commErr != ceOK) msgbox::Show(LoaderText(txtNoResponse), msgbox::Exclamation);
    return DownloadEnd::Stopped;
  }
  if (pkg.calendar) {
    CalendarFromClock();
    if (!Transaction(csRTC_Write)) complete = false;
  }
  if (pkg.comExt) {
    WriteComExtSetting();
    // These procedures return nothing, so link.commErr, the code of the last transaction, tells
    // whether they got through.
    if (link.commErr != ceOK) complete = false;
  }
  if (pkg.holdArea) {
    link.pendingStatus = LoaderText(txtDownloadingHoldArea);
    DownloadHoldArea();
    if (link.commErr != ceOK) complete = false;
  }
  if (pkg.dataBank) {
    link.pendingStatus = LoaderText(txtDownloadingDataBank);
    DownloadDataBank();
    if (link.commErr != ceOK) complete = false;
  }
  if (pkg.ioModule) {
    link.pendingStatus = LoaderText(txtSetupIoModule);
    if (!Transaction(csPlcStop)) return DownloadEnd::Stopped;
    if (!Transaction(csIO_ConfigWrite)) return DownloadEnd::Stopped;
    const int n = std::clamp<int>(pkg.ioModuleCount, 0, kModuleSlots);
    // Copied before the read-back, whose records arrive in pkg.modules. Comparing the two shows
    // whether the PLC took the configuration, and one differing slot is enough to make the
    // download incomplete.
    const std::vector<ModuleRecord> sent(pkg.modules.begin(), pkg.modules.begin() + n);
    Transaction(csIO_Config_Read_Plc);
    for (int i = 0; i < n; ++i)
      if (!(pkg.modules[size_t(i)] == sent[size_t(i)])) {
        complete = false;
        break;
      }
  }
  if (!complete) return DownloadEnd::Incomplete;
  // Set only when no step failed, so an incomplete download does not show the completed text.
  link.pendingStatus = LoaderText(txtCompleted);
  return DownloadEnd::Completed;
}

}  // namespace carrowby
