// Where the I/O test panel puts things, in twips: the grid of point cells
// of a frame by count and nickname display, the places of a point's cell,
// lamp, picture and labels, the texts of its labels, the count rounding and
// suggestion, the window fit around the frames, the scroll bars, the button
// row when scrolled, and the remembered window place. The window draws
// from these without computing anything of its own.
#pragma once

#include <QRect>
#include <QString>
#include <cstdint>

struct Editor;

namespace iopanel {

// Pictures of the panel, by number.
enum Picture : int {
  kPicLatchA = 1, kPicLatchB = 2, kPicPushA = 3, kPicPushB = 4,
  kPicLampOff = 5, kPicLampOn = 6, kPicOutputSelected = 7,
};

// Colours (00BBGGRR).
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kRed = 0x0000FF;
inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kSelectedInputFill = 0xFF8080;  // RGB 128, 128, 255

inline constexpr int kFrameLeft = 120;
inline constexpr int kInputFrameTop = 600;
inline constexpr int kLampSize = 169;

// The grid of one frame.
struct PointGrid {
  int blocks = 0;
  int rows = 0;
  int cellWidth = 600;
  int cellHeight = 600;
  int frameWidth = 0;
  int frameHeight = 0;
};
PointGrid GridFor(int count, bool nicknames);

// Block, row and column of point p in a grid, and the top left corner of its
// cell inside the frame.
QPoint CellOrigin(const PointGrid& g, int p);

// The controls of an input point, inside the frame.
struct InputPlaces {
  QRect cell;      // ShapeInput
  QRect lamp;      // ShapeLampX
  QPoint picture;  // ImageX, top left
  QRect number;    // lblInputX
  QRect nickname;  // lblInput
};
InputPlaces InputPointPlaces(const PointGrid& g, int p, bool nicknames, double twipsPerPixel);

// The controls of an output point, inside the frame.
struct OutputPlaces {
  QRect number;    // lblOutputY
  QRect nickname;  // lblOutput
  QRect picture;   // ImageY
  // Where the lamp is drawn inside the picture's place: a circle as tall as
  // the place. With nicknames the number stands on the lamp's line behind
  // its leading blanks, so the lamp keeps to the place's left; without them
  // the number is on a line of its own below, and the lamp is centred.
  QRect lamp;
  bool numberLeftAligned = false;  // the number's lines start at the label's left
};
OutputPlaces OutputPointPlaces(const PointGrid& g, int p, bool nicknames);

// Label texts of a point (nicknames from the device comments).
struct PointTexts {
  QString number;
  QString nickname;
};
PointTexts InputTexts(const Editor& ed, int p, bool nicknames);
PointTexts OutputTexts(const Editor& ed, int p, bool nicknames);
// The two nickname lines: byte columns 1 to 8 and the next 8.
QString NicknameLines(const QString& nickname);

// The panel size for n points (0 for a negative n or one above 256).
int16_t RoundPointCount(int n);
// A panel size from the highest X (Y) number that the program uses.
int16_t SuggestInputCount(const Editor& ed);
int16_t SuggestOutputCount(const Editor& ed);

// The window around the frames (all twips).
struct WindowFit {
  int left = 0, top = 0, width = 0, height = 0;
  bool maximise = false;
};
struct WindowMetrics {
  int left = 0, top = 0, width = 0, height = 0;  // the window's outer place
  int innerWidth = 0, innerHeight = 0;
  int screenWidth = 0, screenHeight = 0;
  int contentWidth = 0;  // the inner width the button row above the frames needs
};
WindowFit FitWindowToFrames(const QRect& input, const QRect& output, const WindowMetrics& w);
// The output frame's top below the input frame.
int OutputFrameTop(const QRect& input);

struct ScrollBar {
  bool visible = false;
  QRect place;
  int max = 0, largeChange = 1, smallChange = 1;
};
struct ScrollPlan {
  ScrollBar h, v;
  bool corner = false;
  int newWindowHeight = -1;  // -1: the height stays
};
// scrollBarExtent: height of the horizontal and width of the vertical bar.
ScrollPlan ArrangeScrollBars(const QRect& input, const QRect& output, const WindowMetrics& w, bool normalState,
                             int scrollBarExtent, int cellWidth, int cellHeight);
// The button row's top for a vertical scroll value.
int ButtonRowTop(int value);

// The remembered place: the settings read at load, pulled back into the
// main window; width and height 0 keep the window's size.
struct SavedPlace {
  int top = 0, left = 0, width = 0, height = 0;
};
SavedPlace ReadSavedPlace();
QRect RestoreWindowPlace(const SavedPlace& saved, const QRect& window, int mainInnerWidth, int mainInnerHeight);
// Stores the place when it differs from the one read; false with the
// reason in why when the settings file cannot keep it.
bool StoreWindowPlace(const SavedPlace& saved, const QRect& window, QString* why = nullptr);

}  // namespace iopanel
