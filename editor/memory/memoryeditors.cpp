#include "editor/memory/memoryeditors.h"

#include "editor/memory/databank.h"
#include "editor/memory/frmbmpedit.h"

MemoryEditorWindows::MemoryEditorWindows(Editor& ed, QWidget* mainWindow, DataBankTransfers transfers)
    : ed_(ed), mainWindow_(mainWindow), transfers_(std::move(transfers)) {}

void MemoryEditorWindows::frmDataBank2_DataBankInit() { DataBankInit(ed_); }

void MemoryEditorWindows::frmDataBank2_MyVScroll2_Change(int32_t wParam) {
  if (dataBank_) dataBank_->MyVScroll2_Change(wParam);
}

void MemoryEditorWindows::frmBmpEdit_MyVScroll2_Change(int32_t wParam) {
  if (frmBmpEdit* bitmap = frmBmpEdit::OpenWindow()) bitmap->MyVScroll2_Change(wParam);
}

void MemoryEditorWindows::frmFileReg3_ShowModal() {
  frmFileReg3 window(ed_, mainWindow_);
  if (onFileReg)
    onFileReg(window);
  else
    window.exec();
}

void MemoryEditorWindows::frmDataBank2_ShowModal() {
  frmDataBank2 window(ed_, transfers_, mainWindow_);
  window.setModal(true);
  dataBank_ = &window;
  if (onDataBank)
    onDataBank(window);
  else
    window.exec();
  dataBank_ = nullptr;
}

void MemoryEditorWindows::frmHoldArea_ShowModal() {
  frmHoldArea window(ed_, holdAreaTransfers, mainWindow_);
  window.setModal(true);
  holdArea_ = &window;
  if (onHoldArea)
    onHoldArea(window);
  else
    window.exec();
  holdArea_ = nullptr;
}
