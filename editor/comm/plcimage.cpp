/*
 * Keeps a byte copy of PLC memory in ed.link.bytPlcImage and translates device names into places
 * in it. A device text is split into letter and number, and the class that plcmap finds for them
 * gives a base byte and a number counted from the start of that class, which GetImageBit can then
 * look up. The force bitmap lies in the same image, with one bit per device, and has its own
 * numbering through ForceBitNumber. Replies from the PLC are stored by CopyRxToImage at the
 * address they were read from. The flag setters change only this copy; the commands to the PLC go
 * out separately.
 */
#include "editor/comm/plcimage.h"

#include <QByteArray>
#include <cmath>
#include <functional>

#include "protocol/commcommand.h"
#include "protocol/operandletter.h"
#include "protocol/plcimagemap.h"
#include "editor/comm/transaction.h"
#include "editor/core/editor.h"
#include "editor/core/operands.h"
#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "platform/vb.h"

namespace {

int16_t W(int v) { return static_cast<int16_t>(v); }

// The image byte that holds bit b of the force bitmap, or -1.
int ForceByte(int bitNumber) {
  // Eight flags share a byte: bit 19 lies in the third byte of the bitmap, under the mask 1 << 3.
  // The flag methods take -1 as no such flag and do nothing, which also covers the -1 from
  // ParseForceDevice.
  return (bitNumber >= 0 && bitNumber < plcmap::kForceBits) ? plcmap::kForceBitmap.first + bitNumber / 8 : -1;
}

// Moves number to its place in a class of the image map: base the class's
// first byte, number counted from the class's first device.
void PlaceInClass(plcmap::DeviceClass cls, int16_t& number, int16_t& base) {
  const plcmap::ClassLayout& l = plcmap::Layout(cls);
  base = W(l.area.first);
  number = W(number - l.firstNumber);
}

}  // namespace

// Both references are input and output. A contact device gets a new base and number, a register
// only a new base. When no class matches, both stay as they were, so the caller has to give base a
// meaningful value first.
void BitAreaOffset(const QString& letter, int16_t& number, int16_t& base) {
  const char l = MapLetter(letter);
  if (const auto cls = plcmap::ContactClassOf(l, number)) {
    PlaceInClass(*cls, number, base);
  } else if (const auto reg = plcmap::ValueClassOf(l, number)) {
    // D: the register areas; from D9000 the callers reduce the number
    // themselves.
    base = W(plcmap::Layout(*reg).area.first);
  }
}

void DeviceToBitArea(const QString& text, int16_t& number, int16_t& base) {
  QString letter;
  int16_t n = 0;
  // Text that does not parse leaves number and base untouched, and the caller gets no sign of it.
  if (!ParseComponent(text, letter, n)) return;
  number = n;
  BitAreaOffset(letter, number, base);
}

void WordAreaOffset(const QString& letter, int16_t& number, int16_t& base) {
  if (const auto cls = plcmap::ValueClassOf(MapLetter(letter), number)) {
    PlaceInClass(*cls, number, base);
  } else if (letter == u"Z" || letter == u"V") {
    // The index registers are special registers: Zn D9180 + 2n, Vn D9181 + 2n.
    base = W(plcmap::kSpecialRegisters.first);
    // V3 gives 1 + 2 x 3 = 7, seven registers past Z0, which is D9187.
    number = W(plcmap::kIndexRegisterFirst + (letter == u"V" ? 1 : 0) + 2 * number);
  }
}

// The result only says that the text parsed. A device without a word area also returns true, with
// base left as the caller set it.
bool DeviceToWordArea(const QString& text, int16_t& number, int16_t& base) {
  QString letter;
  int16_t n = 0;
  if (!ParseComponent(text, letter, n)) return false;
  number = n;
  WordAreaOffset(letter, number, base);
  return true;
}

int16_t ForceBitNumber(const QString& letter, int16_t number) {
  // Beyond its class a number still moves by its class's base, as the
  // force commands have always counted.
  const auto cls = plcmap::ContactClassOf(MapLetter(letter), number);
  if (!cls) return number;
  // In a class that starts at device 200, device 205 would get the class's first force bit plus 5.
  return W(plcmap::ForceBitBase(*cls) + number - plcmap::Layout(*cls).firstNumber);
}

// Takes exactly one letter, then the number. X and Y are numbered in octal, so X17 is read as &O17
// and becomes 15 before the force bit is looked up. A number that does not fit 16 bits gives -1.
int16_t ParseForceDevice(const QString& text) {
  const QString letter = text.left(1);
  const QString rest = text.mid(1);
  const bool octal = letter == u"X" || letter == u"Y";
  const double value = octal ? vb::Val(QStringLiteral("&O") + rest) : vb::Val(rest);
  const std::optional<int16_t> n = vb::CInt(value);
  if (!n) return -1;
  return ForceBitNumber(letter, *n);
}

bool GetImageBit(const Editor& ed, int16_t base, int16_t bit) {
  // Needed before the division: -1 / 8 is 0 in C++, so a negative bit would pass the index check
  // below and then shift by a negative amount.
  if (bit < 0) return false;
  // The bit may lie well beyond the base byte: base 100 and bit 19 read bit 3 of byte 102.
  const int idx = base + bit / 8;
  const auto& image = ed.link.bytPlcImage;
  if (idx < 0 || idx >= int(image.size())) return false;
  return (image[size_t(idx)] >> (bit % 8)) & 1;
}

void SetForceFlag(Editor& ed, int16_t bitNumber) {
  const int idx = ForceByte(bitNumber);
  if (idx >= 0) ed.link.bytPlcImage[size_t(idx)] |= static_cast<uint8_t>(1u << (bitNumber % 8));
}

void ClearForceFlag(Editor& ed, int16_t bitNumber) {
  const int idx = ForceByte(bitNumber);
  if (idx >= 0) ed.link.bytPlcImage[size_t(idx)] &= static_cast<uint8_t>(~(1u << (bitNumber % 8)));
}

bool IsForceFlagSet(const Editor& ed, int16_t bitNumber) {
  const int idx = ForceByte(bitNumber);
  return idx >= 0 && ((ed.link.bytPlcImage[size_t(idx)] >> (bitNumber % 8)) & 1);
}

void FillForceMap(Editor& ed, uint8_t value) {
  auto& image = ed.link.bytPlcImage;
  for (int i = plcmap::kForceBitmap.first; i < plcmap::kForceBitmap.End(); ++i) image[size_t(i)] = value;
}

// Copies no more than count bytes and no more than the reply holds. After a short reply the
// remaining image bytes keep their old values, and bytes that would fall outside the image are
// dropped.
void CopyRxToImage(Editor& ed, int16_t address, const std::vector<uint8_t>& bytes, int16_t count) {
  auto& image = ed.link.bytPlcImage;
  for (int i = 0; i < count && i < int(bytes.size()); ++i) {
    const int idx = address + i;
    if (idx >= 0 && idx < int(image.size())) image[size_t(idx)] = bytes[size_t(i)];
  }
}

QString HexToBinText(const QString& text) {
  static const char* const kNibbles[16] = {"0000", "0001", "0010", "0011", "0100", "0101", "0110", "0111",
                                           "1000", "1001", "1010", "1011", "1100", "1101", "1110", "1111"};
  QString out;
  for (int i = 0; i < 4; ++i) {
    // The separator is added even when the text has run out, so the result has three spaces in
    // every case: "1A" gives "0001 1010" and two trailing spaces. A character other than 0-9 or
    // capital A-F leaves its group empty.
    if (i > 0) out += QLatin1Char(' ');
    if (i >= text.size()) continue;
    const QChar c = text.at(i);
    int d = -1;
    if (c >= u'0' && c <= u'9') d = c.unicode() - u'0';
    if (c >= u'A' && c <= u'F') d = c.unicode() - u'A' + 10;
    if (d >= 0) out += QLatin1String(kNibbles[d]);
  }
  return out;
}

bool ReadForceMap(Editor& ed, LinkPort& port, const QString& station) {
  struct Read {
    int16_t addr;
    int16_t count;
  };
  // The bitmap bytes of X, Y, M (in five reads), S0..S999, T, C and M9000 up.
  using plcmap::ForceByteOf;
  // The five relay reads of 128 bytes cover 640 bytes, or 5120 relays; the 125 step bytes cover
  // 1000 steps.
  constexpr int kM = plcmap::kRelayBits.first;
  static const Read kReads[] = {{W(ForceByteOf(plcmap::kInputBits.first)), W(plcmap::kInputBits.bytes)},
                                {W(ForceByteOf(plcmap::kOutputBits.first)), W(plcmap::kOutputBits.bytes)},
                                {W(ForceByteOf(kM)), 128},
                                {W(ForceByteOf(kM + 128)), 128},
                                {W(ForceByteOf(kM + 256)), 128},
                                {W(ForceByteOf(kM + 384)), 128},
                                {W(ForceByteOf(kM + 512)), 128},
                                {W(ForceByteOf(plcmap::kStepBits.first)), 125},
                                {W(ForceByteOf(plcmap::kTimerContactBits.first)), W(plcmap::kTimerContactBits.bytes)},
                                {W(ForceByteOf(plcmap::kCounterContactBits.first)), W(plcmap::kCounterContactBits.bytes)},
                                {W(ForceByteOf(plcmap::kSpecialRelayBits.first)), W(plcmap::kSpecialRelayBits.bytes)}};
  for (const Read& r : kReads) {
    const LinkReply reply = Communicate(ed, port, station, QString::fromLatin1(csMemRead), r.addr, r.count);
    // Groups copied before the failure stay in the image, so after false the bitmap can be partly
    // new and partly old.
    if (!reply.ok()) return false;
    CopyRxToImage(ed, r.addr, reply.bytes, r.count);
  }
  return true;
}

bool ReadMonitorBlocks(Editor& ed, LinkPort& port, const QString& station, std::span<const typMonBlock> blocks,
                       const std::function<void()>& waitsLonger) {
  for (const typMonBlock& block : blocks) {
    // The list ends at the first block of no bytes (a block may well start
    // at address 1024 when a bridged gap reaches it).
    if (block.intCount == 0) return true;
    const LinkReply reply = Communicate(ed, port, station, QString::fromLatin1(csMemRead), block.intAddr,
                                        block.intCount, QByteArray(), waitsLonger);
    if (!reply.ok()) return false;
    CopyRxToImage(ed, block.intAddr, reply.bytes, block.intCount);
    // Tested after the copy, so the block just read is kept. The blocks after it are skipped and
    // the call still counts as a success.
    if (ed.monitorRun.blnMonitorPageRun) return true;
  }
  return true;
}

// A memory write carries length and data, a force command only its address. Any other command
// sends nothing and returns true.
bool SendPendingWrite(Editor& ed, LinkPort& port, const QString& station, const PlcWrite& write) {
  const QByteArray& cmd = write.cmd;
  if (cmd == csMemWrite)
    return Communicate(ed, port, station, QString::fromLatin1(csMemWrite), write.address, write.len, write.data).ok();
  if (cmd == csForceOn || cmd == csForceOff || cmd == csForceRelease)
    return blnCommunicate_OK(ed, port, station, QString::fromLatin1(cmd), write.address);
  return true;
}

// The map is filled only once the PLC has accepted the command; after a failure it keeps its
// earlier flags. FF hex sets all eight flags of each byte.
void PlcDisableAll(Editor& ed, LinkPort& port, const QString& station) {
  if (blnCommunicate_OK(ed, port, station, QString::fromLatin1(csDisableAll))) FillForceMap(ed, 0xFF);
}

void PlcEnableAll(Editor& ed, LinkPort& port, const QString& station) {
  if (blnCommunicate_OK(ed, port, station, QString::fromLatin1(csEnableAll))) FillForceMap(ed, 0);
}
