// The instruction line of a function box, without windows: the line the
// instruction line dialog starts from, and what its OK checks and writes.
#pragma once

#include <QString>

#include "editor/core/ladder.h"

struct Editor;

// The line shown when the dialog opens on an output cell: its second text,
// but nothing for the "Function" placeholder of a box placed without a
// dialog.
QString FunPreInitialText(const typLadderRow& row);

// What OK leaves to the dialog.
enum class FunPreResult {
  Written,    // the cell holds the line; the dialog closes
  StayOpen,   // refused with a message (or silently); the dialog stays open
  Close,      // the condition-contact check failed: the dialog closes unconfirmed
};

// The OK of the instruction line dialog. `line` is the box's text; it is
// replaced by its blank-collapsed form (ASC and ASCP lines keep their
// blanks) before the checks, and the dialog shows it so. `savedRow` is the
// copy of the output cell taken when the dialog opened.
FunPreResult FunPreEntryCommit(Editor& ed, QString& line, const typLadderRow& savedRow);
