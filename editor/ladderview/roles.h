// What the ladder view asks of the main window and of the subsystems built
// above it, one small role each, wired in ed.roles
// (editor/core/rolewiring.h); a null pointer means that nothing answers
// yet.
#pragma once

#include <QString>
#include <cstdint>

struct Editor;

// The main window's mouse pointers and the icons of its custom pointer.
namespace pointers {
constexpr int16_t kDefault = 0;
constexpr int16_t kHourglass = 11;
constexpr int16_t kNoDrop = 12;
constexpr int16_t kCustom = 99;
constexpr int16_t kIconDragMark = 201;
constexpr int16_t kIconStepColumn = 202;
}  // namespace pointers

// The main window as the ladder view's keys, clicks and mouse marking need
// it. Implemented by frmMain.
class LadderHost {
 public:
  virtual ~LadderHost() = default;
  // Starts the one-shot key timer (20 ms) that opens the entry dialog of a
  // double-clicked contact cell (its element code in intDeferredKey).
  virtual void StartKeyTimer() = 0;
  // The pointer the mouse marking shows over the main window: 0 default,
  // 12 no-drop, 99 custom with icon 201 (a mark being dragged) or 202 (the
  // step-number column); LadderPointer gives 0, 12 or 99 (11 while the
  // hourglass shows; 0 when nothing answers).
  virtual void SetLadderPointer(int16_t pointer, int16_t icon) = 0;
  virtual int16_t LadderPointer() = 0;
  // Enables or disables a menu item by its control name (mnuCut, mnuCopy2,
  // mnuClipboardPaste, ...).
  virtual void SetMenuEnabled(const QString& name, bool enabled) = 0;
  // Pops up the ladder view's menu at the pointer: the Edit popup
  // (mnuEdit2), or while monitoring the Num System menu with the monitor
  // hold flag set during the popup.
  virtual void PopupLadderMenu(bool monitor) = 0;
  // The check mark of the Window > Split item.
  virtual void SetWindowSplitChecked(bool checked) = 0;
  // Keys of the ladder window that run main-window commands: Delete deletes
  // the component at the cursor (Edit > Delete Component); Ctrl+Shift+Alt+M
  // shows the instruction list, +F the character viewer, +P the third-area
  // code dialog (modal; Enter with eight digits starts "Download3rd").
  virtual void DeleteComponentAtCursor() = 0;
  virtual void ShowMnemonicView() = 0;
  virtual void ShowCharacterTable() = 0;
  virtual void AskThirdAreaCode() = 0;
};

// What an entry dialog is asked to enter, in full: nothing is left from the
// dialog that ran before. The element code its OK writes into the cell (a
// contact's 'A', 'B', 'P', 'F' or 'S', a compare contact's head, 'O' or 'U'
// in the output cell), the operand kind whose devices it offers (kOpKind...,
// editor/core/asmstate.h) and whether the special devices M9000..,
// D9000.. are allowed.
struct EntryRequest {
  EntryRequest(int16_t element, int16_t kind, bool special)
      : elementCode(element), operandKind(kind), allowSpecialDev(special) {}
  int16_t elementCode;
  int16_t operandKind;
  bool allowSpecialDev;
};
// The contact dialog's request for a contact's element code: a step contact
// ('S') offers the step relays; the edge contacts ('P', 'F') allow no
// special relay.
EntryRequest ContactEntryRequest(int16_t code);
// The compare-contact dialog's request: word sources, special registers
// allowed (its check line allows them too).
EntryRequest CompareEntryRequest();
// The output cell's dialogs by the kind letter of the element: 'O', 'T',
// 'C' the output dialog; 'S' SET and 'R' RST (special devices allowed), 'U'
// PLS and 'D' PLF the coil dialog; 'F' the instruction line.
EntryRequest OutputEntryRequest(int16_t kind);
// The dialog's working state from its request (intEntryElementCode,
// intCurOperandKind, blnAllowSpecialDev), set by whoever runs the dialog.
void ApplyEntryRequest(Editor& ed, const EntryRequest& request);

// The element entry dialogs, shown modally beside the cursor cell, each
// with its request; each answers true when the user confirmed it (its OK
// wrote the cell), false when it closed otherwise (the cell is as it was).
// Implemented by frmMain.
class EntryDialogs {
 public:
  virtual ~EntryDialogs() = default;
  // The contact and compare-contact entry dialogs.
  virtual bool RunContactDialog(const EntryRequest& request) = 0;
  virtual bool RunCompareDialog(const EntryRequest& request) = 0;
  // The coil dialog (SET, RST, PLS, PLF in the cursor row's output cell) and
  // the output dialog (OUT, timers, counters).
  virtual bool RunCoilDialog(const EntryRequest& request) = 0;
  virtual bool RunOutputDialog(const EntryRequest& request) = 0;
  // The application-instruction dialog (one line in the cursor row's
  // output cell).
  virtual bool RunFunctionLineDialog(const EntryRequest& request) = 0;
};

// The number system the set-value dialog of a register opens with.
enum class SetValueForm : uint8_t {
  Current,   // the monitor's number system as it stands
  Decimal,   // decimal: the monitor's number system becomes decimal
  Recorded,  // the real form recorded for the register (Real 10, Real 2),
             // else decimal
};

// The monitor as the ladder view needs it.
class MonitorView {
 public:
  virtual ~MonitorView() = default;
  // Rebuilds the monitor read plan from every open monitor view (after the
  // ladder view scrolled or was resized while it shows monitor results).
  virtual void UpdateNeedToComm() = 0;
  // The force dialog of a bit device and the set-value dialog of a
  // register, opened for a device the user double-clicked, beside a cell of
  // the ladder view (left, top of the dialog in twips). The force dialog
  // preselects Force ON when preselection is "On", else Force OFF; width is
  // the register's width in bytes (2 or 4). Their widths (twips, 0 when
  // nothing answers) place them left of an output cell.
  virtual void ShowForceDialogNear(const QString& device, const QString& preselection, int32_t left,
                                   int32_t top) = 0;
  virtual void ShowRegisterDialogNear(const QString& device, int16_t width, SetValueForm form, int32_t left,
                                      int32_t top) = 0;
  virtual int32_t ForceDialogWidth() = 0;
  virtual int32_t RegisterDialogWidth() = 0;
};

// Windows of later subsystems that the ladder view's double clicks and keys
// open, one role each.
// The find-and-replace window (modeless, or focus when open), which a click
// on the ladder brings back while it is open. Implemented by the editing
// windows.
class FindReplaceWindow {
 public:
  virtual ~FindReplaceWindow() = default;
  virtual void ShowFindReplace() = 0;
};
// The net-comment dialog of a comment row (modal): true when the user
// confirmed it. Implemented by the entry windows.
class NetCommentDialog {
 public:
  virtual ~NetCommentDialog() = default;
  virtual bool RunNetCommentDialog() = 0;
};
// The ROM image splitter (Ctrl+Shift+Alt+C), modal. Implemented by the main
// window's tools.
class RomSplitterWindow {
 public:
  virtual ~RomSplitterWindow() = default;
  virtual void ShowRomSplitter() = 0;
};

// The Page popup menu of the tab strip (Set Label, Delete Label, Rename
// Label..., Delete Net Comment), shown at the pointer. Implemented by the
// owner of the popup menus (editor/editing/frmmenu.h).
class PageTabMenu {
 public:
  virtual ~PageTabMenu() = default;
  virtual void PopupPageMenu() = 0;
};
