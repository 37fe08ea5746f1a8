// Cell pre-check, link tidying, error location in the ladder view, the
// steps of the cells and the single-network entry points.
#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/comparecontact.h"
#include "editor/core/devicetests.h"
#include "editor/core/textids.h"
#include "editor/instructions/appcheck.h"
#include "editor/instructions/netcomment.h"
#include "editor/translate/errors.h"
#include "editor/translate/network.h"
#include "editor/translate/networktable.h"
#include "editor/translate/parsework.h"
#include "editor/translate/roles.h"
#include "editor/translate/translate.h"
#include "editor/translate/translatestate.h"
#include "platform/messagebox.h"

namespace {

// True when the text holds nothing but white space (as trimmed() would
// leave it empty), without building the trimmed text.
bool IsBlankSlow(const QString& text) {
  for (QChar ch : text)
    if (!ch.isSpace()) return false;
  return true;
}

// Most cells are empty or start with a printable ASCII character.
inline bool IsBlank(const QString& text) {
  if (text.isEmpty()) return true;
  const char16_t first = text.front().unicode();
  if (first > u' ' && first < 0x7F) return false;
  return IsBlankSlow(text);
}

// The first character that is not white space is T or C (a timer or
// counter coil), without building the trimmed text.
bool StartsTimerOrCounter(const QString& text) {
  for (QChar ch : text)
    if (!ch.isSpace()) return ch == u'T' || ch == u'C';
  return false;
}

int16_t SpecialRelayRefused() {
  ShowMessage(GetResText(kTextSmUsedParameter), msgbox::Exclamation);
  return TranslateState::kParseErrorShown;
}

int16_t CheckContactCell(Editor& ed, int c, int r) {
  const typLadderCell& cell = ed.ladder.udtContactCells[c][r];
  const bool blank = IsBlank(cell.component);
  switch (cell.code) {
    case 'A': case 'B': case 'S':
      return blank ? 1 : 0;
    case 'P': case 'F':
      if (blank) return 1;
      return IsSpecialM(cell.component.trimmed()) ? SpecialRelayRefused() : 0;
    case 'H': case 'I': case 0:
      return blank ? 0 : 2;
    case kCellCompareHead: case kCellCompareFirst: case kCellCompareFirst + 2: {
      int16_t error = blank ? 1 : 0;
      if (!CheckAppInstruction(ed, CompareContactIL(ed, c, r))) error = TranslateState::kParseErrorShown;
      return error;
    }
    case kCellCompareFirst + 1: case kCellCompareLast:
    case 'J': case 'j':
      return 0;
    default:
      return 3;
  }
}

int16_t CheckOutputCell(const Editor& ed, int r) {
  const typLadderRow& out = ed.ladder.udtOcfCells[r];
  const bool blank = IsBlank(out.operand);
  const QString& second = out.instruction;
  switch (out.code) {
    case 'O': {
      if (blank) return 1;
      const QString operand = out.operand.trimmed();
      if (operand.startsWith(u'T') || operand.startsWith(u'C')) return second.isEmpty() ? 4 : 0;
      return second.isEmpty() ? 0 : 5;
    }
    case 'U':
      if (second == u"SET" || second == u"RST") return blank ? 1 : 0;
      if (second == u"PLS" || second == u"PLF") {
        if (blank) return 1;
        return IsSpecialM(out.operand.trimmed()) ? SpecialRelayRefused() : 0;
      }
      return second.isEmpty() ? 6 : 0;
    case 'J': case 'j':
      return 0;
    case 0:
      return blank && second.isEmpty() ? 0 : 7;
    default:
      return 8;
  }
}

// True for a contact cell that passes the check of CheckContactCell without
// a look beyond the cell and without a message; false when the cell needs
// that check (it may fail, or its check reads more).
bool ContactCellPassesAlone(const typLadderCell& cell) {
  switch (cell.code) {
    case 'A': case 'B': case 'S':
      return !IsBlank(cell.component);
    case 'H': case 'I': case 0:
      return IsBlank(cell.component);
    case kCellCompareFirst + 1: case kCellCompareLast:
    case 'J': case 'j':
      return true;
    default:
      return false;
  }
}

// The same for an output cell and CheckOutputCell.
bool OutputCellPassesAlone(const typLadderRow& out) {
  const QString& second = out.instruction;
  switch (out.code) {
    case 'O':
      if (IsBlank(out.operand)) return false;
      return StartsTimerOrCounter(out.operand) != second.isEmpty();
    case 'U':
      if (second == QLatin1String("SET") || second == QLatin1String("RST")) return !IsBlank(out.operand);
      if (second == QLatin1String("PLS") || second == QLatin1String("PLF")) return false;
      return !second.isEmpty();
    case 'J': case 'j':
      return true;
    case 0:
      return IsBlank(out.operand) && second.isEmpty();
    default:
      return false;
  }
}

void PreCheckFailed(Editor& ed, int16_t error, int column, int row) {
  TranslateState& t = ed.translate;
  t.blnParseError = error;
  t.intErrCol = static_cast<int16_t>(column);
  t.intErrRow = static_cast<int16_t>(row);
  ++t.intErrorsRaised;
  if (error >= 1 && error <= 8) ShowMessage(GetResText(4400 + error), msgbox::Exclamation);
}

// Clears a link half, noting its old value when a log is kept.
inline void ClearLink(int16_t& link, int column, int row, bool down, std::vector<GridLinkChange>* changes) {
  if (!link) return;
  if (changes) changes->push_back({static_cast<int16_t>(column), static_cast<int16_t>(row), down, link});
  link = 0;
}

void ClearRowLinks(Editor& ed, int row, bool up, bool down, std::vector<GridLinkChange>* changes) {
  for (int c = 0; c < kLadderColumns; ++c) {
    typLadderCell& cell = ed.ladder.udtContactCells[c][row];
    if (up) ClearLink(cell.upLink, c, row, false, changes);
    if (down) ClearLink(cell.downLink, c, row, true, changes);
  }
  typLadderRow& out = ed.ladder.udtOcfCells[row];
  if (up) ClearLink(out.upLink, kLadderColumns, row, false, changes);
  if (down) ClearLink(out.downLink, kLadderColumns, row, true, changes);
}

// A link between two rows stands when both halves do; a lone half goes.
// Most pairs hold both halves or none, so the clearing stays out of line.
[[gnu::noinline]] void ClearLoneHalf(int16_t& down, int16_t& up, int column, int row,
                                     std::vector<GridLinkChange>* changes) {
  if (down) ClearLink(down, column, row, true, changes);
  else ClearLink(up, column, row + 1, false, changes);
}

template <typename Cell>
inline void MatchLinks(Cell& above, Cell& below, int column, int row, std::vector<GridLinkChange>* changes) {
  if ((above.downLink == 0) != (below.upLink == 0)) [[unlikely]]
    ClearLoneHalf(above.downLink, below.upLink, column, row, changes);
}

// Row r passes when every cell passes alone, or else when the cell by
// cell check finds nothing; false after the message.
bool PreCheckRow(Editor& ed, int r, bool needsCheck) {
  if (!needsCheck) return true;
  for (int c = 0; c < kLadderColumns; ++c) {
    const int16_t error = CheckContactCell(ed, c, r);
    if (error) {
      PreCheckFailed(ed, error, c, r);
      return false;
    }
  }
  const int16_t error = CheckOutputCell(ed, r);
  if (error) {
    PreCheckFailed(ed, error, 10, r);
    return false;
  }
  return true;
}

}  // namespace

void PreCheckCells(Editor& ed, int rows) {
  rows = std::min(rows, kLadderRows);
  if (rows <= 0) return;
  // The grid is kept column by column: the cells are first sorted out in
  // that order, and only the rows with a cell that needs more than a look
  // at itself are checked row by row (in row order, so the first error and
  // its message are the same as a check of every cell in row order).
  std::vector<char> needsCheck(static_cast<size_t>(rows), 0);
  for (int c = 0; c < kLadderColumns; ++c) {
    const auto& column = ed.ladder.udtContactCells[c];
    for (int r = 0; r < rows; ++r)
      if (!ContactCellPassesAlone(column[r])) needsCheck[static_cast<size_t>(r)] = 1;
  }
  for (int r = 0; r < rows; ++r)
    if (!OutputCellPassesAlone(ed.ladder.udtOcfCells[r])) needsCheck[static_cast<size_t>(r)] = 1;
  for (int r = 0; r < rows; ++r)
    if (!PreCheckRow(ed, r, needsCheck[static_cast<size_t>(r)])) return;
}

bool PreCheckRows(Editor& ed, int from, int to) {
  from = std::max(from, 0);
  to = std::min(to, kLadderRows);
  for (int r = from; r < to; ++r) {
    bool needsCheck = !OutputCellPassesAlone(ed.ladder.udtOcfCells[r]);
    for (int c = 0; c < kLadderColumns && !needsCheck; ++c)
      needsCheck = !ContactCellPassesAlone(ed.ladder.udtContactCells[c][r]);
    if (!PreCheckRow(ed, r, needsCheck)) return false;
  }
  return true;
}

namespace {

// The flag bits of a cell.
template <typename Cell>
inline uint8_t CellFlags(const Cell& cell) {
  return static_cast<uint8_t>((cell.code != 0) | ((cell.upLink != 0) << 1));
}

}  // namespace

void CleanGridLinks(Editor& ed, int rows, std::vector<GridLinkChange>* changes, std::vector<uint8_t>* rowFlags) {
  rows = std::min(rows, kLadderRows);
  if (rowFlags) rowFlags->assign(static_cast<size_t>(std::max(rows, 0)), 0);
  if (rows <= 0) return;
  ClearRowLinks(ed, 0, true, false, changes);
  // Each pair of rows touches only its own two links, so the pairs may be
  // taken column by column, as the grid is kept. The flags are noted on the
  // way, each cell's once its up-link is final (column 0 keeps none).
  uint8_t* f = rowFlags ? rowFlags->data() : nullptr;
  for (int c = 0; c < kLadderColumns; ++c) {
    typLadderCell* column = ed.ladder.udtContactCells[c].data();
    if (f) {
      const uint8_t mask = c == 0 ? kRowUsed : kRowUsed | kRowJoined;
      f[0] |= CellFlags(column[0]) & mask;
      for (int i = 0; i + 1 < rows; ++i) {
        MatchLinks(column[i], column[i + 1], c, i, changes);
        f[i + 1] |= CellFlags(column[i + 1]) & mask;
      }
    } else {
      for (int i = 0; i + 1 < rows; ++i) MatchLinks(column[i], column[i + 1], c, i, changes);
    }
  }
  typLadderRow* out = ed.ladder.udtOcfCells.data();
  if (f) f[0] |= CellFlags(out[0]);
  for (int i = 0; i + 1 < rows; ++i) {
    MatchLinks(out[i], out[i + 1], kLadderColumns, i, changes);
    if (f) f[i + 1] |= CellFlags(out[i + 1]);
  }
  ClearRowLinks(ed, rows - 1, false, true, changes);
  for (int r = 0; r < rows; ++r) {
    typLadderCell& cell = ed.ladder.udtContactCells[0][r];
    if ((cell.upLink | cell.downLink) == 0) [[likely]]
      continue;
    ClearLink(cell.upLink, 0, r, false, changes);
    ClearLink(cell.downLink, 0, r, true, changes);
  }
}

void PutBackGridLinks(Editor& ed, const std::vector<GridLinkChange>& changes) {
  for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
    if (!IsLadderCell(std::min<int>(it->column, kLadderColumns - 1), it->row)) continue;
    if (it->column == kLadderColumns) {
      typLadderRow& out = ed.ladder.udtOcfCells[it->row];
      (it->down ? out.downLink : out.upLink) = it->old;
    } else {
      typLadderCell& cell = ed.ladder.udtContactCells[it->column][it->row];
      (it->down ? cell.downLink : cell.upLink) = it->old;
    }
  }
}

bool CheckNetworkRowLimit(Editor& ed, int rows) {
  if (rows <= kParseRowLimit) return false;
  RaiseParseError(ed, 10, kTextLadderErrorNetOnly, msgbox::OKOnly, 0, ed.translate.intNetStartRow);
  return true;
}

void GotoLadderCell(Editor& ed, int column, int row) {
  if (column < 0 || row < 0) return;
  LadderViewport view;
  TranslateView* lv = ed.roles.ladderView;
  if (!lv || !lv->GetLadderViewport(view)) return;
  const int length = ed.ladder.intLadderLength;
  int cursorRow = 0;
  if (view.intWindowSplit == 0) {
    const int half = view.intRowsShown / 2;
    if (row - half < 0 || length <= view.intRowsShown) {
      lv->SetLadderVScroll(1, 0);
      cursorRow = row;
    } else if (row + half > length - 1) {
      lv->SetLadderVScroll(1, static_cast<int16_t>(length - view.intRowsShown));
      cursorRow = view.intRowsShown - (length - row);
    } else {
      int value = view.vScroll1Value;
      if (row < view.intRowOffset || row >= view.intRowOffset + view.intRowsShown) {
        value = row - half >= view.vScroll1Max ? view.vScroll1Max - 1 : row - half;
        lv->SetLadderVScroll(1, static_cast<int16_t>(value));
      }
      cursorRow = row - value;
    }
  } else if (view.intCurPane == 2) {
    // The lower pane: the row comes to its top, within the scroll range.
    int value = view.vScroll2Value;
    if (view.vScroll2Max >= 0) {
      value = std::clamp<int>(row - view.intPaneRows0, 0, view.vScroll2Max);
      lv->SetLadderVScroll(2, static_cast<int16_t>(value));
    }
    cursorRow = row - value;
  } else {
    const int value = std::clamp<int>(row, 0, std::max<int>(view.vScroll1Max, 0));
    lv->SetLadderVScroll(1, static_cast<int16_t>(value));
    cursorRow = row - value;
  }
  lv->PlaceLadderCursor(static_cast<int16_t>(column), static_cast<int16_t>(cursorRow));
}

void ConvertCellSteps(Editor& ed) {
  TranslateState& t = ed.translate;
  for (int16_t& entry : t.intCellStep) {
    if (entry == 0) continue;
    entry = entry > 0 && entry < static_cast<int>(t.intLineStep.size()) ? t.intLineStep[entry] : 0;
  }
}

void ResetParseCounters(Editor& ed) {
  TranslateState& t = ed.translate;
  ClearProgramWords(ed);
  ClearILLines(ed);
  t.intInstCount = 0;
  t.intNetFirstInst = 0;
  ed.prog.intProgSteps = 0;
  t.intNetSteps = 0;
  t.intNetStartRow = 0;
  t.blnParseError = 0;
  t.intNetCmtCount = 0;
  ed.netComments.intNetCmtWritePos = kNetCmtFirstRecord;
}

bool ParseOneNetwork(Editor& ed, int startRow, int endRow, int16_t& step, int16_t& line) {
  TranslateState& t = ed.translate;
  ed.prog.intProgSteps = step;
  t.intInstCount = line;
  t.intNetFirstInst = line;
  t.intNetStartRow = static_cast<int16_t>(startRow);
  t.intNetEndRow = static_cast<int16_t>(endRow);
  t.intNetRows = static_cast<int16_t>(endRow - startRow);
  if (CheckNetworkRowLimit(ed, t.intNetRows)) return false;
  AnalyseNetwork(ed);
  if (t.blnParseError) return false;
  AssembleNetwork(ed, t.intNetFirstInst);
  if (ed.assembly.intAsmError) return false;
  if (IsLadderRow(startRow)) ed.prog.strRowStepNo[startRow] = QString::number(ed.prog.intProgSteps);
  RecordNetworkEntry(ed, startRow, t.intNetFirstInst, t.intInstCount, t.intNetSteps);
  t.intNetFirstInst = t.intInstCount;
  line = t.intInstCount;
  ed.prog.intProgSteps = static_cast<int16_t>(ed.prog.intProgSteps + t.intNetSteps);
  step = ed.prog.intProgSteps;
  return true;
}
