#include "editor/translate/partialparse.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <exception>
#include <vector>

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/restext.h"
#include "editor/core/jumptags.h"
#include "editor/core/textids.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/netcomment.h"
#include "editor/instructions/rowcheck.h"
#include "editor/translate/networktable.h"
#include "editor/translate/parsework.h"
#include "editor/translate/syntaxcheck.h"
#include "editor/translate/translate.h"
#include "editor/translate/roles.h"
#include "editor/translate/translatestate.h"
#include "platform/ansicodec.h"
#include "platform/messagebox.h"

namespace {

// The previous result, kept while the command runs. The lines and step
// texts change places with empty buffers instead of being copied; the
// buffers are kept from one command to the next.
struct PreviousResult {
  std::vector<int16_t> words;
  std::vector<QString> lines = std::vector<QString>(kILLines);
  std::vector<int16_t> lineSteps;
  int16_t progSteps = 0;
  std::vector<typNetworkEntry> table;
  int16_t lastRecordedRow = 0;
  std::vector<QString> rowSteps = std::vector<QString>(kLadderRows);
  std::vector<int16_t> cellSteps;
  int16_t cellStepRows = 0;
  NetCommentState netComments;
  int16_t netCmtCount = 0;
  // How far the buffers kept here may hold texts.
  int linesUsed = kILLines;
  int rowsUsed = kLadderRows;
  // The analysis work storage, kept for the next command.
  std::shared_ptr<ParseWork> work;
  // Old lines and step texts moved (not copied) into the new buffers: the
  // new index of every old line taken over (-1 none), and the rows whose
  // step text was taken over.
  std::vector<int16_t> movedTo = std::vector<int16_t>(kILLines, -1);
  std::vector<int16_t> movedRows;
  // The stored form of the net comments of copied networks, by their IL
  // line, for the code page they were encoded in: a copied comment is
  // looked up instead of encoded again.
  QHash<QString, QByteArray> cmtBytes;
  ansi::CodePage cmtCodePage = ansi::CodePage::Western;
};

constexpr qsizetype kCmtBytesKept = 20000;

// True for an IL line of a net comment.
bool IsCommentLine(const QString& line) {
  return line.size() >= kCmtLinePrefix.size() && line.front() == u'C' && line.startsWith(kCmtLinePrefix);
}

// The record bytes of the comment of an IL line, from the kept ones when
// the line was seen before in the same code page.
const QByteArray& CommentBytes(PreviousResult& p, const QString& line) {
  const ansi::CodePage cp = ansi::Current();
  if (cp != p.cmtCodePage || p.cmtBytes.size() > kCmtBytesKept) {
    p.cmtBytes.clear();
    p.cmtCodePage = cp;
  }
  auto it = p.cmtBytes.constFind(line);
  if (it == p.cmtBytes.constEnd()) it = p.cmtBytes.insert(line, NetCommentTextBytes(line.mid(kCmtLinePrefix.size())));
  return *it;
}

// True when the text is the decimal number n (n >= 0) as QString::number
// writes it: digits only, no leading zero.
bool IsDecimalText(const QString& text, int n) {
  const qsizetype len = text.size();
  if (len == 0 || len > 9 || (len > 1 && text.front() == u'0')) return false;
  const QChar* digits = text.constData();
  int value = 0;
  for (qsizetype i = 0; i < len; ++i) {
    const unsigned d = static_cast<unsigned>(digits[i].unicode()) - u'0';
    if (d > 9) return false;
    value = value * 10 + static_cast<int>(d);
  }
  return value == n;
}

// Empties the first count lines or texts a command left in a buffer.
void EmptyTexts(std::vector<QString>& texts, int count) {
  const int n = std::min<int>(count, static_cast<int>(texts.size()));
  for (int i = 0; i < n; ++i)
    if (!texts[i].isNull()) texts[i] = QString();
}

void Keep(Editor& ed, PreviousResult& p, int used) {
  const int steps = std::clamp<int>(ed.prog.intProgSteps, 0, kProgStepLimit);
  p.progSteps = static_cast<int16_t>(steps);
  p.words.assign(ed.prog.intProgWords.begin(), ed.prog.intProgWords.begin() + steps);
  EmptyTexts(p.lines, p.linesUsed);
  p.lines.resize(kILLines);
  std::fill(p.movedTo.begin(), p.movedTo.end(), static_cast<int16_t>(-1));
  p.movedRows.clear();
  std::swap(p.lines, ed.prog.strILLines);
  // Every line takes a step at least; a failed full translation, which
  // may leave more, sends the command to the full translation instead.
  p.linesUsed = std::min(steps + 1, kILLines);
  p.lineSteps.assign(ed.translate.intLineStep.begin(), ed.translate.intLineStep.begin() + steps + 1);
  // Rows 0..used: the row after the last network is recorded too.
  const int rows = std::min(used + 1, kNetworkTableRows);
  p.table.assign(ed.translate.net.udtNetworkTable.begin(), ed.translate.net.udtNetworkTable.begin() + rows);
  p.lastRecordedRow = ed.translate.net.intPartialParseRows[0];
  EmptyTexts(p.rowSteps, p.rowsUsed);
  p.rowSteps.resize(kLadderRows);
  std::swap(p.rowSteps, ed.prog.strRowStepNo);
  p.rowsUsed = kLadderRows;  // step texts may stand on any row
  p.cellSteps = ed.translate.intCellStep;
  p.cellStepRows = ed.translate.intCellStepRows;
  p.netComments = ed.netComments;
  p.netCmtCount = ed.translate.intNetCmtCount;
}

// Everything back as before the command.
void Restore(Editor& ed, PreviousResult& p) {
  for (int l = 0; l < static_cast<int>(p.movedTo.size()); ++l)
    if (p.movedTo[l] >= 0) p.lines[l] = std::move(ed.prog.strILLines[p.movedTo[l]]);
  for (int16_t row : p.movedRows) p.rowSteps[row] = std::move(ed.prog.strRowStepNo[row]);
  ClearProgramWords(ed);
  std::copy(p.words.begin(), p.words.end(), ed.prog.intProgWords.begin());
  std::swap(p.lines, ed.prog.strILLines);
  p.linesUsed = kILLines;
  std::copy(p.lineSteps.begin(), p.lineSteps.end(), ed.translate.intLineStep.begin());
  ed.prog.intProgSteps = p.progSteps;
  std::copy(p.table.begin(), p.table.end(), ed.translate.net.udtNetworkTable.begin());
  ed.translate.net.intPartialParseRows[0] = p.lastRecordedRow;
  std::swap(p.rowSteps, ed.prog.strRowStepNo);
  ed.translate.intCellStep = p.cellSteps;
  ed.translate.intCellStepRows = p.cellStepRows;
  ed.netComments = p.netComments;
  ed.translate.intNetCmtCount = p.netCmtCount;
  ed.translate.net.udtSavedNetworkTable.clear();
  ed.doc.blnParsingOK = false;
}

int16_t* CellRow(Editor& ed, int row) {
  TranslateState& t = ed.translate;
  if (row < 0 || row >= t.intCellStepRows) return nullptr;
  return &t.intCellStep[static_cast<size_t>(row) * kCellStepColumns];
}

// The cell steps of a copied network (rows a..e-1) still hold its old
// steps: true when they do (some cell holds the old start step and none
// lies outside the old steps), so that they can be shifted.
bool CellStepsMatch(Editor& ed, int a, int e, int oldStart, int count, int delta) {
  if (oldStart == 0) return delta == 0;  // 0 also means "no instruction"
  if (a < 0 || e > ed.translate.intCellStepRows) return false;
  if (e <= a) return false;
  // Most cells hold no step.
  const int16_t* cells = CellRow(ed, a);
  const int16_t* const end = cells + (e - a) * kCellStepColumns;
  const unsigned span = static_cast<unsigned>(count);
  bool start = false;
  for (; cells != end; ++cells) {
    const int v = *cells;
    if (v == 0) continue;
    if (static_cast<unsigned>(v - oldStart) >= span) return false;
    start |= v == oldStart;
  }
  return start;
}

void ShiftCellSteps(Editor& ed, int a, int e, int delta) {
  if (delta == 0) return;
  for (int r = a; r < e; ++r) {
    int16_t* cells = CellRow(ed, r);
    if (!cells) return;
    for (int c = 0; c < kCellStepColumns; ++c)
      if (cells[c] != 0) cells[c] = static_cast<int16_t>(cells[c] + delta);
  }
}

// Rows from..to-1 hold no instruction.
void ClearCellRows(Editor& ed, int from, int to) {
  for (int r = std::max(from, 0); r < to; ++r) {
    if (IsRowUsed(ed, r)) continue;  // continuation rows of a wrapped network
    int16_t* cells = CellRow(ed, r);
    if (!cells) return;
    std::fill_n(cells, kCellStepColumns, static_cast<int16_t>(0));
  }
}

// A network assembled again left instruction numbers in its cells.
void ConvertNetworkCellSteps(Editor& ed, int a, int e) {
  const auto& steps = ed.translate.intLineStep;
  for (int r = a; r < e; ++r) {
    int16_t* cells = CellRow(ed, r);
    if (!cells) return;
    for (int c = 0; c < kCellStepColumns; ++c) {
      int16_t& v = cells[c];
      if (v != 0) v = v > 0 && v < static_cast<int>(steps.size()) ? steps[v] : 0;
    }
  }
}

// Copies the network of entry at rows a..e-1 from the previous result to
// the current step and line. False when its code cannot be taken over
// (then it is assembled again).
bool CopyNetwork(Editor& ed, PreviousResult& p, int a, int e, int16_t& step, int16_t& line) {
  TranslateState& t = ed.translate;
  const typNetworkEntry entry = t.net.udtNetworkTable[a];
  const int first = entry.firstLine;
  const int last = entry.lastLine;
  const int start = entry.startStep;
  const int count = entry.stepCount;
  // The entry must describe code of the previous result.
  if (first < 0 || last < first - 1 || last >= static_cast<int>(p.lines.size()) ||
      last + 1 >= static_cast<int>(p.lineSteps.size()) || start < 0 || count < 0 ||
      start + count > static_cast<int>(p.words.size()) || (last >= first && p.lineSteps[first] != start) ||
      step + count > kProgStepLimit || line + (last - first + 1) >= kILLines)
    return false;
  const int delta = step - start;
  if (!CellStepsMatch(ed, a, e, start, count, delta)) return false;

  std::copy_n(p.words.begin() + start, count, ed.prog.intProgWords.begin() + step);
  const int firstNew = line;
  int s = step;
  int total = 0;
  for (int l = first; l <= last; ++l) {
    // A line is moved the first time its network is taken over; a copy of
    // the network elsewhere copies it from its new place.
    if (p.movedTo[l] < 0) {
      ed.prog.strILLines[line] = std::move(p.lines[l]);
      p.movedTo[l] = static_cast<int16_t>(line);
    } else {
      ed.prog.strILLines[line] = ed.prog.strILLines[p.movedTo[l]];
    }
    const QString& text = ed.prog.strILLines[line];
    t.intLineStep[line] = static_cast<int16_t>(s);
    if (IsCommentLine(text)) {
      // Comment records are written anew in program order, with the
      // running number in the CMT word.
      ed.prog.intProgSteps = step;
      AssembleNetCommentBytes(ed, CommentBytes(p, text));
      if (ed.assembly.intAsmError) {
        // The lines go back; the network is assembled again.
        for (int k = first; k <= l; ++k)
          if (p.movedTo[k] >= firstNew) {
            p.lines[k] = std::move(ed.prog.strILLines[p.movedTo[k]]);
            p.movedTo[k] = -1;
          }
        line = static_cast<int16_t>(firstNew);
        return false;
      }
      ed.prog.intProgWords[s] = ed.assembler.intAsmWords[0];
      ed.prog.intProgWords[s + 1] = ed.assembler.intAsmWords[1];
    }
    const int d = p.lineSteps[l + 1] - p.lineSteps[l];
    total += d;
    s += d;
    ++line;
  }
  t.intLineStep[line] = static_cast<int16_t>(s);
  // The step text: the old one when it already names this step.
  QString& oldText = p.rowSteps[a];
  if (step >= 0 && IsDecimalText(oldText, step)) {
    ed.prog.strRowStepNo[a] = std::move(oldText);
    p.movedRows.push_back(static_cast<int16_t>(a));
  } else {
    ed.prog.strRowStepNo[a] = QString::number(step);
  }
  RecordNetworkEntry(ed, a, firstNew, line, total);
  t.intNetSteps = static_cast<int16_t>(total);
  ShiftCellSteps(ed, a, e, delta);
  t.intNetFirstInst = line;
  t.intInstCount = line;
  ed.prog.intProgSteps = static_cast<int16_t>(s);
  step = static_cast<int16_t>(s);
  return true;
}

// SkipToNextUsedRow and the next network start on the flags the tidying noted
// (rows below limit).
void SkipToUsedRow(const Editor& ed, const std::vector<uint8_t>& flags, int16_t& row, int limit) {
  while (row < limit && !(flags[static_cast<size_t>(row)] & kRowUsed)) ++row;
  while (row < limit && IsJumpTagCell(ed, row, 0)) ++row;
}

int NextStartRow(const std::vector<uint8_t>& flags, int row, int limit) {
  int r = row + 1;
  while (r < limit && (flags[static_cast<size_t>(r)] & kRowJoined)) ++r;
  return std::min(r, std::max(limit, row + 1));
}

bool AssembleAgain(Editor& ed, int a, int e, int16_t& step, int16_t& line) {
  for (int r = a; r < e; ++r)
    if (!CheckRowOutput(ed, r)) return false;
  if (!ed.translate.work) AllocParseWork(ed);
  // Cells that produce no instruction hold no step.
  for (int r = a; r < e; ++r)
    if (int16_t* cells = CellRow(ed, r)) std::fill_n(cells, kCellStepColumns, static_cast<int16_t>(0));
  if (!ParseOneNetwork(ed, a, e, step, line)) {
    ShowMessage(GetResText(kTextPartialParsingWrong), msgbox::OKOnly);
    return false;
  }
  ConvertNetworkCellSteps(ed, a, e);
  return true;
}

void RunPartialParse(Editor& ed, int& row) {
  TranslateState& t = ed.translate;
  // A project with used rows whose cells pass the pre-check.
  const int used = GetUsedRowCount(ed);
  if (used == -1) return;
  ed.doc.blnParsingOK = false;
  ShowStatusText(ed, GetResText(kTextPartialParsingLadderWait), 10000);
  t.blnParseError = 0;
  ed.assembly.intAsmError = 0;
  // The links are tidied first, so that the networks are cut as the full
  // translation cuts them; the cells are checked network by network below,
  // only where a network is translated again (a copied network is unchanged
  // since its cells passed). A faulty cell puts the links back: the failed
  // command changes nothing.
  static std::vector<GridLinkChange> tidied;
  tidied.clear();
  static std::vector<uint8_t> rowFlags;
  CleanGridLinks(ed, used, &tidied, &rowFlags);
  const auto cellsFailed = [&] {
    PutBackGridLinks(ed, tidied);
    GotoLadderCell(ed, t.intErrCol, t.intErrRow);
  };

  // The previous result.
  static PreviousResult previous;
  Keep(ed, previous, used);
  t.net.udtSavedNetworkTable = previous.table;

  // Fresh buffers; comments numbered and packed anew. The work storage
  // of the analysis is created when a network needs it.
  ResetParseCounters(ed);
  // The work storage of an earlier command serves again (every network
  // starts its analysis afresh).
  if (previous.work) ed.translate.work = previous.work;
  struct FreeWork {
    Editor& ed;
    PreviousResult& p;
    ~FreeWork() {
      if (ed.translate.work) p.work = ed.translate.work;
      FreeParseWork(ed);
    }
  } freeWork{ed, previous};
  const int cellRows = std::max<int>(ed.ladder.intLadderLength, 0) + kCellStepSpareRows;
  if (t.intCellStepRows < cellRows) {
    t.intCellStep.resize(static_cast<size_t>(cellRows) * kCellStepColumns, 0);
    t.intCellStepRows = static_cast<int16_t>(cellRows);
  }
  int16_t step = 0, line = 0;

  // Network by network, cut as the full translation cuts them.
  for (row = 0; row < used;) {
    const int before = row;
    int16_t start = static_cast<int16_t>(row);
    SkipToUsedRow(ed, rowFlags, start, used);
    ClearCellRows(ed, before, std::min<int>(start, used));
    // Rows between networks hold no element, but a stray text fails them.
    if (!PreCheckRows(ed, before, std::min<int>(start, used))) {
      Restore(ed, previous);
      cellsFailed();
      return;
    }
    if (start >= used) break;
    row = start;
    int e = ed.ladder.udtOcfCells[row].code == 'J' ? WrappedNetworkEnd(ed, 0, row) + 1
                                                   : NextStartRow(rowFlags, row, used);
    if (e <= row) e = row + 1;
    typNetworkEntry& entry = t.net.udtNetworkTable[row];
    if (entry.startStep == -1 || entry.endStep == -1) entry.state = kNetNone;
    bool done = false;
    if (entry.state == kNetAssembled || entry.state == kNetMoved) done = CopyNetwork(ed, previous, row, e, step, line);
    if (!done && !PreCheckRows(ed, row, std::min(e, used))) {
      Restore(ed, previous);
      cellsFailed();
      return;
    }
    if (!done && !AssembleAgain(ed, row, e, step, line)) {
      Restore(ed, previous);
      return;
    }
    row = e;
  }
  ClearCellRows(ed, used, t.intCellStepRows);
  RecordNetworkEntry(ed, used, line, line, t.intNetSteps);

  // The program as a whole.
  if (!CheckProgramSyntax(ed)) {
    Restore(ed, previous);
    ClearRowStepTexts(ed);
    GotoLadderCell(ed, 10, t.intSyntaxErrorRow);
    return;
  }

  // Success.
  StoreNetCommentEnd(ed.netComments);
  t.net.udtSavedNetworkTable.clear();
  ResetNetworkEditLogs(ed);
  if (EditingResets* e = ed.roles.editingResets) e->ResetStepTextHistory();
  ed.doc.blnParsingOK = true;
  ed.doc.blnPartialParseOK = true;
  if (TranslateView* l = ed.roles.ladderView) l->ShowStepLabels(0);
  if (EditingResets* e = ed.roles.editingResets) e->ClearMark();
  ShowStatusText(ed, GetResText(kTextDone), 5000);
}

}  // namespace

void PartialParseLadder(Editor& ed) {
  TranslateState& t = ed.translate;
  // No full translation since the last model or device change.
  if (!ed.doc.blnPartialParseOK) {
    ParseLadder(ed);
    return;
  }
  if (t.blnParseBusy) return;
  t.blnParseBusy = true;
  int row = 0;
  try {
    RunPartialParse(ed, row);
  } catch (const std::exception& ex) {
    ed.err.strErrModule = QStringLiteral("modParsingPartial");
    ed.err.strErrProc = QStringLiteral("PartialParsing");
    RaiseRuntimeError(ed, 5, QString::fromLocal8Bit(ex.what()));
    ReportError(ed, QStringLiteral("Y=") + QString::number(row), QString());
    ed.doc.blnParsingOK = false;
    ed.doc.blnPartialParseOK = false;
  }
  t.blnParseBusy = false;
}
