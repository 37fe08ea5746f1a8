// The two name lines under a ladder cell: a nickname or comment split after
// 8 byte columns of the interface code page.
#include "editor/ladderview/ladderview.h"
#include "platform/ansicodec.h"

namespace {

int ColumnsOf(QChar ch) {
  if (ch.unicode() < 0x80) return 1;
  return ansi::ByteLength(QString(ch)) >= 2 ? 2 : 1;
}

}  // namespace

void SplitText8Cols(const QString& text, QString& line1, QString& line2) {
  const QString head = text.left(20);
  int columns = 0;
  for (qsizetype i = 0; i < head.size(); ++i) {
    columns += ColumnsOf(head.at(i));
    const bool nextIsDouble = i + 1 < head.size() && ColumnsOf(head.at(i + 1)) == 2;
    if (columns >= 8 || (columns == 7 && nextIsDouble)) {
      line1 = head.left(i + 1);
      line2 = head.mid(i + 1);
      return;
    }
  }
  line1 = text;
  line2.clear();
}
