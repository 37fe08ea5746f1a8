// frmMonitor_Entry, the Monitor Mode Setup window: the view choices (ladder,
// lamp list as single lamps or groups), per device class the used numbers
// and the numbers chosen for the list monitor, the class boxes, and OK,
// which starts monitor mode. Modeless; OK and Cancel only hide it, and it
// keeps its lists until it is unloaded.
#pragma once

#include <QDialog>
#include <array>
#include <utility>
#include <vector>

#include "editor/monitor/monitorsetup.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;
struct Editor;

class frmMonitor_Entry : public QDialog {
  Q_OBJECT
 public:
  frmMonitor_Entry(Editor& ed, QWidget* mainWindow);
  ~frmMonitor_Entry() override;

  // Called by the main window after showing the loaded window.
  void Form_Activate();
  // The list monitor showed (ticked, enabled) or closed a class's frame.
  void SetClassBoxFromList(int cls, bool checked);

  QCheckBox* chkLadder;
  QCheckBox* chkLamp;
  std::array<QRadioButton*, 3> Option1{};  // 1 Single, 2 Group
  std::array<QRadioButton*, kMonClasses> optDevice{};
  std::array<QCheckBox*, kMonClasses> chkDevice{};
  QListWidget* lstUNM;
  QListWidget* lstMonitor;
  QPushButton* cbJoinSelected;
  QPushButton* cbJoinAll;
  QPushButton* cbRemoveSelected;
  QPushButton* cbRemoveAll;
  QPushButton* cbJoinManual;
  QPushButton* cbSelectAll;
  QPushButton* cbOk;
  QPushButton* cbCancel;

 public slots:
  void cbOk_Click();
  void cbCancel_Click() { hide(); }
  void chkLamp_Click();
  void Option1_Click(int index);
  void optDevice_Click(int index);
  void chkDevice_Click(int index);
  void cbSelectAll_Click();
  void cbJoinSelected_Click();
  void cbRemoveSelected_Click();
  void cbJoinAll_Click();
  void cbRemoveAll_Click();
  void cbJoinManual_Click();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // The title and every caption from the tables (at load and on a language
  // switch): each control keeps its text's number.
  void ApplyTexts();
  template <class W>
  W* Texted(W* w, int text) {
    tableTexts_.emplace_back(w, text);
    return w;
  }
  std::vector<std::pair<QWidget*, int>> tableTexts_;
  // The controls from the form model (without raising their handlers).
  void Sync();
  void FillLists();
  Editor& ed_;
  QWidget* main_;
  MonitorSetupForm form_;
};
