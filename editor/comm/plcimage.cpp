#include "editor/comm/plcimage.h"

#include <cmath>

#include "protocol/commcommand.h"
#include "editor/comm/commstate.h"
#include "editor/comm/transaction.h"
#include "editor/core/editor.h"
#include "editor/core/operands.h"
#include "editor/comm/roles.h"
#include "editor/monitor/monitorstate.h"
#include "platform/vb.h"

namespace {

int16_t W(int v) { return static_cast<int16_t>(v); }

// The image byte that holds bit b of the force bitmap, or -1.
int ForceByte(int bitNumber) { return (bitNumber >= 0 && bitNumber < kForceBits) ? kForceMapBase + bitNumber / 8 : -1; }

// X, Y, M and S lie at the same places in the bit and the word view of
// the image; false for the other letters.
bool BitDeviceOffset(const QString& letter, int16_t& number, int16_t& base) {
  if (letter == u"X") {
    base = 0;
  } else if (letter == u"Y") {
    base = 64;
  } else if (letter == u"M") {
    if (number < 9000) {
      base = 128;
    } else {
      base = 992;
      number = W(number - 9000);
    }
  } else if (letter == u"S") {
    base = 768;
  } else {
    return false;
  }
  return true;
}

}  // namespace

void BitAreaOffset(const QString& letter, int16_t& number, int16_t& base) {
  if (BitDeviceOffset(letter, number, base)) {
    return;
  } else if (letter == u"T") {
    base = 896;
  } else if (letter == u"C") {
    base = 928;
  } else if (letter == u"D") {
    // From D9000 the callers reduce the number themselves.
    base = number < 9000 ? 7168 : 5632;
  }
}

void DeviceToBitArea(const QString& text, int16_t& number, int16_t& base) {
  QString letter;
  int16_t n = 0;
  if (!ParseComponent(text, letter, n)) return;
  number = n;
  BitAreaOffset(letter, number, base);
}

void WordAreaOffset(const QString& letter, int16_t& number, int16_t& base) {
  if (BitDeviceOffset(letter, number, base)) {
    return;
  } else if (letter == u"T") {
    base = 5120;
  } else if (letter == u"C") {
    if (number < 200) {
      base = 6144;
    } else {
      base = 6656;
      number = W(number - 200);
    }
  } else if (letter == u"D") {
    if (number <= 8999) {
      base = 7168;
    } else {
      base = 5632;
      number = W(number - 9000);
    }
  } else if (letter == u"Z") {
    base = 5632;
    number = W(180 + 2 * number);
  } else if (letter == u"V") {
    base = 5632;
    number = W(181 + 2 * number);
  }
}

bool DeviceToWordArea(const QString& text, int16_t& number, int16_t& base) {
  QString letter;
  int16_t n = 0;
  if (!ParseComponent(text, letter, n)) return false;
  number = n;
  WordAreaOffset(letter, number, base);
  return true;
}

int16_t ForceBitNumber(const QString& letter, int16_t number) {
  if (letter == u"X") return number;
  if (letter == u"Y") return W(512 + number);
  if (letter == u"M") return number >= 9000 ? W(number - 1064) : W(1024 + number);
  if (letter == u"S") return W(6144 + number);
  if (letter == u"T") return W(7168 + number);
  if (letter == u"C") return W(7424 + number);
  return number;
}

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
  if (bit < 0) return false;
  const int idx = base + bit / 8;
  const auto& image = ed.monitor.bytPlcImage;
  if (idx < 0 || idx >= int(image.size())) return false;
  return (image[size_t(idx)] >> (bit % 8)) & 1;
}

void BitMask(int16_t bit, uint8_t& mask) {
  if (bit >= 0 && bit <= 7) mask = static_cast<uint8_t>(1u << bit);
}

void SetForceFlag(Editor& ed, int16_t bitNumber) {
  const int idx = ForceByte(bitNumber);
  if (idx >= 0) ed.monitor.bytPlcImage[size_t(idx)] |= static_cast<uint8_t>(1u << (bitNumber % 8));
}

void ClearForceFlag(Editor& ed, int16_t bitNumber) {
  const int idx = ForceByte(bitNumber);
  if (idx >= 0) ed.monitor.bytPlcImage[size_t(idx)] &= static_cast<uint8_t>(~(1u << (bitNumber % 8)));
}

bool IsForceFlagSet(const Editor& ed, int16_t bitNumber) {
  const int idx = ForceByte(bitNumber);
  return idx >= 0 && ((ed.monitor.bytPlcImage[size_t(idx)] >> (bitNumber % 8)) & 1);
}

void FillForceMap(Editor& ed, uint8_t value) {
  auto& image = ed.monitor.bytPlcImage;
  for (int i = kForceMapBase; i < kForceMapBase + kForceMapBytes; ++i) image[size_t(i)] = value;
}

void CopyRxToImage(Editor& ed, int16_t address, int16_t count) {
  auto& image = ed.monitor.bytPlcImage;
  const auto& rx = ed.comm.intRxData;
  for (int i = 0; i < count && i < int(rx.size()); ++i) {
    const int idx = address + i;
    if (idx >= 0 && idx < int(image.size())) image[size_t(idx)] = static_cast<uint8_t>(rx[size_t(i)] & 0xFF);
  }
}

QString HexToBinText(const QString& text) {
  static const char* const kNibbles[16] = {"0000", "0001", "0010", "0011", "0100", "0101", "0110", "0111",
                                           "1000", "1001", "1010", "1011", "1100", "1101", "1110", "1111"};
  QString out;
  for (int i = 0; i < 4; ++i) {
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

void RefreshLadderMonitor(Editor& ed) {
  if (MonitorCycle* m = ed.roles.monitorCycle) m->RefreshLadderMonitorCells();
}

bool ReadForceMap(Editor& ed, LinkPort& port, const QString& station) {
  struct Read {
    int16_t addr;
    int16_t count;
  };
  static const Read kReads[] = {{2304, 64},  {2368, 64},  {2432, 128}, {2560, 128}, {2688, 128}, {2816, 128},
                                {2944, 128}, {3072, 125}, {3200, 32},  {3232, 32},  {3296, 32}};
  for (const Read& r : kReads) {
    int16_t addr = r.addr;
    int16_t count = r.count;
    if (!blnCommunicate_OK(ed, port, station, QString::fromLatin1(csMemRead), addr, count)) return false;
    CopyRxToImage(ed, r.addr, r.count);
  }
  return true;
}

void ReadMonitorBlocks(Editor& ed, LinkPort& port, const QString& station) {
  auto& blocks = ed.monitor.udtMonBlocks;
  for (size_t i = 0; i < blocks.size(); ++i) {
    int16_t addr = blocks[i].intAddr;
    int16_t count = blocks[i].intCount;
    // The list ends at the first block of no bytes (a block may well start
    // at address 1024 when a bridged gap reaches it).
    if (count == 0) return;
    if (MonitorCycle* m = ed.roles.monitorCycle) m->DoRandomWrite();
    if (!blnCommunicate_OK(ed, port, station, QString::fromLatin1(csMemRead), addr, count)) return;
    CopyRxToImage(ed, blocks[i].intAddr, blocks[i].intCount);
    if (ed.monitor.blnMonitorPageRun) return;
  }
}

bool SendPendingWrite(Editor& ed, LinkPort& port, const QString& station) {
  const QByteArray& cmd = ed.monitor.strForceCmd;
  if (cmd == csMemWrite) {
    int16_t addr = ed.monitor.intForceRegAddr;
    int16_t len = ed.monitor.intForceRegLen;
    return blnCommunicate_OK(ed, port, station, QString::fromLatin1(csMemWrite), addr, len);
  }
  if (cmd == csForceOn || cmd == csForceOff || cmd == csForceRelease) {
    int16_t bit = ed.monitor.intForceAddr;
    int16_t none = 0;
    return blnCommunicate_OK(ed, port, station, QString::fromLatin1(cmd), bit, none);
  }
  return true;
}

void PlcDisableAll(Editor& ed, LinkPort& port, const QString& station) {
  if (blnCommunicate_OK(ed, port, station, QString::fromLatin1(csDisableAll))) FillForceMap(ed, 0xFF);
}

void PlcEnableAll(Editor& ed, LinkPort& port, const QString& station) {
  if (blnCommunicate_OK(ed, port, station, QString::fromLatin1(csEnableAll))) FillForceMap(ed, 0);
}
