// The PLC image map: worked devices to their bytes, bits and widths, the
// force bit numbers, and the shape of the map itself.
#include "protocol/plcimagemap.h"
#include "protocol/operandletter.h"

#include <gtest/gtest.h>

using namespace plcmap;

namespace {

// A device number with the class and place it must map to. The three numbers in Location are byte
// address, bit and width in bytes; a value held in whole words has bit -1.
struct Placed {
  const char* device;
  char letter;
  // Always the decimal number, even where the device is written in octal: X17 is 15, and Y777 is
  // 511.
  int number;
  // The lookup under test. It matters for T and C, where the same letter and number name both a
  // contact bit and a value: T5 gives a TimerContact through ContactClass, but a T value through
  // ValueClass is a TimerValue.
  std::optional<DeviceClass> (*view)(char, int32_t);
  DeviceClass cls;
  Location at;
};

}  // namespace

TEST(PlcImageMap, WorkedDevicesLieAtTheirBytes) {
  // A bit device lies at its class's first byte plus number / 8, at bit number % 8: M5119 is 128 +
  // 639 = 767, bit 7. A value lies at the first byte plus its offset times the width: D100 is 7168
  // + 2 * 100 = 7368, and C210 is 6656 + 4 * 10 = 6696, because that class starts at C200.
  const Placed cases[] = {
      {"X0", 'X', 0, ContactClass, DeviceClass::Input, {0, 0, 1}},
      {"X17 (octal 15)", 'X', 15, ContactClass, DeviceClass::Input, {1, 7, 1}},
      {"Y777", 'Y', 511, ContactClass, DeviceClass::Output, {127, 7, 1}},
      {"M0", 'M', 0, ContactClass, DeviceClass::Relay, {128, 0, 1}},
      {"M5119", 'M', 5119, ContactClass, DeviceClass::Relay, {767, 7, 1}},
      {"S999", 'S', 999, ContactClass, DeviceClass::Step, {892, 7, 1}},
      {"T5 contact", 'T', 5, ContactClass, DeviceClass::TimerContact, {896, 5, 1}},
      {"C9 contact", 'C', 9, ContactClass, DeviceClass::CounterContact, {929, 1, 1}},
      {"M9003", 'M', 9003, ContactClass, DeviceClass::SpecialRelay, {992, 3, 1}},
      {"M9255", 'M', 9255, ContactClass, DeviceClass::SpecialRelay, {1023, 7, 1}},
      {"T12 value", 'T', 12, ValueClass, DeviceClass::TimerValue, {5144, -1, 2}},
      {"T246 value", 'T', 246, ValueClass, DeviceClass::TimerValue, {5612, -1, 2}},
      {"D9001", 'D', 9001, ValueClass, DeviceClass::SpecialRegister, {5634, -1, 2}},
      {"D9180 (Z0)", 'D', 9180, ValueClass, DeviceClass::SpecialRegister, {5992, -1, 2}},
      {"C199 value", 'C', 199, ValueClass, DeviceClass::CounterValue, {6542, -1, 2}},
      {"C200 value", 'C', 200, ValueClass, DeviceClass::CounterValue32, {6656, -1, 4}},
      {"C210 value", 'C', 210, ValueClass, DeviceClass::CounterValue32, {6696, -1, 4}},
      {"D100", 'D', 100, ValueClass, DeviceClass::DataRegister, {7368, -1, 2}},
      {"D7000", 'D', 7000, ValueClass, DeviceClass::DataRegister, {21168, -1, 2}},
      {"D8191", 'D', 8191, ValueClass, DeviceClass::DataRegister, {23550, -1, 2}},
      {"M20 value view", 'M', 20, ValueClass, DeviceClass::Relay, {130, 4, 1}},
  };
  for (const Placed& c : cases) {
    SCOPED_TRACE(c.device);
    const std::optional<DeviceClass> cls = c.view(c.letter, c.number);
    // Stops the test here, since the lines below dereference the optional.
    ASSERT_TRUE(cls.has_value());
    EXPECT_EQ(*cls, c.cls);
    const std::optional<Location> at = Locate(*cls, c.number);
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(*at, c.at);
    EXPECT_EQ(AddressOf(*cls, c.number), c.at.address);
  }
  // The coil bits of timers and counters.
  EXPECT_EQ(Locate(DeviceClass::TimerCoil, 5), (Location{1920, 5, 1}));
  // A coil lies 1024 bytes above its contact: C8's contact is in byte 928 + 1 = 929, so its coil
  // is in byte 1953.
  EXPECT_EQ(Locate(DeviceClass::CounterCoil, 8), (Location{1953, 0, 1}));
}

TEST(PlcImageMap, DevicesOutsideTheirClassesHaveNoPlace) {
  struct Case {
    char letter;
    int number;
  };
  // Mostly the first number past a class's end, plus both sides of the gap between M5119 and
  // M9000, a negative number, and letters that have no class.
  const Case cases[] = {{'X', 512}, {'Y', -1}, {'M', 5120}, {'M', 8999}, {'M', 9256}, {'S', 1024},
                        {'T', 256}, {'C', 256}, {'D', 8192}, {'D', 9256}, {'Z', 0},  {'K', 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.letter) + std::to_string(c.number));
    EXPECT_FALSE(ValueClass(c.letter, c.number).has_value());
    EXPECT_FALSE(ContactClass(c.letter, c.number).has_value());
    EXPECT_FALSE(ForceBit(c.letter, c.number).has_value());
  }
  // Locate checks the number against the class it is given, not just against the letter: the
  // counters split at 200, so neither class accepts the other's neighbour.
  EXPECT_FALSE(Locate(DeviceClass::CounterValue, 200).has_value());
  EXPECT_FALSE(Locate(DeviceClass::CounterValue32, 199).has_value());
  EXPECT_FALSE(ContactClass('D', 0).has_value());  // registers have no contact
}

TEST(PlcImageMap, ClassOfALetterWhateverTheNumber) {
  struct Case {
    // Text rather than a char, so that a name of two letters can go through MapLetter as well.
    const char* letter;
    int number;
    std::optional<DeviceClass> contact;
    std::optional<DeviceClass> value;
  };
  const Case cases[] = {
      {"X", 600, DeviceClass::Input, DeviceClass::Input},
      {"M", 8999, DeviceClass::Relay, DeviceClass::Relay},
      {"M", 9300, DeviceClass::SpecialRelay, DeviceClass::SpecialRelay},
      {"T", 300, DeviceClass::TimerContact, DeviceClass::TimerValue},
      {"C", 199, DeviceClass::CounterContact, DeviceClass::CounterValue},
      {"C", 300, DeviceClass::CounterContact, DeviceClass::CounterValue32},
      {"D", 9000, std::nullopt, DeviceClass::SpecialRegister},
      {"D", 8500, std::nullopt, DeviceClass::DataRegister},
      {"Z", 1, std::nullopt, std::nullopt},
      {"XY", 1, std::nullopt, std::nullopt},
      {"", 1, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const char letter = MapLetter(QString::fromLatin1(c.letter));
    // These two choose by letter and threshold alone, without an upper limit: M8999 is still a
    // Relay though no relay has that number, and M9300 is a SpecialRelay.
    EXPECT_EQ(ContactClassOf(letter, c.number), c.contact) << c.letter << c.number;
    EXPECT_EQ(ValueClassOf(letter, c.number), c.value) << c.letter << c.number;
  }
  EXPECT_EQ(MapLetter(QStringLiteral("S")), 'S');
  EXPECT_EQ(MapLetter(QStringLiteral("Sx")), '\0');
  // The held views give nothing for the numbers above that their classes
  // do not hold.
  EXPECT_EQ(ContactClass('X', 600), std::nullopt);
  // ValueClassOf names CounterValue32 for C300, but that class ends at C255.
  EXPECT_EQ(ValueClass('C', 300), std::nullopt);
}

TEST(PlcImageMap, ForceBitNumbersAndTheirBitmapBytes) {
  struct Case {
    char letter;
    int number;
    int bit;        // the force commands' bit number
    int bitmapByte; // where the force bitmap holds it
  };
  const Case cases[] = {
      {'X', 0, 0, 2304},          {'X', 15, 15, 2305},      {'Y', 0, 512, 2368},   {'M', 0, 1024, 2432},
      {'M', 5119, 6143, 3071},    {'S', 0, 6144, 3072},     {'T', 0, 7168, 3200},  {'C', 255, 7679, 3263},
      {'M', 9000, 7936, 3296},    {'M', 9255, 8191, 3327},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.letter) + std::to_string(c.number));
    ASSERT_EQ(ForceBit(c.letter, c.number), c.bit);
    // Eight force bits share a byte: M5119 has bit 6143, and 2304 + 6143 / 8 = 2304 + 767 = 3071.
    EXPECT_EQ(kForceBitmap.first + c.bit / 8, c.bitmapByte);
    // The bitmap byte mirrors the device's byte, at the same bit.
    const auto at = Locate(*ContactClass(c.letter, c.number), c.number);
    EXPECT_EQ(ForceByteOf(at->address), c.bitmapByte);
    // Holds because each class starts at a multiple of eight force bits, so the bit within the
    // byte is the same in the image and the bitmap.
    EXPECT_EQ(at->bit, c.bit % 8);
  }
  EXPECT_EQ(kForceBits, 8192);
  EXPECT_EQ(kForceBitmap.Last(), 3327);
}

TEST(PlcImageMap, ClassesFillTheirAreasInAddressOrder) {
  int32_t end = 0;
  // Walks the enumerators by value, so DataRegister must stay the last one and the values must run
  // on from 0 without gaps.
  for (int c = 0; c <= int(DeviceClass::DataRegister); ++c) {
    // The layout's width is 0 for a bit class, whereas Locate reports a width of 1 for its
    // devices.
    const ClassLayout& l = Layout(DeviceClass(c));
    SCOPED_TRACE(std::string(1, l.letter) + std::to_string(l.firstNumber));
    EXPECT_EQ(l.cls, DeviceClass(c));
    // Areas may leave gaps but not overlap: the special relays end at byte 1023, and the timer
    // coils begin only at 1920.
    EXPECT_GE(l.area.first, end);
    end = l.area.End();
    const Location first = *Locate(l.cls, l.firstNumber);
    const Location last = *Locate(l.cls, l.firstNumber + l.count - 1);
    EXPECT_EQ(first.address, l.area.first);
    // The last device must end exactly on the area's last byte: D8191 starts at 23550 and is 2
    // bytes wide, so it ends at 23551.
    EXPECT_EQ(last.address + last.width - 1, l.area.Last());
    EXPECT_FALSE(Locate(l.cls, l.firstNumber - 1).has_value());
    EXPECT_FALSE(Locate(l.cls, l.firstNumber + l.count).has_value());
    // Everything from the word areas on is a 16-bit or 32-bit value.
    EXPECT_EQ(l.width != 0, l.area.first >= kWordAreasFirst);
  }
  EXPECT_EQ(end, kImageBytes);
  EXPECT_EQ(kImageBytes, 23552);
  EXPECT_EQ(kCoilBitsOffset, 1024);
  // The word addresses follow from D9000 at byte 5632: 5634 is D9001, 5636 is D9002 and 5652 is
  // D9010.
  EXPECT_EQ(kModelWord, 5634);
  EXPECT_EQ(kMemCodeWord, 5636);
  EXPECT_EQ(kScanTimeWords, 5652);
  // M9024 is 24 bits into the special relays, so its byte is 992 + 3.
  EXPECT_EQ(kM9024Byte, 995);
}
