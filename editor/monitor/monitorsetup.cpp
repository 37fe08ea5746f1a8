/*
 * Keeps two parallel mark lists per device class in ed.monitor, one for numbers to monitor and one
 * for the remaining used numbers, and turns them into a running monitor. Loading or activating
 * refreshes the usage marks and reconciles the lists with them; moves, Select All and Manual
 * Assign then shift numbers between the lists and bring boxes and lamp into line. The form holds
 * just view choices and box states, so the lists outlive it. StartMonitor reads the finished form
 * and lists, sets the view flags, builds the read list and starts the timer last.
 */
#include "editor/monitor/monitorsetup.h"

#include "protocol/commcommand.h"
#include "editor/comm/plcimage.h"
#include "editor/comm/transaction.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/roles.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/instructions/usedscan.h"
#include "editor/ladderview/ladderview.h"
#include "editor/mainwindow/mainsettings.h"
#include "editor/monitor/imagemap.h"
#include "editor/monitor/ladderdisplay.h"
#include "editor/monitor/roles.h"

namespace {

// One row per class number. The member pointers let the same code reach the used and hand-assigned
// marks of whichever class is asked for.
struct ClassDef {
  const char* caption;
  char letter;
  int base;  // number base of the entries (9000 for the special classes)
  MarkArray DeviceDbState::*used;
  bool pair;  // a 32-bit pair: one entry at the low number
  int16_t resClass;  // class of the resource-usage window
  MarkArray DeviceDbState::*assigned;
};

// The position in this table is the class number, and StartMonitor and SelectAllClasses use those
// numbers literally, so rows must not be reordered. T and C stand twice over the same used marks:
// 4 and 5 feed the single or group view, 7 and 8 the value view. The two rows without a caption
// get theirs from the resource texts.
const ClassDef kClasses[kMonClasses] = {
    {"X", 'X', 0, &DeviceDbState::blnUsedX, false, 0, &DeviceDbState::blnAssignX},
    {"Y", 'Y', 0, &DeviceDbState::blnUsedY, false, 1, &DeviceDbState::blnAssignY},
    {"M", 'M', 0, &DeviceDbState::blnUsedM, false, 2, &DeviceDbState::blnAssignM},
    {"S", 'S', 0, &DeviceDbState::blnUsedS, false, 3, &DeviceDbState::blnAssignS},
    {"T", 'T', 0, &DeviceDbState::blnUsedT, false, 4, &DeviceDbState::blnAssignT},
    {"C", 'C', 0, &DeviceDbState::blnUsedC, false, 5, &DeviceDbState::blnAssignC},
    {nullptr, 'M', 9000, &DeviceDbState::blnUsedMSpecial, false, 7, &DeviceDbState::blnAssignMS},
    {"T", 'T', 0, &DeviceDbState::blnUsedT, false, 4, &DeviceDbState::blnAssignT},
    {"C", 'C', 0, &DeviceDbState::blnUsedC, false, 5, &DeviceDbState::blnAssignC},
    {"D", 'D', 0, &DeviceDbState::blnUsedD16, false, 6, &DeviceDbState::blnAssignD},
    {nullptr, 'D', 9000, &DeviceDbState::blnUsedDSpecial16, false, 8, &DeviceDbState::blnAssignDS},
    {"D32", 'D', 0, &DeviceDbState::blnUsedD32, true, 9, &DeviceDbState::blnAssignD32},
    {"SD32", 'D', 9000, &DeviceDbState::blnUsedDSpecial32, true, 11, &DeviceDbState::blnAssignDS32},
};

bool ValidClass(int cls) { return cls >= 0 && cls < kMonClasses; }

const MarkArray& Used(const Editor& ed, int cls) { return ed.devices.*(kClasses[cls].used); }

// The two lists of a class, sized like its used marks.
void EnsureLists(Editor& ed, int cls) {
  // A list whose size differs from the used marks is refilled with false, which drops its earlier
  // choices. Afterwards an index valid for the used marks is valid for both lists too.
  const size_t n = Used(ed, cls).size();
  auto& mon = ed.monitor.blnMonComp[size_t(cls)];
  auto& unmon = ed.monitor.blnUnmonComp[size_t(cls)];
  if (mon.size() != n) mon.assign(n, false);
  if (unmon.size() != n) unmon.assign(n, false);
}

// Looks at the half-open range from..to-1, cut to the vector's size; an empty range gives false.
bool AnySet(const std::vector<bool>& a, size_t from = 0, size_t to = SIZE_MAX) {
  for (size_t i = from; i < a.size() && i < to; ++i)
    if (a[i]) return true;
  return false;
}

// Index 8 of class 0 gives "X10" (octal), index 12 of class 6 gives "M9012".
QString EntryText(int cls, int index) {
  const ClassDef& d = kClasses[cls];
  const int n = index + d.base;
  const bool octal = d.letter == 'X' || d.letter == 'Y';
  return QString(QLatin1Char(d.letter)) + QString::number(n, octal ? 8 : 10);
}

// The index of an entry text in its class's lists, or -1.
int EntryIndex(int cls, const QString& text) {
  // Reverses EntryText: "M9012" in class 6 gives 9012 - 9000 = 12, while "X8" is no octal number
  // and gives -1. A number below the base comes out negative, and there is no upper check, so
  // callers must test the range.
  const ClassDef& d = kClasses[cls];
  if (text.size() < 2 || text.at(0) != QLatin1Char(d.letter)) return -1;
  bool ok = false;
  const bool octal = d.letter == 'X' || d.letter == 'Y';
  const int n = text.mid(1).toInt(&ok, octal ? 8 : 10);
  return ok ? n - d.base : -1;
}

// A class with monitored entries turns the lamp on, but an empty one only unchecks and disables
// its own box and leaves the lamp alone.
void SyncClassBox(Editor& ed, MonitorSetupForm& form, int cls) {
  const bool any = AnySet(ed.monitor.blnMonComp[size_t(cls)]);
  if (any) SetLamp(form, true);
  form.boxEnabled[size_t(cls)] = any;
  SetClassBox(form, cls, any);
}

void RefreshCurrentClass(Editor& ed, MonitorSetupForm& form) {
  ChooseClass(ed, form, ValidClass(form.intDeviceClass) ? form.intDeviceClass : 0);
}

void BringUsageUpToDate(Editor& ed) {
  RebuildUsedComps(ed);
  BuildUsedCompMarks(ed);
  AddManualCompMarks(ed);
}

}  // namespace

QString MonitorClassCaption(int cls) {
  if (cls == 6) return GetResText(kTextSpecM);
  if (cls == 10) return GetResText(kTextSpecD);
  return ValidClass(cls) ? QString::fromLatin1(kClasses[cls].caption) : QString();
}

void MonitorSetupLoad(Editor& ed, MonitorSetupForm& form) {
  // Resets the boxes and the chosen class, not the lists: numbers monitored before stay chosen if
  // still used, though their boxes come up enabled and unchecked.
  form = MonitorSetupForm{};
  BringUsageUpToDate(ed);
  RebuildAllClassLists(ed, form);
}

void MonitorSetupActivate(Editor& ed, MonitorSetupForm& form) {
  if (!ed.devices.blnRebuildUsedComps) return;
  BringUsageUpToDate(ed);
  RebuildAllClassLists(ed, form);
  // The rebuild restores the boxes from their last state; choosing the class again sets its box
  // from the list contents.
  if (form.lampOn && ValidClass(form.intDeviceClass)) ChooseClass(ed, form, form.intDeviceClass);
}

void RebuildClassLists(Editor& ed, MonitorSetupForm& form, int cls, bool forcing) {
  if (!ValidClass(cls)) return;
  EnsureLists(ed, cls);
  const MarkArray& used = Used(ed, cls);
  auto& mon = ed.monitor.blnMonComp[size_t(cls)];
  auto& unmon = ed.monitor.blnUnmonComp[size_t(cls)];
  bool enabled = false;
  for (size_t i = 0; i < used.size(); ++i) {
    // A number no longer used leaves both lists; one still used keeps its monitor mark, or else
    // goes to the unmonitored list.
    if (!used[i]) {
      mon[i] = false;
      unmon[i] = false;
      continue;
    }
    unmon[i] = !mon[i];
    if (mon[i]) enabled = true;
    // A pair is entered at its low number and the next index is cleared and skipped: with 10 and
    // 11 both used, D10 is the entry and the scan goes on at 12.
    if (kClasses[cls].pair && i + 1 < used.size()) {
      ++i;
      unmon[i] = false;
      mon[i] = false;
    }
  }
  form.boxEnabled[size_t(cls)] = enabled;
  // With forcing the box follows the list contents; otherwise it returns to the state last stored
  // by SetClassBox.
  form.boxChecked[size_t(cls)] = forcing ? enabled : form.blnClassChecked[size_t(cls)];
}

void RebuildAllClassLists(Editor& ed, MonitorSetupForm& form) {
  for (int k = 0; k < kMonClasses; ++k) RebuildClassLists(ed, form, k, false);
}

QStringList ListClassNumbers(Editor& ed, int cls, bool monitor) {
  QStringList out;
  if (!ValidClass(cls)) return out;
  EnsureLists(ed, cls);
  const auto& a = monitor ? ed.monitor.blnMonComp[size_t(cls)] : ed.monitor.blnUnmonComp[size_t(cls)];
  for (size_t i = 0; i < a.size(); ++i) {
    if (!a[i]) continue;
    out << EntryText(cls, int(i));
    // MoveEntries copies the unmonitored mark onto a pair's high number, so that number is stepped
    // over and not listed as an entry of its own.
    if (kClasses[cls].pair) ++i;
  }
  return out;
}

void ChooseClass(Editor& ed, MonitorSetupForm& form, int cls) {
  if (!ValidClass(cls)) return;
  form.intDeviceClass = cls;
  EnsureLists(ed, cls);
  SyncClassBox(ed, form, cls);
}

bool MoveEntries(Editor& ed, MonitorSetupForm& form, const QStringList& texts, bool fromUsed) {
  const int cls = form.intDeviceClass;
  if (!ValidClass(cls)) return false;
  EnsureLists(ed, cls);
  auto& mon = ed.monitor.blnMonComp[size_t(cls)];
  auto& unmon = ed.monitor.blnUnmonComp[size_t(cls)];
  bool moved = false;
  for (const QString& t : texts) {
    const int i = EntryIndex(cls, t);
    // Texts of another class or outside the lists are skipped; if none remains, the result is
    // false and the boxes stay untouched.
    if (i < 0 || i >= int(mon.size())) continue;
    mon[size_t(i)] = fromUsed;
    unmon[size_t(i)] = !fromUsed;
    if (kClasses[cls].pair && i + 1 < int(unmon.size())) unmon[size_t(i + 1)] = unmon[size_t(i)];
    moved = true;
  }
  if (moved) RefreshCurrentClass(ed, form);
  return moved;
}

bool MoveAll(Editor& ed, MonitorSetupForm& form, bool fromUsed) {
  if (!ValidClass(form.intDeviceClass)) return false;
  // The source list is the opposite of the target: moving from the used list asks for the entries
  // with monitor false.
  return MoveEntries(ed, form, ListClassNumbers(ed, form.intDeviceClass, !fromUsed), fromUsed);
}

void SetLamp(MonitorSetupForm& form, bool on) {
  form.lamp = on;
  form.lampOn = on;
  // Single is the default view when neither is chosen, so a Group choice made by SetViewOption
  // before this call survives. Switching the lamp off clears both.
  if (on && !form.single && !form.group) form.single = true;
  if (!on) form.single = form.group = false;
}

void SetViewOption(MonitorSetupForm& form, int option) {
  form.single = option == 1;
  form.group = option == 2;
  if (!form.lamp) SetLamp(form, true);
}

void SetClassBox(MonitorSetupForm& form, int cls, bool checked) {
  if (!ValidClass(cls)) return;
  form.boxChecked[size_t(cls)] = checked;
  // The stored copy is what an unforced RebuildClassLists puts back into the box.
  form.blnClassChecked[size_t(cls)] = checked;
}

void SelectAllClasses(Editor& ed, MonitorSetupForm& form) {
  for (int k = 0; k < kMonClasses; ++k) {
    // MoveAll works on the current class, so each is chosen in turn; the last class stays chosen
    // afterwards.
    ChooseClass(ed, form, k);
    MoveAll(ed, form, true);
  }
  for (int k = 0; k < kMonClasses; ++k) {
    form.boxEnabled[size_t(k)] = false;
    SetClassBox(form, k, false);
  }
  for (int k = 0; k < kMonClasses; ++k) {
    bool any = AnySet(ed.monitor.blnMonComp[size_t(k)]);
    // The value boxes for T and C are also checked when class 4 or 5 has monitored entries.
    if (k == 7) any = any || AnySet(ed.monitor.blnMonComp[4]);
    if (k == 8) any = any || AnySet(ed.monitor.blnMonComp[5]);
    if (!any) continue;
    form.boxEnabled[size_t(k)] = true;
    SetClassBox(form, k, true);
  }
}

void ManualAssign(Editor& ed, MonitorSetupForm& form) {
  const int current = ValidClass(form.intDeviceClass) ? form.intDeviceClass : 0;
  if (CrossReference* x = ed.roles.crossReference) {
    x->CloseResourceUsageWindow();
    x->ShowResourceUsage(kClasses[current].resClass);
  }
  bool joined = false;
  for (int k = 0; k < kMonClasses; ++k) {
    EnsureLists(ed, k);
    const MarkArray& assigned = ed.devices.*(kClasses[k].assigned);
    const MarkArray& used = Used(ed, k);
    auto& mon = ed.monitor.blnMonComp[size_t(k)];
    const auto& unmon = ed.monitor.blnUnmonComp[size_t(k)];
    bool classJoined = false;
    for (size_t i = 0; i < assigned.size() && i < mon.size(); ++i) {
      // Joins just the numbers that are assigned but neither used nor in a list yet, so entries
      // the user has already sorted stay where they are. The bound on mon also covers used and
      // unmon, which EnsureLists keeps at the same size.
      if (!assigned[i] || used[i] || unmon[i] || mon[i]) continue;
      mon[i] = true;
      classJoined = true;
    }
    if (classJoined) form.boxChecked[size_t(k)] = true;
    joined = joined || classJoined;
  }
  if (joined) SetLamp(form, true);
  // Comes after the joining loop, which passes over used numbers, and before the rebuild, which
  // clears the monitor mark of numbers not marked as used.
  AddManualCompMarks(ed);
  for (int k = 0; k < kMonClasses; ++k)
    if (form.boxChecked[size_t(k)]) RebuildClassLists(ed, form, k, true);
  ChooseClass(ed, form, current);
}

bool StartMonitor(Editor& ed, const MonitorSetupForm& form, LinkPort& port, const QString& station) {
  MonitorState& m = ed.monitor;
  // The status read comes first, so a failure returns before any monitor state or window is
  // touched.
  if (!blnCommunicate_OK(ed, port, station, QString::fromLatin1(csStatus_Read))) return false;
  MonitorHost* host = ed.roles.monitorHost;
  MonitorViews* views = ed.roles.monitorViews;
  if (host) host->SetLadderVisible(false);
  ed.monitorRun.blnMonitorRunning = true;
  ed.monitorRun.blnMonitorAbort = false;
  // Done before LadderUpdateNeedToComm, so that the marks set for the ladder are not wiped.
  ClearNeedToComm(ed);
  if (form.ladder) {
    ed.monitorRun.blnMonitorLadder = true;
    // The monitor values may make the rows taller: every row, contacts and
    // outputs alike, is laid out again at the new row height.
    Form_Layout_And_Show(ed, 0);
    Form_Resize(ed);
    LadderUpdateNeedToComm(ed);
    ClearOldCursor(ed);
  } else {
    ed.monitorRun.blnMonitorLadder = false;
    if (host) host->SetLadderMinimized(true);
  }
  m.blnMonList = false;
  // All view flags start cleared; with the lamp off they stay so and no list monitor is shown.
  m.blnMonSingle.fill(0);
  m.blnMonGroup.fill(0);
  m.blnMonValue.fill(0);
  if (form.lamp) {
    for (int k = 0; k <= 6; ++k)
      if (form.boxChecked[size_t(k)]) (form.single ? m.blnMonSingle : m.blnMonGroup)[size_t(k)] = true;
    const auto& cVal = m.blnMonComp[8];
    if (form.boxChecked[7]) m.blnMonValue[0] = true;
    if (form.boxChecked[8]) {
      // Class 8 fills two value slots, split at 200: C199 sets slot 1, C200 sets slot 2, and a
      // list holding both sets both.
      if (AnySet(cVal, 0, 200)) m.blnMonValue[1] = true;
      if (AnySet(cVal, 200)) m.blnMonValue[2] = true;
    }
    // Classes 9..12 land in value slots 3..6, following slot 0 for T and slots 1 and 2 for C.
    for (int k = 9; k <= 12; ++k)
      if (form.boxChecked[size_t(k)]) m.blnMonValue[size_t(k - 6)] = true;
    bool any = false;
    for (int k = 0; k < 7; ++k) any = any || m.blnMonSingle[size_t(k)] || m.blnMonGroup[size_t(k)] || m.blnMonValue[size_t(k)];
    m.blnMonList = any;
  }
  // Built once the view flags and the ladder's marks are settled.
  BuildMonitorReadList(ed);
  if (host) host->ShowToolbar(true);
  ReadForceMap(ed, port, station);  // a failed force-map read does not stop the start
  if (m.blnMonList) {
    const QString choice = form.single ? QStringLiteral("1") : QStringLiteral("2");
    const QString stored = MainSetting(QStringLiteral("Settings"), QStringLiteral("ViewType"), QStringLiteral("1"));
    // Compared before the new choice is stored below. With nothing stored yet "1" is assumed, so a
    // first start in the single view asks for no reset.
    if (stored != choice) m.blnMonListReset = true;
    // The view the list was last arranged for: the program's own keeping
    // (the choice itself is the form's, for this start).
    KeepOwnSetting(ed, QStringLiteral("Settings"), QStringLiteral("ViewType"), choice);
    if (views) views->ShowListMonitor();
  }
  if (views) views->MonitorStarted();
  // Ends the hiding begun above, also when the ladder was minimized instead of laid out.
  if (host) host->SetLadderVisible(true);
  if (host) host->StartMonitorTimer();
  return true;
}
