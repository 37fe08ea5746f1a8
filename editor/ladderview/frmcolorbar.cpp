// frmColorBar: the colour window.
#include "editor/ladderview/frmcolorbar.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/restext.h"
#include "editor/core/startup.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"

namespace {

// Lets the user recolour the ladder on a working copy, lngWorkColors_, so the colours in use stay
// as they are until OK. The constructor builds an option button and a sample for each row of
// kColorEntryRows, adds the palette, and loads the copy from ed_.start.lngColorValues. Picking an
// entry decides which swatches are enabled, and clicking a swatch changes the copy and its sample.
// OK checks the copy before taking it over and storing it. ed_.view.blnColorBarOpen is true from
// construction until the window is closed or destroyed.
constexpr int kTwips = 15;

// Builds the style sheet for one colour, whose lowest byte is red, then green, then blue: 0xFF8000
// gives red 0, green 128, blue 255, thus #0080ff. Bits above the lower 24 are ignored.
QString Swatch(int32_t colour, bool border) {
  const QColor c(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return QStringLiteral("background-color: %1; border: %2;").arg(c.name(), border ? QStringLiteral("1px solid black")
                                                                                   : QStringLiteral("none"));
}

}  // namespace

void frmColorBar::ApplyTexts() {
  setWindowTitle(GetResText(kTextColorProperties));
  for (const ColorEntryRow& row : kColorEntryRows) {
    // A non-zero group marks the first row of a group. Its label is found by object name because
    // no pointer to it is kept, so the name must match the one set in the constructor.
    if (row.group != 0)
      if (auto* label = findChild<QLabel*>(QStringLiteral("lblGroup%1").arg(row.group))) label->setText(GetResText(row.group));
    Option1[size_t(row.index)]->setText(GetResText(row.caption));
  }
  Frame1->setTitle(GetResText(kTextPalette));
  cbDefault->setText(GetResText(kTextSystemDefaultColor));
  cbOk->setText(GetResText(kTextOk));
  cbCancel->setText(GetResText(kTextCancel));
}

void frmColorBar::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

frmColorBar::frmColorBar(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmColorBar"));
  ed_.view.blnColorBarOpen = true;
  options_ = new QButtonGroup(this);
  options_->setExclusive(true);
  // Ladder colours and print colours on the left; monitor, cursor and mark
  // colours on the right, with the palette below them.
  std::array<int, 2> y{8, 8};
  int column = 0;
  for (const ColorEntryRow& row : kColorEntryRows) {
    // Rows with group 0 carry on in the column of the heading before them. Each column keeps its
    // own running y: a heading at 8 puts its first option at 28 and the next at 50.
    if (row.group != 0) {
      column = (row.group == 8271 || row.group == 8295) ? 0 : 1;
      // Groups 8271 and 8283 get no gap above their heading; other groups are set off by 8 pixels.
      y[size_t(column)] += row.group == 8271 || row.group == 8283 ? 0 : 8;
      auto* label = new QLabel(this);
      label->setObjectName(QStringLiteral("lblGroup%1").arg(row.group));
      label->setGeometry(8 + 300 * column, y[size_t(column)], 280, 18);
      y[size_t(column)] += 20;
    }
    const int i = row.index;
    auto* option = new QRadioButton(this);
    option->setObjectName(QStringLiteral("Option1_%1").arg(i));
    option->setGeometry(36 + 300 * column, y[size_t(column)], 264, 20);
    // The button id is the palette index, so idClicked hands Option1_Click the entry directly.
    options_->addButton(option, i);
    Option1[size_t(i)] = option;
    auto* mr = new QLabel(this);
    mr->setObjectName(QStringLiteral("lbl_Color_MR%1").arg(i));
    mr->setGeometry(12 + 300 * column, y[size_t(column)] + 2, 18, 16);
    lbl_Color_MR[size_t(i)] = mr;
    y[size_t(column)] += 22;
  }
  connect(options_, &QButtonGroup::idClicked, this, [this](int i) { Option1_Click(i); });
  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  // Must follow the loop, since y[1] is only then the end of the right column. The sizes convert
  // from twips in whole numbers: 2400 / 15 + 24 is 184 wide, and 1300 / 15 is 86 high.
  Frame1->setGeometry(308, y[1] + 8, 2400 / kTwips + 24, 1300 / kTwips);
  for (int k = 0; k < kPaletteSwatches; ++k) {
    auto* swatch = new QPushButton(Frame1);
    swatch->setObjectName(QStringLiteral("lbl_Palette%1").arg(k));
    swatch->setGeometry(SwatchLeft(k) / kTwips, SwatchTop(k) / kTwips, 240 / kTwips, 240 / kTwips);
    swatch->setFlat(true);
    swatch->setStyleSheet(Swatch(kPaletteColors[size_t(k)], true));
    connect(swatch, &QPushButton::clicked, this, [this, k] { lbl_Palette_Click(k); });
    lbl_Palette[size_t(k)] = swatch;
  }
  cbDefault = new QPushButton(this);
  cbDefault->setObjectName(QStringLiteral("cbDefault"));
  cbOk = new QPushButton(this);
  cbOk->setObjectName(QStringLiteral("cbOk"));
  cbCancel = new QPushButton(this);
  cbCancel->setObjectName(QStringLiteral("cbCancel"));
  // The buttons go below whichever reaches lower, the left column or the palette: with 400 and 350
  // they start at 412.
  const int buttonsTop = std::max(y[0], Frame1->geometry().bottom()) + 12;
  cbDefault->setGeometry(8, buttonsTop, 180, 26);
  cbOk->setGeometry(320, buttonsTop, 120, 26);
  cbCancel->setGeometry(450, buttonsTop, 120, 26);
  connect(cbDefault, &QPushButton::clicked, this, [this] {
    // The defaults go into the working copy only, so they still need OK and can be cancelled.
    for (int i = 0; i < kColorEntries; ++i) lngWorkColors_[size_t(i)] = DefaultColor(i);
    ShowWorkColors();
  });
  connect(cbOk, &QPushButton::clicked, this, [this] { cbOk_Click(); });
  connect(cbCancel, &QPushButton::clicked, this, [this] { close(); });
  setFixedSize(600, buttonsTop + 36);
  // Runs after all the controls are built, because it writes through their pointers.
  ApplyTexts();
  ApplyUiFont(ed_, this);
  if (QWidget* owner = parentWidget())
    move(owner->mapToGlobal(CenterInMainWindow(owner->width(), owner->height(), width(), height())));
  lngWorkColors_ = ed_.start.lngColorValues;
  ShowWorkColors();
}

// Covers a window destroyed without a close event, which would otherwise leave the flag set.
frmColorBar::~frmColorBar() { ed_.view.blnColorBarOpen = false; }

void frmColorBar::closeEvent(QCloseEvent* event) {
  // Closing a dialog need not destroy it, so the flag cannot wait for the destructor.
  ed_.view.blnColorBarOpen = false;
  QDialog::closeEvent(event);
}

void frmColorBar::ShowWorkColors() {
  for (int i = 0; i < kColorEntries; ++i) lbl_Color_MR[size_t(i)]->setStyleSheet(Swatch(lngWorkColors_[size_t(i)], true));
}

// Background swatches are skipped and so stay enabled for all entries. The others lose their
// border while disabled, which shows that they cannot be picked.
void frmColorBar::EnablePalette(bool enabled) {
  for (int k = 0; k < kPaletteSwatches; ++k) {
    if (IsBackgroundSwatch(k)) continue;
    lbl_Palette[size_t(k)]->setEnabled(enabled);
    lbl_Palette[size_t(k)]->setStyleSheet(Swatch(kPaletteColors[size_t(k)], enabled));
  }
}

// For a background entry the other swatches are turned off, which limits it to the background
// swatches.
void frmColorBar::Option1_Click(int index) { EnablePalette(!IsBackgroundEntry(index)); }

void frmColorBar::lbl_Palette_Click(int swatch) {
  // The button group is exclusive, so at most one option is checked and the search stops there.
  // With none checked, the click changes nothing.
  for (int i = 0; i < kColorEntries; ++i) {
    if (!Option1[size_t(i)]->isChecked()) continue;
    lngWorkColors_[size_t(i)] = kPaletteColors[size_t(swatch)];
    lbl_Color_MR[size_t(i)]->setStyleSheet(Swatch(lngWorkColors_[size_t(i)], true));
    return;
  }
}

void frmColorBar::cbOk_Click() {
  const ColorCheck check = CheckWorkColors(lngWorkColors_);
  // A non-zero text is the message for a rejected set of colours; the window stays open with the
  // working copy intact, so the user can correct it.
  if (check.text != 0) {
    ShowMessage(GetResText(check.text), check.buttons);
    return;
  }
  ed_.start.lngColorValues = lngWorkColors_;
  // The colours are taken for this run whether or not the file keeps them.
  QString why;
  if (!StoreColorTable(ed_, &why)) SayUnsavedSettings(ed_, why, this);
  close();
  if (!ed_.doc.strFileState.isEmpty()) RedrawLadder(ed_);
}
