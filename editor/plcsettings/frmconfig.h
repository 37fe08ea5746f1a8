// The I/O module address plan dialog: the modules the PLC reported in its 32
// slots (four bases of eight) and the first X and Y address of each, in
// octal without the last digit. Accepted edits go straight into
// ed.plcSettings.udtModuleSlots; Send (after a confirmation) sets
// ed.comm.ops.blnConfigOK, and the operation then writes the plan.
#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
struct Editor;

class frmConfig : public QDialog {
 public:
  static constexpr int kSlots = 32;
  explicit frmConfig(Editor& ed, QWidget* parent = nullptr);

  // One address group (X or Y) of a slot: the letter, the two start digits
  // and the rest of the range ("0-X017").
  struct Group {
    QLabel* letter = nullptr;
    QLineEdit* start = nullptr;
    QLabel* others = nullptr;
    bool red = false;
  };
  std::array<QLabel*, kSlots> lblModuleName{};
  std::array<Group, kSlots> groupX{};
  std::array<Group, kSlots> groupY{};
  QLabel* Label1;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;
  QTimer* Timer1;

  bool blnAdrsErr_X = false;
  bool blnAdrsErr_Y = false;

  void cmdOk_Click();
  void cmdCancel_Click();
  void Timer1_Timer();
  // A changed start field (X when x, else Y) of a slot, as typed.
  void StartEdited(bool x, int slot);

 private:
  int Points(bool x, int slot) const;
  void FillSlot(int slot);
  void ShowRange(bool x, int slot);
  void CheckOverlap(bool x);
  void MarkRed(bool x, int slot);
  // Every shown start field still reads as the plan's value; a field that
  // does not is marked red.
  void ReparseFields();
  Editor& ed_;
  bool blnPlanLoaded_ = false;
  int blinkReturns_ = 0;
  bool blinkRed_ = false;
};
