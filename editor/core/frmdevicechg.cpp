#include "editor/core/frmdevicechg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/frmdevice.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/uifont.h"
#include "editor/translate/translatestate.h"

frmDeviceChg::frmDeviceChg(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmDeviceChg"));
  setModal(true);

  lblCurType = new QLabel(this);
  lblCurType->setObjectName(QStringLiteral("lblCurType"));
  lblCurTypeVal = new QLabel(this);
  lblCurTypeVal->setObjectName(QStringLiteral("lblCurTypeVal"));
  lblPlcType = new QLabel(this);
  lblPlcType->setObjectName(QStringLiteral("lblPlcType"));
  cbPlcType = new QComboBox(this);
  cbPlcType->setObjectName(QStringLiteral("cbPlcType"));
  cmdOK = new QPushButton(this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

  auto* grid = new QGridLayout;
  grid->addWidget(lblCurType, 0, 0);
  grid->addWidget(lblCurTypeVal, 0, 1);
  grid->addWidget(lblPlcType, 1, 0);
  grid->addWidget(cbPlcType, 1, 1);
  grid->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  connect(cmdOK, &QPushButton::clicked, this, &frmDeviceChg::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmDeviceChg::cmdCancel_Click);

  // Load.
  ApplyUiFont(ed_, this);
  setWindowTitle(GetResText(7000));
  lblCurType->setText(GetResText(7001));
  lblPlcType->setText(GetResText(7002));
  cmdOK->setText(GetResText(2001));
  cmdCancel->setText(GetResText(2002));
  FillPlcTypeList(ed_, cbPlcType);
  lblCurTypeVal->setText(cbPlcType->currentText());
}

void frmDeviceChg::cmdOK_Click() {
  const int index = cbPlcType->currentIndex();
  if (index >= 0) {
    const int32_t code = cbPlcType->itemData(index).toInt();
    if (code != ed_.model.lngPlcType) {
      ed_.doc.blnParsingOK = 0;
      ed_.start.blnPlcTypeChanged = -1;
      ed_.devices.blnRebuildUsedComps = -1;
      ed_.translate.blnPartialParseOK = 0;
      ApplyPlcTypeChoice(ed_, code);
    }
  }
  accept();
}

void frmDeviceChg::cmdCancel_Click() { reject(); }
