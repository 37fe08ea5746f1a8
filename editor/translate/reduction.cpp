// Series and parallel reduction: jump-tag continuations of step-ladder
// rows, the bus lines, the link codes and partner searches, and the
// alternating parallel and series passes that fold a network into blocks.
#include <algorithm>
#include <vector>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/textids.h"
#include "editor/translate/errors.h"
#include "editor/translate/network.h"
#include "editor/translate/parsework.h"
#include "editor/translate/translatestate.h"
#include "platform/messagebox.h"

namespace {

// The work happens on the grid of Work(ed), whose cells carry a kind, the vertical lines at their
// edges and flags naming branch and combine partners. Jump-tag rows and the bus and output lines
// fill it, and ComputeLinkCodes condenses the surroundings of a cell into two small numbers that
// the passes test. ReduceNetwork then alternates both passes; each fold stores its members in a
// block table and leaves one block cell in the grid, which can become a member of a later block.
// Flags and codes must match the grid, so a parallel fold renews the marks before the scan goes
// on.
constexpr int kMaxSerialRun = 50;

bool In(int16_t code, std::initializer_list<int> set) {
  return std::find(set.begin(), set.end(), code) != set.end();
}

// True when the line at the cell's right edge goes down.
bool RightLineDown(Editor& ed, int col, int row) {
  ParseWork& w = Work(ed);
  // A line between two columns is stored on the cell to its right; the output column has no such
  // neighbour and keeps its right line itself.
  if (col == ed.translate.intNetOcfCol) return w.Cell(col, row).outDownRight != 0;
  return w.Cell(col + 1, row).downLink != 0;
}

int CountElements(Editor& ed, int row, int from, int to) {
  ParseWork& w = Work(ed);
  int n = 0;
  // Both ends are included. A to of -1, which FindCombineColumn returns when it finds nothing,
  // gives 0.
  for (int c = std::max(from, 0); c <= to; ++c)
    if (IsElement(w.Cell(c, row).kind)) ++n;
  return n;
}

// Errors raised since a pass began (a pass may start while a link-check
// error that does not stop the checks is still pending).
struct ErrorWatch {
  Editor& ed;
  int32_t before;
  explicit ErrorWatch(Editor& e) : ed(e), before(e.translate.intErrorsRaised) {}
  bool Raised() const { return ed.translate.intErrorsRaised != before; }
};

// --- Series pass ---

struct SerialRun {
  int end = 0;
  int count = 0;
  bool holdsOutput = false;
};

// Walks right from c0. Right codes 4 to 6 let the run go on, 7 and above end it at that column,
// and 0 to 3 occur only in the output column. Cells that are not elements lie inside the run
// uncounted.
SerialRun FindSerialRun(Editor& ed, int c0, int r) {
  ParseWork& w = Work(ed);
  const int ocf = ed.translate.intNetOcfCol;
  SerialRun run;
  run.end = ocf;
  for (int c = c0; c <= ocf; ++c) {
    const typParseCell& cell = w.Cell(c, r);
    if (IsElement(cell.kind)) {
      ++run.count;
      if (IsOutputLike(cell.kind)) run.holdsOutput = true;
    }
    if (cell.rightCode <= 3) { run.end = ocf; break; }
    if (cell.rightCode >= 7) { run.end = c; break; }
  }
  return run;
}

void ReplaceSerialRun(Editor& ed, int c0, int r, const SerialRun& run) {
  ParseWork& w = Work(ed);
  std::vector<typBlockMember>& members = w.newBlock;
  // An earlier fold may have moved this vector into a table, so clearing gives it a known content
  // again.
  members.clear();
  for (int c = c0; c <= run.end; ++c) {
    const typParseCell& cell = w.Cell(c, r);
    if (IsContactLike(cell.kind) || cell.kind == 'I') {
      members.push_back({cell.kind, cell.kind == 'I' ? QString() : cell.operand, QString(), cell.gridRow, cell.gridCol});
    } else if (IsOutputLike(cell.kind)) {
      members.push_back({cell.kind, cell.operand, cell.second, cell.gridRow, cell.gridCol});
    }
  }
  // One output-like element sends the whole run to the output table. The number from Add counts
  // within that table alone, so the kind of the head cell must say which table is meant.
  BlockTable& table = run.holdsOutput ? w.udtOutSerialBlocks : w.udtSerialBlocks;
  // The members are stored before any cell changes, so a failed Add leaves the run in the grid as
  // it was.
  const int n = table.Add(std::move(members));
  if (n < 0) {
    RaiseTooBig(ed, w.Cell(c0, r).gridCol, w.Cell(c0, r).gridRow);
    return;
  }
  typParseCell& head = w.Cell(c0, r);
  head.kind = run.holdsOutput ? kKindOSB : kKindSB;
  head.operand = w.BlockNumberText(n);
  // The rest becomes 'H', not empty: link codes only test whether a kind is set, so the row stays
  // joined and the codes stay valid. For a run from column 2 to 5, column 2 holds the block and 3
  // to 5 hold 'H'.
  for (int c = c0 + 1; c <= run.end; ++c) w.Cell(c, r).kind = 'H';
  w.blnSeriesProgress = true;
}

void ReduceSerialRuns(Editor& ed) {
  TranslateState& t = ed.translate;
  ParseWork& w = Work(ed);
  w.blnSeriesProgress = false;
  const ErrorWatch watch(ed);
  for (int r = 0; r < t.intNetRows; ++r) {
    int c = 0;
    while (c <= t.intNetOcfCol) {
      const typParseCell& cell = w.Cell(c, r);
      // Codes 4 and 5 have an empty cell at the left and no line from above, and 8 is the plain
      // middle of a row, so none of them starts a run. Column 0 and cells such as 9, where a
      // vertical line meets the row, do.
      if (cell.kind != 0 && !In(cell.leftCode, {4, 5, 8})) {
        const SerialRun run = FindSerialRun(ed, c, r);
        // A single element has nothing to fold with, and a run above kMaxSerialRun is left alone;
        // in both cases the scan just moves one column on.
        if (run.count >= 2 && run.count <= kMaxSerialRun) {
          ReplaceSerialRun(ed, c, r, run);
          if (watch.Raised()) return;
          c = run.end + 1;
          continue;
        }
        if (run.count == 0) {
          c = run.end + 1;
          continue;
        }
      }
      ++c;
    }
  }
}

// --- Parallel pass ---

void ClearLeftLine(ParseWork& w, int col, int from, int bottom) {
  // The upLink of from and the downLink of bottom belong to the neighbouring stretches and stay.
  // For rows 1 to 3, row 1 loses its downLink, row 2 both links and row 3 its upLink.
  w.Cell(col, from).downLink = 0;
  w.Cell(col, bottom).upLink = 0;
  for (int k = from + 1; k < bottom; ++k) {
    w.Cell(col, k).upLink = 0;
    w.Cell(col, k).downLink = 0;
  }
}

void ClearRightLine(Editor& ed, int end, int from, int bottom) {
  ParseWork& w = Work(ed);
  if (end == ed.translate.intNetOcfCol) {
    w.Cell(end, from).outDownRight = 0;
    w.Cell(end, bottom).outUpRight = 0;
    for (int k = from + 1; k < bottom; ++k) {
      w.Cell(end, k).outUpRight = 0;
      w.Cell(end, k).outDownRight = 0;
    }
  } else {
    ClearLeftLine(w, end + 1, from, bottom);
  }
}

// The last of a chain of partners: follows the combine (or branch) partners
// of the cells of a column down to the first cell without the flag.
int LastPartner(ParseWork& w, int col, int row, bool combine, int rows) {
  for (int guard = 0; guard < rows; ++guard) {
    const typParseCell& cell = w.Cell(col, row);
    const bool flag = combine ? cell.combineFlag : cell.branchFlag;
    if (!flag) return row;
    const int next = combine ? cell.combinePartner : cell.branchPartner;
    if (next <= row) return row;
    row = next;
  }
  return row;
}

// The top row must hold exactly one element between start and end; then the branch partners are
// walked down to the row that closes the region. False mostly means "not yet", since a longer row
// can first be shortened by the series pass; only a top row without elements raises error 5.
// bottom is written only together with true.
bool IsParallelBlockReady(Editor& ed, int start, int top, int end, int& bottom) {
  TranslateState& t = ed.translate;
  ParseWork& w = Work(ed);
  const int inTop = CountElements(ed, top, start, end);
  if (inTop == 0) {
    RaiseParseErrorAt(ed, 5, kTextLadderErrorRowShort, msgbox::Exclamation, w.Cell(start, top));
    return false;
  }
  if (inTop > 1) return false;
  if (!w.Cell(start, top).branchFlag) return false;
  int row = w.Cell(start, top).branchPartner;
  while (row > top && row < t.intNetRows) {
    const bool last = !w.Cell(start, row).branchFlag;
    int counted = 0;
    for (int col = start; col <= end; ++col) {
      const typParseCell& cell = w.Cell(col, row);
      if (IsElement(cell.kind)) ++counted;
      const int code = cell.rightCode;
      // These codes have a line from above and none going down: the lower right corner. It must
      // sit in column end with one element counted before it.
      if (code == 2 || code == 8 || code == 9) {
        if (col == end && counted == 1) {
          bottom = row;
          return true;
        }
        return false;
      }
      // The right line comes from above and goes on down. This row still closes the region if it
      // combines with no lower row or is the last branch row.
      if (code == 3 || code == 10 || code == 11) {
        if (col != end || counted != 1) return false;
        if (!cell.combineFlag || last) {
          bottom = row;
          return true;
        }
        break;  // the line goes on: the next branch row decides
      }
      // A line that begins at this right edge and leads down opens another region, so this one has
      // to wait.
      if (code == 7) return false;
    }
    if (last) return false;  // the columns ran out in the last branch row
    const int next = w.Cell(start, row).branchPartner;
    if (next <= row) return false;
    row = next;
  }
  return false;
}

void ReplaceParallelBlock(Editor& ed, int start, int top, int end, int bottom) {
  TranslateState& t = ed.translate;
  ParseWork& w = Work(ed);
  // The rows of the region: the top row and the branch partners down to the bottom.
  std::vector<int> rows{top};
  for (int r = top; r != bottom;) {
    const int next = w.Cell(start, r).branchPartner;
    if (next <= r || next > bottom) break;
    rows.push_back(next);
    r = next;
  }

  std::vector<typBlockMember>& members = w.newBlock;
  members.clear();
  bool hasOutput = false, hasContact = false;
  for (int r : rows) {
    for (int col = start; col <= end; ++col) {
      const typParseCell& cell = w.Cell(col, r);
      // The first element of a row is its only contribution. Contacts and outputs cannot share a
      // block, and the error returns all come before the grid is changed.
      if (IsContactLike(cell.kind)) {
        if (hasOutput) { RaiseParseErrorAt(ed, 11, kTextLadderErrorCombineLine, msgbox::OKOnly, cell); return; }
        members.push_back({cell.kind, cell.operand, QString(), cell.gridRow, cell.gridCol});
        hasContact = true;
        break;
      }
      if (cell.kind == 'O' || cell.kind == 'U' || cell.kind == kKindOSB) {
        if (hasContact) { RaiseParseErrorAt(ed, 11, kTextLadderErrorCombineLine, msgbox::OKOnly, cell); return; }
        members.push_back({cell.kind, cell.operand, cell.kind == kKindOSB ? QString() : cell.second,
                           cell.gridRow, cell.gridCol});
        hasOutput = true;
        break;
      }
      if (cell.kind == kKindOPB) { RaiseParseErrorAt(ed, 161, kTextLadderErrorFoundOpb, msgbox::Exclamation, cell); return; }
      if (cell.kind == 'I') { RaiseParseErrorAt(ed, 8, kTextLadderErrorInvItself, msgbox::Exclamation, cell); return; }
    }
  }
  BlockTable& table = hasOutput ? w.udtOutParallelBlocks : w.udtParallelBlocks;
  const int n = table.Add(std::move(members));
  if (n < 0) {
    RaiseTooBig(ed, w.Cell(start, top).gridCol, w.Cell(start, top).gridRow);
    return;
  }

  typParseCell& head = w.Cell(start, top);
  head.kind = hasOutput ? kKindOPB : kKindPB;
  head.operand = w.BlockNumberText(n);
  // The top row keeps 'H' so that the cell to its right still sees an occupied neighbour. The
  // lower rows are emptied, so partner searches pass through them.
  for (int col = start + 1; col <= end; ++col) w.Cell(col, top).kind = 'H';
  for (size_t i = 1; i < rows.size(); ++i)
    for (int col = start; col <= end; ++col) w.Cell(col, rows[i]).kind = 0;

  // The chains of lines that went on below the region now start at its top.
  const typParseCell& bottomStart = w.Cell(start, bottom);
  // Say rows 0, 1 and 2 branch at start but only 0 and 1 meet at end. bottom is then 1, its
  // partner is 2, and the new block in row 0 takes over partner 2. The combine side follows the
  // same rule.
  if (bottomStart.branchFlag) head.branchPartner = bottomStart.branchPartner;
  else head.branchFlag = 0;
  typParseCell& topEnd = w.Cell(end, top);
  const typParseCell& bottomEnd = w.Cell(end, bottom);
  if (bottomEnd.combineFlag) topEnd.combinePartner = bottomEnd.combinePartner;
  else topEnd.combineFlag = 0;

  // The left line of the region.
  if (!w.Cell(start, bottom).branchFlag) {
    if (start == 0) {
      ClearLeftLine(w, start, top, bottom);
    } else {
      const int code = w.Cell(start, top).leftCode;
      int from = -2;
      // With 9 and 11 the left neighbour in the top row is occupied. With 7 it is empty, so the
      // nearest occupied row above may own a combine chain along this line. Other codes keep -2
      // and the line stays; -1 means nothing lies above, and the whole stretch is erased.
      if (code == 7) from = ElementRowAbove(ed, start - 1, top);
      else if (code == 9 || code == 11) from = top;
      if (from != -2) {
        if (from >= 0 && w.Cell(start - 1, from).combineFlag) {
          // If the left column combines rows 0 and 1 and the region spans 0 to 2, lastRow is 1:
          // only the stretch from 1 to 2 is erased. A chain reaching bottom keeps the whole line.
          const int lastRow = LastPartner(w, start - 1, from, true, t.intNetRows);
          if (lastRow < bottom) ClearLeftLine(w, start, lastRow, bottom);
        } else {
          ClearLeftLine(w, start, top, bottom);
        }
      }
    }
  }

  // The right line of the region.
  if (!w.Cell(end, bottom).combineFlag) {
    if (end == t.intNetOcfCol) {
      ClearRightLine(ed, end, top, bottom);
    } else {
      const int code = w.Cell(end, top).rightCode;
      int from = -2;
      // The mirrored case, but right codes order their bits differently: 7 and 11 are an occupied
      // neighbour, 10 an empty one with the line passing through. The chain to spare is the branch
      // chain of column end + 1.
      if (code == 7 || code == 11) from = top;
      else if (code == 10) from = ElementRowAbove(ed, end + 1, top);
      if (from != -2) {
        if (from >= 0 && w.Cell(end + 1, from).branchFlag) {
          const int lastRow = LastPartner(w, end + 1, from, false, t.intNetRows);
          if (lastRow < bottom) ClearRightLine(ed, end, lastRow, bottom);
        } else {
          ClearRightLine(ed, end, top, bottom);
        }
      }
    }
  }
  w.blnParallelProgress = true;
}

// Tries one region; true when it was replaced.
bool TryRegion(Editor& ed, int start, int top, int end) {
  const ErrorWatch watch(ed);
  int bottom = top;
  if (!IsParallelBlockReady(ed, start, top, end, bottom)) return false;
  ReplaceParallelBlock(ed, start, top, end, bottom);
  if (watch.Raised()) return false;
  // The fold emptied cells and erased lines, so the marks are renewed before the next region is
  // tested.
  MarkBranchesAndCombines(ed);
  return true;
}

void ReduceParallelBlocks(Editor& ed) {
  TranslateState& t = ed.translate;
  ParseWork& w = Work(ed);
  w.blnParallelProgress = false;
  const ErrorWatch watch(ed);
  for (int r = 0; r < t.intNetRows; ++r) {
    int c = 0;
    while (c <= t.intNetOcfCol) {
      const typParseCell& cell = w.Cell(c, r);
      if (cell.kind == 0) {
        ++c;
        continue;
      }
      if (cell.leftCode == 1) {
        // Code 1 occurs only in column 0, hence the start 0. Without a combine in this row end is
        // -1, no element is counted and the ready check raises error 5.
        const int end = FindCombineColumn(ed, c, r);
        const bool replaced = TryRegion(ed, 0, r, end);
        if (watch.Raised()) return;
        if (replaced) {
          c = end + 1;
          continue;
        }
      } else if (cell.leftCode == 9) {
        // The line between c - 1 and c can close a region at the left and open one at the right,
        // so both are tried. A fold at the left renews the marks, which is why the branch flag is
        // read only afterwards.
        if (w.Cell(c - 1, r).combineFlag) {
          const int end = c - 1;
          const int start = FindBranchColumn(ed, c - 1, r);
          if (start < 0) {
            RaiseParseErrorAt(ed, 11, kTextLadderErrorCombineLine, msgbox::Exclamation, w.Cell(c - 1, r));
            return;
          }
          // These codes all have a line going down at start. Code 9 has one too, but such a region
          // is tried when the scan stands on its branch column.
          if (In(w.Cell(start, r).leftCode, {1, 3, 7, 11})) {
            TryRegion(ed, start, r, end);
            if (watch.Raised()) return;
          }
        }
        if (w.Cell(c, r).branchFlag) {
          const int end = FindCombineColumn(ed, c, r);
          if (end < 0) {
            RaiseParseErrorAt(ed, 10, kTextLadderErrorBranchLine, msgbox::OKOnly, w.Cell(c, r));
            return;
          }
          const bool replaced = TryRegion(ed, c, r, end);
          if (watch.Raised()) return;
          if (replaced) {
            c = end + 1;
            continue;
          }
        }
      }
      ++c;
    }
  }
}

// After a pass: true when the reduction is over (reduced, or error 20).
bool CycleEnds(Editor& ed) {
  TranslateState& t = ed.translate;
  ParseWork& w = Work(ed);
  // A parallel fold leaves its block in the top row of the region, so only row 0 is counted.
  if (CountElements(ed, 0, 0, t.intNetOcfCol) <= 1) return true;
  // Each flag keeps the result of the latest run of its pass, so error 20 needs two passes in
  // succession without progress.
  if (w.blnSeriesProgress || w.blnParallelProgress) return false;
  // The whole network fails; its first cell is shown.
  RaiseParseError(ed, 20, kTextLadderErrorNetComposes, msgbox::OKOnly, 0, t.intNetStartRow);
  return true;
}

}  // namespace

// The output operand of gridRow is the label searched for in the rows below, in tagCol first and
// then in column 0 of each row. A found row that itself ends in 'J' is followed with its own
// label. The search only goes down, so tags cannot form a loop.
void FollowJumpTag(Editor& ed, int tagCol, int gridRow, int& workCol, int workRow) {
  const int last = std::min<int>(ed.ladder.intLadderLength, kLadderRows) - 1;
  for (int guard = 0; guard < kLadderRows; ++guard) {
    if (!IsLadderRow(gridRow)) return;
    const QString label = ed.ladder.udtOcfCells[gridRow].operand;
    int found = -1;
    for (int r = gridRow + 1; r <= last; ++r) {
      if (tagCol < kLadderColumns) {
        const typLadderCell& tag = ed.ladder.udtContactCells[tagCol][r];
        if (tag.code == 'J' && tag.component == label) {
          AppendContinuationRow(ed, tagCol, r, workCol, workRow);
          found = r;
          break;
        }
      }
      const typLadderCell& first = ed.ladder.udtContactCells[0][r];
      if (first.code == 'J' && first.component == label) {
        AppendContinuationRow(ed, 0, r, workCol, workRow);
        found = r;
        break;
      }
    }
    if (found < 0 || ed.translate.blnParseError) return;
    if (ed.ladder.udtOcfCells[found].code != 'J') return;
    gridRow = found;
  }
}

void AppendContinuationRow(Editor& ed, int fromCol, int gridRow, int& workCol, int workRow) {
  ParseWork& w = Work(ed);
  if (!IsLadderRow(gridRow)) return;
  for (int c = fromCol + 1; c < kLadderColumns; ++c) {
    // Each contact needs its work column and one more for the output cell.
    if (workCol >= kParseColumns - 1) {
      RaiseTooBig(ed, 10, ed.translate.intNetStartRow);
      return;
    }
    typParseCell& cell = w.Cell(workCol, workRow);
    cell = typParseCell{};
    CopyGridCell(ed, cell, c, gridRow);
    ++workCol;
  }
  // workCol is left on the output cell, not behind it. If this output is another jump, the next
  // continuation overwrites it with its first contact.
  typParseCell& out = w.Cell(workCol, workRow);
  out = typParseCell{};
  CopyOutputCell(out, ed.ladder.udtOcfCells[gridRow], gridRow);
}

// Joins the occupied rows of column 0, also across gaps. With rows 0 and 3 occupied, row 0 gets a
// downLink, rows 1 and 2 get both links and row 3 an upLink.
void LinkBusBarRows(Editor& ed) {
  TranslateState& t = ed.translate;
  ParseWork& w = Work(ed);
  if (t.intNetRows <= 1) return;
  int prev = 0;
  for (int r = 1; r < t.intNetRows; ++r) {
    if (w.Cell(0, r).kind == 0) continue;
    w.Cell(0, prev).downLink = 2;
    w.Cell(0, r).upLink = 1;
    for (int k = prev + 1; k < r; ++k) {
      w.Cell(0, k).upLink = 1;
      w.Cell(0, k).downLink = 2;
    }
    prev = r;
  }
}

void LinkOutputRows(Editor& ed) {
  TranslateState& t = ed.translate;
  ParseWork& w = Work(ed);
  if (t.intNetRows <= 1) return;
  const int col = t.intNetOcfCol;
  int prev = 0;
  for (int r = 1; r < t.intNetRows; ++r) {
    if (w.Cell(col, r).kind == 0) continue;
    w.Cell(col, prev).outDownRight = 2;
    w.Cell(col, r).outUpRight = 1;
    for (int k = prev + 1; k < r; ++k) {
      w.Cell(col, k).outUpRight = 1;
      w.Cell(col, k).outDownRight = 2;
    }
    prev = r;
  }
}

// Needs the kinds and lines in place. Left codes add 4 for an occupied left cell, 2 for a line up
// and 1 for down; right codes add 4 for up, 2 for down and 1 for an occupied right cell. Inner
// edges add a further 4, so 0 to 3 mark the outer edges. An occupied left cell with a line down
// gives 4 + 4 + 1 = 9.
void ComputeLinkCodes(Editor& ed) {
  TranslateState& t = ed.translate;
  ParseWork& w = Work(ed);
  const int ocf = t.intNetOcfCol;
  for (int r = 0; r < t.intNetRows; ++r) {
    for (int c = 0; c <= ocf; ++c) {
      typParseCell& cell = w.Cell(c, r);
      const int up = cell.upLink ? 1 : 0, down = cell.downLink ? 1 : 0;
      if (c == 0) cell.leftCode = static_cast<int16_t>(2 * up + down);
      else cell.leftCode = static_cast<int16_t>(4 + (w.Cell(c - 1, r).kind ? 4 : 0) + 2 * up + down);
      if (c == ocf) {
        cell.rightCode = static_cast<int16_t>((cell.outUpRight ? 2 : 0) + (cell.outDownRight ? 1 : 0));
      } else {
        const typParseCell& right = w.Cell(c + 1, r);
        cell.rightCode = static_cast<int16_t>(4 + (right.upLink ? 4 : 0) + (right.downLink ? 2 : 0) + (right.kind ? 1 : 0));
      }
    }
  }
}

// Follows the left line down through empty cells to the first occupied one. partner stays
// unchanged when the line ends or the network does.
bool FindBranchPartner(Editor& ed, int col, int row, int& partner) {
  TranslateState& t = ed.translate;
  ParseWork& w = Work(ed);
  if (row > t.intNetRows - 1) return false;
  int r = row;
  while (w.Cell(col, r).downLink) {
    ++r;
    if (r > t.intNetRows - 1) return false;
    if (w.Cell(col, r).kind) {
      partner = r;
      return true;
    }
  }
  return false;
}

bool FindCombinePartner(Editor& ed, int col, int row, int& partner) {
  TranslateState& t = ed.translate;
  ParseWork& w = Work(ed);
  int r = row;
  while (r < t.intNetRows && RightLineDown(ed, col, r)) {
    ++r;
    if (r >= t.intNetRows) return false;
    if (w.Cell(col, r).kind) {
      partner = r;
      return true;
    }
  }
  return false;
}

void ReduceNetwork(Editor& ed) {
  ParseWork& w = Work(ed);
  // Set in advance so that a first parallel pass without progress does not raise error 20 before
  // any series pass has run.
  w.blnSeriesProgress = true;
  w.udtSerialBlocks.Empty();
  w.udtParallelBlocks.Empty();
  w.udtOutSerialBlocks.Empty();
  w.udtOutParallelBlocks.Empty();
  // Every pass that makes progress removes at least one element, so the
  // cycle ends; the bound only guards against a damaged work grid.
  const int maxCycles = kParseColumns * kParseRows + 2;
  for (int cycle = 0; cycle < maxCycles; ++cycle) {
    ReduceParallelBlocks(ed);
    if (ed.translate.blnParseError || w.overflow) break;
    if (CycleEnds(ed)) return;
    ReduceSerialRuns(ed);
    if (ed.translate.blnParseError || w.overflow) break;
    if (CycleEnds(ed)) return;
  }
  if (w.overflow) RaiseTooBig(ed, 10, ed.translate.intNetStartRow);
}

int FindCombineColumn(Editor& ed, int col, int row) {
  ParseWork& w = Work(ed);
  for (int c = std::max(col, 0); c <= ed.translate.intNetOcfCol; ++c)
    if (w.Cell(c, row).combineFlag) return c;
  return -1;
}

int FindBranchColumn(Editor& ed, int col, int row) {
  ParseWork& w = Work(ed);
  for (int c = std::min<int>(col, ed.translate.intNetOcfCol); c >= 0; --c) {
    const typParseCell& cell = w.Cell(c, row);
    // The flag is tested before the line: a cell may have a line from above and still branch down.
    // A line from above without a branch ends the search.
    if (cell.branchFlag) return c;
    if (cell.upLink) return -1;
  }
  return -1;
}

// Looks strictly above row; -1 stands both for no occupied cell and for a column outside the grid.
int ElementRowAbove(Editor& ed, int col, int row) {
  ParseWork& w = Work(ed);
  if (col < 0 || col >= kParseColumns) return -1;
  for (int r = std::min(row, kParseRows) - 1; r >= 0; --r)
    if (w.Cell(col, r).kind) return r;
  return -1;
}

void CheckInvAtBusBar(Editor& ed) {
  TranslateState& t = ed.translate;
  ParseWork& w = Work(ed);
  for (int r = 0; r < t.intNetRows; ++r) {
    const typParseCell& cell = w.Cell(0, r);
    if (cell.kind == 'I') {
      RaiseParseErrorAt(ed, 18, kTextLadderErrorInvConnect, msgbox::Exclamation, cell);
      return;
    }
  }
}

void CheckInvInParallelBlocks(Editor& ed) {
  TranslateState& t = ed.translate;
  ParseWork& w = Work(ed);
  // With an error already pending each block is looked at only up to its
  // first member.
  const bool firstOnly = t.blnParseError != 0;
  const BlockTable& parallel = w.udtParallelBlocks;
  for (int b = parallel.count - 1; b >= 0; --b) {
    for (int i = 0; i < parallel.Size(b); ++i) {
      if (firstOnly && i > 0) break;
      const typBlockMember& m = parallel.Member(b, i);
      if (m.kind != kKindSB) continue;
      // The operand of a kKindSB member is its index in udtSerialBlocks, so the first cell of that
      // series run can be looked up here.
      if (w.udtSerialBlocks.Member(m.operand.toInt(), 0).kind == 'I') {
        RaiseParseError(ed, 18, kTextLadderErrorInvPlaced, msgbox::Exclamation, 0, w.Cell(0, 0).gridRow);
        return;
      }
    }
  }
}
