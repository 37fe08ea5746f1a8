// Network analysis: copying a network into the work grid, the link checks
// and the order of reduction and emission.
#include "editor/core/editor.h"
#include "editor/core/comparecontact.h"
#include "editor/core/ladder.h"
#include "editor/core/textids.h"
#include "editor/translate/errors.h"
#include "editor/translate/network.h"
#include "editor/translate/parsework.h"
#include "editor/translate/translate.h"
#include "editor/translate/translatestate.h"
#include "platform/messagebox.h"
#include "platform/vb.h"

namespace {

// Code of an output whose row goes on elsewhere, and of the first cell of a row that takes up such
// a continuation.
constexpr int16_t kJ = 'J';

}  // namespace

// Keeps the grid position in the work cell, so that an error found later can point back at the
// ladder. The head of a compare contact carries the text of the whole compare and its links; the
// cells it spans become 'H' and get neither, so they rely on ClearParseCells having emptied the
// work cell.
void CopyGridCell(Editor& ed, typParseCell& cell, int c, int r) {
  const typLadderCell& g = ed.ladder.udtContactCells[c][r];
  cell.gridRow = static_cast<int16_t>(r);
  cell.gridCol = static_cast<int16_t>(c);
  if (g.code == kCellCompareHead) {
    cell.kind = g.code;
    cell.upLink = g.upLink;
    cell.downLink = g.downLink;
    cell.operand = CompareContactText(ed, c, r);
  } else if (g.code >= kCellCompareFirst && g.code <= kCellCompareLast) {
    cell.kind = 'H';
  } else {
    cell.kind = g.code;
    cell.upLink = g.upLink;
    cell.downLink = g.downLink;
    cell.operand = g.component.trimmed();
  }
}

void CopyOutputCell(typParseCell& cell, const typLadderRow& g, int r) {
  cell.gridRow = static_cast<int16_t>(r);
  cell.gridCol = 10;
  cell.kind = g.code;
  cell.upLink = g.upLink;
  cell.downLink = g.downLink;
  // Blanks only: a net comment's line break (a comment whose first line is
  // empty starts with it) is part of its text.
  cell.operand = vb::Trim(g.operand);
  cell.second = g.instruction.trimmed();
}

namespace {

// Moves an output cell within a work row, leaving blank lines between.
void MoveOutputCell(ParseWork& w, int row, int from, int to) {
  // The callers move an output to the right or leave it in place. From 10 to 12, the output lands
  // in column 12 and columns 10 and 11 become blank lines, which keep the row connected.
  if (from == to) return;
  w.Cell(to, row) = w.Cell(from, row);
  const int lo = std::min(from, to), hi = std::max(from, to);
  for (int k = lo; k < hi; ++k) w.Cell(k, row) = w.blankLine;
}

// --- Link checks ---

void LinkError(Editor& ed, int16_t code, int text, int style, const typParseCell& cell) {
  RaiseParseErrorAt(ed, code, text, style, cell);
}

// Reads the link codes, so ComputeLinkCodes must have run. The left pass skips column 0, which has
// no column before it, and the right pass stops short of the output column. The first error ends
// the check.
bool CheckOpenCircuits(Editor& ed) {
  TranslateState& t = ed.translate;
  ParseWork& w = Work(ed);
  if (w.Cell(0, 0).kind == 0) {
    RaiseParseError(ed, 14, kTextLadderErrorFirstRow, msgbox::Exclamation, 0, t.intNetStartRow);
    return false;
  }
  for (int r = 0; r < t.intNetRows; ++r) {
    for (int c = 1; c <= t.intNetOcfCol; ++c) {
      const typParseCell& cell = w.Cell(c, r);
      if (cell.kind == 0) continue;
      if (cell.leftCode == 4) { LinkError(ed, 1, kTextLadderErrorOpenCircuit, msgbox::Exclamation, cell); return false; }
      if (cell.leftCode == 5) { LinkError(ed, 2, kTextLadderErrorLeftComponent, msgbox::Exclamation, cell); return false; }
    }
  }
  for (int r = 0; r < t.intNetRows; ++r) {
    for (int c = 0; c < t.intNetOcfCol; ++c) {
      const typParseCell& cell = w.Cell(c, r);
      if (cell.kind == 0) continue;
      if (cell.rightCode == 4) { LinkError(ed, 1, kTextLadderErrorOpenCircuit, msgbox::OKOnly, cell); return false; }
      if (cell.rightCode == 6) { LinkError(ed, 3, kTextLadderErrorRightComponent, msgbox::Exclamation, cell); return false; }
    }
  }
  return true;
}

// Returns false just for the errors that end the check. A branch flag that disagrees with the code
// raises its error but returns true, and the scan goes on to the next cells.
bool CheckLeftLinkCode(Editor& ed, int c, int r) {
  ParseWork& w = Work(ed);
  const typParseCell& cell = w.Cell(c, r);
  switch (cell.leftCode) {
    case 1: case 3:
      if (!cell.branchFlag) LinkError(ed, 12901, kTextErrorBranchBusBar, msgbox::OKOnly, cell);
      return true;
    // From column 1 on, CheckOpenCircuits has already turned these codes away.
    case 4: case 5:
      return true;
    // The partner is the element higher up in the column to the left. The vertical line has to
    // serve a branch at this cell or a combine at that element; if it serves neither, it is an
    // error. This case and the next read column c - 1, so they need a column to the left.
    case 7: {
      const int above = ElementRowAbove(ed, c - 1, r);
      if (above < 0) { LinkError(ed, 1, kTextLadderErrorOpenCircuit, msgbox::OKOnly, cell); return false; }
      if (!cell.branchFlag && !w.Cell(c - 1, above).combineFlag) {
        LinkError(ed, 6, kTextLadderErrorVerticalLine, msgbox::Exclamation, cell);
        return false;
      }
      return true;
    }
    case 9: case 11:
      if (!cell.branchFlag && !w.Cell(c - 1, r).combineFlag) {
        LinkError(ed, 6, kTextLadderErrorVerticalLine, msgbox::Exclamation, cell);
        return false;
      }
      return true;
    default:  // 0, 2, 6, 8, 10: no line goes down at the left edge
      if (cell.branchFlag) LinkError(ed, 12900, kTextErrorBranch, msgbox::OKOnly, cell);
      return true;
  }
}

// Mirror of CheckLeftLinkCode: the combine flag belongs to this cell and the branch flag to the
// neighbour in column c + 1.
bool CheckRightLinkCode(Editor& ed, int c, int r) {
  ParseWork& w = Work(ed);
  const typParseCell& cell = w.Cell(c, r);
  switch (cell.rightCode) {
    case 1: case 3:
      if (!cell.combineFlag) LinkError(ed, 12903, kTextErrorBranchBusBar, msgbox::OKOnly, cell);
      return true;
    case 4: case 6:
      return true;
    case 7: case 11: {
      const typParseCell& right = w.Cell(c + 1, r);
      if (!right.branchFlag && !cell.combineFlag) {
        // The error is placed at the right neighbour's column but in this cell's row.
        RaiseParseError(ed, 6, kTextLadderErrorVerticalLine, msgbox::Exclamation, right.gridCol, cell.gridRow);
        return false;
      }
      return true;
    }
    case 10: {
      const int above = ElementRowAbove(ed, c + 1, r);
      if (above < 0) { LinkError(ed, 1, kTextLadderErrorOpenCircuit, msgbox::OKOnly, cell); return false; }
      if (!cell.combineFlag && !w.Cell(c + 1, above).branchFlag) {
        LinkError(ed, 6, kTextLadderErrorVerticalLine, msgbox::Exclamation, cell);
        return false;
      }
      return true;
    }
    default:  // 0, 2, 5, 8, 9: no line goes down at the right edge
      if (cell.combineFlag) LinkError(ed, 12902, kTextErrorBranch, msgbox::OKOnly, cell);
      return true;
  }
}

bool CheckVerticalLinks(Editor& ed) {
  TranslateState& t = ed.translate;
  ParseWork& w = Work(ed);
  for (int r = 0; r < t.intNetRows; ++r) {
    for (int c = 0; c <= t.intNetOcfCol; ++c) {
      if (w.Cell(c, r).kind == 0) continue;
      if (!CheckLeftLinkCode(ed, c, r)) return false;
      if (!CheckRightLinkCode(ed, c, r)) return false;
    }
  }
  return true;
}

}  // namespace

// Notes the current instruction count for a grid cell, row by row in one flat array. Positions
// outside the array are ignored.
void RecordCell(Editor& ed, int gridCol, int gridRow) {
  TranslateState& t = ed.translate;
  if (gridCol < 0 || gridCol >= kCellStepColumns || gridRow < 0 || gridRow >= t.intCellStepRows) return;
  t.intCellStep[gridRow * kCellStepColumns + gridCol] = t.intInstCount;
}

// Needs intNetStartRow, intNetEndRow and intNetRows set beforehand. The copy takes intNetEndRow by
// reference and moves it on when the network continues further down.
void AnalyseNetwork(Editor& ed) {
  TranslateState& t = ed.translate;
  ClearParseCells(ed);
  CopyNetworkToParseCells(ed, t.intNetStartRow, t.intNetEndRow, 0, 0);
  ParseWork& w = Work(ed);
  // Must come before the error return, because the next ClearParseCells goes by this width. After
  // an error or overflow the width reached is not known, so the full width is noted.
  w.NoteColumnsUsed(t.blnParseError || w.overflow ? kParseColumns : t.intNetOcfCol + 1);
  if (t.blnParseError) {
    GotoLadderCell(ed, t.intErrCol, t.intErrRow);
    return;
  }
  CollectStlContacts(ed);
  if (t.blnParseError) return;
  if (t.blnStlNetwork) {
    EmitStlContacts(ed);
    AnalyseStlNetwork(ed);
  } else {
    ReduceAndEmitNetwork(ed);
  }
}

void ClearParseCells(Editor& ed) {
  ParseWork& w = Work(ed);
  // A network taller than the work grid is clamped here and refused by CopyNetworkToParseCells
  // when it reaches row kParseRows.
  const int rows = std::clamp<int>(ed.translate.intNetRows, 0, kParseRows);
  // Only the columns an earlier network may have written; each cell takes a
  // fresh one by move (its texts are swapped out, not copied).
  const int cols = std::clamp(w.dirtyCols, 0, kParseColumns);
  for (int r = 0; r < rows; ++r) {
    const auto row = w.udtParseCells.begin() + r * kParseColumns;
    for (auto it = row; it != row + cols; ++it) *it = typParseCell{};
  }
}

// Copies grid rows from first up to, but not including, endRow into the work grid, starting at
// firstWorkCol, and lines up the outputs in column intNetOcfCol. Wrapped rows are joined on the
// right, and endRow grows to take in the rows they use.
void CopyNetworkToParseCells(Editor& ed, int first, int16_t& endRow, int firstWorkCol, int firstGridCol) {
  TranslateState& t = ed.translate;
  ParseWork& w = Work(ed);
  if (!IsLadderRow(first)) return;
  const bool stlFirst = ed.ladder.udtContactCells[0][first].code == 'S';
  int tagCol = 0;
  while (tagCol < kLadderColumns && ed.ladder.udtContactCells[tagCol][first].code == 'S') ++tagCol;

  t.intNetOcfCol = 10;
  // The loop keeps to the end it was given, because endRow itself is raised inside it.
  const int endOnEntry = endRow;
  const int contacts = kLadderColumns - firstGridCol;
  const int kEnd = firstWorkCol + contacts;  // the work column after the contacts
  bool continues = false;
  for (int r = first; r < endOnEntry; ++r) {
    const int row = r - first;
    if (!IsLadderRow(r) || row >= kParseRows) { RaiseTooBig(ed, 10, t.intNetStartRow); return; }
    // The output goes into column kEnd or further right, so kEnd itself must still be a column of
    // the work grid.
    if (kEnd >= kParseColumns) { RaiseTooBig(ed, 10, t.intNetStartRow); return; }
    for (int c = firstGridCol; c < kLadderColumns; ++c) CopyGridCell(ed, w.Cell(firstWorkCol + c - firstGridCol, row), c, r);
    if (kEnd > t.intNetOcfCol) t.intNetOcfCol = static_cast<int16_t>(kEnd);
    const typLadderRow& out = ed.ladder.udtOcfCells[r];
    CopyOutputCell(w.Cell(t.intNetOcfCol, row), out, r);
    // An earlier wrapped row may have pushed the output column out. With kEnd 10 and the output in
    // column 19, columns 10 to 18 are filled with blank lines.
    for (int k = kEnd; k < t.intNetOcfCol; ++k) w.Cell(k, row) = w.blankLine;

    if (out.code != kJ) continue;
    if (!stlFirst) {
      continues = true;
      continue;
    }
    // A step-ladder network: the wrapped row's continuation joins this work row.
    ++endRow;
    // FollowJumpTag takes kOut by reference; afterwards it is the column of this row's output.
    int kOut = kEnd;
    FollowJumpTag(ed, tagCol, r, kOut, row);
    if (t.blnParseError) return;
    if (kOut > t.intNetOcfCol) {
      // This row is now the widest, so the outputs of the rows above move out to its column.
      for (int above = 0; above < row; ++above) MoveOutputCell(w, above, t.intNetOcfCol, kOut);
      t.intNetOcfCol = static_cast<int16_t>(kOut);
    } else {
      MoveOutputCell(w, row, kOut, t.intNetOcfCol);
    }
  }
  if (w.overflow) { RaiseTooBig(ed, 10, t.intNetStartRow); return; }
  if (!continues) return;

  // The rows continue in the next segment: the first later row that begins
  // with "J" starts it, as high as the first block.
  const int last = std::min<int>(ed.ladder.intLadderLength, kLadderRows) - 1;
  for (int g = endOnEntry; g <= last; ++g) {
    if (ed.ladder.udtContactCells[0][g].code != kJ) continue;
    // With a first block of rows 4 to 6, endOnEntry is 7; a continuation starting at row 12 then
    // ends before row 15.
    endRow = static_cast<int16_t>(g + (endOnEntry - first));
    // Grid column 0 holds the "J", so copying starts at column 1. The call repeats itself if this
    // segment continues too, searching from its own end downwards.
    CopyNetworkToParseCells(ed, g, endRow, kEnd, 1);
    return;
  }
}

// The rows are linked before the marks are set, and the checks read those marks. Nothing is
// emitted once an error is known.
void ReduceAndEmitNetwork(Editor& ed) {
  TranslateState& t = ed.translate;
  LinkBusBarRows(ed);
  LinkOutputRows(ed);
  MarkBranchesAndCombines(ed);
  if (!CheckNetworkLinks(ed)) {
    GotoLadderCell(ed, t.intErrCol, t.intErrRow);
    return;
  }
  CheckInvAtBusBar(ed);
  ReduceNetwork(ed);
  CheckInvInParallelBlocks(ed);
  // The three steps above hand back no result here, so their errors show in blnParseError.
  if (t.blnParseError) {
    GotoLadderCell(ed, t.intErrCol, t.intErrRow);
    return;
  }
  EmitNetwork(ed);
  if (t.blnParseError) GotoLadderCell(ed, t.intErrCol, t.intErrRow);
}

// Computes the link codes, then sets flags and partners. Flags are set to -1 but not cleared here,
// so the cells must come fresh from ClearParseCells.
void MarkBranchesAndCombines(Editor& ed) {
  TranslateState& t = ed.translate;
  ParseWork& w = Work(ed);
  ComputeLinkCodes(ed);
  for (int r = 0; r < t.intNetRows; ++r) {
    for (int c = 0; c <= t.intNetOcfCol; ++c) {
      typParseCell& cell = w.Cell(c, r);
      if (cell.kind == 0) continue;
      int partner = 0;
      if (FindBranchPartner(ed, c, r, partner)) {
        cell.branchFlag = -1;
        cell.branchPartner = static_cast<int16_t>(partner);
      }
      if (FindCombinePartner(ed, c, r, partner)) {
        cell.combineFlag = -1;
        cell.combinePartner = static_cast<int16_t>(partner);
      }
    }
  }
}

bool CheckNetworkLinks(Editor& ed) {
  // Goes first because the vertical check passes over the open-circuit codes without an error.
  if (!CheckOpenCircuits(ed)) return false;
  if (!CheckVerticalLinks(ed)) return false;
  return true;
}
