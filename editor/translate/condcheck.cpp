/*
 * Matches the row's contact cells against the kind of mnemonic: one from the condition-free list,
 * or a pointer label, passes only behind a row made up of lines, and another one only when at
 * least one cell is something else. A refusal shows its message before returning false.
 */
#include "editor/translate/condcheck.h"

#include <QStringList>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/instructions/tokentests.h"
#include "platform/messagebox.h"

namespace {

bool IsConditionFree(const QString& mnemonic) {
  static const QStringList kFree = {QStringLiteral("SRET"), QStringLiteral("IRET"), QStringLiteral("EI"),
                                    QStringLiteral("DI"),   QStringLiteral("FEND"), QStringLiteral("FOR"),
                                    QStringLiteral("NEXT"), QStringLiteral("MCR"),  QStringLiteral("END")};
  return kFree.contains(mnemonic) || IsPointerLabel(mnemonic);
}

}  // namespace

bool CheckConditionContact(Editor& ed, int16_t row, const QString& mnemonic) {
  bool allLines = IsLadderRow(row);
  if (allLines) {
    for (int c = 0; c < kLadderColumns; ++c) {
      // One cell that is not a line settles it, and an empty cell counts as such.
      if (ed.ladder.udtContactCells[c][row].code != 'H') {
        allLines = false;
        break;
      }
    }
  }
  if (IsConditionFree(mnemonic)) {
    if (allLines) return true;
    ShowMessage(GetResText(kTextAppliedNoCondition), msgbox::Exclamation);
    return false;
  }
  if (!allLines) return true;
  ShowMessage(GetResText(kTextConditionContactBeforeInstruction), msgbox::Exclamation);
  return false;
}
