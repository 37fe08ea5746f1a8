// Test helper: the used part of a chart as text, one line per row, for
// golden comparisons. Each non-empty cell is "col:" followed by its kind
// ("L" ladder block with its row, "S" state, "J" jump, "R" reset with the
// state number; "|" vertical line; "_" nothing), then " t1"/" t2" for a
// transition, " sel<n>" and " sim<n>" for connectors, "*" for an unbound
// state or transition. Cells with nothing at all are left out.
#pragma once

#include <QString>

struct SfcState;

QString ChartDump(const SfcState& s);

// The reverse: fills the chart from such a text (the used size follows the
// cells; "*" leaves a state or transition unbound, else cells are bound).
// A malformed text throws std::invalid_argument.
void DrawChart(SfcState& s, const QString& text);
