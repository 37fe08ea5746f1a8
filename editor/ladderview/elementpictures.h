// The pictures of the ladder view, drawn with QPainter from their
// descriptions: element pictures (56 x 19), the link strips of contact
// cells (3 x 55 in the 3D look, 1 x 55 flat), the link pieces of output
// cells (8 x 55) and the bus-bar pieces (3 x 55, 2 x 55), each in the colour
// sets of the normal background, the cursor, a marked cell and paper.
#pragma once

#include <QImage>
#include <array>
#include <vector>

#include "editor/ladderview/viewcontrols.h"

// Draws one picture of a list (index 1-based); an index outside the list
// gives a null image.
QImage DrawLadderPicture(lv::PictureList list, int index);

// Every picture drawn once and kept for the life of the program.
class LadderPictureCache {
 public:
  const QImage& Get(lv::PictureList list, int index);

 private:
  std::array<std::vector<QImage>, 9> lists_;
  QImage none_;
};
