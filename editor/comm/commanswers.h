// The link's answers to the roles the core and the instruction set declare
// for it: the trace ring and the link's control characters. The main window
// wires one object of this class.
#pragma once

#include <QString>

#include "editor/comm/commdata.h"
#include "editor/comm/trace.h"
#include "editor/core/roles.h"
#include "editor/instructions/roles.h"

struct Editor;

class CommAnswers final : public TraceSink, public LinkCharacters {
 public:
  explicit CommAnswers(Editor& ed) : ed_(ed) {}
  // TraceSink
  void ShowErrorAndTrace(const QString& text) override { ::ShowErrorAndTrace(text); }
  QString GetTraceText() override { return ::GetTraceText(); }
  void AddTrace(const QString& text) override { ::AddTrace(text); }
  // LinkCharacters
  void InitCommChars() override { ::InitCommChars(ed_); }

 private:
  Editor& ed_;
};
