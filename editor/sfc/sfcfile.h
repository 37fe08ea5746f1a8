// The chart file (".sfc"): two 16-bit counts (columns and rows in use) and
// then 18 bytes a cell, row by row, little-endian: Kind (32 bits), StateNo
// (16), Transition, SelConnector, SimConnector (32 each). The file holds
// the chart's shape only; a chart read from it is bound to no program rows.
#pragma once

#include <QByteArray>
#include <QString>

struct Editor;
struct SfcState;

inline constexpr int kSfcFileHeaderBytes = 4;
inline constexpr int kSfcFileCellBytes = 18;

// The file's bytes for the used part of the chart.
QByteArray SfcChartFileBytes(const SfcState& s);

// Why a file is refused.
enum class SfcFileRead { Ok, Short, Oversized, BadField };

// Reads file bytes into a scratch chart (cleared first, with the working
// size of into) and checks every count and field before anything is
// taken: the used size must fit the grid and every field must hold one of
// its codes. On Ok the chart of into is replaced (its cells, used size and
// working width, which grows to show every column read; cursor and
// bindings reset; the state-use table rebuilt); otherwise into is left as
// it was. Bytes after the last cell are ignored.
SfcFileRead ReadSfcChartFileBytes(SfcState& into, const QByteArray& bytes);

// The chart window's file commands: ask for a name (filter "*.sfc", the
// project folder), then write (replacing the file as a whole) or read.
// Cancel ends silently. A refused file shows text 8726 and changes
// nothing; a file that cannot be read or written is reported as an error.
// The open answers true when the chart was replaced (the window redraws).
void mnuSfcFileSave_Click(Editor& ed);
bool mnuSfcFileOpen_Click(Editor& ed);
// The same without the dialog.
bool SaveSfcChartFile(Editor& ed, const QString& path);
bool OpenSfcChartFile(Editor& ed, const QString& path);
