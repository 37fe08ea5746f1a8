// The ladder editing's answers to the roles the instruction set, the
// translation and the project files declare for it: the compare contacts of
// the grid, the editing state a translation or a loaded document starts
// afresh, and the undo group of a comment import. The main window wires one
// object of this class.
#pragma once

#include <QString>
#include <cstdint>

#include "editor/core/comparecontact.h"
#include "editor/editing/jumptagedit.h"
#include "editor/editing/marks.h"
#include "editor/editing/steptexts.h"
#include "editor/editing/undo.h"
#include "editor/editing/undokinds.h"
#include "editor/files/roles.h"
#include "editor/instructions/roles.h"
#include "editor/translate/roles.h"

struct Editor;

class EditingAnswers final : public CompareContacts, public EditingResets, public DocumentEditing {
 public:
  explicit EditingAnswers(Editor& ed) : ed_(ed) {}
  // CompareContacts
  bool CompareContactHead(int16_t column, int16_t row, int16_t& headColumn) override {
    return ::CompareContactHead(ed_, column, row, headColumn);
  }
  bool IsCompareContact32(int16_t headColumn, int16_t row) override { return ::IsCompareContact32(ed_, headColumn, row); }
  QString CompareContactText(int16_t headColumn, int16_t row) override {
    return ::CompareContactText(ed_, headColumn, row);
  }
  // EditingResets
  void ResetStepTextHistory() override { ::ResetStepTextHistory(ed_); }
  void ClearMark() override { ::ClearMark(ed_); }
  // DocumentEditing
  void ResetUndo() override { ::ResetUndo(ed_); }
  void InitJumpTagCounter() override { ::InitJumpTagCounter(ed_); }
  void RecordCommentImportUndo(int16_t step, const QString& deviceText) override {
    ::RecordCommentImportUndo(ed_, step, deviceText);
  }
  QString DeviceTextFromSlot(const QString& classLetter, int32_t number) override {
    return ::DeviceTextFromSlot(classLetter, number);
  }

 private:
  Editor& ed_;
};
