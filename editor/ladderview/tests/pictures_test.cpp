// Element and link picture indexes by element, mode and colour set, and the
// loading of pictures into images.
#include "editor/core/ladder.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/startup_state.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/ladderview/viewstate.h"
#include "editor/monitor/monitorstate.h"
#include "editor/print/printstate.h"

namespace {

// Checks how a cell's code, links and mark, together with the mode, printing and colour values,
// select a picture number, and how that number is then loaded into an image. The index functions
// only compute numbers, while the Set functions pick the 2D or 3D list, refuse numbers outside it
// and set the image size. Element pictures come in sets of ten and link pictures in sets of eight,
// so the same shape recurs at a fixed distance in each colour set. The last test covers the
// placing of a contact cell's name labels.
class PicturesTest : public ViewTest {};

// Links and mark default to 0, so a test that names only the code gets an unlinked, unmarked cell.
typLadderCell MakeCell(int16_t code, int16_t up = 0, int16_t down = 0, int16_t mark = 0) {
  typLadderCell c;
  c.code = code;
  c.upLink = up;
  c.downLink = down;
  c.mark = mark;
  return c;
}

TEST_F(PicturesTest, ElementIndexByCodeModeAndColourSet) {
  struct Case {
    int16_t code;
    int16_t mark;
    bool print;
    const char* mode;
    int index;
  };
  // The index is the element's number plus 10 for Invert, 20 for a mark of -1 or 30 for printing.
  // Invert wins over both others and printing wins over the mark: a marked 'A' printed in Invert
  // gives 11, in Normal 31. An unknown code such as 'Z' counts as element 0, giving 0, 10, 20 or
  // 30, and an unknown mode acts like Normal.
  const Case cases[] = {
      {'A', 0, false, "Normal", 1}, {'A', 0, false, "Invert", 11}, {'A', -1, false, "Normal", 21},
      {'A', 0, true, "Normal", 31}, {'A', -1, true, "Normal", 31},  {'A', -1, true, "Invert", 11},
      {'B', 0, false, "Normal", 2}, {'P', 0, false, "Normal", 3},   {'F', 0, false, "Invert", 14},
      {'S', 0, false, "Normal", 5}, {'H', 0, false, "Normal", 6},   {'L' + 'H', 0, false, "Normal", 6},
      {'R' + 'H', 0, false, "Normal", 6}, {134, 0, false, "Normal", 6}, {183, 0, false, "Normal", 6},
      {186, -1, false, "Normal", 26}, {'I', 0, false, "Normal", 7}, {0, 0, false, "Normal", 8},
      {'j', 0, false, "Normal", 8}, {'J', 0, false, "Normal", 9}, {'J', 0, false, "Invert", 19},
      {'Z', 0, false, "Normal", 0}, {'Z', 0, false, "Invert", 10}, {'Z', -1, false, "Normal", 20},
      {'Z', 0, true, "Normal", 30}, {'A', 0, false, "Other", 1},
  };
  for (const Case& c : cases) {
    ed().printRun.blnPrintRun = c.print;
    const typLadderCell cell = MakeCell(c.code, 0, 0, c.mark);
    EXPECT_EQ(GetContactPictureIndex(ed(), cell, QString::fromLatin1(c.mode)), c.index)
        << c.code << " mark " << c.mark << " print " << c.print << " " << c.mode;
  }
}

TEST_F(PicturesTest, LinkIndexFromLinksAndElement) {
  struct Case {
    int16_t code, up, down, mark;
    const char* mode;
    int contact, output;
  };
  // Within a set of eight the number is 1, plus 1 for an up link, 2 for a down link and 4 for an
  // element. 'H' with both links gives 8, and 16 in Invert. Code 'j' counts as an element for the
  // contact link but not for the output link, hence 8 against 4.
  const Case cases[] = {
      {'H', 1, 2, 0, "Normal", 8, 8},  {'H', 1, 2, 0, "Invert", 16, 16}, {'H', 1, 2, -1, "Normal", 24, 24},
      {0, 0, 0, 0, "Normal", 1, 1},    {0, 1, 0, 0, "Normal", 2, 2},     {0, 0, 2, 0, "Normal", 3, 3},
      {0, 1, 2, 0, "Normal", 4, 4},    {'A', 0, 0, 0, "Normal", 5, 5},   {'j', 1, 2, 0, "Normal", 8, 4},
      {'j', 0, 0, 0, "Invert", 13, 9}, {'O', 1, 0, 0, "Normal", 6, 6},
  };
  for (const Case& c : cases) {
    const typLadderCell cell = MakeCell(c.code, c.up, c.down, c.mark);
    typLadderRow row;
    row.code = c.code;
    row.upLink = c.up;
    row.downLink = c.down;
    row.mark = c.mark;
    const QString mode = QString::fromLatin1(c.mode);
    EXPECT_EQ(GetContactLinkPictureIndex(ed(), cell, mode), c.contact) << c.code << " " << c.mode;
    EXPECT_EQ(GetOutLinkPictureIndex(ed(), row, mode), c.output) << c.code << " " << c.mode;
  }
  // While printing the white set is used.
  ed().printRun.blnPrintRun = true;
  EXPECT_EQ(GetContactLinkPictureIndex(ed(), MakeCell('H', 1, 2, 0), "Normal"), 32);
}

TEST_F(PicturesTest, ColourSetFollowsTheBackgroundValue) {
  const typLadderCell cell = MakeCell('A');
  ed().start.lngColorValues[kColorLadderBackground] = 0x123456;
  EXPECT_EQ(GetContactPictureIndex(ed(), cell, "Normal"), 1);
  // A white ladder background selects the same set as printing, so 'A' moves from 1 to 31.
  ed().start.lngColorValues[kColorLadderBackground] = 0xFFFFFF;
  EXPECT_EQ(GetContactPictureIndex(ed(), cell, "Normal"), 31);
  // In Invert mode the set follows the cursor background instead: one value leads to the third set
  // (21), another to the first (1).
  ed().start.lngColorValues[kColorCursorBackground] = 0x800080;
  EXPECT_EQ(GetContactPictureIndex(ed(), cell, "Invert"), 21);
  ed().start.lngColorValues[kColorCursorBackground] = 0x000080;
  EXPECT_EQ(GetContactPictureIndex(ed(), cell, "Invert"), 1);
}

TEST_F(PicturesTest, LoadingPicturesKeepsThePreviousOneForBadIndexes) {
  lv::ViewImage image;
  SetCompPicture(ed(), image, 6);
  EXPECT_EQ(image.list, lv::PictureList::Element3D);
  EXPECT_EQ(image.picture, 6);
  EXPECT_EQ(image.width, 56);
  EXPECT_EQ(image.height, 19);
  // Element pictures run from 1 to 40. These values lie on both sides of that range, and each must
  // leave picture 6 in place.
  for (int16_t bad : {0, 51, 41, -3}) {
    SetCompPicture(ed(), image, bad);
    EXPECT_EQ(image.picture, 6) << bad;
  }
  ed().view.bln3D = false;
  SetCompPicture(ed(), image, 40);
  EXPECT_EQ(image.list, lv::PictureList::Element2D);
  EXPECT_EQ(image.picture, 40);

  // Contact links: cut to 31 without names and monitor, else 55 high.
  lv::ViewImage link;
  ed().view.blnFlagComment = false;
  SetContactLinkPicture(ed(), link, 34);
  EXPECT_EQ(link.list, lv::PictureList::ContactLink2D);
  EXPECT_EQ(link.picture, 34);
  EXPECT_EQ(link.width, 1);
  EXPECT_EQ(link.height, 31);
  EXPECT_TRUE(link.visible);
  ed().view.bln3D = true;
  // A refused number leaves the whole image alone, so the list also stays 2D although 3D is now
  // on.
  SetContactLinkPicture(ed(), link, 34);  // the 3D list holds 32
  EXPECT_EQ(link.picture, 34);
  EXPECT_EQ(link.list, lv::PictureList::ContactLink2D);
  // A running monitor needs the tall rows even with names off, so the height becomes 55; names
  // alone do the same below.
  ed().monitorRun.blnMonitorRunning = true;
  SetContactLinkPicture(ed(), link, 5);
  EXPECT_EQ(link.height, 55);
  EXPECT_EQ(link.width, 3);
  ed().monitorRun.blnMonitorRunning = false;
  ed().view.blnFlagComment = true;
  SetContactLinkPicture(ed(), link, 5);
  EXPECT_EQ(link.height, 55);

  lv::ViewImage out;
  SetOutLinkPicture(ed(), out, 36);
  EXPECT_EQ(out.picture, 36);
  EXPECT_EQ(out.width, 8);
  // Output links accept 36 even in 3D, where contact links stop at 32, but 37 is refused and 36
  // stays.
  SetOutLinkPicture(ed(), out, 37);
  EXPECT_EQ(out.picture, 36);
}

TEST_F(PicturesTest, ContactCellControlsTakeTheirPlaces) {
  ed().view.blnFlagComment = true;
  LayOutWindow(ed(), 1000, 700);
  // Index 23 is column 3 of row 2, and rows are 55 high while names are shown, so its top is 110.
  int16_t index = 23;
  ctl().lblCompNum[23].left = 120;
  ctl().lblCompNum[23].top = 55 * 2;
  InitContactCellControls(ed(), index);
  const lv::ViewLabel& name1 = ctl().lblCompName[23];
  // The second name line lies 360 labels after the first, one full grid of 36 rows by 10 columns:
  // 23 + 360 = 383.
  const lv::ViewLabel& name2 = ctl().lblCompName[383];
  EXPECT_TRUE(name1.visible);
  EXPECT_TRUE(name2.visible);
  EXPECT_EQ(name1.left, 120);
  EXPECT_EQ(name1.top, 110 + 29);
  EXPECT_EQ(name1.width, 56);
  EXPECT_EQ(name1.height, 12);
  // The two lines stack without a gap: 110 + 29 + 12 = 151 is the top of the second, and its 14
  // more reach 165, the top of the next row.
  EXPECT_EQ(name2.top, 110 + 41);
  EXPECT_EQ(name2.height, 14);
  EXPECT_EQ(ctl().lblCompNum[23].align, lv::Align::Center);
  ed().view.blnFlagComment = false;
  // The references taken above still point at the live labels, so they show the effect of this
  // second call.
  InitContactCellControls(ed(), index);
  EXPECT_FALSE(name1.visible);
  EXPECT_FALSE(name2.visible);
  // An index beyond the 360 contact cells is reset to 0 in the caller's own variable.
  index = 999;
  InitContactCellControls(ed(), index);
  EXPECT_EQ(index, 0);
}

}  // namespace
