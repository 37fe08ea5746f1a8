/*
 * Tracks which instruction groups a program uses and derives firmware demands from them. A
 * translation first clears the flags, and MarkInstructionGroup then sets them by function number.
 * CheckFirmwareForProgram holds them against the connected PLC, while CalcRequiredFirmware raises
 * the number recorded for the project's model. Both read the same threshold tables, so a new group
 * needs a flag, a case and a row for each model concerned.
 */
#include "editor/translate/firmwarecheck.h"

#include <QString>

#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/instructions/appcheck.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/funtable.h"
#include "editor/translate/translatestate.h"
#include "platform/messagebox.h"

namespace {

using Flag = bool FirmwareFlags::*;

// One threshold: the group, the firmware the check requires, the suffix of
// its message and the number the package records.
struct Threshold {
  // A pointer to member, so that a table row can name its flag and GroupFlag can look it up in the
  // current state.
  Flag flag;
  int16_t check;
  const char* suffix;
  int16_t package;
};

// The order decides which lack is reported, as the check stops at the first. With firmware 125, a
// program using float and PLSR passes the 120 row and fails at 130.
constexpr Threshold kKy0Ky2[] = {
    {&FirmwareFlags::blnUsesMBUS, 131, " (MBUS)", 131},
    {&FirmwareFlags::blnUsesFloat, 120, " (Float Point)", 120},
    {&FirmwareFlags::blnUsesPLSR, 130, " (PLSR)", 130},
    {&FirmwareFlags::blnUsesHOUR, 113, " (HOUR)", 113},
    {&FirmwareFlags::blnUsesSCL, 170, " (SCL, SCL2)", 170},
    {&FirmwareFlags::blnUsesTPID, 170, " (TPID)", 170},
};
// A group without a row, such as float here, puts no demand on this model.
constexpr Threshold kKw[] = {
    {&FirmwareFlags::blnUsesPLSR, 22, " (PLSR)", 22},
    {&FirmwareFlags::blnUsesMBUS, 22, " (MBUS)", 22},
    {&FirmwareFlags::blnUsesRS, 50, " (RS, ASCI, HEX, CCD, VRRD, VRSC)", 50},
};
// In the LIR, LIA row the two numbers differ: firmware 152 passes the check, while the recorded
// requirement becomes 172.
constexpr Threshold kKy1[] = {
    {&FirmwareFlags::blnUsesSCL, 160, " (SCL, SCL2)", 160},
    {&FirmwareFlags::blnUsesTPID, 160, " (TPID)", 160},
    {&FirmwareFlags::blnUsesDVIT, 152, " (DVIT)", 152},
    {&FirmwareFlags::blnUsesLIR, 152, " (LIR, LIA)", 172},
};

constexpr int16_t kIo512Firmware = 141;

template <size_t N>
std::pair<const Threshold*, size_t> Rows(const Threshold (&rows)[N]) {
  return {rows, N};
}

// A model without a table yields a count of 0, so both callers skip their loops and make no
// demand.
std::pair<const Threshold*, size_t> RowsOfModel(int model) {
  switch (model) {
    case kModelKY0:
    case kModelKY2:
      return Rows(kKy0Ky2);
    case kModelKW:
      return Rows(kKw);
    case kModelKY1:
      return Rows(kKy1);
    default:
      return {nullptr, 0};
  }
}

bool& GroupFlag(Editor& ed, Flag flag) { return ed.translate.firmware.*flag; }

}  // namespace

// The I/O and module flags are kept outside FirmwareFlags and have to be reset along with it, or a
// previous program's demands would carry over.
void ClearInstructionGroups(Editor& ed) {
  ed.translate.firmware = FirmwareFlags{};
  ed.assembler.blnUsesIO512 = false;
  ed.checks.blnUsesModulesOver8 = false;
  // lngRequiredFirmware stays: an IL program file brings it along and the
  // open translates the program afterwards; CalcRequiredFirmware only
  // raises it.
}

// Flags are only set here, so repeated instructions and their order make no difference. The case
// labels need FunctionNumber to be a compile-time constant, and two names with the same number
// would not compile.
void MarkInstructionGroup(Editor& ed, int16_t funNo) {
  FirmwareFlags& f = ed.translate.firmware;
  switch (funNo) {
    case FunctionNumber("FLT"):
    case FunctionNumber("PID"):
    case FunctionNumber("ECMP"):
    case FunctionNumber("EZCP"):
    case FunctionNumber("EBCD"):
    case FunctionNumber("EBIN"):
    case FunctionNumber("EADD"):
    case FunctionNumber("ESUB"):
    case FunctionNumber("EMUL"):
    case FunctionNumber("EDIV"):
    case FunctionNumber("ESQR"):
    case FunctionNumber("INT"):
    case FunctionNumber("SIN"):
    case FunctionNumber("COS"):
    case FunctionNumber("TAN"):
      f.blnUsesFloat = true;
      break;
    case FunctionNumber("PLSR"):
      f.blnUsesPLSR = true;
      break;
    case FunctionNumber("RS"):
    case FunctionNumber("ASCI"):
    case FunctionNumber("HEX"):
    case FunctionNumber("CCD"):
    case FunctionNumber("VRRD"):
    case FunctionNumber("VRSC"):
      f.blnUsesRS = true;
      break;
    case FunctionNumber("TPID"):
      f.blnUsesTPID = true;
      break;
    case FunctionNumber("MBUS"):
      f.blnUsesMBUS = true;
      break;
    case FunctionNumber("DVIT"):
      f.blnUsesDVIT = true;
      break;
    case FunctionNumber("LIR"):
    case FunctionNumber("LIA"):
      f.blnUsesLIR = true;
      break;
    case FunctionNumber("HOUR"):
      f.blnUsesHOUR = true;
      break;
    case FunctionNumber("SCL"):
    case FunctionNumber("SCL2"):
      f.blnUsesSCL = true;
      break;
    default:
      break;
  }
}

// Shows one message for the first demand that is not met and returns false. The comparison is
// strict, so firmware equal to the threshold passes.
bool CheckFirmwareForProgram(Editor& ed) {
  const int model = ed.link.intPlcType_PLC;
  const int firmware = ed.link.intPlcVersion_PLC;
  if (model == kModelKY2) {
    if (ed.assembler.blnUsesIO512 && firmware < kIo512Firmware) {
      ShowMessage(GetResText(kTextPlcLacksIo512), msgbox::Exclamation);
      return false;
    }
    if (ed.checks.blnUsesModulesOver8 && firmware < kIo512Firmware) {
      ShowMessage(GetResText(kTextPlcLacks16Modules), msgbox::Exclamation);
      return false;
    }
  }
  const auto [rows, count] = RowsOfModel(model);
  for (size_t i = 0; i < count; ++i) {
    const Threshold& t = rows[i];
    if (GroupFlag(ed, t.flag) && firmware < t.check) {
      ShowMessage(GetResText(kTextPlcLacksInstruction) + QLatin1String(t.suffix), msgbox::Exclamation);
      return false;
    }
  }
  return true;
}

// Goes by the model in ed.model, not the connected PLC's type. The maximum keeps a higher earlier
// value: with 170 recorded, a program needing 130 leaves it at 170.
void CalcRequiredFirmware(Editor& ed) {
  int32_t& required = ed.translate.lngRequiredFirmware;
  const int model = ed.model.lngPlcType;
  if (model == kModelKY2) {
    if (ed.assembler.blnUsesIO512) required = std::max<int32_t>(required, kIo512Firmware);
    if (ed.checks.blnUsesModulesOver8) required = std::max<int32_t>(required, kIo512Firmware);
  }
  const auto [rows, count] = RowsOfModel(model);
  for (size_t i = 0; i < count; ++i)
    if (GroupFlag(ed, rows[i].flag)) required = std::max<int32_t>(required, rows[i].package);
}
