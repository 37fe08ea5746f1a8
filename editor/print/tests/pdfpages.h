// The pages of a PDF file, counted by its page objects: for the tests and
// the benchmark that write PDF files.
#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QString>

// The page objects of a PDF file (-1 when it can not be read).
inline int PdfPages(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QString text = QString::fromLatin1(f.readAll());
  return static_cast<int>(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}
