/*
 * Lets the user pick the PLC model and carries the choice into the editor and the stored settings.
 * PlcTypeDialog holds the shared controls and the test for a real change; frmDevice adds the
 * layout and the OK handling. The list is filled from the model table, with the model code kept as
 * item data, and that code is what OK compares and applies. The outcome reaches the caller through
 * ed.start.blnPlcTypeCancel, since ShowPlcTypeDialog returns nothing.
 */
#include "editor/core/frmdevice.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/instructions/tables.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "platform/settings.h"

// Selects the current model in the list. A code that the table lacks is replaced by kModelKY2 in
// the editor too, so list and model agree afterwards; this function writes nothing to the
// settings.
void FillPlcTypeList(Editor& ed, QComboBox* list) {
  list->clear();
  for (const PlcTypeEntry& e : kPlcTypeEntries) list->addItem(QString::fromLatin1(e.text), e.code);
  int index = list->findData(ed.model.lngPlcType);
  if (index < 0) {
    index = list->findData(kModelKY2);
    ed.model.lngPlcType = kModelKY2;
    SetPlcType(ed, kModelKY2);
  }
  list->setCurrentIndex(index);
}

// The model changes in memory before the save is tried, so a failed save is reported over the
// dialog but the choice still holds for this run.
void ApplyPlcTypeChoice(Editor& ed, int32_t code, QWidget* dialog) {
  ed.model.lngPlcType = code;
  SetPlcType(ed, code);
  QString why;
  if (!settings::SaveSetting(ProgramTitle(), QStringLiteral("Settings"), QStringLiteral("PlcType"),
                             QString::number(code), &why))
    SayUnsavedSettings(ed, why, dialog);
}

// Connects only Cancel; the derived class must connect cmdOK and place the controls in a layout.
PlcTypeDialog::PlcTypeDialog(Editor& ed, QWidget* parent, const QString& name) : QDialog(parent), ed_(ed) {
  setObjectName(name);
  setModal(true);
  lblPlcType = new QLabel(this);
  lblPlcType->setObjectName(QStringLiteral("lblPlcType"));
  cbPlcType = new QComboBox(this);
  cbPlcType->setObjectName(QStringLiteral("cbPlcType"));
  cmdOK = new QPushButton(this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  connect(cmdCancel, &QPushButton::clicked, this, &PlcTypeDialog::cmdCancel_Click);
}

// The returned layout has no parent yet; the caller must add it to its own layout, which then owns
// it.
QHBoxLayout* PlcTypeDialog::ButtonRow() {
  auto* buttons = new QHBoxLayout;
  // Set off from the fields above and from the window's bottom edge.
  buttons->setContentsMargins(0, 8, 0, 6);
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  return buttons;
}

void PlcTypeDialog::LoadPlcTypeControls() {
  ApplyUiFont(ed_, this);
  cmdOK->setText(GetResText(kTextOk));
  cmdCancel->setText(GetResText(kTextCancel));
  FillPlcTypeList(ed_, cbPlcType);
}

// Gives no value when nothing is selected or the selected code equals the current model, so the
// caller can skip all work for an unchanged choice.
std::optional<int32_t> PlcTypeDialog::ChangedChoice() const {
  const int index = cbPlcType->currentIndex();
  if (index < 0) return std::nullopt;
  const int32_t code = cbPlcType->itemData(index).toInt();
  if (code == ed_.model.lngPlcType) return std::nullopt;
  return code;
}

frmDevice::frmDevice(Editor& ed, QWidget* parent) : PlcTypeDialog(ed, parent, QStringLiteral("frmDevice")) {
  // The dialog lives on the stack in ShowPlcTypeDialog, so Qt must not delete it on closing.
  setAttribute(Qt::WA_DeleteOnClose, false);

  auto* row = new QHBoxLayout;
  row->addWidget(lblPlcType);
  row->addWidget(cbPlcType, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(ButtonRow());

  connect(cmdOK, &QPushButton::clicked, this, &frmDevice::cmdOK_Click);

  // Load.
  setWindowTitle(GetResText(kTextPlcType));
  lblPlcType->setText(GetResText(kTextPlcType) + u':');
  LoadPlcTypeControls();
  // Set before the dialog runs: closing it in any way other than OK then counts as cancelled.
  ed_.start.blnPlcTypeCancel = true;
}

void frmDevice::cmdOK_Click() {
  // Cleared even when the model stays the same, because confirming the present model is not a
  // cancel.
  ed_.start.blnPlcTypeCancel = false;
  if (const std::optional<int32_t> code = ChangedChoice()) {
    // Partial translation is withdrawn only for a real model change, and before the new model is
    // applied.
    ed_.doc.blnPartialParseOK = false;
    ApplyPlcTypeChoice(ed_, *code, this);
  }
  accept();
}

void ShowPlcTypeDialog(Editor& ed, QWidget* parent) {
  frmDevice dlg(ed, parent);
  dlg.exec();
}
