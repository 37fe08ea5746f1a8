// The user at the program, as the window system tells the application
// (QGuiApplication::applicationStateChanged).
//
// On a desktop, when a window of the program closes, the window manager
// gives the keys to the program's next window and the program stays the
// active one. The offscreen platform has no window manager: it says the
// application is inactive once the active window is gone. While a
// UserAtProgram lives (made after the main window, so that the main window
// hears each change first), the user stays in the program: such a change is
// answered at once with "active" again, before any timer of the program can
// run. Leave and Return turn the user to another program and back.
#pragma once

#include <QGuiApplication>
#include <QObject>

inline void SetProgramActive(bool active) {
  emit qGuiApp->applicationStateChanged(active ? Qt::ApplicationActive : Qt::ApplicationInactive);
}

class UserAtProgram : public QObject {
 public:
  UserAtProgram() {
    SetProgramActive(true);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      if (state != Qt::ApplicationActive && !away_) SetProgramActive(true);
    });
  }
  void Leave() {
    away_ = true;
    SetProgramActive(false);
  }
  void Return() {
    away_ = false;
    SetProgramActive(true);
  }

 private:
  bool away_ = false;
};
