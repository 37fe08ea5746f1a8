// The reference panel of an entry dialog: for the operand being entered
// (ed.assembly.intCurOperandKind), one option per device segment or constant
// kind that the operand accepts on the current PLC model, its number range
// as caption and the class name beside it, the limit texts of decimal and
// hexadecimal constants per instruction and operand slot, and the panel's
// size. The panel is a plain model; the dialogs show it.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

struct Editor;

constexpr int kValidCompOptions = 34;          // OptValidComp(0..33)
constexpr int kValidCompHiddenTop = 8160;      // top of a hidden option (twips)
constexpr int kValidCompRowPitch = 240;        // row pitch of the panel (twips)

// One option button with its label.
struct ValidCompOption {
  bool visible = false;
  bool selected = false;
  int top = kValidCompHiddenTop;  // twips inside the panel frame
  QString caption;                // range text
  QString tooltip;                // kept until a build sets another
};

struct ReferPanel {
  std::array<ValidCompOption, kValidCompOptions> opt;
  std::array<QString, kValidCompOptions> label;  // class names
  int rows = 0;          // options shown by the last build
  int frameHeight = 0;   // fraCompRefer (twips)
  int formHeight = 0;    // the dialog (twips)
  QStringList knList;    // cboKn's list
};

// What the dialog adds to a build.
struct ReferContext {
  QString formTag;        // "Function" in the application-instruction dialog
  QString nameBoxText;    // that dialog's instruction name (SFUN classes)
  QString thirdOperand;   // its third operand box (operand kind 120)
  int compInfoBottom = 0; // fraCompInfo top + height (twips), kinds outside 64..69
};

// Labels 0..33 as a dialog sets them at load: text 8411 + n, then label 4
// text 8413 and label 33 text 8430.
void InitValidCompLabels(ReferPanel& panel);
// Options and labels hidden at the bottom, none selected.
void HideAllValidComp(ReferPanel& panel);
// Captions of options 0..24 and 27..33 from the model's device ranges.
void SetValidCompCaptions(Editor& ed, ReferPanel& panel);
// Shows option n at row (counter + 1) and counts the row.
void ShowValidComp(ReferPanel& panel, int n, int16_t& rows);
void FillKnList(ReferPanel& panel);

// The whole build for ed.assembly.intCurOperandKind; sets ed.entry.blnKnOnly.
void BuildCompReferPanel(Editor& ed, ReferPanel& panel, const ReferContext& ctx);

// The constant limit texts of options 25 (K) and 26 (H) for the current
// kind, slot, function and model; `previous` is returned where a rule keeps
// the caption.
QString KLimitText(Editor& ed, const ReferContext& ctx, const QString& previous);
QString HLimitText(Editor& ed, const ReferContext& ctx, const QString& previous);
