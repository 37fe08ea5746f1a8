/*
 * Turns the used part of a chart into bytes and back, and runs the save and open commands around
 * that. On saving, the bytes are built in memory and handed to filesave::ReplaceFile. On opening,
 * they are decoded into a scratch chart whose cells are moved into ed.sfc after the last check, so
 * a refused file leaves the open chart alone. The bytes carry no field names or version, so writer
 * and reader must keep the same field order and widths.
 */
#include "editor/sfc/sfcfile.h"

#include <QDataStream>
#include <QFile>
#include <algorithm>
#include <memory>
#include <optional>

#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "platform/filesave.h"
#include "editor/files/projectstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/sfc/sfcchart.h"
#include "editor/sfc/sfcedit.h"
#include "editor/sfc/sfcstate.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"

QByteArray SfcChartFileBytes(const SfcState& s) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  // QDataStream is big-endian by default, so writer and reader both have to set the order.
  out.setByteOrder(QDataStream::LittleEndian);
  out << static_cast<qint16>(s.intSfcCols) << static_cast<qint16>(s.intSfcRows);
  for (int r = 0; r < s.intSfcRows; ++r)
    for (int c = 0; c < s.intSfcCols; ++c) {
      const typSfcCell& cell = s.Cell(c, r);
      // The casts fix the width on disk: 4 + 2 + 4 + 4 + 4 = 18 bytes, which must equal
      // kSfcFileCellBytes or the reader's size check no longer fits.
      out << static_cast<qint32>(cell.Kind) << static_cast<qint16>(cell.StateNo)
          << static_cast<qint32>(cell.Transition) << static_cast<qint32>(cell.SelConnector)
          << static_cast<qint32>(cell.SimConnector);
    }
  return bytes;
}

SfcFileRead ReadSfcChartFileBytes(SfcState& into, const QByteArray& bytes) {
  if (bytes.size() < kSfcFileHeaderBytes) return SfcFileRead::Short;
  QDataStream in(bytes);
  in.setByteOrder(QDataStream::LittleEndian);
  qint16 cols = 0, rows = 0;
  in >> cols >> rows;
  // The used size must fit the grid: columns 0..150, rows 0..192.
  if (cols < 0 || rows < 0 || cols > kSfcGridCols || rows > kSfcGridRows) return SfcFileRead::Oversized;
  // Worked out in 64 bits and compared before a cell is read, so the stream cannot run dry in the
  // loop: 10 columns by 20 rows need 4 + 18 * 200 = 3604 bytes.
  const qint64 need = kSfcFileHeaderBytes + qint64{kSfcFileCellBytes} * cols * rows;
  if (bytes.size() < need) return SfcFileRead::Short;

  auto scratch = std::make_unique<SfcState>();
  scratch->intSfcHeight = into.intSfcHeight;
  scratch->intSfcWidth = into.intSfcWidth;
  ClearSfcChart(*scratch);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      qint32 kind = 0, transition = 0, sel = 0, sim = 0;
      qint16 stateNo = 0;
      in >> kind >> stateNo >> transition >> sel >> sim;
      // -1 is accepted as a state number, for cells without one. Leaving here drops the scratch
      // chart with what was read so far.
      if (kind < kSfcEmpty || kind > kSfcVLine || stateNo < -1 || stateNo >= kSfcStates || transition < 0 ||
          transition > 2 || sel < 0 || sel > 6 || sim < 0 || sim > 6)
        return SfcFileRead::BadField;
      typSfcCell& cell = scratch->Cell(c, r);
      cell.Kind = kind;
      cell.StateNo = stateNo;
      cell.Transition = transition;
      cell.SelConnector = sel;
      cell.SimConnector = sim;
      cell.LadderRow = 0;
    }

  // Taken as a whole: cells, used size, a working width that shows every
  // column read, the cursor at the top, the state tables of the new chart.
  into.udtSfcCells = std::move(scratch->udtSfcCells);
  into.intSfcCols = cols;
  into.intSfcRows = rows;
  // One column is kept free right of the chart, up to the grid's limit: 12 columns read into a
  // width of 10 give 13, while a width of 20 stays 20.
  into.intSfcWidth = static_cast<int16_t>(std::min<int>(kSfcGridCols, std::max<int>(into.intSfcWidth, cols + 1)));
  into.intRow = into.intCol = 0;
  into.intSfcTopRow = into.intSfcLeftCol = 0;
  into.intCursorPart = 0;
  ResetStateRows(into);
  // Has to follow the move above, since the table is rebuilt from the new cells.
  MarkStateUse(into);
  return SfcFileRead::Ok;
}

namespace {

dialogs::FileRequest SfcFileRequest(const Editor& ed) {
  dialogs::FileRequest r;
  r.filter = QStringLiteral("*.sfc|*.sfc");
  r.defaultExt = QStringLiteral("sfc");
  // A stored path of "0" is not handed on as a folder.
  if (ed.project.strPathPlcSrc != QStringLiteral("0")) r.initialDir = ed.project.strPathPlcSrc;
  return r;
}

void ReportFileError(Editor& ed, const char* proc, const QString& path, const QString& error) {
  ::ReportFileError(ed, QStringLiteral("frmSFC"), QString::fromLatin1(proc), path, 75,
                    error.isEmpty() ? QStringLiteral("Path/File access error") : error);
}

}  // namespace

bool SaveSfcChartFile(Editor& ed, const QString& path) {
  QString error;
  if (filesave::ReplaceFile(path, SfcChartFileBytes(ed.sfc), QString(), &error)) return true;
  ReportFileError(ed, "mnuSfcFileSave_Click", path, error);
  return false;
}

bool OpenSfcChartFile(Editor& ed, const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    ReportFileError(ed, "mnuSfcFileOpen_Click", path, f.errorString());
    return false;
  }
  // More than the largest chart can hold is not a chart file.
  const qint64 largest = kSfcFileHeaderBytes + qint64{kSfcFileCellBytes} * kSfcGridCols * kSfcGridRows;
  const QByteArray bytes = f.read(largest + 1);
  f.close();
  const SfcFileRead result = ReadSfcChartFileBytes(ed.sfc, bytes);
  if (result == SfcFileRead::Ok) {
    // The chart's undo store spoke of the chart that the file replaced.
    ClearSfcUndo(ed.sfc);
    return true;
  }
  // Short, Oversized and BadField share this one message; the chart and its undo store are still
  // the old ones.
  ShowMessage(GetResText(kTextWrongFormat), msgbox::Exclamation);
  return false;
}

void mnuSfcFileSave_Click(Editor& ed) {
  const std::optional<QString> path = dialogs::Current().SaveFile(SfcFileRequest(ed));
  if (!path || path->isEmpty()) return;
  SaveSfcChartFile(ed, *path);
}

bool mnuSfcFileOpen_Click(Editor& ed) {
  // The chart stays as it is until a file was read in full and checked.
  const std::optional<QString> path = dialogs::Current().OpenFile(SfcFileRequest(ed));
  if (!path || path->isEmpty()) return false;
  return OpenSfcChartFile(ed, *path);
}
