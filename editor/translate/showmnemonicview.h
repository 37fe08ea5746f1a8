// The mnemonic view after a translation: every IL line with its step.
#pragma once

class QWidget;
class frmMnemoView;
struct Editor;

// Loads the mnemonic view when needed, lists strILLines up to the first
// empty line with the step of every line, and shows it (only taking the
// focus when it was open already).
frmMnemoView* ShowMnemonicView(Editor& ed, QWidget* parent = nullptr);
