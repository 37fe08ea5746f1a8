// What the construction of the ladder grid from the instruction list leaves
// behind for its callers (the instruction-list window, the file readers, the
// upload): the error code with the lines it concerns, and the step state the
// network placement carries from one network to the next.
#pragma once

#include <cstdint>

// intConstructError values.
constexpr int16_t kConstructOk = 0;
constexpr int16_t kConstructTooManyLoads = 1;     // LD nesting deeper than 19, or work levels exhausted
constexpr int16_t kConstructUnbalanced = 2;       // ANB/ORB or STL against the open LD blocks
constexpr int16_t kConstructNoResult = 3;         // MPS/MRD/MPP or an output without one contact result
constexpr int16_t kConstructTooManyContacts = 4;  // a network wider than the work columns
constexpr int16_t kConstructTooManyRows = 5;      // a network taller than the work rows
constexpr int16_t kConstructBadStart = 6;         // a line that cannot begin a network
constexpr int16_t kConstructGridFull = 7;         // the networks do not fit into the ladder grid

struct ConstructState {
  // The next free jump-tag number (0 after File New and at the start of
  // every construction of the grid; the editing numbers new tags on).
  int16_t intNextJumpTagNo = 0;
  int16_t intConstructError = 0;
  int16_t intConstructStartLine = 0;  // first line of the network being split
  int16_t intConstructCurLine = 0;    // line the LD-network split examined last (the error line)

  // Work state of one construction; the step state is reset at its start and
  // at its end.
  int16_t intConstructRow = 0;  // grid row of the next network
  int16_t intBlockLevel = 0;    // top open work level (during the split: open LD blocks)
  bool blnStepOpen = false;
  bool blnStepReturn = false;
  int16_t intStepColumns = 0;
  int16_t intStepBusRow = 0;
};
