#include "ddeprogram/ddetexts.h"

#include "platform/messagebox.h"
#include "platform/numtexts.h"

static void InitDunmarkTexts() { Q_INIT_RESOURCE(dunmarktexts); }

namespace dunmark {

QString ResText(int number) {
  static const texts::TextTables tables(texts::TableFiles::InFolder(QStringLiteral(":/dunmark")), InitDunmarkTexts);
  return tables.Text(number);
}

QString MsgTooManyChannels() { return QStringLiteral("A project holds at most 15 channels!"); }
QString MsgTooManyStations() { return QStringLiteral("A channel holds at most 255 stations!"); }
QString MsgTooManyItems() { return QStringLiteral("A station holds at most 32767 items!"); }
QString MsgStationNumberRange() { return QStringLiteral("Station Number must lie within -32768 to 32767!"); }
QString MsgInvalidAddress() { return QStringLiteral("Invalid device address!"); }
QString MsgInvalidValue() { return QStringLiteral("Value is not a number that fits 32 bits!"); }

QString AppTitle() { return QString::fromLatin1(kAppTitle); }

int ShowMsg(const QString& text, int style) { return msgbox::Show(text, style, AppTitle()); }

}  // namespace dunmark
