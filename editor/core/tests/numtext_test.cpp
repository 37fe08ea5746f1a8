/*
 * Pins the conversions between editor text and numbers: hex formatting, byte splitting, range
 * checks that raise message boxes, and small path, window, status and delay helpers. Table-driven
 * tests feed a text in, then compare the result, the caller's string afterwards and any box
 * raised. Boxes are read from a ScriptedSink that the tested functions are not handed, so one has
 * to be alive before the call. Time works alike: a ManualClock stands in place before Delay runs.
 */
#include <gtest/gtest.h>

#include "editor/core/editor.h"
#include "editor/core/numtext.h"
#include "editor/core/roles.h"
#include "editor/core/restext.h"
#include "qt_print.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/tests/manualclock.h"
#include "platform/tests/scriptedsink.h"

namespace {

// The case table points at these strings, and the shown box text is compared with them character
// for character, spacing included.
const QString kHex16 = QStringLiteral("Must be[H0000..HFFFF] !");
const QString kDec16 = QStringLiteral("Must be[-32768..32767] !");
const QString kHex32 = QStringLiteral("Must be[H00000000..HFFFFFFFF] !");
const QString kDec32 = QStringLiteral("Must be[-2147483648..2147483647] !");

TEST(NumText, HexFormatters) {
  EXPECT_EQ(Hex2OfByte(10), "0A");
  EXPECT_EQ(Hex2OfByte(255), "FF");
  EXPECT_EQ(Hex2OfInt(-1), "FF");
  // 300 is 0x12C; the low byte alone is kept, giving 2C.
  EXPECT_EQ(Hex2OfInt(300), "2C");
  EXPECT_EQ(Hex4OfInt(10), "000A");
  EXPECT_EQ(Hex4OfInt(-1), "FFFF");
  EXPECT_EQ(Hex4OfInt(-32768), "8000");
  // 74565 is 0x12345, so the four-digit form drops the leading 1 instead of widening.
  EXPECT_EQ(Hex4OfLong(74565), "2345");
  EXPECT_EQ(Hex4OfLong(-1), "FFFF");
  EXPECT_EQ(Hex8OfLong(255), "000000FF");
  EXPECT_EQ(Hex8OfLong(-1), "FFFFFFFF");
  EXPECT_EQ(Hex8OfLong(INT32_MIN), "80000000");
}

TEST(NumText, WordsAndBytes) {
  uint8_t hi = 0, lo = 0;
  WordToBytes(0x1234, hi, lo);
  EXPECT_EQ(hi, 0x12);
  EXPECT_EQ(lo, 0x34);
  WordToBytes(-1, hi, lo);
  EXPECT_EQ(hi, 0xFF);
  EXPECT_EQ(lo, 0xFF);
  int16_t w = 0;
  // The word comes back both as the return value and through w. A high byte with its top bit set
  // makes it negative: 0x80, 0x00 reads as -32768.
  EXPECT_EQ(BytesToWord(0xFF, 0xFF, w), -1);
  EXPECT_EQ(w, -1);
  EXPECT_EQ(BytesToWord(0x12, 0x34, w), 0x1234);
  EXPECT_EQ(BytesToWord(0x80, 0x00, w), -32768);
}

// One text with its expected verdict. The check edits the caller's string in place, so "h7fff"
// comes back as "H7FFF" and after has to be stated separately.
struct CheckCase {
  const char* text;
  bool is32;
  bool result;
  const char* after;    // the caller's text afterwards
  const QString* message;  // nullptr: no box
};

TEST(NumText, CheckIntTexts) {
  // The widths differ at the edges. An empty text fails silently at 16 bits but passes at 32, and
  // a bare "H" passes at 16 bits but is refused at 32. A refused binary text gets the hex message,
  // not one of its own.
  const CheckCase cases[] = {
      {"h7fff", false, true, "H7FFF", nullptr},
      {"H12345", false, false, "H12345", &kHex16},
      {"HFFFF", false, true, "HFFFF", nullptr},
      {"H", false, true, "H", nullptr},
      {"HFG", false, false, "HFG", &kHex16},
      {"32768", false, false, "32768", &kDec16},
      {"-32768", false, true, "-32768", nullptr},
      {"1234567", false, false, "1234567", &kDec16},
      {"", false, false, "", nullptr},
      {"B102", false, true, "B102", nullptr},
      {"B11111111111111111", false, false, "B11111111111111111", &kHex16},
      {"H", true, false, "H", &kHex32},
      {"hffffffff", true, true, "HFFFFFFFF", nullptr},
      {"H123456789", true, false, "H123456789", &kHex32},
      {"-2147483648", true, true, "-2147483648", nullptr},
      {"2147483648", true, false, "2147483648", &kDec32},
      {"", true, true, "", nullptr},
      {"B101", true, true, "B101", nullptr},
  };
  for (const auto& c : cases) {
    // A fresh sink per case keeps the box count from including earlier refusals.
    msgbox::ScriptedSink sink;
    QString t = QString::fromLatin1(c.text);
    const bool r = c.is32 ? CheckInt32Text(t) : CheckInt16Text(t);
    EXPECT_EQ(r, c.result) << c.text;
    EXPECT_EQ(t, QString::fromLatin1(c.after)) << c.text;
    if (c.message) {
      // ASSERT leaves the test here when no box arrived, before boxes[0] is indexed.
      ASSERT_EQ(sink.boxes.size(), 1) << c.text;
      EXPECT_EQ(sink.boxes[0].text, *c.message) << c.text;
      EXPECT_EQ(sink.boxes[0].style, 0) << c.text;
      EXPECT_EQ(sink.boxes[0].title, "Brenvistakorn") << c.text;
    } else {
      EXPECT_TRUE(sink.boxes.isEmpty()) << c.text;
    }
  }
}

// The hex test upper-cases its argument, hence the named string, and accepts an empty one. The
// decimal test ignores the first character, so "P" alone passes, but an empty text fails.
TEST(NumText, DigitTests) {
  QString t = QStringLiteral("hab1");
  EXPECT_TRUE(IsHexAfterPrefix(t));
  EXPECT_EQ(t, "HAB1");
  t = QStringLiteral("H1G");
  EXPECT_FALSE(IsHexAfterPrefix(t));
  t = QString();
  EXPECT_TRUE(IsHexAfterPrefix(t));
  EXPECT_TRUE(IsDigitsAfterFirst("P12"));
  EXPECT_TRUE(IsDigitsAfterFirst("P"));
  EXPECT_FALSE(IsDigitsAfterFirst("P1A"));
  EXPECT_FALSE(IsDigitsAfterFirst(""));
}

// Values outside 16 bits are clamped to the nearer limit and reported with the original text:
// "40000" gives 32767 plus a box. Text without a number gives 0 with no box.
TEST(NumText, TextToInteger) {
  struct {
    const char* text;
    int16_t value;
    const char* message;
  } cases[] = {
      {"123", 123, nullptr},
      {"-32768", -32768, nullptr},
      {"32767", 32767, nullptr},
      {"2.5", 2, nullptr},  // halves go to the even number
      {"3.5", 4, nullptr},
      {"abc", 0, nullptr},
      {"40000", 32767, "Over 32767! (40000)"},
      {"-40000", -32768, "Over -32768! (-40000)"},
      {"12345678", 32767, "Over 32767! (12345678)"},
      {"1E+300", 32767, "Over 32767! (1E+300)"},
  };
  for (const auto& c : cases) {
    msgbox::ScriptedSink sink;
    EXPECT_EQ(TextToInteger(QString::fromLatin1(c.text)), c.value) << c.text;
    if (c.message) {
      ASSERT_EQ(sink.boxes.size(), 1) << c.text;
      EXPECT_EQ(sink.boxes[0].text, QString::fromLatin1(c.message));
      EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Exclamation);
    } else {
      EXPECT_TRUE(sink.boxes.isEmpty()) << c.text;
    }
  }
}

// Hex digits fill 32 bits, so &H8000 is 32768 and not -32768, while &HFFFFFFFF wraps to -1. With
// nine digits the first eight are used, 0x12345678, and a box reports the excess; the text itself
// is only upper-cased.
TEST(NumText, TextToLong) {
  struct {
    const char* text;
    int32_t value;
    const char* after;
    const char* message;
  } cases[] = {
      {"&HFFFF", 65535, "&HFFFF", nullptr},
      {"&h12345", 74565, "&H12345", nullptr},
      {"&H7FFFFFFF", 2147483647, "&H7FFFFFFF", nullptr},
      {"&HFFFFFFFF", -1, "&HFFFFFFFF", nullptr},
      {"&H8000", 32768, "&H8000", nullptr},
      // The digits are read as far as they go; an index suffix after them
      // (an indexed constant of the assembler) is no part of the number.
      {"&H8000Z3", 32768, "&H8000Z3", nullptr},
      {"&hffffv1", 65535, "&HFFFFV1", nullptr},
      {"&HA32FZ0", 0xA32F, "&HA32FZ0", nullptr},
      {"&H7FFFZ3", 0x7FFF, "&H7FFFZ3", nullptr},
      {"&H10000Z3", 0x10000, "&H10000Z3", nullptr},
      {"-100000", -100000, "-100000", nullptr},
      {"&H123456789", 0x12345678, "&H123456789", "Over 8 digits! (&H123456789)"},
  };
  for (const auto& c : cases) {
    msgbox::ScriptedSink sink;
    QString t = QString::fromLatin1(c.text);
    EXPECT_EQ(TextToLong(t), c.value) << c.text;
    EXPECT_EQ(t, QString::fromLatin1(c.after));
    if (c.message) {
      ASSERT_EQ(sink.boxes.size(), 1);
      EXPECT_EQ(sink.boxes[0].text, QString::fromLatin1(c.message));
      EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Exclamation);
    } else {
      EXPECT_TRUE(sink.boxes.isEmpty()) << c.text;
    }
  }
}

// The two widths are not simple cuts of one another. "K10" gives 0000 in four digits but 0000000A
// in eight, so the K prefix is understood by the wide form alone. "70000" is 0x11170, which the
// narrow form cuts to 1170.
TEST(NumText, ConstToHex) {
  struct {
    const char* text;
    const char* hex4;
    const char* hex8;
  } cases[] = {
      {"", "0000", "00000000"},
      {"K10", "0000", "0000000A"},
      {"-1", "FFFF", "FFFFFFFF"},
      {"H12345", "2345", "00012345"},
      {"Hab", "00AB", "000000AB"},
      {"B101", "0005", "00000005"},
      {"255", "00FF", "000000FF"},
      {"70000", "1170", "00011170"},
      {"K-2", "0000", "FFFFFFFE"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConstToHex4(QString::fromLatin1(c.text)), QString::fromLatin1(c.hex4)) << c.text;
    EXPECT_EQ(ConstToHex8(QString::fromLatin1(c.text)), QString::fromLatin1(c.hex8)) << c.text;
  }
}

// Digits are grouped from the right, so B101 is 5 and 1111 0000 1111 0000 reads as F0F0.
TEST(NumText, BinaryToHex) {
  EXPECT_EQ(BinaryToHex4("B101"), "0005");
  EXPECT_EQ(BinaryToHex8("B1"), "00000001");
  EXPECT_EQ(BinaryToHex4("B1111000011110000"), "F0F0");
  EXPECT_EQ(BinaryToHex4("B11111111111111110"), "FFFE");  // cut to the last 16
  EXPECT_EQ(BinaryToHex4("B"), "0000");
  EXPECT_EQ(BinaryToHex4("B1x1"), "0005");  // any other character counts as 0
  EXPECT_EQ(BinaryNibbleToHex("1010"), "A");
}

// The name is what follows the last separator, either slash kind. A separator in the final
// position does not count, so "C:\dir\" yields "dir\", and a text without one yields an empty
// name.
TEST(NumText, FileNameOfPath) {
  EXPECT_EQ(FileNameOfPath("C:\\dir\\file.plc"), "file.plc");
  EXPECT_EQ(FileNameOfPath("file.plc"), "");
  EXPECT_EQ(FileNameOfPath("C:\\dir\\"), "dir\\");
  EXPECT_EQ(FileNameOfPath("/home/u/x.plc"), "x.plc");
  EXPECT_EQ(FileNameOfPath(""), "");
  EXPECT_EQ(FileNameOfPath("\\"), "");
}

TEST(NumText, CenterInMainWindow) {
  // Half the spare room on each axis: (1000 - 400) / 2 = 300 and (800 - 300) / 2 = 250. A window
  // smaller than the dialog is held at 0, and a single spare pixel also gives 0.
  EXPECT_EQ(CenterInMainWindow(1000, 800, 400, 300), QPoint(300, 250));
  EXPECT_EQ(CenterInMainWindow(300, 200, 400, 300), QPoint(0, 0));
  EXPECT_EQ(CenterInMainWindow(400, 301, 400, 300), QPoint(0, 0));
}

// Both callbacks append to one list, which makes their relative order checkable.
struct StatusRecorder : StatusSink {
  QStringList calls;
  void ShowStatusBar(const QString& text) override { calls << "bar:" + text; }
  void StartStatusTimer(int interval) override { calls << "timer:" + QString::number(interval); }
};

TEST(NumText, ShowStatusText) {
  auto ed = std::make_unique<Editor>();
  StatusRecorder rec;
  ed->roles.status = &rec;
  ShowStatusText(*ed, "Saved", 3000);
  // The timer is started before the text is shown; swapping the two calls fails here.
  EXPECT_EQ(rec.calls, QStringList({"timer:3000", "bar:Saved"}));
}

TEST(NumText, DelayWaitsOnTheMonotonicClock) {
  // Has to exist before t0 is read, so that both readings come from the same clock. 0.05 is in
  // seconds, 50 ms.
  clk::ManualClock clock;
  const int64_t t0 = clk::TickMs();
  Delay(0.05f);
  // It sleeps a millisecond at a time until more than the time has passed.
  EXPECT_EQ(clk::TickMs() - t0, 51);
  const int64_t t1 = clk::TickMs();
  // A negative time returns at once without a single sleep step.
  Delay(-1.0f);
  EXPECT_EQ(clk::TickMs() - t1, 0);
}

}  // namespace
