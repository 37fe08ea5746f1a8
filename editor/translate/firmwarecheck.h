// What the translated program needs of the PLC's firmware: the instruction
// groups it uses (marked while its lines are assembled), the check before a
// download against the connected PLC's model and firmware, and the lowest
// firmware number that the backup package and the IL file record.
#pragma once

#include <cstdint>

struct Editor;

// Instruction groups that only newer firmware runs. Flags are true when used.
// X/Y numbers of 128 or more and special modules above 8 are marked by the
// operand checks (ed.assembler.blnUsesIO512, ed.checks.blnUsesModulesOver8).
struct FirmwareFlags {
  bool blnUsesFloat = false;
  bool blnUsesPLSR = false;
  bool blnUsesRS = false;
  bool blnUsesTPID = false;
  bool blnUsesMBUS = false;
  bool blnUsesDVIT = false;
  bool blnUsesLIR = false;
  bool blnUsesHOUR = false;
  bool blnUsesSCL = false;
};

// Clears every group flag (the operand checks' two flags included); the
// start of a full translation.
void ClearInstructionGroups(Editor& ed);
// Marks the group of the function number just assembled (the network
// assembly passes ed.assembler.intFunNo); -1 and numbers of no group change
// nothing.
void MarkInstructionGroup(Editor& ed, int16_t funNo);
// True when the connected PLC (ed.link.intPlcType_PLC, intPlcVersion_PLC)
// runs the program; false after the message naming the group.
bool CheckFirmwareForProgram(Editor& ed);
// Raises ed.translate.lngRequiredFirmware to what the used groups need.
void CalcRequiredFirmware(Editor& ed);
