// The common dialogs (open, save, font, printer) behind a provider, with
// the printers the printer dialog offers: the programs install the real
// dialogs (platformui::InstallRealDialogs), the tests a scripted one
// (platform/tests/scriptedprovider.h). A dialog the user cancels answers
// nullopt.
#pragma once

#include <QList>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace dialogs {

struct FileRequest {
  QString title;
  QString filter;      // "Project files (*.PLC)|*.PLC|All files (*.*)|*.*" or Qt's "Name (*.x);;..."
  QString initialDir;
  QString fileName;    // proposed name
  QString defaultExt;  // without the dot
  bool overwritePrompt = true;
  int filterIndex = 1;  // the filter shown first, counted from 1 in the list above
  // Open dialogs: only an existing file is taken. False lets the user type
  // a new name (a program that makes a new file of it).
  bool fileMustExist = true;
};

struct FontChoice {
  QString name;
  double size = 9;
  bool bold = false;
  bool italic = false;
};

struct PrinterChoice {
  QString printerName;    // empty: the default printer
  QString outputFile;     // a PDF file when not empty
  int copies = 1;
  int fromPage = 0;       // 0: all pages
  int toPage = 0;
  bool landscape = false;
  bool color = true;      // colour, else grey scale
  int paperSizeId = -1;   // QPageSize::PageSizeId; -1 leaves the paper as it is
  int resolution = 0;     // dots per inch; 0 leaves it as it is
  int duplex = 0;         // QPrinter::DuplexMode
};

// Converts a filter in the "Name|pattern|Name|pattern" form to Qt's form;
// a filter already in Qt's form is returned as it is.
QString ToQtFilter(const QString& filter);

// The Qt filter entry of ToQtFilter(filter) that filterIndex (from 1) names;
// empty when there is no such entry.
QString NthQtFilter(const QString& filter, int filterIndex);

// A name that does not end in "." and ext ("PLC", without the dot) in any
// case gets it, so that the open dialog's filter shows the file: "pump v1.2"
// becomes "pump v1.2.PLC". Dots at the end of the name go first ("x." gives
// "x.PLC").
QString WithExtension(const QString& path, const QString& ext);

// The answer of a save dialog: the path and the entry of the filter list
// (counted from 1, as FileRequest::filterIndex) the user left chosen.
struct SaveChoice {
  QString path;
  int filterIndex = 1;
};

// What decides the kind a file of a save dialog of several kinds is saved
// as (the kinds: the filter's entries of one "*.EXT" pattern each; an entry
// such as "All Files (*.*)" names no kind).
enum class KindBy {
  // The type chosen in the dialog; a name that ends in another kind's
  // extension gets the chosen kind's instead ("a.PLC" saved as an IL file
  // is "a.IL"). With an entry of no kind chosen, the name's extension.
  Type,
  // The name's extension when it is one of the kinds; a name of none is
  // saved as the type chosen.
  Name,
};

// The path a save dialog's answer is written to and the kind (the filter
// entry, from 1) it is written as. Where neither the type nor the name
// names a kind, the first kind of the filter; the path ends in the kind's
// extension (WithExtension).
SaveChoice SavedKind(const QString& filter, const SaveChoice& choice, KindBy by);

class Provider {
 public:
  virtual ~Provider() = default;
  virtual std::optional<QString> OpenFile(const FileRequest& r) = 0;
  // The save dialog: the path and the type chosen with it.
  virtual std::optional<SaveChoice> SaveFileChoice(const FileRequest& r) = 0;
  // The save dialog's path alone, for a dialog of one kind of file.
  std::optional<QString> SaveFile(const FileRequest& r);
  virtual std::optional<FontChoice> ChooseFont(const FontChoice& initial) = 0;
  virtual std::optional<PrinterChoice> ChoosePrinter(const PrinterChoice& initial) = 0;
  // The names of the printers the system has (asking the print system
  // takes time: ask when a printer is needed).
  virtual QStringList InstalledPrinters() = 0;
};

// Installed provider (not owned); without one every dialog answers cancel
// and the system has no printer.
Provider* SetProvider(Provider* p);
Provider& Current();

}  // namespace dialogs
