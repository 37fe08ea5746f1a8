// Dunmark's numbered user texts and its program title.
#pragma once

#include <QString>

namespace dunmark {

// The title of the program: the settings store's section owner, the message
// boxes' title and the name it registers with the PLC access component.
inline constexpr char kAppTitle[] = "Dunmark";
// The window's caption and the tray icon's tip.
inline constexpr char kServerTitle[] = "Kelvo DDE Server";

// kAppTitle as a text.
QString AppTitle();

// The text of a number in the user's language; empty for an unknown number.
QString ResText(int number);
// Messages of the checks that keep records within what item keys and the
// PLC can tell apart (the string table has no numbers for them).
QString MsgTooManyChannels();
QString MsgTooManyStations();
QString MsgTooManyItems();
QString MsgStationNumberRange();
QString MsgInvalidAddress();
QString MsgInvalidValue();
// Status-line texts of a client's poke that was not processed (what: the
// station, "!", the item, " = " and the value).
QString MsgPokeNotConnected(const QString& what);
QString MsgPokeOutOfRange(const QString& what);
QString MsgPokeNotWritten(const QString& what, const QString& why);
// The DDE service could not be started, for the one cause that applies
// (another server holds it, no folder of the user's own, ...).
QString MsgServiceNotStarted(const QString& cause);
// The settings could not be saved, for the reason given (a path and the
// system's words).
QString MsgSettingsNotSaved(const QString& why);

// A message box titled with the program's title.
int ShowMsg(const QString& text, int style);

}  // namespace dunmark
