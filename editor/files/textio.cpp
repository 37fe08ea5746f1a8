#include "editor/files/textio.h"

#include <QFileInfo>

#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/files/document.h"
#include "platform/filesave.h"
#include "editor/files/projectstate.h"
#include "editor/core/textids.h"
#include "platform/ansicodec.h"
#include "platform/dialogs.h"

StringGrid::StringGrid(std::vector<QStringList> rows, int columns) : rows_(std::move(rows)), columns_(columns) {
  if (columns_ < 0) {
    columns_ = 0;
    for (const QStringList& r : rows_) columns_ = std::max(columns_, static_cast<int>(r.size()));
  }
}

QString StringGrid::Text(int row, int column) const {
  if (row < 0 || row >= Rows()) return QString();
  return rows_[static_cast<size_t>(row)].value(column);
}

QString TabRecordField(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    if (ch == u'\r' || ch == u'\n') continue;
    out += ch == u'\t' ? QChar(u' ') : ch;
  }
  return out;
}

QString GridExportText(const GridTextSource& grid) {
  QString out;
  for (int r = 0; r < grid.Rows(); ++r) {
    if (grid.Text(r, 0).isEmpty()) break;
    for (int c = 0; c < grid.Columns(); ++c) {
      if (c > 0) out += u'\t';
      out += TabRecordField(grid.Text(r, c));
    }
    out += QStringLiteral("\r\n");
  }
  return out;
}

bool FileSaveAs_txt(Editor& ed, const QString& path, const GridTextSource& grid) {
  QString error;
  if (filesave::ReplaceFile(path, ansi::Encode(GridExportText(grid)), QString(), &error)) return true;
  ShowSaveFailure(path, error);
  return false;
}

bool FileSaveAs(Editor& ed, const GridTextSource& grid) {
  for (;;) {
    dialogs::FileRequest req;
    req.filter = GetResText(kTextTextFileFilter);
    req.initialDir = ProjectFolder(ed);
    req.overwritePrompt = false;
    const std::optional<QString> chosen = dialogs::Current().SaveFile(req);
    if (!chosen || chosen->isEmpty()) return false;
    QString path = *chosen;
    // The extension first, so that the question names the file that would
    // be replaced.
    path = dialogs::WithExtension(path, QStringLiteral("txt"));
    if (!MayReplace(path)) continue;
    return FileSaveAs_txt(ed, path, grid);
  }
}

QString CutToByteColumns(const QString& text, int n) {
  if (n <= 0) return QString();
  return ansi::LeftBytes(text, n);
}
