// Byte-level access to PLC memory (commands 50 and 60, at most 128 bytes a
// command), the PLC's model, firmware and memory size, the data bank page by
// page, the hold area, the third program area and the PLC information.
#include <QString>
#include <algorithm>

#include "editor/files/databankstate.h"
#include "protocol/commcommand.h"
#include "protocol/programsectors.h"
#include "editor/comm/commstate.h"
#include "editor/comm/linkport.h"
#include "editor/comm/ops.h"
#include "editor/comm/ops_common.h"
#include "editor/comm/opsstate.h"
#include "editor/comm/transaction.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/options.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/files/projectstate.h"
#include "editor/files/plcsettingsstate.h"
#include "editor/translate/translate.h"
#include "protocol/plcimagemap.h"

using namespace ops;

namespace {

// The chunk size of both ReadPlcBytes and WritePlcArray. A request for 300 bytes goes out as 128,
// 128 and 44.
constexpr int kMaxBytesPerCommand = 128;
constexpr int16_t kAddrModel = plcmap::kModelWord;
constexpr int16_t kAddrMemCode = plcmap::kMemCodeWord;
constexpr int16_t kAddrScanTimes = plcmap::kScanTimeWords;
constexpr int16_t kAddrM9024 = plcmap::kM9024Byte;

// Command 50 for count bytes at address.
LinkReply ReadBytes(Editor& ed, LinkPort& port, const QString& station, int16_t address, int16_t count) {
  return Communicate(ed, port, station, QString::fromLatin1(csMemRead), address, count);
}

// The word at byte i of a read, high byte first; 0 past the bytes read.
int16_t WordAt(const std::vector<uint8_t>& bytes, size_t i) {
  // Both bytes must be present, so a reply of three bytes gives a word at 0 but 0 at index 2.
  if (i + 1 >= bytes.size()) return 0;
  // Bytes 0x13 and 0x88 give 5000. A high byte of 0x80 or more makes the word negative, which is
  // why MemStepsOfCode also tests for codes below 0.
  return static_cast<int16_t>((bytes[i] << 8) | bytes[i + 1]);
}

// Command 50 for two bytes; the word read high byte first.
bool ReadWordAt(Editor& ed, LinkPort& port, const QString& station, int16_t address, int16_t& word) {
  const LinkReply reply = ReadBytes(ed, port, station, address, 2);
  // On a failed reply the caller's word keeps the value it had before the call.
  if (!reply.ok()) return false;
  word = WordAt(reply.bytes, 0);
  return true;
}

// The highest memory-size code of D9002: 16 K steps.
constexpr int16_t kMaxMemCode = 16;

// The program capacity in steps for the memory-size code; -1 for a code that
// is no size.
int32_t MemStepsOfCode(int16_t model, int16_t code) {
  if (code < 0 || code > kMaxMemCode) return -1;
  // Code 8 gives 8192 steps. Model 20 with code 2 is the one exception to the 1024 step rule: 2500
  // instead of 2048.
  return (model == 20 && code == 2) ? 2500 : int32_t(code) * 1024;
}

// The refusal of a memory-size code that is no size.
void ShowWrongMemCode(int16_t code) {
  ShowMessage(QStringLiteral("D9002 wrong value! (") + QString::number(code) + QStringLiteral(")"), kWarn);
}

// The word packs both numbers in decimal: 24160 gives type 24 and version 160.
// FirmwareIgnoresUploadLock and MemStepsOfCode compare against these two parts.
void SetModelFromWord(Editor& ed, int16_t word) {
  ed.link.intPlcType_PLC = static_cast<int16_t>(word / 1000);
  ed.link.intPlcVersion_PLC = static_cast<int16_t>(word % 1000);
}

// The pages of the data-bank range, one command each, with the progress and
// the status text; stops between pages when the user asks.
// True when every page of the range was moved.
bool TransferDataBank(Editor& ed, LinkPort& port, const QString& station, bool read) {
  OpsState& o = ed.comm.ops;
  // The model comes first because CheckDataBankRange halves the usable size for type 1.
  if (!ReadPlcModel(ed, port, station)) return false;
  CheckDataBankRange(ed);
  // Taken after the range check, which may have lowered the last page. If the first page now lies
  // beyond it, the loop sends nothing and the result is still true.
  o.lngXferCount = o.lngDBLastPage - o.lngDBFirstPage + 1;
  for (int32_t p = o.lngDBFirstPage; p <= o.lngDBLastPage; ++p) {
    if (ed.project.blnUserStop) {
      // The request is used up here; left set, it would stop the next transfer at its first page.
      ed.project.blnUserStop = false;
      return false;
    }
    if (!Tx(ed, port, station, read ? csDataBank_Read : csDataBank_Write, p)) return false;
    // Set as soon as one page has arrived, so it stays true when a later page fails or the user
    // stops the read.
    if (read) o.blnDBPageRead = true;
    // Progress counts from 0 within the range: with a first page of 10, page 12 is reported as 2.
    Progress(ed, p - o.lngDBFirstPage, read ? kTextDataBankUploadingCompleted : kTextDataBankDownloadingCompleted);
    LetEventsRun();
  }
  StatusText(ed, kTextDone);
  return true;
}

// The hold-area ranges in turn: reads into the PLC image or writes from it.
// True when every range was moved.
bool TransferHoldArea(Editor& ed, LinkPort& port, const QString& station, bool read) {
  if (!ReadPlcModel(ed, port, station)) return false;
  auto& image = ed.link.bytPlcImage;
  for (const HoldRange& r : HoldAreaRanges(ed)) {
    Status(ed, (read ? QStringLiteral("Reading ") : QStringLiteral("Writting ")) + r.name);
    // Working copies, because the helpers count their reference arguments down or up as they go,
    // and the range itself is const.
    int16_t address = r.address;
    int16_t count = r.count;
    // Both helpers use objCommPort and strStNo instead of the port and station passed in here, so
    // those must be set for the same link. Ranges moved before a failure are not undone.
    const bool ok = read ? ReadPlcBytes(ed, image, address, count) : WritePlcArray(ed, image, address, count);
    if (!ok) return false;
  }
  StatusText(ed, kTextDone);
  return true;
}

}  // namespace

// The array is indexed by PLC address, so each byte lands at its own address and the rest of the
// array is untouched. On return count holds the bytes not yet asked for with success: 0 after a
// whole read, 172 if the second command of a 300 byte read fails.
bool ReadPlcBytes(Editor& ed, std::span<uint8_t> array, int16_t address, int16_t& count) {
  CommState& c = ed.comm;
  LinkPort* port = c.ops.objCommPort;
  // Nothing to read counts as a failure here, whereas WritePlcArray returns true for a count of 0.
  if (count <= 0 || !port) return false;
  // The sum is formed in int, since two int16_t values near their maximum would not fit the
  // narrower type.
  if (address < 0 || int(address) + int(count) > int(array.size())) return false;
  while (count > 0) {
    // The housekeeping timer closes the port while the program has no
    // focus: what was read so far stays, but the read is not whole.
    if (ed.link.intConnectType <= kConnectSerial && !port->IsOpen()) return false;
    LetEventsRun();
    const int16_t n = std::min<int16_t>(count, kMaxBytesPerCommand);
    const LinkReply reply = ReadBytes(ed, *port, ed.link.strStNo, address, n);
    if (!reply.ok()) return false;
    for (int i = 0; i < n && i < int(reply.bytes.size()); ++i) array[size_t(address + i)] = reply.bytes[size_t(i)];
    count = static_cast<int16_t>(count - n);
    address = static_cast<int16_t>(address + n);
  }
  return true;
}

// Writes the bytes found at the PLC address in the array. Both references move on after each
// successful command, so after a failure they describe what is left: 300 bytes from 1000 with the
// second command failing leave address 1128 and count 172.
bool WritePlcArray(Editor& ed, std::span<const uint8_t> array, int16_t& address, int16_t& count) {
  CommState& c = ed.comm;
  LinkPort* port = c.ops.objCommPort;
  if (!port) return false;
  if (count > 0 && (address < 0 || int(address) + int(count) > int(array.size()))) return false;
  while (count > 0) {
    LetEventsRun();
    const int16_t n = std::min<int16_t>(count, kMaxBytesPerCommand);
    // The command carries the bytes as hex text, but the count sent with it is n, the number of
    // bytes and not of characters.
    const QByteArray data = HexOfBytes(array.subspan(size_t(address), size_t(n)));
    if (!WritePlcBytes(ed, *port, ed.link.strStNo, address, data, n)) return false;
    count = static_cast<int16_t>(count - n);
    address = static_cast<int16_t>(address + n);
  }
  return true;
}

// Sends a single command without splitting it, so the caller must keep count within one command,
// as WritePlcArray does.
bool WritePlcBytes(Editor& ed, LinkPort& port, const QString& station, int16_t address, const QByteArray& data,
                   int16_t count) {
  return Communicate(ed, port, station, QString::fromLatin1(csMemWrite), address, count, data).ok();
}

// When the read fails, the type and version of the previous read stay in ed.link.
bool ReadPlcModel(Editor& ed, LinkPort& port, const QString& station) {
  int16_t word = 0;
  if (!ReadWordAt(ed, port, station, kAddrModel, word)) return false;
  SetModelFromWord(ed, word);
  return true;
}

// True means that the user has been shown a refusal and the download must stop. False means that
// the program fits or that a read failed, so a caller that needs a working link has to find that
// out from its own next command, as DownloadPreCheck does with its status read.
bool CheckPlcMemorySize(Editor& ed, LinkPort& port, const QString& station) {
  CommState& c = ed.comm;
  if (!ReadPlcModel(ed, port, station)) return false;
  int16_t code = 0;
  if (!ReadWordAt(ed, port, station, kAddrMemCode, code)) return false;
  // Only for type 21 is the timer option taken from the PLC: bit 0x10 of the first byte read gives
  // -1, otherwise 0. Other types leave the option as it was.
  if (ed.link.intPlcType_PLC == 21) {
    const LinkReply reply = ReadBytes(ed, port, station, kAddrM9024, 2);
    if (!reply.ok()) return false;
    ed.opt.intOptTimerSplit = (!reply.bytes.empty() && (reply.bytes[0] & 0x10)) ? -1 : 0;
  }
  const int32_t steps = MemStepsOfCode(ed.link.intPlcType_PLC, code);
  if (steps < 0) {
    // No capacity can be told from the word: nothing is sent on to a PLC
    // that may not hold the program.
    c.ops.intPlcMemSteps = 0;
    ShowWrongMemCode(code);
    return true;
  }
  c.ops.intPlcMemSteps = steps;
  // A program that fills the memory exactly is accepted: 8192 steps pass with code 8, 8193 do not.
  if (c.ops.intPlcMemSteps < ed.prog.intProgSteps) {
    ShowMessage(GetResText(kTextOverPlcMemorySize) + QStringLiteral(" (") + QString::number(ed.prog.intProgSteps) + QStringLiteral(" > ") +
                    QString::number(c.ops.intPlcMemSteps) + QStringLiteral(")"),
                kWarn);
    return true;
  }
  return false;
}

QString PlcModelName(const Editor& ed) { return PlcModelNameOf(ed.link.intPlcType_PLC); }

// Returns 0 for a missing port or a failed read as well as for a word that is 0; use ReadWordAt
// where the difference matters.
int16_t ReadPlcWord(Editor& ed, int16_t address) {
  LinkPort* port = ed.comm.ops.objCommPort;
  int16_t word = 0;
  if (!port || !ReadWordAt(ed, *port, ed.link.strStNo, address, word)) return 0;
  return word;
}

// Works out the highest page and lowers the stored last page to it, with a warning. With a buffer
// of 65536 bytes and 64 words a page, (65535 - 257) / 2 = 32639 words give a highest page of 509;
// type 1 halves 65535 first and gets 253. The first page is not changed, and the result is always
// 0.
int CheckDataBankRange(Editor& ed) {
  OpsState& o = ed.comm.ops;
  int32_t size = static_cast<int32_t>(ed.dataBank.bytDataBank.size()) - 1;  // the upper bound
  if (ed.link.intPlcType_PLC == 1) size /= 2;
  // The lower limit of 1 keeps a page size of 0 from causing a division by zero.
  o.lngDBMaxPage = ((size - 257) / 2) / std::max<int16_t>(o.intDBPageWords, 1);
  if (o.lngDBLastPage > o.lngDBMaxPage) {
    ShowMessage(GetResText(kTextDataRangeDiffers), kWarn);
    o.lngDBLastPage = o.lngDBMaxPage;
  }
  return 0;
}

// Drops the result; DataBankReadAll runs the same transfer for callers that must know whether
// every page arrived.
void DataBankRead(Editor& ed, LinkPort& port, const QString& station) { TransferDataBank(ed, port, station, true); }

void DataBankWrite(Editor& ed, LinkPort& port, const QString& station) { TransferDataBank(ed, port, station, false); }

// Reads the model first for the same reason as the whole transfer: the page limit depends on it.
// The page number itself is sent as given.
void WriteDataBankPage(Editor& ed, LinkPort& port, const QString& station, int16_t page) {
  if (!ReadPlcModel(ed, port, station)) return;
  CheckDataBankRange(ed);
  if (Tx(ed, port, station, csDataBank_Write, page)) StatusText(ed, kTextDone);
}

// Builds the ranges from the segments of ed.model, the model set in the editor, not from the type
// read into ed.link. Their order is the order of transfer: six ranges, or five for the KW series,
// which has no T246 range.
std::vector<HoldRange> HoldAreaRanges(const Editor& ed) {
  const ModelState& m = ed.model;
  const bool kw = ed.model.lngPlcType == kModelKW;
  const auto number = [](int n) { return QString::number(n) + QStringLiteral("~"); };
  using C = plcmap::DeviceClass;
  const auto at = [](C cls, int n) { return static_cast<int16_t>(plcmap::AddressOf(cls, n)); };
  std::vector<HoldRange> ranges;
  const DeviceSegment m1 = m.SegM(1);
  // Here max is the highest offset in the segment, so there are max + 1 bits, rounded up to whole
  // bytes: a max of 523 gives 531 / 8 = 66 bytes for 524 relays.
  ranges.push_back({at(C::Relay, m1.base), static_cast<int16_t>((m1.max + 8) / 8),
                    QStringLiteral("M") + number(m1.base)});
  const DeviceSegment s2 = m.SegS(2), s3 = m.SegS(3);
  // One range covers both step segments, starting at the base of the first. Two offsets stand for
  // two extra bits, hence the 9: 479 and 99 mean 580 bits, and 587 / 8 gives 73 bytes.
  ranges.push_back({at(C::Step, s2.base), static_cast<int16_t>((s2.max + s3.max + 9) / 8),
                    QStringLiteral("S") + number(s2.base)});
  if (!kw) ranges.push_back({at(C::TimerValue, 246), 20, QStringLiteral("T246~")});
  const DeviceSegment c1 = m.SegC(1);
  // Two bytes for each counter, again with max as the highest offset: 99 gives 200 bytes.
  ranges.push_back({at(C::CounterValue, c1.base), static_cast<int16_t>(2 * (c1.max + 1)),
                    QStringLiteral("C") + number(c1.base)});
  // The KW series latches C235 up, named "C220~" as on the other models.
  ranges.push_back(kw ? HoldRange{at(C::CounterValue32, 235), 80, QStringLiteral("C220~")}
                      : HoldRange{at(C::CounterValue32, 220), 144, QStringLiteral("C220~")});
  const DeviceSegment d1 = m.SegD(1);
  ranges.push_back({at(C::DataRegister, d1.base), static_cast<int16_t>(2 * (d1.max + 1)),
                    QStringLiteral("D") + number(d1.base)});
  return ranges;
}

void HoldAreaRead(Editor& ed, LinkPort& port, const QString& station) { TransferHoldArea(ed, port, station, true); }

bool HoldAreaReadAll(Editor& ed, LinkPort& port, const QString& station) {
  return TransferHoldArea(ed, port, station, true);
}

bool DataBankReadAll(Editor& ed, LinkPort& port, const QString& station) {
  return TransferDataBank(ed, port, station, true);
}

void HoldAreaWrite(Editor& ed, LinkPort& port, const QString& station) { TransferHoldArea(ed, port, station, false); }

void Download3rdArea(Editor& ed, LinkPort& port, const QString& station) {
  CommState& c = ed.comm;
  // Compiles again only when the last translation failed; the second test then sees the new
  // result.
  if (!ed.doc.blnParsingOK) ParseLadder(ed);
  if (!ed.doc.blnParsingOK) {
    ShowMessage(GetResText(kTextOnlyCorrectLadderDownloading), kWarn);
    return;
  }
  const int16_t code = ReadPlcWord(ed, kAddrMemCode);
  if (MemStepsOfCode(ed.link.intPlcType_PLC, code) < 0) {
    ShowWrongMemCode(code);
    return;
  }
  // The third area gets what the program memory leaves of the 16 K steps: code 4 leaves 12288,
  // code 16 leaves 0 and so refuses any program with steps.
  const int32_t limit = (kMaxMemCode - int32_t(code)) * 1024;
  if (ed.prog.intProgSteps > limit) {
    ShowMessage(GetResText(kTextOverPlcMemorySize) + QStringLiteral(" (") + QString::number(ed.prog.intProgSteps) + QStringLiteral(" > ") +
                    QString::number(limit) + QStringLiteral(")"),
                kWarn);
    return;
  }
  // StatusBit looks at the status word this command brings in, so the read has to come before the
  // running test.
  if (!Tx(ed, port, station, csStatus_Read)) return;
  if (StatusBit(ed, 0)) {
    ShowMessage(GetResText(kTextPlcRunningNoDownload), kWarn);
    return;
  }
  // Two bytes a step plus two more, so 1000 steps need the sectors for 2002 bytes.
  c.ops.lngXferCount = SectorCount(int(ed.prog.intProgSteps) * 2 + 2);
  for (int32_t s = 0; s < c.ops.lngXferCount; ++s) {
    // Sectors are numbered from 0 within this area, without the FirstSectorOf offset that
    // DownloadProgram adds.
    if (!Tx(ed, port, station, csPgm3rdSectorWrite, s)) return;
    // The percentage comes from the index of the sector just sent: four sectors show 0, 25, 50 and
    // 75, and then the done text takes over.
    Status(ed, GetResText(kTextDownloadingProgramCompleted) + QString::number(s * 100 / c.ops.lngXferCount) + QStringLiteral("%"));
    LetEventsRun();
  }
  StatusText(ed, kTextDone);
  LetEventsRun();
}

void ReadPlcInfo(Editor& ed, LinkPort& port, const QString& station) {
  CommState& c = ed.comm;
  OpsState& o = c.ops;
  // Cleared first, so that an early return cannot leave the flag of an earlier call standing.
  o.blnPlcInfoOK = false;
  int16_t word = 0;
  if (!ReadWordAt(ed, port, station, kAddrModel, word)) return;
  SetModelFromWord(ed, word);
  if (!ReadWordAt(ed, port, station, kAddrMemCode, word)) return;
  // A code that is no size becomes 0 steps here, without the message that CheckPlcMemorySize
  // shows.
  o.intPlcMemSteps = std::max(MemStepsOfCode(ed.link.intPlcType_PLC, word), int32_t(0));
  Tx(ed, port, station, csStatus_Read);
  // Emptied before the test, so a PLC without a second port does not keep the type of one read
  // earlier.
  ed.plcSettings.port2.strPort2Type.clear();
  if (StatusBit(ed, 7)) {
    o.blnPlcHasPort2 = true;
    Tx(ed, port, station, cs2ndCommPort_Read);
  } else {
    o.blnPlcHasPort2 = false;
  }
  o.blnPlcInfoOK = true;
  o.blnPlcHasRTC = StatusBit(ed, 6);
  o.blnPlcHasMemPack = StatusBit(ed, 1);
  o.blnPlcHasDataBank = StatusBit(ed, 10);
}

// Needs ReadPlcInfo to have run before, since blnPlcHasRTC decides whether the clock is read at
// all.
void ReadPlcInfo2(Editor& ed, LinkPort& port, const QString& station) {
  CommState& c = ed.comm;
  OpsState& o = c.ops;
  o.blnPlcInfo2OK = false;
  if (ed.link.blnCommLost) return;
  if (o.blnPlcHasRTC && !Tx(ed, port, station, csRTC_Read)) return;
  // Six bytes hold three words, the current, lowest and highest scan time at offsets 0, 2 and 4;
  // WordAt gives 0 for one the reply does not reach.
  const LinkReply reply = ReadBytes(ed, port, station, kAddrScanTimes, 6);
  if (!reply.ok()) return;
  o.intScanTimeNow = WordAt(reply.bytes, 0);
  o.intScanTimeMin = WordAt(reply.bytes, 2);
  o.intScanTimeMax = WordAt(reply.bytes, 4);
  o.blnPlcInfo2OK = true;
}
