// The document roles (window, editing, label pages) for tests that follow
// only some of their calls: the calls no such test follows are answered
// here with defaults and counted in `unlisted`; a test's fake derives from
// this and records the calls it does follow.
#pragma once

#include <cstdint>

#include "editor/core/roles.h"
#include "editor/files/roles.h"

class UnfollowedDocumentCalls : public DocumentWindow, public DocumentEditing, public LabelPages {
 public:
  int unlisted = 0;
  void ApplyLcidMenus(const LcidMenus&) override { ++unlisted; }
  void ChoosePlcModel() override { ++unlisted; }
  void SetMousePointer(int16_t) override { ++unlisted; }
  int16_t MousePointer() override { return 0; }
  void MoveCursorToContact(int16_t) override { ++unlisted; }
};
