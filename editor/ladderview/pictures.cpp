// Element and link pictures of the ladder cells: the picture index of a
// cell in a drawing mode (one colour set per background), loading a picture
// into an image, label colours and the controls of one contact cell.
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/startup_state.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/ladderview/viewstate.h"

namespace {

// 0 normal, 1 navy (cursor), 2 purple (mark), 3 white (paper).
int ColourSet(const Editor& ed, int16_t mark, const QString& mode) {
  // A mode other than "Normal" or "Invert" keeps 0 and so gets the normal set.
  int32_t background = 0;
  if (mode == u"Normal") {
    // On paper the background is white whether or not the cell is marked.
    if (ed.printRun.blnPrintRun) background = 0xFFFFFF;
    else background = mark != 0 ? ed.start.lngColorValues[kColorRemarkBackground]
                                : ed.start.lngColorValues[kColorLadderBackground];
  } else if (mode == u"Invert") {
    background = ed.start.lngColorValues[kColorCursorBackground];
  }
  // The set follows from the configured colour itself, not from the cell's state: a marked cell
  // whose mark colour isn't one of these three gets the normal pictures.
  switch (background) {
    case 0x800000: return 1;
    case 0x800080: return 2;
    case 0xFFFFFF: return 3;
    default: return 0;
  }
}

// The image takes on the size of the list's pictures, so a caller that wants another size must set
// it afterwards.
void LoadPicture(lv::ViewImage& image, lv::PictureList list, int16_t index) {
  image.list = list;
  image.picture = index;
  image.width = PictureWidth(list);
  image.height = PictureHeight(list);
}

// The lists hold fewer pictures than the guard of 50 lets through; an index
// past the end of its list loads nothing.
bool Loadable(lv::PictureList list, int16_t index) { return index >= 1 && index <= 50 && index <= PictureCount(list); }

}  // namespace

int16_t PictureWidth(lv::PictureList list) {
  switch (list) {
    case lv::PictureList::Element3D:
    case lv::PictureList::Element2D: return 56;
    case lv::PictureList::ContactLink3D: return 3;
    case lv::PictureList::ContactLink2D: return 1;
    case lv::PictureList::OutLink3D:
    case lv::PictureList::OutLink2D: return 8;
    case lv::PictureList::BusBar3D: return 3;
    case lv::PictureList::BusBar2D: return 2;
    default: return 0;
  }
}

int16_t PictureHeight(lv::PictureList list) {
  switch (list) {
    case lv::PictureList::Element3D:
    case lv::PictureList::Element2D: return 19;
    case lv::PictureList::None: return 0;
    default: return 55;
  }
}

// These counts are the upper limit for Loadable. They must match the lists, and the index
// functions below rely on four colour sets of ten element pictures or eight link pictures.
int16_t PictureCount(lv::PictureList list) {
  switch (list) {
    case lv::PictureList::Element3D:
    case lv::PictureList::Element2D: return 40;
    case lv::PictureList::ContactLink3D: return 32;
    case lv::PictureList::ContactLink2D: return 34;
    case lv::PictureList::OutLink3D:
    case lv::PictureList::OutLink2D: return 36;
    case lv::PictureList::BusBar3D: return 4;
    case lv::PictureList::BusBar2D: return 1;
    default: return 0;
  }
}

// Picks a picture 1 to 9 by element code and adds ten for each colour set: 'B' on white gives 2 +
// 3 * 10 = 32. An unknown code in the normal set gives 0, which SetCompPicture ignores.
int16_t GetContactPictureIndex(const Editor& ed, const typLadderCell& cell, const QString& mode) {
  int base;
  switch (cell.code) {
    case 'A': base = 1; break;
    case 'B': base = 2; break;
    case 'P': base = 3; break;
    case 'F': base = 4; break;
    case 'S': base = 5; break;
    case 'H':
    // Such codes are sums of two letters: 'L' + 'H' is 76 + 72 = 148, so they don't collide with
    // the single letters.
    case 'L' + 'H':
    case 'R' + 'H':
    case kCellCompareHead:
    case 183:
    case 184:
    case 185:
    case 186: base = 6; break;
    case 'I': base = 7; break;
    // An empty cell and 'j' share one picture.
    case 0:
    case 'j': base = 8; break;
    case 'J': base = 9; break;
    default: base = 0; break;
  }
  return static_cast<int16_t>(base + 10 * ColourSet(ed, cell.mark, mode));
}

// Pictures 1 to 4 of a set are links beside an empty cell, 5 to 8 those beside an element. upLink
// and downLink together must not exceed 3, or the index runs into the next group. An element
// without links on a purple background gives 1 + 4 + 2 * 8 = 21.
int16_t GetContactLinkPictureIndex(const Editor& ed, const typLadderCell& cell, const QString& mode) {
  int base = 1 + cell.upLink + cell.downLink;
  if (cell.code != 0) base += 4;
  return static_cast<int16_t>(base + 8 * ColourSet(ed, cell.mark, mode));
}

int16_t GetOutLinkPictureIndex(const Editor& ed, const typLadderRow& row, const QString& mode) {
  int base = 1 + row.upLink + row.downLink;
  // Here 'j' counts as empty, unlike in the contact links, where a nonzero code is enough.
  if (row.code != 0 && row.code != 'j') base += 4;
  return static_cast<int16_t>(base + 8 * ColourSet(ed, row.mark, mode));
}

void SetCompPicture(Editor& ed, lv::ViewImage& image, int16_t index) {
  const lv::PictureList list = ed.view.bln3D ? lv::PictureList::Element3D : lv::PictureList::Element2D;
  // An index outside the list leaves the image with its former picture and size.
  if (!Loadable(list, index)) return;
  LoadPicture(image, list, index);
}

void SetContactLinkPicture(Editor& ed, lv::ViewImage& image, int16_t index) {
  const lv::PictureList list =
      ed.view.bln3D ? lv::PictureList::ContactLink3D : lv::PictureList::ContactLink2D;
  if (!Loadable(list, index)) return;
  // Hidden while picture and size change, so the steps in between don't show. The image ends up
  // visible even if it was hidden before.
  image.visible = false;
  LoadPicture(image, list, index);
  // Without names and monitoring the link is cut to 31 pixels. This must follow LoadPicture, which
  // sets the full 55.
  if (!ed.view.blnFlagComment && !ed.monitorRun.blnMonitorRunning) image.height = 31;
  image.visible = true;
}

void SetOutLinkPicture(Editor& ed, lv::ViewImage& image, int16_t index) {
  const lv::PictureList list = ed.view.bln3D ? lv::PictureList::OutLink3D : lv::PictureList::OutLink2D;
  if (!Loadable(list, index)) return;
  LoadPicture(image, list, index);
}

void SetLabelColors(lv::ViewLabel& label, int32_t foreColor, int32_t backColor) {
  label.foreColor = foreColor;
  label.backColor = backColor;
}

// Sets up the labels and images of one contact cell. The number label must already have its left
// and top, because the first name line is placed from them.
void InitContactCellControls(Editor& ed, int16_t& index) {
  // An index out of range becomes 0, and since it is passed by reference the caller's variable
  // changes too.
  if (index < 0 || index >= lv::kScreenCells) index = 0;
  LadderViewState& v = ed.view;
  lv::LadderControls& c = v.ctl;
  lv::ViewLabel& num = c.lblCompNum[index];
  num.border = false;
  num.align = lv::Align::Center;
  num.visible = true;
  num.width = v.intCellWidth;
  num.height = 12;
  c.imgConnectType_Contact[index].visible = true;
  c.imgCompType[index].visible = true;
  c.imgCompType[index].width = v.intCellWidth;
  const bool names = ed.view.blnFlagComment;
  lv::ViewLabel& name1 = c.lblCompName[index];
  lv::ViewLabel& name2 = c.lblCompName[index + lv::kScreenCells];
  name1.visible = names;
  name2.visible = names;
  name1.width = v.intCellWidth;
  name1.left = num.left;
  // The name goes below the number (12 high) and the element picture (19 high), moved up by 2.
  // With num.top at 100, the first line is at 129 and the second at 141.
  name1.top = static_cast<int16_t>(num.top + 12 + 19 - 2);
  name1.height = 12;
  name2.top = static_cast<int16_t>(name1.top + 12);
  name2.height = 14;
}
