/*
 * Shows the PLC's inputs and outputs as a panel of keys and lamps and lets the user work the
 * inputs with the mouse. Loading fills the setup in ed_.project.hmi, from which LayoutX and
 * LayoutY build the looks of the points in two frames. Starting a simulation starts a timer; a
 * tick runs CycleTick, and RedrawChangedPoints repaints the points marked as changed in s_, the
 * state of the run. Mouse actions go through the iopanel functions and then refresh the point
 * concerned. Frame and window places are computed in twips and converted to pixels for the
 * widgets.
 */
#include "editor/chart/frmsimphmi.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

#include "editor/chart/frmsimphmi_points.h"
#include "editor/chart/iobfile.h"
#include "editor/comm/plcimage.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/files/document.h"
#include "editor/files/projectstate.h"
#include "editor/instructions/usedscan.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/monitor/monitorcycle.h"
#include "editor/monitor/monitorstate.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/twips.h"

namespace {

using namespace iopanel;

constexpr int kCycleMs = 200;
constexpr int kNoteMs = 10000;
constexpr int kButtonHeight = 255;
// The nickname check box closes the button row (twips).
constexpr int kNicknameLeft = 4080, kNicknameWidth = 1800;
constexpr int kGreyText = 0x808080;
constexpr int kButtonFace = 0xF0F0F0;

// These texts serve as captions and as endings of the item names, and BuildMenus also turns them
// into the point counts.
const char* const kSizes[] = {"8", "16", "24", "32", "64", "128", "192", "256"};

// Points are named in octal: point 7 is X7, point 8 is X10.
QString OctalName(const char* letter, int p) { return QLatin1String(letter) + QString::number(p, 8); }

// The number of inputs in use, limited to 0 to kPoints - 1 whatever the project holds. The point
// loops and the checks of a clicked point go by this value and by Outputs.
int Inputs(const Editor& ed) { return std::clamp<int>(ed.project.hmi.intHmiInputCount, 0, kPoints - 1); }
int Outputs(const Editor& ed) { return std::clamp<int>(ed.project.hmi.intHmiOutputCount, 0, kPoints - 1); }

}  // namespace

// --- The force dialog ------------------------------------------------------------

frmSetting_ContactHMI::frmSetting_ContactHMI(Editor& ed, const QString& device, const QString& onOffStatusNow,
                                             float mainInnerWidth, QWidget* parent)
    : QDialog(parent), ed_(ed), device_(device) {
  setObjectName(QStringLiteral("frmSetting_ContactHMI"));
  setModal(true);
  setWindowTitle(GetResText(kTextContactForceHandling));
  auto* label1 = new QLabel(GetResText(kTextNumber), this);
  label1->setObjectName(QStringLiteral("Label1"));
  label1->setGeometry(8, 8, 90, 18);
  lbl_CTN = new QLabel(device, this);
  lbl_CTN->setObjectName(QStringLiteral("lbl_CTN"));
  lbl_CTN->setGeometry(100, 8, 120, 18);
  auto* label2 = new QLabel(GetResText(kTextSettingValue), this);
  label2->setObjectName(QStringLiteral("Label2"));
  label2->setGeometry(8, 32, 200, 18);
  // The order counts: the index of the ticked button is the option cbOk_Click passes to
  // ForceDialogAction.
  const int texts[] = {8191, 8192, 8193, 8194};
  for (int i = 0; i < 4; ++i) {
    optForce[size_t(i)] = new QRadioButton(GetResText(texts[i]), this);
    optForce[size_t(i)]->setObjectName(QStringLiteral("optForce%1").arg(i));
    optForce[size_t(i)]->setGeometry(16, 56 + 22 * i, 180, 20);
  }
  cbOk = new QPushButton(GetResText(kTextOk), this);
  cbOk->setObjectName(QStringLiteral("cbOk"));
  cbOk->setGeometry(16, 150, 80, 26);
  cbCancel = new QPushButton(GetResText(kTextCancel), this);
  cbCancel->setObjectName(QStringLiteral("cbCancel"));
  cbCancel->setGeometry(110, 150, 80, 26);
  setFixedSize(240, 188);
  ApplyUiFont(ed_, this);
  connect(cbOk, &QPushButton::clicked, this, [this] { cbOk_Click(); });
  connect(cbCancel, &QPushButton::clicked, this, [this] { cbCancel_Click(); });
  // The shared place of the force dialogs, pulled into the main window.
  MonitorState& m = ed_.monitor;
  // The place is worked out in twips in the shared monitor state, and the next line moves the
  // dialog to what stands there, in pixels.
  PlaceForceDialog(m.sngForceDlgLeft, m.sngForceDlgTop, float(twips::FromPixels(width())), mainInnerWidth);
  move(twips::ToPixels(int(m.sngForceDlgLeft)), twips::ToPixels(int(m.sngForceDlgTop)));
  // The text "On" ticks the first choice; another text ticks the second.
  optForce[onOffStatusNow == QLatin1String("On") ? 0 : 1]->setChecked(true);
}

// Turns the ticked choice into a force action and posts it for the device. If no button is ticked,
// option 2 is used. The action is kept in posted.
void frmSetting_ContactHMI::cbOk_Click() {
  int option = 2;
  for (int i = 0; i < 4; ++i)
    if (optForce[size_t(i)]->isChecked()) option = i;
  posted = ForceDialogAction(option);
  // The input's force bit from its device text.
  int16_t number = 0, base = 0;
  DeviceToBitArea(device_, number, base);
  // The bit number is the offset plus eight for each unit of base: number 3 with base 2 gives 19.
  PostForceWrite(ed_, posted, int16_t(number + 8 * base), device_, kPosterIoPanel);
  accept();
}

// Resets posted, so a cancelled dialog reports no action.
void frmSetting_ContactHMI::cbCancel_Click() {
  posted = ForceAction::None;
  reject();
}

// --- Load and close ----------------------------------------------------------------

frmSimpHMI::frmSimpHMI(Editor& ed, PanelHost* host, QWidget* parent)
    : QMainWindow(parent, Qt::Window), ed_(ed), host_(host) {
  setObjectName(QStringLiteral("frmSimpHMI"));
  // The window deletes itself once a close is accepted, so a pointer to it must not be used after
  // that.
  setAttribute(Qt::WA_DeleteOnClose);
  // Form_Load has to come last: it looks the menu items up by name and lays the points out in the
  // frames made here.
  BuildControls();
  BuildMenus();
  Form_Load();
}

// Form_Unload clears blnSimpHmiLoaded, so after a normal close it isn't run a second time. The
// argument false suppresses the message about settings that could not be stored.
frmSimpHMI::~frmSimpHMI() {
  // A window destroyed without its close (the program ends) still gives
  // back what it marked.
  if (ed_.project.blnSimpHmiLoaded) Form_Unload(false);
}

// Items and menus are found by object name instead of through members, so a name used here must
// match the one given in BuildMenus; an unknown name gives null.
QAction* frmSimpHMI::Item(const QString& name) const { return findChild<QAction*>(name); }
QMenu* frmSimpHMI::Menu(const QString& name) const { return findChild<QMenu*>(name); }

// Creates the widgets and timers, then connects them. The captions that depend on the language
// stay empty until ApplyTexts runs.
void frmSimpHMI::BuildControls() {
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("client"));
  setCentralWidget(client_);
  const auto button = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text, client_);
    b->setObjectName(QLatin1String(name));
    return b;
  };
  cmdSim_ = button("cmdSim", QString());
  cmdDisconnect_ = button("cmdDisconnect", QString());
  cmdPlcRun_ = button("cmdPlcRun", QStringLiteral("\u25B6"));
  cmdPlcStop_ = button("cmdPlcStop", QStringLiteral("\u25A0"));
  chkNickname_ = new QCheckBox(client_);
  chkNickname_->setObjectName(QStringLiteral("chkNickname"));
  fraInput_ = new HmiPointFrame(QStringLiteral("fraInput"), QString(), client_);
  fraOutput_ = new HmiPointFrame(QStringLiteral("fraOutput"), QString(), client_);
  hscroll_ = new QScrollBar(Qt::Horizontal, client_);
  hscroll_->setObjectName(QStringLiteral("HScroll1"));
  vscroll_ = new QScrollBar(Qt::Vertical, client_);
  vscroll_->setObjectName(QStringLiteral("VScroll1"));
  cmdVH_ = new QPushButton(client_);
  cmdVH_->setObjectName(QStringLiteral("cmdVH"));
  // The bars and the corner button stay hidden until ArrangeScrollBars finds that they are needed.
  hscroll_->hide();
  vscroll_->hide();
  cmdVH_->hide();
  txtNote_ = new QTextEdit(client_);
  txtNote_->setObjectName(QStringLiteral("txtNote"));
  txtNote_->setReadOnly(true);
  Timer1_ = new QTimer(this);
  Timer1_->setObjectName(QStringLiteral("Timer1"));
  Timer1_->setInterval(kCycleMs);
  Timer2_ = new QTimer(this);
  Timer2_->setObjectName(QStringLiteral("Timer2"));
  // Fires once, 10 seconds after it is started, to take the note away if no click has done so.
  Timer2_->setSingleShot(true);
  Timer2_->setInterval(kNoteMs);

  connect(cmdSim_, &QPushButton::clicked, this, [this] { cmdSim_Click(); });
  connect(cmdDisconnect_, &QPushButton::clicked, this, [this] { cmdDisconnect_Click(); });
  connect(cmdPlcRun_, &QPushButton::clicked, this, [this] { cmdPlcRun_Click(); });
  connect(cmdPlcStop_, &QPushButton::clicked, this, [this] { cmdPlcStop_Click(); });
  // clicked doesn't fire on setChecked, so code that ticks the box has to call chkNickname_Click
  // itself when it wants the new layout.
  connect(chkNickname_, &QCheckBox::clicked, this, [this] { chkNickname_Click(); });
  connect(hscroll_, &QScrollBar::valueChanged, this, [this](int v) { HScroll1_Change(v); });
  connect(vscroll_, &QScrollBar::valueChanged, this, [this](int v) { VScroll1_Change(v); });
  // activeWindow is null while no window of this program has the focus; the tick learns that as
  // appActive.
  connect(Timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(QApplication::activeWindow() != nullptr); });
  connect(Timer2_, &QTimer::timeout, this, [this] { HideNote(); });
  connect(fraInput_, &HmiPointFrame::pointPressed, this, [this](int p, Qt::MouseButton b) { InputMouseDown(p, b); });
  connect(fraInput_, &HmiPointFrame::pointReleased, this, [this](int p, Qt::MouseButton) { InputMouseUp(p); });
  connect(fraInput_, &HmiPointFrame::pointClicked, this, [this](int p) { InputClick(p); });
  connect(fraInput_, &HmiPointFrame::pointDoubleClicked, this, [this](int p) { InputDblClick(p); });
  connect(fraOutput_, &HmiPointFrame::pointPressed, this, [this](int p, Qt::MouseButton b) { OutputMouseDown(p, b); });
  connect(fraOutput_, &HmiPointFrame::pointClicked, this, [this](int p) { OutputClick(p); });
  connect(fraInput_, &HmiPointFrame::framePressed, this, [this](Qt::MouseButton b) {
    HideNote();
    // The size menus are offered on the frame's free area just while the simulation is stopped;
    // cmdSim_Click disables them for the run.
    if (b == Qt::RightButton && !SimHmiRunning(ed_)) Popup(Menu(QStringLiteral("mnuHmiInput")), QCursor::pos());
  });
  connect(fraOutput_, &HmiPointFrame::framePressed, this, [this](Qt::MouseButton b) {
    HideNote();
    if (b == Qt::RightButton && !SimHmiRunning(ed_)) Popup(Menu(QStringLiteral("mnuHmiOutput")), QCursor::pos());
  });
}

namespace {

// The texts of the menus, items and buttons: what comes before, the text's
// number and what follows (the sizes, the latch and pulse modes and the
// point names keep their own words).
struct HmiText {
  const char* name;
  const char* before;
  int text;
  const char* after;
};
// The tables are matched to menus and items by object name. A new entry with a language text needs
// a row here, or ApplyTexts leaves its caption as BuildMenus set it.
constexpr HmiText kHmiMenuTexts[] = {
    {"mnuFile", "", kTextFileMenu, ""},           {"mnuSetup", "", kTextSetup, ""},
    {"mnuHmiInput", "", kTextInputNumber, ""},    {"mnuHmiOutput", "", kTextOutputNumber, ""},
    {"mnuDefaultInput", "", kTextDefaultInput, ""}, {"mnuConnect", "", kTextCommunicationMenu, ""},
};
constexpr HmiText kHmiItemTexts[] = {
    {"mnuFileOpen", "", kTextOpenMenu, ""},
    {"mnuFileSave", "", kTextSaveMenu, "..."},
    {"mnuExit", "", kTextExitMenu, ""},
    {"mnuViewNickname", "", kTextShowNickname, ""},
    {"mnuDefaultInputNonForce", " ", kTextExternal, ""},
    {"mnuSim", "", kTextSimulate, "(&S)"},
    {"mnuStop", "", kTextStopSimulate, "(&T)"},
    {"mnuPlcRun", "", kTextPlcRunDash, ""},
    {"mnuPlcStop", "", kTextPlcStopDash, ""},
    {"mnuHmiInputNonForce", " ", kTextExternal, ""},
    {"mnuHmiEnableCoilY1", "", kTextEnableCoilY, ""},
};

QString HmiTextOf(const HmiText& t) {
  return QString::fromLatin1(t.before) + GetResText(t.text) + QString::fromLatin1(t.after);
}

}  // namespace

// Runs at load and again on a language change, so it may set captions but must not touch the state
// of the window. A name without a menu or item is skipped.
void frmSimpHMI::ApplyTexts() {
  setWindowTitle(GetResText(kTextInputOutputSimulationBox));
  for (const HmiText& t : kHmiMenuTexts)
    if (QMenu* m = Menu(QString::fromLatin1(t.name))) m->setTitle(HmiTextOf(t));
  for (const HmiText& t : kHmiItemTexts)
    if (QAction* a = Item(QString::fromLatin1(t.name))) a->setText(HmiTextOf(t));
  cmdSim_->setText(GetResText(kTextSimulate) + QStringLiteral("(&S)"));
  cmdDisconnect_->setText(GetResText(kTextStopSimulate) + QStringLiteral("(&T)"));
  cmdPlcRun_->setToolTip(GetResText(kTextPlcRunDash));
  cmdPlcStop_->setToolTip(GetResText(kTextPlcStopDash));
  chkNickname_->setText(GetResText(kTextNickname) + QStringLiteral("(&N)"));
  fraInput_->SetCaption(GetResText(kTextInput));
  fraOutput_->SetCaption(GetResText(kTextOutput));
  txtNote_->setPlainText(GetResText(kTextIoBoxNote));
}

void frmSimpHMI::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

// Builds the menu bar and the two pop-ups for points. Captions given as an empty string are filled
// in by ApplyTexts, which Form_Load calls afterwards.
void frmSimpHMI::BuildMenus() {
  const auto menu = [](QWidget* parent, const char* name) {
    auto* m = new QMenu(parent);
    m->setObjectName(QLatin1String(name));
    return m;
  };
  const auto item = [this](QMenu* m, const QString& name, const QString& caption, std::function<void()> f) {
    QAction* a = m->addAction(caption);
    a->setObjectName(name);
    // An item without a function stays unconnected; the headings of the point pop-ups are made
    // that way.
    if (f) connect(a, &QAction::triggered, this, [f] { f(); });
    return a;
  };
  QMenu* file = menu(this, "mnuFile");
  item(file, QStringLiteral("mnuFileOpen"), QString(), [this] { mnuFileOpen_Click(); });
  item(file, QStringLiteral("mnuFileSave"), QString(), [this] { mnuFileSave_Click(); });
  file->addSeparator();
  item(file, QStringLiteral("mnuExit"), QString(), [this] { close(); });
  menuBar()->addMenu(file);

  QMenu* setup = menu(this, "mnuSetup");
  QMenu* input = menu(setup, "mnuHmiInput");
  QMenu* output = menu(setup, "mnuHmiOutput");
  for (const char* n : kSizes) {
    const int16_t size = int16_t(QByteArray(n).toInt());
    item(input, QStringLiteral("mnuHmiInput") + QLatin1String(n), QLatin1String(n), [this, size] {
      // The layout methods take the count by reference and may write to it, so they get a copy and
      // the captured size stays constant.
      int16_t c = size;
      LayoutX(c);
    });
    item(output, QStringLiteral("mnuHmiOutput") + QLatin1String(n), QLatin1String(n), [this, size] {
      int16_t c = size;
      LayoutY(c);
    });
  }
  setup->addMenu(input);
  setup->addMenu(output);
  // Goes through the check box so that both switches agree: setChecked alone would not run the
  // handler, and the handler then sets this item's own mark.
  QAction* nick = item(setup, QStringLiteral("mnuViewNickname"), QString(), [this] {
    chkNickname_->setChecked(!blnShowNickname_);
    chkNickname_Click();
  });
  nick->setCheckable(true);
  QMenu* def = menu(setup, "mnuDefaultInput");
  // The position in this list is the mode number handed to mnuDefaultInput_Click, and
  // UpdateDefaultInputChecks repeats the same order. Reordering one without the other would tick
  // the wrong item.
  const QStringList names = {QStringLiteral("mnuDefaultInputNonForce"), QStringLiteral("mnuDefaultInputLA"),
                             QStringLiteral("mnuDefaultInputLB"), QStringLiteral("mnuDefaultInputPA"),
                             QStringLiteral("mnuDefaultInputPB")};
  const QStringList captions = {QString(), QStringLiteral("Latch A"),
                                QStringLiteral("Latch B"), QStringLiteral("Pulse A"), QStringLiteral("Pulse B")};
  for (int i = 0; i < names.size(); ++i)
    item(def, names[i], captions[i], [this, i] { mnuDefaultInput_Click(i); })->setCheckable(true);
  setup->addMenu(def);
  menuBar()->addMenu(setup);

  // From here on this local name hides QObject::connect, so items in the rest of the method are
  // connected through the item lambda, defined above it.
  QMenu* connect = menu(this, "mnuConnect");
  item(connect, QStringLiteral("mnuSim"), QString(), [this] { cmdSim_Click(); });
  // The menu's Stop does what the Stop button does.
  item(connect, QStringLiteral("mnuStop"), QString(), [this] {
    if (cmdDisconnect_->isEnabled()) cmdDisconnect_Click();
  });
  connect->addSeparator();
  item(connect, QStringLiteral("mnuPlcRun"), QString(), [this] { cmdPlcRun_Click(); })
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  item(connect, QStringLiteral("mnuPlcStop"), QString(), [this] { cmdPlcStop_Click(); })
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  menuBar()->addMenu(connect);

  // The point pop-ups.
  mnuHmiInputMode_ = menu(this, "mnuHmiInputMode");
  // A heading: its text becomes the name of the clicked point before the menu is shown.
  item(mnuHmiInputMode_, QStringLiteral("mnuHmiCoilXName"), QString(), {});
  mnuHmiInputMode_->addSeparator();
  // As with the default modes, the position in the list is the mode passed to SetInputMode.
  const QStringList modeNames = {QStringLiteral("mnuHmiInputNonForce"), QStringLiteral("mnuHmiInputLA"),
                                 QStringLiteral("mnuHmiInputLB"), QStringLiteral("mnuHmiInputPA"),
                                 QStringLiteral("mnuHmiInputPB")};
  const QStringList modeCaptions = {QString(), QStringLiteral(" Latch A"),
                                    QStringLiteral(" Latch B"), QStringLiteral(" Push A"), QStringLiteral(" Push B")};
  for (int i = 0; i < modeNames.size(); ++i)
    item(mnuHmiInputMode_, modeNames[i], modeCaptions[i], [this, i] { SetInputMode(i); });
  mnuHmiForceOutput_ = menu(this, "mnuHmiForceOutput");
  item(mnuHmiForceOutput_, QStringLiteral("mnuHmiCoilYName"), QString(), {});
  mnuHmiForceOutput_->addSeparator();
  item(mnuHmiForceOutput_, QStringLiteral("mnuHmiEnableCoilY1"), QString(),
       [this] { mnuHmiEnableCoilY1_Click(); });
}

// Brings the window to its stopped state. Setup comes first (texts, place, panel file, suggested
// counts), then the layout that uses it, and last the note and the buttons.
void frmSimpHMI::Form_Load() {
  sngTwipsPerPixelX_ = twips::PerPixel;
  // While this is set, chkNickname_Click returns at once, so a nickname switch restored from a
  // file causes no layout and no change mark.
  blnLoading_ = true;
  blnShowNickname_ = false;
  ed_.project.blnSimpHmiLoaded = true;
  SetSimHmiRunning(ed_, false);
  ApplyTexts();
  resize(640, 480);
  // Kept in saved_ because Form_Unload passes it on when it stores the window's place.
  saved_ = ReadSavedPlace();
  setGeometry(RestoreWindowPlace(saved_, geometry(), MainInnerWidth(), MainInnerHeight()));
  ApplyUiFont(ed_, this);
  lngDefaultInput_ = StoredDefaultInput();
  UpdateDefaultInputChecks(LatchA);
  RebuildUsedComps(ed_);
  // The panel file beside the project.
  const QString beside = ProposedIobName(ed_.doc.strProjectFile);
  if (!beside.isEmpty() && QFileInfo::exists(beside)) {
    // Read before the layout, as the file can change the counts, the input modes and the nickname
    // switch.
    ReadIobFile(beside);
    chkNickname_->setChecked(blnShowNickname_);
    Item(QStringLiteral("mnuViewNickname"))->setChecked(blnShowNickname_);
  }
  auto& t = ed_.project.hmi;
  // A suggestion fills in for a count of 0; a count from the project or the file stands.
  if (t.intHmiInputCount == 0 && SuggestInputCount(ed_) > 0) t.intHmiInputCount = SuggestInputCount(ed_);
  if (t.intHmiOutputCount == 0 && SuggestOutputCount(ed_) > 0) t.intHmiOutputCount = SuggestOutputCount(ed_);
  // A count below 1 means keep the present one. LayoutX replaces the variable with the count it
  // used, so it has to be set to -1 again before LayoutY.
  int16_t keep = -1;
  LayoutX(keep);
  keep = -1;
  LayoutY(keep);
  ResetPointDisplay();
  PlaceButtonRow(120);
  // The note, centred, sized to its text, in front.
  const QFontMetrics fm(txtNote_->font());
  const QSize inner = InnerSize();
  // Never wider than the inner area: a longer line wraps.
  const QRect wrapped =
      fm.boundingRect(QRect(0, 0, std::max(1, inner.width() - 16), 1 << 16), Qt::TextWordWrap, txtNote_->toPlainText());
  // Adds back the 16 pixels held off before wrapping: in an inner width of 640 the text wraps at
  // 624, so the note still fits.
  const QSize text = wrapped.size() + QSize(16, 16);
  txtNote_->setGeometry(std::max(0, (inner.width() - text.width()) / 2), std::max(0, (inner.height() - text.height()) / 2),
                        std::min(text.width(), inner.width()), std::min(text.height(), inner.height()));
  // The frames are siblings of the note and would otherwise cover it.
  txtNote_->raise();
  txtNote_->show();
  Timer2_->start();
  cmdSim_->setEnabled(true);
  cmdDisconnect_->setEnabled(false);
  cmdPlcRun_->setEnabled(true);
  cmdPlcStop_->setEnabled(true);
  blnSetupChanged_ = false;
  blnLoading_ = false;
}

// Asks what has to be asked before closing and returns false when the window should stay: first
// about unsaved setup, then about a running simulation, then about forces left in the PLC.
bool frmSimpHMI::Form_QueryUnload() {
  if (blnSetupChanged_) {
    const int a = ShowMessage(GetResText(kTextSetupChangedSave), msgbox::YesNoCancel | msgbox::Exclamation, windowTitle());
    if (a == msgbox::Cancel) return false;
    if (a == msgbox::Yes) {
      // A save that did not happen keeps the window open with its setup.
      mnuFileSave_Click();
      if (blnSetupChanged_) return false;
    } else {
      // The answer No gives the changes up, so a close that is cancelled at the next question
      // doesn't ask about them again.
      blnSetupChanged_ = false;
    }
  }
  if (SimHmiRunning(ed_)) {
    if (ShowMessage(GetResText(kTextSureExit), msgbox::OKCancel, windowTitle()) != msgbox::OK) return false;
  }
  AskForcesLeft();
  // Stopped after the last question, so a close that was cancelled leaves the cycle running.
  Timer1_->stop();
  return true;
}

// Ends a running simulation before clearing the running flag, since the flag decides whether
// StopSimulation is called here at all.
void frmSimpHMI::Form_Unload(bool sayUnsaved) {
  if (SimHmiRunning(ed_)) StopSimulation(ed_, s_);
  SetSimHmiRunning(ed_, false);
  QString why;
  // The place is stored from the normal window state; the geometry of a maximized or minimized
  // window would be no use as the place to restore.
  if (!isMaximized() && !isMinimized() && !StoreWindowPlace(saved_, geometry(), &why) && sayUnsaved)
    SayUnsavedSettings(ed_, why, nullptr, SettingsWrite::Own);
  ed_.project.blnSimpHmiLoaded = false;
  s_.blnInMonitorList = false;
}

// Form_Unload runs before the event is accepted, while the window and its state still exist.
void frmSimpHMI::closeEvent(QCloseEvent* e) {
  if (!Form_QueryUnload()) {
    e->ignore();
    return;
  }
  Form_Unload();
  e->accept();
}

void frmSimpHMI::AskForcesLeft() {
  // The forces a failed read left in the PLC: offered for clearing now that
  // the user acts again.
  if (!s_.blnForcesLeft || SimHmiRunning(ed_)) return;
  if (ShowMessage(GetResText(kTextClearForcesLeft), msgbox::YesNo | msgbox::Question, windowTitle()) != msgbox::Yes)
    return;
  // With no monitoring under way the host is asked to start first, because StopSimulation follows
  // directly.
  if (host_ && !ed_.monitorRun.blnMonitorRunning) host_->SimpHmiStart();
  StopSimulation(ed_, s_);
}

// --- Run cycle ------------------------------------------------------------------------

void frmSimpHMI::cmdSim_Click() {
  // Filled in by StartSimulation; the two PLC buttons are then set to match, so that just the
  // opposite action is on offer.
  bool plcRuns = false;
  if (StartSimulation(ed_, host_, s_, plcRuns) != StartResult::Started) return;
  cmdPlcRun_->setEnabled(!plcRuns);
  cmdPlcStop_->setEnabled(plcRuns);
  cmdSim_->setEnabled(false);
  // The number of points is fixed during a run: both size menus are disabled until StoppedLook
  // enables them again.
  Menu(QStringLiteral("mnuHmiInput"))->setEnabled(false);
  Menu(QStringLiteral("mnuHmiOutput"))->setEnabled(false);
  cmdDisconnect_->setEnabled(true);
  auto& in = fraInput_->Points();
  // The loop is bounded by the project's count and by the looks present, as the count can change
  // before the next layout resizes the looks.
  for (int p = 0; p < Inputs(ed_) && size_t(p) < in.size(); ++p) {
    in[size_t(p)].cellFill = kWhite;
    in[size_t(p)].numberColor = kBlack;
  }
  auto& out = fraOutput_->Points();
  for (int p = 0; p < Outputs(ed_) && size_t(p) < out.size(); ++p) out[size_t(p)].numberColor = kBlack;
  // Draws all points once whether marked or not; after this the timer repaints changes alone.
  RedrawChangedPoints(true);
  Timer1_->start();
}

// Undoes what cmdSim_Click did to the window, but leaves the PLC Run and Stop buttons as they are.
// It doesn't end the simulation itself; callers do that first or have found it ended.
void frmSimpHMI::StoppedLook() {
  Timer1_->stop();
  cmdDisconnect_->setEnabled(false);
  cmdSim_->setEnabled(true);
  Menu(QStringLiteral("mnuHmiInput"))->setEnabled(true);
  Menu(QStringLiteral("mnuHmiOutput"))->setEnabled(true);
  ResetPointDisplay();
}

// One tick of the run. CycleTick says whether the simulation goes on and reports a failed read
// separately. While the program is in the background the repainting is skipped, and with it the
// clearing of the change marks.
void frmSimpHMI::Timer1_Timer(bool appActive) {
  bool readFailed = false;
  const bool running = CycleTick(ed_, s_, appActive, readFailed);
  if (appActive && running) RedrawChangedPoints(false);
  if (running) return;
  // Comes before the message below: it stops the timer, which would otherwise go on ticking while
  // the message box waits.
  StoppedLook();
  if (readFailed && s_.blnForcesLeft) {
    // The link error is shown by the transaction; the panel's forces are
    // still in the PLC, and Stop is at hand to release them already while
    // the message that says so is read.
    cmdDisconnect_->setEnabled(true);
    ShowMessage(GetResText(kTextForcesLeft), msgbox::OKOnly | msgbox::Exclamation, windowTitle());
  }
}

// Stops the run, and also serves to release forces left behind when the run has already ended.
void frmSimpHMI::cmdDisconnect_Click() {
  // After a failed read the link is made usable again first.
  if (!SimHmiRunning(ed_) && host_ && !ed_.monitorRun.blnMonitorRunning) host_->SimpHmiStart();
  StopSimulation(ed_, s_);
  StoppedLook();
  // Forces still left after the attempt keep the button enabled, so the user can try again.
  if (s_.blnForcesLeft) cmdDisconnect_->setEnabled(true);
}

void frmSimpHMI::cmdPlcRun_Click() {
  if (host_) host_->Communication(QStringLiteral("RunPLC"));
  cmdPlcStop_->setEnabled(true);
  cmdPlcRun_->setEnabled(false);
}

void frmSimpHMI::cmdPlcStop_Click() {
  if (host_) host_->Communication(QStringLiteral("StopPLC"));
  cmdPlcRun_->setEnabled(true);
  cmdPlcStop_->setEnabled(false);
}

// Repaints the marked points, or all of them on request, and clears the marks of the points in
// use. It does nothing while stopped, where ResetPointDisplay gives the points their look.
void frmSimpHMI::RedrawChangedPoints(bool all) {
  if (!SimHmiRunning(ed_)) return;
  for (int p = 0; p < Inputs(ed_); ++p) {
    if (s_.blnHmiInputChanged[size_t(p)] || all) {
      ShowInputLamp(p);
      ShowInputForceMark(p);
    }
    s_.blnHmiInputChanged[size_t(p)] = false;
  }
  for (int p = 0; p < Outputs(ed_); ++p) {
    if (s_.blnHmiOutputChanged[size_t(p)] || all) {
      ShowOutputLampImage(p);
      ShowOutputForceMark(p);
    }
    s_.blnHmiOutputChanged[size_t(p)] = false;
  }
}

// --- Point drawing ---------------------------------------------------------------

void frmSimpHMI::ShowInputLamp(int p) {
  // The point is checked against the looks actually present, not against the project's count, so a
  // call for a point that has no look is ignored. The other drawing methods do the same.
  auto& pts = fraInput_->Points();
  if (p < 0 || size_t(p) >= pts.size()) return;
  const bool on = s_.blnHmiInputOn[size_t(p)];
  pts[size_t(p)].lampFill = on ? kRed : kWhite;
  pts[size_t(p)].lampBorder = on ? kRed : kGreyText;
  fraInput_->update();
}

// The key is the fill of the cell: grey while KeyActuated says so for the input's mode and state,
// white otherwise. The lamp is drawn separately by ShowInputLamp.
void frmSimpHMI::ShowInputKey(int p) {
  auto& pts = fraInput_->Points();
  if (p < 0 || size_t(p) >= pts.size()) return;
  pts[size_t(p)].cellFill =
      KeyActuated(ed_.project.hmi.lngHmiInputMode[size_t(p)], s_.blnHmiInputOn[size_t(p)]) ? kGreyText : kWhite;
  fraInput_->update();
}

// A red number marks a forced input. The mark is read from the editor's force flags, whereas
// outputs have their own record in s_.
void frmSimpHMI::ShowInputForceMark(int p) {
  auto& pts = fraInput_->Points();
  if (p < 0 || size_t(p) >= pts.size()) return;
  pts[size_t(p)].numberColor = IsForceFlagSet(ed_, InputForceBit(p)) ? kRed : kBlack;
  fraInput_->update();
}

void frmSimpHMI::ShowOutputForceMark(int p) {
  auto& pts = fraOutput_->Points();
  if (p < 0 || size_t(p) >= pts.size()) return;
  pts[size_t(p)].numberColor = s_.blnHmiOutputForced[size_t(p)] ? kRed : kBlack;
  fraOutput_->update();
}

// The lamp shows lit only during a run, so an on state remembered from the last run isn't shown
// after it.
void frmSimpHMI::ShowOutputLampImage(int p) {
  auto& pts = fraOutput_->Points();
  if (p < 0 || size_t(p) >= pts.size()) return;
  pts[size_t(p)].picture = SimHmiRunning(ed_) && s_.blnHmiOutputOn[size_t(p)] ? kPicLampOn : kPicLampOff;
  fraOutput_->update();
}

// Sets the picture of the input mode and both texts. A mode outside LatchA to PushB, such as
// NonForce, has picture 0.
void frmSimpHMI::DrawInputLabels(int p) {
  auto& pts = fraInput_->Points();
  if (p < 0 || size_t(p) >= pts.size()) return;
  const int32_t mode = ed_.project.hmi.lngHmiInputMode[size_t(p)];
  pts[size_t(p)].picture = mode >= LatchA && mode <= PushB ? int(mode) : 0;
  const PointTexts t = InputTexts(ed_, p, blnShowNickname_);
  pts[size_t(p)].number = t.number;
  pts[size_t(p)].nickname = t.nickname;
  fraInput_->update();
}

// Leaves the picture alone, because for an output that is the lamp and not a mode.
void frmSimpHMI::DrawOutputLabels(int p) {
  auto& pts = fraOutput_->Points();
  if (p < 0 || size_t(p) >= pts.size()) return;
  const PointTexts t = OutputTexts(ed_, p, blnShowNickname_);
  pts[size_t(p)].number = t.number;
  pts[size_t(p)].nickname = t.nickname;
  fraOutput_->update();
}

// Gives the points in use their stopped look: black numbers, white cells, lamps off, fresh labels.
// It changes the looks and not the on states in s_.
void frmSimpHMI::ResetPointDisplay() {
  auto& in = fraInput_->Points();
  for (int p = 0; p < Inputs(ed_) && size_t(p) < in.size(); ++p) {
    in[size_t(p)].numberColor = kBlack;
    in[size_t(p)].cellFill = kWhite;
    in[size_t(p)].lampFill = kWhite;
    in[size_t(p)].lampBorder = kGreyText;
    DrawInputLabels(p);
  }
  auto& out = fraOutput_->Points();
  for (int p = 0; p < Outputs(ed_) && size_t(p) < out.size(); ++p) {
    out[size_t(p)].numberColor = kBlack;
    out[size_t(p)].picture = kPicLampOff;
    DrawOutputLabels(p);
  }
  fraInput_->update();
  fraOutput_->update();
}

// Moves the highlight to an input while stopped. The old highlight is found through intSelInput_
// and intSelOutput_, so callers must store the new number after this call; storing it before would
// leave the old point highlighted.
void frmSimpHMI::SelectInputPoint(int p) {
  if (SimHmiRunning(ed_)) return;
  auto& in = fraInput_->Points();
  auto& out = fraOutput_->Points();
  // Inputs and outputs share one selection: choosing an input also takes the highlight off the
  // output. Lamp off is the right picture here, as the method has returned already if a run is on.
  if (intSelOutput_ < Outputs(ed_) && size_t(intSelOutput_) < out.size()) out[size_t(intSelOutput_)].picture = kPicLampOff;
  if (intSelInput_ < Inputs(ed_) && size_t(intSelInput_) < in.size()) {
    in[size_t(intSelInput_)].cellFill = kWhite;
    DrawInputLabels(intSelInput_);
  }
  if (p >= 0 && size_t(p) < in.size()) {
    in[size_t(p)].cellFill = kSelectedInputFill;
    in[size_t(p)].numberColor = kBlack;
  }
  fraInput_->update();
  fraOutput_->update();
}

// The counterpart for outputs, with the same rule that the selected number is stored after the
// call. An output shows its selection by a different picture instead of a cell colour.
void frmSimpHMI::SelectOutputPoint(int p) {
  if (SimHmiRunning(ed_)) return;
  auto& in = fraInput_->Points();
  auto& out = fraOutput_->Points();
  if (intSelInput_ < Inputs(ed_) && size_t(intSelInput_) < in.size()) in[size_t(intSelInput_)].cellFill = kWhite;
  if (intSelOutput_ < Outputs(ed_) && size_t(intSelOutput_) < out.size()) out[size_t(intSelOutput_)].picture = kPicLampOff;
  if (p >= 0 && size_t(p) < out.size()) out[size_t(p)].picture = kPicOutputSelected;
  fraInput_->update();
  fraOutput_->update();
}

// --- Layout ------------------------------------------------------------------------------

void frmSimpHMI::LayoutX(int16_t& count) {
  // Lays out the inputs for the given count. Below 1 it keeps the stored count and returns it in
  // count; otherwise the count is stored, and a difference marks the setup as changed: 16 with 8
  // stored sets the mark, 8 does not.
  auto& t = ed_.project.hmi;
  if (count < 1) {
    count = t.intHmiInputCount;
  } else {
    if (count != t.intHmiInputCount) blnSetupChanged_ = true;
    t.intHmiInputCount = count;
  }
  const int n = std::clamp<int>(count, 0, kPoints - 1);
  gridX_ = GridFor(n, blnShowNickname_);
  auto& pts = fraInput_->Points();
  // All looks start afresh, so lamps, force marks and a selection are lost; that is why a running
  // simulation repaints everything at the end.
  pts.assign(size_t(n), HmiPointLook{});
  for (int p = 0; p < n; ++p) {
    HmiPointLook& l = pts[size_t(p)];
    // Writes to the same element as l. The reference stays valid because the vector isn't resized
    // inside the loop.
    DrawInputLabels(p);
    if (gridX_.rows == 0) continue;  // a count that is no panel size places nothing
    const InputPlaces pl = InputPointPlaces(gridX_, p, blnShowNickname_, sngTwipsPerPixelX_);
    l.cell = pl.cell;
    l.lamp = pl.lamp;
    l.pictureRect = QRect(pl.picture, QSize(240, 240));
    l.numberRect = pl.number;
    l.nicknameRect = pl.nickname;
    l.nicknameVisible = blnShowNickname_;
    l.visible = true;
  }
  fraInput_->SetPlaceTwips(QRect(kFrameLeft, kInputFrameTop, gridX_.frameWidth, gridX_.frameHeight));
  // The output frame follows the input frame.
  QRect out = fraOutput_->PlaceTwips();
  fraOutput_->SetPlaceTwips(QRect(kFrameLeft, OutputFrameTop(fraInput_->PlaceTwips()), out.width(), out.height()));
  // The window is fitted first, since the scroll bars are planned from the size it ends up with.
  FitWindowToFrames();
  ArrangeScrollBars();
  if (SimHmiRunning(ed_)) RedrawChangedPoints(true);
}

void frmSimpHMI::LayoutY(int16_t& count) {
  // Works like LayoutX with the same meaning of count, for the outputs. The frame's top is derived
  // from the input frame, so when both change, LayoutX has to run first.
  auto& t = ed_.project.hmi;
  if (count < 1) {
    count = t.intHmiOutputCount;
  } else {
    if (count != t.intHmiOutputCount) blnSetupChanged_ = true;
    t.intHmiOutputCount = count;
  }
  const int n = std::clamp<int>(count, 0, kPoints - 1);
  gridY_ = GridFor(n, blnShowNickname_);
  auto& pts = fraOutput_->Points();
  pts.assign(size_t(n), HmiPointLook{});
  for (int p = 0; p < n; ++p) {
    HmiPointLook& l = pts[size_t(p)];
    l.picture = kPicLampOff;
    DrawOutputLabels(p);
    if (gridY_.rows == 0) continue;
    const OutputPlaces pl = OutputPointPlaces(gridY_, p, blnShowNickname_);
    l.numberRect = pl.number;
    l.nicknameRect = pl.nickname;
    l.pictureRect = pl.picture;
    l.lampRect = pl.lamp;
    l.numberLeftAligned = pl.numberLeftAligned;
    l.nicknameVisible = blnShowNickname_;
    l.nicknameBackground = true;
    l.visible = true;
  }
  fraOutput_->SetPlaceTwips(
      QRect(kFrameLeft, OutputFrameTop(fraInput_->PlaceTwips()), gridY_.frameWidth, gridY_.frameHeight));
  FitWindowToFrames();
  ArrangeScrollBars();
  if (SimHmiRunning(ed_)) RedrawChangedPoints(true);
}

// Measures the parent window, or the screen when there is no parent, with 1024 pixels if no screen
// is known either. The result is in twips.
int frmSimpHMI::MainInnerWidth() const {
  if (QWidget* p = parentWidget()) return twips::FromPixels(p->width());
  return twips::FromPixels(screen() ? screen()->availableGeometry().width() : 1024);
}

int frmSimpHMI::MainInnerHeight() const {
  if (QWidget* p = parentWidget()) return twips::FromPixels(p->height());
  return twips::FromPixels(screen() ? screen()->availableGeometry().height() : 768);
}

QSize frmSimpHMI::InnerSize() const {
  // The window less its menu bar, measured from the window's own size: the
  // inner area follows a resize only when the layout next runs (and not at
  // all before the window is first shown).
  const int bar = menuBar()->isVisible() ? menuBar()->height() : menuBar()->sizeHint().height();
  return QSize(width(), std::max(0, height() - bar));
}

// Collects the window, its inner area and the screen in twips, the unit in which the iopanel
// functions plan.
WindowMetrics frmSimpHMI::Metrics() const {
  WindowMetrics m;
  const QRect g = geometry();
  m.left = twips::FromPixels(g.left());
  m.top = twips::FromPixels(g.top());
  m.width = twips::FromPixels(g.width());
  m.height = twips::FromPixels(g.height());
  const QSize inner = InnerSize();
  m.innerWidth = twips::FromPixels(inner.width());
  m.innerHeight = twips::FromPixels(inner.height());
  const QRect s = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  m.screenWidth = twips::FromPixels(s.width());
  m.screenHeight = twips::FromPixels(s.height());
  // The right end of the button row and a margin of 120: 4080 + 1800 + 120 = 6000 twips.
  m.contentWidth = kNicknameLeft + kNicknameWidth + 120;
  return m;
}

// Lets the iopanel function of the same name work out the fit and then applies it; the qualified
// name is needed because this method hides that function. A maximized window is set back to normal
// before it gets its new geometry.
void frmSimpHMI::FitWindowToFrames() {
  const WindowMetrics m = Metrics();
  const WindowFit f = iopanel::FitWindowToFrames(fraInput_->PlaceTwips(), fraOutput_->PlaceTwips(), m);
  if (f.maximise) {
    showMaximized();
    return;
  }
  if (isMaximized()) showNormal();
  setGeometry(twips::ToPixels(f.left), twips::ToPixels(f.top), twips::ToPixels(f.width), twips::ToPixels(f.height));
}

// Has the bars planned from the frames and the window and then applies the plan. It runs after
// each layout and each resize; a minimized window has no useful size and is skipped.
void frmSimpHMI::ArrangeScrollBars() {
  if (isMinimized()) return;
  const int ext = twips::FromPixels(vscroll_->sizeHint().width());
  const ScrollPlan plan = iopanel::ArrangeScrollBars(fraInput_->PlaceTwips(), fraOutput_->PlaceTwips(), Metrics(),
                                                      !isMaximized(), ext, gridX_.cellWidth, gridX_.cellHeight);
  // This resize can lead back into this method through resizeEvent.
  if (plan.newWindowHeight > 0) resize(width(), twips::ToPixels(plan.newWindowHeight));
  const auto apply = [](QScrollBar* bar, const ScrollBar& s) {
    bar->setVisible(s.visible);
    if (!s.visible) return;
    bar->setGeometry(PixelRect(s.place));
    // Lowering the maximum can pull the bar's value down, which fires valueChanged and so moves
    // the frames along.
    bar->setMaximum(s.max);
    bar->setPageStep(s.largeChange);
    bar->setSingleStep(s.smallChange);
    bar->raise();
  };
  apply(vscroll_, plan.v);
  apply(hscroll_, plan.h);
  cmdVH_->setVisible(plan.corner);
  // The corner button fills the rectangle where the two bars meet, as wide as the upright bar and
  // as high as the flat one.
  if (plan.corner)
    cmdVH_->setGeometry(PixelRect(QRect(plan.h.place.width(), plan.v.place.height(), plan.v.place.width(),
                                 plan.h.place.height())));
}

// Lefts and widths are in twips, top is the row's scrolled position. Metrics takes the end of the
// row from the check box constants, so a control added to the right of it must be counted there
// too.
void frmSimpHMI::PlaceButtonRow(int top) {
  const auto place = [top](QWidget* w, int left, int width) {
    w->setGeometry(PixelRect(QRect(left, top, width, kButtonHeight)));
  };
  place(cmdSim_, 120, 1200);
  place(cmdDisconnect_, 1440, 1200);
  place(cmdPlcRun_, 2760, 480);
  place(cmdPlcStop_, 3360, 480);
  place(chkNickname_, kNicknameLeft, kNicknameWidth);
}

// Moves the button row and both frames together. With the row at 120 the input frame starts at 120
// + 255 + 225 = 600 twips, and the output frame follows from it.
void frmSimpHMI::VScroll1_Change(int value) {
  const int top = ButtonRowTop(value);
  PlaceButtonRow(top);
  QRect in = fraInput_->PlaceTwips();
  in.moveTop(top + kButtonHeight + 225);
  fraInput_->SetPlaceTwips(in);
  QRect out = fraOutput_->PlaceTwips();
  out.moveTop(OutputFrameTop(in));
  fraOutput_->SetPlaceTwips(out);
}

// Shifts both frames left by the bar's value, so 300 puts their left edge at -300. The button row
// stays in place.
void frmSimpHMI::HScroll1_Change(int value) {
  QRect in = fraInput_->PlaceTwips();
  in.moveLeft(-value);
  fraInput_->SetPlaceTwips(in);
  QRect out = fraOutput_->PlaceTwips();
  out.moveLeft(-value);
  fraOutput_->SetPlaceTwips(out);
}

// Lays both frames out again, because the grid and the places in it depend on whether nicknames
// are shown. The switch is saved in the panel file, so using it counts as a change of setup.
void frmSimpHMI::chkNickname_Click() {
  if (blnLoading_) return;
  blnShowNickname_ = chkNickname_->isChecked();
  int16_t keep = -1;
  LayoutX(keep);
  keep = -1;
  LayoutY(keep);
  Item(QStringLiteral("mnuViewNickname"))->setChecked(blnShowNickname_);
  blnSetupChanged_ = true;
}

void frmSimpHMI::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  // The test of fraInput_ covers a resize that arrives before the controls exist.
  if (!isMinimized() && fraInput_) ArrangeScrollBars();
}

// Plain Escape goes through close, and so through the same questions as closing the window by
// other means.
void frmSimpHMI::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QMainWindow::keyPressEvent(e);
}

void frmSimpHMI::mousePressEvent(QMouseEvent* e) {
  HideNote();
  if (e->button() == Qt::RightButton) Popup(Menu(QStringLiteral("mnuSetup")), e->globalPosition().toPoint());
  QMainWindow::mousePressEvent(e);
}

void frmSimpHMI::HideNote() {
  if (txtNote_->isVisible()) txtNote_->hide();
}

void frmSimpHMI::Popup(QMenu* menu, const QPoint& globalPos) {
  if (!menu) return;
  // exec waits for the menu to close but keeps handling events, so timer ticks can run while a
  // menu is open.
  menu->exec(globalPos);
}

// --- Point actions -------------------------------------------------------------------

void frmSimpHMI::InputMouseDown(int p, Qt::MouseButton button) {
  // The left button works the key during a run; the right button offers the input's modes, running
  // or not.
  if (p < 0 || p >= Inputs(ed_)) return;
  if (button == Qt::LeftButton) {
    if (!SimHmiRunning(ed_)) return;
    // An input in mode NonForce has no key to press; a double click opens the force dialog for it
    // instead.
    if (ed_.project.hmi.lngHmiInputMode[size_t(p)] == NonForce) return;
    InputPress(ed_, s_, p);
    ShowInputKey(p);
    ShowInputLamp(p);
  } else if (button == Qt::RightButton) {
    SelectInputPoint(p);
    // Has to be set before the menu opens, as SetInputMode applies the chosen mode to this input.
    intSelInput_ = int16_t(p);
    Item(QStringLiteral("mnuHmiCoilXName"))->setText(OctalName("X", p));
    Popup(mnuHmiInputMode_, QCursor::pos());
  }
}

void frmSimpHMI::InputMouseUp(int p) {
  if (p < 0 || p >= Inputs(ed_) || !SimHmiRunning(ed_)) return;
  const int32_t mode = ed_.project.hmi.lngHmiInputMode[size_t(p)];
  // Push inputs alone react to the release; a latched input keeps the state its press gave it.
  if (mode != PushA && mode != PushB) return;
  InputRelease(ed_, s_, p);
  ShowInputKey(p);
  ShowInputLamp(p);
}

// While stopped a click selects the input, and the new number is stored after the old highlight is
// gone. The key itself is worked in InputMouseDown.
void frmSimpHMI::InputClick(int p) {
  if (p < 0 || p >= Inputs(ed_)) return;
  HideNote();
  if (!SimHmiRunning(ed_)) SelectInputPoint(p);
  Item(QStringLiteral("mnuHmiCoilXName"))->setText(OctalName("X", p));
  intSelInput_ = int16_t(p);
}

// Opens the force dialog during a run for an input in mode NonForce, the ones InputMouseDown
// ignores.
void frmSimpHMI::InputDblClick(int p) {
  if (p < 0 || p >= Inputs(ed_) || !SimHmiRunning(ed_)) return;
  if (ed_.project.hmi.lngHmiInputMode[size_t(p)] != NonForce) return;
  const QString device = OctalName("X", p);
  ed_.monitor.strForceComp = device;
  // The text is the opposite of the present state, so the dialog opens with the likely choice
  // ticked: an input that is on passes "Off", which ticks the second button.
  const QString status = s_.blnHmiInputOn[size_t(p)] ? QStringLiteral("Off") : QStringLiteral("On");
  frmSetting_ContactHMI dialog(ed_, device, status, float(MainInnerWidth()), this);
  dialog.exec();
  // The dialog is modal, so at this point the choice has been made and the mark is drawn from the
  // force flags as they now stand.
  ShowInputForceMark(p);
}

void frmSimpHMI::OutputClick(int p) {
  if (p < 0 || p >= Outputs(ed_)) return;
  HideNote();
  // During a run the click goes to the iopanel function of the same name; while stopped it just
  // moves the highlight, before intSelOutput_ takes the new number.
  if (SimHmiRunning(ed_)) {
    ShowOutputLampImage(p);
    iopanel::OutputClick(ed_, s_, p);
  } else {
    SelectOutputPoint(p);
  }
  intSelOutput_ = int16_t(p);
}

void frmSimpHMI::OutputMouseDown(int p, Qt::MouseButton button) {
  if (p < 0 || p >= Outputs(ed_) || button != Qt::RightButton) return;
  // While stopped a right click only selects; the force menu is for a running simulation.
  if (!SimHmiRunning(ed_)) {
    SelectOutputPoint(p);
    intSelOutput_ = int16_t(p);
    return;
  }
  intSelOutput_ = int16_t(p);
  Item(QStringLiteral("mnuHmiCoilYName"))->setText(OctalName("Y", p));
  Popup(mnuHmiForceOutput_, QCursor::pos());
}

// Applies a mode to the input last clicked. The iopanel function of the same name reports whether
// this counts as a change of setup; the key, the lamp and the labels are then drawn to match.
void frmSimpHMI::SetInputMode(int32_t mode) {
  const int q = intSelInput_;
  if (q < 0 || q >= Inputs(ed_)) return;
  const bool running = SimHmiRunning(ed_);
  if (iopanel::SetInputMode(ed_, s_, q, mode, running)) blnSetupChanged_ = true;
  ShowInputKey(q);
  if (running && mode != NonForce) ShowInputLamp(q);
  DrawInputLabels(q);
}

// Acts on the output stored by the last click or right click, and redraws its force mark just
// during a run.
void frmSimpHMI::mnuHmiEnableCoilY1_Click() {
  const int q = intSelOutput_;
  const bool running = SimHmiRunning(ed_);
  EnableCoilY(ed_, s_, q, running);
  if (running) ShowOutputForceMark(q);
}

// Applies one mode as the default and shows its picture on all inputs in use at once. The message
// about a setting that could not be stored comes last, when the window already shows the new mode.
void frmSimpHMI::mnuDefaultInput_Click(int32_t mode) {
  lngDefaultInput_ = mode;
  QString why;
  const bool saved = ApplyDefaultInput(ed_, mode, &why);
  for (int p = 0; p < Inputs(ed_); ++p) {
    auto& pts = fraInput_->Points();
    if (size_t(p) < pts.size()) pts[size_t(p)].picture = mode >= LatchA && mode <= PushB ? int(mode) : 0;
  }
  fraInput_->update();
  UpdateDefaultInputChecks(mode);
  if (!saved) SayUnsavedSettings(ed_, why, this);
}

// Ticks the item whose position equals the mode and clears the others, so a mode outside 0 to 4
// leaves none ticked.
void frmSimpHMI::UpdateDefaultInputChecks(int32_t mode) {
  const QStringList names = {QStringLiteral("mnuDefaultInputNonForce"), QStringLiteral("mnuDefaultInputLA"),
                             QStringLiteral("mnuDefaultInputLB"), QStringLiteral("mnuDefaultInputPA"),
                             QStringLiteral("mnuDefaultInputPB")};
  for (int i = 0; i < names.size(); ++i)
    if (QAction* a = Item(names[i])) a->setChecked(i == mode);
}

// --- Panel file ------------------------------------------------------------------------

bool frmSimpHMI::ChooseIobFile(bool save, QString& path) {
  // The name used last is offered again; until there is one, a name is proposed from the project
  // file.
  if (iobFileName_.isEmpty()) iobFileName_ = ProposedIobName(ed_.doc.strProjectFile);
  dialogs::FileRequest r;
  r.filter = QStringLiteral("IO Box(*.IOB)|*.IOB|All(*.*)|*.*");
  r.initialDir = ed_.project.strPathPlcSrc;
  r.fileName = iobFileName_;
  // The dialog's own question is switched off because the extension is added afterwards:
  // MayReplace has to ask about the final name.
  r.overwritePrompt = false;
  std::optional<QString> chosen;
  // Repeats for saving when the user declines to replace a file, so another name can be given.
  // Cancel leaves the loop with false, and path and iobFileName_ are then untouched.
  for (;;) {
    chosen = save ? dialogs::Current().SaveFile(r) : dialogs::Current().OpenFile(r);
    if (!chosen) return false;
    if (!save) break;
    chosen = dialogs::WithExtension(*chosen, QStringLiteral("IOB"));
    // A file of that name is replaced only when the user says so.
    if (MayReplace(*chosen)) break;
  }
  path = *chosen;
  iobFileName_ = path;
  return true;
}

// Reads a panel file into the project's setup and the nickname flag and reports a failure itself.
// It updates neither the points nor the check box; callers do that afterwards. A file that can't
// be opened changes nothing.
void frmSimpHMI::ReadIobFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    ShowMessage(f.errorString() + QStringLiteral(" (") + path + QStringLiteral(")"),
                msgbox::OKOnly | msgbox::Exclamation, ProgramTitle());
    return;
  }
  const QByteArray bytes = f.readAll();
  bool nick = blnShowNickname_;
  if (ParseIobFile(bytes, ed_.project.hmi, nick) != IobRead::Ok)
    ShowMessage(GetResText(kTextWrongFile), msgbox::OKOnly | msgbox::Exclamation, ProgramTitle());
  blnShowNickname_ = nick;
}

void frmSimpHMI::mnuFileOpen_Click() {
  QString path;
  if (!ChooseIobFile(false, path)) return;
  ReadIobFile(path);
  blnSetupChanged_ = false;
  int16_t keep = -1;
  LayoutX(keep);
  // With a count of 0 LayoutY would lay out no outputs, so a suggested count is put in before it
  // runs.
  if (ed_.project.hmi.intHmiOutputCount == 0) ed_.project.hmi.intHmiOutputCount = SuggestOutputCount(ed_);
  keep = -1;
  LayoutY(keep);
  ResetPointDisplay();
  // The switch and its menu mark follow the file.
  const bool loading = blnLoading_;
  // Silences chkNickname_Click while the box is set; the old value is put back instead of false,
  // so a load in progress would not be ended here.
  blnLoading_ = true;
  chkNickname_->setChecked(blnShowNickname_);
  blnLoading_ = loading;
  Item(QStringLiteral("mnuViewNickname"))->setChecked(blnShowNickname_);
}

// Clears blnSetupChanged_ on success alone. Form_QueryUnload relies on that: a cancelled file
// dialog or a failed write leaves the mark set, which keeps the window open.
void frmSimpHMI::mnuFileSave_Click() {
  QString path;
  if (!ChooseIobFile(true, path)) return;
  QString error;
  if (!SaveIobFile(path, IobFileBytes(ed_.project.hmi, blnShowNickname_, ProgramVersionText()), &error)) {
    // The setup stays marked changed: nothing was saved.
    ShowMessage(GetResText(kTextSaveFailed) + QStringLiteral("\n") + error + QStringLiteral(" (") + path +
                    QStringLiteral(")"),
                msgbox::OKOnly | msgbox::Exclamation, ProgramTitle());
    return;
  }
  blnSetupChanged_ = false;
}
