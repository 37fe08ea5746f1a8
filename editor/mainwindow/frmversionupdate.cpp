/*
 * Checks for a newer program version while the window is being built, and offers it for download.
 * The result travels through ed.work.blnNewVersion: the constructor clears it and sets it when the
 * check finds something, and the destructor clears it again. VersionUpdateHost owns the window
 * through a guarded pointer; CheckForNewVersion has to come before ShowNewVersion, which otherwise
 * has nothing to show.
 */
#include "editor/mainwindow/frmversionupdate.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/core/workstate.h"
#include "editor/mainwindow/mainstate.h"

frmVersionUpdate::frmVersionUpdate(Editor& ed, QWidget* parent)
    : QDialog(parent), ed_(ed), check_(ed) {
  setObjectName(QStringLiteral("frmVersionUpdate"));
  ed_.work.blnNewVersion = false;
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setReadOnly(true);
  cmdDownload = new QPushButton(this);
  cmdDownload->setObjectName(QStringLiteral("cmdDownload"));
  cmdCancel = new QPushButton(GetResText(kTextCancel), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdDownload);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Text1);
  layout->addLayout(buttons);
  resize(480, 360);
  ApplyUiFont(ed_, this);
  setWindowTitle(GetResText(kTextVersionUpdateNotice));
  connect(cmdDownload, &QPushButton::clicked, this, &frmVersionUpdate::cmdDownload_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmVersionUpdate::cmdCancel_Click);

  // Links are handed to the desktop, which opens them in the user's default browser.
  check_.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  // When the check finds nothing, the flag stays false and the button and text stay empty, so the
  // window is not fit to be shown.
  if (check_.Run()) {
    cmdDownload->setText(check_.caption);
    Text1->setPlainText(check_.history);
    ed_.work.blnNewVersion = true;
  }
}

// The offer ends with the window, whichever way it is destroyed.
frmVersionUpdate::~frmVersionUpdate() { ed_.work.blnNewVersion = false; }

// The download comes before the close because check_ belongs to this window.
void frmVersionUpdate::cmdDownload_Click() {
  check_.Download();
  close();
}

void frmVersionUpdate::cmdCancel_Click() { close(); }

void VersionUpdateHost::CheckForNewVersion() {
  // The old window must go before the new one is built: its destructor clears the offer flag and
  // would otherwise wipe the new result. Deleting a null pointer does nothing.
  delete window_;
  window_ = new frmVersionUpdate(ed_, parent_);
  // Once the window is closed Qt deletes it, and the QPointer turns null by itself.
  window_->setAttribute(Qt::WA_DeleteOnClose);
}

void VersionUpdateHost::ShowNewVersion() {
  // The offer flag is not looked at here; the caller decides by it whether to show the window.
  // After exec the window has been deleted and window_ is null.
  if (window_) window_->exec();
}

void VersionUpdateHost::CloseVersionWindow() { delete window_; }
