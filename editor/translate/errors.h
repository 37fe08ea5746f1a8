// How the translation reports a ladder error: the number in blnParseError,
// the cell in intErrCol / intErrRow, the text by number in one message box.
#pragma once

#include <cstdint>

struct Editor;
struct typParseCell;

// Ladder errors that the translation raises besides those with a text of
// their own: a network that needs more room than the work storage has
// (work-grid columns, blocks, block members, stack levels, IL lines).
constexpr int16_t kErrTooBig = 9;       // "Ladder Error! The program is too big." (4109)

// Sets the error and its cell, then shows the text (style: icon and
// buttons of the message box).
void RaiseParseError(Editor& ed, int16_t code, int textNumber, int style, int column, int row);
// The same at the grid cell a work cell came from.
void RaiseParseErrorAt(Editor& ed, int16_t code, int textNumber, int style, const typParseCell& cell);
// A network too large for the work storage, at the given grid cell. Only
// the first such report of a run is shown.
void RaiseTooBig(Editor& ed, int column, int row);
