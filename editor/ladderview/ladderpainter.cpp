/*
 * Draws the ladder from the plain control records in LadderViewState, without a widget for each.
 * Paint gathers the visible controls that touch the band to be redrawn, sorts them by stacking
 * order and hands them one by one to PaintLabel, PaintShape or the picture drawing. LadderFonts
 * supplies each font with its measured sizes, and LineText keeps laid-out captions per font, so
 * repeated repaints need not shape the same text again. Fonts are compared at the start of every
 * Paint, before cached texts are used.
 */
#include "editor/ladderview/ladderpainter.h"

#include <QPainter>
#include <QStaticText>
#include <QTransform>
#include <algorithm>

#include "editor/ladderview/viewstate.h"

namespace {

// The order of these values matters: Paint sorts by them when two controls share the same z, so
// moving an entry can change what is drawn on top.
enum Kind : uint16_t {
  kLblCompNum,
  kLblCompName,
  kImgCompType,
  kImgConnectContact,
  kLblStepNum,
  kImgMother,
  kShapeOut,
  kImgConnectOcf,
  kImgCompTypeOcf,
  kLblNullOut,
  kLblCompNumOcf,
  kLblKdFunOcf,
  kLblCompNameOcf,
  kLblCompNameD,
  kLblOutTcCv,
  kLblDCv,
  kShapeCursor,
};

QRect RectOf(int16_t left, int16_t top, int16_t width, int16_t height) { return QRect(left, top, width, height); }

Qt::Alignment AlignOf(lv::Align a) {
  switch (a) {
    case lv::Align::Right: return Qt::AlignRight;
    case lv::Align::Center: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

void PaintShape(QPainter& p, const lv::ViewShape& s) {
  const QRect r = RectOf(s.left, s.top, s.width, s.height);
  if (r.isEmpty()) return;
  const int w = std::max<int>(s.borderWidth, 1);
  p.setPen(QPen(Colour(s.borderColor), w));
  if (s.filled) p.setBrush(Colour(s.fillColor));
  else p.setBrush(Qt::NoBrush);
  // Qt draws the outline centred on the rectangle's edge, so the rectangle shrinks to keep the pen
  // inside the shape's bounds. A pen of 1 takes 0 off the left and top and 1 off the right and
  // bottom; a pen of 2 takes 1 off each side.
  const QRect inner = r.adjusted(w / 2, w / 2, -(w + 1) / 2, -(w + 1) / 2);
  if (s.shape == lv::ShapeKind::Oval) {
    // Smoothing is on for the oval alone. Paint switches it off once before its loop, so it has to
    // be off again for the items that follow.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.drawEllipse(inner);
    p.setRenderHint(QPainter::Antialiasing, false);
  } else {
    p.drawRect(inner);
  }
}

}  // namespace

// Measures the font once, so painting need not build font metrics for each label. The minimum of 1
// keeps the sizes positive for a font without usable metrics.
void LadderFonts::Set(lv::LabelFont kind, const QFont& f) {
  const int k = static_cast<int>(kind);
  font[k] = f;
  const QFontMetrics fm(f);
  charWidth[k] = std::max(1, fm.horizontalAdvance(u'X'));
  lineHeight[k] = std::max(1, fm.height());
}

// The returned reference points into the hash, where a later insert or clear can invalidate it.
// Use it before asking for the next text.
const QStaticText& LadderPainter::LineText(int font, const QString& caption) {
  QHash<QString, QStaticText>& texts = texts_[static_cast<size_t>(font)];
  auto it = texts.find(caption);
  if (it != texts.end()) return *it;
  // Captions come and go with scrolling and monitoring: a bounded cache.
  if (texts.size() >= 8192) texts.clear();
  QStaticText line(caption);
  line.setTextFormat(Qt::PlainText);
  // Lets Qt keep the glyph layout between draws, at the cost of memory for each cached line.
  line.setPerformanceHint(QStaticText::AggressiveCaching);
  line.prepare(QTransform(), textFonts_[static_cast<size_t>(font)]);
  return *texts.insert(caption, line);
}

// Fills, frames, then writes the caption by one of two ways: a short single line comes from the
// LineText cache, while text with line breaks or too long for the box goes through drawText with
// word wrap. The second way is what breaks the long function boxes into two lines.
void LadderPainter::PaintLabel(QPainter& p, const lv::ViewLabel& l, const LadderFonts& fonts) {
  const QRect r = RectOf(l.left, l.top, l.width, l.height);
  if (r.isEmpty()) return;
  if (l.opaque) p.fillRect(r, Colour(l.backColor));
  int inset = 0;
  if (l.border) {
    inset = 1;
    if (l.look3D) {
      p.setPen(QColor(0x80, 0x80, 0x80));
      p.drawLine(r.left(), r.top(), r.right(), r.top());
      p.drawLine(r.left(), r.top(), r.left(), r.bottom());
      p.setPen(QColor(0xFF, 0xFF, 0xFF));
      p.drawLine(r.left() + 1, r.bottom(), r.right(), r.bottom());
      p.drawLine(r.right(), r.top() + 1, r.right(), r.bottom());
    } else {
      // Only the frame: the label's own fill is drawn above, and a brush
      // left by a shape drawn before (an output's oval in the "on" colour)
      // must not fill it over.
      p.setPen(QColor(0, 0, 0));
      p.setBrush(Qt::NoBrush);
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
  }
  if (l.caption.isEmpty()) return;
  const int k = static_cast<int>(l.font);
  p.setFont(fonts.font[k]);
  p.setPen(Colour(l.foreColor));
  // A frame costs one more pixel on every side: text starts 2 pixels in from the left with a
  // border and 1 without.
  const QRect text = r.adjusted(inset + 1, inset, -inset - 1, -inset);
  const Qt::Alignment align = AlignOf(l.align) | Qt::AlignTop;
  const bool multi = l.caption.contains(u'\n') || l.caption.contains(u'\r');
  // A quick guess from the width of X that avoids measuring: 10 characters at 8 pixels need 80.
  // Wider letters can exceed it, so the real size is checked again before drawing.
  const int need = static_cast<int>(l.caption.size()) * fonts.charWidth[k];
  if (!multi && need <= text.width()) {
    // Placed as a single-line text in the rectangle is, and cut at its
    // edges where it does not fit.
    const QStaticText& line = LineText(k, l.caption);
    const QSizeF size(line.size().width(), fonts.lineHeight[k]);
    qreal x = text.x();
    if (align & Qt::AlignRight) x += text.width() - size.width();
    else if (align & Qt::AlignHCenter) x += (text.width() - size.width()) / 2;
    const QRectF bounds(QPointF(x, text.y()), size);
    if (QRectF(text).contains(bounds)) {
      p.drawStaticText(bounds.topLeft(), line);
    } else {
      // Saving the painter costs time, so clipping is set up only for text that sticks out.
      // Intersecting keeps the band's clip in force as well.
      p.save();
      p.setClipRect(text, Qt::IntersectClip);
      p.drawStaticText(bounds.topLeft(), line);
      p.restore();
    }
    return;
  }
  p.save();
  p.setClipRect(r);
  QString caption = l.caption;
  // The pair has to be replaced before the lone carriage return, or each "\r\n" would turn into
  // two line breaks.
  caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  caption.replace(u'\r', u'\n');
  p.drawText(text, static_cast<int>(align) | Qt::TextWordWrap, caption);
  p.restore();
}

// Items hold a kind and an index rather than a pointer, and items_ is a member, so its memory is
// reused from one repaint to the next.
void LadderPainter::Paint(QPainter& p, const LadderViewState& view, const QRect& band, const LadderFonts& fonts) {
  // Texts laid out in a font that has changed since are laid out again.
  for (size_t k = 0; k < textFonts_.size(); ++k) {
    if (textFonts_[k] != fonts.font[k]) {
      textFonts_[k] = fonts.font[k];
      texts_[k].clear();
    }
  }
  const lv::LadderControls& c = view.ctl;
  items_.clear();
  // Controls with no width or height are dropped here, as are those that lie wholly outside the
  // band.
  auto meets = [&band](int16_t left, int16_t top, int16_t width, int16_t height) {
    return width > 0 && height > 0 && band.intersects(QRect(left, top, width, height));
  };
  auto addLabels = [&](const auto& array, uint16_t kind) {
    for (size_t i = 0; i < array.size(); ++i) {
      const lv::ViewLabel& l = array[i];
      if (l.visible && meets(l.left, l.top, l.width, l.height))
        items_.push_back({l.z, kind, static_cast<uint16_t>(i)});
    }
  };
  auto addImages = [&](const auto& array, uint16_t kind) {
    for (size_t i = 0; i < array.size(); ++i) {
      const lv::ViewImage& m = array[i];
      // A picture number of 0 or less means there is nothing to draw, so the control is left out
      // even when visible.
      if (m.visible && m.picture > 0 && meets(m.left, m.top, m.width, m.height))
        items_.push_back({m.z, kind, static_cast<uint16_t>(i)});
    }
  };
  addImages(c.imgConnectType_Contact, kImgConnectContact);
  addImages(c.imgCompType, kImgCompType);
  addLabels(c.lblCompNum, kLblCompNum);
  addLabels(c.lblCompName, kLblCompName);
  addLabels(c.lblStepNum, kLblStepNum);
  addImages(c.imgMother, kImgMother);
  for (size_t i = 0; i < c.shapeOut.size(); ++i) {
    const lv::ViewShape& s = c.shapeOut[i];
    if (s.visible && meets(s.left, s.top, s.width, s.height)) items_.push_back({s.z, kShapeOut, static_cast<uint16_t>(i)});
  }
  addImages(c.imgConnectType_OCF, kImgConnectOcf);
  addImages(c.imgCompType_OCF, kImgCompTypeOcf);
  addLabels(c.lblNullCompNum_Out, kLblNullOut);
  addLabels(c.lblCompNum_OCF, kLblCompNumOcf);
  addLabels(c.lblKD_Fun_OCF, kLblKdFunOcf);
  addLabels(c.lblCompName_OCF, kLblCompNameOcf);
  addLabels(c.lblCompName_D, kLblCompNameD);
  addLabels(c.lblOutTC_CV, kLblOutTcCv);
  addLabels(c.lblD_CV, kLblDCv);
  const lv::ViewShape& cursor = c.shapeCursor;
  if (cursor.visible && meets(cursor.left, cursor.top, cursor.width, cursor.height))
    items_.push_back({cursor.z, kShapeCursor, 0});

  // Lowest z is drawn first, so later items cover earlier ones. std::sort does not keep equal
  // elements in order, so kind and index settle ties and overlapping controls do not swap between
  // repaints. Contact numbers and step numbers, for instance, share one design layer, and the
  // contact numbers go first.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.z != b.z) return a.z < b.z;
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.index < b.index;
  });

  p.setRenderHint(QPainter::Antialiasing, false);
  p.setClipRect(band);
  for (const Item& it : items_) {
    switch (it.kind) {
      case kLblCompNum: PaintLabel(p, c.lblCompNum[it.index], fonts); break;
      case kLblCompName: PaintLabel(p, c.lblCompName[it.index], fonts); break;
      case kLblStepNum: PaintLabel(p, c.lblStepNum[it.index], fonts); break;
      case kLblNullOut: PaintLabel(p, c.lblNullCompNum_Out[it.index], fonts); break;
      case kLblCompNumOcf: PaintLabel(p, c.lblCompNum_OCF[it.index], fonts); break;
      case kLblKdFunOcf: PaintLabel(p, c.lblKD_Fun_OCF[it.index], fonts); break;
      case kLblCompNameOcf: PaintLabel(p, c.lblCompName_OCF[it.index], fonts); break;
      case kLblCompNameD: PaintLabel(p, c.lblCompName_D[it.index], fonts); break;
      case kLblOutTcCv: PaintLabel(p, c.lblOutTC_CV[it.index], fonts); break;
      case kLblDCv: PaintLabel(p, c.lblD_CV[it.index], fonts); break;
      case kShapeOut: PaintShape(p, c.shapeOut[it.index]); break;
      case kShapeCursor: PaintShape(p, c.shapeCursor); break;
      // The remaining kinds are pictures, which differ only in the array they come from. A new
      // kind needs a case here or above; without one m stays null and the item is skipped.
      default: {
        const lv::ViewImage* m = nullptr;
        switch (it.kind) {
          case kImgCompType: m = &c.imgCompType[it.index]; break;
          case kImgConnectContact: m = &c.imgConnectType_Contact[it.index]; break;
          case kImgMother: m = &c.imgMother[it.index]; break;
          case kImgConnectOcf: m = &c.imgConnectType_OCF[it.index]; break;
          case kImgCompTypeOcf: m = &c.imgCompType_OCF[it.index]; break;
          default: break;
        }
        if (!m) break;
        const QImage& picture = pictures_.Get(m->list, m->picture);
        if (picture.isNull()) break;
        // Pictures are drawn at their own size, never stretched: the smaller of control and
        // picture counts, so a 32 pixel picture in a 56 pixel control covers 32, and a larger one
        // is cut at the right and bottom.
        p.drawImage(QPoint(m->left, m->top), picture,
                    QRect(0, 0, std::min<int>(m->width, picture.width()), std::min<int>(m->height, picture.height())));
        break;
      }
    }
  }
}
