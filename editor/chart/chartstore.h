// The sample store of one chart: signed 16-bit samples by channel
// 0..n - 1 and sample 0..m. Reads outside the table give 0; writes
// outside it are ignored.
#pragma once

#include <cstdint>
#include <vector>

class ChartStore {
 public:
  // Keeps both sizes and re-creates the table, all 0 (earlier samples are lost).
  void InitRegTab2(int16_t intRegNum2, int32_t lngTabSize2);
  int16_t intRegTab2(int16_t intRegIdx, int32_t idx) const;
  void SetRegTab2(int16_t intRegIdx, int32_t idx, int16_t value);
  // Samples 0..m of one channel to 0.
  void ClearRegTab2(int16_t intRegIdx);

  int16_t Channels() const { return channels_; }
  // How often the table was re-created (reading a chart file looks whether
  // setting the time base re-created it, else it clears the samples).
  int Creations() const { return creations_; }

 private:
  bool Inside(int16_t c, int32_t i) const { return c >= 0 && c < channels_ && i >= 0 && i <= last_; }
  int16_t channels_ = 0;
  int32_t last_ = -1;
  int creations_ = 0;
  std::vector<int16_t> tab_;
};
