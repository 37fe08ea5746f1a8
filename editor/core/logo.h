// The product picture of the About and splash windows, drawn in place of a
// bitmap: a ladder rung (two bus bars, a contact and a coil) on a panel.
#pragma once

#include <QWidget>

class LogoPicture : public QWidget {
  Q_OBJECT
 public:
  explicit LogoPicture(QWidget* parent = nullptr);
  QSize sizeHint() const override { return QSize(64, 64); }

 protected:
  void paintEvent(QPaintEvent* event) override;
};
