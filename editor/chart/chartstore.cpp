/*
 * Keeps the samples in one flat array, the samples of a channel side by side, and checks the
 * bounds before an element is touched.
 */
#include "editor/chart/chartstore.h"

#include <algorithm>
#include <cstddef>

void ChartStore::InitRegTab2(int16_t intRegNum2, int32_t lngTabSize2) {
  channels_ = std::max<int16_t>(intRegNum2, 0);
  // last_ is the highest index, not the count: size 100 keeps 101 samples a channel, and -1 leaves
  // the table empty.
  last_ = std::max<int32_t>(lngTabSize2, -1);
  tab_.assign(static_cast<size_t>(channels_) * static_cast<size_t>(last_ + 1), 0);
  ++creations_;
}

int16_t ChartStore::intRegTab2(int16_t intRegIdx, int32_t idx) const {
  if (!Inside(intRegIdx, idx)) return 0;
  // With last_ 100, sample 5 of channel 2 is element 2 * 101 + 5 = 207.
  return tab_[static_cast<size_t>(intRegIdx) * static_cast<size_t>(last_ + 1) + static_cast<size_t>(idx)];
}

void ChartStore::SetRegTab2(int16_t intRegIdx, int32_t idx, int16_t value) {
  if (!Inside(intRegIdx, idx)) return;
  tab_[static_cast<size_t>(intRegIdx) * static_cast<size_t>(last_ + 1) + static_cast<size_t>(idx)] = value;
}

void ChartStore::ClearRegTab2(int16_t intRegIdx) {
  if (intRegIdx < 0 || intRegIdx >= channels_) return;
  const auto first = tab_.begin() + static_cast<std::ptrdiff_t>(intRegIdx) * (last_ + 1);
  std::fill(first, first + (last_ + 1), 0);
}
