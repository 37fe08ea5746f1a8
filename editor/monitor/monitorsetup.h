// The Monitor Mode Setup window's model: the thirteen device classes with
// their two lists (numbers used and not monitored, numbers chosen for the
// list monitor), the class boxes, the view choices, and its OK, which reads
// the PLC status and starts monitor mode.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "editor/monitor/monitorstate.h"

struct Editor;
class LinkPort;

// What the window shows besides the lists: the view choices, the class
// boxes (enabled, checked, last state) and the class shown.
struct MonitorSetupForm {
  bool ladder = true;
  bool lamp = false;
  bool single = false;
  bool group = false;
  bool lampOn = false;  // blnLampOn
  int intDeviceClass = -1;
  std::array<bool, kMonClasses> boxEnabled{};
  std::array<bool, kMonClasses> boxChecked{};
  std::array<bool, kMonClasses> blnClassChecked{};
};

// Caption of a class option (texts 8164 and 8165 for the special classes).
QString MonitorClassCaption(int cls);

// Load: brings the usage up to date and rebuilds every class's lists; the
// form as a fresh window shows it.
void MonitorSetupLoad(Editor& ed, MonitorSetupForm& form);
// Activate: the same rebuild when the usage changed since.
void MonitorSetupActivate(Editor& ed, MonitorSetupForm& form);
void RebuildClassLists(Editor& ed, MonitorSetupForm& form, int cls, bool forcing);
void RebuildAllClassLists(Editor& ed, MonitorSetupForm& form);
// The entries of a class's used list (monitor false) or monitor list.
QStringList ListClassNumbers(Editor& ed, int cls, bool monitor);
// Choosing a class (its option clicked).
void ChooseClass(Editor& ed, MonitorSetupForm& form, int cls);
// Moves entries of the current class between its lists; true when one moved
// (the class is then chosen again).
bool MoveEntries(Editor& ed, MonitorSetupForm& form, const QStringList& texts, bool fromUsed);
bool MoveAll(Editor& ed, MonitorSetupForm& form, bool fromUsed);
// The Lamp box, the Single (1) and Group (2) options, a class box.
void SetLamp(MonitorSetupForm& form, bool on);
void SetViewOption(MonitorSetupForm& form, int option);
void SetClassBox(MonitorSetupForm& form, int cls, bool checked);
// "Select All": every used number of every class into the monitor lists.
void SelectAllClasses(Editor& ed, MonitorSetupForm& form);
// "Manual Assign": the resource-usage window for the current class; the
// numbers then assigned by hand go straight into the monitor lists (the
// Lamp box is checked when any did), and their classes are rebuilt.
void ManualAssign(Editor& ed, MonitorSetupForm& form);
// OK: false (nothing changed) when the PLC status cannot be read.
bool StartMonitor(Editor& ed, const MonitorSetupForm& form, LinkPort& port, const QString& station);
