// What every element entry dialog shares, as plain procedures the dialogs
// call: the placement beside the cursor cell, the device-letter test per
// operand kind, the byte-width test of nickname and comment, the number
// list of a device segment, the live handling of a typed number, and the
// segment behind a range option of the reference panel.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "editor/core/devicedb.h"

struct Editor;

constexpr int kNicknameBytes = 16;
constexpr int kCommentBytes = 72;
constexpr int kWiringBytes = 10;

// Where a dialog goes (twips, screen coordinates).
struct EntryPlacement {
  int left = 0;
  int top = 0;
};

// The main window's frame as the placement reads it (twips).
struct MainFrame {
  int left = 0;
  int top = 0;
  int width = 0;
};

// The place of a dialog of the given size beside the cursor cell; `column` is the cursor column for the
// contact-area dialogs, 6 for the coil and output dialogs.
EntryPlacement PlaceEntryFormAtCursor(Editor& ed, int column, int formWidth, int formHeight, const MainFrame& main);

// Whether the letter is allowed for the contact and coil operand kinds
// 64..69 (any other kind allows every letter); shows the kind's message
// when it is not.
bool IsLegalCompLetter(Editor& ed, const QString& letter);
// The text's width in bytes of the ANSI code page is at most maxBytes (a
// text with more characters than maxBytes fails at once).
bool FitsByteWidth(const QString& text, int maxBytes);
// The text begins with "X", "Y", "M" or "S".
bool IsBitDevice(const QString& text);
// The V/Z-index flag of the current operand kind.
bool OperandAcceptsIndexReg(const Editor& ed);

// Colour of the number box: black or red; Unchanged where the handling
// stops before it colours.
enum class BoxColour { Unchanged, Black, Red };

// What a new number text does to the detail boxes.
struct CompNumberState {
  bool wiringVisible = false;   // txtWireInfo and its label
  bool nicknameEnabled = true;  // false for the built-in special relay names
  BoxColour colour = BoxColour::Unchanged;
};
// The handling of a typed number: text is trimmed and upper-cased in place.
CompNumberState CheckCompTypeNumText(Editor& ed, QString& text);
// Black when the first word passes the letter test and ValidateOperandText,
// red otherwise; Unchanged for an empty word.
BoxColour ColourCompTypeNum(Editor& ed, const QString& text);

// The device segment behind a range option (Part of the reference panel):
// letter, comment table (null for none), first number and highest offset
// (-1: the segment does not exist). False for options that choose nothing
// (21 file registers, 25 and 26 the constants).
struct ValidCompSegment {
  QString letter;
  CompTable* table = nullptr;
  int first = 0;
  int highest = -1;
};
bool ValidCompSegmentOf(Editor& ed, int option, ValidCompSegment& seg);

// The number list of one segment and the number put into the box.
struct CompNumberList {
  bool changed = false;     // false: the segment does not exist, nothing changes
  QStringList items;        // numbers that already carry a record
  QString text;             // the suggestion (or the last number)
  bool clearDetails = false;  // empty the nickname, wiring and comment boxes
  bool allUsed = false;     // every number used: warning 6233
};
CompNumberList FillCompNumberList(const ValidCompSegment& seg);
