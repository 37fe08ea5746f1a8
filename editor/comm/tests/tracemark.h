// The trace lines a test added: the ring lives for the whole run, so a test
// marks where it starts with a line of its own and reads what came after.
#pragma once

#include <QString>
#include <QUuid>

#include "editor/comm/trace.h"

class TraceMark {
 public:
  TraceMark() : mark_(QStringLiteral("-- test start ") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    AddTrace(mark_);
  }
  // Every line after the mark, oldest first, each followed by CR LF. Once
  // the ring has dropped the mark, every line it holds came after it.
  QString Since() const {
    const QString text = GetTraceText();
    const QString line = mark_ + QStringLiteral("\r\n");
    const qsizetype at = text.lastIndexOf(line);
    if (at < 0) return text;
    return text.mid(at + line.size());
  }

 private:
  QString mark_;
};
