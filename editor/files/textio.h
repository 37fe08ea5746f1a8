// Plain-text services of the project files: the import of an instruction-
// list text into the ladder, the TAB-separated export of a grid window, and
// small path and text helpers. Texts are in the ANSI code page with lines
// ended by CR LF.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

struct Editor;

// The cells of a grid window as text, row 0 being the header row.
class GridTextSource {
 public:
  virtual ~GridTextSource() = default;
  virtual int Rows() const = 0;
  virtual int Columns() const = 0;
  virtual QString Text(int row, int column) const = 0;
};

// A grid held as rows of texts (short rows read as empty cells).
class StringGrid : public GridTextSource {
 public:
  StringGrid() = default;
  explicit StringGrid(std::vector<QStringList> rows, int columns = -1);
  int Rows() const override { return static_cast<int>(rows_.size()); }
  int Columns() const override { return columns_; }
  QString Text(int row, int column) const override;

 private:
  std::vector<QStringList> rows_;
  int columns_ = 0;
};

// File Open Text: the open dialog, then the lines of the chosen file (upper
// case) become the instruction list and the ladder is rebuilt from it. True
// when the text was read and the ladder rebuilt without an error. A file of
// more lines than the list holds is refused before anything changes.
bool OpenFileText(Editor& ed);
// The same without the dialog.
bool OpenFileTextPath(Editor& ed, const QString& path);

// A field made safe for a TAB-separated record: a line break or TAB inside
// it would break the record, so CR and LF are left out and a TAB becomes a
// blank.
QString TabRecordField(const QString& text);

// The text a grid exports: rows from 0 up to the first whose first cell is
// empty, cells separated by TAB (each made safe by TabRecordField), each row
// ended by CR LF.
QString GridExportText(const GridTextSource& grid);

// Save As of a grid window: the save dialog, ".txt" appended to a name
// without it, the replace question for an existing file (No shows the
// dialog again), then the export. False when cancelled or not written.
bool FileSaveAs(Editor& ed, const GridTextSource& grid);
// Writes the grid's text to the path (ANSI code page; an existing file is
// replaced only after the new one was written). False after the report.
bool FileSaveAs_txt(Editor& ed, const QString& path, const GridTextSource& grid);

// IsIlPath (a path ending in ".IL" in any mix of cases) is the main
// window's, beside its recent-file list (editor/files/recentfiles.h).
// The folder (before the last path separator, "\" or "/") and the name
// after it; without a separator the folder is empty and the name the path.
void SplitPath(const QString& path, QString& folder, QString& name);
// The longest head of the text at most n bytes wide in the ANSI code page,
// never ending in half a double-byte character.
QString CutToByteColumns(const QString& text, int n);
