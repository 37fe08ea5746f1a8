// The place of a list window in the main window's client area, kept in the
// "Settings" section as four twips values (top, left, width, height). At
// load a place beyond the client area is pulled back inside and a size is
// never larger than the window's natural size; at unload the keys are
// written only when the place changed.
#pragma once

#include <QRect>
#include <QString>

class QWidget;

// A window that keeps only its position names no width and height keys
// (null); its size is then never restored or stored.
struct ChildPlaceKeys {
  const char* top;
  const char* left;
  const char* width;
  const char* height;
};

// Moves the window (its frame) to the stored place; returns the place as
// read (x left, y top, width, height), to compare at unload.
QRect RestoreChildPlace(QWidget* frame, const ChildPlaceKeys& keys);
// Writes the window's place when it differs from the remembered one, in
// one write of the file; false with the reason in why when the settings
// file cannot keep it.
bool StoreChildPlace(QWidget* frame, const ChildPlaceKeys& keys, const QRect& remembered, QString* why = nullptr);
