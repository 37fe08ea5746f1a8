// The message-box sink of the tests, installed for its lifetime.
#pragma once

#include <QList>
#include <QStringList>
#include <initializer_list>

#include "platform/messagebox.h"

namespace msgbox {

// Records every box and answers from a script, in order. When the
// script runs out it answers with the style's default button. An answer the
// box does not offer is a test fault and is recorded in errors.
class ScriptedSink : public Sink {
 public:
  ScriptedSink();
  ~ScriptedSink() override;
  int Show(const Request& request) override;
  // A notice is recorded in boxes too; its id is its place there plus one.
  int Post(const Request& request) override;
  void Withdraw(int notice) override { withdrawn.append(notice); }

  void Answer(int answer) { script_.append(answer); }
  void Answers(std::initializer_list<int> answers) { for (int a : answers) script_.append(a); }

  QList<Request> boxes;
  QList<int> notices;    // the ids of the notices posted
  QList<int> withdrawn;  // the ids of the notices taken away
  QStringList errors;

 private:
  QList<int> script_;
  Sink* previous_;
};

// The buttons of a recorded box (OKOnly, YesNo, ...).
inline int ButtonsOf(const Request& request) { return request.style & 0x0F; }

}  // namespace msgbox
