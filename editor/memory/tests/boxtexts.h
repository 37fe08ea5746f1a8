// The texts of the message boxes a scripted sink recorded, in order.
#pragma once

#include <QStringList>

#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

inline QStringList BoxTexts(const msgbox::ScriptedSink& sink) {
  QStringList out;
  for (const auto& b : sink.boxes) out << b.text;
  return out;
}
