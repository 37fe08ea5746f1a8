#include "editor/memory/memoryeditors.h"

#include "editor/memory/databank.h"

MemoryEditorWindows::MemoryEditorWindows(Editor& ed, QWidget* mainWindow, DataBankTransfers transfers)
    : ed_(ed), mainWindow_(mainWindow), transfers_(std::move(transfers)) {}

void MemoryEditorWindows::ResetDataBank() { DataBankInit(ed_); }

void MemoryEditorWindows::ShowFileRegisters() {
  frmFileReg3 window(ed_, mainWindow_);
  if (onFileReg)
    onFileReg(window);
  else
    window.exec();
}

void MemoryEditorWindows::ShowDataBank() {
  frmDataBank2 window(ed_, transfers_, mainWindow_);
  window.setModal(true);
  dataBank_ = &window;
  if (onDataBank)
    onDataBank(window);
  else
    window.exec();
  dataBank_ = nullptr;
}

void MemoryEditorWindows::ShowHoldArea() {
  frmHoldArea window(ed_, holdAreaTransfers, mainWindow_);
  window.setModal(true);
  holdArea_ = &window;
  if (onHoldArea)
    onHoldArea(window);
  else
    window.exec();
  holdArea_ = nullptr;
}
