// The disassembler: program words back into one instruction-list line per
// instruction (mnemonic and operands separated by single blanks, net
// comments as "CMT    " + the comment's text from the net-comment block),
// and the lines the mnemonic view lists.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct Editor;

// Turns intProgWords(0 .. intProgSteps - 1) into strILLines from index 0.
// Stops at the first word that is not valid program code: shows text 6142
// once, leaves blnDisasmError set and the lines decoded so far.
void DisassembleProgram(Editor& ed);

// The step at which each line that DisassembleProgram wrote begins (entry i
// for strILLines[i]), found by decoding the program words again; the
// disassembler's and the net comments' state are left as they were.
std::vector<int16_t> DisassembledLineSteps(Editor& ed);

// Decodes the instruction at intDisasmPos into strDisasmLine, intAsmWords
// and intInstSteps; sets blnDisasmError when it is not valid.
void DecodeInstruction(Editor& ed);

// Decodes the application instruction whose words are in intAsmWords.
void DecodeAppInstruction(Editor& ed);

// What the mnemonic view lists: for every line up to the first empty one,
// its step number (lineSteps, 0 where the table is shorter), a TAB and the
// line.
QStringList MnemonicViewItems(const std::vector<QString>& ilLines, const std::vector<int16_t>& lineSteps);
