// The full application-instruction dialog's model, without windows: the
// look-up of a typed name in the instruction tables, the operand count and
// the dialog heights it gives, the group and name lists, the D/P forms of a
// name, the split of an operand into Kn, device and V/Z, the instruction
// text built from the name and operand boxes and what OK writes.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "editor/core/ladder.h"

struct Editor;

// Basic mnemonic indexes the function-box dialogs let through.
constexpr int16_t kBasicNop = 12;
constexpr int16_t kBasicMc = 25;
constexpr int16_t kBasicP = 27;
constexpr int16_t kBasicI = 28;

constexpr int kFunOperandBoxes = 5;
constexpr int kFunNarrowWidth = 3450;      // twips: name and operand boxes
constexpr int kFunNameListWidth = 6690;    // with the name lists
constexpr int kFunReferWidth = 9210;       // with a reference panel
constexpr int kFunNameListMinHeight = 3735;

// Looks the name up in the five written forms of every function number
// (class "WFUN", "DFUN", "PFUN", "DPFUN", "MFUN" into ed.assembly.strFunClass,
// the number into ed.assembler.intFunNo), then among the four names without
// a number (I, P, MC, CMT: class "SFUN", the number left alone). False, with
// nothing changed, for any other name.
bool LookUpFunName(Editor& ed, const QString& name);
// The operand boxes the looked-up class shows (sets intLastToken for a
// class with a count); -1 when the class gives none.
int FunOperandSlots(Editor& ed);

// Dialog heights (twips) by operand count.
int FunFormHeightForCount(int count);       // after load and after closing a panel
int FunLookUpHeightForCount(int count, int current);  // after a name look-up
int FunParFrameHeight(int count);           // the operand frame

// One entry of the group list.
struct FunGroup {
  int textNumber = 0;
  int group = 0;
};
// The groups listed on the current model, in list order.
std::vector<FunGroup> FunGroups(const Editor& ed);
// The group of a list text (0 when none).
int FunGroupOfText(const Editor& ed, const QString& text);
// The names of a group: the mnemonics of the current model whose group it
// is, by function number, then the group's extra names.
QStringList FunGroupNames(const Editor& ed, int group);

// The names without a 16/32-bit choice whose pick needs a row without
// condition contacts.
bool IsUnconditionalName(const QString& name);
// Whether any of the row's ten contact cells holds more than a line.
bool RowHasConditionContact(const Editor& ed, int row);
// "Double" is offered for the name: "D" + name is a 32-bit mnemonic.
bool FunHasDoubleForm(const Editor& ed, const QString& name);
// "Pulse" is offered: name + "P" is a pulse mnemonic.
bool FunHasPulseForm(const Editor& ed, const QString& name);

// An operand split into its bit-group prefix (K1..K8), device and index
// suffix (V0..V7, Z0..Z7); missing parts are empty.
void SplitFunOperand(const QString& text, QString& kn, QString& device, QString& vz);
// A Kn box text that the box takes: "K1".."K8" (case ignored); the empty
// text too.
bool IsKnChoice(const QString& text);
// A V/Z box text that the box takes: "V0".."V7", "Z0".."Z7"; the empty text.
bool IsVzChoice(const QString& text);

// The instruction text: the name, a blank unless it is I or P, then each
// visible operand and a blank. `visible` operand boxes are looked at; an
// empty one gives its message number (4032 + index) in `message`, an empty
// name 4030. False then.
bool BuildFunILText(const QString& name, const std::array<QString, kFunOperandBoxes>& operands, int visible,
                    QString& text, int& message);

// Assembles the line; on an error shows "ErrorCode:", the code, two blanks
// and the assembler's message (nothing when it has none) and gives false.
bool AssembleFunctionLine(Editor& ed, const QString& line);
// Writes a function box's instruction text into the output cell of `row`
// (the operand text emptied): one undo group of the cell as it was
// (`before`) when the text changed or the cell was no function box yet,
// the cursor redrawn on the cell, the document modified.
void StoreFunctionBox(Editor& ed, int row, const typLadderRow& before, bool textChanged, const QString& text);

// What OK with the reference panels closed leaves to the dialog.
enum class FunOkResult {
  Written,   // the cell holds the instruction; the dialog closes
  StayOpen,  // refused (a message shown or none): the dialog stays open
  Close,     // the condition-contact check failed: the dialog closes, the cell unchanged
};
// OK: name and operand boxes as typed, `visible` boxes shown; `startText`
// is the line handed over by the instruction line dialog.
FunOkResult FunEntryCommit(Editor& ed, const QString& name, const std::array<QString, kFunOperandBoxes>& operands,
                           int visible, const QString& startText);
