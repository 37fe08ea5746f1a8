// The work storage of one translation run: the work grid that holds the
// network being translated, a copy of it for the parts of a step-ladder
// network, the four block tables the reduction fills and the emission reads,
// and the step-ladder contacts. Created at the start of a run and released
// at its end.
#pragma once

#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

constexpr int kParseColumns = 51;  // work columns 0..50
constexpr int kParseRows = 256;    // work rows 0..255
constexpr int kParseRowLimit = 256;  // rows a network may have
constexpr int kBlockCount = 256;   // blocks 0..255 per table
constexpr int kBlockMembers = 256; // members 0..255 per block, the end marker included
constexpr int kStlContacts = 51;   // step-ladder contacts 0..50

// Element codes of the work grid besides the letters.
constexpr int16_t kKindSB = 149;   // serial block of contacts ("S" + "B")
constexpr int16_t kKindPB = 146;   // parallel block of contacts ("P" + "B")
constexpr int16_t kKindOSB = 228;  // serial block that holds an output
constexpr int16_t kKindOPB = 225;  // parallel block of outputs
constexpr int16_t kKindCompare = 134;

// One cell of the work grid.
struct typParseCell {
  int16_t kind = 0;
  int16_t upLink = 0;        // 1: a vertical line from the row above reaches the left edge
  int16_t downLink = 0;      // 2: a vertical line leaves the left edge downwards
  QString operand;           // trimmed text; a block's number after the reduction
  QString second;            // trimmed second text of an output cell
  int16_t branchFlag = 0;    // a line from the left edge reaches a cell further down
  int16_t combineFlag = 0;   // a line from the right edge reaches a cell further down
  int16_t branchPartner = 0;
  int16_t combinePartner = 0;
  int16_t leftCode = 0;      // 0..11
  int16_t rightCode = 0;     // 0..11
  int16_t outUpRight = 0;    // 1: the output cell is joined to an output cell above
  int16_t outDownRight = 0;  // 2: ... to an output cell below
  int16_t gridRow = 0;
  int16_t gridCol = 0;       // 0..9, 10 for the output cell
};

// One member of a block.
struct typBlockMember {
  int16_t kind = 0;  // 0 ends the member list
  QString operand;   // a block's number for a member that is a block
  QString second;
  int16_t gridRow = 0;
  int16_t gridCol = 0;
};

// One of the four block tables. The members of a block are kept without the
// end marker; reading past the last member gives a member of kind 0.
struct BlockTable {
  std::vector<std::vector<typBlockMember>> blocks;
  int16_t count = 0;  // blocks in use; the next block gets this number

  void Empty() {
    for (int n = 0; n < count && n < static_cast<int>(blocks.size()); ++n) blocks[n].clear();
    count = 0;
  }
  bool IsBlock(int n) const { return n >= 0 && n < count && n < static_cast<int>(blocks.size()); }
  int Size(int n) const { return IsBlock(n) ? static_cast<int>(blocks[n].size()) : 0; }
  const typBlockMember& Member(int n, int i) const {
    static const typBlockMember end;
    if (!IsBlock(n) || i < 0 || i >= static_cast<int>(blocks[n].size())) return end;
    return blocks[n][i];
  }
  // Appends a block of the members; -1 when the table is full or the block
  // would not leave room for its end marker. The members change places
  // with the room of the block they become: members comes back empty with
  // that room, so that a caller who builds every block in one vector makes
  // no new room for the blocks of the next network.
  int Add(std::vector<typBlockMember>&& members) {
    if (count >= kBlockCount || static_cast<int>(members.size()) >= kBlockMembers) return -1;
    if (static_cast<int>(blocks.size()) <= count) blocks.resize(count + 1);
    blocks[count].swap(members);
    members.clear();
    return count++;
  }
};

struct ParseWork {
  std::vector<typParseCell> udtParseCells = std::vector<typParseCell>(kParseColumns * kParseRows);
  // The copy is made the first time a step-ladder network needs it
  // (SavedCells): most programs never do.
  std::vector<typParseCell> udtParseCellsSaved;
  BlockTable udtSerialBlocks, udtParallelBlocks, udtOutSerialBlocks, udtOutParallelBlocks;
  std::array<typBlockMember, kStlContacts> udtStlContacts;
  typParseCell blankLine = [] {
    typParseCell c;
    c.kind = 'H';
    return c;
  }();
  // The members of the block the reduction is making (BlockTable::Add).
  std::vector<typBlockMember> newBlock;
  // The texts of the block numbers, each made the first time it is needed:
  // a block's number stands in the cell that the block replaces.
  std::array<QString, kBlockCount> blockNumbers;
  const QString& BlockNumberText(int n) {
    QString& text = blockNumbers[static_cast<size_t>(n)];
    if (text.isNull()) text = QString::number(n);
    return text;
  }
  bool blnSeriesProgress = false;
  bool blnParallelProgress = false;
  // Set when an index fell outside the work storage; the run then stops
  // with a translation error instead of touching memory it does not own.
  bool overflow = false;
  typParseCell scratch;
  // Work columns 0..dirtyCols-1 may hold what an earlier network left; the
  // columns right of them are still as a fresh work grid has them. A
  // network writes no column right of its output cells, so clearing the
  // rows of the next network clears only these.
  int dirtyCols = 0;

  static bool InGrid(int col, int row) { return col >= 0 && col < kParseColumns && row >= 0 && row < kParseRows; }
  // Inline: the translation asks for every cell it looks at.
  typParseCell& Cell(int col, int row) {
    if (InGrid(col, row)) [[likely]]
      return udtParseCells[row * kParseColumns + col];
    return Overflowed();
  }
  // Marks the overflow and hands out a blank scratch cell.
  [[gnu::noinline, gnu::cold]] typParseCell& Overflowed() {
    overflow = true;
    scratch = typParseCell{};
    return scratch;
  }
  // A network was copied in whose work columns end at cols (all of them
  // after a failed copy, which may have stopped before it raised its
  // output column).
  void NoteColumnsUsed(int cols) { dirtyCols = std::max(dirtyCols, std::min(cols, kParseColumns)); }
  std::vector<typParseCell>& SavedCells() {
    if (udtParseCellsSaved.empty()) udtParseCellsSaved.resize(kParseColumns * kParseRows);
    return udtParseCellsSaved;
  }
  typParseCell& Saved(int col, int row) {
    if (InGrid(col, row)) return SavedCells()[row * kParseColumns + col];
    return Overflowed();
  }
};
