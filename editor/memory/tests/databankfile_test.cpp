// The data-bank files: the binary file written and read back, the refusals
// of damaged files, and the text table.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "editor/comm/commstate.h"
#include "editor/comm/opsstate.h"
#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/files/databankstate.h"
#include "editor/memory/databank.h"
#include "editor/memory/databankfile.h"
#include "editor/memory/memorystate.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

namespace {

class DataBankFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ed = std::make_unique<Editor>();
    DataBankInit(*ed);
    // The format table is sized from the page range, so this must follow DataBankInit, which sets
    // the range. Words beyond the table are stored without their format.
    FitDataBankAttr(*ed);
    ASSERT_TRUE(dir.isValid());
  }
  QString Path(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
  QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty bytes, so the size and content checks of the
    // caller fail.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  OpsState& ops() { return ed->comm.ops; }
  std::unique_ptr<Editor> ed;
  QTemporaryDir dir;
  msgbox::ScriptedSink sink;
};

// Words 0 and 6463 are the first and last of the default range, pages 0 to 100 of 64 words, and
// word 6464 is the first one outside it.
TEST_F(DataBankFileTest, DefaultRangeFile) {
  intSetDataBank16(ed->dataBank, 0, 0x1234, kDbHex);
  intSetDataBank16(ed->dataBank, 6463, -1, kDbReal2);
  intSetDataBank16(ed->dataBank, 6464, 77, kDbDecimal);  // page 101: outside the range
  QString error;
  ASSERT_TRUE(SaveDataBankFile(*ed, Path("a.DBK"), error)) << error.toStdString();
  EXPECT_EQ(ed->memory.strDBFileName, Path("a.DBK"));
  const QByteArray f = ReadAll(Path("a.DBK"));
  ASSERT_EQ(f.size(), 19424);  // 32 + 3 x 6464
  EXPECT_EQ(f.left(8), "Area_DB ");
  // Header numbers are stored low byte first: first word 0, then 6464 = 0x1940 as 40 19 00 00,
  // then 64 words per page and layout 1.
  const QByteArray header("\x00\x00\x00\x00\x40\x19\x00\x00\x40\x00\x01\x00", 12);
  EXPECT_EQ(f.mid(8, 12), header);
  EXPECT_EQ(f.mid(20, 12), QByteArray(12, '\0'));
  // Unlike the header, the data words are stored high byte first.
  EXPECT_EQ(f.mid(32, 2), QByteArray("\x12\x34", 2));
  EXPECT_EQ(f.mid(32 + 2 * 6463, 2), QByteArray("\xFF\xFF", 2));
  // The formats begin after the 2 x 6464 data bytes; the format of word 6463 is the last byte of
  // the file.
  EXPECT_EQ(f.at(32 + 2 * 6464), char(kDbHex));
  EXPECT_EQ(f.at(32 + 2 * 6464 + 6463), char(kDbReal2));

  // Reopened into a fresh editor: the same range, words and formats.
  Editor other;
  FitDataBankAttr(other);
  ASSERT_TRUE(OpenDataBankFile(other, Path("a.DBK")));
  EXPECT_TRUE(sink.boxes.isEmpty());
  EXPECT_EQ(other.comm.ops.lngDBFirstPage, 0);
  EXPECT_EQ(other.comm.ops.lngDBLastPage, 100);
  EXPECT_EQ(other.comm.ops.intDBPageWords, 64);
  EXPECT_EQ(other.memory.strDBFileName, Path("a.DBK"));
  EXPECT_EQ(strGetDataBank16(other.dataBank, 0), "H1234");
  EXPECT_EQ(strGetDataBank16(other.dataBank, 6463), "HFFFF");
  EXPECT_EQ(intGetDataBank16(other.dataBank, 6464), 0);  // not in the file
  // Building the file again from the reopened editor must give the same bytes, which covers every
  // word and format in the range and not just those checked above.
  EXPECT_EQ(DataBankFileBytes(other), f);
}

TEST_F(DataBankFileTest, OpenRangeKeepsOtherPages) {
  ops().lngDBFirstPage = 5;
  ops().lngDBLastPage = 7;
  intSetDataBank16(ed->dataBank, 5 * 64, 11, kDbHex);
  QString error;
  ASSERT_TRUE(SaveDataBankFile(*ed, Path("r.dbk"), error));
  // Pages 5 to 7 are 3 x 64 = 192 words, at three bytes each after the header.
  EXPECT_EQ(ReadAll(Path("r.dbk")).size(), 32 + 3 * 192);

  Editor other;
  DataBankInit(other);
  FitDataBankAttr(other);
  intSetDataBank16(other.dataBank, 0, 99, kDbHex);  // page 0, outside the file's range
  ASSERT_TRUE(OpenDataBankFile(other, Path("r.dbk")));
  EXPECT_EQ(other.comm.ops.lngDBFirstPage, 5);
  EXPECT_EQ(other.comm.ops.lngDBLastPage, 7);
  EXPECT_EQ(intGetDataBank16(other.dataBank, 0), 99);
  EXPECT_EQ(DataBankWordFormat(other.dataBank, 0), kDbDecimal);  // the table is made anew
  EXPECT_EQ(strGetDataBank16(other.dataBank, 5 * 64), "H000B");
  // The new table starts at page 0 even though the file starts at page 5: 8 pages of 64 entries
  // and one more.
  EXPECT_EQ(other.dataBank.bytDataBankAttr.size(), size_t(64 * 8 + 1));
}

TEST_F(DataBankFileTest, DamagedFilesChangeNothing) {
  QString error;
  ASSERT_TRUE(SaveDataBankFile(*ed, Path("good.DBK"), error));
  const QByteArray good = ReadAll(Path("good.DBK"));
  // Patches one header number, low byte first, in a copy of the good file. Position 8 is the first
  // word, 12 the word count and, for the 16-bit helper, 16 the words per page.
  auto withLe32 = [&](int pos, int32_t v) {
    QByteArray b = good;
    for (int k = 0; k < 4; ++k) b[pos + k] = char((uint32_t(v) >> (8 * k)) & 0xFF);
    return b;
  };
  auto withLe16 = [&](int pos, int16_t v) {
    QByteArray b = good;
    b[pos] = char(uint16_t(v) & 0xFF);
    b[pos + 1] = char(uint16_t(v) >> 8);
    return b;
  };
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  // The short data case keeps all words but has no formats. The 31-byte case stops one byte before
  // the header is complete.
  const Case cases[] = {
      {"wrong tag", QByteArray("Area_FR ") + good.mid(8)},
      {"0 words per page", withLe16(16, 0)},
      {"-64 words per page", withLe16(16, -64)},
      {"32 words per page", withLe16(16, 32)},
      {"negative first word", withLe32(8, -64)},
      {"no words", withLe32(12, 0)},
      {"range beyond the image", withLe32(8, 131072 - 64)},
      {"huge count", withLe32(12, 0x7FFFFFFF)},
      {"short data", good.left(32 + 2 * 6464)},
      {"only a header", good.left(31)},
      {"empty", QByteArray()},
  };
  Editor target;
  DataBankInit(target);
  // The range differs from the 0 to 100 in the good file, so a header applied before the refusal
  // would show.
  target.comm.ops.lngDBFirstPage = 3;
  target.comm.ops.lngDBLastPage = 4;
  FitDataBankAttr(target);
  // Word 200 lies in page 3, which gives both the image and the format table something to lose.
  intSetDataBank16(target.dataBank, 200, 5, kDbHex);
  const auto image = target.dataBank.bytDataBank;
  const auto attr = target.dataBank.bytDataBankAttr;
  for (const auto& c : cases) {
    WriteAll(Path("bad.DBK"), c.bytes);
    sink.boxes.clear();
    EXPECT_FALSE(OpenDataBankFile(target, Path("bad.DBK"))) << c.name;
    ASSERT_EQ(sink.boxes.size(), 1) << c.name;
    EXPECT_EQ(sink.boxes[0].text, GetResText(kTextWrongFile)) << c.name;
    EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Exclamation) << c.name;
    EXPECT_EQ(target.comm.ops.intDBPageWords, 64) << c.name;
    EXPECT_EQ(target.comm.ops.lngDBFirstPage, 3) << c.name;
    EXPECT_EQ(target.comm.ops.lngDBLastPage, 4) << c.name;
    EXPECT_TRUE(target.dataBank.bytDataBank == image) << c.name;
    EXPECT_TRUE(target.dataBank.bytDataBankAttr == attr) << c.name;
  }
  // A missing file is refused as well (reported with the system's reason).
  EXPECT_FALSE(OpenDataBankFile(target, Path("missing.DBK")));
  // The name of the file is remembered even though opening it failed.
  EXPECT_EQ(target.memory.strDBFileName, Path("missing.DBK"));
}

TEST_F(DataBankFileTest, OffPageFirstWordAndOtherLayout) {
  // A first word inside page 2 rounds the range down to pages; a layout
  // other than 1 takes the data from byte "first word".
  QByteArray b("Area_DB ");
  auto le32 = [&](int32_t v) {
    for (int k = 0; k < 4; ++k) b.append(char((uint32_t(v) >> (8 * k)) & 0xFF));
  };
  // Word 130 is the third word of page 2, which starts at 128. The four words 130 to 133 all lie
  // in that page, so the range becomes 2 to 2 while the words keep their exact places.
  le32(130);
  le32(4);
  b.append("\x40\x00\x01\x00", 4);
  b.append(12, '\0');
  b.append("\x00\x01\x00\x02\x00\x03\x00\x04", 8);
  b.append("\x01\x00\x00\x01", 4);
  // The reader returns 0 on success and otherwise a number for the refusal, as in the last check
  // of this test.
  ASSERT_EQ(ReadDataBankBytes(*ed, b), 0);
  EXPECT_EQ(ops().lngDBFirstPage, 2);
  EXPECT_EQ(ops().lngDBLastPage, 2);
  EXPECT_EQ(strGetDataBank16(ed->dataBank, 130), "H0001");
  EXPECT_EQ(strGetDataBank16(ed->dataBank, 133), "H0004");
  EXPECT_EQ(intGetDataBank16(ed->dataBank, 131), 2);

  QByteArray other = b;
  other[18] = 2;  // layout 2: data bytes 130 .. 2 x 134 - 1, then the formats
  // Layout 2 needs 268 - 130 = 138 data bytes and 4 formats, 174 bytes with the header. The first
  // file has 44, so 130 more make it just long enough.
  other.append(QByteArray(130, '\x07'));
  ASSERT_EQ(ReadDataBankBytes(*ed, other), 0);
  // The first two data bytes now land at byte 130 of the image, where layout 1 put them at byte
  // 260, the place of word 130.
  EXPECT_EQ(ed->dataBank.bytDataBank[130], 0x00);
  EXPECT_EQ(ed->dataBank.bytDataBank[131], 0x01);
  // Too short for layout 2's longer data stretch: refused.
  QByteArray shortOther = b;
  shortOther[18] = 2;
  EXPECT_EQ(ReadDataBankBytes(*ed, shortOther), 4310);
}

TEST_F(DataBankFileTest, TextTable) {
  ops().lngDBFirstPage = 2;
  ops().lngDBLastPage = 3;
  intSetDataBank16(ed->dataBank, 128, -1, kDbHex);  // written as -1 whatever its format
  intSetDataBank16(ed->dataBank, 129, 255, kDbDecimal);
  QString error;
  ASSERT_TRUE(SaveDataBankFile(*ed, Path("t.TXT"), error));
  // Splitting at the line feed leaves the carriage return on each line, so it is expected in the
  // header and cut off before the cells are split.
  const QList<QByteArray> lines = ReadAll(Path("t.TXT")).split('\n');
  ASSERT_EQ(lines.size(), 4);  // three lines and the empty rest after the last CR LF
  EXPECT_TRUE(lines[3].isEmpty());
  QByteArray header = "Pg \\ Col";
  for (int i = 0; i < 64; ++i) header += '\t' + QByteArray::number(i);
  EXPECT_EQ(lines[0], header + '\r');
  const QList<QByteArray> page2 = lines[1].chopped(1).split('\t');
  // The page number comes first, followed by its 64 words.
  ASSERT_EQ(page2.size(), 65);
  EXPECT_EQ(page2[0], "2");
  EXPECT_EQ(page2[1], "-1");
  // Values that are not negative carry a blank in the place of the sign.
  EXPECT_EQ(page2[2], " 255");
  EXPECT_EQ(page2[3], " 0");
  EXPECT_TRUE(lines[2].startsWith("3\t"));

  struct Case {
    const char* name;
    bool text;
  };
  // Upper and lower case make no difference, and only the last extension counts, so x.txt.DBK is a
  // binary file.
  const Case names[] = {{"x.TXT", true}, {"x.txt", true}, {"x.Txt", true}, {"x", false}, {"x.dbk", false},
                        {"x.txt.DBK", false}};
  for (const auto& c : names) EXPECT_EQ(IsDataBankTextName(c.name), c.text) << c.name;
  // A name without extension gets the binary file.
  ASSERT_TRUE(SaveDataBankFile(*ed, Path("plain"), error));
  EXPECT_TRUE(ReadAll(Path("plain")).startsWith("Area_DB "));
}

}  // namespace
