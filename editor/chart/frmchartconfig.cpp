/*
 * Shows a chart's settings in a modal dialog and hands the edited values back through one form
 * object, form_. The constructor creates the widgets, loads the form from the chart and copies it
 * into them. OK and Default first copy the widgets back into the form, then pass it to ConfigOk or
 * ConfigDefault. Axis sides are kept in the form and flipped there by their buttons, while a
 * colour stays in a property of its swatch button until the form is read. The filling_ flag keeps
 * text written by the program from counting as a user's edit.
 */
#include "editor/chart/frmchartconfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/chart/chartdoc.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/chart/frmchartlist.h"

namespace {

QString AxisCaption(bool right) { return GetResText(right ? kTextRightAxis : kTextLeftAxis); }

// The length limit holds for setText as well as for typing, so a longer value from the form is cut
// when it is shown and comes back cut from ReadIntoForm.
QLineEdit* Edit(QWidget* parent, const char* name, int maxLength) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setMaxLength(maxLength);
  return e;
}

}  // namespace

// The order matters: Build must create the widgets before FillFromForm writes to them, and the
// font is applied once all of them exist. The slot counts from 0, so slot 0 is titled 1.
frmChartConfig3::frmChartConfig3(ChartDoc& chart, QWidget* parent) : QDialog(parent), chart_(chart) {
  setObjectName(QStringLiteral("frmChartConfig3"));
  setModal(true);
  setWindowTitle(GetResText(kTextConfigRange) + QLatin1Char(' ') + QString::number(chart.intChartSlot + 1));
  Build();
  ConfigLoad(chart_, form_);
  FillFromForm();
  ApplyUiFont(chart_.ed, this);
}

// The colour is held as 00BBGGRR, red in the lowest byte: 0x0000FF gives rgb(255,0,0). The parts
// are therefore taken out in the order red, green, blue.
void frmChartConfig3::PaintSwatch(QPushButton* b, int32_t colour) {
  b->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3); border: 1px solid gray;")
                       .arg(colour & 0xFF)
                       .arg((colour >> 8) & 0xFF)
                       .arg((colour >> 16) & 0xFF));
  // This property is the stored colour that the click handlers and ReadIntoForm read back; the
  // style sheet is just its display.
  b->setProperty("colour", colour);
}

// Creates and connects all widgets but gives them no values; that is left to FillFromForm. The two
// small lambdas that mark edits capture just this, so the connections can keep copies of them
// after Build returns.
void frmChartConfig3::Build() {
  auto* top = new QHBoxLayout(this);
  auto* leftHalf = new QVBoxLayout;
  auto* rightHalf = new QVBoxLayout;
  top->addLayout(leftHalf);
  top->addLayout(rightHalf);
  // textChanged also fires when the program calls setText, hence the test of filling_. Without it,
  // filling the dialog would already count as an edit.
  const auto params = [this] {
    if (!filling_) form_.blnParamsChanged = true;
  };
  // Registers, channel ticks, colours and channel axes have a mark of their own, apart from the
  // axis, period and reference line settings.
  const auto channels = [this] {
    if (!filling_) form_.blnChannelsChanged = true;
  };
  // The two value axes.
  auto* axes = new QHBoxLayout;
  // Builds one axis box and returns its three fields through the reference parameters. It captures
  // Build's locals by reference, so it can't be kept for later use.
  const auto axisBox = [&](int title, const char* start, const char* size, const char* num, QLineEdit*& s,
                           QLineEdit*& z, QLineEdit*& n) {
    auto* box = new QGroupBox(GetResText(title), this);
    auto* g = new QGridLayout(box);
    s = Edit(box, start, 6);
    z = Edit(box, size, 6);
    n = Edit(box, num, 2);
    n->setToolTip(QStringLiteral("2 ~ 12"));
    g->addWidget(new QLabel(GetResText(kTextStartLabel), box), 0, 0);
    g->addWidget(s, 0, 1);
    g->addWidget(new QLabel(GetResText(kTextGridSize), box), 1, 0);
    g->addWidget(z, 1, 1);
    g->addWidget(new QLabel(GetResText(kTextGridNumber), box), 2, 0);
    g->addWidget(n, 2, 1);
    for (QLineEdit* e : {s, z, n}) connect(e, &QLineEdit::textChanged, this, params);
    axes->addWidget(box);
  };
  axisBox(kTextLeftAxisBox, "txtTempL2", "txtGridSizeLeft", "txtGridNumLeft", txtTempL2, txtGridSizeLeft, txtGridNumLeft);
  axisBox(kTextRightAxisBox, "txtDutyL2", "txtGridSizeRight", "txtGridNumRight", txtDutyL2, txtGridSizeRight, txtGridNumRight);
  leftHalf->addLayout(axes);
  // Set-up.
  auto* setup = new QGroupBox(GetResText(kTextChartSetup), this);
  auto* sg = new QGridLayout(setup);
  cbTimeUnit = new QComboBox(setup);
  cbTimeUnit->setObjectName(QStringLiteral("cbTimeUnit"));
  // Items are added in the order of kChartPeriods, so the box's index is the index into that
  // table; form_.period holds this index, not the seconds.
  for (float p : kChartPeriods) cbTimeUnit->addItem(QString::number(double(p)));
  // activated fires on a user's choice and not on setCurrentIndex, so FillFromForm doesn't trigger
  // it.
  connect(cbTimeUnit, &QComboBox::activated, this, params);
  obLine = new QRadioButton(GetResText(kTextSolid), setup);
  obDot = new QRadioButton(GetResText(kTextDot), setup);
  chkShowGrid = new QCheckBox(GetResText(kTextShowLeftGrid), setup);
  chkShowNickname = new QCheckBox(GetResText(kTextShowNickname), setup);
  // clicked is likewise silent on setChecked. The two radio buttons share the parent setup, which
  // makes them exclude each other.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{obLine, obDot, chkShowGrid, chkShowNickname})
    connect(b, &QAbstractButton::clicked, this, params);
  sg->addWidget(new QLabel(GetResText(kTextSamplingTime), setup), 0, 0);
  sg->addWidget(cbTimeUnit, 0, 1);
  sg->addWidget(obLine, 1, 0);
  sg->addWidget(obDot, 1, 1);
  sg->addWidget(chkShowGrid, 2, 0);
  sg->addWidget(chkShowNickname, 2, 1);
  leftHalf->addWidget(setup);
  // Reference lines.
  auto* refs = new QGroupBox(GetResText(kTextSetValues), this);
  auto* rg = new QGridLayout(refs);
  rg->addWidget(new QLabel(GetResText(kTextNo), refs), 0, 0);
  rg->addWidget(new QLabel(GetResText(kTextView), refs), 0, 1);
  rg->addWidget(new QLabel(GetResText(kTextValue), refs), 0, 2);
  rg->addWidget(new QLabel(GetResText(kTextRefAxis), refs), 0, 3);
  // Row 0 of the grid holds the headings, so line i sits in row i + 1.
  for (int i = 0; i < kChartRefLines; ++i) {
    chkRefView[size_t(i)] = new QCheckBox(refs);
    tbSetVal[size_t(i)] = Edit(refs, "tbSetVal", 6);
    cmdRefLineAxis[size_t(i)] = new QPushButton(refs);
    rg->addWidget(new QLabel(QString::number(i + 1), refs), i + 1, 0);
    rg->addWidget(chkRefView[size_t(i)], i + 1, 1);
    rg->addWidget(tbSetVal[size_t(i)], i + 1, 2);
    rg->addWidget(cmdRefLineAxis[size_t(i)], i + 1, 3);
    connect(chkRefView[size_t(i)], &QCheckBox::clicked, this, params);
    connect(tbSetVal[size_t(i)], &QLineEdit::textChanged, this, params);
    // The side has no widget state of its own: the click flips it in form_ and the caption
    // follows. ReadIntoForm therefore leaves refRight alone.
    connect(cmdRefLineAxis[size_t(i)], &QPushButton::clicked, this, [this, i, params] {
      params();
      form_.refRight[size_t(i)] = !form_.refRight[size_t(i)];
      cmdRefLineAxis[size_t(i)]->setText(AxisCaption(form_.refRight[size_t(i)]));
    });
  }
  leftHalf->addWidget(refs);
  // Channels.
  auto* draw = new QGroupBox(GetResText(kTextDrawData), this);
  auto* dg = new QGridLayout(draw);
  int col = 0;
  for (int text : {2191, 2192, 2193, 2194, 2171}) dg->addWidget(new QLabel(GetResText(text), draw), 0, col++);
  for (int i = 0; i < kChartChannels; ++i) {
    const size_t k = size_t(i);
    lbl_Color_MR[k] = new QPushButton(draw);
    lbl_Color_MR[k]->setFixedSize(20, 16);
    chkReg[k] = new QCheckBox(draw);
    tbReg[k] = Edit(draw, "tbReg", 5);
    cmdRegAxis[k] = new QPushButton(draw);
    dg->addWidget(new QLabel(QStringLiteral("CH %1:").arg(i), draw), i + 1, 0);
    dg->addWidget(lbl_Color_MR[k], i + 1, 1);
    dg->addWidget(chkReg[k], i + 1, 2);
    dg->addWidget(tbReg[k], i + 1, 3);
    dg->addWidget(cmdRegAxis[k], i + 1, 4);
    connect(tbReg[k], &QLineEdit::textChanged, this, channels);
    connect(chkReg[k], &QCheckBox::clicked, this, channels);
    // Enter moves on to the next channel's register.
    connect(tbReg[k], &QLineEdit::returnPressed, this, [this, i] {
      // The last channel has no successor, so the focus stays there.
      if (i + 1 < kChartChannels) tbReg[size_t(i + 1)]->setFocus();
    });
    // The picker writes into the local variable through a reference. If it is closed without a
    // choice the variable keeps the old colour and the swatch is repainted as it was.
    connect(lbl_Color_MR[k], &QPushButton::clicked, this, [this, k, channels] {
      channels();
      int32_t lngPickedColor = lbl_Color_MR[k]->property("colour").toInt();
      frmChartColor2 picker(lngPickedColor, this);
      picker.exec();
      PaintSwatch(lbl_Color_MR[k], lngPickedColor);
    });
    connect(cmdRegAxis[k], &QPushButton::clicked, this, [this, k, channels] {
      channels();
      form_.regRight[k] = !form_.regRight[k];
      cmdRegAxis[k]->setText(AxisCaption(form_.regRight[k]));
    });
  }
  rightHalf->addWidget(draw);
  auto* bk = new QHBoxLayout;
  lbl_Color_Background = new QPushButton(this);
  lbl_Color_Background->setObjectName(QStringLiteral("lbl_Color_Background"));
  lbl_Color_Background->setFixedSize(40, 20);
  connect(lbl_Color_Background, &QPushButton::clicked, this, [this, channels] {
    // The complement: a second click gives the colour back.
    channels();
    // The mask keeps the top byte zero: 0x303030 becomes 0xCFCFCF, and the next click turns that
    // into 0x303030 again.
    PaintSwatch(lbl_Color_Background, ~lbl_Color_Background->property("colour").toInt() & 0xFFFFFF);
  });
  bk->addWidget(lbl_Color_Background);
  bk->addWidget(new QLabel(GetResText(kTextBackground), this));
  bk->addStretch();
  rightHalf->addLayout(bk);
  auto* buttons = new QHBoxLayout;
  cmdDefault = new QPushButton(GetResText(kTextDefault), this);
  cmdOK = new QPushButton(GetResText(kTextOk), this);
  cmdCancel = new QPushButton(GetResText(kTextCancel), this);
  // Push buttons in a dialog are auto-default unless told otherwise. With it off, Enter in a field
  // doesn't press these three, which matters because Enter in a register field moves the focus on.
  cmdOK->setDefault(false);
  cmdOK->setAutoDefault(false);
  cmdCancel->setAutoDefault(false);
  cmdDefault->setAutoDefault(false);
  buttons->addWidget(cmdDefault);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  rightHalf->addLayout(buttons);
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdDefault, &QPushButton::clicked, this, [this] { cmdDefault_Click(); });
}

// Copies the whole form into the widgets. filling_ stays set throughout, since the setText calls
// fire textChanged; it has to be cleared again at the end or later typing would go unmarked.
void frmChartConfig3::FillFromForm() {
  filling_ = true;
  txtTempL2->setText(form_.tempStart);
  txtGridSizeLeft->setText(form_.tempSize);
  txtGridNumLeft->setText(form_.tempNum);
  txtDutyL2->setText(form_.dutyStart);
  txtGridSizeRight->setText(form_.dutySize);
  txtGridNumRight->setText(form_.dutyNum);
  cbTimeUnit->setCurrentIndex(form_.period);
  obLine->setChecked(form_.solid);
  obDot->setChecked(!form_.solid);
  chkShowGrid->setChecked(form_.showGrid);
  chkShowNickname->setChecked(form_.nickname);
  for (size_t i = 0; i < size_t(kChartRefLines); ++i) {
    chkRefView[i]->setChecked(form_.refShow[i]);
    tbSetVal[i]->setText(form_.refValue[i]);
    cmdRefLineAxis[i]->setText(AxisCaption(form_.refRight[i]));
  }
  for (size_t i = 0; i < size_t(kChartChannels); ++i) {
    tbReg[i]->setText(form_.reg[i]);
    PaintSwatch(lbl_Color_MR[i], form_.regColor[i]);
    chkReg[i]->setChecked(form_.show[i]);
    cmdRegAxis[i]->setText(AxisCaption(form_.regRight[i]));
  }
  PaintSwatch(lbl_Color_Background, form_.background);
  filling_ = false;
}

// Takes the texts as typed, without checking them; judging them is left to ConfigOk. The axis
// sides refRight and regRight are not read here because their buttons change the form directly.
void frmChartConfig3::ReadIntoForm() {
  form_.tempStart = txtTempL2->text();
  form_.tempSize = txtGridSizeLeft->text();
  form_.tempNum = txtGridNumLeft->text();
  form_.dutyStart = txtDutyL2->text();
  form_.dutySize = txtGridSizeRight->text();
  form_.dutyNum = txtGridNumRight->text();
  form_.period = cbTimeUnit->currentIndex();
  form_.solid = obLine->isChecked();
  form_.showGrid = chkShowGrid->isChecked();
  form_.nickname = chkShowNickname->isChecked();
  for (size_t i = 0; i < size_t(kChartRefLines); ++i) {
    form_.refShow[i] = chkRefView[i]->isChecked();
    form_.refValue[i] = tbSetVal[i]->text();
  }
  for (size_t i = 0; i < size_t(kChartChannels); ++i) {
    form_.reg[i] = tbReg[i]->text();
    form_.regColor[i] = lbl_Color_MR[i]->property("colour").toInt();
    form_.show[i] = chkReg[i]->isChecked();
  }
  form_.background = lbl_Color_Background->property("colour").toInt();
}

// Applies the dialog. A refused form leaves the dialog open with its values, and the result
// members change only once ConfigOk has accepted.
void frmChartConfig3::cmdOK_Click() {
  ReadIntoForm();
  const ChartConfigResult r = ConfigOk(chart_, form_);
  // Ticked registers come back trimmed and upper-cased.
  filling_ = true;
  // Written back even when the form was refused. filling_ is set around it because a changed text
  // would otherwise mark the channels as edited.
  for (size_t i = 0; i < size_t(kChartChannels); ++i) tbReg[i]->setText(form_.reg[i]);
  filling_ = false;
  if (!r.accepted) {
    // A negative focusChannel names no channel, and the focus then stays where it is.
    if (r.focusChannel >= 0) tbReg[size_t(r.focusChannel)]->setFocus();
    return;
  }
  blnChartConfigUnchanged = r.unchanged;
  period_ = r.period;
  // The chart takes the choice for this run all the same.
  if (!r.unsaved.isEmpty()) SayUnsavedSettings(chart_.ed, r.unsaved, this);
  accept();
}

// Escape goes straight to reject without passing here; the result is still true then, as its
// initial value.
void frmChartConfig3::cmdCancel_Click() {
  blnChartConfigUnchanged = true;
  reject();
}

// Reads the widgets first, so that a field ConfigDefault doesn't replace shows what the user typed
// and not an older form value.
void frmChartConfig3::cmdDefault_Click() {
  ReadIntoForm();
  ConfigDefault(chart_.ed, form_);
  // The edit marks are carried over the refill, so they end up exactly as ConfigDefault left them.
  const bool channels = form_.blnChannelsChanged, params = form_.blnParamsChanged;
  FillFromForm();
  form_.blnChannelsChanged = channels;
  form_.blnParamsChanged = params;
}
