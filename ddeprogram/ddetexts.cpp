/*
 * Hands out Dunmark's user texts: those with a number come from string tables in the program's
 * resources, the others are fixed sentences kept here, some with a detail joined at the end.
 * ShowMsg puts a text into a message box under the program's title.
 */
#include "ddeprogram/ddetexts.h"

#include "platform/messagebox.h"
#include "platform/numtexts.h"

// Stands outside the namespace because Q_INIT_RESOURCE declares a function that has to be found at
// global scope.
static void InitDunmarkTexts() { Q_INIT_RESOURCE(dunmarktexts); }

namespace dunmark {

QString ResText(int number) {
  // Built on the first call and kept for the later ones, so the tables are set up once.
  static const texts::TextTables tables(texts::TableFiles::InFolder(QStringLiteral(":/dunmark")), InitDunmarkTexts);
  return tables.Text(number);
}

QString MsgTooManyChannels() { return QStringLiteral("A project holds at most 15 channels!"); }
QString MsgTooManyStations() { return QStringLiteral("A channel holds at most 255 stations!"); }
QString MsgTooManyItems() { return QStringLiteral("A station holds at most 32767 items!"); }
QString MsgStationNumberRange() { return QStringLiteral("Station Number must lie within 0 to 255!"); }
QString MsgInvalidAddress() { return QStringLiteral("Invalid device address!"); }
QString MsgInvalidValue() { return QStringLiteral("Value is not a number that fits 32 bits!"); }

QString MsgPokeNotConnected(const QString& what) {
  return QStringLiteral("Poke not processed, station not connected: ") + what;
}
QString MsgPokeOutOfRange(const QString& what) {
  return QStringLiteral("Poke not processed, value out of range: ") + what;
}
QString MsgPokeNotWritten(const QString& what, const QString& why) {
  // An empty why leaves the brackets out: "S!D1 = 5" alone, against "S!D1 = 5 (offline)".
  const QString reason = why.isEmpty() ? QString() : QStringLiteral(" (") + why + u')';
  return QStringLiteral("Poke not processed, not written: ") + what + reason;
}

QString MsgServiceNotStarted(const QString& cause) {
  return QStringLiteral("The DDE service \"Pellower\" could not be started: ") + cause;
}

QString MsgSettingsNotSaved(const QString& why) { return QStringLiteral("The settings could not be saved: ") + why; }

QString AppTitle() { return QString::fromLatin1(kAppTitle); }

int ShowMsg(const QString& text, int style) { return msgbox::Show(text, style, AppTitle()); }

}  // namespace dunmark
