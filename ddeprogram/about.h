// The About window: the program's name, its version, the name of its DDE
// service and its legal notice; OK closes it.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace dunmark {

class About : public QDialog {
  Q_OBJECT

 public:
  explicit About(QWidget* owner);

  QLabel* lblTitle = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblDisclaimer = nullptr;
  QPushButton* cmdOK = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace dunmark
