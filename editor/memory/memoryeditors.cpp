/*
 * Each Show call builds its window on the stack and blocks in exec until it closes, so no window
 * outlives its call.
 */
#include "editor/memory/memoryeditors.h"

#include "editor/memory/databank.h"

MemoryEditorWindows::MemoryEditorWindows(Editor& ed, QWidget* mainWindow, DataBankTransfers transfers)
    : ed_(ed), mainWindow_(mainWindow), transfers_(std::move(transfers)) {}

void MemoryEditorWindows::ResetDataBank() { DataBankInit(ed_); }

void MemoryEditorWindows::ShowFileRegisters() {
  frmFileReg3 window(ed_, mainWindow_);
  window.exec();
}

void MemoryEditorWindows::ShowDataBank() {
  frmDataBank2 window(ed_, transfers_, mainWindow_);
  window.setModal(true);
  window.exec();
}

void MemoryEditorWindows::ShowHoldArea() {
  // holdAreaTransfers is read at each opening, so operations assigned after construction reach the
  // next window opened.
  frmHoldArea window(ed_, holdAreaTransfers, mainWindow_);
  window.setModal(true);
  window.exec();
}
