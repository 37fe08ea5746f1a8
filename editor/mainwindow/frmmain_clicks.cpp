// The ladder window's double clicks reach the editing through the ladder
// view's LadderCellDoubleClicks (editor/ladderview/viewclicks.h), which the
// main window wires in its constructor; nothing of frmMain is left here.
#include "editor/mainwindow/frmmain.h"
