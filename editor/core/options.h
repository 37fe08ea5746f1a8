// Feature switches of the editor, set once at start-up and read everywhere.
#pragma once

#include <cstdint>

struct FeatureSwitches {
  bool blnOptOpenIL = true;
  bool blnOptAutoJumpTag = false;
  bool blnSoftParity = true;
  bool blnOptDVIT = true;
  bool blnOptLangConvert = true;
  bool blnOptDataCollect = true;
  bool blnOptSimpleHmi = true;
  bool blnOptPID = true;
  bool blnOptFloatInstr = true;
  bool blnOptCompareContact = true;
  int16_t intOptTimerSplit = -1;
};
