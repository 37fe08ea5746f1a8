// The bitmap editor ("Edit Display Graph"): the bitmap kept in a range of
// file registers, drawn as eight rows of lamps, one column of lamps per
// pixel column, with the register numbers under them. The user toggles
// pixels, types characters of the built-in font, inserts, deletes, copies
// and pastes character cells and columns, clears or sets everything after
// the cursor, and chooses the range. The window edits the column buffer;
// OK writes it into the file registers and records the range as the
// project's bitmap area, Cancel leaves both untouched.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include "editor/memory/guardedclose.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPainter;
class QPushButton;
class QScrollBar;
class QWidget;
struct Editor;

class frmBmpEdit : public GuardedCloseDialog {
  Q_OBJECT
 public:
  explicit frmBmpEdit(Editor& ed, QWidget* parent = nullptr);
  ~frmBmpEdit() override;

  QMenuBar* menuBar = nullptr;
  QMenu* mnuEdit = nullptr;
  QLabel* lblStart = nullptr;
  QLineEdit* txtStart = nullptr;
  QLabel* lblEnd = nullptr;
  QLineEdit* txtEnd = nullptr;
  QPushButton* chkPen = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QWidget* Picture1 = nullptr;
  QScrollBar* HScroll1 = nullptr;
  // A menu item by control name ("mnuInsertChar" ... "mnuSet").
  QAction* Item(const QString& name) const;

  // --- State ---
  int CursorX() const;
  int CursorY() const;
  // The buffer column under the cursor.
  int CursorColumn() const { return intBmpFirstCol_ + CursorX(); }

  // --- Public methods ---
  void MyVScroll2_Change(int32_t wParam);
  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A wheel turn scrolls as the scroll bar's wheel handling does.
  void wheelEvent(QWheelEvent* e) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildControls();
  void BuildMenu();
  // The title, labels, buttons and menu from the tables (at load and on a
  // language switch).
  void ApplyTexts();
  void Form_Layout();
  void SetScrollRange();
  void DrawBitmap(QPainter& p);
  void Redraw();
  void KeyDown(QKeyEvent* key);
  void KeyPress(const QString& text);
  void AdvanceCursor();
  void MouseDown(QMouseEvent* mouse);
  void MenuCommand(const QString& item);
  void CheckStartBox();
  void CheckEndBox();
  void RejectStartReg();
  bool QueryClose() override;
  void SetCursor(int x, int y);

  Editor& ed_;
  int16_t intBmpStartReg_ = 1000;
  int16_t intBmpEndReg_ = 1499;
  int intBmpFirstCol_ = 2000;
  int intBmpViewCols_ = 30;
  bool blnBmpChanged_ = false;
  bool blnPenOn_ = true;
  bool blnRangeTyped_ = false;
  bool blnResizing_ = false;
};
