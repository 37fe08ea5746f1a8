// frmMain's side of the ladder window's double clicks: the E key and fast
// entry (EditElementAtCursor) reach the double-click rules of the view here.
#include "editor/core/editor.h"
#include "editor/ladderview/viewclicks.h"
#include "editor/mainwindow/frmmain.h"

void frmMain::frm16x12_imgCompType_DblClick(int16_t index) { ContactCell_DblClick(ed_, index); }

void frmMain::frm16x12_imgConnectType_OCF_DblClick(int16_t row) { OutputCell_DblClick(ed_, row); }
