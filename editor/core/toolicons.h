// The editor's toolbar pictures (those of the main window, the monitor page
// and the SFC chart; toolpicture.h) as icons, from the pictures the build
// drew into the program (toolpicturesbaked.h), and the six pictures of the
// main window's modem-light image list (1 both dark, 2 send, 3 receive, 4
// both lit, 5 modem connected, 6 modem idle).
#pragma once

#include <QIcon>
#include <QPixmap>

#include "editor/core/toolpicture.h"

// The icon of a toolbar button: its picture at 16 and at 32 pixels.
QIcon ToolIcon(ToolPicture picture);

// A picture of the modem-light image list, 1..6 (others draw picture 1).
QPixmap ModemLightPixmap(int picture, int size = 16);
