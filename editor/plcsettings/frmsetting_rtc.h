// The clock window: the PC clock and the PLC clock side by side, and the
// value to set the PLC clock to, taken from the PC clock or from a picked
// date and time. The clock operation shows it modeless and keeps reading
// the PLC clock while it is open; Set fills the clock to write
// (ed.plcSettings.intRTC_*) and raises ed.comm.ops.blnSet_RTC, which the
// operation sends at its next turn; closing clears ed.main.blnShowTime_PLC,
// which ends the operation's loop. The window itself never talks to the PLC.
#pragma once

#include <QDialog>
#include <array>

class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class QTimer;
struct Editor;

// "Sun" .. "Sat" for 1 to 7 (texts 8384 to 8390); "" for any other value.
QString WeekdayText(int weekday);
// 1 Sunday .. 7 Saturday of a date.
int WeekdayOfDate(const QDate& date);

class frmSetting_RTC : public QDialog {
 public:
  explicit frmSetting_RTC(Editor& ed, QWidget* parent = nullptr);

  // Year, Mon, Day, Hour, Min, Sec, Week of each clock.
  std::array<QLabel*, 7> lblPC{};
  std::array<QLabel*, 7> lblPLC{};
  QRadioButton* optTimeSrc0;  // "PC"
  QRadioButton* optTimeSrc1;  // "User Assign"
  QDateEdit* DTPicker1;
  QTimeEdit* DTPicker2;
  QLabel* lblSet_WeekDay;
  QPushButton* cbSet;
  QPushButton* cbQuit;
  QTimer* Timer1;

  // One refresh of both clocks and the weekday of the picked date.
  void Refresh();
  void cbSet_Click();
  void cbQuit_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void done(int result) override;

 private:
  // The title, headings, options and buttons from the tables (at load and on
  // a language switch).
  void ApplyTexts();
  std::array<QLabel*, 7> titles_{};
  void Unloaded();
  Editor& ed_;
};
