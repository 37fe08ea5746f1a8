// Jump tags, the editing side: numbering of pairs, making a pair, the
// letters "J"/"j" re-derived from column 9 of the tag row, the chain of
// segments, whole-pair checks of an area and the renumbering of pasted
// pairs. The geometry queries (IsJumpTagCell, IsJumpTagRow,
// WrappedNetworkStart, WrappedNetworkEnd, BranchBlockTop/Bottom) are in
// jumptags.h.
#pragma once

#include <cstdint>

#include "editor/core/jumptags.h"

struct Editor;

// The counter's value (intNextJumpTagNo); the counter then goes up by 1.
int16_t NextJumpTagNo(Editor& ed);
// After a project was read: the counter rises to the highest tag number in
// the output cells of rows 0..intLadderLength-1, + 1.
void InitJumpTagCounter(Editor& ed);
// Makes one pair: the output cell of row gets "J" (connected) or "j" with a
// new number, the contact cell (column, row + offset) the same letter and
// number. Nothing when either cell lies outside the grid.
void PutJumpTagCell(Editor& ed, int16_t row, int16_t offset, bool connected, int16_t column);
// Re-derives the letter of the pair whose tag is in the row's output cell.
void RefreshJumpTagKind(Editor& ed, int16_t row);
// RefreshJumpTagKind for rows from..to; to -1 means intLadderLength; to is
// capped at intLadderLength.
void RefreshJumpTagKinds(Editor& ed, int16_t fromRow, int16_t toRow);
// After a contact was entered: RefreshJumpTagKind(row) when column is 9.
void RefreshJumpTagKindAfterEntry(Editor& ed, int16_t column, int16_t row);
// Following the pairs of row's tag down from the row after fromRow: the
// first row of the last segment that continues row; row when the chain
// breaks.
int16_t LastSegmentRow(const Editor& ed, int16_t row, int16_t fromRow);
// True when every tag and continuation of rows from..to has its partner in
// those rows.
bool JumpTagPairsInside(const Editor& ed, int16_t fromRow, int16_t toRow);
// After rows or a block were pasted: gives the pasted pairs fresh numbers
// and removes halves left alone; then refreshes the letters.
void RenumberPastedJumpTags(Editor& ed, int16_t firstCol, int16_t firstRow, int16_t lastCol, int16_t lastRow);
// A click on a continuation cell in column 0 moves the cursor one cell right.
void SkipJumpTagCell(Editor& ed, int16_t& cell);
