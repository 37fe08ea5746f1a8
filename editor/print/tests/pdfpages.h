// The pages of a PDF file as QPrinter writes them, for the tests and the
// benchmark that write PDF files: the page count, each page's drawing
// (its content inflated) and the ladder's pictures found in it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <vector>

// The page objects of a PDF file (-1 when it can not be read).
inline int PdfPages(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QString text = QString::fromLatin1(f.readAll());
  return static_cast<int>(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

// A PDF file's pages in their order, each its drawing operators, and the
// images the file holds (each written once however often it is placed).
struct PdfDrawing {
  std::vector<QByteArray> pages;
  int images = 0;  // image objects, their masks among them
  bool readable = false;
};

inline PdfDrawing ReadPdfDrawing(const QString& path) {
  PdfDrawing drawing;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return drawing;
  const QByteArray data = f.readAll();
  // Where each object begins: "n 0 obj".
  QHash<int, qsizetype> objects;
  static const QRegularExpression object(QStringLiteral("(?:^|\\n)(\\d+) 0 obj\\n"));
  const QString text = QString::fromLatin1(data);
  for (auto it = object.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    objects.insert(m.captured(1).toInt(), m.capturedEnd());
  }
  // A stream's bytes, its length given directly or by an object of its own.
  const auto stream = [&](qsizetype at) -> QByteArray {
    const qsizetype end = data.indexOf(">>\nstream\n", at);
    if (end < 0) return {};
    const QByteArray dictionary = data.mid(at, end - at);
    static const QRegularExpression length(QStringLiteral("/Length (\\d+)( 0 R)?"));
    const auto m = length.match(QString::fromLatin1(dictionary));
    if (!m.hasMatch()) return {};
    qsizetype size = m.captured(1).toLongLong();
    if (!m.captured(2).isEmpty()) {
      const qsizetype value = objects.value(int(size), -1);
      if (value < 0) return {};
      size = data.mid(value, data.indexOf('\n', value) - value).trimmed().toLongLong();
    }
    QByteArray bytes = data.mid(end + 10, size);
    if (!dictionary.contains("/FlateDecode")) return bytes;
    // qUncompress wants the inflated size in front; it grows a short guess.
    const quint32 guess = quint32(bytes.size()) * 8u;
    const char head[4] = {char(guess >> 24), char(guess >> 16), char(guess >> 8), char(guess)};
    return qUncompress(QByteArray(head, 4) + bytes);
  };
  static const QRegularExpression page(QStringLiteral("/Type /Page\\n(?:/Parent \\d+ 0 R\\n)?/Contents (\\d+) 0 R"));
  for (auto it = page.globalMatch(text); it.hasNext();) {
    const qsizetype at = objects.value(it.next().captured(1).toInt(), -1);
    drawing.pages.push_back(at < 0 ? QByteArray() : stream(at));
  }
  drawing.images = static_cast<int>(text.count(QStringLiteral("/Subtype /Image")));
  drawing.readable = true;
  return drawing;
}

// What of the ladder's pictures a page's drawing holds: the rectangles of
// its filled shapes (the lines; a frame is stroked, not filled) and the
// images it places (the symbols).
struct PictureMarks {
  int rectangles = 0;
  int images = 0;
  int Total() const { return rectangles + images; }
};

inline PictureMarks MarksOf(const QByteArray& page) {
  PictureMarks marks;
  int open = 0;  // rectangles of the path not yet painted
  for (const QByteArray& line : page.split('\n')) {
    const QByteArray op = line.mid(line.lastIndexOf(' ') + 1);
    if (op == "re") {
      ++open;
    } else if (op == "f" || op == "f*") {
      marks.rectangles += open;
      open = 0;
    } else if (op == "S" || op == "B" || op == "B*" || op == "n") {
      open = 0;
    } else if (op == "Do") {
      ++marks.images;
    }
  }
  return marks;
}

// Why a ladder printed to a PDF file did not do its work, empty when it did:
// the file holds the printout's pages and every page shows pictures (each
// ladder page has its rows' bus bar at least).
inline QString LadderPrintoutFault(const PdfDrawing& drawing, int printoutPages) {
  if (!drawing.readable) return QStringLiteral("the PDF file can not be read");
  if (drawing.pages.empty()) return QStringLiteral("no page was printed");
  if (int(drawing.pages.size()) != printoutPages) return QStringLiteral("the PDF file's pages are not the printout's");
  for (size_t i = 0; i < drawing.pages.size(); ++i)
    if (MarksOf(drawing.pages[i]).Total() == 0)
      return QStringLiteral("page %1 shows none of the ladder's pictures").arg(i + 1);
  return QString();
}
