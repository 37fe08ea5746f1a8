// Small tests on device texts shared by the editing commands and the
// translation's cell check.
#pragma once

#include <QString>

// True when the text begins with "M" and the number read from up to four
// characters after it is 9000 or more (a special relay).
bool IsSpecialM(const QString& text);
