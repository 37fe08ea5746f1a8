// Row insert and delete in wrapped networks: a row inserted into or deleted
// from one segment of a network that jump tags wrap is inserted into or
// deleted from every segment at the same place, so that the pairs still
// line up. Outside wrapped networks the plain row procedures are used.
#pragma once

#include <cstdint>

struct Editor;

// Inserts count empty rows before row, in every segment; returns the number
// of segments, or count when the plain insert was used (0 when refused).
int16_t InsertRowsWithJumpTags(Editor& ed, int16_t column, int16_t row, int16_t count);
// Deletes one row, in every segment.
void DeleteRowsWithJumpTags(Editor& ed, int16_t row);
// Moves rows from..last down by count and blanks the opened rows (vertical
// lines that crossed the place run on through them); last grows by count.
void OpenRowsInSegment(Editor& ed, int16_t from, int16_t count, int16_t& last);
// Moves the rows below from up by count, up to last, and clears the freed
// rows at the end; last shrinks by count.
void CloseRowInSegment(Editor& ed, int16_t from, int16_t count, int16_t& last);
// Empties the contact cells, the output cell and the network entry of every
// row from..to.
void ClearGridRows(Editor& ed, int16_t from, int16_t to);
