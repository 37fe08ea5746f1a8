// The fonts a window test that measures text measures with, whatever other
// fonts the system has: the program's interface font "MS Sans Serif", drawn
// as Liberation Sans with the Chinese characters in WenQuanYi Zen Hei (the
// substitutes the program registers), for the windows and as the
// application's font.
#pragma once

#include <QApplication>
#include <QFont>

#include "editor/core/editor.h"
#include "editor/core/startup_state.h"
#include "editor/core/uifont.h"

inline void UseHouseFonts(Editor& ed) {
  RegisterFontSubstitutes();
  ed.start.strUiFontName = QStringLiteral("MS Sans Serif");
  QApplication::setFont(MakeFont(ed.start.strUiFontName, QApplication::font().pointSizeF()));
}
