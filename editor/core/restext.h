// User texts by number: the built-in text table of the interface language,
// and the text-override file "Brenvistakorn.ini" in the program folder that
// can replace any text (and, through key 1000, the interface language).
#pragma once

#include <QString>

#include "editor/core/texttable.h"

// The folder of the program (the executable's folder unless set; tests and
// the start-up may set it).
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// The table that GetResText reads (English unless the language switch
// chooses another); texts missing there come from the English table. Qt's
// own windows (the file dialogs) take the language too.
void SetTextLanguage(texts::Language language);
texts::Language TextLanguage();

// The text of a number in the table of the interface language (English for
// what it lacks), never from the override file; empty for an unknown number.
QString StringTableText(int number);

// Decides whether the override file is used: only when text 1000 of the
// built-in table reads 1033, and then when the file exists.
void InitTextIni();

// The text with that number: the override value when the override file is in
// use and holds a non-empty value for the number, else the table's text
// (with "\n" pairs expanded to line breaks while an override file is in use).
// Edits of the override file show at the next lookup: the file's texts are
// kept and the file read again only when it changed on disk.
// A number without any text gives the empty text.
QString GetResText(int number);

// The text up to its first NUL.
QString CutAtNul(const QString& text);
// Every backslash followed by a lower-case "n" becomes CR LF.
QString ExpandNewlines(const QString& text);

// Captions with mnemonics ("&Open", "Down && Up") as shown where Qt does not
// take "&" as a mnemonic: "&&" gives "&", a single "&" is dropped.
QString CaptionWithoutMnemonic(const QString& caption);
// Any text (a window title, a path) put where Qt takes "&" as a mnemonic (a
// menu item, a button): every "&" doubled so that it shows as it is.
QString EscapeMnemonics(const QString& text);
