// The program's real message box in an offscreen window test: every box
// that opens is recorded and answered with Enter, as a user would, so that
// the test sees where the focus goes while the box is up and after it.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include "platform/messagebox.h"
#include "platform/ui/qtdialogs.h"

// Where the keys go once the boxes have closed and the window system has
// handed the activation back.
inline QWidget* FocusAfterBoxes() {
  QApplication::processEvents();
  return QApplication::focusWidget();
}

class RealMessageBoxes {
 public:
  RealMessageBoxes() : previous_(msgbox::SetSink(&real_)) {
    poll_.setInterval(5);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || box == answered_) return;
      answered_ = box;
      texts << box->text();
      QTest::keyClick(box, Qt::Key_Return);
    });
    poll_.start();
  }
  ~RealMessageBoxes() { msgbox::SetSink(previous_); }

  QStringList texts;

 private:
  platformui::QtMessageSink real_;
  msgbox::Sink* previous_;
  QTimer poll_;
  QPointer<QMessageBox> answered_;
};
