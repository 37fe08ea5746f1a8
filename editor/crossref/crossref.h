// The cross reference list: one row for every place in the ladder grid that
// reads or writes a device, with its access mark, sort key, nickname, cell,
// step, 32-bit mark and the element or instruction that uses it. The scan
// walks the grid once; instruction texts are expanded into their operands,
// operand ranges and the special devices the instruction uses implicitly.
// The list is also sorted by a clicked column, saved as a TAB-separated text
// file and cut into printed pages here; the window only shows it.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/bulkmemory.h"
#include "platform/textblocks.h"

struct Editor;

// Grid columns of one row.
enum CrossRefColumn : int {
  kCrDrive = 0,     // access mark
  kCrSortKey = 1,   // hidden: class base + 2 x number + read, plus row / 10000
  kCrNumber = 2,    // device text
  kCrNickname = 3,
  kCrRow = 4,       // " 3" (one leading blank)
  kCrCol = 5,       // " 10" for the output cell
  kCrStep = 6,      // only while the ladder is translated
  kCrUnused = 7,
  kCrD32 = 8,       // "*" for a 32-bit T, D, C or Z value
  kCrRemark = 9,
  kCrCellIndex = 10,  // hidden: row x 10 + column
  kCrAuxKey = 11,     // hidden: column x 10000 + row, for the "Col" sort
};
inline constexpr int kCrossRefColumns = 12;

using CrossRefRow = std::array<QString, kCrossRefColumns>;
// The rows of a long list lie in one piece mapped at once (bulkmemory.h).
using CrossRefRows = std::vector<CrossRefRow, bulkmem::Allocator<CrossRefRow>>;

// What the entries of one device text share: the integer part of its sort
// key (written, read) and its nickname. A ladder names the same devices
// over and over, and reading a device number and finding its nickname cost
// far more than the rest of an entry. The entries also share one copy of
// the device text itself, so that a sort knows equal texts without reading
// them.
struct CrossRefDeviceTexts {
  std::array<QString, 2> keyWhole;  // by read (0 written, 1 read)
  std::array<int64_t, 2> keyWholeValue{};  // their numbers
  QString nickname;
  QString device;
};

// The number an entry's sort key reads as, as the build wrote the key: a
// sort reads it instead of the text while the cell still holds the
// characters the build wrote (text); a key the build could not vouch for
// has none (nullptr) and is read from its text.
struct CrossRefBuiltKey {
  const QChar* text = nullptr;
  double value = 0;
};
using CrossRefBuiltKeys = std::vector<CrossRefBuiltKey, bulkmem::Allocator<CrossRefBuiltKey>>;

// The list: row 0 the headings, rows 1.. the entries. The entry count is
// kept in a wide integer, so a ladder of many instructions never wraps it.
// A reset keeps the room of the rows: a list kept for the next build (the
// window's, for its next open) builds into memory it already has.
struct CrossRefList {
  CrossRefRows rows = CrossRefRows(1);
  int32_t intCrossRefRows = 1;  // the row the next entry goes to
  // The device texts of the entries added since the list was reset (a scan
  // starts and ends with none): the list is a snapshot of the ladder, and
  // so are these. Likewise the cell texts of the last place listed, which
  // the entries of one instruction share.
  // Keyed by the device text; a text of at most eight Latin-1 characters
  // (nearly every device) by its characters packed into one number.
  QHash<QString, CrossRefDeviceTexts> devices;
  std::unordered_map<uint64_t, CrossRefDeviceTexts> packedDevices;
  struct PlaceTexts {
    int row = -1;
    int column = -1;
    bool parsed = false;
    QString rowText;
    QString columnText;
    QString cellIndex;
    QString step;
  } lastPlace;
  // The sort key of each entry (entry i at i - 1) as the build made it,
  // kept in the entries' order by the sorts; a list whose entries were
  // written otherwise has fewer or none, and its keys are read as texts.
  CrossRefBuiltKeys builtKeys;
  // The texts each entry or place has of its own (sort key, cell index,
  // step) are written into shared blocks of characters rather than each in
  // an allocation of its own (textblocks.h). A copy of the list shares the
  // texts but not the block.
  TextBlocks textBlock;
};

// Access codes.
inline constexpr int16_t kAccessWrite = 0;
inline constexpr int16_t kAccessRead = 7;
inline constexpr int16_t kAccessRange = 20;  // added for a register-length range
inline constexpr int16_t kAccessIndex = 30;  // added for an indexed base

// The heading row in the current language.
CrossRefRow CrossRefHeadings();
// Headings in row 0, no entries; the room of the rows stays.
void ResetCrossRefList(CrossRefList& list);

// Appends the entries of the whole ladder grid. Changes nothing else of the
// editor (the assembler's look-up results aside).
void BuildCrossRef(Editor& ed, CrossRefList& list);
void AddCrossRefEntry(const Editor& ed, CrossRefList& list, int row, int column, const QString& device,
                      const QString& instruction, int16_t access, bool flag32);
// Column 0 for an access code ("" for a code without a mark).
const QString& AccessMark(int16_t access);

// Instruction texts of compare contacts and function boxes.
void AddInstructionEntries(Editor& ed, CrossRefList& list, int row, int column, const QString& text);
void AddOperandEntries(Editor& ed, CrossRefList& list, int row, int column, const QStringList& tokens, int k,
                       int16_t span, int16_t access, bool flag32);
void AddIndexedOperandEntries(const Editor& ed, CrossRefList& list, int row, int column, const QString& operand,
                              const QString& instruction, int16_t access, bool flag32);
void AddCounterInputEntries(const Editor& ed, CrossRefList& list, int row, int column, const QString& counter,
                            const QString& instruction);

// The ladder cell of a list row as (column, row); false for the heading
// row, a row past the list or a cell text that is no number.
bool CrossRefEntryCell(const CrossRefList& list, int listRow, int& column, int& row);

// --- Sorting ---------------------------------------------------------------

struct CrossRefSortState {
  int16_t intCrossRefSortDir = 0;  // 0 ascending, 1 descending
  int16_t intCrossRefSortCol = 0;  // the column clicked last
};

// Sorts rows 1.. on the key columns, first to last. Generic comparison:
// cells that read as numbers by value and before texts, texts without regard
// to case; numeric comparison: the numeric values. Equal rows keep their
// order.
void SortCrossRefRows(CrossRefList& list, const std::vector<int>& keys, bool numeric, bool descending);
// The list's first order: ascending on the sort key, then the device.
void SortCrossRefDefault(CrossRefList& list);
// A click with the grid's current row and column: acts only for row 1;
// sets direction and sorted column and sorts by that column's keys. Returns
// the grid's new current column (the first key column), or the clicked one
// when nothing was sorted; acted tells whether the click counted.
int CrossRefColumnClick(CrossRefList& list, CrossRefSortState& sort, int currentRow, int column, bool translated,
                        bool* acted = nullptr);

// --- The text file -----------------------------------------------------------

// The saved file, byte for byte: columns 0, 2, 3, 4, 5, 6, 8 and 9 of every
// row, each followed by a TAB, CR LF after each line, in the ANSI code page.
// A line break or TAB inside a field would break the record: CR and LF are
// left out and a TAB becomes a blank, in every field.
QByteArray CrossRefFileBytes(const CrossRefList& list);
// Writes the file in full or not at all; false when it could not.
bool SaveCrossRefFile(const CrossRefList& list, const QString& path, QString* error = nullptr);
// The same for the bytes of any list file.
bool SaveListFile(const QByteArray& bytes, const QString& path, QString* error = nullptr);
