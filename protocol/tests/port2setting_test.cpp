// The second port's setting text built from its fields, read back, and the
// serial format word, with the worked settings of the second-port dialog.
#include <gtest/gtest.h>

#include "protocol/commprotocol.h"
#include "protocol/port2setting.h"

namespace {

// The first two characters of a setting text are the port type and the application. Whatever is
// not set here keeps its Port2Fields default, so the Modem row, Fields("1", "3"), builds to "13"
// and twelve zeros.
Port2Fields Fields(const char* type, const char* app) {
  Port2Fields f;
  f.strPort2Type = type;
  f.strPort2App = app;
  return f;
}

// Every row is built, decoded and built again, and the two texts are compared. Fields that an
// application leaves out of its text, such as the master fields copied into the slave row,
// therefore cannot fail the round trip.
TEST(Port2Setting, BuildAndReadBack) {
  struct Case {
    const char* name;
    Port2Fields fields;
    const char* text;
  };
  // Non Protocol puts the format word right after the application, then the two characters: 1, 4,
  // 0387, 02, 03 and four zeros.
  Port2Fields nonProtocol = Fields("1", "4");
  Port2SerialFormat np;
  np.eightDataBits = true;
  np.parity = 2;  // even
  np.baud = 9600;
  np.bit8 = true;  // start character used
  np.bit9 = true;  // end character used
  nonProtocol.strPort2Format = EncodePort2Format(np);
  nonProtocol.strPort2StartCh = "02";
  nonProtocol.strPort2StopCh = "03";

  // Modbus has its station behind the format word (2, 8, 0091, 01), while the link applications
  // have it directly behind the application digit.
  Port2Fields modbus = Fields("2", "8");
  Port2SerialFormat mb;
  mb.baud = 19200;  // RTU, 8 data bits, no parity, 1 stop bit
  modbus.strPort2Format = EncodePort2Format(mb);
  modbus.strPort2StNo = "01";

  // Station 00 selects the master layout: 2, 2, 00, slaves 07, content 01, retry 03, time-out
  // 0005.
  Port2Fields master = Fields("2", "2");
  master.strPort2StNo = "00";
  master.strCpuLinkSlaves = "07";
  master.strCpuLinkContent = "01";
  master.strCpuLinkRetry = "03";
  master.strCpuLinkTimeOut = "0005";

  Port2Fields slave = master;  // the master fields are left out
  slave.strPort2StNo = "03";

  // The baud field is a one-digit code behind the two-character station or mode: 0 stands for
  // 19200 here, 1 for 38400 and 3 for 4800 in the rows below.
  Port2Fields computer = Fields("1", "1");
  computer.strPort2StNo = "01";
  computer.strPort2Baud = "0";

  Port2Fields parallel = Fields("2", "6");
  parallel.strParallelMode = "02";
  parallel.strPort2Baud = "1";

  Port2Fields pelto = Fields("1", "5");
  pelto.strPort2StNo = "FF";
  pelto.strPort2Baud = "3";

  const Case cases[] = {
      {"Non Protocol RS-232 8E1 9600, 02/03 used", nonProtocol, "14038702030000"},
      {"Modbus RTU RS-485 19200 station 1", modbus, "28009101000000"},
      {"CPU Link master", master, "22000701030005"},
      {"CPU Link slave 3", slave, "22030000000000"},
      {"Computer Link RS-232 station 1 19200", computer, "11010000000000"},
      {"Parallel Link slave high speed 38400", parallel, "26021000000000"},
      {"Pelto Link station FF 4800", pelto, "15FF3000000000"},
      {"Modem", Fields("1", "3"), "13000000000000"},
      {"FX Protocol", Fields("2", "7"), "27000000000000"},
  };
  for (const auto& c : cases) {
    const QByteArray text = BuildCommPort2Setting(c.fields);
    EXPECT_EQ(text, QByteArray(c.text)) << c.name;
    // What is sent reads back as the same fields, without a complaint.
    Port2Fields back;
    EXPECT_EQ(DecodeCommPort2(text, back), 0) << c.name;
    EXPECT_EQ(BuildCommPort2Setting(back), text) << c.name;
  }
  EXPECT_EQ(nonProtocol.strPort2Format, "0387");
  EXPECT_EQ(modbus.strPort2Format, "0091");
}

TEST(Port2Setting, BuildKeepsFourteenCharacters) {
  // Fields of the wrong width are fitted; an unknown application keeps its
  // digits and zeros.
  Port2Fields f = Fields("1", "1");
  // Short fields are filled with zeros on the left, so "1" becomes 01 and the empty baud becomes
  // 0.
  f.strPort2StNo = "1";
  f.strPort2Baud = "";
  EXPECT_EQ(BuildCommPort2Setting(f), "11010000000000");
  // Long fields lose characters on the left: of "ABC" the last two remain.
  f.strPort2StNo = "ABC";
  EXPECT_EQ(BuildCommPort2Setting(f), "11BC0000000000");
  EXPECT_EQ(BuildCommPort2Setting(Fields("1", "9")), "19000000000000");
  EXPECT_EQ(BuildCommPort2Setting(Port2Fields()).size(), kPort2SettingChars);
}

TEST(Port2Setting, ReadKeepsFieldsOfOtherApplications) {
  Port2Fields f;
  // Fills the Non Protocol fields that the later decodes must leave alone, so the test stops here
  // if it fails.
  ASSERT_EQ(DecodeCommPort2("14038702030000", f), 0);
  // No port: of the fields only the type and the text read change.
  EXPECT_EQ(DecodeCommPort2("00000000000000", f), cePort2Missing);
  EXPECT_EQ(f.strPort2Type, "0");
  EXPECT_EQ(f.strPort2App, "4");
  EXPECT_EQ(f.strPort2Format, "0387");
  EXPECT_EQ(f.strPort2StartCh, "02");
  EXPECT_EQ(f.strCommPort2Read, "00000000000000");
  // Switching to Modbus keeps the Non Protocol characters for later.
  EXPECT_EQ(DecodeCommPort2("28009101000000", f), 0);
  EXPECT_EQ(f.strPort2StopCh, "03");
  EXPECT_EQ(f.strPort2StNo, "01");
}

TEST(Port2Setting, ReadVerdicts) {
  struct Case {
    const char* name;
    const char* setting;
    int code;
    const char* stNo;  // expected station field afterwards, or nullptr
  };
  // The last column shows which refusals also replace the station: Modbus 00 and F8 (248, above
  // the Modbus limit of 247) come back as 01, while Pelto 00 and CPU Link 08 stay as read.
  const Case cases[] = {
      {"no port", "00000000000000", 256, nullptr},
      {"RS-232 takes no CPU Link", "12000000000000", 145, nullptr},
      {"RS-485 takes no Modem", "23000000000000", 146, nullptr},
      {"Pelto station 00 and bad baud: the later check wins", "15007000000000", 257, "00"},
      {"Pelto station 00", "15000000000000", 147, "00"},
      {"Modbus RS-232 station 00", "18009100000000", 154, "01"},
      {"Modbus RS-485 station F8", "280091F8000000", 155, "01"},
      {"CPU Link slave with master fields", "22050701030005", 0, "05"},
      {"CPU Link station 08", "22080000000000", 148, "08"},
  };
  for (const auto& c : cases) {
    Port2Fields f;
    EXPECT_EQ(DecodeCommPort2(c.setting, f), c.code) << c.name;
    if (c.stNo) {
      EXPECT_EQ(f.strPort2StNo, QByteArray(c.stNo)) << c.name;
    }
  }
}

// Worked word 01A7: bit 0 gives eight data bits, bits 1 and 2 even parity, a clear bit 3 one stop
// bit, A in bits 4 to 7 is 38400, and bit 8 is set. In 003A bit 1 alone is parity 1, bit 3 two
// stop bits and 3 is 300 baud.
TEST(Port2Setting, FormatWord) {
  struct Case {
    const char* hex;
    bool eight;
    int parity;
    bool two;
    int baud;
    bool b8;
    bool b9;
  };
  const Case cases[] = {
      {"0387", true, 2, false, 9600, true, true},
      {"0091", true, 0, false, 19200, false, false},
      {"003A", false, 1, true, 300, false, false},
      {"01A7", true, 2, false, 38400, true, false},
  };
  for (const auto& c : cases) {
    // Filled by position, so the columns must keep the member order of Port2SerialFormat.
    const Port2SerialFormat f{c.eight, c.parity, c.two, c.baud, c.b8, c.b9};
    EXPECT_EQ(EncodePort2Format(f), QByteArray(c.hex)) << c.hex;
  }
  // The same pairs that the decoder refuses with 145 and 146 above.
  EXPECT_TRUE(Port2AppAccepted("2", "2"));
  EXPECT_FALSE(Port2AppAccepted("1", "2"));
  EXPECT_TRUE(Port2AppAccepted("1", "3"));
  EXPECT_FALSE(Port2AppAccepted("2", "3"));
  EXPECT_FALSE(Port2AppAccepted("0", "1"));
}

}  // namespace
