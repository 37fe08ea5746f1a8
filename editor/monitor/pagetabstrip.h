// The monitor page's tab strip: one tab per page below the grid, laid out in
// rows of a given number of tabs. The row that holds the current tab lies
// next to the grid, the other rows below it. Each tab is as wide as its
// caption plus two character widths.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

// How many page names fit side by side in width: names are added left to
// right until their summed widths pass width; at least 1, at most the
// number of names when they all fit.
int CountTabsPerRow(const QList<int>& nameWidths, int width);

class PageTabStrip : public QWidget {
 public:
  explicit PageTabStrip(QWidget* parent);

  int count() const { return int(captions_.size()); }
  // Selects tab i and reports it through onCurrentChanged (unless blocked).
  void setCurrentIndex(int i);
  QString tabText(int i) const { return i >= 0 && i < count() ? captions_[i] : QString(); }
  void setTabText(int i, const QString& text);
  void addTab(const QString& text);
  void removeTab(int i);

  void setTabsPerRow(int n);
  int tabsPerRow() const { return perRow_; }
  int rowCount() const { return count() == 0 ? 1 : (count() + perRow_ - 1) / perRow_; }
  int tabHeight() const;
  // The width of one character unit (the width of "X").
  void setCharWidth(int px);
  // The width a caption takes on a tab, and the tab's place in the strip.
  int tabWidth(const QString& caption) const;
  QRect tabRect(int i) const;
  int tabAt(const QPoint& at) const;

  std::function<void(int)> onCurrentChanged;
  bool blockChanges = false;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  QStringList captions_;
  int current_ = -1;
  int perRow_ = 10;
  int charWidth_ = 8;
};
