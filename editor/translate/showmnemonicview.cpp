/*
 * Opens the mnemonic view with the line steps that the translation left in ed.translate.
 */
#include "editor/translate/showmnemonicview.h"

#include "editor/core/editor.h"
#include "editor/instructions/mnemonicview.h"
#include "editor/translate/translatestate.h"

frmMnemoView* ShowMnemonicView(Editor& ed, QWidget* parent) {
  return ShowMnemonicViewLines(ed, ed.translate.intLineStep, parent);
}
