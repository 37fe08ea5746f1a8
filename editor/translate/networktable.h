// The network table: for every network of the ladder, where its translated
// code lies in the program buffers and whether that code is still valid.
// The full translation fills it network by network and keeps a copy while
// it runs, so that a failed run leaves the table as it was. The editing
// side (marking networks changed, moving entries with their rows, the logs
// that undo and redo replay) builds on these types.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct Editor;
struct typUndoRecord;

constexpr int kNetworkTableRows = 8233;  // entries 0..8232, one per grid row
constexpr int kNetworkLogGrowth = 1000;  // logs are created 0..1000 and grow by 1000

// Entry states.
constexpr int16_t kNetNone = 0;       // no valid code known: must be assembled
constexpr int16_t kNetAssembled = 1;  // its code lies at the recorded steps
constexpr int16_t kNetMoved = 2;      // valid code, but the rows moved
constexpr int16_t kNetChanged = 3;    // must be assembled again

// One network, on the network's first row (12 bytes in this order).
struct typNetworkEntry {
  int16_t state = kNetNone;
  int16_t startStep = -1;  // step of its first instruction
  int16_t endStep = -1;    // step of its last instruction; -1 when none
  int16_t stepCount = 0;   // program words of the network
  int16_t firstLine = 0;   // index in strILLines of its first line
  int16_t lastLine = 0;    // index of its last line (first - 1 when none)
  bool operator==(const typNetworkEntry&) const = default;
};

// One update of the table by an edit: the range of change-log entries it
// wrote (8 bytes).
struct typNetworkEdit {
  QString actionCode;       // code of the undo record behind the update
  int16_t firstChange = 0;
  int16_t lastChange = 0;
};

// One logged change: a row and the copy of its entry (14 bytes).
struct typNetworkChange {
  int16_t row = 0;
  typNetworkEntry entry;
};

struct NetworkTableState {
  std::vector<typNetworkEntry> udtNetworkTable = std::vector<typNetworkEntry>(kNetworkTableRows);
  // Copy of the table while a translation runs; empty otherwise.
  std::vector<typNetworkEntry> udtSavedNetworkTable;
  // (0) the row of the network recorded last; (1), (2) the first and last
  // row of the last block save.
  std::array<int16_t, 3> intPartialParseRows{};
  // Entries of the rows of the current line mark (index = row - first).
  std::vector<typNetworkEntry> udtBlockNetworks = std::vector<typNetworkEntry>(1);
  int16_t intBlockNetworksTop = 0;
  // Logs of the updates since the last successful translation.
  std::vector<typNetworkEdit> udtNetworkEditLog;
  int16_t intNetworkEditPos = 0;
  int16_t intNetworkEditTop = 0;
  std::vector<typNetworkChange> udtNetworkChangeLog;
  int32_t lngNetworkChangePos = 0;
  int32_t lngNetworkChangeTop = 0;
};

// Start-up: one empty block entry, empty logs, every entry empty.
void InitPartialParse(Editor& ed);
// The main window's unload: logs, block entries and the copy released.
void FreePartialParse(Editor& ed);
// Both logs emptied and created anew 0..1000.
void ResetNetworkEditLogs(Editor& ed);
// The row's entry becomes empty (rows outside 0..8232 are ignored).
void ClearNetworkEntry(Editor& ed, int row);
// Writes the entry of the network whose IL lines are firstLine..nextLine-1
// on its first row, state assembled, and clears the entries between the row
// recorded last and this one.
void RecordNetworkEntry(Editor& ed, int row, int firstLine, int nextLine, int stepCount);
// Keeps a copy of rows 0..intLadderLength-1 while a translation runs.
void SaveNetworkTable(Editor& ed);
// Puts the copy back when restore is set; drops it either way.
void EndNetworkTableSave(Editor& ed, bool restore);

// --- Following the edits (the undo ring's record that describes the edit:
// the one at the ring position, which the editing hands in) ---

// Marks and moves entries by the action letter of the edit's undo record
// and logs every changed entry as one update; row is the edit's row.
// Refreshes the step labels.
void UpdateNetworkTableAfterEdit(Editor& ed, const typUndoRecord& edit, int16_t row);
// Takes the last logged update back (entries restored in reverse order);
// the letter is not used. Does nothing when no update is logged.
void UndoNetworkTableEdit(Editor& ed, const QString& letter);
// UndoNetworkTableEdit count times (undo of a replace group).
void UndoNetworkTableEdits(Editor& ed, int16_t count);
// Redo of one edit: repeats the row moves of the letter (empty = the letter
// of the edit's undo record) and replays its logged update.
void RedoNetworkTableEdit(Editor& ed, const typUndoRecord& edit, const QString& letter);
// Replays the next count logged updates.
void RedoNetworkTableEdits(Editor& ed, int16_t count);
// Copies the entries of the marked rows into udtBlockNetworks (assembled
// entries become moved; empty entries for a block mark).
void SaveBlockNetworks(Editor& ed);
// Prepares udtBlockNetworks for rows pasted from the clipboard or the row
// buffer (no code): rows of the block, or of the mark when rows is -1.
void ResetBlockNetworks(Editor& ed, int rows = -1);
// Moves entries for a row deletion ("D") or insertion of the marked rows
// ("Z") made without undo; other letters do nothing.
void ShiftNetworkTableForBlock(Editor& ed, const QString& letter, int16_t row);

// The action letter of an undo record's code: its second character, or the
// third when the second is "m".
QString NetworkActionLetter(const QString& code);
