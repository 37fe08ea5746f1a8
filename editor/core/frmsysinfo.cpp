/*
 * Builds a read-only window that lists the system facts one per line, with an OK button that
 * closes it. The constructor sets blnSysInfoLoaded and the destructor clears it, so the flag
 * follows the life of the object, not its visibility.
 */
#include "editor/core/frmsysinfo.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/core/editor.h"
#include "editor/core/infowindows_logic.h"
#include "editor/core/restext.h"
#include "editor/core/startup.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"

frmSysInfo::frmSysInfo(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmSysInfo"));
  ed_.start.blnSysInfoLoaded = true;

  txtFacts = new QPlainTextEdit(this);
  txtFacts->setObjectName(QStringLiteral("txtFacts"));
  txtFacts->setReadOnly(true);
  cmdOK = new QPushButton(this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(txtFacts, 1);
  layout->addLayout(buttons);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

  ApplyUiFont(ed_, this);
  QString title = GetResText(kTextSystemInfo);
  // The text is written as a caption, so the mnemonic mark and a trailing ellipsis are dropped:
  // "&System Info..." would give the title "System Info".
  title.remove(u'&');
  if (title.endsWith(QStringLiteral("..."))) title.chop(3);
  setWindowTitle(title);
  cmdOK->setText(GetResText(kTextOk));
  txtFacts->setPlainText(SystemFacts().join(u'\n'));
  resize(480, 260);
}

frmSysInfo::~frmSysInfo() { ed_.start.blnSysInfoLoaded = false; }

void LoadOSInfo(Editor& ed) { ::GetOSInfo(ed); }
