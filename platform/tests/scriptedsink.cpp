#include "platform/tests/scriptedsink.h"

namespace msgbox {

ScriptedSink::ScriptedSink() : previous_(SetSink(this)) {}
// Gives the place back to the sink before it, unless another sink took it
// meanwhile.
ScriptedSink::~ScriptedSink() {
  Sink* installed = SetSink(previous_);
  if (installed != this) SetSink(installed);
}

int ScriptedSink::Show(const Request& request) {
  boxes.append(request);
  if (script_.isEmpty()) return DefaultAnswer(request.style);
  const int a = script_.takeFirst();
  if (!AnswersOf(request.style).contains(a))
    errors.append(QStringLiteral("answer %1 not offered by box \"%2\"").arg(a).arg(request.text));
  return a;
}

int ScriptedSink::Post(const Request& request) {
  boxes.append(request);
  const int id = static_cast<int>(boxes.size());
  notices.append(id);
  return id;
}

}  // namespace msgbox
