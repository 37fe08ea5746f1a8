// The page commands of the ladder view that change the grid: a network's
// first row becomes a page (a new "#" comment row above it, a "#" put in
// front of its comment, or a new label for an existing page), a page row
// stops being a page, and a page's comment row is deleted. Each change is
// recorded for undo; the caller rebuilds the tabs and redraws.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

struct Editor;

// Asks for a label (prompt "Label Name:", title "Label Edit") with a
// default; nullopt when cancelled.
using LabelPrompt = std::function<std::optional<QString>(const QString& defaultText)>;

// Add at the cursor row: only the first row of a network; false (after a
// message) when the row is not one.
bool PageAdd(Editor& ed, const LabelPrompt& ask);
// The row stops being a page ("#" dropped from its comment); one tab less,
// or the lone tab becomes "Page 0". False (after a message) when the row is
// no page row.
bool UnmarkPage(Editor& ed, int16_t row);
