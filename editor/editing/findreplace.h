// Find and replace over the ladder grid: the state of the find-and-replace
// dialog (type, options, start cell, histories), the cell matching rules for
// components, instructions and nicknames, the replacement check and the
// writing of a replacement, Replace All, and the walk over the grid in the
// three directions. The dialog (frmSearchReplaceOld) keeps one state for the
// whole run and calls these procedures from its buttons.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

struct Editor;

constexpr int kSearchHistorySlots = 32;

struct SearchReplaceState {
  int16_t intSearchType = 1;  // 1 component, 2 instruction, 3 nickname
  bool blnWholeWord = false;
  bool blnMatchCase = false;
  bool blnWholeInst = false;
  bool blnFindNextClick = false;  // a click of Next runs (bit groups match too)
  bool blnTargetEdited = false;   // the search text was typed since the dialog opened
  int16_t intReplaceCount = 0;    // replacements of the last Replace All
  bool blnSearchStarted = false;
  int16_t intStartCol = 0;  // 0..9 contact cells, 10 the output cell
  int16_t intStartRow = 0;
  bool blnStartInContact = false;
  bool blnStartReached = false;
  bool blnFoundSome = false;
  bool blnMatchInSecondText = false;  // a coil matched on its set value
  std::array<QString, kSearchHistorySlots> strTargetHistory;
  std::array<QString, kSearchHistorySlots> strReplaceHistory;
  // The list entries of the two combo boxes, latest first.
  QStringList targetItems;
  QStringList replaceItems;
  QString strFindText;
  QString strReplaceText;
  // The two box texts as typed.
  QString strTargetBox;
  QString strReplaceBox;
  int16_t intDirection = 0;  // 0 All, 1 Down, 2 Up
  // Brings the dialog to the front after a match; nothing when empty.
  std::function<void()> showDialog;
};

// ---- Component texts ----------------------------------------------------------

// The parts of a component text (D10V2 -> D10, V2; K2M0 -> K2, M0); none
// when its second character is no digit. At most 16 parts.
QStringList SplitComponentText(const QString& text);
// Same component: X and Y numbers compare as octal values (X010 = X10),
// other letters exactly.
bool SameComponent(const QString& part, const QString& search);
bool MatchComponentText(const QString& text, const QString& search);
// Every part equal to find becomes replace; true when one did.
bool ReplaceComponentPart(QString& text, const QString& find, const QString& replace);
// The operand is a bit group (KnX..KnS) that covers the device; X and Y
// numbers read as octal (K4Y0 covers Y0..Y17).
bool IsDeviceInBitGroup(const QString& device, const QString& operand);
// IsDeviceInBitGroup for the operand tokens of the last tokenized line.
bool IsDeviceInTokenBitGroups(const Editor& ed, const QString& device);

// ---- Matching -----------------------------------------------------------------

bool MatchNickname(const Editor& ed, const SearchReplaceState& s, const QString& text);
bool MatchStlCell(const Editor& ed, const SearchReplaceState& s, int column, int row);
// On a match the cursor moves to the cell and the dialog comes to the front.
bool MatchContactCell(Editor& ed, SearchReplaceState& s, int column, int row);
bool MatchOutputCell(Editor& ed, SearchReplaceState& s, int row);
bool MatchAtCursor(Editor& ed, SearchReplaceState& s);

// ---- Replacement ----------------------------------------------------------------

bool IsSearchableLetter(QChar letter);
// Replacement texts that the box ignores while typed (I2..I8, I61..I89).
bool IsIgnoredReplaceText(const QString& text);
// The replacement box text may serve (component type); red tells the
// colour of the box text (unchanged for the other types).
bool IsValidReplaceText(Editor& ed, const SearchReplaceState& s, const QString& text, bool& red);
// True when replace may stand where find is replaced in the cell; false
// leaves the reason in ed.assembly.strAsmError.
bool CheckReplacement(Editor& ed, int column, int row, const QString& find, const QString& replace);
void ShowReplaceError(Editor& ed, int column, int row);
void ReplaceAtCursor(Editor& ed, SearchReplaceState& s);
// Replaces in every row as one undo group, with the count message.
void ReplaceAll(Editor& ed, SearchReplaceState& s, const QString& find, const QString& replace);

// ---- The dialog's procedures -----------------------------------------------------

// Stores a text in the first free slot of its history when it is new, and
// puts it at the top of the combo list.
void RememberText(const QString& text, std::array<QString, kSearchHistorySlots>& history, QStringList& items);
// The non-empty slots from the last down to the first.
QStringList FillComboFromHistory(const std::array<QString, kSearchHistorySlots>& history);
// The search text of the box: as typed for nicknames, else trimmed and
// upper-cased.
QString SearchTextOf(const SearchReplaceState& s, const QString& box);
// Puts a cell's text (or its nickname for the nickname type) into the
// search box; nothing for the instruction type.
void SetTargetFromCell(const Editor& ed, SearchReplaceState& s, const QString& text);
// The search box filled from the cursor cell when the dialog opens (a
// compare contact's head moves the cursor column to its first operand).
void FillTargetFromCursor(Editor& ed, SearchReplaceState& s);
// Next: checks the text, walks in the chosen direction from the cursor.
void FindNext(Editor& ed, SearchReplaceState& s);
// Replace in the replace layout: the cursor cell when it matches, then Next.
void ReplaceAtCursorAndFindNext(Editor& ed, SearchReplaceState& s);
// The dialog's new top (twips) when it covers the cursor cell.
std::optional<int> DialogTopOffCursor(const Editor& ed, int left, int top, int width, int height);
