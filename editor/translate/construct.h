// Construction of the ladder grid from the instruction list: the reverse of
// the translation. The list is split into networks, each network is built
// in work levels (one per open block, following the list's stack), and the
// built network is copied into the grid, folded with jump-tag pairs where it
// is wider than the ten contact columns.
//
// ConstructLadder is the entry; it leaves intConstructError (0 = the grid
// holds the whole program), intConstructStartLine and intConstructCurLine in
// ed.construct. Every error is shown once in a message box and stops the
// construction; the grid then holds the networks placed before it.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "editor/translate/constructstate.h"

struct Editor;

// Bounds of the work storage.
constexpr int kBlockLevels = 41;    // levels 0..40
constexpr int kBlockRows = 256;     // rows 0..255 of a level
constexpr int kBlockColumns = 51;   // columns 0..50 of a level
constexpr int kLoadNestingMax = 19; // LD blocks that may be open at once

// One cell of a work level. Codes are those of the grid cells ("A", "B",
// "P", "F", "S", "H", "I", "O", "U", 134 and 183..186 for compare contacts,
// 0 empty).
struct typBlockCell {
  int16_t code = 0;
  QString text1;          // operand or comment text
  QString text2;          // second operand, mnemonic or whole instruction line
  int16_t upLink = 0;     // 1: a vertical line from the row above reaches the cell
  int16_t downLink = 0;   // 2: a vertical line leaves the cell downwards
  bool IsEmpty() const { return code == 0; }
};

// One work level (one open block).
struct typBlockLevel {
  int16_t width = 0;      // columns of contacts and links in row 0 and its parallel rows
  int16_t height = 1;     // rows in use
  int16_t outputColumn = 0;  // where the output side begins
  QString kind;           // "LD", "OSB", "OSB_MPS", "OSB_MRD", "OSB_MPP", "OPB_OOO", "OPB_MMM" or ""
  int16_t completed = 0;  // -1 once the MPP branch of an "OPB_MMM" level was merged

  // Rows x columns, allocated on first use; the used rectangle bounds the
  // clearing.
  std::vector<typBlockCell> cells;
  int usedRows = 0;
  int usedColumns = 0;

  // The cell, or nullptr outside the level's bounds (also before the cells
  // are allocated, for reads).
  const typBlockCell* Find(int row, int column) const;
};

// One construction run: owns the work levels. ConstructLadder runs one;
// tests may drive the steps one by one.
class LadderConstruction {
 public:
  explicit LadderConstruction(Editor& ed);

  // The network loop (clears the grid, splits, builds, places).
  void ConstructNetworks(bool withStepTexts);

  // --- Splitting the list into networks ---
  // Line of the next network's first instruction; 0 with error 6 when the
  // line cannot begin a network.
  int FindNetworkEnd(int line);
  int FindLoadNetworkEnd(int line);
  int FindStepNetworkEnd(int line);

  // --- Building one network into level 1 ---
  void BuildNetwork(int first, int next);

  // --- Placing level 1 into the grid at intConstructRow ---
  void PlaceNetwork();

  void ResetBlockLevels();
  void ClearBlockLevel(int k);

  bool Failed() const;

 private:
  // Reading a line: tokens of the line (pointer labels as "P" / "I").
  QString ReadMnemonic(int line);
  // The class of the line's mnemonic (as the split sorts them), the line
  // tokenised only the first time.
  int ClassOfLine(int line);
  const QString& LineText(int line) const;
  bool IsLineEmpty(int line) const;

  void Fail(int16_t code, const QString& text, int style);
  void FailText(int16_t code, int textNumber, int style);

  typBlockLevel& Top();
  typBlockLevel& LevelAt(int k);
  // The cell of a level for writing; outside the bounds the construction
  // fails (too many rows or contacts) and a scratch cell is returned.
  typBlockCell& Cell(int k, int row, int column);
  typBlockCell& TopCell(int row, int column);
  bool RaiseLevel(const QString& kind);

  void BuildBlockNetwork(int first, int next);
  void BuildStepNetwork(int first, int next);
  void BuildSingleLineNetwork(int line);
  void RunBlockOperation(int line);
  void WriteOutputCell(typBlockCell& cell, int line);

  void OpenSeriesAfterOutputs();
  void BlockLoad(int16_t code, const QString& text);
  void BlockAnd(int16_t code, const QString& text);
  void BlockOr(int16_t code, const QString& text);
  void BlockInvert();
  void BlockAnb();
  void BlockOrb();
  void BlockMps();
  void BlockMrd();
  void BlockMpp();
  void BlockOutput(int line);

  void MergeSeries(int n);
  void MergeParallel(int n);
  void ReduceBlocks();
  bool CanReduceBlock();
  void ReduceTopBlock();
  void ReduceSeriesBlock();
  void ReduceParallelBlock();
  void FillHorizontal(int r, int from, int to);
  void LinkBothEdges(int r, int c);
  void LinkLeftEdge(int r);

  void PreparePlacement();
  void AlignCompareContacts();
  void ShiftCompareContact(int row, int column, int count);
  void ShiftRowRight(int row, int column, int count);
  void AlignOutputs(int column);
  void LinkStepBus();

  // Grid writes, bounds-checked (a write outside the grid fails the
  // construction with the grid-full error).
  bool GridCellOk(int column, int row);

  Editor& ed_;
  std::vector<typBlockLevel> levels_;
  typBlockCell scratch_;
  // The class of each line's mnemonic once read (-1: not read yet).
  std::vector<int8_t> lineClasses_;
  int maxLevelUsed_ = 0;
};

// Rebuilds the whole grid from strILLines. withStepTexts is handed to the
// grid clear (true also empties the step texts and network entries).
void ConstructLadder(Editor& ed, bool withStepTexts);

// True when the row's ten contact cells and its output cell have code 0.
bool IsRowEmpty(const Editor& ed, int row);

// One jump-tag pair: the output cell of row gets "J" (connected) or "j" and
// the next jump-tag number; the contact cell (row + height, column) gets the
// same letter and number. Cells outside the grid are left alone.
void PutJumpTagCell(Editor& ed, int row, int height, bool connected, int column);
