// The one message box of every program, behind a sink: the programs install
// the real boxes (platformui::InstallRealDialogs), the tests a scripted sink
// (platform/tests/scriptedsink.h). Styles and answers use the classic message-box codes.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>

namespace msgbox {

// Buttons (low nibble), icon (0x10..0x40) and default button (0x100, 0x200).
enum Style : int {
  OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5,
  Critical = 16, Question = 32, Exclamation = 48, Information = 64,
  DefaultButton1 = 0, DefaultButton2 = 256, DefaultButton3 = 512,
};

// Answers.
enum Answer : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct Request {
  QString text;
  int style = OKOnly;
  QString title;
  // The window the box belongs to (OwnerScope below); none: the window the
  // user was typing in.
  QPointer<QObject> owner;
  int Icon() const { return style & 0xF0; }
};

// The answer of the default button of a style (what Enter would choose).
int DefaultAnswer(int style);
// The answers a style offers, in button order.
QList<int> AnswersOf(int style);

class Sink {
 public:
  virtual ~Sink() = default;
  virtual int Show(const Request& request) = 0;
  // A notice (Post below); its id, 0 when none. A sink without notices of
  // its own shows it as a box.
  virtual int Post(const Request& request) {
    Show(request);
    return 0;
  }
  virtual void Withdraw(int /*notice*/) {}
};

// Shows a box through the installed sink and returns its answer. Without a
// sink the default answer of the style is returned.
int Show(const QString& text, int style = OKOnly, const QString& title = QString());

// A notice: a box that waits for no answer (the program goes on while it
// shows, and the user closes it when he likes) and that the program takes
// away again once what it said no longer holds. Its id; 0 when nothing
// shows it (no sink).
int Post(const QString& text, int style = OKOnly, const QString& title = QString());
// Takes a notice away; nothing when the user closed it already.
void Withdraw(int notice);

// While it lives, every box opens over owner (a window): for the boxes of a
// window's timer or of the link it drives, which no typing points to.
// Scopes nest; the innermost one holds.
class OwnerScope {
 public:
  explicit OwnerScope(QObject* owner);
  ~OwnerScope();
  OwnerScope(const OwnerScope&) = delete;
  OwnerScope& operator=(const OwnerScope&) = delete;

 private:
  QPointer<QObject> previous_;
};

// Installs a sink (not owned); nullptr removes it. Returns the previous one.
Sink* SetSink(Sink* sink);

}  // namespace msgbox
