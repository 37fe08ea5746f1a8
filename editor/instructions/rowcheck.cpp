/*
 * Tests ladder output cells row by row and stops at the first one it refuses. CheckAllRowOutputs
 * hands each row to CheckRowOutput, which picks a test by cell code and instruction text and shows
 * its own message. CheckSpecialDSetting and CheckReadOnlySpecial answer true for a refusal, so
 * CheckRowOutput negates them to keep true meaning a pass.
 */
#include "editor/instructions/rowcheck.h"

#include <algorithm>

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/gridcells.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/instructions/appcheck.h"
#include "editor/instructions/roles.h"
#include "platform/messagebox.h"
#include "platform/vb.h"

bool CheckAllRowOutputs(Editor& ed) {
  const int rows = std::min<int>(ed.ladder.intLadderLength, kLadderRows);
  for (int row = 0; row < rows; ++row) {
    if (!CheckRowOutput(ed, row)) {
      // With no cell jump wired in, only the cursor move is skipped; the check still fails.
      if (LadderCellJump* j = ed.roles.cellJump) j->GotoLadderCell(static_cast<int16_t>(kOutputColumn), static_cast<int16_t>(row));
      return false;
    }
  }
  return true;
}

bool CheckRowOutput(Editor& ed, int row) {
  // Cleared for each row, so that the test for 9 below does not see an error left by an earlier
  // row.
  ed.assembly.intAsmError = 0;
  if (!IsLadderRow(row)) return true;
  const typLadderRow& cell = ed.ladder.udtOcfCells[row];

  if (cell.code == 'O') {
    // Timers and counters: only their setting is tested.
    if (cell.operand.startsWith(u'C') || cell.operand.startsWith(u'T'))
      return !CheckSpecialDSetting(ed, cell.instruction);
  } else if (cell.code == 'U') {
    const QString& text = cell.instruction;
    if (text == u"CMT") return true;
    if (text != u"SET" && text != u"RST" && text != u"PLS" && text != u"PLF") {
      if (CheckAppInstruction(ed, text)) return true;
      QString message = QStringLiteral("Row ") + vb::Str(row) + QStringLiteral(": ") + text;
      int style = msgbox::OKOnly;
      if (ed.assembly.intAsmError == 9) {
        message += u'\r' + ed.assembly.strAsmError;
        style = msgbox::Exclamation;
      }
      ShowMessage(message, style);
      return false;
    }
  } else {
    return true;
  }

  // A coil or a SET, RST, PLS, PLF box must not write a read-only device.
  return !CheckReadOnlySpecial(ed, cell.operand, true);
}

bool CheckSpecialDSetting(Editor& ed, const QString& setting) {
  // Reads at most four characters after the D: D9000 is refused, D8191 passes, and a K constant
  // fails the first test.
  if (setting.startsWith(u'D') && vb::Val(setting.mid(1, 4)) >= 9000) {
    ShowMessage(QStringLiteral("D : 0..") + QString::number(ed.model.intLastD()), msgbox::Exclamation);
    return true;
  }
  return false;
}
