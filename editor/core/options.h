// Feature switches of the editor, set once at start-up and read everywhere.
// Flags are 16-bit integers, -1 for true and 0 for false.
#pragma once

#include <cstdint>

struct FeatureSwitches {
  int16_t blnOptOpenIL = -1;
  int16_t blnOptAutoJumpTag = 0;
  int16_t blnSoftParity = -1;
  int16_t blnOptDVIT = -1;
  int16_t blnOptLangConvert = -1;
  int16_t blnOptDataCollect = -1;
  int16_t blnOptSimpleHmi = -1;
  int16_t blnOptPID = -1;
  int16_t blnOptFloatInstr = -1;
  int16_t blnOptCompareContact = -1;
  int16_t intOptTimerSplit = -1;
};
