/*
 * Records a ladder error in the translation state and then shows its text; blnParseError stays set
 * afterwards, and the emission loops stop on it.
 */
#include "editor/translate/errors.h"

#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/translate/parsework.h"
#include "editor/translate/translatestate.h"
#include "platform/messagebox.h"

void RaiseParseError(Editor& ed, int16_t code, int textNumber, int style, int column, int row) {
  TranslateState& t = ed.translate;
  t.blnParseError = code;
  t.intErrCol = static_cast<int16_t>(column);
  t.intErrRow = static_cast<int16_t>(row);
  ++t.intErrorsRaised;
  ShowMessage(GetResText(textNumber), style);
}

void RaiseParseErrorAt(Editor& ed, int16_t code, int textNumber, int style, const typParseCell& cell) {
  RaiseParseError(ed, code, textNumber, style, cell.gridCol, cell.gridRow);
}

void RaiseTooBig(Editor& ed, int column, int row) {
  // One oversized network can hit several limits in a row; the first cell is kept and the message
  // is not repeated.
  if (ed.translate.blnParseError == kErrTooBig) return;
  RaiseParseError(ed, kErrTooBig, kTextTooBig, msgbox::Exclamation, column, row);
}
