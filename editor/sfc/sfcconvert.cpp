/*
 * Brings the ladder in line with the edited chart, keeping rows that already match it and
 * inserting the others. ConvertSfcToLadder runs the checks, then the renames and clean-ups, then
 * one pass over the cells, and last closes open step blocks with RET rows. For a state cell the
 * pass finds or inserts the step row, then writes the transitions, branches and junctions found at
 * the bottom of its column. The functions share SfcState: intFoundLine carries a search result,
 * intStepEndLine the end of the step block reached, intSfcStateRow the step rows. Insertions and
 * deletions move rows, so the order of the steps matters.
 */
#include "editor/sfc/sfcconvert.h"

#include <algorithm>

#include "editor/core/editor.h"
#include "editor/core/gridcells.h"
#include "editor/core/jumptags.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/editing/insertmode.h"
#include "editor/editing/undokinds.h"
#include "editor/files/document.h"
#include "editor/files/roles.h"
#include "editor/sfc/construct.h"
#include "editor/sfc/sfcchart.h"
#include "editor/sfc/sfcedit.h"
#include "editor/sfc/sfcladder.h"
#include "editor/sfc/sfcrename.h"
#include "editor/sfc/sfcstate.h"
#include "editor/translate/stepladder.h"
#include "editor/translate/translate.h"
#include "platform/messagebox.h"

namespace {

constexpr int kRowPlacedRows = 8193;

bool IsRetOutput(const Editor& ed, int row) { return row >= 0 && StepOcf(ed, row).instruction == QLatin1String("RET"); }

// Both range tests rely on the left, middle and right codes of a branch or junction lying in that
// order with no other code between them.
bool IsTop(int32_t code) { return code >= conBranchTopL && code <= conBranchTopR; }
bool IsBottom(int32_t code) { return code >= conBranchBottomL && code <= conBranchBottomR; }

int AfterNetwork(const Editor& ed, int row) { return NetworkEndRow(ed, row) + 1; }

void Warn(int text) { ShowMessage(GetResText(text), msgbox::Exclamation); }

// A cell of the chart was found faulty: the cursor goes there, then the
// message.
void ShowFault(Editor& ed, int col, int row, int text) {
  ShowSfcCell(ed.sfc, col, row);
  Warn(text);
}

// The row that holds a column's state going down from the bottom cell:
// from row down while the cell has no connector and the cell below is a
// vertical line.
int BottomRow(const SfcState& s, int col, int row) {
  // A connector stops the search, because the branch or junction drawn there decides how the flow
  // goes on. A state in row 2 with plain lines in rows 3 and 4 gives 4; with a connector on row 3
  // it gives 3.
  int b = row;
  while (b + 1 < kSfcGridRows && s.Cell(col, b).SelConnector == 0 && s.Cell(col, b).SimConnector == 0 &&
         s.Cell(col, b + 1).Kind == kSfcVLine)
    ++b;
  return b;
}

// A new row at `row` that would go onto or right after a RET row joins
// that step block: the RET row goes (the last pass closes the block where
// it then ends; a RET turned into a "NOP" row would stay in the block as a
// row that the translation refuses). `row` follows the rows. True when a
// RET row went.
bool JoinBlockAtRet(Editor& ed, int& row) {
  // When the RET is on `row` itself, its deletion leaves `row` at the freed place; when it is just
  // above, the rows close up and `row` has to be reduced by one. With a RET on row 7, a call with
  // 7 and a call with 8 both end with 7.
  if (IsRetOutput(ed, row)) {
    DeleteLadderRow(ed, row);
    return true;
  }
  if (row > 0 && IsRetOutput(ed, row - 1)) {
    DeleteLadderRow(ed, row - 1);
    --row;
    return true;
  }
  return false;
}

// ---- writing transitions ----------------------------------------------------

// Inserts a transition row of the state's network; returns its row (-1
// when nothing was written).
int InsertTransitionRow(Editor& ed, int stateRow, const QString& target, bool reset, const QString& hint) {
  if (!IsWritableStateName(target)) return -1;
  SfcState& s = ed.sfc;
  s.intBlockFirstLine = static_cast<int16_t>(stateRow);
  s.intBlockLastLine = NetworkEndRow(ed, stateRow);
  const int first = s.intBlockFirstLine, last = s.intBlockLastLine;
  // Without a usable hint the new row goes to the end of the network. For a network on rows 4 to 6
  // that is row 7, or row 6 when row 6 holds the RET, which has to stay last in its block.
  int p = last;
  // The hint is the target written for the branch further left. Placing the new row below that
  // output keeps the outputs in the order of the chart's branches; when the last row already names
  // the hint, the end of the network is that place.
  if (!hint.isEmpty() && StepOcf(ed, last).operand != hint) {
    int h = -1;
    for (int r = first; r <= last && h < 0; ++r)
      if (StepOcf(ed, r).operand == hint) h = r;
    if (h >= 0) {
      // The first upward link from column 1 on shows where the hint's row hangs on the network.
      // The walk then goes up that column to a cell with a code, and BranchBlockBottom gives the
      // last row of the block found there.
      int col = -1;
      for (int c = 1; c < kLadderColumns && col < 0; ++c)
        if (GridCellAt(ed, c, h)->upLink != 0) col = c;
      if (col >= 0) {
        int r = h;
        while (r > first && GridCellAt(ed, col, r)->code == 0) --r;
        p = BranchBlockBottom(ed, col, r);
      } else {
        // The hint's output hangs on the output column only (a parallel
        // output): the new row follows it.
        p = h;
      }
    }
  }
  if (!IsRetOutput(ed, p)) ++p;
  if (!InsertLadderRow(ed, p)) return -1;
  // The row hangs on column 1 of the network's first row, right of the step contact, so it forms a
  // path of its own with its own condition.
  PutVerticalLink(ed, 1, first, p);
  PutOpenContact(ed, 1, p);
  PutHLine(ed, 2, p);
  // The reset form is tested first. A target in the same sequence gets a SET, one outside it an
  // OUT coil.
  if (reset) PutRstOutput(ed, p, target);
  else if (IsStateInSequence(s, target)) PutSetOutput(ed, p, target);
  else PutOutCoil(ed, p, target);
  return p;
}

// An output hung below the tracker row by a link in the output column.
void AppendParallelOutput(Editor& ed, int tracker, const QString& target, bool reset) {
  // The link in the output column makes the new output depend on the same conditions as the
  // tracker row. A target that is not reset gets a SET here in every case; the sequence test of
  // InsertTransitionRow is not made.
  if (!IsWritableStateName(target) || !InsertLadderRow(ed, tracker + 1)) return;
  PutVerticalLink(ed, kOutputColumn, tracker, tracker + 1);
  if (reset) PutRstOutput(ed, tracker + 1, target);
  else PutSetOutput(ed, tracker + 1, target);
}

// Follows the line below the bottom cell to its target and inserts a transition row unless the
// network already has one with the same target and the same reset flag. A flow into a simultaneous
// junction writes nothing, because WriteSimultaneousJunction sets that target from all joined
// states together.
void WriteSingleTransition(Editor& ed, int stateRow, int col, int bottom) {
  SfcState& s = ed.sfc;
  int y = bottom + 1;
  while (y < kSfcGridRows && s.Cell(col, y).Kind == kSfcVLine) {
    // The junction row sets that target.
    if (IsBottom(s.Cell(col, y).SimConnector)) return;
    ++y;
  }
  int x = col;
  // An empty cell means that the flow turns aside on the row above, so the target is looked for
  // further left along the selective line.
  if (s.Cell(col, y).Kind == kSfcEmpty) {
    if (s.Cell(col, y - 1).SimConnector != 0) return;
    while (x > 0 && s.Cell(x, y - 1).SelConnector != conBranchTopL && s.Cell(x, y - 1).SelConnector != 0) --x;
  }
  // GetTailName overwrites tc and tr with the cell where its walk ended; the kind of that cell
  // tells whether the target is reset.
  int tc = x, tr = y;
  const QString target = GetTailName(s, tc, tr, true, false);
  if (!IsWritableStateName(target)) return;
  const bool reset = s.Cell(tc, tr).Kind == kSfcReset;
  if (!FindTransitionRow(ed, stateRow, target, reset)) InsertTransitionRow(ed, stateRow, target, reset, QString());
}

// Returns the columns the branch covered.
int WriteSimultaneousBranch(Editor& ed, int stateRow, int col, int bottom) {
  // tracker is the row of the branch's latest output, and further targets are hung below it so
  // that all share one transition condition. A branch over columns 2 to 4 returns 3; a cell that
  // is not a left end returns 0.
  SfcState& s = ed.sfc;
  if (s.Cell(col, bottom).SimConnector != conBranchTopL) return 0;
  int tracker = stateRow;
  int x = col;
  for (; x < s.intSfcCols; ++x) {
    const int32_t sim = s.Cell(x, bottom).SimConnector;
    if (!IsTop(sim)) break;
    const typSfcCell& below = s.Cell(x, bottom + 1);
    QString target;
    bool reset = false;
    if (below.Kind == kSfcJump || below.Kind == kSfcReset) {
      target = SfcStateName(below.StateNo);
      reset = below.Kind == kSfcReset;
    } else if (below.Kind == kSfcState || below.Kind == kSfcVLine) {
      int tc = x, tr = bottom + 1;
      target = GetTailName(s, tc, tr, true, false);
      reset = s.Cell(tc, tr).Kind == kSfcReset;
    }
    if (IsWritableStateName(target)) {
      const int network = stateRow;
      if (FindTransitionRow(ed, network, target, reset)) {
        // FindTransitionRow leaves the row it found in intFoundLine. The following columns then
        // hang on this existing output and so take over its conditions.
        tracker = s.intFoundLine;
      } else if (x == col) {
        // The leftmost branch writes the transition row; a neighbour whose
        // output is there already gets this output beside it.
        const int sibling = FindSiblingTransitionRow(ed, network, col, bottom);
        if (sibling < 0) {
          const int row = InsertTransitionRow(ed, network, target, reset, QString());
          if (row >= 0) tracker = row;
        } else {
          AppendParallelOutput(ed, sibling, target, reset);
          tracker = sibling + 1;
        }
      } else {
        AppendParallelOutput(ed, tracker, target, reset);
        ++tracker;
      }
    }
    if (sim == conBranchTopR) {
      ++x;
      break;
    }
  }
  return x - col;
}

// Gives each way of the branch a transition row of its own, whereas the ways of a simultaneous
// branch share one condition. A way that begins with a simultaneous branch is handed to
// WriteSimultaneousBranch and its columns are skipped together.
void WriteSelectiveBranch(Editor& ed, int stateRow, int col, int bottom) {
  SfcState& s = ed.sfc;
  if (s.Cell(col, bottom).SelConnector != conBranchTopL) return;
  QString previous;
  int x = col;
  while (x < s.intSfcCols) {
    const typSfcCell& cell = s.Cell(x, bottom);
    const int32_t sel = cell.SelConnector;
    if (!IsTop(sel)) break;
    if (cell.SimConnector != 0) {
      // The result is 0 for a cell that is not the left end of a simultaneous branch; the minimum
      // of 1 keeps the loop moving.
      const int covered = std::max(1, WriteSimultaneousBranch(ed, stateRow, x, bottom));
      bool end = false;
      // The selective line may end over a column that the nested branch covered. If columns 1 and
      // 2 were covered and column 2 carries the right end, the loop stops there instead of going
      // on at column 3.
      for (int k = x; k < x + covered; ++k) end = end || s.Cell(k, bottom).SelConnector == conBranchTopR;
      x += covered;
      if (end) break;
      continue;
    }
    const typSfcCell& below = s.Cell(x, bottom + 1);
    QString target, hint;
    bool reset = false;
    if (below.Kind == kSfcState) {
      target = SfcStateName(below.StateNo);
      // Only a state directly below passes the hint on. Jumps, resets and ways that go on as a
      // line get their row at the end of the network.
      hint = previous;
    } else if (below.Kind == kSfcJump || below.Kind == kSfcReset) {
      target = SfcStateName(below.StateNo);
      reset = below.Kind == kSfcReset;
    } else if (below.Kind == kSfcVLine) {
      int tc = x, tr = bottom + 1;
      target = GetTailName(s, tc, tr, true, false);
      reset = s.Cell(tc, tr).Kind == kSfcReset;
    }
    if (IsWritableStateName(target) && !FindTransitionRow(ed, stateRow, target, reset))
      InsertTransitionRow(ed, stateRow, target, reset, hint);
    if (!target.isEmpty()) previous = target;
    ++x;
    if (sel == conBranchTopR) break;
  }
}

// The ladder row after the last network of the states that a simultaneous
// junction joins; -1 when none of them has a step row.
int JunctionInsertRow(Editor& ed, int col, int row) {
  // Joined states whose networks end on rows 5 and 9 give 10, so the junction row comes after all
  // of them.
  int best = -1;
  for (const QString& head : SimJunctionHeads(ed.sfc, col, row)) {
    const int r = StepRowOf(ed.sfc, SfcStateNumber(head));
    if (r >= 0) best = std::max(best, AfterNetwork(ed, r));
  }
  return best;
}

// Writes one row with the step contacts of the joined states in series and the SET of the common
// target. Only the left end of the junction acts, so the calls from the other joined states add no
// second row. A matching row that already exists is corrected in place and keeps its other
// conditions.
void WriteSimultaneousJunction(Editor& ed, int col, int bottom) {
  SfcState& s = ed.sfc;
  const typSfcCell& cell = s.Cell(col, bottom);
  if (cell.SimConnector != conBranchBottomL) return;
  // headTest is true when a selective junction lies on this cell or at the first selective
  // connector further down the line. Both comparisons rely on the junction codes being greater
  // than the branch codes.
  bool headTest = cell.SelConnector >= conBranchBottomL;
  if (!headTest) {
    int y = bottom + 1;
    while (y < kSfcGridRows && s.Cell(col, y).Kind == kSfcVLine && s.Cell(col, y).SelConnector == 0) ++y;
    headTest = s.Cell(col, y).SelConnector > conBranchTopR;
  }
  // Where the junction runs into a selective one, the flow goes on below the left end of the
  // selective line, so the target is looked up from that column.
  int x = col;
  if (cell.SelConnector != 0)
    while (x > 0 && s.Cell(x, bottom).SelConnector != conBranchBottomL) --x;
  int tc = x, tr = bottom + 1;
  const QString target = GetTailName(s, tc, tr, false, false);
  if (!IsWritableStateName(target)) return;
  const QStringList heads = SimJunctionHeads(s, col, bottom);
  int j = -1;
  if (FindJunctionRow(ed, col, bottom, target, headTest, j)) {
    if (!JunctionRowDiffers(ed, col, bottom, j)) return;
    // Rewritten in place: the old step contacts become lines, then each
    // joined state takes the next line cell from the left.
    if (!RecordAreaUndo(ed, QStringLiteral("O"), 0, static_cast<int16_t>(j), 9, static_cast<int16_t>(j))) return;
    for (int c = 0; c < kLadderColumns; ++c) {
      typLadderCell* lc = GridCellAt(ed, c, j);
      if (lc->code == kCellStep) {
        lc->code = kCellLine;
        lc->component.clear();
      }
    }
    // p is not reset between heads, so the contacts keep the order of the heads and no cell is
    // taken twice. If two heads took columns 0 and 1, the third starts at column 2 and calls
    // InsertComponentSpace when there is no line there.
    int p = 0;
    for (const QString& head : heads) {
      for (; p < kLadderColumns; ++p) {
        if (GridCellAt(ed, p, j)->code != kCellLine && !InsertComponentSpace(ed, static_cast<int16_t>(p),
                                                                              static_cast<int16_t>(j))) {
          ShowMessage(QStringLiteral("More Conditions in Simultaneous Junction! SFC(%1, %2), LAD(%3)")
                          .arg(col)
                          .arg(bottom)
                          .arg(j),
                      msgbox::Exclamation);
          continue;
        }
        if (GridCellAt(ed, p, j)->code != kCellLine) continue;
        PutStepContact(ed, p, j, head);
        ++p;
        break;
      }
    }
    return;
  }
  j = JunctionInsertRow(ed, col, bottom);
  // Reached when no joined state has a step row. The result is then row 0 for the chart's first
  // row and intStepEndLine otherwise.
  if (j < 0) j = GetStateInsertRow(ed, col, bottom, false);
  JoinBlockAtRet(ed, j);
  if (!InsertLadderRow(ed, j)) return;
  if (j < static_cast<int>(s.blnRowPlaced.size())) s.blnRowPlaced[static_cast<size_t>(j)] = true;
  int c = 0;
  for (const QString& head : heads) {
    // The last column is kept back, so that the open contact after the step contacts still has a
    // place.
    if (c >= kLadderColumns - 1) break;
    PutStepContact(ed, c++, j, head);
  }
  PutOpenContact(ed, c, j);
  PutHLine(ed, c + 1, j);
  PutSetOutput(ed, j, target);
}

// The flow goes on below the left end of the junction, so the walk moves there first, but the row
// is written into the network of the calling state. Three states joined over columns 1 to 3 thus
// each get a transition of their own to the same target.
void WriteSelectiveJunction(Editor& ed, int stateRow, int col, int bottom) {
  const SfcState& s = ed.sfc;
  if (!IsBottom(s.Cell(col, bottom).SelConnector)) return;
  int x = col;
  while (x > 0 && (s.Cell(x, bottom).SelConnector == conBranchBottom ||
                   s.Cell(x, bottom).SelConnector == conBranchBottomR))
    --x;
  WriteSingleTransition(ed, stateRow, x, bottom);
}

// ---- the cells of the main pass ----------------------------------------------

void PlaceLadderBlock(Editor& ed, int col, int row) {
  SfcState& s = ed.sfc;
  if (row == 0) {
    s.intFoundLine = 0;
  } else {
    // A ladder block starts on the row after the last RET, and intStepEndLine moves on to the next
    // one: with 12 as the last RET row, the block gets row 13. This counts correctly only while
    // the cells are visited from top to bottom.
    s.intFoundLine = static_cast<int16_t>(s.intStepEndLine + 1);
    s.intStepEndLine = static_cast<int16_t>(FindRetRow(ed, s.intFoundLine));
  }
  s.Cell(col, row).LadderRow = s.intFoundLine;
}

// Writes no ladder row; the output towards a jump or reset target comes from the state above it. A
// target without a step row leaves LadderRow as it was.
void BindTargetCell(Editor& ed, int col, int row) {
  typSfcCell& cell = ed.sfc.Cell(col, row);
  const int r = FindStepRow(ed, SfcStateName(cell.StateNo));
  if (r >= 0) cell.LadderRow = static_cast<int16_t>(r);
}

// Finds the state's step row or inserts one, records it, then writes what the bottom cell of the
// column asks for. The row must be in intSfcStateRow before that, because the writers receive it
// from there. A name that cannot be written leaves the cell unconverted.
void ConvertStateCell(Editor& ed, int col, int row) {
  SfcState& s = ed.sfc;
  const int n = s.Cell(col, row).StateNo;
  const QString name = SfcStateName(n);
  if (!IsWritableStateName(name)) return;
  int r = FindStepRow(ed, name);
  if (r < 0) {
    r = GetStateInsertRow(ed, col, row, true);
    const bool joined = r > 0 && JoinBlockAtRet(ed, r);
    // A state that opens a new sequence closes the block above first.
    if (!joined && col == 0 && row > 0 && s.Cell(0, row - 1).Transition == 0 && InsertRetRow(ed, r - 1, r)) ++r;
    if (!InsertLadderRow(ed, r)) return;
    PutStepContact(ed, 0, r, name);
    PutNopRow(ed, 1, r);
  }
  s.Cell(col, row).LadderRow = static_cast<int16_t>(r);
  if (n < kSfcStates) s.intSfcStateRow[static_cast<size_t>(n)] = static_cast<int16_t>(r);

  // Rows inserted above move the state's step row: ask the table each time.
  const auto stepRow = [&] { return n < kSfcStates ? s.intSfcStateRow[static_cast<size_t>(n)] : r; };
  const int b = BottomRow(s, col, row);
  // The tests on both connectors keep one output from being handled twice: WriteSelectiveBranch
  // calls WriteSimultaneousBranch itself, and WriteSimultaneousJunction also covers a selective
  // junction on the same cell.
  const typSfcCell bottom = s.Cell(col, b);
  if (bottom.SelConnector == 0 && bottom.SimConnector == 0 && bottom.Transition != 0)
    WriteSingleTransition(ed, stepRow(), col, b);
  if (bottom.SelConnector == 0) WriteSimultaneousBranch(ed, stepRow(), col, b);
  WriteSelectiveBranch(ed, stepRow(), col, b);
  WriteSimultaneousJunction(ed, col, b);
  if (bottom.SimConnector == 0) WriteSelectiveJunction(ed, stepRow(), col, b);
}

bool AllCellsEmpty(const SfcState& s) {
  for (int r = 0; r < s.intSfcRows; ++r)
    for (int c = 0; c < s.intSfcCols; ++c)
      if (!IsEmptySfcCell(s, c, r)) return false;
  return true;
}

// The answer -1, for a name without a number in the table's range, must stay different from 0,
// which marks an unused state. An operand such as "SUM" begins with S but gives -1 and so is left
// alone.
int StateUse(const SfcState& s, const QString& name) {
  const int n = SfcStateNumber(name);
  return n >= 0 && n < kSfcStates ? s.intSfcStateUse[static_cast<size_t>(n)] : -1;
}

}  // namespace

// ---- the three checks ----------------------------------------------------------

bool IsSfcComplete(Editor& ed) {
  const SfcState& s = ed.sfc;
  for (int r = 0; r < s.intSfcRows; ++r)
    for (int c = 0; c < s.intSfcCols; ++c) {
      const typSfcCell& cell = s.Cell(c, r);
      const auto opens = [](int32_t k) { return k == conBranchTopL || k == conBranchTopR; };
      const auto joins = [](int32_t k) { return k == conBranchBottomL || k == conBranchBottomR; };
      // A branch leads into the row below, so each of its ends needs a cell there. A junction
      // hangs on the bottom of its own cell, so the next test looks at that cell instead.
      if ((opens(cell.SelConnector) || opens(cell.SimConnector)) && s.Cell(c, r + 1).Kind == kSfcEmpty) {
        ShowFault(ed, c, r + 1, kTextSfcNotCompleted);
        return false;
      }
      if ((joins(cell.SelConnector) || joins(cell.SimConnector)) && cell.Kind == kSfcEmpty) {
        ShowFault(ed, c, r, kTextSfcNotCompleted);
        return false;
      }
    }
  return true;
}

// Follows the plain lines down from the left end of a junction until a state or another kind of
// cell ends them. Below a selective junction only a new selective branch is refused; below a
// simultaneous one any simultaneous connector is refused as well.
bool CheckSingleStateAfterJunction(Editor& ed) {
  const SfcState& s = ed.sfc;
  for (int r = 0; r < s.intSfcRows; ++r)
    for (int c = 0; c < s.intSfcCols; ++c) {
      const typSfcCell& cell = s.Cell(c, r);
      const bool sel = cell.SelConnector == conBranchBottomL;
      const bool sim = cell.SimConnector == conBranchBottomL;
      if (!sel && !sim) continue;
      for (int y = r + 1; y < kSfcGridRows; ++y) {
        const typSfcCell& v = s.Cell(c, y);
        if (v.Kind != kSfcVLine) break;
        if (sel && IsTop(v.SelConnector)) {
          ShowFault(ed, c, y, kTextSelectiveJunctionSingleState);
          return false;
        }
        if (sim && (v.SimConnector != 0 || IsTop(v.SelConnector))) {
          ShowFault(ed, c, y, kTextSimultaneousJunctionSingleState);
          return false;
        }
      }
    }
  return true;
}

// Refuses a branch that opens on the lines below the left way of another branch with no state
// between them. A connector of another kind ends the walk without a fault.
bool CheckStateBetweenBranches(Editor& ed) {
  const SfcState& s = ed.sfc;
  for (int r = 0; r <= s.intSfcRows; ++r)
    for (int c = 0; c < s.intSfcCols; ++c) {
      const typSfcCell& cell = s.Cell(c, r);
      if (cell.SelConnector != conBranchTopL && cell.SimConnector != conBranchTopL) continue;
      for (int y = r + 1; y < kSfcGridRows; ++y) {
        const typSfcCell& v = s.Cell(c, y);
        if (v.Kind != kSfcVLine) break;
        if (v.SelConnector == 0 && v.SimConnector == 0) continue;
        if (v.SelConnector == conBranchTopL || v.SimConnector == conBranchTopL) {
          Warn(kTextStateBetweenBranchs);
          return false;
        }
        break;
      }
    }
  return true;
}

// ---- the steps of the conversion ------------------------------------------------

void ClearUnusedStepLadder(Editor& ed) {
  SfcState& s = ed.sfc;
  // Step parts without RET are not in the chart: their states would look
  // unused.
  if (s.intUnterminatedBlocks != 0) {
    Warn(kTextLostRet);
    return;
  }
  MarkStateUse(s);
  // The walk goes upwards, so deleting a network moves only rows that were already looked at.
  for (int r = ed.ladder.intLadderLength - 1; r >= 0; --r) {
    if (HasSimultaneousJunction(ed, r)) {
      bool unused = false;
      for (int c = 0; c < kLadderColumns && !unused; ++c) {
        const typLadderCell* cell = GridCellAt(ed, c, r);
        unused = cell->code == kCellStep && StateUse(s, cell->component) == 0;
      }
      // One unused state makes the junction row a candidate, but a row that the chart still shows
      // as a junction stays.
      if (unused && !IsChartJunctionRow(ed, r)) DeleteNetwork(ed, r);
    } else if (IsStepRow(ed, r) && StateUse(s, GridCellAt(ed, 0, r)->component) == 0) {
      DeleteNetwork(ed, r);
    }
    const typLadderRow& o = StepOcf(ed, r);
    if (o.instruction != QLatin1String("CMT") && o.operand.startsWith(QLatin1Char('S')) &&
        StateUse(s, o.operand) == 0)
      ClearOutputToNop(ed, r);
  }
}

// Clears each state output in a state's network that no way below the state leads to. The row
// table is rebuilt first, because the renames and deletions before this step may have left it
// behind. Only target names are compared, not whether the output sets or resets.
void RemoveStaleTransitions(Editor& ed) {
  SfcState& s = ed.sfc;
  RebuildStateRows(ed);
  for (int r = 0; r < s.intSfcRows; ++r)
    for (int c = 0; c < s.intSfcCols; ++c) {
      const typSfcCell& cell = s.Cell(c, r);
      if (cell.Kind != kSfcState) continue;
      const int stepRow = StepRowOf(s, cell.StateNo);
      if (stepRow < 0) continue;
      const int b = BottomRow(s, c, r);
      const int right = GetBranchRightCol(s, c, b);
      const int end = NetworkEndRow(ed, stepRow);
      for (int u = stepRow; u <= end; ++u) {
        if (!IsRstStateRow(ed, u) && !IsSetStateRow(ed, u) && !IsOutStateRow(ed, u)) continue;
        bool explained = false;
        // A state in column 1 whose branch ends in column 3 is compared with the tails below
        // columns 1, 2 and 3.
        for (int x = c; x <= right && !explained; ++x) {
          int tc = x, tr = b + 1;
          explained = GetTailName(s, tc, tr, false, false) == StepOcf(ed, u).operand;
        }
        if (!explained) ClearOutputToNop(ed, u);
      }
    }
}

// Clears outputs by which a single joined state would enter the target of a simultaneous junction
// alone. That target belongs to the junction row, which needs all joined states.
void RemoveJunctionStateSets(Editor& ed) {
  SfcState& s = ed.sfc;
  for (int r = 0; r < s.intSfcRows; ++r)
    for (int c = 0; c < s.intSfcCols; ++c) {
      if (!IsBottom(s.Cell(c, r).SimConnector)) continue;
      // The head's step row as the ladder holds it now (the chart's own
      // record may be stale after edits).
      const int head = StepRowOf(s, SfcStateNumber(GetHeadName(s, c, r)));
      if (head < 0 || !IsSingleStepRow(ed, head)) continue;
      int tc = c, tr = r + 1;
      const QString target = GetTailName(s, tc, tr, false, false);
      // An empty target would equal the empty operand of other rows and clear them too.
      if (target.isEmpty()) continue;
      const int end = NetworkEndRow(ed, head);
      for (int u = head; u <= end; ++u)
        if (StepOcf(ed, u).operand == target) ClearOutputToNop(ed, u);
    }
}

// The order from top to bottom gives the upper states their step rows before GetStateInsertRow
// looks for the place of the states below.
void ConvertChartCells(Editor& ed) {
  SfcState& s = ed.sfc;
  for (int r = 0; r < s.intSfcRows; ++r)
    for (int c = 0; c < s.intSfcCols; ++c) {
      switch (s.Cell(c, r).Kind) {
        case kSfcLadder: PlaceLadderBlock(ed, c, r); break;
        case kSfcState:
          if (c == 0) SetSequenceRange(s, r);
          ConvertStateCell(ed, c, r);
          break;
        case kSfcJump:
        case kSfcReset: BindTargetCell(ed, c, r); break;
        default: break;
      }
    }
}

// Looks for the chart state that the new row should follow and returns the row after its network.
// When that state has no step row yet, or the search finds none, the end of the current step block
// is used.
int GetStateInsertRow(Editor& ed, int col, int row, bool belowState) {
  SfcState& s = ed.sfc;
  const int fallback = s.intStepEndLine;
  if (row == 0) return 0;
  if (!belowState) {
    const int after = JunctionInsertRow(ed, col, row);
    return after >= 0 ? after : fallback;
  }
  const auto afterState = [&](const typSfcCell& cell) {
    if (cell.Kind != kSfcState || cell.StateNo < 0) return -1;
    const int r = StepRowOf(s, cell.StateNo);
    return r < 0 ? -1 : AfterNetwork(ed, r);
  };
  const int k = GetLinkAbove(s, col, row);
  int q = row, x = col;
  bool junction = false;
  int result = -1;
  if (k == 3) {
    q = row - 1;
    // At a junction the state at the right end counts, so the new row comes after the networks of
    // the states further left as well.
    if (s.Cell(x, q).SelConnector == conBranchBottomL) {
      while (x < s.intSfcCols && s.Cell(x, q).SelConnector != conBranchBottomR) ++x;
      if (x >= s.intSfcCols) return fallback;
    }
    if (s.Cell(x, q).SimConnector == conBranchBottomL) {
      while (x < s.intSfcCols && s.Cell(x, q).SimConnector != conBranchBottomR) ++x;
      if (x >= s.intSfcCols) return fallback;
      junction = true;
    }
    result = afterState(s.Cell(x, q));
    if (result < 0 && s.Cell(x, q).Kind == kSfcState) return fallback;
  } else if (k == 2) {
    for (int c = col - 1; c >= 0 && result < 0; --c)
      if (s.Cell(c, row).Kind == kSfcState) {
        result = afterState(s.Cell(c, row));
        if (result < 0) return fallback;
      }
  }
  if (result < 0) {
    // Nothing was found beside or directly above, so the search climbs over the lines and then
    // goes left to the nearest state, ending at column 0.
    --q;
    while (q > 0 && s.Cell(x, q).Kind == kSfcVLine) --q;
    int c = x;
    while (c >= 1 && s.Cell(c, q).Kind != kSfcState) --c;
    if (c < 1) c = 0;
    result = afterState(s.Cell(c, q));
    if (result < 0) return fallback;
  }
  // The row found so far is where the junction row stands, and the new state has to come after it.
  // If the junction's network covers rows 10 and 11, a result of 10 becomes 12.
  if (junction) result = AfterNetwork(ed, result);
  return result;
}

bool InsertRetRow(Editor& ed, int stepRow, int row) {
  if (stepRow < 0 || IsRetRow(ed, row)) return false;
  // Unused rows above are skipped, so a RET followed by blank rows still counts as the end of the
  // block.
  int last = row - 1;
  while (last >= 0 && !IsRowUsed(ed, last)) --last;
  if (last >= 0 && IsRetOutput(ed, last)) return false;
  // Only a step block is closed: some step row since the last RET.
  bool steps = false;
  for (int r = std::min(stepRow, last); r >= 0 && !IsRetOutput(ed, r) && !steps; --r) steps = IsStepRow(ed, r);
  if (!steps) return false;
  if (!InsertLadderRow(ed, row)) return false;
  // The RET branches off right of the last step contact: a contact in column 0 alone gives column
  // 1, contacts in columns 0 and 1 give column 2.
  int e = 1;
  for (int c = 9; c >= 1; --c)
    if (GridCellAt(ed, c, stepRow)->code == kCellStep) {
      e = c + 1;
      break;
    }
  e = std::min(e, kLadderColumns - 1);
  PutVerticalLink(ed, e, stepRow, row);
  PutHLine(ed, e, row);
  PutRetOutput(ed, row);
  // The ladder keeps a spare row after the RET.
  if (ed.ladder.intLadderLength < row + 2 && row + 2 <= kLadderRowLimit)
    ed.ladder.intLadderLength = static_cast<int16_t>(row + 2);
  return true;
}

// Walks the used rows network by network and remembers the last step row, on which the RET will
// hang. A block ends at a row that EndsStepPart recognises or at the end of the program.
void EndStepBlocksWithRet(Editor& ed) {
  int n = GetUsedRowCount(ed);
  if (n <= 0) return;
  bool block = false;
  int last = -1;
  int r = 0;
  while (r < n) {
    if (IsStepRow(ed, r)) {
      last = r;
      block = true;
      r = NetworkEndRow(ed, r) + 1;
      if (r >= n) {
        InsertRetRow(ed, last, r);
        return;
      }
      continue;
    }
    if (EndsStepPart(ed, r) && block) {
      // After an insertion r is the RET row and the program is one row longer; the step to r + 1
      // then lands on the row that ended the block.
      if (InsertRetRow(ed, last, r)) ++n;
      block = false;
    }
    ++r;
  }
  if (block) InsertRetRow(ed, last, n);
}

bool ConvertSfcToLadder(Editor& ed) {
  SfcState& s = ed.sfc;
  if (AllCellsEmpty(s)) return false;
  if (!IsSfcComplete(ed) || !CheckSingleStateAfterJunction(ed) || !CheckStateBetweenBranches(ed)) return false;
  s.blnSfcModified = false;
  const bool clearUnused = ShowMessage(GetResText(kTextClearUnusedStepsAsk), msgbox::YesNo) == msgbox::Yes;
  if (ed.doc.strFileState.isEmpty()) {
    const QString name = strGetNewFileName(ed);
    if (name.isEmpty()) return false;
    ed.doc.strProjectFile = name;
  }
  s.blnRowPlaced.assign(kRowPlacedRows, false);
  // The renames come first because the later steps compare names: a step row still under its old
  // number would look unused or stale.
  ApplyStateRenames(ed);
  if (clearUnused) ClearUnusedStepLadder(ed);
  RemoveStaleTransitions(ed);
  RemoveJunctionStateSets(ed);
  s.intFoundLine = 0;
  // Read only after the clean-ups, since their deletions can move the RET rows. PlaceLadderBlock
  // counts on from this row.
  s.intStepEndLine = static_cast<int16_t>(FindRetRow(ed, 0));
  ConvertChartCells(ed);
  EndStepBlocksWithRet(ed);
  SetModified(ed);
  if (DocumentWindow* d = ed.roles.documentWindow) d->ShowLadderFromRow(0);
  return true;
}
