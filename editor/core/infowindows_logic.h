// What the informational windows show, without windows: the version line,
// the system facts of the About window, the hot-key help text with its file
// and the character table of the character viewer.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "platform/ansicodec.h"

// Text 8000 ("Version") directly followed by major.minor.revision.
QString VersionCaption();

// The facts of this system as lines "Name: value" (what the About window's
// System Info button shows).
QStringList SystemFacts();

// --- Hot-key help ---

// Largest hot-key help file the window reads, in bytes.
inline constexpr qint64 kHotKeyHelpMaxBytes = 32767;

// The path of the hot-key help file: the program folder + "/" + text 1095.
QString HotKeyHelpPath();

// The keyboard reference the help window shows when the file gives nothing.
QString HotKeyHelpBuiltIn();

enum class HotKeyFileResult { Read, Empty, Missing, Unreadable, TooLarge };

// Reads at most maxBytes of the file at path; nullopt when it cannot be
// opened or read.
std::optional<QByteArray> ReadFileBytes(const QString& path, qint64 maxBytes);

// Reads the help file in the current ANSI code page. Only Read fills text.
HotKeyFileResult ReadHotKeyHelp(const QString& path, QString& text);

// The message for a file that could not be used (empty for Read and Empty).
QString HotKeyHelpMessage(HotKeyFileResult result, const QString& path);

// --- Character viewer ---

// The character table: lead byte 128..255 by trail byte 0..255, each code
// lead * 256 + trail as a signed 16-bit value.
int16_t CharacterCode(int lead, int trail);

// The character of a code in the code page, or two blanks where the page
// has no character for it.
QString CharacterOfCode(int16_t code, ansi::CodePage cp);

// The 2048 lines of the viewer: lead byte (2 hex digits), row digit, "0",
// two blanks, then the 16 characters of that row.
QStringList CharacterTableLines(ansi::CodePage cp);
