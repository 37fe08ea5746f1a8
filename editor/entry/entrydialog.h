// The frame every element entry dialog is built on: the component-detail
// frame (number, nickname, wiring, comment), the reference panel of legal
// ranges with its 34 options, the Kn and V/Z boxes, the OK, Cancel and Ref
// buttons, the placement beside the cursor cell and the validity colours.
// Geometry is given in twips and converted once (15 twips a pixel).
#pragma once

#include <QDialog>
#include <array>

#include "editor/entry/entrycommit.h"
#include "editor/entry/entryframe.h"
#include "editor/entry/legalranges.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct Editor;

class EntryDialogBase : public QDialog {
  Q_OBJECT
 public:
  explicit EntryDialogBase(Editor& ed, QWidget* parent = nullptr);
  // The dialog's answer once it has closed: true when the user confirmed it
  // (its OK wrote the cell), false when it closed otherwise and the cell was
  // put back.
  bool Confirmed() const { return confirmed_; }

  // Component detail.
  QGroupBox* fraCompInfo;
  QLabel* lblCompTypeNum;
  QComboBox* cboCompTypeNum;
  QLabel* lblCompNickName;
  QLineEdit* txtCompNickName;
  QLabel* lblCompWireInfo;
  QLineEdit* txtWireInfo;
  QLabel* lblCompComment;
  QLineEdit* txtCompComment;
  // Reference panel.
  QGroupBox* fraCompRefer;
  std::array<QRadioButton*, kValidCompOptions> OptValidComp{};
  std::array<QLabel*, kValidCompOptions> lblValidComp{};
  QLabel* lblKn;
  QComboBox* cboKn;
  QLabel* lblVZ;
  QComboBox* cboVZ;
  // Buttons.
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
  QPushButton* cmdReference;

  // Geometry helpers (twips).
  static void PlaceTw(QWidget* w, int left, int top, int width, int height);
  static int LeftTw(const QWidget* w);
  static int TopTw(const QWidget* w);
  static int WidthTw(const QWidget* w);
  static int HeightTw(const QWidget* w);
  void SizeTw(int width, int height);
  // The text colour of a box: red (&H0000FF) or black.
  static void SetRed(QWidget* box, bool red);
  static bool IsRed(const QWidget* box);

 public slots:
  virtual void cmdOK_Click() = 0;
  virtual void cmdCancel_Click();
  virtual void cmdReference_Click();
  virtual void OptValidComp_Click(int index);
  void txtCompNickName_Change();
  void txtCompComment_Change();

 protected:
  // Labels 0..33, captions of the shared controls, fonts.
  void InitSharedTexts();
  // Places the dialog beside the cursor cell.
  void PlaceAtCursor(int column);
  // Builds the reference panel for the current operand kind and shows it.
  void BuildCompReferPanel();
  virtual ReferContext PanelContext() const;
  // SelectValidComp of the frame (the option's segment into the number box).
  void SelectValidComp(int index);
  // The Kn list (K1..K8) and the V/Z list (an empty entry, V0..V7 when
  // withV, Z0..Z7), both boxes emptied.
  void FillKnVzLists(bool withV);
  // The Kn or V/Z box after a change of its text: true when it is empty or
  // a size (K1..K8) or index (V0..V7, Z0..Z7) the box takes, written back in
  // capitals; the dialog then composes its operand.
  bool KnVzBoxTaken(QComboBox* box);
  // The number box's text set from code (its change handling runs).
  void SetNumberText(const QString& text);
  // The nickname, wiring and comment boxes from the current-component
  // record after a "Read" of the text; an empty text empties the boxes.
  void ShowCompRecord(const QString& text);
  // The number box's change handling, shared by the dialogs: the "'" key
  // empties the box and moves on to the nickname box. True when the change
  // needs nothing more (that key, or the box being set from code).
  bool NumberBoxChangeTaken();
  // The number box checked as it is typed: its colour and the wiring and
  // nickname boxes; CheckNumberBox shows the device's record too.
  void CheckNumberBoxText();
  void CheckNumberBox();
  bool blnCompChangeOn_ = true;  // the number box's change handling is on
  CompDetails Details() const;
  // Runs when the dialog closes unconfirmed.
  virtual void RestoreCell() {}
  bool confirmed_ = false;
  // The output cell of the cursor row as the dialog found it, for the
  // dialogs that edit an output cell: SaveOutputCell takes the copy (false
  // when the cursor stands on no cell), RestoreOutputCell writes it back.
  bool SaveOutputCell();
  void RestoreOutputCell();
  typLadderRow udtSavedRow_;
  int savedRow_ = 0;
  bool haveRow_ = false;
  void done(int r) override;
  void reject() override;
  void keyPressEvent(QKeyEvent* e) override;

  Editor& ed_;
  ReferPanel panel_;  // the panel model as the last build left it
  int narrowWidth_ = 3450;
  int narrowHeight_ = 3495;
  bool unloaded_ = false;
};
