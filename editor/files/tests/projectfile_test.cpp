// The project file's layout: the golden file, the compare-operand packing,
// the header checks, the older version tags and the tagged areas.
#include "editor/core/areastate.h"
#include "editor/files/tests/project_fixture.h"

#include <QtEndian>

#include "editor/core/devicedb.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/files/binfile.h"
#include "editor/files/document.h"
#include "editor/files/projectfile.h"
#include "editor/files/projectstate.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"
#include "platform/vb.h"

using namespace projfile;

namespace {

// A header of the layout with the given version tag and row count.
QByteArray Header(const char* version, int16_t rows, const char* identity = kIdentity) {
  binfile::Writer w;
  w.Ascii("BRENVISTAK");
  w.Text(QLatin1String(kProductTag), 15, ansi::CodePage::Western);
  w.Text(QLatin1String(kMakerTag), 21, ansi::CodePage::Western);
  w.Text(QLatin1String(identity), 8, ansi::CodePage::Western);
  w.Bytes(QByteArray(version, 7));
  w.Int16(rows);
  return w.Take();
}

// One grid row: cell 0 an "A" contact with the text, the output a coil.
QByteArray Row(const char* contact, const char* coil) {
  binfile::Writer w;
  for (int c = 0; c < 10; ++c) {
    w.Int16(c == 0 ? 'A' : 0);
    w.Int16(0);
    w.Int16(0);
    w.Text(QLatin1String(c == 0 ? contact : ""), 5, ansi::CodePage::Western);
  }
  w.Int16('O');
  w.Int16(0);
  w.Int16(0);
  w.Text(QLatin1String(coil), 5, ansi::CodePage::Western);
  w.Text(QString(), 53, ansi::CodePage::Western);
  return w.Take();
}

QByteArray Int16Bytes(int16_t v) {
  binfile::Writer w;
  w.Int16(v);
  return w.Take();
}

QByteArray Record(const char* nick, const char* comment, int nickWidth = 16) {
  binfile::Writer w;
  w.Text(QLatin1String(nick), nickWidth, ansi::CodePage::Western);
  w.Text(QLatin1String(comment), 72, ansi::CodePage::Western);
  return w.Take();
}

}  // namespace

// --- Texts whose bytes form no character ---

// A project whose nickname ends in a lone Big5 lead byte, and whose texts
// hold the bytes 80 and FF of the Chinese pages or the five bytes 1252
// leaves undefined, opens and saves byte for byte; a text edited after the
// open keeps such a byte where it stood. The bytes are put into a saved
// file in place of stand-ins of the same length.
TEST_F(ProjectTest, TextBytesThatFormNoCharacterSurviveOpenAndSave) {
  struct Case {
    int32_t lcid;
    ansi::CodePage interfacePage;  // the interface's page at the open
    // nickname, comment, wiring, net comment, print title
    QByteArray fields[5];
  } cases[] = {
      {1028, ansi::CodePage::Western, {"PUMP\xA4", "\x80 \xA4 x\xFF", "\xA4W1", "n\xFF\xA4", "T\xFF"}},
      {2052, ansi::CodePage::Traditional, {"FAN\xFF", "\x80\xB5\xE7\xFF", "W\xB5\xFF", "n \xFF", "T\x80"}},
      {1033, ansi::CodePage::Simplified,
       {"\x81\x8D\x8F\x90\x9D", "a\x81" "b\x90" "c\x9D", "\x8FW", "n\x8D", "T\x81"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lcid);
    // Stand-ins of the fields' lengths that no other part of the file holds.
    QByteArray standIns[5];
    for (int i = 0; i < 5; ++i) standIns[i] = QByteArray(c.fields[i].size(), "qjzvw"[i]);
    const auto text = [&](int i) { return QString::fromLatin1(standIns[i]); };
    ed = std::make_unique<Editor>();
    rec = std::make_unique<FilesRecorder>(*ed);
    rec->Wire(*ed);
    UseModel(kModelKY0);
    ed->project.strPathPlcSrc = dir.path();
    ed->start.lngUiLcid = 1033;
    ed->project.lngProjectLcid = c.lcid;
    for (int col = 0; col < 10; ++col) SetCell(*ed, 0, col, 'H', QString());
    SetOut(*ed, 0, 'U', text(3), QStringLiteral("CMT"));
    SetCell(*ed, 1, 0, 'A', QStringLiteral("X0"));
    for (int col = 1; col < 10; ++col) SetCell(*ed, 1, col, 'H', QString());
    SetOut(*ed, 1, 'O', QStringLiteral("Y0"));
    ed->ladder.intLadderLength = 12;
    ed->devices.udtCompX[0] = typCompInfo{-1, text(0), text(2), text(1)};
    ed->project.strPrintTitles[0] = text(4);
    ed->doc.strFileState = QStringLiteral("New");
    const QString path = Path(QStringLiteral("bytes%1.PLC").arg(c.lcid));
    ASSERT_TRUE(blnSaveFile(*ed, path));
    QByteArray file = ReadBytes(path);
    // (A net comment stands in the area of net comments and, as far as five
    // bytes take it, in its grid row.)
    for (int i = 0; i < 5; ++i) {
      ASSERT_GE(file.count(standIns[i]), 1) << i;
      file.replace(standIns[i], c.fields[i]);
    }
    ASSERT_TRUE(WriteBytes(path, file));

    // Opened under an interface of another page, saved under another name.
    ansi::SetCurrent(c.interfacePage);
    ASSERT_TRUE(OpenFile(*ed, path)) << Boxes().join(u'|').toStdString();
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'|').toStdString();
    const QString again = Path(QStringLiteral("again%1.PLC").arg(c.lcid));
    ASSERT_TRUE(blnSaveFile(*ed, again));
    const QByteArray saved = ReadBytes(again);
    qsizetype at = 0;
    while (at < saved.size() && at < file.size() && saved[at] == file[at]) ++at;
    EXPECT_EQ(saved.size(), file.size());
    EXPECT_EQ(at, file.size()) << "first difference at " << at << ": " << saved.mid(at - 8, 24).toHex().toStdString()
                               << " for " << file.mid(at - 8, 24).toHex().toStdString();

    // The comment edited after its bytes: they stay where they stood.
    ed->devices.udtCompX[0].comment += QStringLiteral(" ok");
    ASSERT_TRUE(blnSaveFile(*ed, again));
    const QByteArray edited = ReadBytes(again);
    EXPECT_GE(edited.indexOf(c.fields[1] + " ok"), 0) << edited.toHex().toStdString();
    EXPECT_GE(edited.indexOf(c.fields[0]), 0);
    ansi::SetCurrent(ansi::CodePage::Western);
  }
}

// --- The golden file ---

TEST_F(ProjectTest, WriterProducesTheGoldenFileByteForByte) {
  BuildSmallProject(*ed);
  const QByteArray golden = ReadBytes(Golden(QStringLiteral("small_project.plc")));
  ASSERT_EQ(golden.size(), 4782);
  const QByteArray built = BuildProjectFile(*ed, 4);
  EXPECT_EQ(built.size(), golden.size());
  EXPECT_EQ(built, golden);
  // Layout landmarks: 63-byte header, 174-byte rows, E0E0 after the
  // comments, "PlcType" and its Long as the last 11 bytes, AreaMSU 3069.
  EXPECT_EQ(built.mid(54, 7), QByteArray("Tesk005"));
  EXPECT_EQ(built.mid(63 + 4 * 174 + 2 + 98 + 2 + 88 + 2 + 88, 2), QByteArray("\xE0\xE0"));
  EXPECT_EQ(built.right(11).left(7), QByteArray("PlcType"));
  const qsizetype msu = built.indexOf("AreaMSU");
  ASSERT_GT(msu, 0);
  EXPECT_EQ(built.indexOf("AreLCID") - (msu + 7), 3069);
  EXPECT_TRUE(sink.boxes.isEmpty());
}

TEST_F(ProjectTest, SaveWritesTheGoldenFileAndOpenLoadsIt) {
  BuildSmallProject(*ed);
  const QString path = Path(QStringLiteral("small.PLC"));
  ASSERT_TRUE(blnSaveFile(*ed, path));
  EXPECT_EQ(ReadBytes(path), ReadBytes(Golden(QStringLiteral("small_project.plc"))));

  // A fresh editor opens the golden file itself.
  ed = std::make_unique<Editor>();
  rec = std::make_unique<FilesRecorder>(*ed);
  rec->Wire(*ed);
  UseModel(kModelR);
  ed->project.strPathPlcSrc = dir.path();
  const QString golden = Path(QStringLiteral("golden.PLC"));
  ASSERT_TRUE(QFile::copy(Golden(QStringLiteral("small_project.plc")), golden));
  ASSERT_TRUE(OpenFile(*ed, golden)) << Boxes().join(u'|').toStdString();
  EXPECT_EQ(ed->model.lngPlcType, kModelKY0);  // the model comes from the file
  const auto& cells = ed->ladder.udtContactCells;
  EXPECT_EQ(cells[0][0].code, 'A');
  EXPECT_EQ(cells[0][0].component, u"X0");
  EXPECT_EQ(cells[1][1].component, u"K4X17");
  EXPECT_EQ(cells[2][1].component, u"H001F");
  EXPECT_EQ(cells[1][2].component, u"D100V1");
  EXPECT_EQ(cells[3][2].component, u"K-1");
  EXPECT_EQ(cells[3][2].upLink, 0);
  EXPECT_EQ(cells[3][2].downLink, 0);
  EXPECT_EQ(ed->ladder.udtOcfCells[0].operand, u"Y0");
  EXPECT_EQ(ed->ladder.udtOcfCells[3].operand, u"Hello comment");
  EXPECT_EQ(ed->ladder.udtOcfCells[3].instruction, u"CMT");
  EXPECT_EQ(ed->devices.udtCompX[0].nickname, u"START");
  EXPECT_EQ(ed->devices.udtCompX[0].comment, u"Start button");
  EXPECT_EQ(ed->devices.udtCompX[0].wiring, u"W1");
  EXPECT_EQ(ed->devices.udtCompM0[0].nickname, u"RUN");
  EXPECT_EQ(ed->devices.udtCompD0[100].comment, u"Count");
  EXPECT_TRUE(ed->devices.blnAssignX[0]);
  EXPECT_FALSE(ed->devices.blnAssignX[1]);
  EXPECT_EQ(ed->project.lngProjectLcid, 1033);
  EXPECT_EQ(ed->project.strFileVersion, u"Tesk005");
  EXPECT_TRUE(ed->project.blnCompareInFile);
  EXPECT_EQ(ed->doc.strFileState, u"Old");
  EXPECT_FALSE(ed->doc.blnModified);
  EXPECT_EQ(ed->doc.strProjectFile, golden);
  EXPECT_EQ(ed->ladder.intLadderLength, ed->start.intRowsPerScreen);
  EXPECT_FALSE(Shown(GetResText(kTextWrongFile)));
  EXPECT_FALSE(Shown(GetResText(kTextFileNotCompleted)));
}

// The golden file cut after every byte of its grid and comments: the image
// is incomplete and keeps the rows that stand whole and, once every row
// stands, the comment records that stand whole, each read as the whole
// file reads it.
TEST_F(ProjectTest, AFileCutAnywhereKeepsItsWholeRowsAndRecords) {
  const QByteArray golden = ReadBytes(Golden(QStringLiteral("small_project.plc")));
  const ProjectImage whole = ParseProjectFile(golden);
  ASSERT_EQ(whole.result, ReadResult::Complete);
  ASSERT_EQ(whole.gridRows, 4);
  ASSERT_EQ(whole.comments.size(), 3u);
  // Each record: its code, where it ends, and its fields' bytes.
  struct Fields {
    int code;
    qsizetype end;
    QByteArray nickname, comment, wiring;
  };
  std::vector<Fields> records;
  for (const RawComment& c : whole.comments)
    records.push_back({c.code, c.at + kNicknameBytes + kCommentBytes + (c.wiring ? kWiringBytes : 0),
                       NicknameField(whole, c).toByteArray(), CommentField(whole, c).toByteArray(),
                       WiringField(whole, c).toByteArray()});
  EXPECT_EQ(records[0].nickname, QByteArray("START").leftJustified(kNicknameBytes, ' '));
  EXPECT_EQ(records[0].wiring, QByteArray("W1").leftJustified(kWiringBytes, ' '));
  EXPECT_TRUE(records[1].wiring.isEmpty());
  const RawRow row0 = GridRow(whole, 0);
  EXPECT_EQ(row0.cells[0].code, 'A');
  EXPECT_EQ(QByteArray(row0.cells[0].text.data(), 5), QByteArray("X0   "));
  EXPECT_EQ(row0.code, 'O');

  const qsizetype gridEnd = kHeaderBytes + 4 * kRowBytes;
  const qsizetype commentsEnd = records.back().end + 2;  // E0E0
  ASSERT_EQ(golden.mid(records.back().end, 2), QByteArray("\xE0\xE0"));
  for (qsizetype cut = kHeaderBytes; cut < commentsEnd; ++cut) {
    SCOPED_TRACE(cut);
    const ProjectImage img = ParseProjectFile(golden.left(cut));
    ASSERT_EQ(img.result, ReadResult::Incomplete);
    EXPECT_EQ(img.gridRows, std::min<qsizetype>(4, (cut - kHeaderBytes) / kRowBytes));
    for (int r = 0; r < img.gridRows; ++r) {
      const RawRow a = GridRow(img, r), b = GridRow(whole, r);
      EXPECT_EQ(a.code, b.code);
      EXPECT_EQ(a.instruction, b.instruction);
      for (int c = 0; c < 10; ++c) EXPECT_EQ(a.cells[c].text, b.cells[c].text);
    }
    size_t standing = 0;
    while (cut >= gridEnd && standing < records.size() && records[standing].end <= cut) ++standing;
    ASSERT_EQ(img.comments.size(), standing);
    for (size_t i = 0; i < standing; ++i) {
      EXPECT_EQ(img.comments[i].code, records[i].code);
      EXPECT_EQ(NicknameField(img, img.comments[i]), records[i].nickname);
      EXPECT_EQ(CommentField(img, img.comments[i]), records[i].comment);
      EXPECT_EQ(WiringField(img, img.comments[i]), records[i].wiring);
    }
  }
}

// --- Compare-contact operands ---

// A padded field cut before it is decoded reads as the decoded field
// trimmed: plain ASCII (blanks at either end, NUL bytes, nothing but
// blanks), and double-byte pages with blanks around their characters and a
// lead byte before a blank.
TEST(DecodeTrimmed, ReadsAsTheDecodedFieldTrimmed) {
  const struct {
    const char* bytes;
    int size;
    ansi::CodePage cp;
  } cases[] = {
      {"M100 ", 5, ansi::CodePage::Western},
      {"  X0 ", 5, ansi::CodePage::Western},
      {"     ", 5, ansi::CodePage::Western},
      {"", 0, ansi::CodePage::Western},
      {"A\0B \0  ", 7, ansi::CodePage::Western},
      {" caf\xE9  ", 8, ansi::CodePage::Western},
      {" \xB0\xA8\xB9\x46  ", 8, ansi::CodePage::Traditional},
      {"\xB0\xA8\xB9\x46\xB0 ", 6, ansi::CodePage::Traditional},
      {" \xC2\xED\xB4\xEF ", 6, ansi::CodePage::Simplified},
      {"\xC2 ", 2, ansi::CodePage::Simplified},
  };
  for (const auto& c : cases) {
    const QByteArray bytes(c.bytes, c.size);
    SCOPED_TRACE(bytes.toHex().toStdString());
    const QString decoded = binfile::DecodeField(bytes, c.cp);
    EXPECT_EQ(binfile::DecodeTrimmed(bytes, c.cp, binfile::Blanks::Both), vb::Trim(decoded));
    EXPECT_EQ(binfile::DecodeTrimmed(bytes, c.cp, binfile::Blanks::Right), vb::RTrim(decoded));
  }
  // Fields as long as a comment's, the text at every offset and with every
  // padding, a byte of 0x80 or above anywhere in it, blanks inside it.
  const QByteArray texts[] = {"Comment of Dev123", "A", "x  y", "Conveyor belt \xB0\xA8 stop", "\xE9",
                              QByteArray(20, 'K') + '\xC2' + QByteArray(9, 'L')};
  for (const QByteArray& text : texts)
    for (int lead = 0; lead <= 9; ++lead)
      for (int pad = 0; pad <= 24; ++pad) {
        const QByteArray bytes = QByteArray(lead, ' ') + text + QByteArray(pad, ' ');
        SCOPED_TRACE(bytes.toHex().toStdString());
        for (const ansi::CodePage cp : {ansi::CodePage::Western, ansi::CodePage::Traditional}) {
          const QString decoded = binfile::DecodeField(bytes, cp);
          EXPECT_EQ(binfile::DecodeTrimmed(bytes, cp, binfile::Blanks::Both), vb::Trim(decoded));
          EXPECT_EQ(binfile::DecodeTrimmed(bytes, cp, binfile::Blanks::Right), vb::RTrim(decoded));
        }
      }
}

TEST_F(ProjectTest, CompareOperandPackingTable) {
  struct Case {
    const char* head;
    int16_t code;
    const char* text;
    const char* packed;
    int16_t up;
    int16_t down;
    const char* back;
  };
  const Case cases[] = {
      {"D=", 183, "K-1", "K32", -1, -1, "K-1"},
      {"D=", 185, "K100000", "K32", static_cast<int16_t>(0x86A0), 1, "K100000"},
      {">=", 184, "K-1", "K16", -1, 0, "K-1"},
      {">=", 184, "H1F", "H16", 0x1F, 0, "H001F"},
      {"D>", 185, "H12345678", "H32", 0x5678, 0x1234, "H12345678"},
      {">=", 183, "K4X17", "K4X", 17, 0, "K4X17"},
      {">=", 183, "K4M10V1", "K4MV1", 10, 0, "K4M10V1"},
      {">=", 183, "D100V1", "DV1", 100, 0, "D100V1"},
      {">=", 183, "D100", "D100", 0, 0, "D100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetCell(*ed, 0, 0, kCellCompareHead, QLatin1String(c.head));
    const int column = c.code - 182;
    SetCell(*ed, 0, column, c.code, QLatin1String(c.text));
    typFileCell cell{c.code, 0, 0, QLatin1String(c.text)};
    PackCompareOperand(*ed, 0, column, cell);
    EXPECT_EQ(cell.text, QLatin1String(c.packed));
    EXPECT_EQ(cell.upLink, c.up);
    EXPECT_EQ(cell.downLink, c.down);
    // Through the file's five bytes and back.
    cell.text = vb::Trim(ansi::Decode(ansi::FixedField(cell.text, 5, ansi::CodePage::Western),
                                                 ansi::CodePage::Western));
    bool seen = false;
    UnpackCompareOperand(cell, seen);
    EXPECT_TRUE(seen);
    EXPECT_EQ(cell.text, QLatin1String(c.back));
    EXPECT_EQ(cell.upLink, 0);
    EXPECT_EQ(cell.downLink, 0);
  }
  EXPECT_TRUE(sink.boxes.isEmpty());
}

TEST_F(ProjectTest, CompareOperandEdgeCases) {
  // A bit group with an index but no number: the message, and 0.
  SetCell(*ed, 0, 0, kCellCompareHead, QStringLiteral(">"));
  typFileCell cell{183, 0, 0, QStringLiteral("K4V1")};
  PackCompareOperand(*ed, 0, 1, cell);
  EXPECT_EQ(cell.text, u"K4VV1");
  EXPECT_EQ(cell.upLink, 0);
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text, u"K4V1 is wrong!");
  EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Critical);

  // Without compare contacts in the model the raw text stays (the writer
  // cuts it to five bytes) and is still unpacked on reading.
  UseModel(kModelR);
  typFileCell raw{183, 0, 0, QStringLiteral("K4X17")};
  PackCompareOperand(*ed, 0, 1, raw);
  EXPECT_EQ(raw.text, u"K4X17");
  typFileCell read{183, 0, 0, QStringLiteral("K4X")};
  bool seen = false;
  UnpackCompareOperand(read, seen);
  EXPECT_TRUE(seen);
  EXPECT_EQ(read.text, u"K4X0");

  // Other cells are left alone.
  typFileCell other{'A', 1, 2, QStringLiteral("X0")};
  seen = false;
  UnpackCompareOperand(other, seen);
  EXPECT_FALSE(seen);
  EXPECT_EQ(other.upLink, 1);
}

TEST_F(ProjectTest, SplitOutputTextOfOlderFiles) {
  struct Case {
    int16_t code;
    const char* instruction;
    int16_t codeAfter;
    const char* operand;
    const char* instructionAfter;
  };
  const Case cases[] = {{'U', "SET M0", 'U', "M0", "SET"},    {'U', "OUT Y0", 'O', "Y0", ""},
                        {'U', "OUT T0 K10", 'O', "T0", "K10"}, {'U', "MOV K1 D0", 'U', "", "MOV K1 D0"},
                        {'U', "CMT", 'U', "", "CMT"}};
  for (const Case& c : cases) {
    typLadderRow row;
    row.code = c.code;
    row.instruction = QLatin1String(c.instruction);
    SplitOutputText(row);
    EXPECT_EQ(row.code, c.codeAfter) << c.instruction;
    EXPECT_EQ(row.operand, QLatin1String(c.operand)) << c.instruction;
    EXPECT_EQ(row.instruction, QLatin1String(c.instructionAfter)) << c.instruction;
  }
}

// --- Header ---

TEST_F(ProjectTest, HeaderRowCounts) {
  struct Case {
    int count;
    bool good;
  };
  const Case cases[] = {{1, true}, {16383, true}, {16384, false}, {0, false}, {-1, false}, {8233, true}};
  for (const Case& c : cases) {
    const QByteArray h = Header(kVersion, static_cast<int16_t>(c.count));
    binfile::Reader r(h);
    int16_t rows = 0;
    QString version;
    EXPECT_EQ(ReadFileHeader(r, rows, version), c.good) << c.count;
  }
  // The open refuses a count beyond the grid's last row with text 4109.
  const QString path = Path(QStringLiteral("big.PLC"));
  ASSERT_TRUE(WriteBytes(path, Header(kVersion, 8233) + Row("X0", "Y0")));
  EXPECT_FALSE(OpenFile(*ed, path));
  EXPECT_EQ(Boxes(), QStringList{GetResText(kTextTooBig)});
  EXPECT_EQ(ed->project.strRecentFiles[0], path);  // listed before the refusal
}

TEST_F(ProjectTest, HeaderTagsAndPadding) {
  int16_t rows = 0;
  QString version;
  {
    QByteArray h = Header("Tesk004", 3);
    binfile::Reader r(h);
    EXPECT_TRUE(ReadFileHeader(r, rows, version));
    EXPECT_EQ(version, u"Tesk004");
    EXPECT_EQ(rows, 3);
  }
  {
    // A blank-padded identity still matches; a version with a blank does not.
    QByteArray h = Header(kVersion, 3, "KVSTOVEL");
    h.replace(46, 8, "KVSTOVEL");
    binfile::Reader r(h);
    EXPECT_TRUE(ReadFileHeader(r, rows, version));
    QByteArray bad = Header("Tesk05 ", 3);
    binfile::Reader rb(bad);
    EXPECT_FALSE(ReadFileHeader(rb, rows, version));
    QByteArray other = Header(kVersion, 3, "OTHERPRJ");
    binfile::Reader ro(other);
    EXPECT_FALSE(ReadFileHeader(ro, rows, version));
  }
  {
    QByteArray shortFile = Header(kVersion, 3).left(60);
    binfile::Reader r(shortFile);
    EXPECT_FALSE(ReadFileHeader(r, rows, version));
  }
}

// --- Older version tags ---

TEST_F(ProjectTest, Tesk003CommentsEndWith8192AndTitlesOverrun) {
  ansi::SetCurrent(ansi::CodePage::Traditional);
  ed->start.lngUiLcid = 1028;
  const QByteArray dbcs = ansi::Encode(QStringLiteral("電電電"), ansi::CodePage::Traditional);
  ASSERT_EQ(dbcs.size(), 6);
  QByteArray file = Header("Tesk003", 1) + Row("X0", "Y0");
  file += Int16Bytes(1024 + 5) + Record("NICK", "M5 comment");
  file += Int16Bytes(16400);  // ignored before Tesk005, no record follows
  file += Int16Bytes(kCommentEnd);  // ignored before Tesk004
  file += Int16Bytes(8192);  // the end of the section
  // Print titles: the first holds three double-byte characters and overran
  // its field by three bytes.
  file += "Area_PT";
  file += dbcs + QByteArray(26, ' ') + QByteArray(3, ' ');
  file += QByteArray("Version 2").leftJustified(32, ' ');
  for (int i = 2; i < 13; ++i) file += QByteArray(32, ' ');
  file += "PlcType" + QByteArray("\x14\x00\x00\x00", 4);
  const QString path = Path(QStringLiteral("old3.PLC"));
  ASSERT_TRUE(WriteBytes(path, file));
  ASSERT_TRUE(OpenFile(*ed, path)) << Boxes().join(u'|').toStdString();
  EXPECT_EQ(ed->devices.udtCompM0[5].nickname, u"NICK");
  EXPECT_EQ(ed->devices.udtCompM0[5].comment, u"M5 comment");
  EXPECT_EQ(ed->project.strPrintTitles[0], QStringLiteral("電電電"));
  EXPECT_EQ(ed->project.strPrintTitles[1], u"Version 2");
  EXPECT_EQ(ed->project.strPrintTitles[7], u"");
  EXPECT_FALSE(Shown(GetResText(kTextPrintTitleCut)));
  EXPECT_FALSE(Shown(GetResText(kTextFileNotCompleted)));
}

TEST_F(ProjectTest, Tesk004Reads8192AsD0AndSkipsPointerCodes) {
  QByteArray file = Header("Tesk004", 1) + Row("X0", "Y0");
  file += Int16Bytes(8192) + Record("D0NICK", "D0 comment");
  file += Int16Bytes(16384);  // skipped: the next Integer is the next code
  file += Int16Bytes(8192 + 7) + Record("D7NICK", "D7 comment");
  file += Int16Bytes(kCommentEnd);
  const QString path = Path(QStringLiteral("old4.PLC"));
  ASSERT_TRUE(WriteBytes(path, file));
  EXPECT_TRUE(OpenFile(*ed, path)) << Boxes().join(u'|').toStdString();
  EXPECT_EQ(ed->devices.udtCompD0[0].nickname, u"D0NICK");
  EXPECT_EQ(ed->devices.udtCompD0[7].comment, u"D7 comment");
  EXPECT_EQ(ed->devices.udtCompP[0].nickname, u"");
}

TEST_F(ProjectTest, OldestTagUsesShortNicknames) {
  QByteArray file = Header("RV Tesk", 1) + Row("X0", "Y0");
  file += Int16Bytes(1);
  file += Record("X1NICK", "X1 comment", 10) + QByteArray("WIRE      ");
  file += Int16Bytes(8192);
  const QString path = Path(QStringLiteral("rv.PLC"));
  ASSERT_TRUE(WriteBytes(path, file));
  EXPECT_TRUE(OpenFile(*ed, path)) << Boxes().join(u'|').toStdString();
  EXPECT_EQ(ed->devices.udtCompX[1].nickname, u"X1NICK");
  EXPECT_EQ(ed->devices.udtCompX[1].wiring, u"WIRE");
}

TEST_F(ProjectTest, DCodeAbove8192BeforeTesk004IsDamage) {
  QByteArray file = Header("Tesk003", 1) + Row("X0", "Y0") + Int16Bytes(8193) + Record("A", "B");
  const ProjectImage img = ParseProjectFile(file);
  EXPECT_EQ(img.result, ReadResult::Incomplete);
  EXPECT_FALSE(img.commentsRead);
}

TEST_F(ProjectTest, SkipDbcsOverflowCutsAndReports) {
  // A Tesk002 title whose overrun bytes hold a double-byte character: it is
  // skipped whole and reported once.
  ansi::SetCurrent(ansi::CodePage::Traditional);
  const QByteArray two = ansi::Encode(QStringLiteral("電"), ansi::CodePage::Traditional);
  QByteArray title = QByteArray(30, 'A') + two;  // 32 bytes, one double-byte character
  QByteArray file = Header("Tesk002", 1) + Row("X0", "Y0") + Int16Bytes(8192);
  file += "Area_PT" + title + two;  // n = 1: one overrun character of two bytes
  file += QByteArray("NEXT").leftJustified(32, ' ');
  for (int i = 2; i < 13; ++i) file += QByteArray(32, ' ');
  const ProjectImage img = ParseProjectFile(file);
  ASSERT_EQ(img.result, ReadResult::Complete);
  ASSERT_EQ(img.cutTexts.size(), 1u);
  ASSERT_EQ(img.areas.size(), 1u);
  EXPECT_EQ(img.areas[0].texts[1].left(4), QByteArray("NEXT"));
}

// --- Areas ---

TEST_F(ProjectTest, MinimalAreasAndAllOptionalAreas) {
  SetCell(*ed, 0, 0, 'A', QStringLiteral("X0"));
  SetOut(*ed, 0, 'O', QStringLiteral("Y0"));
  ed->ladder.intLadderLength = 12;
  QByteArray f = BuildProjectFile(*ed, 1);
  qsizetype at = 63 + 174 + 2;  // header, one row, E0E0
  EXPECT_EQ(f.mid(at, 9), QByteArray("Area_FR\0\0", 9));
  at += 9 + 7 + 13 * 32;
  EXPECT_EQ(f.mid(at, 9), QByteArray("Area_NC\0\0", 9));
  at += 9;
  EXPECT_EQ(f.mid(at, 7), QByteArray("AreaMSU"));
  at += 7 + 3069;
  EXPECT_EQ(f.mid(at, 7), QByteArray("AreLCID"));
  EXPECT_EQ(f.size(), at + 22);

  ed->areas.intBmpUsed = 1;
  ed->areas.intBmpArea = {1200, 1299};
  ed->areas.intCommTabUsed = 1;
  ed->areas.intCommTabInst = 89;
  ed->areas.intCommTabStart = 2000;
  ed->areas.intCommTabLen = 16;
  ed->devices.blnAssignDS32[9] = true;
  ed->devices.blnAssignD32[8191] = true;
  ed->project.intFileRegUnits = 1;
  ed->project.FileRegs[1000] = typFileReg{1234, 'H', {'L', 'L'}};
  ed->project.FileRegs[1499] = typFileReg{-5, 'D', {'W', '_'}};
  ed->project.strPrintTitles[0] = QStringLiteral("Program");
  ed->project.lngProjectLcid = 1033;
  f = BuildProjectFile(*ed, 1);
  const qsizetype bmp = f.indexOf("AreaBmp"), cd = f.indexOf("Area_CD"), msu2 = f.indexOf("AreMSU2"),
                  lcid = f.indexOf("AreLCID");
  EXPECT_LT(f.indexOf("AreaMSU"), bmp);
  EXPECT_LT(bmp, cd);
  EXPECT_LT(cd, msu2);
  EXPECT_LT(msu2, lcid);
  EXPECT_EQ(f.mid(msu2 + 7, 10), QByteArray("\x01\x00\x04\x00" "DS32" "\x00\x01", 10));
  EXPECT_EQ(f.size(), 63 + 174 + 2 + 9 + 500 * 5 + 7 + 416 + 9 + 7 + 3069 + 11 + 13 + 7 + 2 + 2 + 4 + 2 + 32 + 22);

  // Read back into a second editor.
  const QString path = Path(QStringLiteral("areas.PLC"));
  ASSERT_TRUE(WriteBytes(path, f));
  Editor& e = *ed;
  e.areas.intBmpUsed = 0;
  e.areas.intCommTabUsed = 0;
  e.devices.blnAssignDS32[9] = false;
  e.project.intFileRegUnits = 0;
  ASSERT_TRUE(OpenFile(e, path));
  EXPECT_EQ(e.areas.intBmpUsed, 1);
  EXPECT_EQ(e.areas.intBmpArea[1], 1299);
  EXPECT_EQ(e.areas.intCommTabInst, 89);
  EXPECT_EQ(e.areas.intCommTabLen, 16);
  EXPECT_TRUE(e.devices.blnAssignDS32[9]);
  EXPECT_TRUE(e.devices.blnAssignD32[8191]);
  EXPECT_EQ(e.project.intFileRegUnits, 1);
  EXPECT_EQ(e.project.FileRegs[1000].value, 1234);
  EXPECT_EQ(e.project.FileRegs[1000].kind, 'H');
  EXPECT_EQ(e.project.FileRegs[1000].width[0], 'L');
  EXPECT_EQ(e.project.FileRegs[1499].value, -5);
  EXPECT_EQ(e.project.strPrintTitles[0], u"Program");
}

TEST_F(ProjectTest, ModelFromTheLastBytesOrTheScan) {
  QByteArray tail = QByteArray(40, 'x') + "PlcType" + QByteArray("\x18\x00\x00\x00", 4);
  EXPECT_EQ(PreReadPlcType(tail, 0), 24);
  // Not last: the byte scan finds it; a broken match restarts with the next byte.
  QByteArray scan = QByteArray("PlcPlcType") + QByteArray("\x15\x00\x00\x00", 4) + QByteArray(20, 'y');
  EXPECT_EQ(PreReadPlcType(scan, 0), std::nullopt);
  QByteArray scan2 = QByteArray("PlcXPlcType") + QByteArray("\x15\x00\x00\x00", 4) + QByteArray(20, 'y');
  EXPECT_EQ(PreReadPlcType(scan2, 0), 21);
  EXPECT_EQ(PreReadPlcType(QByteArray("PlcType\x01\x00", 9), 0), std::nullopt);
  EXPECT_EQ(PreReadPlcType(QByteArray(), 0), std::nullopt);
}

TEST_F(ProjectTest, DamagedAreasAreRefusedAndChangeNothing) {
  BuildSmallProject(*ed);
  ed->doc.strProjectFile = QStringLiteral("/the/open/project.PLC");
  ed->doc.strFileState = QStringLiteral("Old");
  ed->project.FileRegs[1000].value = 77;

  struct Case {
    const char* name;
    QByteArray areas;
  };
  auto fr = [](int16_t units) { return QByteArray("Area_FR") + Int16Bytes(units); };
  const Case cases[] = {
      {"units above 14", fr(15)},
      {"negative units", fr(-1)},
      {"net comment row beyond the grid",
       QByteArray("Area_NC") + Int16Bytes(1) + Int16Bytes(8233) + QByteArray(200, ' ')},
      {"negative net comment row", QByteArray("Area_NC") + Int16Bytes(1) + Int16Bytes(-2) + QByteArray(200, ' ')},
      {"negative net comment count", QByteArray("Area_NC") + Int16Bytes(-3)},
      {"panel inputs beyond the table", QByteArray("AreaHMI") + Int16Bytes(300) + Int16Bytes(0)},
      {"negative block name length", QByteArray("AreMSU2") + Int16Bytes(1) + Int16Bytes(-4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sink.boxes.clear();
    const QByteArray file = Header(kVersion, 1) + Row("X7", "Y7") + Int16Bytes(kCommentEnd) + c.areas;
    EXPECT_EQ(ParseProjectFile(file).result, ReadResult::Damaged);
    const QString path = Path(QStringLiteral("damaged.PLC"));
    ASSERT_TRUE(WriteBytes(path, file));
    EXPECT_FALSE(OpenFile(*ed, path));
    EXPECT_EQ(Boxes(), QStringList{GetResText(kTextWrongFile)});
    EXPECT_EQ(ed->ladder.udtContactCells[0][0].component, u"X0");
    EXPECT_EQ(ed->devices.udtCompX[0].nickname, u"START");
    EXPECT_EQ(ed->project.FileRegs[1000].value, 77);
    EXPECT_EQ(ed->doc.strProjectFile, u"/the/open/project.PLC");
    EXPECT_EQ(rec->Count(QStringLiteral("ResetUndo")), 0);
  }
}

TEST_F(ProjectTest, AreaBodyCutShortEndsWithoutTheConversionOffer) {
  QByteArray file = Header(kVersion, 1) + Row("X0", "Y0") + Int16Bytes(kCommentEnd);
  file += QByteArray("Area_PT") + QByteArray("Title").leftJustified(32, ' ') + QByteArray(10, ' ');
  const ProjectImage img = ParseProjectFile(file);
  EXPECT_EQ(img.result, ReadResult::Complete);
  EXPECT_TRUE(img.areasEndedEarly);
  ASSERT_EQ(img.areas.size(), 1u);
  EXPECT_EQ(img.areas[0].texts.size(), 2u);
}

// --- Comment records ---

TEST_F(ProjectTest, StoreCompCommentByModelSegments) {
  // KY0: M2 is a stage-1 segment (M4000 = code 1024 + 4000).
  StoreCompComment(*ed, 1024 + 4000, QStringLiteral("N\r\n  "), QStringLiteral("  c  "), QString());
  EXPECT_EQ(ed->devices.udtCompM2[0].nickname, u"N");
  EXPECT_EQ(ed->devices.udtCompM2[0].comment, u"c");
  EXPECT_EQ(ed->devices.udtCompM2[0].used, -1);
  // Stage 2: X by its index, P, the interrupt pointers.
  StoreCompComment(*ed, 0 + 0x3F, QStringLiteral("X77"), QString(), QStringLiteral(" w "));
  EXPECT_EQ(ed->devices.udtCompX[63].wiring, u"w");
  StoreCompComment(*ed, 16384 + 5, QStringLiteral("P5"), QString(), QString());
  EXPECT_EQ(ed->devices.udtCompP[5].nickname, u"P5");
  StoreCompComment(*ed, 16646 + 2, QStringLiteral("IT2"), QString(), QString());
  EXPECT_EQ(ed->devices.udtCompIT[2].nickname, u"IT2");
  StoreCompComment(*ed, 16656 + 5, QStringLiteral("IC5"), QString(), QString());
  EXPECT_EQ(ed->devices.udtCompIC[5].nickname, u"IC5");
  // A code no segment holds is dropped.
  StoreCompComment(*ed, 16650, QStringLiteral("none"), QString(), QString());
  // KW: S2 (over S0..S127) and S0 both receive S5.
  UseModel(kModelKW);
  StoreCompComment(*ed, 6144 + 5, QStringLiteral("S5"), QString(), QString());
  EXPECT_EQ(ed->devices.udtCompS2[5].nickname, u"S5");
  EXPECT_EQ(ed->devices.udtCompS0[5].nickname, u"S5");
}

TEST_F(ProjectTest, CommentSectionOrderAndNicknameLineBreaks) {
  UseModel(kModelKY2);
  ed->devices.udtCompY[8].nickname = QStringLiteral("Lamp");
  ed->devices.udtCompS3[1].comment = QStringLiteral("S901");
  ed->devices.udtCompIX[2].nickname = QStringLiteral("I201");
  ed->devices.udtCompC4[0].comment = QStringLiteral("C235");
  binfile::Writer w;
  WriteCompComments(*ed, w, ansi::CodePage::Western);
  const QByteArray b = w.Take();
  binfile::Reader r(b);
  QList<int> codes;
  for (;;) {
    const int code = r.Int16();
    if (code == kCommentEnd || r.Ended()) break;
    codes << code;
    r.Skip(code < 1024 ? 98 : 88);
  }
  EXPECT_EQ(codes, (QList<int>{512 + 8, 6144 + 901, 7424 + 235, 16640 + 2}));
}

// --- Text helpers ---

TEST_F(ProjectTest, CutToLengthAndCountDbcsBytes) {
  ansi::SetCurrent(ansi::CodePage::Traditional);
  const QString twenty = QString(20, QChar(0x96FB));  // 電 x 20
  EXPECT_EQ(CutToLength(twenty, 32), twenty.left(16));
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text, QStringLiteral("Length is over 32! (") + twenty + QStringLiteral(")"));
  EXPECT_EQ(sink.boxes[0].style, msgbox::OKOnly);
  EXPECT_EQ(CutToLength(QStringLiteral("short"), 32), u"short");
  EXPECT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(CountDbcsBytes(QByteArray("\x81\x40" "A" "\xFF" "B" "\xA4", 6)), 2);
  EXPECT_EQ(BitOfIndex(0), 1);
  EXPECT_EQ(BitOfIndex(7), 128);
  EXPECT_EQ(BitOfIndex(8), 0);
  EXPECT_EQ(CompCodeBase(u'C'), 7424);
  EXPECT_EQ(CompCodeBase(u'Q'), 0);
}
