// The translation's answers to the roles the core and the instruction set
// declare for it: the network table's resets and the jump to a rejected
// cell. The main window wires one object of this class.
#pragma once

#include <cstdint>

#include "editor/core/roles.h"
#include "editor/instructions/roles.h"
#include "editor/translate/networktable.h"
#include "editor/translate/translate.h"

struct Editor;

class TranslationAnswers final : public NetworkTableHost, public LadderCellJump {
 public:
  explicit TranslationAnswers(Editor& ed) : ed_(ed) {}
  void InitPartialParse() override { ::InitPartialParse(ed_); }
  void ClearNetworkEntry(int16_t row) override { ::ClearNetworkEntry(ed_, row); }
  void GotoLadderCell(int16_t column, int16_t row) override { ::GotoLadderCell(ed_, column, row); }

 private:
  Editor& ed_;
};
