/*
 * Chooses the command for a key press in two steps: Form_KeyDown picks a handler by the exact
 * modifier combination, and the handler picks the command by key code. Plain keys are offered to
 * navigation first and to entry second. Ctrl holds row insertion and deletion, and the Alt
 * combinations hold mark, file and window commands. The handlers keep no state of their own: they
 * read the cursor, mark and monitor flags from the Editor, and the monitor flag blocks most Ctrl
 * and Alt commands.
 */
#include "editor/ladderview/viewkeys.h"

#include "editor/core/editor.h"
#include "editor/core/keycodes.h"
#include "editor/core/ladder.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/workstate.h"
#include "editor/editing/blockshift.h"
#include "editor/editing/entry.h"
#include "editor/editing/jumptagedit.h"
#include "editor/editing/marks.h"
#include "editor/editing/rowcopy.h"
#include "editor/editing/rowops.h"
#include "editor/editing/wrappedrows.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/roles.h"
#include "editor/ladderview/viewstate.h"

namespace {

// Keys without a modifier that the entry procedures do not take.
void KeyDown_None(Editor& ed, int16_t keyCode) {
  if (keyCode == kKeyDelete) {
    if (LadderHost* l = ed.roles.ladderHost) l->DeleteComponentAtCursor();
    // The project counts as changed even when the command refused.
    SetModified(ed);
    return;
  }
  // A true result means navigation used the key, so the entry code must not see it as well.
  if (NavigationKeyDown(ed, keyCode, 0)) return;
  EditingKeyDown(ed, keyCode, 0);
}

void KeyDown_Ctrl(Editor& ed, int16_t keyCode) {
  const bool monitor = ed.monitorRun.blnMonitorLadder;
  switch (keyCode) {
    case kKeyUp:
      // Inserting and deleting rows are refused while the ladder is monitored.
      if (monitor) return;
      DeleteRowsWithJumpTags(ed, CursorGridRow(ed));
      AfterRowInsertDelete(ed);
      return;
    case kKeyDown:
      if (monitor) return;
      InsertRowsWithJumpTags(ed, ed.view.intCursorCol, CursorGridRow(ed), 1);
      GetNewVScrollBar_Max(ed);
      AfterRowInsertDelete(ed);
      return;
    // Caught here so that they do not fall through to the default case, which would pass them to
    // NavigationKeyDown.
    case kKeyLeft:
    case kKeyRight: return;
    case kKeyPageUp:
    case kKeyPageDown:
      if (monitor) return;
      NavigationKeyDown(ed, keyCode, kCtrlMask);
      return;
    default: NavigationKeyDown(ed, keyCode, kCtrlMask); return;
  }
}

void KeyDown_Alt(Editor& ed, int16_t keyCode) {
  if (ed.monitorRun.blnMonitorLadder) return;
  switch (keyCode) {
    case 'L': MarkLines(ed); break;
    case 'B': MarkBlock(ed); break;
    case 'U': ClearMark(ed); break;
    case 'Z': CopyMarkedLines(ed, true); break;
    case 'M': MoveMarkedLines(ed, true); break;
    case 'O': OverwriteWithMark(ed); break;
    case 'D': DeleteMarkArea(ed, true); break;
    case kKeyLeft: ShiftMarkLeft(ed, true); break;
    case kKeyRight: ShiftMarkRight(ed, true); break;
    // An unknown letter leaves before the refresh and the redraw below.
    default: return;
  }
  const int16_t row = CursorGridRow(ed);
  // Covers as many rows as the mark has, counted from the cursor: with the cursor on row 20 and a
  // mark on rows 5 to 8, rows 20 to 23 are refreshed. The mark bounds are read after the command
  // has run.
  RefreshJumpTagKinds(ed, row, static_cast<int16_t>(row + ed.ladder.intMarkRowTo - ed.ladder.intMarkRowFrom));
  RedrawLadder(ed);
}

void KeyDown_CtrlAlt(Editor& ed, int16_t keyCode) {
  if (ed.monitorRun.blnMonitorLadder) return;
  switch (keyCode) {
    case 'I': ImportRows(ed); break;
    case 'E': ExportMarkedLines(ed); break;
    case 'P':
      if (LadderHost* h = ed.roles.ladderHost) h->AskThirdAreaCode();
      break;
    default: break;
  }
}

// Never refused; these commands appear in no menu.
void KeyDown_CtrlShiftAlt(Editor& ed, int16_t keyCode) {
  switch (keyCode) {
    case 'M':
      if (LadderHost* h = ed.roles.ladderHost) h->ShowMnemonicView();
      break;
    case 'F':
      if (LadderHost* h = ed.roles.ladderHost) h->ShowCharacterTable();
      break;
    case 'C':
      if (RomSplitterWindow* w = ed.roles.romSplitter) w->ShowRomSplitter();
      break;
    default: break;
  }
}

}  // namespace

void Form_KeyDown(Editor& ed, int16_t keyCode, int16_t shift) {
  if (ed.work.strWork_Now == u"Parsing") return;
  // The whole value is compared, not single bits, so Ctrl+Alt (6) does not also run the Ctrl or
  // the Alt handler.
  switch (shift) {
    case 0: KeyDown_None(ed, keyCode); break;
    case kShiftMask: EditingKeyDown(ed, keyCode, kShiftMask); break;
    case kCtrlMask: KeyDown_Ctrl(ed, keyCode); break;
    case kAltMask: KeyDown_Alt(ed, keyCode); break;
    case kCtrlMask | kAltMask: KeyDown_CtrlAlt(ed, keyCode); break;
    case kShiftMask | kCtrlMask | kAltMask: KeyDown_CtrlShiftAlt(ed, keyCode); break;
    default: break;  // Shift+Ctrl, Shift+Alt
  }
}
