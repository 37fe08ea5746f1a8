// The element codes and the grid column that the translation, the editing
// and the chart editor compare, and the test for a net-comment row.
#pragma once

#include <cstdint>

struct Editor;

constexpr int kOutputColumn = 10;  // column index of a row's output cell

constexpr int16_t kCellLine = 'H';  // horizontal line (contact cell)
constexpr int16_t kCellStep = 'S';  // step contact (contact cell)
constexpr int16_t kCellCoil = 'O';  // coil (output cell)
constexpr int16_t kCellBox = 'U';   // box: function, SET/RST/PLS/PLF or net comment (output cell)

// True for the two cell codes of a jump tag ('J' and 'j').
constexpr bool IsJumpTagCode(int16_t code) { return code == 'J' || code == 'j'; }

// True for a row of the grid whose output cell holds a net comment ("CMT").
bool IsNetCommentRow(const Editor& ed, int row);
