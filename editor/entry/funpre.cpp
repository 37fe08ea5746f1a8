/*
 * Checks an instruction line typed as one text and writes it into the output cell of the cursor
 * row. The line is tokenized to get its mnemonic, tidied, checked for condition contacts,
 * assembled and checked as an application instruction, and StoreFunctionBox writes it only after
 * all of that. The caller's line is changed in place, even when it is then refused.
 */
#include "editor/entry/funpre.h"
#include "editor/entry/funentry.h"

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/editing/undo.h"
#include "editor/editing/undokinds.h"
#include "editor/entry/entrycommit.h"
#include "editor/entry/entrystate.h"
#include "editor/instructions/appcheck.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/tokentests.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "editor/translate/condcheck.h"
#include "platform/messagebox.h"
#include "platform/vb.h"

namespace {

constexpr int16_t kFunAsc = 76;

}  // namespace

// A cell whose instruction is "Function" opens with an empty text.
QString FunPreInitialText(const typLadderRow& row) {
  if (row.instruction == QLatin1String("Function")) return QString();
  return row.instruction;
}

FunPreResult FunPreEntryCommit(Editor& ed, QString& line, const typLadderRow& savedRow) {
  int col = 0, row = 0;
  if (!EntryCursorCell(ed, col, row)) return FunPreResult::StayOpen;
  // Blanks typed before the mnemonic mean nothing (the instruction check
  // would take the line for one without a mnemonic).
  while (!line.isEmpty() && line.front() == u' ') line.remove(0, 1);

  TokenizeILLine(ed, line);
  // A copy is kept because the token array is shared state that later calls may overwrite.
  const QString mnemonic = ed.assembler.strTokens[0];
  const int16_t basic = GetBasicMnemonicIndex(ed, mnemonic);
  if (basic != -1 && basic != kBasicNop && basic != kBasicMc) {
    ShowMessage(GetResText(kTextInputNotAcceptable), msgbox::Exclamation);
    return FunPreResult::StayOpen;
  }
  // ASC and ASCP carry free text: its blanks are part of it.
  const bool textOperand = GetFunctionNumber(ed, mnemonic) == kFunAsc;
  if (!textOperand) line = CollapseBlanks(line);

  if (!CheckConditionContact(ed, static_cast<int16_t>(row), mnemonic)) return FunPreResult::Close;

  if (!AssembleFunctionLine(ed, line)) return FunPreResult::StayOpen;
  if (!CheckAppInstruction(ed, line)) return FunPreResult::StayOpen;

  const bool ascText = mnemonic == QLatin1String("ASC") || mnemonic == QLatin1String("ASCP");
  // Upper case would alter the free text of ASC and ASCP, so only other lines are converted: "mov
  // k1 d0" is stored as "MOV K1 D0".
  const QString stored = ascText ? vb::Trim(line) : vb::Trim(line).toUpper();
  StoreFunctionBox(ed, row, savedRow, savedRow.instruction != line, stored);
  return FunPreResult::Written;
}
