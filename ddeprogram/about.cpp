/*
 * Lays out a fixed-size dialog with a title, a version line, a notice and an OK button, and paints
 * a small picture in the strip the labels leave free. The constructor does the whole setup and
 * gives the controls to Qt's parent ownership, so nothing here deletes them. OK ends the dialog as
 * accepted.
 */
#include "ddeprogram/about.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "ddeprogram/ddetexts.h"
#include "ddeprogram/pellower.h"
#include "ddeprogram/textids.h"
#include "platform/twips.h"

namespace dunmark {

About::About(QWidget* owner) : QDialog(owner) {
  setFixedSize(twips::ToPixels(5730), twips::ToPixels(2430));
  setWindowTitle(ResText(txtAboutTitle));
  lblTitle = new QLabel(QString::fromLatin1(kServerTitle), this);
  lblTitle->setFont(QFont(QStringLiteral("Times New Roman"), 18));
  lblTitle->setGeometry(TwipsRect(960, 0, 4605, 480));
  const QStringList version = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
  // Major, minor and revision in decimal without leading zeros.
  QStringList parts;
  // A missing or non-numeric part counts as 0, so version 1.02 is shown as 1.2.0.
  for (int i = 0; i < 3; ++i) parts.append(QString::number(version.value(i).toInt()));
  lblVersion = new QLabel(ResText(txtVersion) + QLatin1Char(' ') + parts.join(QLatin1Char('.')), this);
  lblVersion->setGeometry(TwipsRect(960, 480, 4605, 345));
  lblDisclaimer = new QLabel(QStringLiteral("Server Name: Pellower\r\n\r\n") + ResText(txtLegalNotice), this);
  lblDisclaimer->setWordWrap(true);
  lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblDisclaimer->setGeometry(TwipsRect(960, 840, 4575, 945));
  cmdOK = new QPushButton(ResText(txtOk) + QStringLiteral("(&O)"), this);
  cmdOK->setGeometry(TwipsRect(2040, 1920, 1380, 345));
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  // The owner's geometry is in screen coordinates when it is a top-level window, which is what
  // move() takes for a dialog; without an owner the placement is left to Qt.
  if (owner) move(owner->geometry().center() - rect().center());
}

void About::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // The small picture at the top left: the program's icon, enlarged.
  QPainter p(this);
  p.setBrush(QColor(40, 110, 200));
  p.drawRect(4, 4, 26, 26);
  p.setBrush(QColor(240, 160, 30));
  p.drawRect(28, 28, 26, 26);
}

}  // namespace dunmark
