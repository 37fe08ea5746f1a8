// Step-ladder networks: the STL contacts at the start of a network, and a
// multiple output structure split into parts that are translated one by
// one behind the STL lines.
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/translate/emitters.h"
#include "editor/translate/errors.h"
#include "editor/translate/network.h"
#include "editor/translate/parsework.h"
#include "editor/translate/translate.h"
#include "editor/translate/translatestate.h"
#include "platform/messagebox.h"

namespace {

// Errors 25 and 26 put the cursor on the cell before the message shows.
void StlError(Editor& ed, int16_t code, int text, const typParseCell& cell) {
  TranslateState& t = ed.translate;
  // Holds the error number rather than a mere flag; any value other than 0 stops the part loop in
  // AnalyseStlNetwork.
  t.blnParseError = code;
  t.intErrCol = cell.gridCol;
  t.intErrRow = cell.gridRow;
  ++t.intErrorsRaised;
  GotoLadderCell(ed, cell.gridCol, cell.gridRow);
  ShowMessage(GetResText(text), msgbox::OKOnly);
}

// Turns the leading step contacts of row 0 into plain lines, so that the reduction does not meet
// them as contacts; EmitStlContacts writes their STL lines from the collected list.
void BlankStlContacts(Editor& ed) {
  ParseWork& w = Work(ed);
  for (int c = 0; c < ed.translate.intNetOcfCol; ++c) {
    typParseCell& cell = w.Cell(c, 0);
    if (cell.kind == 'S') {
      cell.kind = 'H';
      cell.operand.clear();
    } else if (cell.kind != 'H') {
      return;
    }
  }
}

// Removes the branch line in the branch column and joins every branch row
// to the bus bar with plain lines.
void CutStlBranches(Editor& ed) {
  TranslateState& t = ed.translate;
  ParseWork& w = Work(ed);
  const int c = t.intStlBranchCol;
  for (int i = 0; i < t.intNetRows; ++i) {
    typParseCell& cell = w.Cell(c, i);
    const bool holds = cell.kind != 0;
    // Read before the link is cleared, because the same value decides below whether a further
    // branch row follows.
    const bool down = cell.downLink != 0;
    if (down) {
      cell.downLink = 0;
      if (i + 1 < t.intNetRows) w.Cell(c, i + 1).upLink = 0;
    }
    // Also done for the last branch row, which has no down link. Example: column 2 joins rows 0 to
    // 2, each with an element there; both links go, and cells 0 and 1 of all three rows become
    // lines.
    if (holds)
      for (int k = 0; k < c; ++k) w.Cell(k, i).kind = 'H';
    if (!down) return;
  }
}

void SaveParseCells(Editor& ed) {
  ParseWork& w = Work(ed);
  const int rows = std::clamp<int>(ed.translate.intNetRows, 0, kParseRows);
  std::copy_n(w.udtParseCells.begin(), rows * kParseColumns, w.SavedCells().begin());
}

bool SavedRowHolds(Editor& ed, int row) {
  ParseWork& w = Work(ed);
  for (int c = 0; c <= ed.translate.intNetOcfCol; ++c)
    if (w.Saved(c, row).kind != 0) return true;
  return false;
}

bool SavedRowContinues(Editor& ed, int row) {
  ParseWork& w = Work(ed);
  // Column 0 is left out, so a link at the bus bar does not bind two rows into one part.
  for (int c = 1; c <= ed.translate.intNetOcfCol; ++c)
    if (w.Saved(c, row).upLink != 0) return true;
  return false;
}

void LoadPartCells(Editor& ed) {
  TranslateState& t = ed.translate;
  ParseWork& w = Work(ed);
  // Each part is moved up to start at row 0 like a network of its own, while gridRow and gridCol
  // keep the original position.
  for (int i = 0; i < t.intPartRows; ++i) {
    for (int c = 0; c <= t.intNetOcfCol; ++c) {
      const typParseCell& from = w.Saved(c, t.intPartStartRow + i);
      typParseCell& to = w.Cell(c, i);
      to.kind = from.kind;
      to.upLink = from.upLink;
      to.downLink = from.downLink;
      to.operand = from.operand;
      to.gridRow = from.gridRow;
      to.gridCol = from.gridCol;
      if (c == t.intNetOcfCol) to.second = from.second;
    }
  }
}

}  // namespace

void CollectStlContacts(Editor& ed) {
  TranslateState& t = ed.translate;
  ParseWork& w = Work(ed);
  t.blnStlNetwork = false;
  t.intStlCount = 0;
  int c = 0;
  for (; c < t.intNetOcfCol; ++c) {
    const typParseCell& cell = w.Cell(c, 0);
    if (cell.kind == 'S') {
      t.blnStlNetwork = true;
      if (t.intStlCount < kStlContacts)
        w.udtStlContacts[t.intStlCount++] = {cell.kind, cell.operand, QString(), cell.gridRow, cell.gridCol};
    } else if (cell.kind != 'H') {
      break;
    }
  }
  // Continues where the leading run of steps and lines broke off, so a step found now stands
  // behind another cell.
  for (; c < t.intNetOcfCol; ++c) {
    if (w.Cell(c, 0).kind == 'S') {
      StlError(ed, 25, kTextLadderErrorStlConnect, w.Cell(c, 0));
      return;
    }
  }
  // Below row 0 no contact column may hold a step, not even the first.
  for (int r = 1; r < t.intNetRows; ++r) {
    for (int k = 0; k < t.intNetOcfCol; ++k) {
      if (w.Cell(k, r).kind == 'S') {
        StlError(ed, 26, kTextLadderErrorStlConnectFirst, w.Cell(k, r));
        return;
      }
    }
  }
}

void EmitStlContacts(Editor& ed) {
  TranslateState& t = ed.translate;
  ParseWork& w = Work(ed);
  for (int i = 0; i < t.intStlCount; ++i) {
    const typBlockMember& m = w.udtStlContacts[i];
    RecordCell(ed, m.gridCol, m.gridRow);
    EmitSTL(ed, m.operand);
  }
}

bool FindStlBranchColumn(Editor& ed) {
  TranslateState& t = ed.translate;
  ParseWork& w = Work(ed);
  // Set only by columns before the one tested. A step in column 0 and an ordinary contact in
  // column 1 with a down link give branch column 1; the same link in column 2 gives false, because
  // the contact then lies before the branch.
  bool otherPassed = false;
  for (int c = 1; c < t.intNetOcfCol; ++c) {
    const typParseCell& cell = w.Cell(c, 0);
    if (cell.downLink) {
      if (otherPassed) return false;
      t.intStlBranchCol = static_cast<int16_t>(c);
      return true;
    }
    if (cell.kind != 'S' && cell.kind != 'H') otherPassed = true;
  }
  return false;
}

void AnalyseStlNetwork(Editor& ed) {
  TranslateState& t = ed.translate;
  if (!FindStlBranchColumn(ed)) {
    BlankStlContacts(ed);
    ReduceAndEmitNetwork(ed);
    return;
  }
  // The cut comes before the save: if SavedRowContinues still found the branch links, all branch
  // rows would form one part.
  CutStlBranches(ed);
  SaveParseCells(ed);
  t.intPartStartRow = 0;
  const int last = t.intNetRows - 1;
  while (!t.blnParseError) {
    // LoadPartCells writes only the rows of its part, so cells of a taller earlier part must be
    // cleared first.
    ClearParseCells(ed);
    while (t.intPartStartRow <= last && !SavedRowHolds(ed, t.intPartStartRow)) ++t.intPartStartRow;
    if (t.intPartStartRow > last) return;
    // Example: rows 0, 1 and 2 hung on the cut branch line, and row 3 hangs on row 2 by a link in
    // column 4; the parts are row 0, row 1 and rows 2 to 3.
    t.intPartEndRow = static_cast<int16_t>(t.intPartStartRow + 1);
    while (t.intPartEndRow <= last && SavedRowContinues(ed, t.intPartEndRow)) ++t.intPartEndRow;
    t.intPartRows = static_cast<int16_t>(t.intPartEndRow - t.intPartStartRow);
    LoadPartCells(ed);
    ReduceAndEmitNetwork(ed);
    t.intPartStartRow = t.intPartEndRow;
  }
}
