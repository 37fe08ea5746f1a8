// The ladder window's grid picture (both panes) as the screen shows it,
// once the window has caught up with its view model.
#pragma once

#include <QImage>
#include <QWidget>

#include "editor/ladderview/frm16x12.h"

inline QImage GridPicture(frm16x12& window) {
  window.SyncFromModel();
  return window.Picture1->grab().toImage();
}
