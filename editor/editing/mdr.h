// Multiple components replacement: for each device class X, Y, M, S, T, C
// and D a source range (Low..High) and the number Low is to become; every
// operand of the chosen rows whose device lies in a source range is shifted
// by the same offset, as one undo action. The nicknames of the replaced
// devices may be moved or copied, and their assigned marks move with them.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

struct Editor;

constexpr int kMdrClasses = 7;  // X, Y, M, S, T, C, D

struct typMdrRange {
  bool blnSelected = false;
  int intLow = 0;
  int intHigh = 0;
  int intTarget = 0;
  int intOffset = 0;
  bool blnReplaced = false;
};

enum class MdrNicknames : int16_t { Move = 0, Copy = 1, Leave = 2 };

// What the dialog's boxes hold.
struct MdrInput {
  bool blnRangeAll = true;
  QString strRowFrom, strRowTo;
  MdrNicknames handling = MdrNicknames::Move;
  // Low, High and Target of each class.
  std::array<std::array<QString, 3>, kMdrClasses> strBoxes;
};

struct MdrState {
  std::array<typMdrRange, kMdrClasses + 1> udtMdrRanges;
  int16_t intFirstRow = 0;
  int16_t intLastRow = -1;
  int intReplacedCount = 0;
  bool blnTokenChanged = false;
  // The feedback box of each class after OK: 2 (grey) selected, 0 not.
  std::array<int16_t, kMdrClasses> intClassCheck{};
  MdrNicknames handling = MdrNicknames::Move;
};

// The device letter of a class.
QChar MdrClassLetter(int c);
// OK: checks the rows and the classes (a message and false on the first
// failure, nothing changed), then runs the replacement; true when the
// dialog is to close.
bool MdrOk(Editor& ed, MdrState& s, const MdrInput& in);
