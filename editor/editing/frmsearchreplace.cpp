// frmSearchReplaceOld: the find and replace window.
#include "editor/core/monitorrunstate.h"
#include "editor/editing/frmsearchreplace.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>

#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/editing/editstate.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"

namespace {

// Places and sizes are written in twips, 15 to a pixel, so the dialog width of 5640 becomes 376
// pixels.
constexpr int kTwips = 15;
constexpr int kDialogWidth = 5640;
constexpr int kReplaceHeight = 3840;

// Integer division drops a remainder, so values should be multiples of 15. The Find Next place
// (4020, 120, 1440, 375) gives x 268, y 8, width 96 and height 25.
QRect Twips(int left, int top, int width, int height) {
  return QRect(left / kTwips, top / kTwips, width / kTwips, height / kTwips);
}

}  // namespace

frmSearchReplaceOld::frmSearchReplaceOld(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmSearchReplaceOld"));
  setModal(false);
  lblTarget = new QLabel(this);
  cboTarget = new QComboBox(this);
  lblReplaceBy = new QLabel(this);
  cboReplaceBy = new QComboBox(this);
  // NoInsert keeps Enter from adding the typed text to the list. The items come from the history
  // lists in s_, and an item added by Qt would be lost at the next SyncCombos.
  for (QComboBox* c : {cboTarget, cboReplaceBy}) {
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
  }
  cmdFindNext = new QPushButton(this);
  cmdReplace = new QPushButton(this);
  cmdReplaceAll = new QPushButton(this);
  cmdCancel = new QPushButton(this);
  fraDir = new QGroupBox(this);
  fraType = new QGroupBox(this);
  // The options lie 1200 twips apart: 120, 1320 and 2520, or x 8, 88 and 168. ApplyTexts later
  // spreads them by caption width but keeps their y and height. Having the frame as parent makes
  // the three exclude one another without touching the other frame.
  for (int i = 0; i < 3; ++i) {
    OptDir[size_t(i)] = new QRadioButton(fraDir);
    OptDir[size_t(i)]->setGeometry(Twips(120 + 1200 * i, 240, 1140, 300));
    OptType[size_t(i)] = new QRadioButton(fraType);
    OptType[size_t(i)]->setGeometry(Twips(120 + 1200 * i, 240, 1140, 300));
  }
  cbWhole = new QCheckBox(this);
  cbCase = new QCheckBox(this);
  cbWholeInst = new QCheckBox(this);
  const QList<std::pair<QWidget*, const char*>> names = {
      {lblTarget, "lblTarget"},       {cboTarget, "cboTarget"},     {lblReplaceBy, "lblReplaceBy"},
      {cboReplaceBy, "cboReplaceBy"}, {cmdFindNext, "cmdFindNext"}, {cmdReplace, "cmdReplace"},
      {cmdReplaceAll, "cmdReplaceAll"}, {cmdCancel, "cmdCancel"},   {fraDir, "fraDir"},
      {fraType, "fraType"},           {cbWhole, "cbWhole"},         {cbCase, "cbCase"},
      {cbWholeInst, "cbWholeInst"}};
  for (auto [w, n] : names) w->setObjectName(QString::fromLatin1(n));
  // The captions' "&F" and "&W" underline a letter and move to their box.
  lblTarget->setBuddy(cboTarget);
  lblReplaceBy->setBuddy(cboReplaceBy);
  for (int i = 0; i < 3; ++i) {
    OptDir[size_t(i)]->setObjectName(QStringLiteral("OptDir%1").arg(i));
    OptType[size_t(i)]->setObjectName(QStringLiteral("OptType%1").arg(i));
  }
  // Design places (twips): the layouts move them from here.
  lblTarget->setGeometry(Twips(120, 120, 3700, 240));
  cboTarget->setGeometry(Twips(120, 360, 3700, 315));
  lblReplaceBy->setGeometry(Twips(120, 720, 3700, 240));
  cboReplaceBy->setGeometry(Twips(120, 960, 3700, 315));
  cmdFindNext->setGeometry(Twips(4020, 120, 1440, 375));
  cmdReplace->setGeometry(Twips(4020, 600, 1440, 375));
  cmdReplaceAll->setGeometry(Twips(4020, 1080, 1440, 375));
  cmdCancel->setGeometry(Twips(4020, 1560, 1440, 375));
  fraDir->setGeometry(Twips(120, 1440, 3700, 660));
  fraType->setGeometry(Twips(120, 2160, 3700, 660));
  cbWhole->setGeometry(Twips(120, 3000, 1800, 300));
  cbCase->setGeometry(Twips(2040, 3000, 1800, 300));
  // This box shares the place of cbWhole. It is created later, so it lies on top of cbWhole while
  // it is shown.
  cbWholeInst->setGeometry(Twips(120, 3000, 1800, 300));
  // Enter presses Find Next while that button is enabled.
  cmdFindNext->setDefault(true);

  // Picking a list item can send both signals, so the handler may run twice for one choice; it
  // must give the same result when repeated.
  connect(cboTarget, &QComboBox::editTextChanged, this, [this] { cboTarget_Change(); });
  connect(cboTarget, &QComboBox::activated, this, [this] { cboTarget_Change(); });
  connect(cboReplaceBy, &QComboBox::editTextChanged, this, [this] { cboReplaceBy_Change(); });
  connect(cboReplaceBy, &QComboBox::activated, this, [this] { cboReplaceBy_Change(); });
  for (int i = 0; i < 3; ++i) {
    // clicked is sent for the user's clicks but not for setChecked. Form_Load can therefore reset
    // the options without running these handlers, and has to set the matching fields of s_ itself.
    connect(OptType[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptType_Click(i); });
    connect(OptDir[size_t(i)], &QRadioButton::clicked, this, [this, i] { s_.intDirection = static_cast<int16_t>(i); });
  }
  connect(cbWhole, &QCheckBox::toggled, this, [this](bool on) { s_.blnWholeWord = on; });
  connect(cbCase, &QCheckBox::toggled, this, [this](bool on) { s_.blnMatchCase = on; });
  connect(cbWholeInst, &QCheckBox::toggled, this, [this](bool on) { s_.blnWholeInst = on; });
  connect(cmdFindNext, &QPushButton::clicked, this, [this] { cmdFindNext_Click(); });
  connect(cmdReplace, &QPushButton::clicked, this, [this] { cmdReplace_Click(); });
  connect(cmdReplaceAll, &QPushButton::clicked, this, [this] { cmdReplaceAll_Click(); });
  // close() goes through closeEvent, which clears the open flag; a plain hide() would leave it
  // set.
  connect(cmdCancel, &QPushButton::clicked, this, [this] { close(); });
  // Gives the code that works on s_ a way to bring the window back to the front. The callback
  // holds this, which is sound because s_ is a member and goes with the window.
  s_.showDialog = [this] {
    show();
    raise();
  };
}

void frmSearchReplaceOld::ShowWindow() {
  // Both the flag and the visibility must hold. If either is missing, the window is loaded afresh
  // and the typed texts and options are reset.
  if (ed_.view.blnSearchReplaceOpen && isVisible()) {
    raise();
    activateWindow();
    return;
  }
  Form_Load();
  show();
  raise();
  activateWindow();
}

void frmSearchReplaceOld::Place(QWidget* w, int topTwips) {
  w->move(w->x(), topTwips / kTwips);
}

// The size is fixed, so the user can't resize the window and each layout has to set its own
// height.
void frmSearchReplaceOld::FitHeight(int twips) { setFixedSize(kDialogWidth / kTwips, twips / kTwips); }

void frmSearchReplaceOld::Form_Load() {
  // While loading_ is set, the two combo handlers return at once. Otherwise resetting the controls
  // would write half-finished states to s_ and switch buttons on.
  loading_ = true;
  replaceLayout_ = false;
  setProperty("HelpContextID", 507);
  cbWholeInst->hide();
  cboReplaceBy->hide();
  cbWhole->setEnabled(false);
  cbCase->setEnabled(false);
  s_.strFindText.clear();
  s_.strReplaceText.clear();
  for (QCheckBox* c : {cbWhole, cbCase, cbWholeInst}) c->setChecked(false);
  // Set by hand as well, because toggled is sent only for a box whose state really changes.
  s_.blnWholeWord = s_.blnMatchCase = s_.blnWholeInst = false;
  ApplyUiFont(ed_, this);
  ApplyTexts();
  OptDir[0]->setChecked(true);
  OptType[0]->setChecked(true);
  // setChecked above doesn't reach the click handler, so the direction is stored here.
  // SetFindLayout does the same for the search type.
  s_.intDirection = 0;
  ed_.view.blnSearchReplaceOpen = true;
  SetFindLayout();
  s_.blnSearchStarted = false;
  // The item lists are built again from the histories, which Form_Load doesn't clear; this is how
  // earlier searches return in a reopened window.
  s_.targetItems = FillComboFromHistory(s_.strTargetHistory);
  s_.replaceItems = FillComboFromHistory(s_.strReplaceHistory);
  {
    // clear and addItems change the edit text on the way, so signals are blocked until both boxes
    // are filled and emptied.
    const QSignalBlocker b1(cboTarget), b2(cboReplaceBy);
    cboTarget->clear();
    cboTarget->addItems(s_.targetItems);
    cboReplaceBy->clear();
    cboReplaceBy->addItems(s_.replaceItems);
    cboTarget->setEditText(QString());
    cboReplaceBy->setEditText(QString());
  }
  s_.strTargetBox.clear();
  s_.strReplaceBox.clear();
  // Must come before the target is filled from the cursor, since cboTarget_Change has to run in
  // full to store the text and enable the buttons.
  loading_ = false;
  FillTargetFromCursor(ed_, s_);
  cboTarget->setEditText(s_.strTargetBox);
  // setEditText sends no signal when the text stays the same, as with an empty target, so the
  // handler is called directly to be sure it runs.
  cboTarget_Change();
  if (cboTarget->currentText().isEmpty()) {
    cmdFindNext->setEnabled(false);
    cmdReplace->setEnabled(false);
  }
  // cboTarget_Change has just set this flag, but the text came from the cursor and not from the
  // user. Without the reset, OptType_Click would never fetch the cell's text for a comment search.
  s_.blnTargetEdited = false;
}

namespace {

// The search types' texts: component, instruction, comment.
constexpr int kSearchTypeTexts[] = {8178, 8179, 8014};

}  // namespace

void frmSearchReplaceOld::ApplyTexts() {
  lblTarget->setText(GetResText(kTextSearchTargetF));
  lblReplaceBy->setText(GetResText(kTextReplaceW));
  cmdFindNext->setText(GetResText(kTextNext));
  cmdReplace->setText(GetResText(kTextReplace));
  cmdReplaceAll->setText(GetResText(kTextReplaceAll));
  cmdCancel->setText(GetResText(kTextCancel));
  fraDir->setTitle(GetResText(kTextSearcingDirection));
  fraType->setTitle(GetResText(kTextType));
  const int dirTexts[] = {8184, 8185, 8186};
  for (int i = 0; i < 3; ++i) {
    OptDir[size_t(i)]->setText(GetResText(dirTexts[i]));
    OptType[size_t(i)]->setText(GetResText(kSearchTypeTexts[i]));
  }
  // The three options of a frame share its width by what their captions need.
  for (auto* row : {&OptDir, &OptType}) {
    QGroupBox* frame = static_cast<QGroupBox*>((*row)[0]->parentWidget());
    int needs[3], total = 0;
    for (int i = 0; i < 3; ++i) {
      QRadioButton* o = (*row)[size_t(i)];
      // The width an option needs is its caption, the round indicator and the gap between them,
      // plus 4 pixels of slack.
      needs[i] = o->fontMetrics().horizontalAdvance(o->text()) +
                 o->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, o) +
                 o->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, o) + 4;
      total += needs[i];
    }
    const int room = frame->width() - 16;
    // The room left over is split in three. The frame is 246 pixels wide, so room is 230; needs of
    // 60, 70 and 50 leave 50, which gives 16 each and places the options at x 8, 84 and 170. When
    // the captions need more than the room, spare is 0 and they may run past the frame.
    const int spare = std::max(0, room - total) / 3;
    int x = 8;
    for (int i = 0; i < 3; ++i) {
      QRadioButton* o = (*row)[size_t(i)];
      const int w = needs[i] + spare;
      o->setGeometry(x, o->y(), w, o->height());
      x += w;
    }
  }
  cbWhole->setText(GetResText(kTextWholeWords));
  cbCase->setText(GetResText(kTextMatchCase));
  cbWholeInst->setText(GetResText(kTextWholeInstruction));
  // captionVerb_ is 0 until the first layout is set, and 0 is no title text. On a language switch
  // this renews the title in the current layout.
  if (captionVerb_) SetCaption();
}

void frmSearchReplaceOld::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Texts are fetched by number at each call, so running ApplyTexts again is enough to switch
  // language; the typed texts and options stay.
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

// Clears just the flag. The controls keep their state until the next Form_Load resets them.
void frmSearchReplaceOld::Form_Unload() { ed_.view.blnSearchReplaceOpen = false; }

void frmSearchReplaceOld::closeEvent(QCloseEvent* event) {
  Form_Unload();
  QDialog::closeEvent(event);
}

void frmSearchReplaceOld::reject() {
  // Escape in a QDialog calls reject and not close, so the flag has to be cleared on this path
  // too. Clearing it twice does no harm.
  Form_Unload();
  QDialog::reject();
}

// The title is a verb text followed by a type text. The layouts set the first and OptType_Click
// the second, so either can change alone.
void frmSearchReplaceOld::SetCaption() { setWindowTitle(GetResText(captionVerb_) + GetResText(captionType_)); }

void frmSearchReplaceOld::SetFindLayout() {
  lblReplaceBy->hide();
  cboReplaceBy->hide();
  cmdReplaceAll->hide();
  // Replace All is hidden in this layout, so Cancel moves up from 1560 into its place.
  Place(cmdCancel, 1080);
  // Each moves up into the place of the control above it: the frames to
  // 720 and 1440, the check boxes to 2160.
  Place(fraDir, 720);
  Place(fraType, 1440);
  Place(cbWhole, 2160);
  Place(cbCase, 2160);
  // The check box is 20 pixels high, or 300 twips; with 2160, 600 and 100 that makes 3160 twips,
  // which is 210 pixels.
  FitHeight(cbWhole->height() * kTwips + 2160 + 600 + 100);
  captionVerb_ = kTextSearchCaption;
  captionType_ = kTextComponentCaption;
  // Search types count from 1 while the option buttons count from 0, so 1 matches OptType[0], the
  // component search.
  s_.intSearchType = 1;
  s_.blnStartReached = false;
  // Follows cbWhole by reading its place back in pixels. 2160 is a multiple of 15, so the way to
  // 144 pixels and back loses nothing.
  Place(cbWholeInst, cbWhole->y() * kTwips);
  SetCaption();
}

void frmSearchReplaceOld::SetReplaceLayout() {
  // Set before the texts below change, because cboTarget_Change and cmdReplace_Click choose their
  // behaviour by this flag. Form_Load is what returns the window to the find layout.
  replaceLayout_ = true;
  setProperty("HelpContextID", 508);
  lblReplaceBy->show();
  cboReplaceBy->show();
  cmdReplaceAll->show();
  // Its change runs twice and leaves Replace and Replace All disabled.
  cboReplaceBy->setEditText(QStringLiteral("X"));
  // The box is normally empty already, and Qt sends no change for an equal text. Going through X
  // is what makes cboReplaceBy_Change run.
  cboReplaceBy->setEditText(QString());
  Place(cmdCancel, 1560);
  Place(fraDir, 1440);
  Place(fraType, 2160);
  Place(cbWhole, 3000);
  Place(cbCase, 3000);
  FitHeight(kReplaceHeight);
  captionVerb_ = kTextReplaceCaption;
  SetCaption();
  cboReplaceBy->setFocus();
  s_.blnStartReached = false;
}

void frmSearchReplaceOld::SyncCombos() {
  // Both texts are kept aside because clear() also empties the edit line. With signals blocked,
  // putting them back doesn't count as an edit by the user, so blnTargetEdited and the state of
  // the running search stay as they are.
  const QString target = cboTarget->currentText();
  const QString replace = cboReplaceBy->currentText();
  const QSignalBlocker b1(cboTarget), b2(cboReplaceBy);
  cboTarget->clear();
  cboTarget->addItems(s_.targetItems);
  cboTarget->setEditText(target);
  cboReplaceBy->clear();
  cboReplaceBy->addItems(s_.replaceItems);
  cboReplaceBy->setEditText(replace);
}

void frmSearchReplaceOld::cboTarget_Change() {
  if (loading_) return;
  const QString text = cboTarget->currentText();
  s_.strTargetBox = text;
  // The three buttons are switched off first and turned on again below as their conditions are
  // met, so an empty target leaves them off.
  cmdFindNext->setEnabled(false);
  cmdReplace->setEnabled(false);
  cmdReplaceAll->setEnabled(false);
  s_.blnTargetEdited = true;
  s_.blnFoundSome = false;
  if (!text.isEmpty()) {
    cmdFindNext->setEnabled(true);
    if (replaceLayout_) {
      bool red = false;
      // Replacing a text by itself is refused. The red result is not used here;
      // cboReplaceBy_Change does the colouring.
      if (IsValidReplaceText(ed_, s_, cboReplaceBy->currentText(), red) && text != cboReplaceBy->currentText()) {
        cmdReplace->setEnabled(true);
        cmdReplaceAll->setEnabled(true);
      }
    } else if (s_.intSearchType == 1 && !ed_.monitorRun.blnMonitorLadder) {
      // In the find layout this button only opens the replace layout. It is offered for a
      // component search and not while the ladder is monitored.
      cmdReplace->setEnabled(true);
    }
  }
  s_.strFindText = SearchTextOf(s_, text);
  // A new target starts a new search, so the marks of the previous one are dropped.
  s_.blnSearchStarted = false;
  s_.blnStartReached = false;
}

void frmSearchReplaceOld::cboReplaceBy_Change() {
  if (loading_) return;
  const QString text = cboReplaceBy->currentText();
  // Returns before anything is stored, so the last accepted replace text and the button states
  // stay in force.
  if (IsIgnoredReplaceText(text)) return;
  s_.strReplaceBox = text;
  s_.strReplaceText = SearchTextOf(s_, text);
  bool red = false;
  const bool valid = IsValidReplaceText(ed_, s_, text, red);
  // The text is coloured just for a component search; for the other types the colour is left as it
  // was.
  if (s_.intSearchType == 1) {
    QPalette p = cboReplaceBy->lineEdit()->palette();
    p.setColor(QPalette::Text, red ? Qt::red : Qt::black);
    cboReplaceBy->lineEdit()->setPalette(p);
  }
  // Find Next is enabled exactly when the target isn't empty, so its state stands for that test
  // here.
  const bool on = valid && cmdFindNext->isEnabled() && text != cboTarget->currentText();
  cmdReplace->setEnabled(on);
  cmdReplaceAll->setEnabled(on);
}

void frmSearchReplaceOld::OptType_Click(int index) {
  // Button index 0, 1 or 2 becomes search type 1, 2 or 3.
  s_.intSearchType = static_cast<int16_t>(index + 1);
  captionType_ = kSearchTypeTexts[index];
  cbWhole->setEnabled(index != 0);
  cbCase->setEnabled(index == 2);
  cbWholeInst->setVisible(index == 1);
  if (index == 0) {
    if (!cboTarget->currentText().isEmpty()) cmdReplace->setEnabled(true);
  } else {
    cmdReplace->setEnabled(false);
  }
  // A comment search proposes the text of the current cell, but only while the user hasn't typed a
  // target.
  if (index == 2 && !s_.blnTargetEdited) {
    SetTargetFromCell(ed_, s_, s_.strFindText);
    // With the signal let through, cboTarget_Change would mark the target as edited and later
    // proposals would stop. It is blocked, so strFindText has to be set by hand below.
    const QSignalBlocker b(cboTarget);
    cboTarget->setEditText(s_.strTargetBox);
    s_.strFindText = SearchTextOf(s_, s_.strTargetBox);
  }
  SetCaption();
}

void frmSearchReplaceOld::cmdFindNext_Click() {
  // The flag is up only during the call, so FindNext can tell this button from its other callers.
  s_.blnFindNextClick = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FindNext(ed_, s_);
  QApplication::restoreOverrideCursor();
  s_.blnFindNextClick = false;
  // The search may have changed the item lists in s_, so the boxes are refilled before the window
  // takes the focus back.
  SyncCombos();
  MoveDialogOffCursor();
  activateWindow();
}

void frmSearchReplaceOld::cmdReplace_Click() {
  // The first press replaces nothing: it puts both texts in their histories, refreshes the boxes
  // and opens the replace layout. Later presses do the replacing.
  if (!replaceLayout_) {
    RememberText(s_.strFindText, s_.strTargetHistory, s_.targetItems);
    RememberText(s_.strReplaceText, s_.strReplaceHistory, s_.replaceItems);
    SyncCombos();
    SetReplaceLayout();
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ReplaceAtCursorAndFindNext(ed_, s_);
  QApplication::restoreOverrideCursor();
  SyncCombos();
  MoveDialogOffCursor();
  activateWindow();
}

void frmSearchReplaceOld::cmdReplaceAll_Click() {
  ReplaceAll(ed_, s_, s_.strFindText, s_.strReplaceText);
  SyncCombos();
  RedrawLadder(ed_);
  show();
  raise();
}

void frmSearchReplaceOld::MoveDialogOffCursor() {
  const QRect r = geometry();
  // The place is passed in twips and comes back in twips: a window at y 200 is passed as 3000, and
  // an answer of 4500 moves it to y 300. Only the top changes; without an answer the window stays
  // where it is.
  if (const auto top = DialogTopOffCursor(ed_, r.x() * kTwips, r.y() * kTwips, r.width() * kTwips, r.height() * kTwips))
    move(x(), *top / kTwips);
}
