// The program's real message box in an offscreen window test: every box
// that opens is recorded and answered with Enter, as a user would, so that
// the test sees where the focus goes while the box is up and after it.
#pragma once

#include <QAbstractButton>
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

// Typing as a user does: each key goes to the control that has the focus
// then, after the window system has been served (a user is never faster).
inline void TypeAtFocus(const QString& text) {
  for (QChar ch : text) {
    QApplication::processEvents();
    if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, ch.toLatin1());
  }
  QApplication::processEvents();
}
inline void KeyAtFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QApplication::processEvents();
  if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, key, modifiers);
  QApplication::processEvents();
}

// Every message box that opens while it lives, through whatever sink the
// program installed, is recorded and answered with Enter, as a user would.
class AnsweredBoxes {
 public:
  AnsweredBoxes() {
    poll_.setInterval(5);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || box == answered_) return;
      answered_ = box;
      texts << box->text();
      owners << box->parentWidget();
      QStringList shown;
      for (QAbstractButton* b : box->buttons()) shown << b->text();
      buttons << shown.join(u'|');
      QTest::keyClick(box, Qt::Key_Return);
    });
    poll_.start();
  }

  QStringList texts;
  QList<QPointer<QWidget>> owners;  // the window each box opened over
  QStringList buttons;              // each box's button texts, joined by "|"

 private:
  QTimer poll_;
  QPointer<QMessageBox> answered_;
};

// The program's real message box installed for the life of the object.
class RealMessageBoxes : public AnsweredBoxes {
 public:
  RealMessageBoxes() : previous_(msgbox::SetSink(&real_)) {}
  ~RealMessageBoxes() { msgbox::SetSink(previous_); }

 private:
  platformui::QtMessageSink real_;
  msgbox::Sink* previous_;
};
