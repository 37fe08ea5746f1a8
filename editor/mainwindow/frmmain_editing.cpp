// frmMain's side of ladder editing: the commands of the Edit menu, the
// deferred-key timer and the ladder view reach the editing procedures here.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/monitorrunstate.h"
#include "editor/editing/clipboardtext.h"
#include "editor/editing/copybuffer.h"
#include "editor/editing/editcursor.h"
#include "editor/editing/editstate.h"
#include "editor/editing/entry.h"
#include "editor/editing/insertmode.h"
#include "editor/editing/jumptagedit.h"
#include "editor/editing/marks.h"
#include "editor/editing/rowops.h"
#include "editor/editing/steptexts.h"
#include "editor/editing/tidynet.h"
#include "editor/editing/undo.h"
#include "editor/editing/undokinds.h"
#include "editor/entry/frmentry_coil.h"
#include "editor/entry/frmentry_contact.h"
#include "editor/entry/frmentry_contact_compare.h"
#include "editor/entry/frmentry_fun_pre.h"
#include "editor/entry/frmentry_out2.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/frmmain.h"
#include "editor/translate/showmnemonicview.h"

// The leading :: is needed: without it the name would resolve to this member, which takes no
// arguments, instead of the translation's function.
void frmMain::ShowMnemonicView() { ::ShowMnemonicView(ed_, this); }

void frmMain::ShowCharacterTable() { mnuCharTable_Click(); }

void frmMain::mnuInsertComponent_Click() {
  // With no project open or while monitoring the command does nothing, without a message; the same
  // holds when the cursor is outside the contact cells.
  if (ed_.doc.strFileState.isEmpty() || ed_.monitorRun.blnMonitorRunning) return;
  if (!ed_.view.blnCursorInContact) return;
  const int16_t row = CursorGridRow(ed_);
  const bool opened = InsertComponentSpace(ed_, ed_.view.intCursorCol, row);
  // The space is an edit of its own (it has its undo group): the project
  // changed.
  if (opened) SetModified(ed_);
  // Redrawn whether or not a space was opened; only the modified mark depends on the result.
  RedrawLadder(ed_);
}

// Binds the editing commands to their item names. A name ending in 2 is the popup twin and shares
// its handler with the Edit menu item, so a change in behaviour reaches both.
void frmMain::ConnectEditingCommands() {
  On("mnuInsertComponent", [this] { mnuInsertComponent_Click(); });
  On("mnuInsertComponent2", [this] { mnuInsertComponent_Click(); });
  On("mnuUndo2", [this] { ::Undo(ed_); });
  for (const char* name : {"mnuCut", "mnuCut2"}) On(name, [this] { mnuCut_Click(); });
  for (const char* name : {"mnuCopy", "mnuCopy2"}) On(name, [this] { mnuCopy_Click(); });
  for (const char* name : {"mnuPaste", "mnuPaste2"}) On(name, [this] { mnuPaste_Click(); });
  // These two go straight to the editing procedures; unlike mnuCopy_Click, the handler itself does
  // not enable Paste.
  On("mnuClipboardCopy", [this] { CopyMarkToClipboard(ed_); });
  On("mnuClipboardPaste", [this] { PasteFromClipboard(ed_); });
  for (const char* name : {"mnuTidyNet", "mnuTidyNet2"}) On(name, [this] { TidyNetAtCursor(ed_); });
}

// --- Element entry dialogs ---------------------------------------------------

// Each dialog starts from its request (ApplyEntryRequest), runs modally and
// answers whether the user confirmed it.

namespace {

// Shared body of the five dialog methods below. Dialog must be constructible from the editor and a
// parent, and must offer exec and Confirmed.
template <class Dialog>
bool RunEntryDialog(Editor& ed, QWidget* parent, const EntryRequest& request) {
  // Must come before the dialog is constructed: the dialog is not given the request, only ed, so
  // the request's values reach it through the editor state.
  ApplyEntryRequest(ed, request);
  Dialog dlg(ed, parent);
  dlg.exec();
  // The answer comes from Confirmed, not from exec's return value, and has to be read while dlg
  // still exists.
  return dlg.Confirmed();
}

}  // namespace

bool frmMain::RunContactDialog(const EntryRequest& request) {
  return RunEntryDialog<frmEntry_Contact>(ed_, this, request);
}

bool frmMain::RunCompareDialog(const EntryRequest& request) {
  return RunEntryDialog<frmEntry_Contact_Compare>(ed_, this, request);
}

bool frmMain::RunCoilDialog(const EntryRequest& request) { return RunEntryDialog<frmEntry_Coil>(ed_, this, request); }

bool frmMain::RunOutputDialog(const EntryRequest& request) { return RunEntryDialog<frmEntry_Out2>(ed_, this, request); }

bool frmMain::RunFunctionLineDialog(const EntryRequest& request) {
  return RunEntryDialog<frmEntry_Fun_Pre>(ed_, this, request);
}

// --- Undo ring and step-text history -------------------------------------------

void frmMain::ShowUndoRedoStates(bool undoMenu, bool redoMenu, bool undoButton, bool redoButton) {
  // Without a work area (the ladder window closed) there is nothing to undo.
  undoMenu = undoMenu && workAreaShown_;
  // All four states are cut down the same way: a redo that is possible (true) still ends as false
  // while workAreaShown_ is false. LadderFrameShown relies on the same rule when the ladder window
  // closes.
  redoMenu = redoMenu && workAreaShown_;
  undoButton = undoButton && workAreaShown_;
  redoButton = redoButton && workAreaShown_;
  // Menu items and toolbar buttons take separate flags, so one can be enabled while the other is
  // not. Undo has a popup twin that must follow it. Items that do not exist are skipped.
  for (const char* name : {"mnuUndo", "mnuUndo2"})
    if (QAction* a = Item(QString::fromLatin1(name))) a->setEnabled(undoMenu);
  if (QAction* a = Item(QStringLiteral("mnuRedo"))) a->setEnabled(redoMenu);
  if (QAction* a = Button(kToolUndo)) a->setEnabled(undoButton);
  if (QAction* a = Button(kToolRedo)) a->setEnabled(redoButton);
}

// --- Cut, Copy, Paste and the clipboard ------------------------------------------

void frmMain::mnuCopy_Click() {
  // Paste is enabled in both menus without waiting for EditCopy's result; a cut, by contrast,
  // changes the menus only after it has succeeded.
  for (const char* name : {"mnuPaste", "mnuPaste2"})
    if (QAction* a = Item(QString::fromLatin1(name))) a->setEnabled(true);
  EditCopy(ed_);
}

void frmMain::mnuCut_Click() {
  // A cut that did not take place leaves the menu states as they were. After a successful one Cut
  // and Copy go off and Paste comes on.
  if (!EditCut(ed_)) return;
  for (const char* name : {"mnuCut", "mnuCopy"})
    if (QAction* a = Item(QString::fromLatin1(name))) a->setEnabled(false);
  if (QAction* a = Item(QStringLiteral("mnuPaste"))) a->setEnabled(true);
}

void frmMain::mnuPaste_Click() { EditPaste(ed_); }

// Answers plain text only: an empty string when the clipboard holds no text or the application has
// no clipboard.
QString frmMain::ClipboardText() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text() : QString();
}

void frmMain::SetClipboardText(const QString& text) {
  // setText replaces the whole content of the system clipboard, also what another program put
  // there.
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

// --- Marks -------------------------------------------------------------------

