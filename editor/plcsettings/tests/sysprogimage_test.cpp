// The system-program image: trailer, version texts and bands, the checks
// against the PLC, and the conversion mode's output file.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "editor/comm/commstate.h"
#include "editor/comm/ops.h"
#include "editor/comm/opsstate.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/files/plcsettingsstate.h"
#include "editor/plcsettings/sysprogimage.h"
#include "platform/filesave.h"
#include "platform/messagebox.h"
#include "platform/tests/fulldisk.h"
#include "platform/tests/scriptedsink.h"

namespace {

// Each test gets a new Editor with a cleared image and its own temporary folder. Image builds the
// bytes, Load sends them through a real file into the editor's buffer, and Plc sets the model and
// version that the checks compare with.
class SysPgmImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ed = std::make_unique<Editor>();
    ClearSysPgmImage(*ed);
    ASSERT_TRUE(dir.isValid());
  }
  // An image with the signature and the word model x 1000 + version.
  QByteArray Image(int model, int version, bool signature = true) {
    QByteArray b(kSysPgmImageBytes, '\0');
    // The pattern runs over all byte values, so it also holds zeros: at i = 73 the sum is 512,
    // which is 0 as a byte. The last one, at 999, is not zero, which makes the used length 1000
    // whatever zeros lie before it.
    for (int i = 0; i < 1000; ++i) b[i] = char(i * 7 + 1);
    const int word = model * 1000 + version;
    // The high byte comes first: model 20 with version 125 gives 20125, or 4E9D in hexadecimal,
    // stored as 4E and then 9D.
    b[kSysPgmWordAt] = char((word >> 8) & 0xFF);
    b[kSysPgmWordAt + 1] = char(word & 0xFF);
    if (signature) b.replace(kSysPgmSignatureAt, 5, "KELVO");
    return b;
  }
  QString Write(const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    // A function that returns a value cannot use ASSERT, hence EXPECT. The file is closed and
    // flushed when f goes out of scope, so a caller can read it at once.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  void Load(const QByteArray& bytes) {
    QString error;
    ASSERT_TRUE(ReadSysPgmFile(*ed, Write("img.BIN", bytes), error)) << error.toStdString();
  }
  void Plc(int model, int version) {
    ed->link.intPlcType_PLC = static_cast<int16_t>(model);
    ed->link.intPlcVersion_PLC = static_cast<int16_t>(version);
  }
  std::unique_ptr<Editor> ed;
  QTemporaryDir dir;
};

TEST(SysPgmTexts, VersionsAndModels) {
  struct Case {
    int version;
    const char* text;
  };
  // The version counts hundredths. Zeros at the end are dropped, so 130 gives V1.3 and 100 gives
  // V1, but a zero after the point stays: 5 is V0.05 and 101 is V1.01.
  const Case cases[] = {{133, "V1.33"}, {130, "V1.3"}, {100, "V1"}, {5, "V0.05"}, {0, "V0"}, {999, "V9.99"},
                        {110, "V1.1"},  {101, "V1.01"}};
  for (const auto& c : cases) EXPECT_EQ(SysPgmVersionText(c.version), c.text) << c.version;
  EXPECT_EQ(SysPgmModelText(20), "KY0");
  EXPECT_EQ(SysPgmModelText(21), "KW");
  EXPECT_EQ(SysPgmModelText(22), "KY1");
  EXPECT_EQ(SysPgmModelText(24), "KY2");
  EXPECT_EQ(SysPgmModelText(23), "");
}

TEST(SysPgmTexts, Bands) {
  struct Case {
    char check;  // 'Y' KY0/KY2, 'W' KW, '1' KY1
    int plc, file;
    bool ok;
  };
  // A file fits when it lies in the same band as the PLC's version, even if it is older. For KY0
  // and KY2 the bands are 0 to 99, 110 to 129, 130 to 299 and from 300 on; for KW 10 to 49, 50 to
  // 99 and 100 to 149; for KY1 0 to 299. Versions between or outside the bands fail even against
  // themselves, such as 105 for KY0.
  const Case cases[] = {
      {'Y', 0, 99, true},     {'Y', 99, 100, false},  {'Y', 105, 105, false}, {'Y', 110, 129, true},
      {'Y', 120, 130, false}, {'Y', 129, 109, false}, {'Y', 130, 299, true},  {'Y', 299, 129, false},
      {'Y', 300, 300, true},  {'Y', 500, 299, false}, {'W', 0, 0, false},     {'W', 9, 5, false},
      {'W', 10, 49, true},    {'W', 49, 50, false},   {'W', 50, 99, true},    {'W', 60, 45, false},
      {'W', 100, 149, true},  {'W', 149, 150, false}, {'W', 150, 150, false}, {'1', 0, 299, true},
      {'1', 299, 300, false}, {'1', 300, 300, false},
  };
  for (const auto& c : cases) {
    const bool got = c.check == 'Y' ? CheckBandKY0KY2(c.plc, c.file)
                     : c.check == 'W' ? CheckBandKW(c.plc, c.file)
                                      : CheckBandKY1(c.plc, c.file);
    EXPECT_EQ(got, c.ok) << c.check << " " << c.plc << " " << c.file;
  }
  // Browsing is disabled for a PLC whose own version lies in no band: 105 falls between the KY0
  // bands and 9 lies below the first KW band, while KY1 has no gap at 105.
  EXPECT_TRUE(SysPgmBrowseDisabled(20, 105));
  EXPECT_TRUE(SysPgmBrowseDisabled(24, 100));
  EXPECT_FALSE(SysPgmBrowseDisabled(20, 110));
  EXPECT_TRUE(SysPgmBrowseDisabled(21, 9));
  EXPECT_FALSE(SysPgmBrowseDisabled(21, 10));
  EXPECT_FALSE(SysPgmBrowseDisabled(22, 105));
}

TEST(SysPgmTexts, ConversionArming) {
  struct Case {
    const char* name;
    int label1;
    bool strayBefore;  // a click on Label3 first
    int fileLabel;
    bool armed;
  };
  // Exactly four clicks on the first label and then exactly nine on the file label arm the
  // conversion. One click too many on either clears it again, and a stray click beforehand spoils
  // the whole sequence.
  const Case cases[] = {
      {"4 then 9", 4, false, 9, true},
      {"5 then 9: the fifth click cleared the first stage", 5, false, 9, false},
      {"4 then 10: the tenth click cleared it", 4, false, 10, false},
      {"4 then 8", 4, false, 8, false},
      {"a stray click first", 4, true, 9, false},
  };
  for (const auto& c : cases) {
    SysPgmArming a;
    if (c.strayBefore) a.ClickStray();
    QStringList status;
    for (int i = 0; i < c.label1; ++i) status << a.ClickLabel1();
    for (int i = 0; i < c.fileLabel; ++i) status << a.ClickFileLabel();
    EXPECT_EQ(a.blnArmConvert, c.armed) << c.name;
    // The fourth click shows "4" in every case, even after a stray click, so this text does not
    // tell whether the first stage was reached.
    EXPECT_EQ(status.at(3), "4") << c.name;
    if (c.fileLabel >= 9) {
      // The list holds the clicks on both labels, so the ninth file click sits at label1 + 8:
      // after four clicks on the first label that is index 12.
      EXPECT_EQ(status.at(c.label1 + 8), "9") << c.name;
    }
    // Every click other than the fourth and the ninth returns an empty text.
    EXPECT_EQ(status.count(QString()), status.size() - (c.fileLabel >= 9 ? 2 : 1)) << c.name;
    EXPECT_EQ(a.TakeArmConvert(), c.armed) << c.name;
    EXPECT_FALSE(a.TakeArmConvert()) << c.name;  // used up by the file read
  }
}

TEST_F(SysPgmImageTest, ChecksAgainstThePlc) {
  struct Case {
    const char* name;
    QByteArray image;
    int plcModel, plcVersion;
    std::initializer_list<int> answers;
    bool ok;
    int text;  // the message or question shown, 0 for none
    const char* type;
    const char* ver;
  };
  // The same version asks a question and the answer decides. Without the signature neither model
  // nor version is reported, while a wrong model or band still fills in both. Model 23 has no name
  // and is not refused as another model; 125 and 120 share a band, so it passes.
  const Case cases[] = {
      {"newer image", Image(20, 125), 20, 120, {}, true, 0, "KY0", "V1.25"},
      {"same version, Yes", Image(20, 120), 20, 120, {msgbox::Yes}, true, 6139, "KY0", "V1.2"},
      {"same version, No", Image(20, 120), 20, 120, {msgbox::No}, false, 6139, "KY0", "V1.2"},
      {"no signature", Image(20, 125, false), 20, 120, {}, false, 4310, "", ""},
      {"other model", Image(22, 125), 20, 120, {}, false, 6259, "KY1", "V1.25"},
      {"unknown model: the band decides", Image(23, 125), 20, 120, {}, true, 0, "", "V1.25"},
      {"KW image below its band", Image(21, 45), 21, 60, {}, false, 8641, "KW", "V0.45"},
      {"KY1", Image(22, 200), 22, 150, {}, true, 0, "KY1", "V2"},
  };
  for (const auto& c : cases) {
    Load(c.image);
    Plc(c.plcModel, c.plcVersion);
    // A new sink for each case starts with no boxes and only that case's answers.
    msgbox::ScriptedSink sink;
    sink.Answers(c.answers);
    const SysPgmCheck r = CheckSysPgmImage(*ed);
    EXPECT_EQ(r.ok, c.ok) << c.name;
    EXPECT_EQ(r.fileType, c.type) << c.name;
    EXPECT_EQ(r.fileVer, c.ver) << c.name;
    EXPECT_TRUE(sink.errors.isEmpty()) << c.name;
    if (c.text == 0) {
      EXPECT_TRUE(sink.boxes.isEmpty()) << c.name;
      continue;
    }
    ASSERT_EQ(sink.boxes.size(), 1) << c.name;
    EXPECT_EQ(sink.boxes[0].text, GetResText(c.text)) << c.name;
    EXPECT_EQ(sink.boxes[0].Icon(), c.text == 6139 ? msgbox::Question : msgbox::Exclamation) << c.name;
  }
}

TEST_F(SysPgmImageTest, ShortAndLongFiles) {
  // 100 KB: the rest reads as 0, so the signature is missing.
  QByteArray shortImage = Image(20, 125).left(100 * 1024);
  // Filling the buffer with EE beforehand shows which bytes a read writes: the part of the image
  // beyond the short file must become 0, and whatever lies behind the image must still be EE.
  ed->plcSettings.bytSysPgm.assign(kSysPgmBytes, 0xEE);
  Load(shortImage);
  EXPECT_EQ(ed->plcSettings.bytSysPgm.size(), size_t(kSysPgmBytes));
  EXPECT_EQ(ed->plcSettings.bytSysPgm[100 * 1024], 0);
  EXPECT_EQ(ed->plcSettings.bytSysPgm[kSysPgmImageLast], 0);
  EXPECT_EQ(ed->plcSettings.bytSysPgm[kSysPgmImageBytes], 0xEE);  // the upper half is never touched
  Plc(20, 120);
  msgbox::ScriptedSink sink;
  EXPECT_FALSE(CheckSysPgmImage(*ed).ok);
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text, GetResText(kTextWrongFile));

  // A longer file is read only as far as its first 128 KB.
  QByteArray longImage = Image(20, 125) + QByteArray(1000, '\x55');
  Load(longImage);
  EXPECT_TRUE(SysPgmSignatureOK(ed->plcSettings.bytSysPgm));
  EXPECT_EQ(ed->plcSettings.bytSysPgm[kSysPgmImageBytes], 0xEE);
  EXPECT_EQ(SysPgmImageWord(ed->plcSettings.bytSysPgm), 20125);

  // A file that cannot be read leaves the image as it was.
  QString error;
  // The copy is compared as a whole, so even a partly overwritten buffer would show.
  const auto before = ed->plcSettings.bytSysPgm;
  EXPECT_FALSE(ReadSysPgmFile(*ed, dir.filePath("missing.BIN"), error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(ed->plcSettings.bytSysPgm == before);
}

// The image file goes through the one save path: a failed write says why
// with the file's name and leaves an older file of that name whole.
TEST_F(SysPgmImageTest, FailedConversionWriteKeepsTheOldFile) {
  Load(Image(20, 125));
  const QString chosen = dir.filePath("new.BIN");
  {
    // The output name is the chosen name with ".bin" added, here new.BIN.bin, so the older file
    // must bear that full name. The block closes it, which puts its content on disk before the
    // conversion starts.
    QFile old(chosen + ".bin");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old image");
  }
  msgbox::ScriptedSink sink;
  // Starting from true makes the later false a result of the conversion itself.
  bool converted = true;
  {
    // The disk counts as full only inside this block, so the reading below works normally again.
    FullDisk full;
    converted = ConvertSysPgmImage(*ed, chosen);
  }
  EXPECT_FALSE(converted);
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text, FullDisk::Reason() + "\r\n" + chosen + ".bin");
  EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Exclamation);
  QFile f(chosen + ".bin");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("old image"));
}

TEST_F(SysPgmImageTest, Conversion) {
  Load(Image(20, 125));
  // The conversion scrambles the editor's buffer in place, so the original bytes must be copied
  // first to compare with.
  const auto input = ed->plcSettings.bytSysPgm;
  ASSERT_EQ(SysPgmLength(*ed), 1000);
  // The flag starts false, so finding it true afterwards shows that the conversion itself cancels
  // the transfer to the PLC.
  ed->comm.ops.blnSysPgmCancel = false;
  msgbox::ScriptedSink sink;
  const QString chosen = dir.filePath("new.BIN");
  ASSERT_TRUE(ConvertSysPgmImage(*ed, chosen));
  EXPECT_TRUE(ed->comm.ops.blnSysPgmCancel);
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text, "Output a file named it as " + chosen + ".bin");
  EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Information);
  QFile f(chosen + ".bin");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray out = f.readAll();
  ASSERT_EQ(out.size(), 131072);
  // Only the used length is changed, by an XOR with one constant; zeros inside it are changed too,
  // and the same XOR again would restore the bytes.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(uint8_t(out[i]), uint8_t(input[size_t(i)] ^ kSysPgmScramble)) << i;
  for (int i = 1000; i < 131072; ++i) ASSERT_EQ(uint8_t(out[i]), input[size_t(i)]) << i;  // trailer included
  // The buffer is left scrambled.
  EXPECT_EQ(ed->plcSettings.bytSysPgm[0], uint8_t(input[0] ^ kSysPgmScramble));

  // Only trailer bytes: used length 0, the file is the image unchanged.
  ClearSysPgmImage(*ed);
  ed->plcSettings.bytSysPgm[kSysPgmImageLast] = 0x11;
  // The byte set above lies in the trailer, which does not count towards the used length, so
  // nothing is scrambled.
  ASSERT_EQ(SysPgmLength(*ed), 0);
  ASSERT_TRUE(ConvertSysPgmImage(*ed, dir.filePath("empty.BIN")));
  QFile g(dir.filePath("empty.BIN.bin"));
  ASSERT_TRUE(g.open(QIODevice::ReadOnly));
  const QByteArray out2 = g.readAll();
  ASSERT_EQ(out2.size(), 131072);
  // One byte of the 131072 is set, so all the others must still be 0.
  EXPECT_EQ(out2.count('\0'), 131071);
  EXPECT_EQ(out2.at(kSysPgmImageLast), '\x11');

  // A folder that does not exist: reported, false, still no transfer.
  ed->comm.ops.blnSysPgmCancel = false;
  sink.boxes.clear();
  // Success and failure differ in the result and the message, but both leave the transfer
  // cancelled.
  EXPECT_FALSE(ConvertSysPgmImage(*ed, dir.filePath("no/such/folder/x.BIN")));
  EXPECT_EQ(sink.boxes.size(), 1);
  EXPECT_TRUE(ed->comm.ops.blnSysPgmCancel);
}

}  // namespace
