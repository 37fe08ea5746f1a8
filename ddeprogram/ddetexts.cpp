#include "ddeprogram/ddetexts.h"

#include <QHash>

#include "platform/messagebox.h"
#include "platform/numtexts.h"

static void InitDunmarkTexts() { Q_INIT_RESOURCE(dunmarktexts); }

namespace dunmark {

QString ResText(int number) {
  // Only the English table exists; the other languages read it too.
  static const QHash<int, QString> english = [] {
    InitDunmarkTexts();
    return texts::LoadTable(QStringLiteral(":/dunmark/english.txt"));
  }();
  return english.value(number);
}

QString AppTitle() { return QString::fromLatin1(kAppTitle); }

int ShowMsg(const QString& text, int style) { return msgbox::Show(text, style, AppTitle()); }

}  // namespace dunmark
