// The syntax check of the whole program, run after every network has been
// translated: pointer labels defined twice, high-speed inputs claimed
// twice, jumps to missing labels and labels nothing jumps to, MC/MCR
// pairs, FOR/NEXT loops, the step-ladder blocks, instructions that may
// occur only once, and the rules of subroutines and interrupt routines.
// It reads the ladder grid (the output cell of every row and, for the
// step-ladder and subroutine rules, the contact cells) and changes neither
// the grid nor the program buffers.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct Editor;

// One output cell of the program as the checks see it: function boxes
// tokenized once per run.
struct SyntaxRow {
  int16_t row = 0;
  int16_t code = 0;     // 'U' function box, 'O' coil, other output codes
  // The second text (the instruction of a box) and the operand text (the
  // device of a coil), read in the grid, which the check does not change.
  const QString* text = &kNoText;
  const QString* operand = &kNoText;
  static inline const QString kNoText;
  // Mnemonic and first operand of a box, held by the check's token cache.
  const QString* tok0 = &kNoText;
  const QString* tok1 = &kNoText;
  int16_t funNo = -1;   // function number of the box's mnemonic
  uint8_t op = 0;       // the mnemonic among those the checks look for (SyntaxOp)
  uint8_t textOp = 0;   // the whole second text among them
  bool pLabel = false, iLabel = false;          // the second text is a P / I label
  bool pointerLabel = false;                    // IsPointerLabel of the second text
  bool tok0PLabel = false, tok0ILabel = false;  // the mnemonic is a P / I label
};

// Mnemonics the checks look for.
enum SyntaxOp : uint8_t {
  kOpOther, kOpMC, kOpMCR, kOpIRET, kOpSRET, kOpFOR, kOpNEXT, kOpFEND, kOpEND, kOpRET,
  kOpCJ, kOpCJP, kOpCALL, kOpCALLP, kOpSPD
};

// Tables of one run.
struct SyntaxTables {
  std::array<QString, 256> strPLabelRows;        // P0..P255: row, "_CJ", "_CALL"
  std::array<QString, 901> strILabelRows;        // I0..I900: row
  std::array<QString, 9> strHighSpeedInputRows;  // X0..X8: row
  std::vector<SyntaxRow> outputs;                // every used output cell, in row order
};
// Fills t.outputs from the grid and empties the pointer tables.
void CollectSyntaxRows(Editor& ed, SyntaxTables& t);

// True when the program passes, false after the message of the first
// failing check; ed.translate.intSyntaxErrorRow is then the row whose output
// cell the cursor goes to.
bool CheckProgramSyntax(Editor& ed);

// The single checks, in the order CheckProgramSyntax runs them (each with
// the tables of the checks before it). True when the check passes.
bool CheckPointerLabels(Editor& ed, SyntaxTables& t);
bool CheckHighSpeedInputs(Editor& ed, SyntaxTables& t);
bool CheckJumpTargets(Editor& ed, SyntaxTables& t);
bool CheckMasterControl(Editor& ed, SyntaxTables& t);
bool CheckForNextLoops(Editor& ed, SyntaxTables& t);
bool CheckProgramStructure(Editor& ed, SyntaxTables& t);
bool CheckSubroutines(Editor& ed, SyntaxTables& t);

// The output of the row has a condition contact of its own between the
// step contact and the output (walking left from column 9 along up-links).
bool OutputHasCondition(const Editor& ed, int row);
// The row a cell hangs from: up every up-link, column by column to 0.
int16_t FollowLinksUp(const Editor& ed, int column, int row);
