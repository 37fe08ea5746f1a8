// The ladder editing's windows as the rest of the program asks for them: the
// find and replace window, the go-to window and Find Driven, the multiple
// replacement window, the colour window, the page tabs of the ladder window
// and the Go to Label window, and the page-tab popup of frmMenu. The main
// window creates one object of this class and wires it into ed.roles; its
// find and replace window keeps its histories for the whole run.
//
// It answers the shortcut windows of the ladder view for the find window
// and passes the other shortcuts (net comment, ROM splitter) on to the
// role that answered them before it. The main window calls the windows of
// its Edit menu here directly.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "editor/core/roles.h"
#include "editor/editing/frmmdr.h"
#include "editor/ladderview/frmcolorbar.h"
#include "editor/ladderview/roles.h"

class QWidget;
class frm16x12;
class frmGotoBookmark2;
class frmMenu;
class frmSearchReplaceOld;
struct Editor;

class EditingWindows : public QObject,
                       public FindReplaceWindow,
                       public LabelPages,
                       public PageTabMenu {
  Q_OBJECT
 public:
  // owner: the parent of the windows (the main window); ladder: the ladder
  // window, created when needed.
  EditingWindows(Editor& ed, QWidget* owner, std::function<frm16x12*()> ladder);
  ~EditingWindows() override;

  // Wires itself into ed.roles.
  void Wire();

  // The windows of the Edit menu, as the main window calls them: the
  // multiple replacement window; the go-to window (tag "1" a row, "2" a
  // step); the driven-coil search and its next step; the colour window
  // (modeless, or focus when open).
  void ShowMultipleReplace();
  void ShowGoTo(const QString& tag);
  void FindCoil();
  void FindCoilNext();
  void ShowColourWindow();
  // FindReplaceWindow.
  void ShowFindReplace() override;
  // LabelPages.
  void ResetPageTabs() override;
  void UpdatePageTabs() override;
  // The page commands of the main window's Edit menu: the cursor row
  // becomes a label; a label row is removed; the go-to-label list (modal).
  void AddPage();
  void RemovePage(int16_t row);
  void ShowGoToLabel();
  // PageTabMenu.
  void PopupPageMenu() override;

 private:
  // The page-tab popup's window (made on first use).
  frmMenu* Menus();
  void ShowLadder();
  int RunModal(class QDialog* dialog);

  Editor& ed_;
  QWidget* owner_;
  std::function<frm16x12*()> ladder_;
  frmSearchReplaceOld* search_ = nullptr;
  QPointer<frmMDR> mdr_;
  QPointer<frmColorBar> color_;
  QPointer<QWidget> goto_;
  frmGotoBookmark2* gotoBookmark_ = nullptr;
  frmMenu* menus_ = nullptr;
};
