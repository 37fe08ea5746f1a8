// State of the ladder translation that lives in the editor context: the
// counters and error of the run in progress (or of the last one), the step
// of every IL line and of every grid cell, and the network table. The large
// work storage of a run (parsework.h) exists only while a run is going on.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "editor/translate/firmwarecheck.h"
#include "editor/translate/networktable.h"

struct ParseWork;
struct SyntaxTokenCache;

constexpr int kLineSteps = 16385;     // intLineStep 0..16384
constexpr int kCellStepColumns = 11;  // contact columns 0..9 and the output cell
constexpr int kCellStepSpareRows = 101;  // rows 0..intLadderLength + 100
constexpr int kMpsLevels = 16;        // levels 1..15; index 0 is never used

struct TranslateState {
  // --- The run ---
  int16_t intNetStartRow = 0;   // first grid row of the current network
  int16_t intNetEndRow = 0;     // the row after its last
  int16_t intNetRows = 0;       // their difference
  int16_t intNetOcfCol = 10;    // work column of the output cells
  int16_t intInstCount = 0;     // IL lines emitted so far = next free line
  int16_t intNetFirstInst = 0;  // first IL line of the current network
  int16_t intNetSteps = 0;      // program words of the current network
  int16_t intNetCmtCount = 0;   // net comments assembled in this run
  bool blnParseBusy = false;    // a run is going on
  int16_t intCommProgress = 0;  // percentage of rows done

  // The error that stopped the last run: 0 none; kParseErrorShown a check
  // that showed its own message; otherwise the ladder error's number. The
  // cell it concerns (column 10 = the output cell).
  static constexpr int16_t kParseErrorShown = -1;
  int16_t blnParseError = 0;
  int16_t intErrCol = 0;
  int16_t intErrRow = 0;
  int32_t intErrorsRaised = 0;  // ladder errors shown so far (tells a pass whether it raised one)

  // --- Step-ladder networks ---
  bool blnStlNetwork = false;
  int16_t intStlCount = 0;
  int16_t intStlBranchCol = 0;
  int16_t intPartStartRow = 0;
  int16_t intPartEndRow = 0;
  int16_t intPartRows = 0;

  // --- Stack instructions of output parallel blocks ---
  std::array<int16_t, kMpsLevels> intMpsLevels{};
  int16_t intMpsTop = 0;
  bool blnAndNextBlock = false;

  // --- Results ---
  // Step of every IL line; the entry after the last line holds the end step.
  std::vector<int16_t> intLineStep = std::vector<int16_t>(kLineSteps, 0);
  // For every grid cell that produced an instruction, its step (during a run
  // its instruction number): index row * 11 + column.
  std::vector<int16_t> intCellStep;
  int16_t intCellStepRows = 0;

  NetworkTableState net;
  // Instruction groups of the last translated program (firmware needs).
  FirmwareFlags firmware;
  // The lowest PLC firmware the last translated program needs (stored by the
  // IL program file and the backup package).
  int32_t lngRequiredFirmware = 0;
  // Row whose output cell the last failing syntax check points at.
  int16_t intSyntaxErrorRow = 0;
  // The syntax check's tokens of the function-box texts seen so far.
  std::shared_ptr<SyntaxTokenCache> syntaxTokens;

  // Work storage of the run in progress.
  std::shared_ptr<ParseWork> work;
};
