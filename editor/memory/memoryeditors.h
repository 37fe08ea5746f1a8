// The memory editors' windows, shown modally over the main window: the
// file-register, data-bank and hold-area editors. The main window owns this
// object and calls it directly for its System menu; the lower layers reach
// the data bank's defaults and the file-register editor through the
// MemoryEditors role (editor/core/roles.h).
#pragma once

#include "editor/core/roles.h"
#include "editor/memory/frmdatabank2.h"
#include "editor/memory/frmholdarea.h"
#include "editor/memory/frmfilereg3.h"

class QWidget;
struct Editor;

class MemoryEditorWindows : public MemoryEditors {
 public:
  MemoryEditorWindows(Editor& ed, QWidget* mainWindow, DataBankTransfers transfers);

  void ResetDataBank() override;
  void ShowFileRegisters() override;
  // The hold-area and data-bank editors, shown modally (the main window's
  // System menu).
  void ShowHoldArea();
  void ShowDataBank();

  // The main window's PLC operations on the hold ranges (set where the
  // program is put together).
  HoldAreaTransfers holdAreaTransfers;

 private:
  Editor& ed_;
  QWidget* mainWindow_;
  DataBankTransfers transfers_;
};
