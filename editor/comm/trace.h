// The error trace: a ring of the last time-stamped lines about errors and
// unexpected conditions, and the error box that writes to it. The error log
// puts the whole trace in front of each record it writes.
#pragma once

#include <QString>

inline constexpr int kTraceSlots = 200;  // the ring holds at most 199 lines

// Appends an ordinary line: the time of day in seconds since midnight, " "
// and the text.
void AddTrace(const QString& text);
// Shows the prompt in a critical box with an OK button (the program's
// title), then appends " [ERROR] " and the prompt, time-stamped after the
// box was closed.
void ShowErrorAndTrace(const QString& prompt);
// Every line, oldest first, each followed by CR LF; empty for an empty trace.
// The ring starts empty and lives for the whole run.
QString GetTraceText();
