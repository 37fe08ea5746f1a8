#include "qtdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QFocusEvent>
#include <QPushButton>
#include <QSpacerItem>

#include "platform/ui/screenfit.h"

namespace platformui {
namespace {

QWidget* Parent() { return QApplication::activeWindow(); }

// The window the user was typing in: the one of the focus widget, else the
// modal dialog on top, else the active window.
QWidget* OwnerOf(QWidget* focus) {
  if (focus) return focus->window();
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

QMessageBox::StandardButton ButtonOf(int answer) {
  switch (answer) {
    case msgbox::OK: return QMessageBox::Ok;
    case msgbox::Cancel: return QMessageBox::Cancel;
    case msgbox::Abort: return QMessageBox::Abort;
    case msgbox::Retry: return QMessageBox::Retry;
    case msgbox::Ignore: return QMessageBox::Ignore;
    case msgbox::Yes: return QMessageBox::Yes;
    case msgbox::No: return QMessageBox::No;
  }
  return QMessageBox::Ok;
}

// The title, text, icon and buttons of a request on a box.
void Prepare(QMessageBox& box, const msgbox::Request& r) {
  box.setWindowTitle(r.title.isEmpty() ? QApplication::applicationDisplayName() : r.title);
  box.setText(r.text);
  switch (r.Icon()) {
    case msgbox::Critical: box.setIcon(QMessageBox::Critical); break;
    case msgbox::Question: box.setIcon(QMessageBox::Question); break;
    case msgbox::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case msgbox::Information: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  const QList<int> answers = msgbox::AnswersOf(r.style);
  for (int a : answers) box.addButton(ButtonOf(a));
  box.setDefaultButton(ButtonOf(msgbox::DefaultAnswer(r.style)));
  if (answers.contains(msgbox::Cancel)) box.setEscapeButton(ButtonOf(msgbox::Cancel));
  else if (answers.size() == 1) box.setEscapeButton(ButtonOf(answers.first()));
  // At least as wide as the title (the box sizes itself from its layout).
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(screenfit::TitleWidthNeeded(&box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

int QtMessageSink::Show(const msgbox::Request& r) {
  const QPointer<QWidget> focus = QApplication::focusWidget();
  // A box that names its window opens over it, whatever window has the keys.
  QWidget* named = qobject_cast<QWidget*>(r.owner.data());
  QMessageBox box(named ? named->window() : OwnerOf(focus));
  Prepare(box, r);
  const QList<int> answers = msgbox::AnswersOf(r.style);
  const QPointer<QWidget> ownerWindow = named ? named->window() : nullptr;
  box.exec();
  if (ownerWindow && ownerWindow->isVisible() && (!focus || focus->window() != ownerWindow)) {
    // The window the box belonged to stays in front.
    ownerWindow->raise();
    ownerWindow->activateWindow();
  } else if (focus && focus->isVisible() && focus->isEnabled()) {
    // Back to the control the user was typing in, in its own window, not to
    // whatever window the window system activates next.
    // Asked for even when the window still counts as active: the window
    // system may hand the activation elsewhere once the box has gone.
    focus->window()->activateWindow();
    focus->setFocus(Qt::OtherFocusReason);
  }
  const auto clicked = box.standardButton(box.clickedButton());
  for (int a : answers)
    if (ButtonOf(a) == clicked) return a;
  return answers.contains(msgbox::Cancel) ? int(msgbox::Cancel) : msgbox::DefaultAnswer(r.style);
}

int QtMessageSink::Post(const msgbox::Request& r) {
  // A window of its own, or over the window it names; nobody waits on it.
  QWidget* named = qobject_cast<QWidget*>(r.owner.data());
  auto* box = new QMessageBox(named ? named->window() : nullptr);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  Prepare(*box, r);
  box->show();
  const int id = ++lastNotice_;
  notices_[id] = box;
  return id;
}

void QtMessageSink::Withdraw(int notice) {
  const auto it = notices_.find(notice);
  if (it == notices_.end()) return;
  if (QMessageBox* box = it->second) box->close();
  notices_.erase(it);
}

std::optional<QString> QtDialogProvider::OpenFile(const dialogs::FileRequest& r) {
  QString dir = r.initialDir;
  if (!r.fileName.isEmpty()) dir = dir.isEmpty() ? r.fileName : dir + u'/' + r.fileName;
  QString selected = dialogs::NthQtFilter(r.filter, r.filterIndex);
  if (r.fileMustExist) {
    const QString f = QFileDialog::getOpenFileName(Parent(), r.title, dir, dialogs::ToQtFilter(r.filter), &selected);
    if (f.isEmpty()) return std::nullopt;
    return f;
  }
  // An open dialog that also takes a name not yet on the disk.
  QFileDialog d(Parent(), r.title, r.initialDir, dialogs::ToQtFilter(r.filter));
  d.setAcceptMode(QFileDialog::AcceptOpen);
  d.setFileMode(QFileDialog::AnyFile);
  if (!selected.isEmpty()) d.selectNameFilter(selected);
  if (!r.fileName.isEmpty()) d.selectFile(r.fileName);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
  return d.selectedFiles().first();
}

std::optional<dialogs::SaveChoice> QtDialogProvider::SaveFileChoice(const dialogs::FileRequest& r) {
  QString proposed = r.fileName;
  int type = r.filterIndex;
  const QStringList entries = dialogs::ToQtFilter(r.filter).split(QStringLiteral(";;"));
  for (;;) {
    QFileDialog d(Parent(), r.title, r.initialDir, dialogs::ToQtFilter(r.filter));
    d.setAcceptMode(QFileDialog::AcceptSave);
    const QString selected = dialogs::NthQtFilter(r.filter, type);
    if (!selected.isEmpty()) d.selectNameFilter(selected);
    if (!r.defaultExt.isEmpty()) d.setDefaultSuffix(r.defaultExt);
    if (!proposed.isEmpty()) d.selectFile(proposed);
    if (!r.overwritePrompt) d.setOption(QFileDialog::DontConfirmOverwrite);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    // The type the user left chosen goes with the name.
    if (const qsizetype at = entries.indexOf(d.selectedNameFilter()); at >= 0) type = int(at) + 1;
    // The dialog adds the extension only to a name without a dot: "pump v1.2"
    // gets it here, and then the question before a replace is asked here too.
    const QString chosen = d.selectedFiles().first();
    const QString named = dialogs::WithExtension(chosen, r.defaultExt);
    if (named == chosen || !r.overwritePrompt || !QFileInfo::exists(named)) return dialogs::SaveChoice{named, type};
    const QString question = QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(named).fileName());
    if (QMessageBox::warning(Parent(), d.windowTitle(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
        QMessageBox::Yes)
      return dialogs::SaveChoice{named, type};
    proposed = named;
  }
}

std::optional<dialogs::FontChoice> QtDialogProvider::ChooseFont(const dialogs::FontChoice& initial) {
  QFont start(initial.name);
  start.setPointSizeF(initial.size);
  start.setBold(initial.bold);
  start.setItalic(initial.italic);
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, start, Parent());
  if (!ok) return std::nullopt;
  return dialogs::FontChoice{f.family(), f.pointSizeF(), f.bold(), f.italic()};
}

std::optional<dialogs::PrinterChoice> QtDialogProvider::ChoosePrinter(const dialogs::PrinterChoice& initial) {
  QPrinter printer;
  if (!initial.printerName.isEmpty()) printer.setPrinterName(initial.printerName);
  if (!initial.outputFile.isEmpty()) printer.setOutputFileName(initial.outputFile);
  printer.setCopyCount(initial.copies);
  printer.setPageOrientation(initial.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer.setColorMode(initial.color ? QPrinter::Color : QPrinter::GrayScale);
  if (initial.paperSizeId >= 0) printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(initial.paperSizeId)));
  if (initial.resolution > 0) printer.setResolution(initial.resolution);
  printer.setDuplex(static_cast<QPrinter::DuplexMode>(initial.duplex));
  QPrintDialog d(&printer, Parent());
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  dialogs::PrinterChoice c;
  c.printerName = printer.printerName();
  c.outputFile = printer.outputFileName();
  c.copies = printer.copyCount();
  c.fromPage = printer.fromPage();
  c.toPage = printer.toPage();
  c.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
  c.color = printer.colorMode() == QPrinter::Color;
  c.paperSizeId = static_cast<int>(printer.pageLayout().pageSize().id());
  c.resolution = printer.resolution();
  c.duplex = static_cast<int>(printer.duplex());
  return c;
}

QStringList QtDialogProvider::InstalledPrinters() { return QPrinterInfo::availablePrinterNames(); }

bool FocusLeftInsideWindow(const QEvent* event) {
  if (event->type() != QEvent::FocusOut) return false;
  const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void InstallRealDialogs() {
  static QtMessageSink sink;
  static QtDialogProvider provider;
  msgbox::SetSink(&sink);
  dialogs::SetProvider(&provider);
}

}  // namespace platformui
