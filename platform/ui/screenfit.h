// Windows kept inside the screen: a window never opens partly off the
// available area of its screen (the desktop less panels and task bars), and
// one larger than that area is shrunk to it. A window the program never
// placed opens centred over the window it belongs to. The whole frame counts:
// the client area and the window manager's frame around it (assumed until
// the window is mapped, then the frame it got).
#pragma once

#include <QFont>
#include <QMargins>
#include <QRect>

class QApplication;
class QWidget;

namespace screenfit {

// The place of a window whose client area is `want` and whose frame adds
// `frame` around it, moved (and, where it is larger, shrunk) so that the
// whole frame lies inside `area`. A window's minimum size gives way to the
// area (KeepOnScreen lowers it to the size fitted).
QRect FitInside(const QRect& want, const QMargins& frame, const QRect& area);

// The client rectangle centred over `over` (a parent's frame).
QRect CentredOver(const QRect& want, const QRect& over);

// The available area of the screen a window is on or will open on (its
// parent's screen for a window not shown yet).
QRect AvailableArea(const QWidget* w);

// The font of a title bar: the window manager draws titles bold.
QFont TitleBarFont();

// The largest client area a window can have with its whole frame inside
// the available area.
QSize ClientRoom(const QWidget* w);

// The width a window needs for its title bar to show its whole title in
// the title bar's font beside the bar's icon and buttons.
int TitleWidthNeeded(const QWidget* w);

// Moves and shrinks one top-level window that belongs to another window
// into the available area of its screen; a window never placed by the
// program is first centred over its parent window, one placed inside its
// parent window's frame stays there. The main window places itself; a
// dialog of no window that nobody placed opens mid-screen.
void KeepOnScreen(QWidget* w);

// Keeps every top-level window of the program on the screen whenever it is
// shown (message boxes and dialogs included). Installed once by the program.
void InstallScreenGuard(QApplication& app);

}  // namespace screenfit
