#include "editor/files/textio.h"

#include <QFile>
#include <QFileInfo>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/files/document.h"
#include "editor/files/fileregformat.h"
#include "platform/filesave.h"
#include "editor/files/projectfile.h"
#include "editor/files/projectstate.h"
#include "editor/translate/construct.h"
#include "editor/core/roles.h"
#include "editor/core/textids.h"
#include "editor/files/roles.h"
#include "editor/translate/constructstate.h"
#include "platform/ansicodec.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"

namespace {

// The import's filter: text files, then all files (labelled in Traditional
// Chinese).
const QString kTextImportFilter = QStringLiteral("(*.txt)|*.txt|所有檔案(*.*)|*.*");

void Report(Editor& ed, const QString& proc, int32_t number, const QString& description, const QString& path) {
  ed.err.strErrModule = QStringLiteral("modFileAccess");
  ed.err.strErrProc = proc;
  RaiseRuntimeError(ed, number, description);
  ReportError(ed, path, QString());
  ClearRuntimeError(ed);
}

// Reads the lines of a text file (CR LF or LF ended; a last line without an
// end counts as well) into lines, one at a time, and stops as soon as one
// more than limit came: false then, with limit + 1 lines in the list.
bool ReadLinesUpTo(QIODevice& f, qsizetype limit, QList<QByteArray>& lines) {
  for (;;) {
    QByteArray line = f.readLine();
    if (line.isEmpty()) return true;  // end of the file (or a read error)
    if (lines.size() == limit) {
      lines.append(line);
      return false;
    }
    if (line.endsWith('\n')) line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    lines.append(line);
  }
}

}  // namespace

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

bool OpenFileText(Editor& ed) {
  dialogs::FileRequest req;
  req.filter = kTextImportFilter;
  req.initialDir = ProjectFolder(ed);
  req.overwritePrompt = false;
  const std::optional<QString> chosen = dialogs::Current().OpenFile(req);
  if (!chosen || chosen->isEmpty()) return false;  // cancelled: nothing to say
  return OpenFileTextPath(ed, *chosen);
}

bool OpenFileTextPath(Editor& ed, const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    ShowMessage(f.errorString() + QStringLiteral(" (") + path + QStringLiteral(")"), msgbox::Exclamation, QString());
    return false;
  }
  // The list holds 16,884 lines: a longer file is refused before anything
  // of the open project changes, as soon as its next line has come (a huge
  // file is not read to its end).
  const int capacity = static_cast<int>(ed.prog.strILLines.size());
  QList<QByteArray> lines;
  const bool fits = ReadLinesUpTo(f, capacity, lines);
  f.close();
  if (!fits) {
    Report(ed, QStringLiteral("OpenFileText"), 9,
           QStringLiteral("The file has %1 lines or more; the instruction list holds %2.").arg(lines.size()).arg(capacity),
           path);
    return false;
  }

  ClearILLines(ed);
  ed.project.blnFileJustOpened = true;
  ResetFileRegFormats(ed);
  ResetAreaDefaults(ed);
  if (DocumentEditing* d = ed.roles.documentEditing) d->ResetUndo();
  projfile::ResetHmiTables(ed);
  if (LabelPages* l = ed.roles.labelPages) l->ResetPageTabs();

  for (qsizetype k = 0; k < lines.size(); ++k) ed.prog.strILLines[static_cast<size_t>(k)] = ansi::Decode(lines[k]).toUpper();

  ConstructLadder(ed, true);
  const ConstructState& cs = ed.construct;
  if (cs.intConstructError != 0) {
    // There is no instruction-list window to point at the faulty place:
    // name the line of the file.
    const bool splitError = cs.intConstructError == kConstructTooManyLoads ||
                            cs.intConstructError == kConstructUnbalanced || cs.intConstructError == kConstructNoResult;
    const int line = splitError ? cs.intConstructCurLine : cs.intConstructStartLine;
    const QString text = line >= 0 && line < capacity ? ed.prog.strILLines[static_cast<size_t>(line)] : QString();
    ShowMessage(QStringLiteral("Line ") + QString::number(line + 1) + QStringLiteral(": ") + text, msgbox::Exclamation,
                QString());
    return false;
  }
  if (DocumentWindow* d = ed.roles.documentWindow) d->ShowLadderFromRow(0);
  return true;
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

void SplitPath(const QString& path, QString& folder, QString& name) {
  const qsizetype at = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
  folder = at >= 0 ? path.left(at) : QString();
  name = path.mid(at + 1);
}

QString CutToByteColumns(const QString& text, int n) {
  if (n <= 0) return QString();
  return ansi::LeftBytes(text, n);
}
