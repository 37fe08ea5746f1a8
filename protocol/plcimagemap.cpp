/*
 * Turns device classes, or device letters and numbers, into byte addresses, bit positions and
 * force bit numbers of the PLC image, all from one constant table. ContactClassOf and ValueClassOf
 * choose a class by letter and a threshold number; ContactClass and ValueClass then drop numbers
 * that class does not hold. Locate, AddressOf and ForceBitBase do their arithmetic on the row that
 * Layout returns.
 */
#include "protocol/plcimagemap.h"

#include <array>

namespace plcmap {
namespace {

using C = DeviceClass;

// Layout indexes this table with the enum value, so a new class needs its row at the same position
// as its enumerator.
constexpr std::array<ClassLayout, 14> kLayouts = {{
    {C::Input, 'X', 0, 512, kInputBits, 0},
    {C::Output, 'Y', 0, 512, kOutputBits, 0},
    {C::Relay, 'M', 0, 5120, kRelayBits, 0},
    {C::Step, 'S', 0, 1024, kStepBits, 0},
    {C::TimerContact, 'T', 0, 256, kTimerContactBits, 0},
    {C::CounterContact, 'C', 0, 256, kCounterContactBits, 0},
    {C::SpecialRelay, 'M', kSpecialFirst, 256, kSpecialRelayBits, 0},
    {C::TimerCoil, 'T', 0, 256, kTimerCoilBits, 0},
    {C::CounterCoil, 'C', 0, 256, kCounterCoilBits, 0},
    {C::TimerValue, 'T', 0, 256, kTimerValues, 2},
    {C::SpecialRegister, 'D', kSpecialFirst, 256, kSpecialRegisters, 2},
    {C::CounterValue, 'C', 0, kCounter32First, kCounterValues, 2},
    {C::CounterValue32, 'C', kCounter32First, 256 - kCounter32First, kCounterValues32, 4},
    {C::DataRegister, 'D', 0, 8192, kDataRegisters, 2},
}};

// Each class fills its area exactly, the classes lie in address order
// without overlap, inside the image, and the table is in enum order (a
// check while the program compiles: nothing of it is left to run).
consteval bool MapIsSound() {
  int32_t end = 0;
  for (size_t i = 0; i < kLayouts.size(); ++i) {
    const ClassLayout& l = kLayouts[i];
    if (static_cast<size_t>(l.cls) != i) return false;
    // Bit areas round up to whole bytes: 512 inputs take 64 bytes, while 200 counter values of
    // width 2 take 400.
    const int32_t bytes = l.width == 0 ? (l.count + 7) / 8 : l.count * l.width;
    // Gaps between areas pass, overlaps do not: the coil bits may start at 1920 though the special
    // relays end at 1024.
    if (bytes != l.area.bytes || l.area.first < end) return false;
    end = l.area.End();
  }
  return end <= kImageBytes && kForceBitmap.End() <= kWordAreasFirst &&
         kCounterCoilBits.End() <= kForceBitmap.first && kDataRegisters.End() == kImageBytes;
}
static_assert(MapIsSound(), "the PLC image map overlaps or leaves its areas");

bool Holds(const ClassLayout& l, int32_t number) {
  return number >= l.firstNumber && number < l.firstNumber + l.count;
}

std::optional<DeviceClass> IfHeld(DeviceClass cls, int32_t number) {
  if (Holds(Layout(cls), number)) return cls;
  return std::nullopt;
}

}  // namespace

const ClassLayout& Layout(DeviceClass cls) { return kLayouts[static_cast<size_t>(cls)]; }

std::optional<Location> Locate(DeviceClass cls, int32_t number) {
  const ClassLayout& l = Layout(cls);
  if (!Holds(l, number)) return std::nullopt;
  const int32_t i = number - l.firstNumber;
  // M9025 has i = 25, so it lies in byte 992 + 3 = 995 at bit 1.
  return Location{AddressOf(cls, number), l.width == 0 ? i % 8 : -1, l.width == 0 ? 1 : l.width};
}

int32_t AddressOf(DeviceClass cls, int32_t number) {
  const ClassLayout& l = Layout(cls);
  const int32_t i = number - l.firstNumber;
  return l.area.first + (l.width == 0 ? i / 8 : l.width * i);
}

std::optional<DeviceClass> ContactClassOf(char letter, int32_t number) {
  switch (letter) {
    case 'X': return C::Input;
    case 'Y': return C::Output;
    // M5120 to M8999 come out as Relay here although that class ends at M5119; ContactClass turns
    // them into none.
    case 'M': return number >= kSpecialFirst ? C::SpecialRelay : C::Relay;
    case 'S': return C::Step;
    case 'T': return C::TimerContact;
    case 'C': return C::CounterContact;
    default: return std::nullopt;
  }
}

std::optional<DeviceClass> ValueClassOf(char letter, int32_t number) {
  switch (letter) {
    case 'T': return C::TimerValue;
    case 'C': return number >= kCounter32First ? C::CounterValue32 : C::CounterValue;
    case 'D': return number >= kSpecialFirst ? C::SpecialRegister : C::DataRegister;
    default: return ContactClassOf(letter, number);
  }
}

std::optional<DeviceClass> ContactClass(char letter, int32_t number) {
  const std::optional<DeviceClass> cls = ContactClassOf(letter, number);
  return cls ? IfHeld(*cls, number) : std::nullopt;
}

std::optional<DeviceClass> ValueClass(char letter, int32_t number) {
  const std::optional<DeviceClass> cls = ValueClassOf(letter, number);
  return cls ? IfHeld(*cls, number) : std::nullopt;
}

// Only classes inside kBitAreas get numbers that the force bitmap covers; the coil and value areas
// lie beyond it. ForceBit keeps to this by taking contact classes only.
int32_t ForceBitBase(DeviceClass cls) { return 8 * Layout(cls).area.first; }

std::optional<int32_t> ForceBit(char letter, int32_t number) {
  const std::optional<DeviceClass> cls = ContactClass(letter, number);
  if (!cls) return std::nullopt;
  return ForceBitBase(*cls) + (number - Layout(*cls).firstNumber);
}

}  // namespace plcmap
