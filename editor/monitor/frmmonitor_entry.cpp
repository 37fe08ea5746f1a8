/*
 * Lets the user choose which devices to monitor and in which view, and starts the monitor with
 * that choice. The choices live in form_, and the widgets mirror it: most handlers change form_
 * through a monitor setup function and then call Sync, which redraws the boxes and both device
 * lists. The constructor loads form_ and Form_Activate refreshes it. OK hides the window and
 * passes form_ to StartMonitor, while the destructor takes away the manual marks.
 */
#include "editor/monitor/frmmonitor_entry.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "editor/comm/commstate.h"
#include "editor/comm/opsstate.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/numtext.h"
#include "editor/core/restext.h"
#include "editor/core/roles.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/files/projectstate.h"

namespace {

// Returns copies of the texts, not the items: Sync clears the lists after a move, which deletes
// the items.
QStringList Selected(const QListWidget* list) {
  QStringList out;
  for (const QListWidgetItem* item : list->selectedItems()) out << item->text();
  return out;
}

}  // namespace

// The casts pick the setter for each widget. Check boxes, radio buttons and push buttons all match
// QAbstractButton; a group box has a title instead of a text, so it needs its own case.
void frmMonitor_Entry::ApplyTexts() {
  setWindowTitle(GetResText(kTextAssignComponentMonitor));
  for (const auto& [w, text] : tableTexts_) {
    if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(GetResText(text));
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(GetResText(text));
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(GetResText(text));
  }
}

void frmMonitor_Entry::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

// A dialog window of its own (no floating tool window, which would pass the
// keys of the main window's menus on to it).
frmMonitor_Entry::frmMonitor_Entry(Editor& ed, QWidget* mainWindow)
    : QDialog(mainWindow), ed_(ed), main_(mainWindow) {
  setObjectName(QStringLiteral("frmMonitor_Entry"));
  setModal(false);
  // Esc and Cancel hide the window; closing it unloads it.
  setAttribute(Qt::WA_DeleteOnClose, true);
  ApplyUiFont(ed_, this);
  auto* top = new QGridLayout(this);

  auto* frame1 = Texted(new QGroupBox(this), kTextMonitorType);
  auto* f1 = new QGridLayout(frame1);
  chkLadder = Texted(new QCheckBox(frame1), kTextLadder);
  chkLadder->setObjectName(QStringLiteral("chkLadder"));
  chkLamp = Texted(new QCheckBox(frame1), kTextLamp);
  chkLamp->setObjectName(QStringLiteral("chkLamp"));
  f1->addWidget(chkLadder, 0, 0);
  f1->addWidget(chkLamp, 1, 0);
  auto* viewGroup = new QButtonGroup(this);
  // Both view options must be able to be off at once. In an exclusive group, or with autoExclusive
  // on, Qt ignores setChecked(false) on the checked button, and Sync could not clear it.
  viewGroup->setExclusive(false);
  for (int i = 1; i <= 2; ++i) {
    // Indexes start at 1, so the two options take text numbers 8324 and 8325, and the same index
    // is the button id that Option1_Click receives.
    Option1[size_t(i)] = Texted(new QRadioButton(frame1), 8323 + i);
    Option1[size_t(i)]->setObjectName(QStringLiteral("Option1_%1").arg(i));
    Option1[size_t(i)]->setAutoExclusive(false);
    viewGroup->addButton(Option1[size_t(i)], i);
    f1->addWidget(Option1[size_t(i)], 1, i);
  }
  top->addWidget(frame1, 0, 0, 1, 2);

  auto* edit = Texted(new QGroupBox(this), kTextMonitorComponentEdit);
  auto* fe = new QGridLayout(edit);
  fe->addWidget(Texted(new QLabel(edit), kTextContact), 0, 0);
  fe->addWidget(Texted(new QLabel(edit), kTextValueLabel), 0, 1);
  // This group keeps the default exclusive mode, so one class is chosen at a time. The button id
  // is the class number given to optDevice_Click.
  auto* classGroup = new QButtonGroup(this);
  for (int k = 0; k < kMonClasses; ++k) {
    optDevice[size_t(k)] = new QRadioButton(MonitorClassCaption(k), edit);
    optDevice[size_t(k)]->setObjectName(QStringLiteral("optDevice%1").arg(k));
    classGroup->addButton(optDevice[size_t(k)], k);
    // Classes 0 to 6 fill rows 1 to 7 of the contact column, and later ones start again at row 1
    // of the value column: class 6 lands in row 7, column 0, and class 7 in row 1, column 1.
    fe->addWidget(optDevice[size_t(k)], 1 + (k < 7 ? k : k - 7), k < 7 ? 0 : 1);
  }
  fe->addWidget(Texted(new QLabel(edit), kTextUsedComponent), 0, 2);
  lstUNM = new QListWidget(edit);
  lstUNM->setObjectName(QStringLiteral("lstUNM"));
  lstUNM->setSelectionMode(QAbstractItemView::ExtendedSelection);
  fe->addWidget(lstUNM, 1, 2, 7, 1);
  cbJoinSelected = Texted(new QPushButton(edit), kTextAddArrow);
  cbJoinAll = Texted(new QPushButton(edit), kTextAddAll);
  cbRemoveSelected = Texted(new QPushButton(edit), kTextRemove);
  cbRemoveAll = Texted(new QPushButton(edit), kTextRemoveAll);
  cbJoinManual = Texted(new QPushButton(edit), kTextManualAssign);
  int row = 1;
  for (QPushButton* b : {cbJoinSelected, cbJoinAll, cbRemoveSelected, cbRemoveAll, cbJoinManual}) fe->addWidget(b, row++, 3);
  cbJoinSelected->setObjectName(QStringLiteral("cbJoinSelected"));
  cbJoinAll->setObjectName(QStringLiteral("cbJoinAll"));
  cbRemoveSelected->setObjectName(QStringLiteral("cbRemoveSelected"));
  cbRemoveAll->setObjectName(QStringLiteral("cbRemoveAll"));
  cbJoinManual->setObjectName(QStringLiteral("cbJoinManual"));
  fe->addWidget(Texted(new QLabel(edit), kTextMonitorComponent), 0, 4);
  lstMonitor = new QListWidget(edit);
  lstMonitor->setObjectName(QStringLiteral("lstMonitor"));
  lstMonitor->setSelectionMode(QAbstractItemView::ExtendedSelection);
  fe->addWidget(lstMonitor, 1, 4, 7, 1);
  top->addWidget(edit, 1, 0, 1, 2);

  auto* select = Texted(new QGroupBox(this), kTextComponentType);
  auto* fs = new QGridLayout(select);
  fs->addWidget(Texted(new QLabel(select), kTextContact), 0, 0);
  fs->addWidget(Texted(new QLabel(select), kTextValueLabel), 0, 1);
  for (int k = 0; k < kMonClasses; ++k) {
    chkDevice[size_t(k)] = new QCheckBox(MonitorClassCaption(k), select);
    chkDevice[size_t(k)]->setObjectName(QStringLiteral("chkDevice%1").arg(k));
    fs->addWidget(chkDevice[size_t(k)], 1 + (k < 7 ? k : k - 7), k < 7 ? 0 : 1);
    // k is captured by value, so each box reports its own class number after the loop has ended.
    connect(chkDevice[size_t(k)], &QCheckBox::clicked, this, [this, k] { chkDevice_Click(k); });
  }
  cbSelectAll = Texted(new QPushButton(select), kTextSelectAll);
  cbSelectAll->setObjectName(QStringLiteral("cbSelectAll"));
  fs->addWidget(cbSelectAll, 8, 0, 1, 2);
  top->addWidget(select, 0, 2, 2, 1);

  cbOk = Texted(new QPushButton(this), kTextOk);
  cbOk->setObjectName(QStringLiteral("cbOk"));
  cbOk->setDefault(true);
  cbCancel = Texted(new QPushButton(this), kTextCancel);
  cbCancel->setObjectName(QStringLiteral("cbCancel"));
  top->addWidget(cbOk, 2, 0);
  top->addWidget(cbCancel, 2, 1);

  // The texts have to be in place before adjustSize below, or the window would be sized for empty
  // captions.
  ApplyTexts();

  connect(cbOk, &QPushButton::clicked, this, &frmMonitor_Entry::cbOk_Click);
  connect(cbCancel, &QPushButton::clicked, this, &frmMonitor_Entry::cbCancel_Click);
  connect(this, &QDialog::rejected, this, &frmMonitor_Entry::cbCancel_Click);
  connect(chkLamp, &QCheckBox::clicked, this, &frmMonitor_Entry::chkLamp_Click);
  // Nothing else in the window is redrawn for the ladder box, so its handler stores the state
  // without a Sync.
  connect(chkLadder, &QCheckBox::clicked, this, [this](bool on) { form_.ladder = on; });
  connect(viewGroup, &QButtonGroup::idClicked, this, &frmMonitor_Entry::Option1_Click);
  connect(classGroup, &QButtonGroup::idClicked, this, &frmMonitor_Entry::optDevice_Click);
  connect(cbSelectAll, &QPushButton::clicked, this, &frmMonitor_Entry::cbSelectAll_Click);
  connect(cbJoinSelected, &QPushButton::clicked, this, &frmMonitor_Entry::cbJoinSelected_Click);
  connect(cbRemoveSelected, &QPushButton::clicked, this, &frmMonitor_Entry::cbRemoveSelected_Click);
  connect(cbJoinAll, &QPushButton::clicked, this, &frmMonitor_Entry::cbJoinAll_Click);
  connect(cbRemoveAll, &QPushButton::clicked, this, &frmMonitor_Entry::cbRemoveAll_Click);
  connect(cbJoinManual, &QPushButton::clicked, this, &frmMonitor_Entry::cbJoinManual_Click);

  // Load.
  ed_.project.blnMonitorEntryLoaded = true;
  // The order matters: Sync shows what the load put in form_, adjustSize measures the filled
  // window, and the centring uses the resulting width and height.
  MonitorSetupLoad(ed_, form_);
  Sync();
  adjustSize();
  if (main_) {
    const QPoint at = CenterInMainWindow(main_->width(), main_->height(), width(), height());
    // CenterInMainWindow works from the main window's size, so its point is relative to that
    // window; move() on a top-level window wants screen coordinates. Without a main window the
    // position is left to the system.
    move(main_->mapToGlobal(at));
  }
}

// Hiding the window does not come here, so the loaded flag and the manual marks last as long as
// the object does, also while StartMonitor runs from cbOk_Click.
frmMonitor_Entry::~frmMonitor_Entry() {
  ed_.project.blnMonitorEntryLoaded = false;
  RemoveManualCompMarks(ed_);
}

void frmMonitor_Entry::Form_Activate() {
  MonitorSetupActivate(ed_, form_);
  Sync();
}

// Copies form_ into the widgets, never the other way. It leaves the optDevice buttons alone, so
// code that changes the class without a click has to check the button itself, as cbSelectAll_Click
// does.
void frmMonitor_Entry::Sync() {
  const QSignalBlocker b1(chkLadder), b2(chkLamp);
  chkLadder->setChecked(form_.ladder);
  chkLamp->setChecked(form_.lamp);
  Option1[1]->setChecked(form_.single);
  Option1[2]->setChecked(form_.group);
  for (int k = 0; k < kMonClasses; ++k) {
    const QSignalBlocker b(chkDevice[size_t(k)]);
    chkDevice[size_t(k)]->setEnabled(form_.boxEnabled[size_t(k)]);
    chkDevice[size_t(k)]->setChecked(form_.boxChecked[size_t(k)]);
  }
  FillLists();
}

void frmMonitor_Entry::FillLists() {
  // Clearing first means that a negative class, which stands for no choice, leaves both lists
  // empty instead of showing the former class. Refilling also drops the user's selection.
  lstUNM->clear();
  lstMonitor->clear();
  if (form_.intDeviceClass < 0) return;
  // The flag picks the side: false lists the used devices not being monitored, true the monitored
  // ones.
  lstUNM->addItems(ListClassNumbers(ed_, form_.intDeviceClass, false));
  lstMonitor->addItems(ListClassNumbers(ed_, form_.intDeviceClass, true));
}

void frmMonitor_Entry::chkLamp_Click() {
  SetLamp(form_, chkLamp->isChecked());
  Sync();
}

void frmMonitor_Entry::Option1_Click(int index) {
  SetViewOption(form_, index);
  Sync();
}

void frmMonitor_Entry::optDevice_Click(int index) {
  // The class is chosen before Sync because FillLists lists the class that form_ holds.
  ChooseClass(ed_, form_, index);
  Sync();
}

void frmMonitor_Entry::chkDevice_Click(int index) {
  // The clicked box already shows its new state, so no Sync is needed.
  SetClassBox(form_, index, chkDevice[size_t(index)]->isChecked());
}

void frmMonitor_Entry::SetClassBoxFromList(int cls, bool checked) {
  // cls comes from the caller and indexes the box arrays, so a number outside 0 to kMonClasses - 1
  // is ignored.
  if (cls < 0 || cls >= kMonClasses) return;
  SetClassBox(form_, cls, checked);
  // Ticking a class also enables its box, so that the user can untick it here; unticking leaves
  // the enabled state as it was.
  if (checked) form_.boxEnabled[size_t(cls)] = true;
  Sync();
}

void frmMonitor_Entry::cbSelectAll_Click() {
  SelectAllClasses(ed_, form_);
  // setChecked does not emit idClicked, so ChooseClass is not run again for the class that form_
  // already holds. A negative class has no button to check.
  if (form_.intDeviceClass >= 0) optDevice[size_t(form_.intDeviceClass)]->setChecked(true);
  Sync();
}

void frmMonitor_Entry::cbJoinSelected_Click() {
  // The last argument gives the direction: true moves the entries into the monitored list, false
  // takes them out.
  MoveEntries(ed_, form_, Selected(lstUNM), true);
  Sync();
}

void frmMonitor_Entry::cbRemoveSelected_Click() {
  MoveEntries(ed_, form_, Selected(lstMonitor), false);
  Sync();
}

void frmMonitor_Entry::cbJoinAll_Click() {
  MoveAll(ed_, form_, true);
  Sync();
}

void frmMonitor_Entry::cbRemoveAll_Click() {
  MoveAll(ed_, form_, false);
  Sync();
}

void frmMonitor_Entry::cbJoinManual_Click() {
  ManualAssign(ed_, form_);
  Sync();
}

void frmMonitor_Entry::cbOk_Click() {
  // Hiding instead of closing keeps the object, and with it form_, alive for StartMonitor, since a
  // close would delete the window.
  hide();
  // With no port object the window just hides and no monitor is started.
  if (LinkPort* port = ed_.comm.ops.objCommPort) StartMonitor(ed_, form_, *port, ed_.link.strStNo);
}
