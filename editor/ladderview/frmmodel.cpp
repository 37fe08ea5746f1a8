// The life of the ladder window without widgets: the controls as the window
// creates them, its load with the remembered place, the layout of its parts
// on every resize, the close question and the settings written at unload.
#include <QList>
#include <QPair>
#include <algorithm>

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/restext.h"
#include "editor/core/roles.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/roles.h"
#include "editor/ladderview/viewstate.h"
#include "platform/messagebox.h"
#include "platform/settings.h"

namespace {

// Sizes of the window's own controls, in pixels. The scroll bars' thickness
// and the tab strip's height are only where the layout starts: the window
// puts the platform's own in their place (SetControlExtents).
constexpr int16_t kBarSize = 17;         // scroll bars and the corner button
constexpr int16_t kTabHeight = 22;       // the page tab strip
constexpr int16_t kSplitBarHeight = 10;  // the splitter bars
constexpr int16_t kPageButtonWidth = 22;  // cmdPageL, cmdPageH
constexpr int16_t kProgressWidth = 200, kProgressHeight = 18;

constexpr const char* kSettings = "Settings";

// Stacking order of the control arrays as the window is designed, from
// the back; Form_Load brings some of them to the front afterwards.
enum : lv::ZOrder {
  kZShapes = 1000,
  kZImages = 2000,
  kZLabels = 3000,
  kZOutLinks = 4000,
  kZOutLabels = 5000,
  kZFunLabels = 6000,
  kZNames = 7000,
  kZValues = 8000,
  kZCursor = 9000,
  kZFrontStart = 100000,
};

// Settings are kept as text, so the value is parsed as a double and cut toward zero: "12.7" gives
// 12. Text that is no number falls back to def, and so does a number outside the 32-bit range,
// because converting such a double to int32_t would be undefined.
int32_t SettingNumber(const QString& key, int32_t def) {
  bool ok = false;
  const QString s = settings::GetSetting(ProgramTitle(), QString::fromLatin1(kSettings), key, QString::number(def));
  const double v = s.trimmed().toDouble(&ok);
  if (!ok || v < -2147483648.0 || v > 2147483647.0) return def;
  return static_cast<int32_t>(v);
}

QPair<QString, QString> Number(const QString& key, int32_t value) { return {key, QString::number(value)}; }

}  // namespace

// Does nothing until a notify callback has been set, so the model can run without a window
// attached.
void ViewChanged(Editor& ed) {
  if (ed.view.notify) ed.view.notify();
}

// zFront only counts up and zBack only counts down between two runs of InitLadderControls. Each
// call therefore hands out a place beyond those given before it: the first BringToFront returns
// 100001, the first SendToBack returns -1, and neither needs the other controls renumbered.
lv::ZOrder BringToFront(Editor& ed) { return ++ed.view.ctl.zFront; }
lv::ZOrder SendToBack(Editor& ed) { return --ed.view.ctl.zBack; }

// Stores the caption and, for an autoSize label, fits the box to its widest line and its number of
// lines. Lines break only at "\r\n". Without a measureText callback each character counts as 7
// pixels, so "-32768" becomes 6 * 7 + 2 = 44 wide. An empty caption still counts as one line, and
// both sizes are capped at 32767 because the fields are int16_t.
void SetCaption(Editor& ed, lv::ViewLabel& label, const QString& caption) {
  label.caption = caption;
  if (!label.autoSize) return;
  const QStringList lines = caption.split(QStringLiteral("\r\n"));
  int width = 0;
  for (const QString& line : lines) {
    const int w = ed.view.measureText ? ed.view.measureText(line, label.font) : 7 * static_cast<int>(line.size());
    width = std::max(width, w);
  }
  label.width = static_cast<int16_t>(std::min(width + 2, 32767));
  label.height = static_cast<int16_t>(std::min<int>(static_cast<int>(lines.size()) * ed.view.intLabelLineHeight, 32767));
}

// Each control is assigned a fresh value before its own properties are set, so a second call
// returns the window to its design state and drops captions, positions and visibility. zFront and
// zBack have to be set first, because the front and back steps further down draw from them.
void InitLadderControls(Editor& ed) {
  lv::LadderControls& c = ed.view.ctl;
  c.zFront = kZFrontStart;
  c.zBack = 0;
  for (int i = 0; i < lv::kScreenCells; ++i) {
    lv::ViewImage& link = c.imgConnectType_Contact[i];
    link = lv::ViewImage{};
    link.z = kZImages;
    lv::ViewImage& pic = c.imgCompType[i];
    pic = lv::ViewImage{};
    pic.z = kZImages + 1;
    lv::ViewLabel& num = c.lblCompNum[i];
    num = lv::ViewLabel{};
    num.font = lv::LabelFont::Operand;
    num.align = lv::Align::Center;
    num.z = kZLabels;
  }
  for (lv::ViewLabel& name : c.lblCompName) {
    name = lv::ViewLabel{};
    name.font = lv::LabelFont::Name;
    name.z = kZNames;
  }
  for (int r = 0; r < lv::kScreenRows; ++r) {
    c.lblStepNum[r] = lv::ViewLabel{};
    c.lblStepNum[r].font = lv::LabelFont::Name;
    c.lblStepNum[r].align = lv::Align::Right;
    c.lblStepNum[r].z = kZLabels;
    c.imgMother[r] = lv::ViewImage{};
    c.imgMother[r].z = kZImages;
    c.imgConnectType_OCF[r] = lv::ViewImage{};
    c.imgConnectType_OCF[r].z = kZOutLinks;
    c.lblNullCompNum_Out[r] = lv::ViewLabel{};
    c.lblNullCompNum_Out[r].opaque = false;
    c.lblNullCompNum_Out[r].z = kZOutLabels;
    c.lblCompNum_OCF[r] = lv::ViewLabel{};
    c.lblCompNum_OCF[r].align = lv::Align::Center;
    c.lblCompNum_OCF[r].z = kZOutLabels + 1;
    c.lblKD_Fun_OCF[r] = lv::ViewLabel{};
    c.lblKD_Fun_OCF[r].z = kZFunLabels;
    c.lblCompName_D[r] = lv::ViewLabel{};
    c.lblCompName_D[r].font = lv::LabelFont::Name;
    c.lblCompName_D[r].autoSize = true;
    c.lblCompName_D[r].z = kZNames;
    c.lblOutTC_CV[r] = lv::ViewLabel{};
    c.lblOutTC_CV[r].font = lv::LabelFont::Value;
    c.lblOutTC_CV[r].autoSize = true;
    c.lblOutTC_CV[r].z = kZValues;
    // The longest 32-bit value serves as a sizing text, so the label starts wide enough for such a
    // reading. Font and autoSize must be set before this call, as SetCaption measures with the one
    // and leaves the size alone without the other.
    SetCaption(ed, c.lblOutTC_CV[r], QStringLiteral("-2147483648"));
    c.lblD_CV[r] = lv::ViewLabel{};
    c.lblD_CV[r].font = lv::LabelFont::Value;
    c.lblD_CV[r].autoSize = true;
    c.lblD_CV[r].z = kZValues;
    SetCaption(ed, c.lblD_CV[r], QStringLiteral("-32768"));
    c.shapeOut[r] = lv::ViewShape{};
    c.shapeOut[r].shape = lv::ShapeKind::Oval;
    c.shapeOut[r].filled = true;
    c.shapeOut[r].width = 56;
    c.shapeOut[r].height = 25;
    c.shapeOut[r].z = kZShapes;
  }
  // This array has one element more than there are screen rows, hence the inclusive bound.
  for (int i = 0; i <= lv::kScreenRows; ++i) {
    c.imgCompType_OCF[i] = lv::ViewImage{};
    c.imgCompType_OCF[i].z = kZOutLinks + 1;
  }
  for (lv::ViewLabel& name : c.lblCompName_OCF) {
    name = lv::ViewLabel{};
    name.font = lv::LabelFont::Name;
    name.z = kZNames;
  }
  c.shapeCursor = lv::ViewShape{};
  c.shapeCursor.borderWidth = 2;
  c.shapeCursor.z = kZCursor;

  // The load's font step: the name labels come to the front, then row by
  // row the output name label, the function label and the output link; the
  // coil ovals go to the back.
  for (lv::ViewLabel& name : c.lblCompName) name.z = BringToFront(ed);
  // Only the first kScreenRows output name labels become autoSize and move to the front; the
  // second half, found at r + kScreenRows, keeps kZNames. Within a row the link ends up above the
  // function label, and that above the name. The cursor shape stays at 9000 and so lies beneath
  // everything raised here.
  for (int r = 0; r < lv::kScreenRows; ++r) {
    c.lblCompName_OCF[r].autoSize = true;
    c.lblCompName_OCF[r].z = BringToFront(ed);
    c.lblKD_Fun_OCF[r].z = BringToFront(ed);
    c.imgConnectType_OCF[r].z = BringToFront(ed);
    // Row 0 gets -1, row 1 gets -2 and so on, which puts the ovals behind the design layers that
    // start at 1000.
    c.shapeOut[r].z = SendToBack(ed);
  }

  c.VScroll1 = lv::ViewScrollBar{};
  c.VScroll1.width = kBarSize;
  c.VScroll2 = lv::ViewScrollBar{};
  c.VScroll2.width = kBarSize;
  c.VScroll2.visible = false;
  c.HScroll1 = lv::ViewScrollBar{};
  c.HScroll1.height = kBarSize;
  c.HScroll1.largeChange = 4;
  c.CB1 = lv::ViewBox{0, 0, kBarSize, kBarSize, true, 0xC0C0C0};
  c.pbSplit1 = lv::ViewBox{0, 0, 0, kSplitBarHeight, false, 0x808080};
  c.pbSplit2 = lv::ViewBox{0, 0, 0, kSplitBarHeight, false, 0x808080};
  c.cmdPageL = lv::ViewBox{0, 0, kPageButtonWidth, kTabHeight, true, 0xC0C0C0};
  c.SSTab1 = lv::ViewBox{kPageButtonWidth, 0, 0, kTabHeight, true, 0xC0C0C0};
  c.cmdPageH = lv::ViewBox{0, 0, kPageButtonWidth, kTabHeight, true, 0xC0C0C0};
  c.ProgressBar1 = lv::ViewBox{0, 0, kProgressWidth, kProgressHeight, false, 0xC0C0C0};
}

// Call this after InitLadderControls, which puts the constants back. Only thicknesses change here;
// the positions that depend on them follow at the next Form_Resize. The minimum of 1 keeps a zero
// or negative extent from making a bar vanish or turning the layout sums around.
void SetControlExtents(Editor& ed, int16_t barExtent, int16_t tabHeight) {
  lv::LadderControls& c = ed.view.ctl;
  const auto bar = std::max<int16_t>(barExtent, 1);
  const auto tabs = std::max<int16_t>(tabHeight, 1);
  c.VScroll1.width = bar;
  c.VScroll2.width = bar;
  c.HScroll1.height = bar;
  c.CB1.width = bar;
  c.CB1.height = bar;
  c.SSTab1.height = tabs;
  c.cmdPageL.height = tabs;
  c.cmdPageH.height = tabs;
}

// Creates the controls first, then reads the stored place, then picks a layout, and sets the
// cursor only once the geometry exists. The keys read here are the ones Form_Unload writes. Window
// positions and sizes count 15 units to the pixel, while the controls inside the window are in
// pixels.
void Form_Load(Editor& ed, int32_t mainScaleWidth, int32_t mainScaleHeight) {
  LadderViewState& v = ed.view;
  lv::LadderControls& c = v.ctl;
  InitLadderControls(ed);
  ReLayout(ed);
  c.helpContext = kLadderHelpContext;

  // The remembered place, fitted into the main window's client area.
  v.lngWindowTop2 = SettingNumber(QStringLiteral("MainTop2"), 0);
  // A place beyond the client area, as after the main window has shrunk, falls back to 0 instead
  // of opening out of sight. A value equal to the limit is still accepted.
  if (v.lngWindowTop2 < 0 || v.lngWindowTop2 > mainScaleHeight) v.lngWindowTop2 = 0;
  v.lngWindowLeft2 = SettingNumber(QStringLiteral("MainLeft2"), 0);
  if (v.lngWindowLeft2 < 0 || v.lngWindowLeft2 > mainScaleWidth) v.lngWindowLeft2 = 0;
  v.sngWindowWidth2 = static_cast<float>(SettingNumber(QStringLiteral("MainWidth2"), mainScaleWidth));
  v.sngWindowHeight2 = static_cast<float>(SettingNumber(QStringLiteral("MainHeight2"), mainScaleHeight));
  // Sizes are fitted only while the main window's state is 0. With a main width of 12000 a stored
  // 15000 becomes 11820; with a main height of 9000 a stored 1200 or 9600 becomes 7425. A main
  // height below 1575 can make the result negative, which the test for positive sizes below then
  // catches.
  if (ed.view.intMainWindowState == 0) {
    if (v.sngWindowWidth2 > ed.view.sngMainWidth) v.sngWindowWidth2 = ed.view.sngMainWidth - 180;
    if (v.sngWindowHeight2 < 1575 || v.sngWindowHeight2 > ed.view.sngMainHeight)
      v.sngWindowHeight2 = ed.view.sngMainHeight - 1575;
  }

  v.blnCursorInContact = true;
  v.intRowOffset = 0;

  // A usable remembered size is taken over and flag 0 leaves it alone. Otherwise flag -1 lets
  // FormWidthHeight_Setting work out a size from the screen and the geometry.
  if (v.sngWindowWidth2 > 0 && v.sngWindowHeight2 > 0) {
    c.Left = v.lngWindowLeft2;
    c.Top = v.lngWindowTop2;
    c.Width = static_cast<int32_t>(v.sngWindowWidth2);
    c.Height = static_cast<int32_t>(v.sngWindowHeight2);
    c.moveRequested = true;
    Form_Layout_And_Show(ed, 0);
  } else {
    Form_Layout_And_Show(ed, -1);
  }

  ClearOldCursor(ed);
  int16_t first = 0;
  SetNewCursorTo_Invert_Contact(ed, first);

  ed.assembly.blnAllowSpecialDev = true;

  // The progress bar, hidden and centred.
  const int32_t px = (c.Width / 15 - c.ProgressBar1.width) / 2;
  // Dividing by 15 turns window units into pixels: a height of 6000 is 400 pixels, less the bar's
  // 18 and halved gives a top of 191. A window smaller than the bar would give a negative place,
  // which becomes 0 below.
  const int32_t py = (c.Height / 15 - c.ProgressBar1.height) / 2;
  c.ProgressBar1.visible = false;
  c.ProgressBar1.left = static_cast<int16_t>(px > 0 ? px : 0);
  c.ProgressBar1.top = static_cast<int16_t>(py > 0 ? py : 0);

  // The remembered state is only put into ed.start here; c.WindowState is not touched.
  ed.start.intLadderWindowState = static_cast<int16_t>(SettingNumber(QStringLiteral("WindowState2"), 0));
  v.blnWindowLoaded = true;
  ViewChanged(ed);
}

// Works in two stages. First the window's place is recorded, even while the form is hidden; then,
// for a visible form, bars, splitter, rows and tabs are laid out from ScaleWidth and ScaleHeight.
// State 1 returns before either, so the last recorded place survives it.
void Form_Resize(Editor& ed) {
  LadderViewState& v = ed.view;
  lv::LadderControls& c = v.ctl;
  if (c.WindowState == 1) return;
  if (c.WindowState == 0) {
    bool grow = false;
    // The minimum of 2000 applies only in state 0. Raising a size sets moveRequested, so that the
    // real window can follow the model, and the raised size is what gets remembered.
    if (c.Width < 2000) {
      c.Width = 2000;
      grow = true;
    }
    if (c.Height < 2000) {
      c.Height = 2000;
      grow = true;
    }
    if (grow) c.moveRequested = true;
    v.lngWindowLeft2 = c.Left;
    v.lngWindowTop2 = c.Top;
    v.sngWindowWidth2 = static_cast<float>(c.Width);
    v.sngWindowHeight2 = static_cast<float>(c.Height);
  }
  if (!c.formVisible) return;
  // Guards against a nested call while the layout is running. The flag is cleared only at the end
  // of the function, so an early return added between the two points would have to clear it as
  // well, or later resizes would do nothing.
  if (c.ScaleHeight == 0 || v.blnInResize) return;
  v.blnInResize = true;

  const bool tabs = ed.view.blnViewBookMark;
  const int tabHeight = tabs ? c.SSTab1.height : 0;
  c.HScroll1.visible = true;
  c.CB1.visible = true;

  // What is left for the vertical bar: 600 pixels less a 17 pixel scroll bar and 22 pixel tabs
  // leaves 561. If nothing is left, the bar keeps its former height.
  const int h = c.ScaleHeight - c.HScroll1.height - tabHeight;
  if (h > 0) {
    c.VScroll1.left = static_cast<int16_t>(c.ScaleWidth - c.VScroll1.width);
    c.VScroll1.top = 0;
    c.VScroll1.height = static_cast<int16_t>(h);
  }
  c.VScroll1.visible = true;

  if (v.intWindowSplit[0] != 0) {
    const int16_t rows = RowsThatFit(ed);
    v.intRowsShown = rows;
    // The division cuts down and the lower pane takes the remainder: 18 rows at 40 percent give 7
    // above and 11 below. The two always add up to intRowsShown.
    v.intPaneRows[0] = static_cast<int16_t>(rows * v.intWindowSplit[1] / 100);
    v.intPaneRows[1] = static_cast<int16_t>(rows - v.intPaneRows[0]);
    // A screen row plus its offset gives the ladder row. With 7 rows above, the lower pane starts
    // at screen row 7, so an offset under -7 would point before ladder row 0.
    if (v.intRowOffset2 < -v.intPaneRows[0]) v.intRowOffset2 = static_cast<int16_t>(-v.intPaneRows[0]);
    // The full height has to be saved before the upper bar is shortened to whole rows. With 561
    // pixels, 7 rows of 31 take 217, the splitter takes 10, and 334 remain for the lower bar.
    const int hOld = c.VScroll1.height;
    c.VScroll1.height = static_cast<int16_t>(v.intRowHeight * v.intPaneRows[0]);
    if (hOld - c.VScroll1.height - c.pbSplit2.height > 0)
      c.VScroll2.height = static_cast<int16_t>(hOld - c.VScroll1.height - c.pbSplit2.height);
    const int16_t splitTop = static_cast<int16_t>(c.VScroll1.top + c.VScroll1.height);
    c.pbSplit1.top = splitTop;
    c.pbSplit1.left = 0;
    c.pbSplit1.width = static_cast<int16_t>(c.ScaleWidth);
    c.pbSplit2.top = splitTop;
    c.pbSplit2.left = 0;
    c.pbSplit2.width = static_cast<int16_t>(c.ScaleWidth);
    c.pbSplit1.visible = true;
    c.pbSplit2.visible = true;
    c.VScroll2.left = c.VScroll1.left;
    c.VScroll2.width = c.VScroll1.width;
    c.VScroll2.top = static_cast<int16_t>(c.pbSplit2.top + c.pbSplit2.height);
    c.VScroll2.visible = true;
  } else {
    c.pbSplit1.visible = false;
    c.pbSplit2.visible = false;
    c.VScroll2.visible = false;
  }

  c.HScroll1.left = 0;
  c.HScroll1.top = static_cast<int16_t>(c.ScaleHeight - c.HScroll1.height - tabHeight);
  c.HScroll1.width = static_cast<int16_t>(std::max(0, c.ScaleWidth - c.VScroll1.width));
  c.CB1.left = c.VScroll1.left;
  c.CB1.top = c.HScroll1.top;

  SetHScrollMax(ed);
  GetNewVScrollBar_Max(ed);

  myVisible(ed, false);
  LayoutRows(ed);
  int16_t below = v.intRowsShown;
  HideRowControls(ed, below);
  int16_t first = 0;
  RealShow_VisualObject_InForm(ed, first);
  RedrawCursorInView(ed);
  myVisible(ed, true);

  // A resize can change which rows are on screen, so an attached monitor view is told while the
  // ladder is being monitored.
  if (MonitorView* m = ed.roles.monitorView; m && ed.monitorRun.blnMonitorLadder) m->UpdateNeedToComm();

  c.SSTab1.visible = tabs;
  c.cmdPageL.visible = tabs;
  c.cmdPageH.visible = tabs;
  // The tab strip fills the space between the two page buttons: at 800 pixels, with 22 for each
  // button, it becomes 756 wide. Hidden tabs keep their old place, as tabHeight was already
  // counted as 0.
  if (tabs) {
    c.SSTab1.top = static_cast<int16_t>(c.ScaleHeight - c.SSTab1.height);
    c.SSTab1.width = static_cast<int16_t>(std::max(0, c.ScaleWidth - c.SSTab1.left - c.cmdPageH.width));
    c.cmdPageL.left = 0;
    c.cmdPageL.top = c.SSTab1.top;
    c.cmdPageH.left = static_cast<int16_t>(c.ScaleWidth - c.cmdPageH.width);
    c.cmdPageH.top = c.cmdPageL.top;
  }
  v.blnInResize = false;
  ViewChanged(ed);
}

// Returns true to keep the window loaded and false to let it go. While monitoring runs, a close
// request only stops the monitoring; the save question comes with a later request.
bool Form_QueryUnload(Editor& ed) {
  if (ed.monitorRun.blnMonitorRunning) {
    ed.monitorRun.blnMonitorAbort = true;
    ed.monitorRun.blnMonitorRunning = false;
    return true;
  }
  if (ed.doc.blnModified) {
    const int answer = ShowMessage(GetResText(kTextProgramChangedSave), msgbox::YesNoCancel | msgbox::Exclamation, ProgramTitle());
    if (answer == msgbox::Yes) {
      const QString& state = ed.doc.strFileState;
      if (state == u"New" || state == u"UpLoad") {
        // A missing documents role counts like a failed or cancelled save: the close is refused
        // and blnModified stays set.
        if (!ed.roles.documents || ed.roles.documents->SaveUnderNewName(false) != SaveResult::Saved) return true;
      } else if (state == u"Old") {
        // A failed save keeps the window and the document marked as changed.
        if (!ed.roles.documents || ed.roles.documents->SaveWithBackup() != SaveResult::Saved) return true;
      }
      ed.doc.blnModified = false;
    } else if (answer == msgbox::No) {
      // Clearing the mark means the same changes are not asked about again at the next close.
      ed.doc.blnModified = false;
    } else {
      return true;
    }
  }
  // Unless the whole program is quitting, closing merely hides the form and the close is still
  // refused. The controls stay as they are, and Form_Resize skips its layout while formVisible is
  // false.
  if (ed.work.strWork_Now == u"MainQuit") return false;
  ed.view.ctl.formVisible = false;
  ed.work.strStatusMsg = GetResText(kTextWorkAreaCreatedYet);
  ViewChanged(ed);
  return true;
}

// State 0 stores the state and all four place values. State 1 stores nothing, so the settings keep
// what they had. Another state stores only itself, which leaves the last normal size in the
// settings for the next Form_Load.
void Form_Unload(Editor& ed) {
  const lv::LadderControls& c = ed.view.ctl;
  QList<QPair<QString, QString>> place;
  if (c.WindowState != 1) place << Number(QStringLiteral("WindowState2"), c.WindowState);
  if (c.WindowState == 0) {
    ed.view.lngWindowLeft2 = c.Left;
    ed.view.lngWindowTop2 = c.Top;
    ed.view.sngWindowWidth2 = static_cast<float>(c.Width);
    ed.view.sngWindowHeight2 = static_cast<float>(c.Height);
    place << Number(QStringLiteral("MainWidth2"), c.Width) << Number(QStringLiteral("MainHeight2"), c.Height)
          << Number(QStringLiteral("MainTop2"), c.Top) << Number(QStringLiteral("MainLeft2"), c.Left);
  }
  ed.view.blnWindowLoaded = false;
  // The window's place is the program's own keeping.
  QString why;
  // The pairs go out in one call, and an empty list skips the write. A failure is reported but
  // does not hold up the unload.
  if (!place.isEmpty() && !settings::SaveSettings(ProgramTitle(), QString::fromLatin1(kSettings), place, &why))
    SayUnsavedSettings(ed, why, nullptr, SettingsWrite::Own);
}
