// The loader's transaction: request builder, reply check and decoder by
// command, time-outs and error messages.
#include <algorithm>

#include "protocol/commcommand.h"
#include "protocol/programsectors.h"
#include "protocol/commprotocol.h"
#include "protocol/port2setting.h"
#include "protocol/hexformat.h"
#include "loader/loader.h"
#include "loader/loadertexts.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/settings.h"
#include "protocol/commandcodec.h"
#include "protocol/linkexchange.h"
#include "protocol/seriallinkport.h"

namespace carrowby {
namespace {

QByteArray Latin(const QString& s) { return s.toLatin1(); }
// Serves both the station text of a request and each entry of the used-sector map, so a change of
// the hex form here alters both.
QByteArray H2(int v) { return Latin(Hex2OfInt(static_cast<int16_t>(v))); }

// The message of a port that would not open, with its number: a device
// that another program holds in the loader's own words, any other reason (a
// number that leads to no device, a device that does not exist or that the
// user may not open, a file that is no serial device) as the system gives
// it, with the device's path.
QString PortOpenFailedText(const serial::CommPort& port, int comPort) {
  const QString what = port.heldElsewhere() ? LoaderText(txtPortOpenFailed) : port.lastErrorText();
  return what + QStringLiteral(" (COM ") + QString::number(comPort) + u')';
}

// The password field has a fixed width: a shorter text is filled up with blanks on the right, a
// longer one is cut. "AB12" goes out followed by four blanks, an empty text as eight blanks.
QByteArray Password8(const QByteArray& text) {
  QByteArray p = text.left(kPasswordChars);
  while (p.size() < kPasswordChars) p.append(' ');
  return p;
}

}  // namespace

// The buffer has 256 zero bytes before any memory read. Each csMemRead reply replaces it whole in
// ParseReply, so its size afterwards follows the last read.
Loader::Loader() { link.readBytes.assign(256, 0); }

// --- Settings -----------------------------------------------------------------

void Loader::LoadSettings() {
  const QString title = QString::fromLatin1(kSettingsTitle);
  const QString section = QString::fromLatin1(kSettingsSection);
  // toInt() gives 0 for text that is no number, so an unreadable entry counts as "no port chosen",
  // just like a missing one.
  comPort = settings::GetSetting(title, section, QStringLiteral("CommPort"), QStringLiteral("0")).toInt();
  // Only the port number falls back to the editor's entry; station and baud rate are looked up
  // under the loader's own title alone.
  if (comPort == 0)
    comPort = settings::GetSetting(QString::fromLatin1(kEditorTitle), section, QStringLiteral("CommPort"),
                                   QStringLiteral("0"))
                  .toInt();
  // This check comes after the fallback: an own entry that is out of range ends as 0 and does not
  // lead to the editor's port.
  if (comPort < 0 || comPort > serial::kMaxComPort) comPort = 0;
  stationNum = settings::GetSetting(title, section, QStringLiteral("StationNum"), QStringLiteral("0")).toInt();
  if (stationNum < 0 || stationNum > 255) stationNum = 0;
  baud = settings::GetSetting(title, section, QStringLiteral("BaudRate"), QString::number(kDefaultBaud)).toInt();
  // stationText is derived from stationNum and is what the short form of Transaction sends. Code
  // that changes the number must renew the text too, or requests keep going to the former station.
  stationText = H2(stationNum);
}

// Writes under the loader's own title only. A port number taken over from the editor's entry
// thereby becomes the loader's own, and the next LoadSettings finds it without the fallback.
bool Loader::SaveSettings(QString* why) const {
  return settings::SaveSettings(QString::fromLatin1(kSettingsTitle), QString::fromLatin1(kSettingsSection),
                                {{QStringLiteral("CommPort"), QString::number(comPort)},
                                 {QStringLiteral("StationNum"), QString::number(stationNum)},
                                 {QStringLiteral("BaudRate"), QString::number(baud)}},
                                why);
}

QString Loader::SettingsText() const { return LineSettingsText(QString::number(baud), link.softParity); }

// With a baud text of 9600 the result is "9600,n,8,1" for software parity and "9600,e,7,1" for
// hardware parity.
QString LineSettingsText(const QString& baud, bool softParity) {
  // Software parity puts the even parity bit into bit 7 of eight data bits:
  // on the wire the very frame of seven data bits with even parity, and a
  // setting every device takes (pseudo-terminals refuse hardware parity).
  return baud + (softParity ? QStringLiteral(",n,8,1") : QStringLiteral(",e,7,1"));
}

void Loader::ApplyPortSettings() {
  // What the line still owes stays owed across the close: a reply held back
  // may still come after the port opens again, and only the line can prove
  // it will not.
  if (port.isOpen()) port.close();
  // Number 0 means that no port is chosen; the port object then keeps the number it had.
  if (comPort > 0) port.setCommPort(comPort);
  port.setSettings(SettingsText());
  // Software parity: the port hands over bytes.
}

// A port that is already open is closed and opened anew, so the current settings take effect in
// either case.
bool Loader::OpenPort() {
  ApplyPortSettings();
  if (port.open()) return true;
  msgbox::Show(PortOpenFailedText(port, comPort), msgbox::Critical);
  return false;
}

// --- Transaction ----------------------------------------------------------------

bool Loader::Transaction(const QByteArray& code, int address, int count) {
  return Transaction(port, stationText, code, address, count);
}

// The bool tells only success. The reason for a failure stays in link.commErr and the raw answer
// in link.reply, while decoded values land in link or pkg through ParseReply.
bool Loader::Transaction(serial::CommPort& onPort, const QByteArray& station, const QByteArray& code, int address,
                         int count) {
  // A refused nested call leaves link.commErr alone, since that still belongs to the exchange in
  // progress.
  if (link.busy) return false;
  // A closed port counts as no response, but no message appears, and link.reply keeps the answer
  // of the exchange before.
  if (!onPort.isOpen()) {
    link.commErr = ceNoResponse;
    return false;
  }
  // Set only after the early returns, which would otherwise leave the link marked as busy for
  // good.
  link.busy = true;
  // The request data is taken from pkg and link here, once, before the exchange starts; whatever a
  // command sends must be in place before the call.
  const QByteArray frame = BuildRequest(station, code, address, count);
  const int expected = ReplyLength(code, count);
  const int timeoutMs = static_cast<int>(ReplyTimeout(code) * 1000);
  // Replies of earlier requests on another port are none of this one's.
  OwedReplies otherPort;
  // Only the loader's own port carries its owed replies from one transaction to the next; the
  // record for any other port ends with this call.
  OwedReplies& owed = &onPort == &port ? link.owed : otherPort;
  // The loader does not yield while it waits for the reply.
  LinkPolicy policy;
  policy.softParity = link.softParity;
  policy.tickMs = [] { return clk::TickMs(); };
  SerialLinkPort channel(onPort);
  LinkAttempt last;
  // CheckReply runs inside the exchange and also decodes, so a good reply is already stored when
  // Run returns. The second time-out is that of a status read, whatever command is being sent.
  link.commErr = LinkExchange(channel, owed, policy)
                     .Run(frame, expected, timeoutMs, static_cast<int>(ReplyTimeout(csStatus_Read) * 1000),
                          kLoaderAttempts,
                          [&](const QByteArray& text) { return CheckReply(text, station, code, expected, address, count); },
                          LoaderRetries, last);
  // Kept on failure as well, because ErrorText takes the PLC's status from it.
  link.reply = last.reply;
  const bool ok = link.commErr == ceOK;
  if (!ok) ReportError(code, link.commErr, link.reply);
  // Cleared only after ReportError, so a request started while the message is up is still turned
  // away.
  link.busy = false;
  return ok;
}

double Loader::ReplyTimeout(const QByteArray& code) { return ReplyTimeoutSecs(code, 1.0); }

QByteArray Loader::SectorData(int s) const {
  const LoaderPackage& p = pkg;
  const SectorRange* r = FindSectorRange(s);
  // A sector number outside the known ranges gives empty data, not an error.
  if (!r) return QByteArray();
  const int64_t at = SectorFirstIndex(*r, s);
  switch (r->area) {
    // The last argument equals the value of an unused cell in the package: -1 for program words, 0
    // for the other areas.
    case SectorArea::ProgramWords: return SectorHexOfWords(p.progWords, at, -1);
    case SectorArea::FileRegisters: return SectorHexOfWords(p.fileRegs, at, 0);
    case SectorArea::FileRegFormats: return SectorHexOfBytes(p.fileRegFormat, at, 0);
    case SectorArea::Nicknames: return SectorHexOfBytes(p.nicknames, at, 0);
    case SectorArea::NetComments: return SectorHexOfBytes(p.netComments, at, 0);
    case SectorArea::UsedSectorMap: {
      QByteArray out;
      // This sector comes from the link state, not from the package, so the map must be complete
      // before the sector is requested.
      for (int16_t v : link.usedSectorMap) out += H2(v);
      return out;
    }
    // A package holds no file-register setting record: the loader never
    // writes that sector.
    case SectorArea::FileRegSetting: break;
  }
  return QByteArray();
}

// Commands without a branch here, such as csStatus_Read, go out with empty data. The method
// changes nothing; it only reads pkg and link.
QByteArray Loader::BuildRequest(const QByteArray& station, const QByteArray& code, int address, int count) const {
  const LoaderPackage& p = pkg;
  QByteArray data;
  if (code == csPgmConfig_Write) {
    // The checksum depends on link.capacity as well as on the program words, so the capacity must
    // be known before this command is sent.
    data = PgmConfigRecord(ProgramChecksum(p.progWords, link.capacity), link.verMajor, link.verMinor,
                           link.verRevision, p.unUpload);
  } else if (code == csFileRegUnits_Write) {
    data = FileRegUnitsData(p.fileRegUnits);
  } else if (code == csIO_ConfigWrite) {
    std::vector<ModuleFields> plan;
    // Every slot goes into the plan, whatever ioModuleCount says; slots never filled carry zeros.
    for (const ModuleRecord& m : p.modules) plan.push_back({m.module, m.value1, m.value2});
    data = ModulesData(plan);
  } else if (code == cs2ndCommPort_Write) {
    data = p.comExtWorking;
  } else if (code == csRTC_Write) {
    const auto& d = link.clockData;
    data = ClockData({d[0], d[1], d[2], d[3], d[4], d[5], d[6]});
  } else if (code == csDataBank_Read || code == csUserPgmSectorRead || code == csForceRelease || code == csForceOn ||
             code == csForceOff) {
    data = NumberData(address);
  } else if (code == csDataBank_Write || code == csSysPgm_Block) {
    // Page n starts at byte n * kSectorBytes, computed in 64 bits so that a large page number
    // cannot overflow. A negative address reads from page 0.
    data = NumberedBlockData(address, SectorHexOfBytes(p.bank, int64_t(std::max(address, 0)) * kSectorBytes, 0));
  } else if (code == csUserPgmSectorWrite) {
    data = NumberedBlockData(address, SectorData(address));
  } else if (code == csMemRead) {
    data = MemReadData(address, count);
  } else if (code == csMemWrite) {
    data = MemWriteData(address, count, link.dataText);
  } else if (code == csChkPSW || code == csPgmPSW_Write || code == csChkPSW_PLC) {
    data = Password8(p.passwordText);
  }
  return BuildCommandFrame(station, code, data);
}

// Nothing is decoded until the frame has passed its check, so a damaged reply leaves link and pkg
// as they were.
int Loader::CheckReply(const QByteArray& reply, const QByteArray& station, const QByteArray& code, int expected,
                       int address, int count) {
  const int e = CheckReplyFrame(reply, station, code, expected);
  if (e != ceOK) return e;
  ParseReply(reply, address, count);
  if (code == cs2ndCommPort_Read) {
    Port2Fields fields;
    // The decoded fields are dropped: the call serves to judge the content, and its result becomes
    // the error that PortErrText words. The text itself is already in pkg.comExtWorking by then,
    // even if it is refused.
    return DecodeCommPort2(Port2TextOfReply(reply), fields);
  }
  return ceOK;
}

void Loader::ParseReply(const QByteArray& reply, int address, int count) {
  // The command is taken from the reply, not from the request, which is why the frame check must
  // come first.
  const QByteArray code = MidText(reply, 4, 2);
  if (code == csStatus_Read) {
    // The mask keeps the low 16 bits as a non-negative number: a status of -1 is stored as 65535.
    link.plcStatus = StatusOfReply(reply) & 0xFFFF;
  } else if (code == csFileRegUnits_Read) {
    pkg.fileRegUnits = static_cast<int16_t>(FileRegUnitsOfReply(reply));
  } else if (code == csIO_ConfigRead_User || code == csIO_Config_Read_Plc) {
    for (int i = 0; i < kModuleSlots; ++i) {
      const ModuleFields f = ModuleOfReply(reply, i);
      // All slots are overwritten, but ioModule and ioModuleCount keep what the package file said.
      pkg.modules[size_t(i)] = {static_cast<int16_t>(f.module), static_cast<int16_t>(f.first),
                                static_cast<int16_t>(f.second)};
    }
  } else if (code == cs2ndCommPort_Read) {
    // The next cs2ndCommPort_Write sends this text; comExtSetting still holds the setting as the
    // file gave it.
    pkg.comExtWorking = Port2TextOfReply(reply);
  } else if (code == csCP1StNo_Read) {
    link.scanStation = StationOfReply(reply);
  } else if (code == csRTC_Read) {
    const ClockFields c = ClockOfReply(reply);
    link.clockRead = {c.year, c.month, c.day, c.hour, c.minute, c.second, c.weekday};
  } else if (code == csDataBank_Read) {
    // A probe only asks whether the bank exists: the package keeps its page.
    uint8_t* out = nullptr;
    if (link.bankProbe)
      out = link.probePage.data();
    else if (address >= 0 && size_t(address + 1) * kSectorBytes <= pkg.bank.size())
      out = pkg.bank.data() + size_t(address) * kSectorBytes;
    // A page beyond the bank leaves out null and is dropped; the transaction still succeeds.
    if (out)
      for (int i = 0; i < kSectorBytes; ++i) out[i] = ByteOfReply(reply, i);
  } else if (code == csMemRead) {
    const std::vector<uint8_t> bytes = BytesOfReply(reply, std::max(count, 0));
    link.readBytes.assign(bytes.begin(), bytes.end());
  }
}

QString Loader::PlcErrText(const QByteArray& plcCode) {
  struct Row {
    const char* code;
    int text;
    bool tab;
  };
  // The text numbers must stay spelled out, as they are not consecutive: 327 is followed by 329.
  static constexpr Row rows[] = {
      {kPlcErrAscii, 310, false},       {kPlcErrChecksum, 311, true},      {kPlcErrNoCommand, 312, true},
      {kPlcErrProgramWrite, 313, false}, {kPlcErrParity, 314, true},       {kPlcErrNoPack, 315, false},
      {kPlcErrLocked, 316, true},       {kPlcErrNoRtc, 317, true},         {kPlcErrSyntax, 318, true},
      {kPlcErrProgramChecksum, 319, true}, {kPlcErrPackWrite, 320, true},  {kPlcErrPackPassword, 321, true},
      {kPlcErrPasswordLocked, 322, true}, {kPlcErrBadPassword, 323, true}, {kPlcErrNoPassword, 324, true},
      {kPlcErrPackDiffers, 325, true},  {kPlcErrRunning, 326, false},      {kPlcErrIoPlan, 327, true},
      {kPlcErrNoPort2, 329, true},      {kPlcErrNoBank, 330, true},        {kPlcErrBankPage, 331, false},
  };
  if (plcCode == kPlcErrLength) return QStringLiteral("PLC Echo 30");
  for (const Row& r : rows)
    if (plcCode == r.code) return LoaderText(r.text) + (r.tab ? QStringLiteral("\t") : QString());
  return QString();
}

QString Loader::PortErrText(int code) {
  struct Row {
    int code;
    int text;
    bool tab;  // the text is followed by a tab
  };
  static constexpr Row kRows[] = {
      {cePort2Type, 340, true},           {cePort2Rs232App, 341, false},        {cePort2Rs485App, 342, true},
      {cePort2PeltoStNo, 343, true},      {cePort2CpuLinkStNo, 344, true},      {cePort2CpuSlaveFields, 345, true},
      {cePort2CpuSlaveSt, 346, true},     {cePort2CpuContent, 347, true},       {cePort2CpuRetries, 348, false},
      {cePort2CpuTimeOut, 349, true},     {cePort2Rs232ModbusStNo, 350, true},  {cePort2Rs485ModbusStNo, 351, false},
      {cePort2Missing, 352, true},
  };
  for (const Row& r : kRows)
    if (r.code == code) return LoaderText(r.text) + (r.tab ? QStringLiteral("\t") : QString());
  return QString();
}

// The link errors come first because they need no reply. Only cePlcError looks into it; other
// codes are tried as second-port errors and, failing that, shown by number.
QString Loader::ErrorText(int err, const QByteArray& reply) {
  static constexpr std::pair<int, int> linkTexts[] = {{ceNoResponse, 300}, {ceIncomplete, 301}, {ceNoACK, 302},
                                                      {ceStation, 303},    {ceCommand, 304},    {ceNoETX, 305},
                                                      {ceChecksum, 306}};
  for (const auto& [code, text] : linkTexts)
    if (err == code) return LoaderText(text);
  if (err == cePlcError) {
    const QByteArray status = ReplyStatus(reply);
    const QString t = PlcErrText(status);
    // A status without a text of its own still says which it was.
    return t.isEmpty() ? LoaderText(txtPlcErrorCode) + QString::fromLatin1(status) : t;
  }
  const QString t = PortErrText(err);
  return t.isEmpty() ? LoaderText(txtLinkErrorCode) + QString::number(err) : t;
}

void Loader::ReportError(const QByteArray& code, int err, const QByteArray& reply) {
  msgbox::Show(ErrorText(err, reply), msgbox::Critical, LoaderText(txtCommError));
  link.pendingStatus = QStringLiteral(" ");
}

}  // namespace carrowby
