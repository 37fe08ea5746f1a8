// The package reader: hand-made files of both layouts and their version
// ranges, the refusals, and a round trip through the editor's package
// writer (password order and data-bank range included).
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <memory>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/linkstate.h"
#include "editor/instructions/tables.h"
#include "editor/core/plcmodel.h"
#include "editor/files/backup.h"
#include "editor/files/backupstate.h"
#include "editor/files/cnnblockstate.h"
#include "editor/files/projectstate.h"
#include "editor/instructions/netcomment.h"
#include "editor/files/databankstate.h"
#include "editor/files/plcsettingsstate.h"
#include "editor/translate/translatestate.h"
#include "loader/loaderpackage.h"
#include "loader/loadertexts.h"
#include "loader_fixture.h"
#include "platform/tests/scriptedsink.h"

using carrowby::LoaderPackage;
using carrowby::PackageRead;
using carrowby::ReadPackageBytes;
using loadertest::PkgBytes;

namespace {

// The flags and blocks of a newer package after its head: program flag,
// init, station, no password, the reserved fields, no calendar, no second
// port, no program, no file registers, no hold area.
PkgBytes& PlainBodyV2(PkgBytes& b, int station = 3) {
  // The station is a parameter so that the refusal cases can send 256 or -1 through an otherwise
  // plain body. The body stops after the hold-area flag, so a caller goes on with the data-bank
  // flag; the returned reference lets it do so in one chain.
  b.I16(0).I16(0).I16(station).I16(0);
  b.I16(0).I32(0).I32(0);
  b.I16(0).I16(0);
  b.I16(0);  // program words
  b.I16(0);  // file-register units
  b.I16(0);  // hold area
  return b;
}

// A new package for every read: the tests also check places the file does not fill, such as the
// byte after the last held bank page, and leftovers of an earlier case could hide an error there.
LoaderPackage Fresh() {
  LoaderPackage p;
  carrowby::ClearPackageForRead(p);
  return p;
}

TEST(LoaderTexts, FollowTheLanguage) {
  const struct {
    QLocale locale;
    int number;
    const char* text;
  } cases[] = {
      {QLocale(QLocale::Chinese, QLocale::Taiwan), 105, "下載(&D)"},
      {QLocale(QLocale::Chinese, QLocale::Taiwan), 370, "PLC 回應錯誤碼 "},
      {QLocale(QLocale::Chinese, QLocale::HongKong), 209, "完成！"},
      {QLocale(QLocale::French, QLocale::France), 209, "Completed!"},
  };
  // A default-constructed QLocale copies the current default. That default is process-wide, so it
  // must be put back below or later tests would run under the last case's language.
  const QLocale saved;
  for (const auto& c : cases) {
    // LoaderText takes just a number; the language reaches it through the default locale, which
    // has to be set before the call.
    QLocale::setDefault(c.locale);
    EXPECT_EQ(carrowby::LoaderText(c.number), QString::fromUtf8(c.text)) << c.locale.name().toStdString() << " " << c.number;
  }
  QLocale::setDefault(saved);
}

// The shortest files around the limit: 19 bytes are refused and 20 can pass. The wrong-signature
// file is 34 bytes long (4 + 2 + 8 + 20), so its refusal comes from the signature and not from the
// length.
TEST(PackageReader, TwentyByteFilesAndTheLengthTest) {
  struct Case {
    const char* name;
    QByteArray data;
    PackageRead result;
  } cases[] = {
      {"19 bytes", PkgBytes().HeadV2(0x17304, 24, 0, 0, false).data.left(19), PackageRead::WrongContent},
      // The older layout runs past the end before its nickname test.
      {"older, 20 bytes", PkgBytes().I32(0x16500).I32(24).I16(0).I16(0).Fill(8, 0).data, PackageRead::WrongContent},
      // The newer layout with its signature: a model and nothing else.
      {"newer, 20 bytes", PkgBytes().HeadV2(0x17304, 24, 0, 0, false).data.left(20), PackageRead::Ok},
      {"wrong signature", PkgBytes().I32(0x17304).I16(0).Text("KelvoPLX").Fill(20, 0).data, PackageRead::BadSignature},
  };
  for (const Case& c : cases) {
    LoaderPackage p = Fresh();
    EXPECT_EQ(ReadPackageBytes(c.data, p), c.result) << c.name;
    if (c.result == PackageRead::Ok) {
      // The signature ends at byte 14, two reserved fields follow up to byte 22, and the model
      // starts there. A file cut at 20 bytes therefore passes with no model at all, and the code
      // stays 0.
      EXPECT_EQ(p.modelCode, 0) << c.name;
      EXPECT_EQ(p.modelName, "Unknown") << c.name;
      EXPECT_FALSE(p.program || p.password || p.dataBank || p.holdArea || p.ioModule) << c.name;
    }
  }
}

TEST(PackageReader, NewerLayoutWithPlcVersionZeroTakesOnlyTheModel) {
  PkgBytes b;
  // With PLC version 0, HeadV2 ends right after that version. The 0xFF bytes behind it are bait:
  // read as fields they would give a set program flag and station -1, so Ok, no program and
  // station 0 show that the reader stopped.
  b.HeadV2(0x17304, 22, 0, 0, false).Fill(40, 0xFF);
  LoaderPackage p = Fresh();
  ASSERT_EQ(ReadPackageBytes(b.data, p), PackageRead::Ok);
  EXPECT_EQ(p.modelName, "KY1");
  EXPECT_FALSE(p.program);
  EXPECT_EQ(p.stationNum, 0);
}

// The last-page field changes meaning with the version. For 0 and 100 the newest form counts page
// 100 in and holds 101 pages; the middle form treats 100 as the end and holds 100.
TEST(PackageReader, DataBankPagesByVersion) {
  // f = 0, l = 100: the newest form holds pages 0..100, the middle form
  // (the one the editor writes) pages 0..99, the oldest 64-byte pages.
  struct Case {
    int32_t version;
    int bytes;       // bytes of bank data in the file
    int endPage;     // pages held: 0 .. endPage - 1
  } cases[] = {
      {0x17500, 101 * 128, 101},
      {0x17401, 100 * 128, 100},
      {0x17304, 100 * 128, 100},
      {0x17101 + 0x100, 100 * 128, 100},
  };
  for (const Case& c : cases) {
    PkgBytes b;
    b.HeadV2(c.version, 24, 200, 100, false);
    PlainBodyV2(b);
    b.I16(-1).I32(0).I32(100);
    QByteArray bank(c.bytes, 0);
    // Each page is filled with its number plus 1, so page 0 differs from an empty bank. The last
    // page held then carries the value endPage: page 99 holds 100.
    for (int i = 0; i < c.bytes; ++i) bank[i] = static_cast<char>(i / 128 + 1);
    b.Text(bank);
    b.I16(0);  // no nicknames
    LoaderPackage p = Fresh();
    ASSERT_EQ(ReadPackageBytes(b.data, p), PackageRead::Ok) << std::hex << c.version;
    EXPECT_EQ(p.bankEndPage, c.endPage) << std::hex << c.version;
    EXPECT_EQ(p.bank[size_t(c.endPage - 1) * 128], c.endPage) << std::hex << c.version;
    // The first byte after the held pages must still be 0, which catches a reader that stores one
    // page too many.
    EXPECT_EQ(p.bank[size_t(c.endPage) * 128], 0) << std::hex << c.version;
  }
  // The older layout up to &H17101 keeps pages of 64 bytes.
  PkgBytes old;
  // Station 1, then zeros for password, calendar, second port, program words, file registers and
  // hold area. This layout has no signature and no separate program flag.
  old.I32(0x17000).I32(24).I16(1).I16(0).I16(0).I16(0).I16(0).I16(0).I16(0);
  // Pages 2 and 3 at 64 bytes each land at 2 * 64 = 128 up to 4 * 64 - 1 = 255, hence the checks
  // on both sides of these limits below.
  old.I16(-1).I32(2).I32(4).Fill(2 * 64, 0x5A).I16(0);
  LoaderPackage p = Fresh();
  ASSERT_EQ(ReadPackageBytes(old.data, p), PackageRead::Ok);
  EXPECT_EQ(p.bank[127], 0);
  EXPECT_EQ(p.bank[128], 0x5A);
  EXPECT_EQ(p.bank[255], 0x5A);
  EXPECT_EQ(p.bank[256], 0);
}

TEST(PackageReader, RefusedContents) {
  // Every case shares this valid head, so the result depends on the body alone.
  const auto v2 = [](const std::function<void(PkgBytes&)>& body) {
    PkgBytes b;
    b.HeadV2(0x17304, 24, 200, 100, false);
    body(b);
    return b.data;
  };
  // WrongContent and Overrun are told apart here. The cases for module records and the data bank
  // carry enough bytes for what they announce, so it is the count or page range that is refused,
  // not a short file. A file may also end after the nicknames or the net comments and still be Ok.
  struct Case {
    const char* name;
    QByteArray data;
    PackageRead result;
  } cases[] = {
      {"station 256", v2([](PkgBytes& b) { PlainBodyV2(b, 256).I16(0).I16(0).I16(0); }), PackageRead::WrongContent},
      {"station -1", v2([](PkgBytes& b) { PlainBodyV2(b, -1).I16(0).I16(0).I16(0); }), PackageRead::WrongContent},
      {"cut short in the nicknames",
       v2([](PkgBytes& b) { PlainBodyV2(b).I16(0).I16(-1).I16(3).Fill(20, 1); }), PackageRead::WrongContent},
      {"ends after the nicknames", v2([](PkgBytes& b) { PlainBodyV2(b).I16(0).I16(-1).I16(1).Fill(20, 1); }),
       PackageRead::Ok},
      {"ends after the net comments",
       v2([](PkgBytes& b) { PlainBodyV2(b).I16(0).I16(0).I16(-1).I16(4).Fill(4, 9); }), PackageRead::Ok},
      {"15 file-register units",
       v2([](PkgBytes& b) {
         // Written out in full because PlainBodyV2 would already have stored 0 file-register
         // units; the last value here is the unit count.
         b.I16(0).I16(0).I16(1).I16(0).I16(0).I32(0).I32(0).I16(0).I16(0).I16(0).I16(15);
         b.Fill(15 * 1125, 0);
       }),
       PackageRead::Overrun},
      {"hold range beyond the image",
       v2([](PkgBytes& b) {
         b.I16(0).I16(0).I16(1).I16(0).I16(0).I32(0).I32(0).I16(0).I16(0).I16(0).I16(0);
         // One range with both ends included, so 23550 to 23552 takes 3 bytes, and all 3 are
         // present. The image ends at 23551, so the last address is one too far.
         b.I16(-1).I16(1).I32(23550).I32(23552).Fill(3, 0);
       }),
       PackageRead::WrongContent},
      {"33 module records", v2([](PkgBytes& b) { PlainBodyV2(b).I16(0).I16(0).I16(0).I16(-1).I16(33).Fill(200, 0); }),
       PackageRead::Overrun},
      {"a data bank beyond the image",
       v2([](PkgBytes& b) { PlainBodyV2(b).I16(-1).I32(2040).I32(2100).Fill(60 * 128, 0).I16(0); }),
       PackageRead::Overrun},
  };
  for (const Case& c : cases) {
    LoaderPackage p = Fresh();
    EXPECT_EQ(ReadPackageBytes(c.data, p), c.result) << c.name;
  }
}

TEST(PackageReader, OlderLayoutFieldsAndPasswordLongs) {
  // The password Longs hold "abcd" and "efgh" under the mask: the second
  // Long gives the first four characters.
  const auto longOf = [](const char* four) {
    // The first character goes into the lowest byte: "abcd" becomes 0x64636261 before the mask is
    // applied.
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(four[i])) << (8 * i);
    return PkgMaskPasswordLong(static_cast<int32_t>(v));
  };
  PkgBytes b;
  // The Long stored here is the second half of the password; the first half comes only after the
  // program words. Both must be present when the password flag is set.
  b.I32(0x16500).I32(20).I16(7).I16(-1).I32(longOf("efgh"));
  b.I16(-1).I16(-1).Text("12010000000000");
  // The count is one less than the number of words stored: 2 is followed by three words, at
  // indexes 0 to 2. Index 3 must keep the filler -1.
  b.I16(2).I16(0x1111).I16(0x2222).I16(0x3333);
  b.I32(longOf("abcd"));
  b.I16(0);           // file registers
  b.I16(0);           // hold area
  b.I16(0);           // data bank
  b.I16(0).I16(0);    // nicknames, net comments
  b.I16(-1).I16(1).I16(5).I16(6).I16(7);  // modules
  b.I32(161).I32(150).I16(-1);           // versions and upload lock
  LoaderPackage p = Fresh();
  ASSERT_EQ(ReadPackageBytes(b.data, p), PackageRead::Ok);
  EXPECT_EQ(p.modelName, "KY0");
  EXPECT_EQ(p.stationNum, 7);
  EXPECT_EQ(p.passwordText, QByteArray("abcdefgh"));
  EXPECT_TRUE(p.calendar);
  EXPECT_EQ(p.comExtWorking, QByteArray("12010000000000"));
  EXPECT_TRUE(p.program);
  EXPECT_EQ(p.progWordCount, 2);
  EXPECT_EQ(p.progWords[2], 0x3333);
  EXPECT_EQ(p.progWords[3], -1);
  EXPECT_FALSE(p.initPlc);
  ASSERT_TRUE(p.ioModule);
  EXPECT_EQ(p.modules[0], (carrowby::ModuleRecord{5, 6, 7}));
  EXPECT_EQ(p.plcVersion, 161);
  EXPECT_EQ(p.minVersion, 150);
  EXPECT_TRUE(p.unUpload);

  // No password stored: both Longs 0, an empty text.
  PkgBytes none;
  // With the password flag 0 neither Long is in the file, so the fields after it move up. The
  // program count of 0 is what leaves the program flag false, and the file may end after the
  // net-comment flag.
  none.I32(0x16500).I32(20).I16(7).I16(0).I16(0).I16(0).I16(0).I16(0).I16(0).I16(0).I16(0).I16(0);
  LoaderPackage q = Fresh();
  ASSERT_EQ(ReadPackageBytes(none.data, q), PackageRead::Ok);
  EXPECT_TRUE(q.passwordText.isEmpty());
  EXPECT_FALSE(q.program);
}

TEST(PackageReader, OpenPackageFileNamesWhatIsWrong) {
  msgbox::ScriptedSink sink;
  QTemporaryDir dir;
  LoaderPackage p = Fresh();
  const QString missing = dir.filePath(QStringLiteral("none.PKG"));
  EXPECT_FALSE(carrowby::OpenPackageFile(missing, p));
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_TRUE(sink.boxes[0].text.endsWith(QStringLiteral(" (") + missing + u')')) << sink.boxes[0].text.toStdString();

  // One file is too short and the other has a wrong signature. The reader has separate results for
  // such files, but the user gets the same message for both.
  for (const QByteArray& content : {QByteArray("short"), PkgBytes().I32(0x17304).I16(0).Text("Other!!!").Fill(20, 0).data}) {
    const QString path = dir.filePath(QStringLiteral("bad.PKG"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
    // Closing writes out the buffered bytes; without it the reader could find an empty file.
    f.close();
    // Cleared on each pass so that the count of 1 below belongs to this file alone.
    sink.boxes.clear();
    EXPECT_FALSE(carrowby::OpenPackageFile(path, p));
    ASSERT_EQ(sink.boxes.size(), 1);
    EXPECT_EQ(sink.boxes[0].text, "Wrong File Content!");
    EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Exclamation);
  }
}

// The editor writes a package; the loader reads back what was written.
TEST(PackageRoundTrip, EditorWriterAndLoaderReaderAgree) {
  auto ed = std::make_unique<Editor>();
  ed->model.lngPlcType = kModelKY2;
  SetPlcType(*ed, kModelKY2);
  BackupPackageState& k = ed->pkg;
  // The decimal parts become hexadecimal digits: 1, 73 and 4 give 0x17304. This version selects
  // the layout whose last bank page is stored as an end, which the page checks below rely on.
  k.lngVersion = PackageVersionNumber(1, 73, 4);
  k.intStationNum = 10;
  ed->link.intPlcVersion_PLC = 105;
  ed->translate.lngRequiredFirmware = 119;
  k.blnPkgProgram = k.blnPkgUnUpload = k.blnPkgInitPlc = k.blnPkgCalendar = k.blnPkgComExt = true;
  k.blnPkgHoldArea = k.blnPkgDataBank = k.blnPkgNickname = k.blnPkgComments = true;
  // The -1 filler goes in first, then words 0 to 69 over it. With 69 steps the writer must store
  // 70 words, and word 70 must come back as -1.
  std::fill(ed->prog.intProgWords.begin(), ed->prog.intProgWords.end(), int16_t(-1));
  for (int i = 0; i < 70; ++i) ed->prog.intProgWords[size_t(i)] = static_cast<int16_t>(0x2000 + i);
  ed->prog.intProgSteps = 69;
  ed->plcSettings.port2.strCommPort2Read = "12050000000000";
  ed->project.intFileRegUnits = 2;
  // Two units are 2000 registers, and this fills the second one, 1000 to 1999. Register 1999 gets
  // 999 * 3 = 2997, which shows that the unit behind the first is read in the right place.
  for (int i = 0; i < 1000; ++i) ed->project.FileRegs[size_t(1000 + i)].value = static_cast<int16_t>(i * 3);
  for (int i = 0; i < 250; ++i) ed->project.bytFileRegFormatBits[size_t(i)] = static_cast<uint8_t>(i);
  for (size_t i = 0; i < ed->link.bytPlcImage.size(); ++i) ed->link.bytPlcImage[i] = static_cast<uint8_t>(i * 7);
  for (size_t i = 0; i < ed->dataBank.bytDataBank.size(); ++i) ed->dataBank.bytDataBank[i] = static_cast<uint8_t>(i / 128 + 1);
  ed->cnn.intCnnCount = 2;
  for (int i = 0; i < 38; ++i) ed->cnn.bytCnnBlock[size_t(i)] = static_cast<uint8_t>(0x40 + i);
  ed->netComments.intNetCmtWritePos = 9;
  for (int i = 0; i < 9; ++i) ed->netComments.bytNetCmtBlock[size_t(i)] = static_cast<uint8_t>(0x60 + i);
  ed->plcSettings.udtModuleSlots[0] = {3, 1, 2};
  // The password, the module flag and the page range are handed to the writer beside the editor's
  // own state.
  PackageExtras extras;
  extras.password = "pass1234";
  extras.moduleFlag = true;
  extras.lngDBFirstPage = 3;
  extras.lngDBLastPage = 9;

  LoaderPackage p = Fresh();
  ASSERT_EQ(ReadPackageBytes(BuildPackageFile(*ed, extras), p), PackageRead::Ok);
  EXPECT_EQ(p.version, 0x17304);
  EXPECT_EQ(p.modelCode, kModelKY2);
  EXPECT_EQ(p.plcVersion, 105);
  EXPECT_EQ(p.minVersion, 119);
  EXPECT_TRUE(p.unUpload && p.program && p.initPlc && p.calendar && p.comExt);
  EXPECT_EQ(p.stationNum, 10);
  ASSERT_TRUE(p.password);
  EXPECT_EQ(p.passwordText, QByteArray("pass1234")) << "one order of the password pairs";
  EXPECT_EQ(p.comExtSetting, QByteArray("12050000000000"));
  // The working copy starts equal to the stored setting; a station edited in the contents window
  // goes into the working copy.
  EXPECT_EQ(p.comExtWorking, p.comExtSetting);
  EXPECT_EQ(p.progWordCount, 69);
  for (int i = 0; i < 70; ++i) EXPECT_EQ(p.progWords[size_t(i)], 0x2000 + i) << i;
  EXPECT_EQ(p.progWords[70], -1);
  EXPECT_EQ(p.fileRegUnits, 2);
  EXPECT_EQ(p.fileRegs[1999], 999 * 3);
  EXPECT_EQ(p.fileRegFormat[249], 249);
  ASSERT_TRUE(p.holdArea);
  // The ranges come from the writer's own function, so the test follows its choice of addresses.
  // Both ends of each range are compared, where an error by one would show.
  for (const PkgHoldRange& r : PackageHoldRanges(*ed))
    for (int32_t a : {r.first, r.last}) EXPECT_EQ(p.hold[size_t(a)], static_cast<uint8_t>(a * 7)) << a;
  ASSERT_TRUE(p.dataBank);
  EXPECT_EQ(p.firstPage, 3);
  // One range: the pages chosen (3 to 9) are the pages the writer stored and
  // the reader holds.
  EXPECT_EQ(p.lastPage, 10);
  EXPECT_EQ(p.bankEndPage, 10);
  EXPECT_EQ(p.LastHeldPage(), 9);
  for (int page = 3; page <= 9; ++page) EXPECT_EQ(p.bank[size_t(page) * 128 + 5], page + 1) << page;
  // The editor's bank has 11 in page 10 and 3 in page 2, so zeros here show that neither neighbour
  // of the chosen range was written or read.
  EXPECT_EQ(p.bank[size_t(10) * 128], 0);
  EXPECT_EQ(p.bank[size_t(2) * 128], 0);
  ASSERT_TRUE(p.nickname);
  EXPECT_EQ(p.nicknameCount, 2);
  EXPECT_EQ(p.nicknames[37], 0x40 + 37);
  ASSERT_TRUE(p.netComment);
  EXPECT_EQ(p.netCommentCount, 9);
  EXPECT_EQ(p.netComments[8], 0x68);
  ASSERT_TRUE(p.ioModule);
  // The count covers every slot of the editor's table, not just the one filled above.
  EXPECT_EQ(p.ioModuleCount, static_cast<int16_t>(ed->plcSettings.udtModuleSlots.size()));
  EXPECT_EQ(p.modules[0], (carrowby::ModuleRecord{3, 1, 2}));
}

}  // namespace
