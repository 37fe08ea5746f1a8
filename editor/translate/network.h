// Translation of one network: the copy of its grid rows into the work grid
// (following jump tags), the link checks, the reduction into serial and
// parallel blocks, the step-ladder path and the emission of the IL lines
// from the block tree. All of it works on ed.translate and the work storage
// of the run (AllocParseWork must have run); errors leave their number in
// ed.translate.blnParseError and their cell in intErrCol / intErrRow.
#pragma once

#include <QString>
#include <cstdint>

#include "editor/core/editor.h"
#include "editor/translate/parsework.h"
#include "editor/translate/translate.h"
#include "editor/translate/translatestate.h"

struct typLadderRow;

// The work storage of the run, made when it is missing. Inline: the
// translation asks for it in every step of its walk over the work grid.
inline ParseWork& Work(Editor& ed) {
  if (!ed.translate.work) [[unlikely]]
    AllocParseWork(ed);
  return *ed.translate.work;
}

// --- Network analysis ---

// Translates the network intNetStartRow..intNetEndRow-1 (may raise
// intNetEndRow for jump tags and step-ladder networks); its IL lines go to
// strILLines from intInstCount on.
void AnalyseNetwork(Editor& ed);
// Empties every column of work rows 0..intNetRows-1.
void ClearParseCells(Editor& ed);
// Copies grid rows first..endRow-1 into the work grid from work column
// firstWorkCol and grid column firstGridCol on; endRow grows when the
// network continues behind jump tags.
void CopyNetworkToParseCells(Editor& ed, int first, int16_t& endRow, int firstWorkCol, int firstGridCol);
// Reduces, checks and emits the network that stands in the work grid.
void ReduceAndEmitNetwork(Editor& ed);
// Link codes, then the branch and combine flags of every cell with a kind.
void MarkBranchesAndCombines(Editor& ed);
// True when the network's links are sound (no open circuit, no broken
// vertical link).
bool CheckNetworkLinks(Editor& ed);

// --- Step-ladder networks ---

void CollectStlContacts(Editor& ed);
void EmitStlContacts(Editor& ed);
void AnalyseStlNetwork(Editor& ed);
// True with intStlBranchCol set when row 0 branches right after its STL
// contacts.
bool FindStlBranchColumn(Editor& ed);

// --- Series and parallel reduction ---

// Appends the continuation of a wrapped row of a step-ladder network.
void FollowJumpTag(Editor& ed, int tagCol, int gridRow, int& workCol, int workRow);
void AppendContinuationRow(Editor& ed, int fromCol, int gridRow, int& workCol, int workRow);
void LinkBusBarRows(Editor& ed);
void LinkOutputRows(Editor& ed);
void ComputeLinkCodes(Editor& ed);
bool FindBranchPartner(Editor& ed, int col, int row, int& partner);
bool FindCombinePartner(Editor& ed, int col, int row, int& partner);
void ReduceNetwork(Editor& ed);
int FindCombineColumn(Editor& ed, int col, int row);
int FindBranchColumn(Editor& ed, int col, int row);
int ElementRowAbove(Editor& ed, int col, int row);

// INV placement (error 18).
void CheckInvAtBusBar(Editor& ed);
void CheckInvInParallelBlocks(Editor& ed);

// --- Block emission ---

void EmitNetwork(Editor& ed);
void FlattenBlocks(Editor& ed);
void EmitSerialBlock(Editor& ed, const QString& number);
void EmitParallelBlock(Editor& ed, const QString& number);
void EmitOutSerialBlock(Editor& ed, const QString& number);
void EmitOutParallelBlock(Editor& ed, const QString& number);
// True when the function box may stand without a condition contact; else
// the error has been reported and the result is false.
bool CheckUnconditionedOutput(Editor& ed, const QString& text);
// True when the instruction must not have a condition contact in front.
bool IsConditionFreeInstruction(Editor& ed, const QString& text);
// The level stack of output parallel blocks; a push beyond the last level
// reports a network too large and gives false.
bool PushMpsLevel(Editor& ed, int16_t value);
void SetMpsOpen(Editor& ed);
int16_t GetMpsLevel(const Editor& ed);
void PopMpsLevel(Editor& ed);

// --- Element classes of the work grid ---

// Inline: the reduction asks them for every cell it looks at.
inline bool IsContactLike(int16_t kind) {
  switch (kind) {
    case 'A': case 'B': case 'P': case 'F': case kKindSB: case kKindPB: case kKindCompare: return true;
    default: return false;
  }
}
inline bool IsOutputLike(int16_t kind) {
  return kind == 'O' || kind == 'U' || kind == kKindOSB || kind == kKindOPB;
}
inline bool IsElement(int16_t kind) { return IsContactLike(kind) || IsOutputLike(kind) || kind == 'I'; }

// Records the instruction number about to be emitted for a grid cell.
void RecordCell(Editor& ed, int gridCol, int gridRow);

// Copies one grid contact cell (a compare-contact head takes its compare
// text, its continuation cells become lines) or one output cell into a work
// cell, with the grid row and column it came from.
void CopyGridCell(Editor& ed, typParseCell& cell, int column, int row);
void CopyOutputCell(typParseCell& cell, const typLadderRow& out, int row);
