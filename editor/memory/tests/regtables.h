// Comparison of file-register tables for the memory models' tests.
#pragma once

#include <vector>

#include "editor/files/projectstate.h"

// Two register tables hold the same values, kinds and widths.
inline bool SameRegs(const std::vector<typFileReg>& a, const std::vector<typFileReg>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].value != b[i].value || a[i].kind != b[i].kind || a[i].width != b[i].width) return false;
  return true;
}
