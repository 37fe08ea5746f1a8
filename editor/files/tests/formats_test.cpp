// The hold-area file, the file-register display formats and the conversion
// of the comment script.
#include "editor/core/linkstate.h"
#include "editor/core/workstate.h"
#include "editor/files/tests/project_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <dlfcn.h>

#include "editor/core/devicedb.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/files/binfile.h"
#include "editor/files/document.h"
#include "editor/files/fileregformat.h"
#include "platform/filesave.h"
#include "editor/files/holdarea.h"
#include "editor/files/projectfile.h"
#include "editor/files/projectstate.h"
#include "editor/files/scriptconvert.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/monitor/monitorstate.h"

namespace {

// One section header of a hold-area file. Both ends are inclusive, so first 246 and last 255 cover
// ten indexes. The tests also use it for their tables of expected ranges.
struct Range {
  QByteArray key;
  int first;
  int last;
};

// Walks the section headers of a saved file and steps over the data, so the range tests can check
// the layout apart from the contents. The reader starts at offset 8, just past the "Area_HA " tag.
QList<Range> ReadRanges(const QByteArray& file) {
  QList<Range> out;
  binfile::Reader r(file, 8);
  for (;;) {
    const QByteArray key = r.Bytes(2);
    const int first = r.Int16();
    const int last = r.Int16();
    // The end is tested after the whole header is read: a file without the "00" section ends the
    // loop here and adds no half-read range.
    if (r.Ended() || key == "00") break;
    out.push_back({key, first, last});
    // The data length is not stored in the file; it follows from the range and the key. "TW" 246
    // to 255 gives 10 * 2 = 20 bytes, "CL" 220 to 255 gives 36 * 4 = 144. A wrong width would make
    // the next key be read from the middle of the data.
    r.Skip(static_cast<qsizetype>(last - first + 1) * HoldAreaBytesPerIndex(key.constData()));
  }
  return out;
}

}  // namespace

// --- Hold-area file ---

TEST_F(ProjectTest, HoldAreaRangesOfTheKyModels) {
  for (int32_t model : {kModelKY0, kModelKY1, kModelKY2}) {
    UseModel(model);
    const QByteArray f = SaveHoldAreaFile(*ed);
    EXPECT_EQ(f.left(8), QByteArray("Area_HA "));
    // The closing section is a full six-byte header, key "00" and two zero indexes. The explicit
    // length is needed because the literal contains zero bytes.
    EXPECT_EQ(f.right(6), QByteArray("00\0\0\0\0", 6));
    const QList<Range> r = ReadRanges(f);
    // An ASSERT, since the loop below indexes r up to 5 and must not run on a shorter list.
    ASSERT_EQ(r.size(), 6);
    const Range expected[] = {{"Mb", 250, 640}, {"Sb", 62, 125}, {"TW", 246, 255},
                              {"CW", 100, 199}, {"CL", 220, 255}, {"DW", 7000, 8191}};
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(r[i].key, expected[i].key);
      EXPECT_EQ(r[i].first, expected[i].first) << expected[i].key.constData();
      EXPECT_EQ(r[i].last, expected[i].last) << expected[i].key.constData();
    }
    // Tag, six headers of six bytes, the data of each section in file order, and the closing
    // header. "Mb" has 640 - 250 + 1 = 391 bytes, "DW" has 1192 words or 2384 bytes.
    EXPECT_EQ(f.size(), 8 + 6 * 6 + 391 + 64 + 20 + 200 + 144 + 2384 + 6);
  }
  // The last "Mb" byte is image byte 768.
  EXPECT_EQ(HoldAreaImageAddress("Mb", 640, 0), 768);
  // "CL" addresses count from index 200, four bytes each: (220 - 200) * 4 = 80 past 6656.
  EXPECT_EQ(HoldAreaImageAddress("CL", 220, 0), 6656 + 80);
  // The third argument picks the byte within the index: 5120 + 2 * 246 + 1 = 5613 is the high byte
  // of T246.
  EXPECT_EQ(HoldAreaImageAddress("TW", 246, 1), 5613);
}

// KW has its own latched ranges and no "TW" section at all, so the sections after "Sb" move up by
// one place compared with the KY models.
TEST_F(ProjectTest, HoldAreaRangesOfKw) {
  UseModel(kModelKW);
  const QList<Range> r = ReadRanges(SaveHoldAreaFile(*ed));
  ASSERT_EQ(r.size(), 5);  // no "TW"
  const Range expected[] = {{"Mb", 48, 64}, {"Sb", 0, 16}, {"CW", 16, 31}, {"CL", 235, 254}, {"DW", 128, 255}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(r[i].key, expected[i].key);
    EXPECT_EQ(r[i].first, expected[i].first) << expected[i].key.constData();
    EXPECT_EQ(r[i].last, expected[i].last) << expected[i].key.constData();
  }
}

// Saves under KY0 and loads under KW. The file carries its own indexes, so even "TW", which KW
// itself does not save, goes back to where it came from.
TEST_F(ProjectTest, HoldAreaRoundTripAcrossModels) {
  auto& image = ed->link.bytPlcImage;
  // Neighbouring bytes differ by 7, so data shifted by one byte is noticed. It also keeps the
  // search for "TW" below from hitting data, as those two letters differ by only 3.
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + 3);
  const std::vector<uint8_t> before = image;
  const QByteArray f = SaveHoldAreaFile(*ed);  // KY0
  // The bytes of the sections, in order: T246 low byte first as the image has it.
  const qsizetype tw = f.indexOf("TW");
  // The data begins six bytes after the key starts: two for the key and two for each index.
  EXPECT_EQ(static_cast<uint8_t>(f[tw + 6]), image[5120 + 2 * 246]);
  EXPECT_EQ(static_cast<uint8_t>(f[tw + 7]), image[5121 + 2 * 246]);

  std::fill(image.begin(), image.end(), 0);
  UseModel(kModelKW);  // loaded under another model: at the saved indexes
  ASSERT_EQ(LoadHoldAreaFile(*ed, f), HoldAreaLoad::Loaded);
  // Mostly first and last bytes of the saved ranges. For example, 6656 + 4 * 55 + 3 is the top
  // byte of "CL" 255 and 7168 + 2 * 8191 + 1 the high byte of "DW" 8191.
  for (int a : {128 + 250, 768, 768 + 62, 5120 + 2 * 255 + 1, 6144 + 200, 6656 + 4 * 55 + 3, 7168 + 2 * 7000,
                7168 + 2 * 8191 + 1})
    EXPECT_EQ(image[a], before[a]) << a;
  // The bytes just below "Mb" 250 and "DW" 7000 were not zero in the pattern, so a load that
  // stored outside the saved ranges would show here.
  EXPECT_EQ(image[128 + 249], 0);
  EXPECT_EQ(image[7168 + 2 * 6999], 0);
}

// Separates the three outcomes of a bad file: a range out of bounds refuses everything, a cut
// section keeps the sections before it, and an unknown key ends the reading. The 0x55 fill marks
// the bytes that were not written.
TEST_F(ProjectTest, HoldAreaDamagedAndCutFiles) {
  auto& image = ed->link.bytPlcImage;
  std::fill(image.begin(), image.end(), 0x55);
  // The byte count is given apart from the range, so a section can claim more data than it holds.
  // None of the files built here has the closing "00" section.
  auto section = [](const char* key, int16_t first, int16_t last, int bytes, char fill) {
    binfile::Writer w;
    w.Ascii(key);
    w.Int16(first);
    w.Int16(last);
    w.Bytes(QByteArray(bytes, fill));
    return w.Take();
  };
  // A section beyond the image refuses the whole file: nothing stored.
  QByteArray damaged = QByteArray(kHoldAreaTag) + section("Mb", 0, 1, 2, 1) + section("DW", 8191, 8200, 20, 2);
  EXPECT_EQ(LoadHoldAreaFile(*ed, damaged), HoldAreaLoad::Damaged);
  // The valid "Mb" section comes first and would have put 1 here, so the ranges of the whole file
  // must be checked before the first byte is stored.
  EXPECT_EQ(image[128], 0x55);
  // Index -1500 gives 6656 + 4 * (-1500 - 200) = -144, an address before the start of the image.
  QByteArray negative = QByteArray(kHoldAreaTag) + section("CL", -1500, -1499, 8, 3);
  EXPECT_EQ(LoadHoldAreaFile(*ed, negative), HoldAreaLoad::Damaged);
  // Indexes inside the image but outside their class refuse it as well.
  for (const QByteArray& wrongClass :
       {QByteArray(kHoldAreaTag) + section("Mb", 0, 1, 2, 1) + section("CL", 100, 101, 8, 3),
        QByteArray(kHoldAreaTag) + section("CW", 199, 200, 4, 3), QByteArray(kHoldAreaTag) + section("TW", 256, 256, 2, 3),
        QByteArray(kHoldAreaTag) + section("Sb", 120, 130, 11, 3)}) {
    // An address check alone would let these through: "CL" 100 gives 6656 + 4 * (100 - 200) =
    // 6256, which lies inside the image but among the "CW" bytes.
    EXPECT_EQ(LoadHoldAreaFile(*ed, wrongClass), HoldAreaLoad::Damaged);
    EXPECT_EQ(image[128], 0x55);
  }
  // A file cut inside a section: the complete sections before it are stored.
  QByteArray cut = QByteArray(kHoldAreaTag) + section("Mb", 0, 1, 2, 1) + section("Sb", 0, 9, 4, 2);
  EXPECT_EQ(LoadHoldAreaFile(*ed, cut), HoldAreaLoad::Loaded);
  EXPECT_EQ(image[128], 1);
  EXPECT_EQ(image[129], 1);
  EXPECT_EQ(image[768], 0x55);
  // An unknown key ends the reading quietly.
  QByteArray unknown = QByteArray(kHoldAreaTag) + section("Xx", 0, 0, 1, 9) + section("Mb", 5, 5, 1, 9);
  EXPECT_EQ(LoadHoldAreaFile(*ed, unknown), HoldAreaLoad::Loaded);
  // "Mb" 5 would be byte 128 + 5 = 133. It stays untouched because the width of an unknown section
  // is not known, so nothing after it can be located.
  EXPECT_EQ(image[133], 0x55);
}

// --- File-register display formats ---

TEST_F(ProjectTest, FileRegFormatBitsTable) {
  // The format table packs one two-bit code per register, four to a byte, counted from register
  // 1000. Each case is packed, checked as codes, then unpacked into reset registers to see what
  // comes back.
  auto& regs = ed->project.FileRegs;
  auto& bits = ed->project.bytFileRegFormatBits;
  auto set = [&](int d, char kind, const char* width) {
    regs[d].kind = kind;
    regs[d].width = {width[0], width[1]};
  };
  ed->project.intFileRegUnits = 1;
  // One case: kind and width of registers 1000 and 1001, the codes expected for them, and the kind
  // and width expected after unpacking.
  struct Case {
    const char* name;
    char k0;
    const char* w0;
    char k1;
    const char* w1;
    int c0, c1;
    char back0;
    const char* backW0;
    char back1;
    const char* backW1;
  };
  // Code 0 is a decimal word, 1 a hex word, 2 a decimal pair, 3 a hex or real pair. The second
  // code tells the last two apart: 0 for hex, 3 for real.
  const Case cases[] = {
      {"decimal words", 'D', "W_", 'D', "W_", 0, 0, 'D', "W_", 'D', "W_"},
      {"hex word, decimal word", 'H', "W_", 'D', "W_", 1, 0, 'H', "W_", 'D', "W_"},
      {"decimal word, hex word", 'D', "W_", 'H', "W_", 0, 1, 'D', "W_", 'H', "W_"},
      {"decimal pair", 'D', "LL", 'D', "LH", 2, 0, 'D', "LL", 'D', "LH"},
      {"hex pair", 'H', "LL", 'H', "LH", 3, 0, 'H', "LL", 'H', "LH"},
      {"real pair", 'R', "LL", 'R', "LH", 3, 3, 'R', "LL", 'R', "LH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetFileRegKinds(*ed);
    set(1000, c.k0, c.w0);
    set(1001, c.k1, c.w1);
    // Filled with ones so that the checks below can tell the bytes packing clears from those it
    // leaves alone.
    std::fill(bits.begin(), bits.end(), 0xFF);
    PackFileRegFormats(*ed);
    EXPECT_EQ(GetFormatCode(*ed, 0), c.c0);
    EXPECT_EQ(GetFormatCode(*ed, 1), c.c1);
    // The first register has the lowest two bits. A real pair gives 3 + 4 * 3 = 15, a hex pair
    // just 3.
    EXPECT_EQ(bits[0], c.c0 + 4 * c.c1);
    EXPECT_EQ(bits[124], 0);    // cleared: one unit uses bytes 0..124
    EXPECT_EQ(bits[125], 0xFF);  // beyond the unit: untouched
    // Without this reset the registers would still hold the values set above, and the unpack
    // checks would pass even if it did nothing.
    ResetFileRegKinds(*ed);
    UnpackFileRegFormats(*ed);
    EXPECT_EQ(regs[1000].kind, c.back0);
    EXPECT_EQ(regs[1000].width, (std::array<char, 2>{c.backW0[0], c.backW0[1]}));
    EXPECT_EQ(regs[1001].kind, c.back1);
    EXPECT_EQ(regs[1001].width, (std::array<char, 2>{c.backW1[0], c.backW1[1]}));
  }
  // A pair at an odd offset does not survive packing.
  ResetFileRegKinds(*ed);
  set(1001, 'D', "LL");
  set(1002, 'D', "LH");
  PackFileRegFormats(*ed);
  UnpackFileRegFormats(*ed);
  // Register 1001 is offset 1. Pairs are recognised from even offsets only, so both halves come
  // back as words.
  EXPECT_EQ(regs[1001].width, kWidthWord);
  EXPECT_EQ(regs[1002].width, kWidthWord);
}

TEST_F(ProjectTest, FileRegFormatUnitsAndResets) {
  auto& bits = ed->project.bytFileRegFormatBits;
  auto& regs = ed->project.FileRegs;
  // Fourteen units use bytes 0..1749.
  ed->project.intFileRegUnits = 14;
  std::fill(bits.begin(), bits.end(), 0xFF);
  ResetFileRegKinds(*ed);
  regs[7998].kind = 'R';
  PackFileRegFormats(*ed);
  // Register 7998 is offset 6998, byte 6998 / 4 = 1749 with remainder 2, so its code sits at bits
  // 4 and 5 and that of 7999 at bits 6 and 7. Setting the kind 'R' on the lower register alone
  // marks both.
  EXPECT_EQ(bits[1749], 3 * 16 + 3 * 64);
  EXPECT_EQ(bits[1748], 0);
  EXPECT_EQ(bits[1750], 0xFF);
  // All decimal words: all-zero bytes.
  ResetFileRegKinds(*ed);
  PackFileRegFormats(*ed);
  EXPECT_TRUE(std::all_of(bits.begin(), bits.begin() + 1750, [](uint8_t b) { return b == 0; }));
  // Zero units: nothing cleared; the unpack only resets the kinds.
  ed->project.intFileRegUnits = 0;
  bits[0] = 0xFF;
  regs[1000].kind = 'H';
  PackFileRegFormats(*ed);
  EXPECT_EQ(bits[0], 0xFF);
  UnpackFileRegFormats(*ed);
  EXPECT_EQ(regs[1000].kind, 'D');
  // A unit count beyond 14 (from a PLC reply) stays within the table.
  ed->project.intFileRegUnits = 15;
  PackFileRegFormats(*ed);
  UnpackFileRegFormats(*ed);
  // Fourteen units of 500 registers reach from 1000 to 7999; the count is capped when used.
  EXPECT_EQ(FileRegUnitsInUse(ed->project), 14);
  // SetFormatCode at i mod 4 = 0 sets the whole byte.
  bits[10] = 0xFC;
  // Index 40 is the first code of byte 10, and writing it drops the other three. Codes of one byte
  // must therefore be set in rising order, or the earlier ones are lost.
  SetFormatCode(*ed, 40, 2);
  EXPECT_EQ(bits[10], 2);
  // Index 43 is the fourth code of the same byte: 1 shifted by six bits is 64, added to the 2
  // already there.
  SetFormatCode(*ed, 43, 1);
  EXPECT_EQ(bits[10], 2 + 64);
  SetFormatCode(*ed, 9000, 3);  // beyond the table: ignored
  EXPECT_EQ(GetFormatCode(*ed, -1), 0);
  // The reset: values -1, decimal words.
  regs[1500].value = 9;
  regs[1500].kind = 'H';
  regs[999].value = 9;
  ResetFileRegFormats(*ed);
  EXPECT_EQ(regs[1500].value, -1);
  EXPECT_EQ(regs[1500].kind, 'D');
  // The reset begins no lower than register 1000, so the value just below it survives.
  EXPECT_EQ(regs[999].value, 9);
}

// --- Comment script conversion ---

// OpenCC is not loaded with the program but by the first use of the
// converter.
TEST_F(ProjectTest, ConverterLibraryLoadsWithTheFirstConversion) {
  // RTLD_NOLOAD returns a handle only if the library is already in the process. This check
  // therefore holds only as long as no earlier test in the same process has used the converter.
  EXPECT_EQ(dlopen(KELVO_OPENCC_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr);
  if (!ScriptConverterAvailable()) GTEST_SKIP() << ScriptConverterMissingText().toStdString();
  void* loaded = dlopen(KELVO_OPENCC_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(loaded, nullptr);
  // The successful dlopen took a reference of its own; this gives back that one only.
  if (loaded) dlclose(loaded);
}

// The conversion works in place. Spaces, line ends and ASCII must come through unchanged, since
// the same texts hold device names next to the Chinese words.
TEST_F(ProjectTest, ConversionOfSingleTexts) {
  if (!ScriptConverterAvailable()) GTEST_SKIP() << ScriptConverterMissingText().toStdString();
  QString t = QStringLiteral("電");
  ASSERT_TRUE(ConvertTextToSC(t));
  EXPECT_EQ(t, QStringLiteral("电"));
  ASSERT_TRUE(ConvertTextToTC(t));
  EXPECT_EQ(t, QStringLiteral("電"));
  QString ascii = QStringLiteral("  Motor 1 \r\n");
  ConvertTextToSC(ascii);
  EXPECT_EQ(ascii, QStringLiteral("  Motor 1 \r\n"));
  QString empty;
  ConvertTextToTC(empty);
  EXPECT_TRUE(empty.isEmpty());
  QString mixed = QStringLiteral("X0 電源開關");
  ConvertTextToSC(mixed);
  EXPECT_EQ(mixed, QStringLiteral("X0 电源开关"));
}

// Takes one project through save, open, convert and save in both directions, and checks the stored
// bytes as well as the texts in memory.
TEST_F(ProjectTest, ConversionCommandThroughTheProjectFile) {
  if (!ScriptConverterAvailable()) GTEST_SKIP() << ScriptConverterMissingText().toStdString();
  // A Traditional project: its texts are stored in CP950.
  ed->start.lngUiLcid = 1028;
  ed->project.lngProjectLcid = 1028;
  SetCell(*ed, 0, 0, 'A', QStringLiteral("X0"));
  for (int c = 1; c < 10; ++c) SetCell(*ed, 0, c, 'H', QString());
  SetOut(*ed, 0, 'O', QStringLiteral("Y0"));
  SetOut(*ed, 1, 'U', QStringLiteral("電源"), QStringLiteral("CMT"));
  ed->ladder.intLadderLength = 12;
  // Texts are spread over several device tables, two fields of one entry and a ladder comment, so
  // a walk that misses one of these places fails below.
  ed->devices.udtCompX[0].nickname = QStringLiteral("電");
  ed->devices.udtCompX[0].wiring = QStringLiteral("電");
  ed->devices.udtCompM0[3].comment = QStringLiteral("Plain text");
  ed->devices.udtCompP[1].comment = QStringLiteral("電");
  ed->doc.strFileState = QStringLiteral("New");
  const QString path = Path(QStringLiteral("tc.PLC"));
  ASSERT_TRUE(blnSaveFile(*ed, path));
  const QByteArray tcBytes = ReadBytes(path);
  const QByteArray big5 = ansi::Encode(QStringLiteral("電"), ansi::CodePage::Traditional);
  EXPECT_EQ(big5, QByteArray("\xB9\x71", 2));
  EXPECT_GE(tcBytes.indexOf(big5), 0);

  // Opened under a Simplified interface: the texts are read as CP950 and
  // the Simplified conversion is offered.
  ansi::SetCurrent(ansi::CodePage::Simplified);
  ed->start.lngUiLcid = 2052;
  ASSERT_TRUE(OpenFile(*ed, path));
  EXPECT_EQ(ed->devices.udtCompX[0].nickname, QStringLiteral("電"));
  EXPECT_EQ(ed->ladder.udtOcfCells[1].operand, QStringLiteral("電源"));
  EXPECT_EQ(ed->project.lngProjectLcid, 1028);
  EXPECT_TRUE(rec->menus.scVisible);
  EXPECT_TRUE(rec->menus.scEnabled);
  EXPECT_TRUE(rec->menus.separatorVisible);
  EXPECT_FALSE(rec->menus.tcVisible);

  // Cancel at the question changes nothing.
  sink.Answer(msgbox::Cancel);
  EXPECT_FALSE(mnuLCID_SC_Click(*ed));
  EXPECT_EQ(ed->devices.udtCompX[0].nickname, QStringLiteral("電"));
  EXPECT_EQ(ed->project.lngProjectLcid, 1028);

  sink.Answer(msgbox::OK);
  ASSERT_TRUE(mnuLCID_SC_Click(*ed));
  EXPECT_EQ(sink.boxes.last().text, GetResText(kTextCannotUndoSaveFirst));
  EXPECT_EQ(ed->devices.udtCompX[0].nickname, QStringLiteral("电"));
  EXPECT_EQ(ed->devices.udtCompX[0].wiring, QStringLiteral("电"));
  EXPECT_EQ(ed->devices.udtCompP[1].comment, QStringLiteral("电"));
  EXPECT_EQ(ed->devices.udtCompM0[3].comment, u"Plain text");
  EXPECT_EQ(ed->ladder.udtOcfCells[1].operand, QStringLiteral("电源"));
  EXPECT_EQ(ed->project.lngProjectLcid, 2052);
  EXPECT_FALSE(rec->menus.scEnabled);
  EXPECT_TRUE(ed->doc.blnModified);
  // The ladder texts have changed, so the earlier parse no longer counts.
  EXPECT_FALSE(ed->doc.blnParsingOK);

  // Saved again: now CP936 bytes and the language 2052.
  ASSERT_EQ(SaveWithBackup(*ed), SaveResult::Saved);
  const QByteArray scBytes = ReadBytes(path);
  const QByteArray gbk = ansi::Encode(QStringLiteral("电"), ansi::CodePage::Simplified);
  EXPECT_EQ(gbk, QByteArray("\xB5\xE7", 2));
  EXPECT_GE(scBytes.indexOf(gbk), 0);
  // Both checks are needed: the new bytes are present and no text was left in the old encoding.
  EXPECT_LT(scBytes.indexOf(big5), 0);
  // The language follows the seven-letter tag as a little-endian 32-bit number: 2052 is 0x0804,
  // stored as 04 08 00 00.
  EXPECT_EQ(scBytes.mid(scBytes.indexOf("AreLCID") + 7, 4), QByteArray("\x04\x08\x00\x00", 4));

  // And back to Traditional under a Traditional interface.
  ansi::SetCurrent(ansi::CodePage::Traditional);
  ed->start.lngUiLcid = 1028;
  // Clears what the first open recorded, so the flags checked next can only come from this one.
  rec->menus = LcidMenus{};
  ASSERT_TRUE(OpenFile(*ed, path));
  EXPECT_TRUE(rec->menus.tcVisible);
  EXPECT_TRUE(rec->menus.tcEnabled);
  sink.Answer(msgbox::OK);
  ASSERT_TRUE(mnuLCID_TC_Click(*ed));
  EXPECT_EQ(ed->devices.udtCompX[0].nickname, QStringLiteral("電"));
  EXPECT_EQ(ed->project.lngProjectLcid, 1028);
}

TEST_F(ProjectTest, ConversionWalkStopsAndSkipsMissingTables) {
  if (!ScriptConverterAvailable()) GTEST_SKIP() << ScriptConverterMissingText().toStdString();
  UseModel(kModelR);  // no M2 table on the R series
  ed->devices.udtCompM2[0].nickname = QStringLiteral("電");
  ed->devices.udtCompX[0].comment = QStringLiteral("電");
  ConvertComments_SC(*ed);
  // The entry is filled although the model has no such table; the walk must go by the model and
  // not by whether text is there.
  EXPECT_EQ(ed->devices.udtCompM2[0].nickname, QStringLiteral("電"));
  EXPECT_EQ(ed->devices.udtCompX[0].comment, QStringLiteral("电"));
  // A stop request ends the walk after the current entry.
  ed->devices.udtCompX[0].comment = QStringLiteral("电");
  ed->devices.udtCompX[1].comment = QStringLiteral("电");
  // Set before the call: the flag is looked at after an entry is converted, so X0 still changes
  // and X1 does not.
  ed->project.blnUserStop = true;
  ConvertComments_TC(*ed);
  EXPECT_EQ(ed->devices.udtCompX[0].comment, QStringLiteral("電"));
  EXPECT_EQ(ed->devices.udtCompX[1].comment, QStringLiteral("电"));
}

TEST_F(ProjectTest, NoConversionOfferForTheSameLanguage) {
  ed->project.lngProjectLcid = 1028;
  ed->start.lngUiLcid = 1028;
  projfile::OfferLcidConversion(*ed);
  EXPECT_EQ(rec->Count(QStringLiteral("ApplyLcidMenus")), 0);
  // Now the languages differ and only the option holds the offer back. The count runs on from the
  // first call, so zero covers both.
  ed->project.blnOptLcidConvert = false;
  ed->start.lngUiLcid = 2052;
  projfile::OfferLcidConversion(*ed);
  EXPECT_EQ(rec->Count(QStringLiteral("ApplyLcidMenus")), 0);
}
