// Addressing of the PLC image (bytPlcImage, indexed by PLC byte address) by
// the image map (protocol/plcimagemap.h): where the bits and words of a
// device lie, the bit numbers of the force
// and disable commands, the force/disable bitmap, and the link procedures
// that fill or change the image (monitor block reads, force map read, the
// pending monitor write, disable all and enable all).
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

struct Editor;
class LinkPort;

// One block of the monitor's read list.
struct typMonBlock {
  int16_t intAddr = 1024;  // image byte address; 1024 ends the list
  int16_t intCount = 0;    // 1 to 255 bytes; 0 ends the list
};

// A write to the PLC that the monitor step sends: "76" force on, "77" force
// off or "73" release of the force bit address, or "60" the len bytes at
// image address address, data their hex text.
struct PlcWrite {
  QByteArray cmd;
  int16_t address = 0;
  int16_t len = 0;
  QByteArray data;
};

// --- Address arithmetic (no link traffic) ---

// The first byte of a letter's bit area: X, Y, M (M9000 up the special
// relays, with number - 9000), S, and the contact bits of T and C; D its
// data registers (below 9000) or special registers with the number
// unchanged. Any other letter leaves base and number unchanged.
void BitAreaOffset(const QString& letter, int16_t& number, int16_t& base);
// ParseComponent, then BitAreaOffset; nothing is set for a text that does
// not parse.
void DeviceToBitArea(const QString& text, int16_t& number, int16_t& base);
// The first byte of a letter's word area: X, Y, M and S as their bit areas;
// T its values; C its 16-bit values (below 200) or 32-bit ones with
// number - 200; D its data registers (up to 8999) or special registers with
// number - 9000; Z the special registers with 180 + 2 x number, V with
// 181 + 2 x number. Any other letter unchanged.
void WordAreaOffset(const QString& letter, int16_t& number, int16_t& base);
// ParseComponent, then WordAreaOffset; false when the text does not parse.
bool DeviceToWordArea(const QString& text, int16_t& number, int16_t& base);
// The force bit number: 8 x the first byte of the device's bit area + its
// number in the area (X n, M9000 up n - 1064); any other letter the number.
int16_t ForceBitNumber(const QString& letter, int16_t number);
// The force bit number of a device text: the first character is the letter,
// the rest its number, octal for X and Y, decimal otherwise (rounded). A
// number that does not fit 16 bits gives -1.
int16_t ParseForceDevice(const QString& text);
// Bit (bit mod 8) of image byte base + bit \ 8; false outside the image.
bool GetImageBit(const Editor& ed, int16_t base, int16_t bit);
// The force/disable bitmap of the image (bit numbers 0 to 8191; others are
// ignored and read as not set).
void SetForceFlag(Editor& ed, int16_t bitNumber);
void ClearForceFlag(Editor& ed, int16_t bitNumber);
bool IsForceFlagSet(const Editor& ed, int16_t bitNumber);
void FillForceMap(Editor& ed, uint8_t value);
// image(address + i) := bytes(i) for i = 0 to count - 1 (inside the image
// and the received bytes only).
void CopyRxToImage(Editor& ed, int16_t address, const std::vector<uint8_t>& bytes, int16_t count);
// The first four characters, each an upper-case hex digit, as four groups of
// four binary digits separated by blanks; a character that is not "0"-"9"
// or "A"-"F" gives an empty group.
QString HexToBinText(const QString& text);

// --- Link side ---

// Reads the PLC's force bitmap into the image; false at the first failed read.
bool ReadForceMap(Editor& ed, LinkPort& port, const QString& station);
// One pass of the monitor cycle's block reads of the read list, up to its
// first block of no bytes (only the first block while the monitor page polls
// by itself); false when a read failed (the image then holds old bytes for
// that block and the ones after it). waitsLonger runs whenever a read takes
// longer than one wait for its reply (see Communicate).
bool ReadMonitorBlocks(Editor& ed, LinkPort& port, const QString& station, std::span<const typMonBlock> blocks,
                       const std::function<void()>& waitsLonger = {});
// Sends the pending monitor write ("60", "76", "77", "73"); true for any
// other command without sending anything.
bool SendPendingWrite(Editor& ed, LinkPort& port, const QString& station, const PlcWrite& write);
// The operations "DisableAll" (74, then every force flag set) and
// "EnableAll" (75, then every force flag clear).
void PlcDisableAll(Editor& ed, LinkPort& port, const QString& station);
void PlcEnableAll(Editor& ed, LinkPort& port, const QString& station);
