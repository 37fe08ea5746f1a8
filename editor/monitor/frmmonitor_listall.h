// frmMonitor_ListAll2, the list monitor: one window with up to fourteen
// movable frames, one per device class, each a grid of the chosen devices
// as lamps, groups of eight or ten lamps, or values, repainted from the PLC
// image after every monitor step. The window never talks to the PLC: it
// marks the image bytes of its visible rows for the monitor cycle and posts
// forces and writes through the force and set-value dialogs and its menus.
#pragma once

#include <QFrame>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "editor/monitor/monitorlist.h"
#include "editor/monitor/monitorviewhub.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableWidget;
class QToolButton;
class frmMonitor_AddComp;
struct Editor;

// The controls of one frame.
class ListFrame : public QFrame {
  Q_OBJECT
 public:
  ListFrame(int index, QWidget* parent);
  // The choosers' words from the tables (at load and on a language switch).
  void ApplyTexts();
  const int index;
  QLabel* lblText;
  QLabel* imgIcon;
  QComboBox* cbViewType;
  QComboBox* cbName;
  QComboBox* cbNumSys;
  QToolButton* cmdClose;
  QLabel* Image1;
  QTableWidget* MSFlexGrid1;
  QLineEdit* Text1;
  // The rows the grid lists and the column widths in twips.
  std::vector<FrameRow> rows;
  std::array<int32_t, 15> colWidth{};
  int32_t gridTop = 0;
};

class frmMonitor_ListAll2 : public QWidget, public MonitorViewClient {
  Q_OBJECT
 public:
  // Registers with the hub as the list monitor; mainWindow places it.
  frmMonitor_ListAll2(Editor& ed, MonitorViewHub& hub, QWidget* mainWindow);
  ~frmMonitor_ListAll2() override;

  // Loads the frames and shows those chosen in the Monitor Mode Setup.
  void Load();
  // Saves the layout and removes the frames (the records stay). sayUnsaved
  // false: a layout the settings file cannot keep goes without a word (the
  // window is being destroyed).
  void Unload(bool sayUnsaved = true);
  bool Loaded() const { return loaded_; }

  // MonitorViewClient
  // While loaded (blnListAllLoaded); the repaint while the lamp list runs
  // (blnMonList); at the monitor's stop it unloads with its add-device
  // window.
  void MarkNeedToComm() override;      // Update_NeedToComm_ListAll
  void RefreshFromImage() override;    // RefreshAll
  void MonitorStopped() override;

  // Adds a typed device to its frame.
  void MonAdd(const QString& text);
  // The force or set-value dialog of the active frame's current cell.
  void SetValue();
  // Arranges the shown frames in columns.
  void MonitorFormLayoutList();

  ListFrame* Frame(int i) const;
  frmMonitor_AddComp& AddComp();
  // A frame's rectangle in twips.
  TwipsRect FrameRect(int i) const;

  // Ticks or unticks a class box of the Monitor Mode Setup (set by the
  // owner of that window).
  std::function<void(int cls, bool checked)> setupClassBox;

  // Handlers of the frames (the frame index first).
  void Frame_Activate(int i);
  void cmdClose_Click(int i);
  void cbViewType_Click(int i);
  void cbName_Click(int i);
  void cbNumSys_Click(int i);
  void Grid_Click(int i, int row, int col);
  void Grid_RightDown(int i);
  void Grid_DblClick(int i, int row, int col);
  void Grid_Scroll(int i);
  void Frame_RightDown(int i);
  void Grip_Resize(int i, int32_t newFrameHeightTwips);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // The title and the frames' words from the tables (at load and on a language switch).
  void ApplyTexts();
  void InitFrame(int i);
  void ShowSetupFrames();
  void ShowFrameAs(int i, int view);
  void RebuildFrame(int i);
  void FillGrid(int i);
  void PaintGroupCells(int i);
  void SetColumn(int i, int col, int32_t twips);
  int32_t FrameGridWidth(int i) const;
  void FitFrameWidth(int i);
  void SizeFrame(int i, int gridRows, int32_t extraHeight);
  void ArrangeFrames();
  void PlaceNewFrame(int i);
  void OpenSetDialog(int i);
  void Popup(QMenu& menu);
  void MoveFrame(int i, int32_t left, int32_t top);
  // Device rows (indexes into rows) visible in a frame's grid.
  std::vector<int> VisibleRows(int i) const;
  void RefreshLamp(int i);
  void RefreshGroup(int i);
  void RefreshValue(int i);
  // The main window's client area (its window area), which places the window.
  const QWidget* ClientArea() const;
  int32_t ScaleWidth() const { return width() * 15; }
  int32_t ScaleHeight() const { return height() * 15; }

  Editor& ed_;
  MonitorViewHub& hub_;
  QWidget* main_;
  std::array<ListFrame*, kListFrames + 1> frames_{};
  frmMonitor_AddComp* addComp_ = nullptr;
  bool loaded_ = false;
  bool blnBusy_ = false;
  int intActiveFrame_ = 0;
  int32_t lngCellHeight_ = 240;
  // Dragging and sizing.
  bool blnDragging_ = false;
  bool blnSizing_ = false;
  int32_t lngDragX_ = 0, lngDragY_ = 0;
  Qt::WindowStates intLastWindowState_ = Qt::WindowNoState;
};
