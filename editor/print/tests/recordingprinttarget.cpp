/*
 * Turns print calls into Op records in memory. Font, size, color and draw width stay in force
 * between calls: a drawing method fills in only its own shape, and Add stamps the current settings
 * on it, so a later SetFont leaves kept drawings as they were. Drawings gather in current; NewPage
 * and EndDoc move them to sheets, while KillDoc drops them.
 */
#include "editor/print/tests/recordingprinttarget.h"

void RecordingPrintTarget::SetFont(const QString& name, double pointSize) {
  font_ = name;
  size_ = pointSize;
}

// In twips: 0.6 of the point size x 20 twips a point gives the 12, so four characters at 9 points
// are 432 wide.
double RecordingPrintTarget::TextWidth(const QString& text) { return 12.0 * size_ * double(text.size()); }

double RecordingPrintTarget::TextHeight(const QString&) { return 24.0 * size_; }

void RecordingPrintTarget::Add(Op op) {
  op.font = font_;
  op.size = size_;
  op.color = color_;
  op.drawWidth = drawWidth_;
  current.push_back(std::move(op));
  // The callback gets a reference into current; drawing on this target from inside it may move the
  // ops and leave that reference dangling.
  if (onDraw) onDraw(current.back());
}

void RecordingPrintTarget::PrintText(double x, double y, const QString& text) {
  Op op;
  op.kind = Kind::Text;
  op.x = x;
  op.y = y;
  op.text = text;
  Add(std::move(op));
}

void RecordingPrintTarget::DrawBox(double x1, double y1, double x2, double y2) {
  Op op;
  op.kind = Kind::Box;
  op.x = x1;
  op.y = y1;
  op.w = x2;
  op.h = y2;
  Add(std::move(op));
}

void RecordingPrintTarget::DrawEllipse(double cx, double cy, double rx, double ry) {
  Op op;
  op.kind = Kind::Ellipse;
  op.x = cx;
  op.y = cy;
  op.w = rx;
  op.h = ry;
  Add(std::move(op));
}

void RecordingPrintTarget::PaintPicture(lv::PictureList list, int index, double x, double y, double w, double h) {
  Op op;
  op.kind = Kind::Picture;
  op.x = x;
  op.y = y;
  op.w = w;
  op.h = h;
  op.list = list;
  op.index = index;
  Add(std::move(op));
}

void RecordingPrintTarget::NewPage() {
  sheets.push_back(std::move(current));
  current.clear();
}

void RecordingPrintTarget::EndDoc() {
  // An empty last page adds no sheet here, whereas NewPage keeps an empty page as a sheet.
  if (!current.empty()) sheets.push_back(std::move(current));
  current.clear();
  ended = true;
}

void RecordingPrintTarget::KillDoc() {
  current.clear();
  killed = true;
}

std::vector<QString> RecordingPrintTarget::Texts(size_t sheet) const {
  std::vector<QString> out;
  if (sheet >= sheets.size()) return out;
  for (const Op& op : sheets[sheet])
    if (op.kind == Kind::Text) out.push_back(op.text);
  return out;
}
