// The backup package layout without a PLC: the version number, the password
// pairs and their mask, the data-bank range text, the hold ranges, each
// field of the file as the choices and the editor's state give it, and the
// owner-only file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "editor/comm/commstate.h"
#include "editor/core/editor.h"
#include "editor/files/databankstate.h"
#include "editor/core/linkstate.h"
#include "editor/instructions/tables.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/files/backup.h"
#include "editor/files/backupstate.h"
#include "editor/files/binfile.h"
#include "editor/files/cnnblockstate.h"
#include "editor/files/projectstate.h"
#include "editor/instructions/netcomment.h"
#include "editor/monitor/monitorstate.h"
#include "editor/files/plcsettingsstate.h"
#include "editor/translate/translatestate.h"

namespace {

// Major counts 0x10000, and the other two parts take two digits each: 73 becomes 0x73 and 4
// becomes 0x04, so 1.73.4 is 65536 + 29444 = 94980. Reading 73 as a plain number would give 0x49
// in that place.
TEST(PackageVersion, MajorThenTwoDecimalDigitsEachReadAsHex) {
  EXPECT_EQ(PackageVersionNumber(1, 73, 4), 0x17304);
  EXPECT_EQ(PackageVersionNumber(1, 73, 4), 94980);
  EXPECT_EQ(PackageVersionNumber(1, 5, 12), 0x10512);
  EXPECT_EQ(PackageVersionNumber(2, 0, 0), 0x20000);
  // The last two digits of larger numbers.
  EXPECT_EQ(PackageVersionNumber(1, 173, 104), 0x17304);
  // The form without arguments takes the program's version, which is state of the whole process.
  // The test therefore ends by setting 1.0.0, so that 1.73.4 does not reach the tests after it.
  SetProgramVersion(1, 73, 4);
  EXPECT_EQ(PackageVersionNumber(), 94980);
  SetProgramVersion(1, 0, 0);
}

TEST(PackagePassword, PairsStandForTheLastCharacterFirstUnderTheMask) {
  // The low byte of each of the first eight words is its own index and the high byte is 0x12, so a
  // filler taken from the wrong word or the wrong half shows up.
  std::vector<int16_t> words(16, int16_t(-1));
  for (int i = 0; i < 8; ++i) words[size_t(i)] = static_cast<int16_t>(0x1200 + i);
  const QByteArray pairs = PkgPasswordPairs("abcdefgh", words);
  ASSERT_EQ(pairs.size(), 16);
  for (int k = 0; k < 8; ++k) {
    // Pair 0 belongs to character 7: its bytes are 7, the low byte of 0x1207, and 'h' under the
    // mask. Pair 7 holds 0 and the masked 'a'.
    const int i = 7 - k;
    EXPECT_EQ(uint8_t(pairs[2 * k]), uint8_t(i)) << k;  // filler: low byte of word i
    EXPECT_EQ(uint8_t(pairs[2 * k + 1]), uint8_t(('a' + i) ^ kPkgPasswordMask)) << k;
  }
  EXPECT_EQ(PkgPasswordFromPairs(pairs), QByteArray("abcdefgh"));
  // A short password is blank padded.
  EXPECT_EQ(PkgPasswordFromPairs(PkgPasswordPairs("ab", words)), QByteArray("ab      "));
  // The mask hides the plain bytes.
  EXPECT_FALSE(pairs.contains("h")) << "no plain password byte";
}

// The highest page is given as 2045. Exactly two parts around the dash are accepted, so "100" with
// one and "1-2-3" with three are wrong, and blanks around a number do not matter.
TEST(PackageDataBank, RangeText) {
  struct Case {
    const char* text;
    DataBankRange result;
    int32_t first, last;
  } cases[] = {
      {"0-100", DataBankRange::Ok, 0, 100},
      {" 5 - 20 ", DataBankRange::Ok, 5, 20},
      {"-3", DataBankRange::Ok, 0, 3},              // "" and "3": an empty first part reads as 0
      {"100", DataBankRange::Wrong, 0, 0},
      {"1-2-3", DataBankRange::Wrong, 0, 0},
      {"7-9999", DataBankRange::Ok, 7, 2045},       // last clamped to the highest page
      {"2.5-10.5", DataBankRange::Ok, 2, 10},       // rounded half to even
      {"50-10", DataBankRange::Wrong, 0, 0},        // last below first
  };
  for (const Case& c : cases) {
    // -9 is no result of any case, so it shows whether something was stored. For "50-10" both
    // numbers can be read, yet neither may be stored before their order has been checked.
    int32_t first = -9, last = -9;
    const DataBankRange r = ParseDataBankRange(QString::fromLatin1(c.text), 2045, first, last);
    EXPECT_EQ(r, c.result) << c.text;
    if (c.result == DataBankRange::Ok) {
      EXPECT_EQ(first, c.first) << c.text;
      EXPECT_EQ(last, c.last) << c.text;
    } else {
      EXPECT_EQ(first, -9) << c.text << ": nothing stored";
    }
  }
}

// Gives each test a new editor with known numbers. Version, station and the two firmware numbers
// all differ, so two fields in exchanged places make a test fail.
class PackageLayout : public ::testing::Test {
 public:
  void SetUp() override {
    ed = std::make_unique<Editor>();
    ed->model.lngPlcType = kModelKY2;
    SetPlcType(*ed, kModelKY2);
    ed->pkg.lngVersion = 94980;
    ed->pkg.intStationNum = 10;
    ed->link.intPlcVersion_PLC = 105;
    ed->translate.lngRequiredFirmware = 119;
    ed->cnn.intCnnCount = 0;
    // 2 is the position of an empty comment block: the first layout test expects the comment flag
    // 0 with it although comments are switched on. The value 9 used later gives the flag -1 and
    // nine bytes.
    ed->netComments.intNetCmtWritePos = 2;
  }
  std::unique_ptr<Editor> ed;
};

// Reads the fixed head (fields 1 to 9) and checks it.
void ExpectHead(binfile::Reader& r, int32_t model) {
  // The reader moves on with each call, so the order of these lines is the layout, and the caller
  // continues at byte 4 + 1 + 1 + 8 + 5 * 4 = 34. EXPECT lets the remaining fields be read after a
  // mismatch, which keeps the position right.
  EXPECT_EQ(r.Int32(), 94980);
  EXPECT_EQ(r.Byte(), 0);
  EXPECT_EQ(r.Byte(), 8);
  EXPECT_EQ(r.Bytes(8), QByteArray("KelvoPLC"));
  EXPECT_EQ(r.Int32(), 0);
  EXPECT_EQ(r.Int32(), 0);
  EXPECT_EQ(r.Int32(), model);
  EXPECT_EQ(r.Int32(), 105);
  EXPECT_EQ(r.Int32(), 119);
}

// A part that is left out still writes its flag as 0 but none of its data. That makes sixteen
// fields of 2 bytes and two of 4 after the head, 32 + 8 = 40 bytes.
TEST_F(PackageLayout, NothingButTheFlagsWhenNothingIsIncluded) {
  const QByteArray file = BuildPackageFile(*ed, {});
  binfile::Reader r(file);
  ExpectHead(r, kModelKY2);
  EXPECT_EQ(r.Int16(), 0);   // 8 upload lock
  EXPECT_EQ(r.Int16(), 0);   // 9
  EXPECT_EQ(r.Int16(), 0);   // 11 program
  EXPECT_EQ(r.Int16(), 0);   // 12 init
  EXPECT_EQ(r.Int16(), 10);  // 13 station
  EXPECT_EQ(r.Int16(), 0);   // 14 password flag
  EXPECT_EQ(r.Int16(), 0);   // 16 upload lock again
  EXPECT_EQ(r.Int32(), 0);
  EXPECT_EQ(r.Int32(), 0);
  EXPECT_EQ(r.Int16(), 0);   // 18 calendar
  EXPECT_EQ(r.Int16(), 0);   // 19 second port
  EXPECT_EQ(r.Int16(), 0);   // 21 steps
  EXPECT_EQ(r.Int16(), 0);   // 23 units
  EXPECT_EQ(r.Int16(), 0);   // 26 hold area
  EXPECT_EQ(r.Int16(), 0);   // 28 data bank
  EXPECT_EQ(r.Int16(), 0);   // 32 nicknames (comments and nicknames on, but empty)
  EXPECT_EQ(r.Int16(), 0);   // 35 comments
  EXPECT_EQ(r.Int16(), 0);   // 38 modules
  // Together these pin the length from the reader's side: no byte is left over, and reading
  // exactly to the end does not count as ended.
  EXPECT_EQ(r.Remaining(), 0);
  EXPECT_FALSE(r.Ended());
  // Head 34 bytes, then twenty flag, number and reserved fields.
  EXPECT_EQ(file.size(), 34 + 40);
}

// Gives each part its own byte pattern, then reads the file field by field. One field too many or
// too few shifts everything behind it, so the first failure is the one to look at.
TEST_F(PackageLayout, EveryPartInItsPlace) {
  BackupPackageState& p = ed->pkg;
  p.blnPkgProgram = p.blnPkgUnUpload = p.blnPkgInitPlc = p.blnPkgCalendar = p.blnPkgComExt = true;
  p.blnPkgHoldArea = p.blnPkgDataBank = p.blnPkgNickname = p.blnPkgComments = true;
  // -1 is an empty step. Words 4 to 7 stay empty, and the password filler uses words 0 to 7, which
  // is why its first pair begins with 0xFF and its last with 0x00.
  std::fill(ed->prog.intProgWords.begin(), ed->prog.intProgWords.end(), int16_t(-1));
  for (int i = 0; i < 4; ++i) ed->prog.intProgWords[size_t(i)] = static_cast<int16_t>(0x2000 + i);
  // A step count of 3 stores four words, 0 to 3: the word at the count itself is included.
  ed->prog.intProgSteps = 3;
  ed->plcSettings.port2.strCommPort2Read = "1201";  // short: filled to 14
  ed->project.intFileRegUnits = 1;
  // One unit is 500 registers, read from index 1000 on, followed by 125 format bytes.
  for (int i = 0; i < 500; ++i) ed->project.FileRegs[size_t(1000 + i)].value = static_cast<int16_t>(i);
  for (int i = 0; i < 125; ++i) ed->project.bytFileRegFormatBits[size_t(i)] = static_cast<uint8_t>(i);
  // 7 is odd, so any 256 neighbouring bytes of the image differ from each other and a range that
  // starts a little off is noticed.
  for (size_t i = 0; i < ed->link.bytPlcImage.size(); ++i) ed->link.bytPlcImage[i] = static_cast<uint8_t>(i * 7);
  // Each byte holds the number of its own 128-byte page, so the copied pages can be told from the
  // bytes.
  for (size_t i = 0; i < ed->dataBank.bytDataBank.size(); ++i) ed->dataBank.bytDataBank[i] = static_cast<uint8_t>(i / 128);
  // Two records take 2 + 2 * 18 = 38 bytes. The pattern is no valid nickname block, which does not
  // matter here: the bytes are expected unchanged.
  ed->cnn.intCnnCount = 2;
  for (int i = 0; i < 38; ++i) ed->cnn.bytCnnBlock[size_t(i)] = static_cast<uint8_t>(0x40 + i);
  ed->netComments.intNetCmtWritePos = 9;
  for (int i = 0; i < 9; ++i) ed->netComments.bytNetCmtBlock[size_t(i)] = static_cast<uint8_t>(0x60 + i);

  PackageExtras extras;
  extras.password = "pw";
  extras.lngDBFirstPage = 0;
  // The last page is inclusive here but stored as the page after it: 100 becomes 101 in the file.
  extras.lngDBLastPage = 100;
  const QByteArray file = BuildPackageFile(*ed, extras);
  binfile::Reader r(file);
  ExpectHead(r, kModelKY2);
  EXPECT_EQ(r.Int16(), -1);  // 8 upload lock
  EXPECT_EQ(r.Int16(), 0);
  EXPECT_EQ(r.Int32(), 0);   // 10: present with the upload lock
  EXPECT_EQ(r.Int16(), -1);  // 11
  EXPECT_EQ(r.Int16(), -1);  // 12
  EXPECT_EQ(r.Int16(), 10);
  EXPECT_EQ(r.Int16(), -1);  // 14 password flag
  const QByteArray pairs = r.Bytes(16);
  EXPECT_EQ(PkgPasswordFromPairs(pairs), QByteArray("pw      "));
  EXPECT_EQ(uint8_t(pairs[0]), 0xFF);  // filler: low byte of word 7 (empty step)
  EXPECT_EQ(uint8_t(pairs[14]), 0x00);  // low byte of word 0
  EXPECT_EQ(r.Int16(), -1);  // 16
  EXPECT_EQ(r.Int32(), 0);
  EXPECT_EQ(r.Int32(), 0);
  EXPECT_EQ(r.Int16(), -1);  // 18
  EXPECT_EQ(r.Int16(), -1);  // 19
  EXPECT_EQ(r.Bytes(14), QByteArray("12010000000000"));
  EXPECT_EQ(r.Int16(), 3);  // 21 steps, then words 0 to 3
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.Int16(), 0x2000 + i);
  EXPECT_EQ(r.Int16(), 1);  // 23 units
  // ASSERT stops at the first wrong register instead of reporting up to 500 of them.
  for (int i = 0; i < 500; ++i) ASSERT_EQ(r.Int16(), i);
  const QByteArray formats = r.Bytes(125);
  EXPECT_EQ(uint8_t(formats[124]), 124);
  EXPECT_EQ(r.Int16(), -1);  // 26 hold area
  EXPECT_EQ(r.Int16(), 4);
  // Offsets into the image, both ends included: 128 to 892 is 765 bytes. The first of them is 128
  // * 7 = 896, which is 128 in one byte, and the last is 892 * 7 = 6244, which is 100.
  const int32_t ranges[4][2] = {{128, 892}, {5612, 5631}, {6144, 6879}, {21168, 23551}};
  for (const auto& range : ranges) {
    EXPECT_EQ(r.Int32(), range[0]);
    EXPECT_EQ(r.Int32(), range[1]);
    const QByteArray bytes = r.Bytes(range[1] - range[0] + 1);
    EXPECT_EQ(uint8_t(bytes[0]), uint8_t(range[0] * 7));
    EXPECT_EQ(uint8_t(bytes.back()), uint8_t(range[1] * 7));
  }
  EXPECT_EQ(r.Int16(), -1);  // 28 data bank: the chosen pages 0 to 100, stored as 0 and 101
  EXPECT_EQ(r.Int32(), 0);
  EXPECT_EQ(r.Int32(), 101);
  // 101 pages of 128 bytes. Byte 12799 is the last of page 99 and byte 12927 the last of page 100,
  // so a copy one page short fails.
  const QByteArray bank = r.Bytes(12928);
  EXPECT_EQ(uint8_t(bank[0]), 0);
  EXPECT_EQ(uint8_t(bank[12799]), 99);
  EXPECT_EQ(uint8_t(bank[12927]), 100);
  EXPECT_EQ(r.Int16(), -1);  // 32 nicknames
  EXPECT_EQ(r.Int16(), 2);
  EXPECT_EQ(r.Bytes(38), QByteArray::fromHex("404142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f"
                                             "606162636465"));
  EXPECT_EQ(r.Int16(), -1);  // 35 comments
  EXPECT_EQ(r.Int16(), 9);
  EXPECT_EQ(r.Bytes(9), QByteArray("`abcdefgh"));
  EXPECT_EQ(r.Int16(), 0);  // 38 modules
  EXPECT_EQ(r.Remaining(), 0);
  EXPECT_FALSE(r.Ended());
}

TEST_F(PackageLayout, BlankPasswordAndModulePlan) {
  ed->model.lngPlcType = kModelR;
  SetPlcType(*ed, kModelR);
  // The first and the last slot are filled, so the test sees both ends of the plan.
  ed->plcSettings.udtModuleSlots[0] = {3, 0, 0};
  ed->plcSettings.udtModuleSlots[31] = {7, 0x40, 0x50};
  PackageExtras extras;
  // Eight blanks count as no password, unlike "pw", which is padded with blanks but still stored.
  extras.password = "        ";
  extras.moduleFlag = true;
  const QByteArray file = BuildPackageFile(*ed, extras);
  binfile::Reader r(file);
  ExpectHead(r, kModelR);
  // Passes over fields 8, 9, 11, 12 and 13; field 10 is absent without the upload lock.
  r.Skip(2 + 2 + 2 + 2 + 2);
  EXPECT_EQ(r.Int16(), 0) << "blank password: flag 0, no bytes";
  // Field 16, the 8 reserved bytes, then the eight flags from the calendar to the comments, up to
  // the module flag.
  r.Skip(2 + 8 + 2 + 2 + 2 + 2 + 2 + 2 + 2 + 2);
  EXPECT_EQ(r.Int16(), -1);
  EXPECT_EQ(r.Int16(), 32);
  EXPECT_EQ(r.Int16(), 3);
  // A slot is three numbers, 6 bytes: 4 bytes finish slot 0 and 30 * 6 pass slots 1 to 30, which
  // leads to slot 31.
  r.Skip(4 + 30 * 6);
  EXPECT_EQ(r.Int16(), 7);
  EXPECT_EQ(r.Int16(), 0x40);
  EXPECT_EQ(r.Int16(), 0x50);
  EXPECT_EQ(r.Remaining(), 0);
}

TEST(PackageFile, WrittenReadableByItsOwnerOnly) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("b.PKG"));
  // An existing, world-readable file is replaced.
  {
    // The inner block closes the file, so the old content is on disk before it is replaced.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  // Writing into the existing file would keep these wide rights; the check below passes only if
  // the rights are narrowed as well as the content changed.
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
  QString error;
  ASSERT_TRUE(SavePackageFile(path, QByteArray("new bytes"), &error)) << error.toStdString();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("new bytes"));
  EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFileDevice::Permissions());
  EXPECT_TRUE(QFile::permissions(path) & QFile::ReadOwner);
  // A folder that does not exist: false with a reason.
  EXPECT_FALSE(SavePackageFile(dir.filePath(QStringLiteral("none/b.PKG")), QByteArray("x"), &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(PackageFlags, CommentsAndNicknamesStartOn) {
  Editor ed;
  EXPECT_TRUE(ed.pkg.blnPkgComments);
  EXPECT_TRUE(ed.pkg.blnPkgNickname);
  EXPECT_FALSE(ed.pkg.blnPkgProgram);
  // Both are turned off first, since a reset that did nothing would otherwise pass.
  ed.pkg.blnPkgComments = ed.pkg.blnPkgNickname = false;
  ResetPackageFlags(ed);
  EXPECT_TRUE(ed.pkg.blnPkgComments);
  EXPECT_TRUE(ed.pkg.blnPkgNickname);
}

}  // namespace
