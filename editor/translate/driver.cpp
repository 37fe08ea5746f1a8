// The translation driver: the whole grid, network after network, into the
// instruction list and the program words.
#include <QCoreApplication>

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/restext.h"
#include "editor/core/jumptags.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/netcomment.h"
#include "editor/instructions/rowcheck.h"
#include "editor/translate/firmwarecheck.h"
#include "editor/translate/network.h"
#include "editor/translate/networktable.h"
#include "editor/translate/parsework.h"
#include "editor/translate/syntaxcheck.h"
#include "editor/translate/translate.h"
#include "editor/translate/roles.h"
#include "editor/translate/translatestate.h"
#include "platform/clock.h"
#include "platform/messagebox.h"

namespace {

constexpr float kPaintWait = 0.11f;  // lets the status text paint
// Window events run during a translation when this many milliseconds have
// passed since they last ran (and after the last network): often enough to
// keep the window responsive, seldom enough to cost the run nothing.
constexpr int64_t kEventPaceMs = 10;

void SetStatusMsg(Editor& ed, const QString& text) { ed.work.strStatusMsg = text; }

void LetEventsRun() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Ends a run that failed after the network table was saved. The program
// buffers already hold part of the new code, which matches neither the
// restored table nor the grid: the next partial translation must not copy
// from them, so it becomes a full one.
void FailRun(Editor& ed) {
  EndNetworkTableSave(ed, true);
  ed.doc.blnPartialParseOK = false;
}

}  // namespace

void ParseLadder(Editor& ed) {
  TranslateState& t = ed.translate;
  if (t.blnParseBusy) return;
  t.blnParseBusy = true;
  struct Done {
    Editor& ed;
    ~Done() {
      FreeParseWork(ed);
      ed.translate.blnParseBusy = false;
    }
  } done{ed};
  AllocParseWork(ed);
  ParseAllNetworks(ed);
}

void AllocParseWork(Editor& ed) { ed.translate.work = std::make_shared<ParseWork>(); }

void FreeParseWork(Editor& ed) { ed.translate.work.reset(); }

int16_t GetUsedRowCount(Editor& ed, int16_t& rows) {
  for (int row = std::min<int>(ed.ladder.intLadderLength, kLadderRows) - 1; row >= 0; --row) {
    if (IsRowUsed(ed, row)) {
      rows = static_cast<int16_t>(row + 1);
      return rows;
    }
  }
  rows = -1;
  ShowMessage(GetResText(kTextLadderEmpty), msgbox::Exclamation);
  return rows;
}

int16_t GetUsedRowCount(Editor& ed) {
  int16_t rows = 0;
  return GetUsedRowCount(ed, rows);
}

void ClearStepTables(Editor& ed) {
  for (int row = 0; row < kLadderRows; ++row) {
    ed.prog.strRowStepNo[row].clear();
    ClearNetworkEntry(ed, row);
  }
  std::fill_n(ed.translate.intLineStep.begin(), kProgStepLimit, static_cast<int16_t>(0));
}

int16_t CellStepAt(const Editor& ed, int column, int row) {
  const TranslateState& t = ed.translate;
  if (column < 0 || column >= kCellStepColumns || row < 0 || row >= t.intCellStepRows) return 0;
  return t.intCellStep[row * kCellStepColumns + column];
}

void ParseAllNetworks(Editor& ed) {
  TranslateState& t = ed.translate;
  if (!t.work) AllocParseWork(ed);

  // Fresh results.
  ClearInstructionGroups(ed);
  t.intCellStepRows = static_cast<int16_t>(std::max<int>(ed.ladder.intLadderLength, 0) + kCellStepSpareRows);
  t.intCellStep.assign(static_cast<size_t>(t.intCellStepRows) * kCellStepColumns, 0);
  ed.assembler.blnUsesTCMP = false;
  ed.doc.blnParsingOK = false;
  ed.assembly.intAsmError = 0;

  // A project with used rows.
  if (RefuseWithoutWorkArea(ed)) return;
  const int16_t used = GetUsedRowCount(ed);
  if (used == -1) return;

  // Cells and row outputs.
  t.blnParseError = 0;
  PreCheckCells(ed, used);
  if (t.blnParseError) {
    GotoLadderCell(ed, t.intErrCol, t.intErrRow);
    return;
  }
  if (!CheckAllRowOutputs(ed)) {
    t.blnParseError = TranslateState::kParseErrorShown;
    return;
  }

  // Start: clean grid, the network table kept for a failed run, empty
  // program.
  SetStatusMsg(ed, GetResText(kTextParsingLadderWait));
  Delay(kPaintWait);
  CleanGridLinks(ed, used);
  SaveNetworkTable(ed);
  ClearStepTables(ed);
  ResetParseCounters(ed);

  // Network by network.
  const QString progressText = GetResText(kTextParsingLadderWait);
  int64_t eventsRan = clk::TickMs();
  int16_t progressShown = -1;
  do {
    SkipToNextUsedRow(ed, t.intNetStartRow, used);
    if (t.intNetStartRow >= used) break;  // only continuation rows were left
    if (ed.ladder.udtOcfCells[t.intNetStartRow].code == 'J')
      t.intNetEndRow = static_cast<int16_t>(WrappedNetworkEnd(ed, 0, t.intNetStartRow) + 1);
    else
      FindNetworkEndRow(ed, t.intNetStartRow, used);
    if (t.intNetEndRow <= t.intNetStartRow) t.intNetEndRow = static_cast<int16_t>(t.intNetStartRow + 1);
    t.intNetRows = static_cast<int16_t>(t.intNetEndRow - t.intNetStartRow);
    if (CheckNetworkRowLimit(ed, t.intNetRows)) {
      FailRun(ed);
      return;
    }
    AnalyseNetwork(ed);
    if (t.blnParseError) {
      FailRun(ed);
      return;
    }
    AssembleNetwork(ed, t.intNetFirstInst);
    if (ed.assembly.intAsmError) {
      FailRun(ed);
      GotoLadderCell(ed, 10, t.intNetStartRow);
      return;
    }
    ed.prog.strRowStepNo[t.intNetStartRow] = QString::number(ed.prog.intProgSteps);
    RecordNetworkEntry(ed, t.intNetStartRow, t.intNetFirstInst, t.intInstCount, t.intNetSteps);
    ed.prog.intProgSteps = static_cast<int16_t>(ed.prog.intProgSteps + t.intNetSteps);
    t.intNetFirstInst = t.intInstCount;
    t.intNetStartRow = t.intNetEndRow;

    t.intCommProgress = static_cast<int16_t>(t.intNetEndRow * 100 / used);
    if (t.intCommProgress != progressShown) {
      progressShown = t.intCommProgress;
      SetStatusMsg(ed, progressText + QString::number(t.intCommProgress) + u'%');
    }
    if (t.intCommProgress == 100 || clk::TickMs() - eventsRan >= kEventPaceMs) {
      LetEventsRun();
      eventsRan = clk::TickMs();
    }
    if (t.intCommProgress == 100) Delay(kPaintWait);
  } while (t.intNetStartRow < used);

  // Steps of the cells; the rows after the last network hold none.
  ConvertCellSteps(ed);
  RecordNetworkEntry(ed, used, t.intInstCount, t.intInstCount, t.intNetSteps);
  if (t.blnParseError) {
    ed.doc.blnParsingOK = false;
    FailRun(ed);
    return;
  }

  // The program as a whole.
  if (!CheckProgramSyntax(ed)) {
    ClearRowStepTexts(ed);
    GotoLadderCell(ed, 10, ed.translate.intSyntaxErrorRow);
    FailRun(ed);
    t.blnParseError = TranslateState::kParseErrorShown;
    return;
  }

  // Success.
  StoreNetCommentEnd(ed.netComments);
  ed.doc.blnParsingOK = true;
  EndNetworkTableSave(ed, false);
  ResetNetworkEditLogs(ed);
  if (EditingResets* e = ed.roles.editingResets) e->ResetStepTextHistory();
  if (EditingResets* e = ed.roles.editingResets) e->ClearMark();
  ed.doc.blnPartialParseOK = true;
  SetStatusMsg(ed, GetResText(kTextLadderCompiledOk));
  Delay(kPaintWait);
  if (TranslateView* l = ed.roles.ladderView) l->ShowStepLabels(0);
}
