/*
 * Packs each box or notice with the current owner into a request for the installed sink; with no
 * sink, a box's answer comes from the style's bits alone.
 */
#include "messagebox.h"

namespace msgbox {
namespace {
Sink* g_sink = nullptr;
// Turns null by itself when the object is destroyed, so a later request carries no dangling owner.
QPointer<QObject> g_owner;
}

OwnerScope::OwnerScope(QObject* owner) : previous_(g_owner) { g_owner = owner; }
// Scopes must end in reverse order of creation, or an outdated owner comes back.
OwnerScope::~OwnerScope() { g_owner = previous_; }

QList<int> AnswersOf(int style) {
  switch (style & 0x0F) {
    case OKCancel: return {OK, Cancel};
    case AbortRetryIgnore: return {Abort, Retry, Ignore};
    case YesNoCancel: return {Yes, No, Cancel};
    case YesNo: return {Yes, No};
    case RetryCancel: return {Retry, Cancel};
    default: return {OK};
  }
}

int DefaultAnswer(int style) {
  const QList<int> answers = AnswersOf(style);
  const int index = (style & 0xF00) >> 8;
  // YesNo + DefaultButton2 is 260: index 1, so No. An index past the last button falls back to the
  // first.
  return answers.value(index < answers.size() ? index : 0);
}

int Show(const QString& text, int style, const QString& title) {
  Request r{text, style, title, g_owner};
  return g_sink ? g_sink->Show(r) : DefaultAnswer(style);
}

int Post(const QString& text, int style, const QString& title) {
  Request r{text, style, title, g_owner};
  return g_sink ? g_sink->Post(r) : 0;
}

void Withdraw(int notice) {
  if (g_sink && notice != 0) g_sink->Withdraw(notice);
}

Sink* SetSink(Sink* sink) {
  Sink* old = g_sink;
  g_sink = sink;
  return old;
}
}  // namespace msgbox
