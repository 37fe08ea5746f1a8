// Stands in for the user at the modal windows a command opens: while an
// AtModal<D> lives, each modal dialog of type D that opens (QDialog::exec)
// is handed to the act as soon as it shows, as the user would meet it (a
// dialog opened again counts again); one still open after the act is
// cancelled. With a readiness check the act waits until the dialog is
// ready for the user (a print preview, until its page is drawn). AtPopup
// does the same for the popup menus a command opens (QMenu::exec) and
// closes each after the act.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <functional>

template <class D>
class AtModal {
 public:
  explicit AtModal(std::function<void(D&)> act = {}, std::function<bool(D&)> ready = {})
      : act_(std::move(act)), ready_(std::move(ready)) {
    poll_.setInterval(5);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
      if (!d || d == last_) return;
      if (ready_ && !ready_(*d)) return;
      last_ = d;
      // Its next opening is a new one.
      QObject::connect(d, &QDialog::finished, &poll_, [this, d] {
        if (last_ == d) last_ = nullptr;
      });
      ++shown;
      if (act_) act_(*d);
      if (last_ == d && d->isVisible()) static_cast<QDialog*>(d)->reject();
    });
    poll_.start();
  }
  AtModal(const AtModal&) = delete;
  AtModal& operator=(const AtModal&) = delete;

  // The dialogs of type D that opened so far.
  int shown = 0;

 private:
  std::function<void(D&)> act_;
  std::function<bool(D&)> ready_;
  QTimer poll_;
  QPointer<D> last_;
};

class AtPopup {
 public:
  explicit AtPopup(std::function<void(QMenu&)> act = {}) : act_(std::move(act)) {
    poll_.setInterval(5);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      ++shown;
      if (act_) act_(*menu);
      menu->close();
    });
    poll_.start();
  }
  AtPopup(const AtPopup&) = delete;
  AtPopup& operator=(const AtPopup&) = delete;

  int shown = 0;

 private:
  std::function<void(QMenu&)> act_;
  QTimer poll_;
};
