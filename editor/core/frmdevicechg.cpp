/*
 * Builds the dialog that shows the current PLC model above a list for picking a new one, and acts
 * on OK. The base class creates the list, its label and the buttons and tells whether the choice
 * changed; this code lays them out and adds two labels for the current type. On OK a changed
 * choice first resets the translation flags and is then applied; either way the dialog closes as
 * accepted.
 */
#include "editor/core/frmdevicechg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/startup_state.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"

frmDeviceChg::frmDeviceChg(Editor& ed, QWidget* parent) : PlcTypeDialog(ed, parent, QStringLiteral("frmDeviceChg")) {
  lblCurType = new QLabel(this);
  lblCurType->setObjectName(QStringLiteral("lblCurType"));
  lblCurTypeVal = new QLabel(this);
  lblCurTypeVal->setObjectName(QStringLiteral("lblCurTypeVal"));

  auto* grid = new QGridLayout;
  grid->addWidget(lblCurType, 0, 0);
  grid->addWidget(lblCurTypeVal, 0, 1);
  grid->addWidget(lblPlcType, 1, 0);
  grid->addWidget(cbPlcType, 1, 1);
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(ButtonRow());

  connect(cmdOK, &QPushButton::clicked, this, &frmDeviceChg::cmdOK_Click);

  // Load.
  setWindowTitle(GetResText(kTextChangePlcType));
  lblCurType->setText(GetResText(kTextCurrentType));
  lblPlcType->setText(GetResText(kTextNewType));
  LoadPlcTypeControls();
  // Must follow LoadPlcTypeControls, which selects the current model: only then does the list's
  // text name it.
  lblCurTypeVal->setText(cbPlcType->currentText());
}

void frmDeviceChg::cmdOK_Click() {
  if (const std::optional<int32_t> code = ChangedChoice()) {
    // Choosing the same model again skips this block and leaves the flags of an earlier
    // translation alone.
    ed_.doc.blnParsingOK = false;
    ed_.start.blnPlcTypeChanged = true;
    ed_.devices.blnRebuildUsedComps = true;
    ed_.doc.blnPartialParseOK = false;
    ApplyPlcTypeChoice(ed_, *code, this);
  }
  accept();
}
