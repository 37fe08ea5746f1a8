/*
 * Builds a modal window entirely in code and runs it. The constructor creates the widgets,
 * arranges them, connects the two buttons and then fills in fonts and texts, so the window is
 * complete before it is shown. ShowAboutWindow is the way in and blocks until the user closes the
 * window. From there one button accepts the dialog, while the other opens a second modal window on
 * top of it. The Editor supplies the font name and is handed on to that second window.
 */
#include "editor/core/frmabout.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/core/editor.h"
#include "editor/core/frmsysinfo.h"
#include "editor/core/infowindows_logic.h"
#include "editor/core/logo.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"

namespace {

QFrame* HLine(QWidget* parent, const char* name) {
  auto* f = new QFrame(parent);
  f->setObjectName(QString::fromLatin1(name));
  f->setFrameShape(QFrame::HLine);
  f->setFrameShadow(QFrame::Sunken);
  return f;
}

}  // namespace

// Keeps ed by reference, so the Editor must outlive the window. Each widget gets the dialog as its
// parent and is deleted with it, which is why no pointer is freed here.
frmAbout::frmAbout(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmAbout"));
  setModal(true);

  imgLogo = new LogoPicture(this);
  imgLogo->setObjectName(QStringLiteral("imgLogo"));
  lblTitle = new QLabel(this);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  lblVersion = new QLabel(this);
  lblVersion->setObjectName(QStringLiteral("lblVersion"));
  lblDescription = new QLabel(this);
  lblDescription->setObjectName(QStringLiteral("lblDescription"));
  lblDescription->setWordWrap(true);
  lblDisclaimer = new QLabel(this);
  lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
  lblDisclaimer->setWordWrap(true);
  Line1 = HLine(this, "Line1");
  Line2 = HLine(this, "Line2");
  cmdOK = new QPushButton(this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdSysInfo = new QPushButton(this);
  cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));

  auto* head = new QGridLayout;
  // The logo spans rows 0 to 2 of column 0, beside the title, version and description; column 1
  // takes the spare width.
  head->addWidget(imgLogo, 0, 0, 3, 1, Qt::AlignTop);
  head->addWidget(lblTitle, 0, 1);
  head->addWidget(lblVersion, 1, 1);
  head->addWidget(lblDescription, 2, 1);
  head->setColumnStretch(1, 1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdSysInfo);
  // The stretch keeps both buttons at the top when the disclaimer beside them wraps to a greater
  // height.
  buttons->addStretch(1);
  auto* foot = new QHBoxLayout;
  foot->addWidget(lblDisclaimer, 1);
  foot->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addWidget(Line1);
  layout->addWidget(Line2);
  layout->addLayout(foot);

  connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
  connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);

  // Load: fonts, then captions.
  const QString ui = ed_.start.strUiFontName;
  const double size = FontSizeOfText(kStatusFontSizeText);
  // Children without a font of their own, such as lblTitle, inherit this one; the calls below
  // override it for single widgets.
  setFont(MakeFont(ui, size));
  lblDescription->setFont(MakeFont(ui, size));
  lblDisclaimer->setFont(MakeFont(ui, size));
  lblVersion->setFont(MakeFont(ui, 10));
  cmdOK->setFont(MakeFont(ui, FontSizeOfText(kTextButtonFontSize)));
  cmdSysInfo->setFont(MakeFont(GetResText(kTextMsSansSerif), size));

  setWindowTitle(GetResText(kTextAboutBrenvistakorn));
  lblTitle->setText(ProgramTitle());
  lblVersion->setText(VersionCaption());
  lblDescription->setText(GetResText(kTextAboutProgram));
  lblDisclaimer->setText(GetResText(kTextCopyrightWarning));
  cmdOK->setText(GetResText(kTextOk));
  cmdSysInfo->setText(GetResText(kTextSystemInfo));
  resize(520, 300);
}

void frmAbout::cmdOK_Click() { accept(); }

// Asks for the facts first, so that an empty result gives a message instead of an empty window.
void frmAbout::cmdSysInfo_Click() {
  if (SystemFacts().isEmpty()) {
    ShowMessage(GetResText(kTextCannotGetSystemInformation), 0);
    return;
  }
  frmSysInfo w(ed_, this);
  w.exec();
}

// The dialog is a local object: exec returns only after closing, and the widgets go with it.
void ShowAboutWindow(Editor& ed, QWidget* parent) {
  frmAbout w(ed, parent);
  w.exec();
}
