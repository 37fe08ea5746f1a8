// What the PLC operations use of the ladder translation, the project files
// and the later windows, gathered in one place.
#pragma once

#include <cstdint>

struct Editor;

namespace ops {

// Used ladder rows; -1 (after "Ladder is Empty.") for an empty ladder.
int16_t UsedRowCount(Editor& ed);
// Compiles the grid; the result is in blnParsingOK.
void CompileLadder(Editor& ed);
// Rebuilds the grid from the instruction list (step texts and network
// table cleared too); true when the whole program was placed.
bool BuildLadderFromIL(Editor& ed);
// The nickname block from the comment tables and back.
void PackNicknameBlock(Editor& ed);
// Stores the count records of the block as nicknames (none for 0).
void UnpackNicknameBlock(Editor& ed, int count);
// Records in the nickname block (bytes 0-1, high byte first).
int NicknameBlockCount(const Editor& ed);
// The display formats of the file registers.
void PackFileRegFormatBits(Editor& ed);
void UnpackFileRegFormatBits(Editor& ed);
void ResetFileRegValuesAndFormats(Editor& ed);
// The eleven tables of devices assigned by hand, all clear.
void ClearAssignMarkTables(Editor& ed);
// Document flags of the project files that the upload clears.
void ClearFileJustOpened(Editor& ed);
void ClearFileNamed(Editor& ed);
// The I/O test panel's tables back to their defaults.
void ResetIoPanelTables(Editor& ed);

}  // namespace ops
