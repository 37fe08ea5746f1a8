// The project file (.PLC): a 63-byte header, the grid rows (174 bytes each),
// the device-comment section ended by E0E0 hex, then tagged areas (file
// registers, print titles, net comments, assignment marks, the optional
// bitmap, link-table and DS32 areas, the comment language) with the PLC
// model last. Numbers are little-endian; texts are fixed fields in the ANSI
// code page of the project's language, padded with blanks.
//
// The writer builds the whole file in memory from the editor's state. The
// reader takes the file apart into a ProjectImage without touching the
// editor: sizes, counts and indexes are checked there, and only a file that
// passed is applied to the editor (ApplyProjectImage).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "editor/files/binfile.h"
#include "platform/ansicodec.h"

struct Editor;
struct typLadderRow;

namespace projfile {

// --- Layout constants ---
inline constexpr char kProductName[] = "BRENVISTAK";  // 10 bytes at offset 0
inline constexpr char kProductTag[] = "(Brenvistakorn)";
inline constexpr char kMakerTag[] = "Kelvo Vuvirizos Corp.";
// The identity field that marks a file as this editor's own.
inline constexpr char kIdentity[] = "KVSTOVEL";
inline constexpr char kVersion[] = "Tesk005";
inline constexpr int kHeaderBytes = 63;
inline constexpr int kCellBytes = 11;
inline constexpr int kOcfBytes = 64;
inline constexpr int kRowBytes = 10 * kCellBytes + kOcfBytes;  // 174
inline constexpr int kMaxHeaderRows = 16383;
inline constexpr int16_t kCommentEnd = -7968;  // E0E0 hex
inline constexpr int kNicknameBytes = 16;  // 10 in the oldest format
inline constexpr int kCommentBytes = 72;
inline constexpr int kWiringBytes = 10;
inline constexpr int kNetCommentWidth = 200;
inline constexpr int kPrintTitleWidth = 32;

// The known version tags, oldest first; the index is the format level.
int VersionLevel(const QString& tag);  // -1 for an unknown tag

// The class base of a component code (X 0, Y 512, M 1024, S 6144, T 7168,
// C 7424, D 8192, P 16384); 0 for any other letter.
int CompCodeBase(QChar letter);

// --- Text helpers of the fixed fields ---

// The byte rule of the older files: every byte 81..FE hex counts one and
// takes the next byte with it (FF takes the next byte without counting).
int CountDbcsBytes(const QByteArray& bytes);
// The leading characters that fit in n columns (a double-byte character
// counts two); a longer text shows "Length is over " n "! (" text ")" first.
QString CutToLength(const QString& text, int n);
// 1, 2, 4 .. 128 for 0..7; 0 for other numbers.
int BitOfIndex(int bit);

// --- The file form of grid cells ---

struct typFileCell {
  int16_t code = 0;
  int16_t upLink = 0;
  int16_t downLink = 0;
  QString text;
};

// The compare-contact operand cell (code 183..185) of the grid at (row,
// column) in its file form: bit groups, constants and indexed devices are
// packed into the text and the two link fields. Only while the model offers
// compare contacts.
void PackCompareOperand(const Editor& ed, int row, int column, typFileCell& cell);
// The reverse for a cell read with code 183..185: rebuilds the operand text
// and clears both links; sets compareSeen.
void UnpackCompareOperand(typFileCell& cell, bool& compareSeen);
// Normalises an output cell whose whole instruction stands in its
// instruction text (older files).
void SplitOutputText(typLadderRow& row);

// --- Writing ---

// Comment rows (output code "U" with instruction "CMT") among rows 0..n-1.
int CountCommentRows(const Editor& ed, int n);
// The language the file records (lngProjectLcid, else lngUiLcid) and the
// code page its texts are written in.
int32_t RecordedLcid(const Editor& ed);
ansi::CodePage WriteCodePage(const Editor& ed);

void WriteFileHeader(binfile::Writer& w, int16_t rows);
void WriteLadderGrid(const Editor& ed, binfile::Writer& w, int16_t rows, ansi::CodePage cp);
void WriteCompComments(const Editor& ed, binfile::Writer& w, ansi::CodePage cp);
void WriteFileAreas(const Editor& ed, binfile::Writer& w, int16_t rows, ansi::CodePage cp);
// The whole file for the used rows 0..rows-1.
QByteArray BuildProjectFile(const Editor& ed, int16_t rows);

// --- Reading ---

// Reads the header from offset 10: product tag, maker tag, identity field,
// version tag and row count; false for a bad header.
bool ReadFileHeader(binfile::Reader& r, int16_t& rows, QString& version);

// A grid row as the file holds it, its text fields in fields of their own
// size (a project holds some 100,000 of them).
struct RawCell {
  int16_t code = 0, upLink = 0, downLink = 0;
  std::array<char, 5> text{};
};
struct RawRow {
  std::array<RawCell, 10> cells;
  int16_t code = 0, upLink = 0, downLink = 0;
  std::array<char, 5> operand{};
  std::array<char, 53> instruction{};
};
// A comment record: its code and where its fields stand in the file's
// bytes (ProjectImage::bytes), read in place rather than copied (a project
// holds some 16,000 of them): the nickname, the comment (72 bytes) and, for
// an X or Y device, the wiring (10 bytes).
struct RawComment {
  int code = 0;
  int32_t at = 0;
  bool wiring = false;
};
struct RawFileReg {
  int16_t value = -1;
  char kind = 'D';
  std::array<char, 2> width{'W', '_'};
};

// One area as read, in file order.
struct RawArea {
  enum Kind { FileRegs, PrintTitles, NetComments, AssignMarks, PlcType, Bitmap, CommTable, Hmi, AssignMarks2, Lcid };
  Kind kind = FileRegs;
  int16_t units = 0;
  std::vector<RawFileReg> regs;
  std::vector<QByteArray> texts;                       // print titles
  std::vector<std::pair<int, QByteArray>> netComments;  // row, text
  std::array<QByteArray, 10> markBits;                 // AreaMSU, in file order
  QByteArray ds32Bits;                                 // AreMSU2
  int32_t value = 0;                                   // PlcType, AreLCID
  std::array<int16_t, 3> numbers{};                    // AreaBmp (2), Area_CD (3)
  int16_t hmiInputs = 0, hmiOutputs = 0;
  std::vector<int32_t> hmiModes;
};

enum class ReadResult {
  Complete,    // the whole file was read
  Incomplete,  // ended inside the grid or the comments, or an unknown code (text 6226)
  BadHeader,   // text 4310
  TooBig,      // more rows than the grid holds (text 4109)
  Damaged,     // a count or index in an area does not fit (refused as a bad file)
};

struct ProjectImage {
  ReadResult result = ReadResult::BadHeader;
  QString version;
  int level = -1;
  int16_t rows = 0;
  int gridRows = 0;                       // the complete rows read (GridRow), of kRowBytes each
  int32_t gridAt = 0;                     // where the first stands in bytes
  bool compareInFile = false;
  std::optional<int32_t> preModel;        // the model found behind the grid
  bool commentsRead = false;              // the comment section ended properly
  std::vector<RawComment> comments;
  QByteArray bytes;                       // the file's bytes, shared, which the comments point into
  int nicknameBytes = kNicknameBytes;     // the nickname field's width at the file's level
  bool areasRead = false;                 // the area loop ran (tags Tesk002..5)
  bool areasEndedEarly = false;           // an area body ran past the end
  std::vector<RawArea> areas;
  // Texts of the older formats that overran their field and were cut.
  std::vector<QByteArray> cutTexts;
  // The code page the texts are decoded with (the recorded language's, or
  // the current one).
  ansi::CodePage codePage = ansi::CodePage::Western;
  std::optional<int32_t> recordedLcid;
};

// Takes the bytes of a project file apart; changes nothing in the editor.
ProjectImage ParseProjectFile(const QByteArray& data);
// Row r (0 .. gridRows - 1) of the grid read, from the file's bytes; an
// empty row for any other r.
RawRow GridRow(const ProjectImage& img, int r);
// The fields of a comment record of the image, as the file holds them.
QByteArrayView NicknameField(const ProjectImage& img, const RawComment& c);
QByteArrayView CommentField(const ProjectImage& img, const RawComment& c);
QByteArrayView WiringField(const ProjectImage& img, const RawComment& c);  // empty but for X and Y

// The model the file names: "PlcType" in its last 11 bytes, else the first
// "PlcType" found from pos on; nothing when neither is there.
std::optional<int32_t> PreReadPlcType(const QByteArray& data, qsizetype pos);

// --- Applying a read file to the editor ---

// The grid rows: clears the grid and stores the rows read (texts trimmed,
// compare operands unpacked, older output texts split).
void ApplyLadderGrid(Editor& ed, const ProjectImage& img);
// The comment tables: cleared, then every record stored by its code.
void ApplyCompComments(Editor& ed, const ProjectImage& img);
// The areas (the resets that go before them included) and the offer of the
// comment conversion.
void ApplyFileAreas(Editor& ed, const ProjectImage& img);
// Shows "Print Title string is too long. Be cut!" for every cut text.
void ShowCutTexts(const ProjectImage& img);

// Stores one comment record under a component code into the comment tables
// of the current model (a code no table holds is dropped).
void StoreCompComment(Editor& ed, int code, const QString& nickname, const QString& comment, const QString& wiring);

// --- Resets that go with the areas ---

void ResetPrintTitles(Editor& ed);
void ClearAssignMarks(Editor& ed);
void ResetHmiTables(Editor& ed);
// The comment-conversion commands shown for the pair of languages (the
// interface's and the project's), when the converter is available.
void OfferLcidConversion(Editor& ed);

}  // namespace projfile
