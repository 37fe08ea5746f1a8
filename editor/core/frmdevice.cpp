#include "editor/core/frmdevice.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/uifont.h"
#include "editor/translate/translatestate.h"
#include "platform/settings.h"

void FillPlcTypeList(Editor& ed, QComboBox* list) {
  list->clear();
  for (const PlcTypeEntry& e : kPlcTypeEntries) list->addItem(QString::fromLatin1(e.text), e.code);
  int index = list->findData(ed.model.lngPlcType);
  if (index < 0) {
    index = list->findData(24);
    ed.model.lngPlcType = 24;
    SetPlcType(ed, 24);
  }
  list->setCurrentIndex(index);
}

void ApplyPlcTypeChoice(Editor& ed, int32_t code) {
  ed.model.lngPlcType = code;
  SetPlcType(ed, code);
  settings::SaveSetting(ProgramTitle(), QStringLiteral("Settings"), QStringLiteral("PlcType"), QString::number(code));
}

frmDevice::frmDevice(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmDevice"));
  setModal(true);
  setAttribute(Qt::WA_DeleteOnClose, false);

  lblPlcType = new QLabel(this);
  lblPlcType->setObjectName(QStringLiteral("lblPlcType"));
  cbPlcType = new QComboBox(this);
  cbPlcType->setObjectName(QStringLiteral("cbPlcType"));
  cmdOK = new QPushButton(this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

  auto* row = new QHBoxLayout;
  row->addWidget(lblPlcType);
  row->addWidget(cbPlcType, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(buttons);

  connect(cmdOK, &QPushButton::clicked, this, &frmDevice::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmDevice::cmdCancel_Click);

  // Load.
  ApplyUiFont(ed_, this);
  setWindowTitle(GetResText(1018));
  lblPlcType->setText(GetResText(1018) + u':');
  cmdOK->setText(GetResText(2001));
  cmdCancel->setText(GetResText(2002));
  FillPlcTypeList(ed_, cbPlcType);
  ed_.start.blnPlcTypeCancel = -1;
}

void frmDevice::cmdOK_Click() {
  ed_.start.blnPlcTypeCancel = 0;
  const int index = cbPlcType->currentIndex();
  if (index >= 0) {
    const int32_t code = cbPlcType->itemData(index).toInt();
    if (code != ed_.model.lngPlcType) {
      ed_.translate.blnPartialParseOK = 0;
      ApplyPlcTypeChoice(ed_, code);
    }
  }
  accept();
}

void frmDevice::cmdCancel_Click() { reject(); }

void ShowPlcTypeDialog(Editor& ed, QWidget* parent) {
  frmDevice dlg(ed, parent);
  dlg.exec();
}
