// The pictures of the editor's toolbars (those of the main window, the
// monitor page and the SFC chart; toolpicture.h) drawn with QPainter. The
// build draws each once, at 16 and 32 pixels, into the program
// (app/stovel/bakepictures_main.cpp writes them as toolpicturesbaked.h
// declares), and the toolbars show those (toolicons.h); the tests draw them
// again to check the pictures the program holds.
#pragma once

#include <QPixmap>

#include "editor/core/toolpicture.h"

// The picture of a toolbar button, drawn at size x size pixels (16 is the
// design size; other sizes scale). The separator draws nothing.
QPixmap DrawToolPicture(ToolPicture picture, int size = 16);
