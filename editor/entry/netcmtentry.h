// The net comment of a comment row, without windows: the two display lines
// a stored comment opens as, the width test of a line, the comment the two
// lines compose, and what the dialog's OK writes into the cursor row.
#pragma once

#include <QString>

#include "editor/core/ladder.h"

struct Editor;

// Most bytes of one display line (a double-byte character counts 2).
constexpr int kNetCmtLineBytes = 100;

// The line fits its 100 bytes (trailing blanks not counted).
bool NetCmtLineFits(const QString& line);
// The two display lines of a stored comment: at its CR, or where the first
// line's 100 bytes are full.
void NetCmtLinesOf(const QString& comment, QString& first, QString& second);
// The stored comment of two lines: each without its trailing blanks, a CR
// between them only while the first line is narrower than 100 bytes and the
// second one holds more than blanks.
QString ComposeNetComment(const QString& first, const QString& second);

// OK of the net comment dialog on the cursor row: false (nothing changes)
// when a line is too wide or the cursor stands on no row. Records the undo
// of the output cell as the dialog found it (`savedRow`), makes the row a
// comment row (lines in its empty contact cells), marks the document
// modified and rebuilds the page tabs when the old or
// the new comment names a page ("#").
bool NetCommentEntryCommit(Editor& ed, const QString& first, const QString& second, const typLadderRow& savedRow);
