// The PLC image map: where each device class lives in the PLC's byte memory
// (byte addresses 0 to 23551). The editor's image of the PLC, Halvard's
// polled image and the simulated PLC's memory all follow it; command 50
// reads and command 60 writes these addresses.
//
// Layout inside an area: bit device n lives in byte first + (n - f) / 8 at
// bit (n - f) mod 8 (f the class's first number); a 16-bit value in the two
// bytes from first + 2 (n - f), high byte first; a 32-bit counter in the
// four bytes from first + 4 (n - f), low word first. The force bitmap
// mirrors the bit areas byte for byte; force bit number b (the argument of
// the force commands) is bit b mod 8 of bitmap byte b / 8.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "protocol/plcimagesize.h"

namespace plcmap {

// A run of image bytes.
struct Area {
  int32_t first;  // first byte address
  int32_t bytes;  // bytes it spans
  constexpr int32_t End() const { return first + bytes; }  // one past the last byte
  constexpr int32_t Last() const { return first + bytes - 1; }
};

inline constexpr Area kImage{0, kImageBytes};

// Bit areas: one bit per device.
inline constexpr Area kInputBits{0, 64};             // X0..X777 (octal)
inline constexpr Area kOutputBits{64, 64};           // Y0..Y777 (octal)
inline constexpr Area kRelayBits{128, 640};          // M0..M5119
inline constexpr Area kStepBits{768, 128};           // S0..S1023
inline constexpr Area kTimerContactBits{896, 32};    // T0..T255, the timers' outputs
inline constexpr Area kCounterContactBits{928, 32};  // C0..C255, the counters' outputs
inline constexpr Area kSpecialRelayBits{992, 32};    // M9000..M9255
inline constexpr Area kBitAreas{0, 1024};            // every area above; the force bitmap mirrors it
// The states of the OUT T / OUT C coils: the contact byte + kCoilBitsOffset.
inline constexpr Area kTimerCoilBits{1920, 32};
inline constexpr Area kCounterCoilBits{1952, 32};
inline constexpr int32_t kCoilBitsOffset = kTimerCoilBits.first - kTimerContactBits.first;
// The force (disable) bitmap: byte kForceBitmap.first + a for bit-area byte a.
inline constexpr Area kForceBitmap{2304, kBitAreas.bytes};
inline constexpr int32_t kForceBits = 8 * kBitAreas.bytes;  // force bit numbers 0..8191

// Word areas: from here to the end of the image every register is a 16-bit
// word, high byte first.
inline constexpr Area kTimerValues{5120, 512};         // T0..T255
inline constexpr Area kSpecialRegisters{5632, 512};    // D9000..D9255
inline constexpr Area kCounterValues{6144, 400};       // C0..C199
inline constexpr Area kCounterValues32{6656, 224};     // C200..C255, 32-bit
inline constexpr Area kDataRegisters{7168, 16384};     // D0..D8191
inline constexpr int32_t kWordAreasFirst = kTimerValues.first;

// Special devices the programs read by address: the model word D9001
// (model x 1000 + version), the memory capacity code D9002, the scan times
// D9010..D9012 (now, minimum, maximum in ms) and the byte of M9024..M9031.
inline constexpr int32_t kModelWord = kSpecialRegisters.first + 2 * 1;
inline constexpr int32_t kMemCodeWord = kSpecialRegisters.first + 2 * 2;
inline constexpr int32_t kScanTimeWords = kSpecialRegisters.first + 2 * 10;
inline constexpr int32_t kM9024Byte = kSpecialRelayBits.first + 24 / 8;

// The numbers of the special devices and the 32-bit counters start here.
inline constexpr int32_t kSpecialFirst = 9000;     // M9000, D9000
inline constexpr int32_t kCounter32First = 200;    // C200
// The index registers are special registers: Zn is D9180 + 2n, Vn D9181 + 2n.
inline constexpr int32_t kIndexRegisterFirst = 180;  // D9180 - 9000

enum class DeviceClass {
  Input,
  Output,
  Relay,
  Step,
  TimerContact,
  CounterContact,
  SpecialRelay,
  TimerCoil,
  CounterCoil,
  TimerValue,
  SpecialRegister,
  CounterValue,
  CounterValue32,
  DataRegister,
};

// Where one device class lives.
struct ClassLayout {
  DeviceClass cls;
  char letter;          // the device letter of its names
  int32_t firstNumber;  // the number of its first device
  int32_t count;        // the devices it holds
  Area area;
  int32_t width;        // 0: one bit per device; else bytes per device
};

const ClassLayout& Layout(DeviceClass cls);

// The place of one device: its byte, its bit (0..7; -1 for a value) and the
// bytes it spans (1 for a bit device).
struct Location {
  int32_t address;
  int32_t bit;
  int32_t width;
  bool operator==(const Location&) const = default;
};

// Device number of a class; none when the class does not hold the number.
std::optional<Location> Locate(DeviceClass cls, int32_t number);
// The first byte of device number by its class's layout, the number not
// checked against the class (for callers that bound it themselves).
int32_t AddressOf(DeviceClass cls, int32_t number);

// Which class holds a device, by letter (upper case) and number:
// - the contact view: X, Y, M, S, T and C their bits (M9000 up the special
//   relays);
// - the value view: X, Y, M and S their bits, T and C their current values
//   (C200 up 32-bit), D the data and special registers.
// None for a letter or number the map does not hold.
std::optional<DeviceClass> ContactClass(char letter, int32_t number);
std::optional<DeviceClass> ValueClass(char letter, int32_t number);
// The class of the contact and the value view by the same rules, the number
// not checked against the class: for callers that move any number by its
// class's place (the editor's area offsets and force bit numbers).
std::optional<DeviceClass> ContactClassOf(char letter, int32_t number);
std::optional<DeviceClass> ValueClassOf(char letter, int32_t number);

// The first force bit number of a bit area's class (8 x its first byte),
// then + (n - first number) for device n: X n, Y 512 + n, M 1024 + n,
// S 6144 + n, T 7168 + n, C 7424 + n, M9000 up 7936 + (n - 9000).
int32_t ForceBitBase(DeviceClass cls);
// The force bit number of a contact; none outside the map.
std::optional<int32_t> ForceBit(char letter, int32_t number);
// The bitmap byte that mirrors a bit-area byte.
constexpr int32_t ForceByteOf(int32_t bitAreaByte) { return kForceBitmap.first + bitAreaByte; }

}  // namespace plcmap
