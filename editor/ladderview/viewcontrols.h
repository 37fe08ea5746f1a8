// The controls of the ladder window as plain data: every label, picture,
// shape and scroll bar that the window shows, with its place, size, caption,
// colours and visibility. The drawing procedures of the view write these;
// the window paints them. Positions are pixels of the grid picture, colours
// are 0x00BBGGRR (red in the low byte).
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace lv {

enum class Align : uint8_t { Left = 0, Right = 1, Center = 2 };

// Which font a label draws with; all are the fixed-pitch font of the view,
// at the size of their text number.
enum class LabelFont : uint8_t { Operand = 0, Name = 1, Comment = 2, Value = 3 };

// The picture lists from which the images take their pictures.
enum class PictureList : uint8_t {
  None = 0,
  Element3D,      // 56 x 19, 40 pictures
  Element2D,
  ContactLink3D,  // 3 x 55, 32 pictures
  ContactLink2D,  // 1 x 55, 34 pictures
  OutLink3D,      // 8 x 55, 36 pictures
  OutLink2D,
  BusBar3D,       // 3 x 55, 4 pictures
  BusBar2D,       // 2 x 55, 1 picture
};

// Stacking order: a control with a higher value is drawn over one with a
// lower value. Bringing a control to the front gives it the next value of
// the window's counter; sending it to the back gives it a value below every
// design-time one.
using ZOrder = int32_t;

struct ViewLabel {
  int16_t left = 0, top = 0, width = 0, height = 0;
  bool visible = false;
  QString caption;
  int32_t foreColor = 0;
  int32_t backColor = 0xC0C0C0;
  bool opaque = true;   // background filled (else transparent)
  bool border = false;  // single-line border
  bool look3D = false;  // the sunken three-dimensional border look
  bool bold = false;
  bool autoSize = false;  // the label sizes itself to its caption
  Align align = Align::Left;
  LabelFont font = LabelFont::Operand;
  ZOrder z = 0;
};

struct ViewImage {
  int16_t left = 0, top = 0, width = 0, height = 0;
  bool visible = false;
  PictureList list = PictureList::None;
  int16_t picture = 0;  // 1-based index into the list; 0 none
  ZOrder z = 0;
};

// Sets a control's position and size (pixels).
template <class Control>
void Place(Control& c, int left, int top, int width, int height) {
  c.left = static_cast<int16_t>(left);
  c.top = static_cast<int16_t>(top);
  c.width = static_cast<int16_t>(width);
  c.height = static_cast<int16_t>(height);
}

enum class ShapeKind : uint8_t { Rectangle = 0, Oval = 2 };

struct ViewShape {
  int16_t left = 0, top = 0, width = 0, height = 0;
  bool visible = false;
  ShapeKind shape = ShapeKind::Rectangle;
  int32_t borderColor = 0;
  int32_t fillColor = 0xFFFFFF;
  bool filled = false;
  int16_t borderWidth = 1;
  ZOrder z = 0;
};

struct ViewScrollBar {
  int32_t min = 0, max = 0, value = 0, smallChange = 1, largeChange = 1;
  int16_t left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
};

// A windowed control of the form that only needs its place (buttons,
// splitter bars, the tab strip, the progress bar).
struct ViewBox {
  int16_t left = 0, top = 0, width = 0, height = 0;
  bool visible = false;
  int32_t backColor = 0xC0C0C0;
};

inline constexpr int kScreenRows = 36;
inline constexpr int kScreenCells = 360;

// The form frm16x12 and its control arrays.
struct LadderControls {
  // Client area of the form in pixels (ScaleWidth, ScaleHeight); the form's
  // outer place in twips; window state 0 normal, 1 minimized, 2 maximized.
  int32_t ScaleWidth = 0, ScaleHeight = 0;
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  int16_t WindowState = 0;
  bool formVisible = false;     // the window itself
  bool pictureVisible = true;   // the grid picture Picture1
  bool moveRequested = false;   // Left/Top/Width/Height were set by Move
  int32_t backColor = 0xC0C0C0;  // window and grid picture
  int32_t helpContext = 0;

  std::array<ViewLabel, kScreenCells> lblCompNum;
  std::array<ViewLabel, 2 * kScreenCells> lblCompName;
  std::array<ViewImage, kScreenCells> imgCompType;
  std::array<ViewImage, kScreenCells> imgConnectType_Contact;

  std::array<ViewLabel, kScreenRows> lblStepNum;
  std::array<ViewImage, kScreenRows> imgMother;
  std::array<ViewLabel, kScreenRows> lblCompNum_OCF;
  std::array<ViewLabel, kScreenRows> lblKD_Fun_OCF;
  std::array<ViewLabel, kScreenRows> lblCompName_D;
  std::array<ViewLabel, kScreenRows> lblNullCompNum_Out;
  std::array<ViewLabel, kScreenRows> lblOutTC_CV;
  std::array<ViewLabel, kScreenRows> lblD_CV;
  std::array<ViewShape, kScreenRows> shapeOut;
  std::array<ViewImage, kScreenRows> imgConnectType_OCF;
  std::array<ViewImage, kScreenRows + 1> imgCompType_OCF;  // 0..36
  std::array<ViewLabel, 2 * kScreenRows> lblCompName_OCF;
  ViewShape shapeCursor;

  ViewScrollBar VScroll1, VScroll2, HScroll1;
  ViewBox CB1, pbSplit1, pbSplit2, SSTab1, cmdPageL, cmdPageH, ProgressBar1;

  ZOrder zFront = 0;  // last value handed out by a bring-to-front
  ZOrder zBack = 0;   // last value handed out by a send-to-back
};

}  // namespace lv
