/*
 * Shows the PC clock and the PLC clock side by side and requests a new time for the PLC. A timer
 * calls Refresh, which reads the PLC time from ed_.comm; the dialog itself does no communication.
 * cbSet_Click puts the chosen time into ed_.plcSettings and raises blnSet_RTC for the code that
 * carries it out. However the window closes, Unloaded stops the timer and clears blnShowTime_PLC.
 */
#include "editor/plcsettings/frmsetting_rtc.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>

#include "editor/comm/commstate.h"
#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/files/plcsettingsstate.h"
#include "platform/clock.h"

// Weekdays run from 1 to 7 and map to texts 8384 to 8390. The range check matters because the
// PLC's value arrives here as it is: a 0 would otherwise fetch 8383, the title of the day column.
QString WeekdayText(int weekday) {
  if (weekday < 1 || weekday > 7) return QString();
  return GetResText(8383 + weekday);
}

// Qt counts Monday as 1 and Sunday as 7, while here Sunday is 1: Sunday gives 7 % 7 + 1 = 1,
// Monday 2 and Saturday 7.
int WeekdayOfDate(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

namespace {

// Year, month, day and hour plain; minute and second with two digits.
void ShowClock(const std::array<QLabel*, 7>& labels, int year, int month, int day, int hour, int minute, int second,
               int weekday) {
  labels[0]->setText(QString::number(year));
  labels[1]->setText(QString::number(month));
  labels[2]->setText(QString::number(day));
  labels[3]->setText(QString::number(hour));
  labels[4]->setText(QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0')));
  labels[5]->setText(QStringLiteral("%1").arg(second, 2, 10, QLatin1Char('0')));
  labels[6]->setText(WeekdayText(weekday));
}

}  // namespace

// Sets every fixed text in one place, so the constructor and a language change share it. All the
// widgets must exist before the first call.
void frmSetting_RTC::ApplyTexts() {
  setWindowTitle(GetResText(kTextPlcRealTimeClock));
  static const int kTitles[7] = {8381, 8382, 8383, 8215, 8216, 8217, 8218};
  for (int i = 0; i < 7; ++i) titles_[size_t(i)]->setText(GetResText(kTitles[i]));
  optTimeSrc0->setText(GetResText(kTextPc));
  optTimeSrc1->setText(GetResText(kTextUserAssign));
  cbSet->setText(GetResText(kTextSet));
  cbQuit->setText(GetResText(kTextQuit));
}

void frmSetting_RTC::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::LanguageChange) return;
  ApplyTexts();
  Refresh();  // the weekdays
}

frmSetting_RTC::frmSetting_RTC(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmSetting_RTC"));
  setModal(false);
  auto* grid = new QGridLayout(this);
  static const char* const kParts[7] = {"Year", "Month", "Day", "Hour", "Minute", "Second", "WeekDay"};
  for (int i = 0; i < 7; ++i) {
    titles_[size_t(i)] = new QLabel(this);
    titles_[size_t(i)]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    grid->addWidget(titles_[size_t(i)], 0, i + 1);
    lblPC[size_t(i)] = new QLabel(this);
    lblPC[size_t(i)]->setObjectName(QStringLiteral("lblPC_") + QLatin1String(kParts[i]));
    grid->addWidget(lblPC[size_t(i)], 1, i + 1);
    lblPLC[size_t(i)] = new QLabel(this);
    lblPLC[size_t(i)]->setObjectName(QStringLiteral("lblPLC_") + QLatin1String(kParts[i]));
    grid->addWidget(lblPLC[size_t(i)], 2, i + 1);
  }
  optTimeSrc0 = new QRadioButton(this);
  optTimeSrc0->setObjectName(QStringLiteral("optTimeSrc0"));
  optTimeSrc1 = new QRadioButton(this);
  optTimeSrc1->setObjectName(QStringLiteral("optTimeSrc1"));
  grid->addWidget(optTimeSrc0, 1, 0);
  grid->addWidget(optTimeSrc1, 3, 0);
  DTPicker1 = new QDateEdit(this);
  DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
  DTPicker1->setCalendarPopup(true);
  DTPicker2 = new QTimeEdit(this);
  DTPicker2->setObjectName(QStringLiteral("DTPicker2"));
  DTPicker2->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  DTPicker2->setTime(QTime(12, 0, 0));
  lblSet_WeekDay = new QLabel(this);
  lblSet_WeekDay->setObjectName(QStringLiteral("lblSet_WeekDay"));
  grid->addWidget(DTPicker1, 3, 1, 1, 3);
  grid->addWidget(DTPicker2, 3, 4, 1, 3);
  grid->addWidget(lblSet_WeekDay, 3, 7);
  cbSet = new QPushButton(this);
  cbSet->setObjectName(QStringLiteral("cbSet"));
  cbQuit = new QPushButton(this);
  cbQuit->setObjectName(QStringLiteral("cbQuit"));
  grid->addWidget(cbSet, 4, 5, 1, 2);
  grid->addWidget(cbQuit, 4, 7);
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, [this] { Refresh(); });
  // Updates the weekday as soon as a date is picked instead of at the next timer tick.
  connect(DTPicker1, &QDateEdit::dateChanged, this,
          [this](const QDate& d) { lblSet_WeekDay->setText(WeekdayText(WeekdayOfDate(d))); });
  connect(cbSet, &QPushButton::clicked, this, [this] { cbSet_Click(); });
  connect(cbQuit, &QPushButton::clicked, this, [this] { cbQuit_Click(); });

  // Load.
  ApplyUiFont(ed_, this);
  // The texts go in before the first Refresh, and the timer starts last, when every label it
  // writes to exists.
  ApplyTexts();
  optTimeSrc0->setChecked(true);
  DTPicker1->setDate(clk::Now().date());
  Refresh();
  Timer1->start();
}

void frmSetting_RTC::Refresh() {
  // One reading serves both date and time, so the two cannot fall on different sides of midnight.
  const QDateTime now = clk::Now();
  const QDate d = now.date();
  const QTime t = now.time();
  ShowClock(lblPC, d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), WeekdayOfDate(d));
  const CommState& c = ed_.comm;
  ShowClock(lblPLC, c.intPlcRTC_Year, c.intPlcRTC_Month, c.intPlcRTC_Day, c.intPlcRTC_Hour, c.intPlcRTC_Minute,
            c.intPlcRTC_Second, c.intPlcRTC_Weekday);
  // Repeated here although dateChanged sets it too, because a language change alters the text
  // without changing the date.
  lblSet_WeekDay->setText(WeekdayText(WeekdayOfDate(DTPicker1->date())));
}

// Takes either the PC time at the moment of the click or the two pickers, depending on the radio
// button. The window stays open afterwards, so the PLC row can show the result.
void frmSetting_RTC::cbSet_Click() {
  QDate d;
  QTime t;
  if (optTimeSrc0->isChecked()) {
    const QDateTime now = clk::Now();
    d = now.date();
    t = now.time();
  } else {
    d = DTPicker1->date();
    t = DTPicker2->time();
  }
  PlcSettingsState& s = ed_.plcSettings;
  s.intRTC_Year = int16_t(d.year());
  s.intRTC_Month = int16_t(d.month());
  s.intRTC_Day = int16_t(d.day());
  s.intRTC_Hour = int16_t(t.hour());
  s.intRTC_Minute = int16_t(t.minute());
  s.intRTC_Second = int16_t(t.second());
  // Worked out from the date, so the weekday sent always matches it and the user cannot enter a
  // different one.
  s.intRTC_Weekday = int16_t(WeekdayOfDate(d));
  // Raised last, when all seven fields are filled, so code that acts on the flag finds a complete
  // time.
  ed_.comm.ops.blnSet_RTC = true;
}

void frmSetting_RTC::cbQuit_Click() { close(); }

// Can run twice for one closing, as QDialog's closeEvent may itself lead to done; both steps do no
// harm when repeated. Keep it that way when adding to it.
void frmSetting_RTC::Unloaded() {
  Timer1->stop();
  ed_.main.blnShowTime_PLC = false;
}

// Covers the window's close button and Quit, which calls close.
void frmSetting_RTC::closeEvent(QCloseEvent* event) {
  Unloaded();
  QDialog::closeEvent(event);
}

// Covers Escape, which reaches done through reject without a close event first.
void frmSetting_RTC::done(int result) {
  Unloaded();
  QDialog::done(result);
}
