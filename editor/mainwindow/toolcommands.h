// The model side of the View and Tools menus: the tidy pass of Compile,
// which drops empty rows and moves each network entry back to its network's
// first row, and the choice of a chart slot.
#pragma once

#include <array>
#include <cstdint>

struct Editor;

// The rows from row on move up by one (whole records, texts included); the
// last row in use takes the row after it, an empty row past the grid's end.
void ShiftRowsUp(Editor& ed, int row);
// Network-table entries from row to the last row in use take the entry
// distance rows further on; past the table's end they become "no network".
void ShiftNetworkTable(Editor& ed, int row, int distance);
// Every empty row (no contact-cell kind, no output kind), from the last row
// in use upwards, is removed with its network entry. intLadderLength stays.
void RemoveEmptyRows(Editor& ed);
// Each recorded network entry on a row that does not start a network moves,
// with the entries after it, up to the nearest network start above it.
void RealignNetworkTable(Editor& ed);
// The tidy pass after a successful compile: empty rows removed, the
// instruction list disassembled from the program words, the grid rebuilt
// from it (the network table kept) and the network entries realigned.
void TidyAfterCompile(Editor& ed);

inline constexpr int kChartSlots = 8;
enum class ChartSlot : int8_t { Empty, Hidden, Visible };
// The slot a new chart takes: the first, 0..7, that is empty or holds a
// hidden chart window; -1 when all eight show a chart.
int ChooseChartSlot(const std::array<ChartSlot, kChartSlots>& states);
