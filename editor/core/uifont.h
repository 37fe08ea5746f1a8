// The interface fonts on windows: the screen-font list of the system, the
// substitutes of the Windows font names, and ApplyUiFont.
#pragma once

#include <QStringList>

class QFont;
class QWidget;
struct Editor;

// The font families installed on this system.
QStringList ScreenFonts();

// Tells Qt to draw each Windows font name with its installed substitute
// (FontSubstitute), so a window that asks for "MS Sans Serif" gets the
// font with the same metrics; the Chinese characters of the Latin ones come
// from the Chinese substitute (WenQuanYi Zen Hei) whatever other fonts the
// system has.
void RegisterFontSubstitutes();

// A font of the given family and point size.
QFont MakeFont(const QString& family, double pointSize);

// The number of a size text ("8"), as a real number; 8 when it reads 0.
double FontSizeOfText(int textNumber);

// Gives the window the interface font (strUiFontName, size of text 1097),
// then every control on it that font's name and size.
void ApplyUiFont(const Editor& ed, QWidget* window);
