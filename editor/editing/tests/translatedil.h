// Test helpers: the instruction list a ladder translates to, one line per
// instruction with its blanks folded, for the grid of an editor or for a
// ladder picture drawn on a fresh editor.
#pragma once

#include <QString>
#include <QStringList>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/translate/translate.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/tests/manualclock.h"
#include "platform/tests/scriptedsink.h"

inline QStringList TranslatedIl(Editor& e) {
  clk::ManualClock clock;
  msgbox::ScriptedSink quiet;
  ParseLadder(e);
  QStringList lines;
  for (const QString& l : IlLines(e)) lines << l.simplified();
  return lines;
}

inline QStringList TranslatedIlOf(const QString& picture) {
  auto other = MakeViewEditor();
  other->doc.strFileState = QStringLiteral("New");
  DrawLadder(*other, picture);
  return TranslatedIl(*other);
}
