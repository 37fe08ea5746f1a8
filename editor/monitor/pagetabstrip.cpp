/*
 * Lays out, draws and hit-tests tabs wrapped into rows. No tab position is stored: tabRect works
 * it out from the captions, the row length and the current tab, and both paintEvent and tabAt use
 * it, so a click hits the tab that was drawn there. A left click goes through setCurrentIndex,
 * which may move whole rows, as the current tab's row comes first.
 */
#include "editor/monitor/pagetabstrip.h"

#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <algorithm>

int CountTabsPerRow(const QList<int>& nameWidths, int width) {
  int sum = 0;
  for (int n = 0; n < nameWidths.size(); ++n) {
    sum += nameWidths[n];
    // Widths 40, 50 and 60 in 100: the sum 150 passes the width at n = 2, so two names fit. A sum
    // equal to width still fits.
    if (width < sum) return std::max(n, 1);
  }
  return std::max(int(nameWidths.size()), 1);
}

PageTabStrip::PageTabStrip(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void PageTabStrip::setCurrentIndex(int i) {
  if (i < 0 || i >= count() || i == current_) return;
  current_ = i;
  update();
  if (!blockChanges && onCurrentChanged) onCurrentChanged(i);
}

void PageTabStrip::setTabText(int i, const QString& text) {
  if (i < 0 || i >= count() || captions_[i] == text) return;
  captions_[i] = text;
  update();
}

void PageTabStrip::addTab(const QString& text) {
  captions_ << text;
  // The first tab becomes current without a call of onCurrentChanged.
  if (current_ < 0) current_ = 0;
  updateGeometry();
  update();
}

void PageTabStrip::removeTab(int i) {
  if (i < 0 || i >= count()) return;
  captions_.removeAt(i);
  // Gives -1 once the last tab is gone; onCurrentChanged is not called.
  current_ = std::min(current_, count() - 1);
  updateGeometry();
  update();
}

void PageTabStrip::setTabsPerRow(int n) {
  perRow_ = std::max(n, 1);
  updateGeometry();
  update();
}

void PageTabStrip::setCharWidth(int px) {
  charWidth_ = std::max(px, 1);
  // No updateGeometry here: the size hint does not depend on the widths of the tabs.
  update();
}

int PageTabStrip::tabHeight() const { return fontMetrics().height() + 8; }

int PageTabStrip::tabWidth(const QString& caption) const {
  return fontMetrics().horizontalAdvance(caption) + 2 * charWidth_;
}

QRect PageTabStrip::tabRect(int i) const {
  if (i < 0 || i >= count()) return {};
  const int row = i / perRow_;
  // The current tab's row lies next to the grid; the rows before it follow
  // below in their order, then the rows after it.
  const int currentRow = std::max(current_, 0) / perRow_;
  // With 10 tabs per row and tab 12 current, row 1 takes place 0, row 0 place 1, and row 2 keeps
  // place 2.
  const int place = row == currentRow ? 0 : row < currentRow ? row + 1 : row;
  int left = 0;
  for (int j = row * perRow_; j < i; ++j) left += tabWidth(captions_[j]);
  return {left, place * tabHeight(), tabWidth(captions_[i]), tabHeight()};
}

int PageTabStrip::tabAt(const QPoint& at) const {
  for (int i = 0; i < count(); ++i)
    if (tabRect(i).contains(at)) return i;
  return -1;
}

QSize PageTabStrip::sizeHint() const { return {width(), tabHeight() * rowCount()}; }

void PageTabStrip::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  for (int i = 0; i < count(); ++i) {
    QStyleOptionTab opt;
    opt.initFrom(this);
    opt.shape = QTabBar::RoundedSouth;
    opt.rect = tabRect(i);
    opt.position = QStyleOptionTab::Middle;
    if (i == current_) opt.state |= QStyle::State_Selected;
    else opt.state &= ~QStyle::State_Selected;
    // The caption is drawn whole, centred in the tab that it sized.
    p.drawControl(QStyle::CE_TabBarTabShape, opt);
    p.drawText(opt.rect, Qt::AlignCenter, captions_[i]);
  }
}

void PageTabStrip::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    const int i = tabAt(e->position().toPoint());
    if (i >= 0) setCurrentIndex(i);
    return;
  }
  QWidget::mousePressEvent(e);
}
