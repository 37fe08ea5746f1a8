// The instruction-list line and its assembly: the tokenizer that cuts a line
// into a mnemonic and up to five operands, the one entry AssembleLine that
// turns a line into program words (basic instructions and labels first, then
// application instructions), and the queries that share its look-ups.
//
// The error pair (intAsmError, strAsmError), strFunClass, curOperandValue and
// the operand context (blnAllowSpecialDev, blnOperand32) are the shared
// globals of ed.assembly (editor/core/asmstate.h); everything else that the
// assembler and the disassembler leave behind lives in ed.assembler below.
// One set of globals serves every caller: read the results before the next
// line is tokenized or assembled.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

struct Editor;

constexpr int kTokenCount = 6;          // token 0 the mnemonic, 1..5 the operands
constexpr int kTokenChars = 151;        // characters 0..150 of a token row
constexpr int kILLineMaxChars = 100;    // longest line the tokenizer scans
constexpr int kAsmWordCount = 16;       // words of the longest instruction

struct AssemblerState {
  // --- The last tokenized line ---
  std::array<QString, kTokenCount> strTokens;  // "" where absent
  int16_t intLastToken = 0;                    // index of the last token = operand count
  // Characters of each token as 8-bit codes, 0 after the last.
  std::array<std::array<uint8_t, kTokenChars>, kTokenCount> bytTokens{};

  // --- The last assembled (or decoded) instruction ---
  std::array<int16_t, kAsmWordCount> intAsmWords{};
  int16_t intInstSteps = 0;
  int16_t intFunNo = -1;           // function number found, -1 when none
  bool blnFun32 = false;           // the form found is a 32-bit one
  int16_t intAsmBasicIndex = -1;   // index of the basic mnemonic found (27 P, 28 I)
  int16_t intOperandStride = 2;    // words per operand group: 2, 3, or 1 for "MFUN"

  // Accumulate over a translation; cleared by the translation before it starts.
  bool blnUsesTCMP = false;        // an application line of TCMP was looked up
  bool blnUsesIO512 = false;       // an X or Y number of 128 or more was assembled

  // --- Disassembler ---
  bool blnDisasmError = false;     // a word was not valid program code
  int16_t intDisasmPos = 0;        // step of the next instruction
  QString strDisasmLine;           // text of the instruction just decoded
  QString strDisasmMnem;           // mnemonic of the application instruction just decoded
  int16_t intDisasmStride = 2;     // its operand stride
  int16_t intNetCmtCount = 0;      // number held by the last CMT decoded

  // --- Mnemonic view ---
  bool blnMnemoViewOpen = false;   // the window is loaded
};

// Stores word i of the instruction being assembled; an index outside the
// instruction's words is ignored.
inline void SetAsmWord(AssemblerState& as, int i, uint16_t w) {
  if (i >= 0 && i < kAsmWordCount) as.intAsmWords[size_t(i)] = static_cast<int16_t>(w);
}

// --- Tokenizer and assembly entry ---

// Cuts the line into strTokens / intLastToken / bytTokens and clears
// intAsmWords. A "CMT" line gives the single token CMT and leaves
// intLastToken and bytTokens as they were. A line of more than 100
// characters, or one with seven or more tokens, yields empty tokens.
// Never changes the error pair.
void TokenizeILLine(Editor& ed, const QString& line);

// Assembles one line into intAsmWords / intInstSteps. The result code is in
// ed.assembly.intAsmError (0 = the words are valid), the message in
// ed.assembly.strAsmError. A net-comment line has no encoding here (the
// translation writes its words, see AssembleNetComment) and is refused with
// code 2.
void AssembleLine(Editor& ed, const QString& line);

// True when the text is the 32-bit or 32-bit pulse form of an application
// instruction of the current model (sets strFunClass, intFunNo, blnFun32).
bool IsDoubleWordMnemonic(Editor& ed, const QString& mnemonic);

// --- Basic path (basic instructions and the P / I labels) ---

// Leaves code 1 when the mnemonic is neither basic nor a label.
void AssembleBasic(Editor& ed, const QString& line);
// Reads the number of token 0 (label), 1 (operand 1) or 2 (timer/counter
// setting) into curOperandValue with the range checks of the current model.
void EncodeOperand(Editor& ed, int tokenIndex);

// --- Application path ---

void AssembleAppInstruction(Editor& ed);
// The five form searches in the order 16-bit, D, P, DP, special; an empty
// mnemonic matches nothing. Adds 1 to intAsmError when nothing matches.
void LookupAppMnemonic(Editor& ed, const QString& mnemonic);
// Encodes the operand of token `slot` as operand group `slot`.
void AssembleOperand(Editor& ed, int slot);
// Device check of one letter against one operand kind: true when allowed
// (also for a letter it does not know), else false with the error pair set.
bool CheckDeviceForOperandKind(Editor& ed, QChar letter, int kind);

// --- Net comments ---

// A CMT word's comment number must stay below 5119. On a larger number this
// shows the refusal (exclamation icon), adds 4096 to intAsmError, leaves
// strAsmError empty and gives false.
bool CheckNetCommentNumber(Editor& ed, int number);
// The two words of a net comment (FD10, number) in intAsmWords after
// CheckNetCommentNumber; false (no words) when the number is refused.
bool AssembleNetComment(Editor& ed, int number);
// The refusal text of CheckNetCommentNumber.
QString NetCommentLimitText();
