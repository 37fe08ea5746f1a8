/*
 * Turns the copy buffer into tab-separated clipboard text and turns such text back into ladder
 * cells. Copying fills the buffer from the mark and then writes it out. Pasting runs a header
 * test, a full parse, a fit test and the filling of temporary rows before it touches a ladder
 * cell, so a rejected text leaves the cells as they were. The accepted rows then go through the
 * shared row buffer in ed.edit, either into ImportRows in insert mode or over the marked block
 * once undo is recorded. Both directions rely on the mark extents in ed.ladder, which the text
 * builder reads and the paste sets.
 */
#include "editor/editing/clipboardtext.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "editor/core/editor.h"
#include "editor/core/gridcells.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/editing/copybuffer.h"
#include "editor/editing/editstate.h"
#include "editor/editing/jumptagedit.h"
#include "editor/editing/rowcopy.h"
#include "editor/editing/undokinds.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "editor/translate/constructstate.h"
#include "editor/translate/networktable.h"
#include "editor/files/roles.h"
#include "editor/editing/roles.h"
#include "platform/messagebox.h"

namespace {

const QString kTab = QStringLiteral("\t");
const QString kLineEnd = QStringLiteral("\r\n");

// Codes a contact cell and an output cell may carry.
bool IsContactCode(int code) {
  switch (code) {
    case 0: case 'A': case 'B': case 'P': case 'F': case 'S': case 'I': case 'H': case 'J': case 'j':
    case kCellCompareHead:
      return true;
    default:
      return code >= kCellCompareFirst && code <= kCellCompareLast;
  }
}

bool IsOutputCode(int code) { return code == 0 || code == 'O' || code == 'U' || code == 'J' || code == 'j'; }

// A whole decimal number without blanks: "12", "-3".
bool ToInt(const QString& text, int& value) {
  // Nine characters at most, a sign included, so the largest accepted text, 999999999, still fits
  // an int.
  if (text.isEmpty() || text.size() > 9) return false;
  bool ok = false;
  value = text.toInt(&ok, 10);
  return ok;
}

// The element code: the numeric value of the field rounded to an integer.
bool ToCode(const QString& text, int& code) {
  if (text.isEmpty() || text.size() > 12 || text.trimmed() != text) return false;
  bool ok = false;
  const double v = text.toDouble(&ok);
  // The range is tested before rounding, which also keeps the result small enough for the later
  // casts to int16_t. A text of "65" or "64.6" gives 65, the code 'A'.
  if (!ok || !std::isfinite(v) || v < -1.0 || v > 1000.0) return false;
  code = static_cast<int>(std::lround(v));
  return true;
}

bool ToLink(const QString& text, int16_t& link, int16_t setValue) {
  int v = 0;
  if (!ToInt(text, v) || v < 0 || v > 2) return false;
  // Any nonzero digit becomes setValue, so an up link is stored as 1 and a down link as 2
  // whichever of the two the text holds.
  link = v != 0 ? setValue : 0;
  return true;
}

// "True" / "False" in any letter case, or a number (0 is False).
bool ToFlag(const QString& text, bool& flag) {
  if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
    flag = true;
    return true;
  }
  if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
    flag = false;
    return true;
  }
  bool ok = false;
  const double v = text.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  flag = v != 0.0;
  return true;
}

int TagNumberOf(const QString& text) {
  bool ok = false;
  const int n = text.toInt(&ok);
  // Text that is not a number gives -1, which cannot raise the running maximum because that starts
  // at -1 too.
  return ok ? n : -1;
}

// The jump-tag pairs of rows about to be inserted get fresh numbers before
// the rows go in (so that the insert's undo group holds them as pasted):
// a tag pairs with the first continuation of its number below it in the
// rows; tags without a continuation and continuations without a tag are
// removed. New numbers lie above every number in the ladder and the rows.
void RenumberRowBufferJumpTags(Editor& ed, std::vector<std::array<typLadderCell, kLadderColumns>>& contacts,
                               std::vector<typLadderRow>& ocf) {
  const size_t rows = ocf.size();
  std::vector<int> partner(rows, -1);
  std::vector<char> claimed(rows, 0);
  int highest = -1;
  for (size_t r = 0; r < rows; ++r) {
    if (IsJumpTagCode(ocf[r].code)) highest = std::max(highest, TagNumberOf(ocf[r].operand));
    if (IsJumpTagCode(contacts[r][0].code)) highest = std::max(highest, TagNumberOf(contacts[r][0].component));
    if (!IsJumpTagCode(ocf[r].code)) continue;
    // The search starts one row below the tag, so a continuation in the same row or above never
    // pairs with it. Claiming stops two tags from sharing one continuation: with tags "3" in rows
    // 0 and 2 and continuations "3" in rows 1 and 4, row 0 takes row 1 and row 2 takes row 4.
    for (size_t p = r + 1; p < rows; ++p) {
      if (!claimed[p] && IsJumpTagCode(contacts[p][0].code) && contacts[p][0].component == ocf[r].operand) {
        partner[r] = static_cast<int>(p);
        claimed[p] = 1;
        break;
      }
    }
  }
  const int last = std::min<int>(ed.ladder.intLadderLength, kLadderRows) - 1;
  for (int r = 0; r <= last; ++r) {
    const typLadderRow& out = ed.ladder.udtOcfCells[static_cast<size_t>(r)];
    const typLadderCell& cell = ed.ladder.udtContactCells[0][static_cast<size_t>(r)];
    if (IsJumpTagCode(out.code)) highest = std::max(highest, TagNumberOf(out.operand));
    if (IsJumpTagCode(cell.code)) highest = std::max(highest, TagNumberOf(cell.component));
  }
  // The counter is only ever raised here. With 7 as the highest number found it becomes at least
  // 8, and the cap keeps it within int16_t.
  if (highest + 1 > ed.construct.intNextJumpTagNo)
    ed.construct.intNextJumpTagNo = static_cast<int16_t>(std::min(highest + 1, 32767));
  // Numbers are drawn in a second pass because the highest number of both the rows and the ladder
  // must be known before the first one is given out.
  for (size_t r = 0; r < rows; ++r) {
    if (IsJumpTagCode(ocf[r].code)) {
      if (partner[r] >= 0) {
        const QString number = QString::number(NextJumpTagNo(ed));
        ocf[r].operand = number;
        contacts[static_cast<size_t>(partner[r])][0].component = number;
      } else {
        ocf[r].code = 0;
        ocf[r].operand.clear();
      }
    }
    // An unclaimed continuation loses its code and text, but its links stay, as they do for a tag
    // without a partner.
    if (IsJumpTagCode(contacts[r][0].code) && !claimed[r]) {
      contacts[r][0].code = 0;
      contacts[r][0].component.clear();
    }
  }
}

QString FirstLine(const QString& text) {
  const int end = text.indexOf(kLineEnd);
  // Only CR LF ends a line; without one the whole text counts as the first line.
  return end < 0 ? text : text.left(end);
}

}  // namespace

QString BuildClipboardText(const Editor& ed) {
  // The loops follow the mark columns while the cells come from the copy buffer, so the mark must
  // still be the one the buffer was filled from.
  const EditState& m = ed.edit;
  const int rows = ed.edit.intCopyRows;
  QString text;
  text += QLatin1String(kClipboardMarker) + kTab + QString::number(rows) + kTab + QString::number(m.intCopyCols) +
          kTab + (m.blnCopyHasOcf ? QStringLiteral("True") : QStringLiteral("False")) + kTab +
          QString::number(ed.ladder.intMarkColFrom) + kLineEnd;
  // Contact cells lie in the buffer as one flat list, so this index runs on across rows, whereas
  // output cells are looked up by row.
  size_t contact = 0;
  for (int k = 0; k < rows; ++k) {
    for (int c = ed.ladder.intMarkColFrom; c <= ed.ladder.intMarkColTo; ++c) {
      if (c == kOutputColumn) {
        // A buffer shorter than the mark ends the text early while the header keeps the full row
        // count. The reader accepts that, since it only limits the number of cell lines from
        // above.
        if (static_cast<size_t>(k) >= m.udtCopyOcf.size()) return text;
        const typLadderRow& out = m.udtCopyOcf[static_cast<size_t>(k)];
        text += QString::number(out.code) + kTab + QString::number(out.upLink) + kTab +
                QString::number(out.downLink) + kTab + out.operand + kTab + out.instruction + kLineEnd;
      } else {
        if (contact >= m.udtCopyContacts.size()) return text;
        const typLadderCell& cell = m.udtCopyContacts[contact++];
        text += QString::number(cell.code) + kTab + QString::number(cell.upLink) + kTab +
                QString::number(cell.downLink) + kTab + cell.component + kLineEnd;
      }
    }
  }
  return text;
}

bool IsClipboardLadderText(const QString& text) {
  if (text.isEmpty()) return false;
  const QStringList header = FirstLine(text).split(kTab);
  return header.size() == 5 && header[0] == QLatin1String(kClipboardMarker);
}

bool ParseClipboardLadder(const QString& text, ClipboardLadder& out, QString& reason) {
  // A failure further down can leave out partly filled, so it is usable only when the result is
  // true.
  out = ClipboardLadder();
  if (!IsClipboardLadderText(text)) {
    reason = QStringLiteral("no ladder text");
    return false;
  }
  const QStringList lines = text.split(kLineEnd);
  // The five header fields can be indexed without a size test because IsClipboardLadderText has
  // already counted them.
  const QStringList header = lines[0].split(kTab);
  int rows = 0, cols = 0, colFrom = 0;
  bool hasOcf = false;
  if (!ToInt(header[1], rows) || !ToInt(header[2], cols) || !ToFlag(header[3], hasOcf) ||
      !ToInt(header[4], colFrom)) {
    reason = QStringLiteral("header numbers");
    return false;
  }
  // With output cells the area must end on column 10, so a first column of 7 requires exactly 4
  // columns: 7, 8, 9 and the output.
  if (rows < 1 || rows > kLadderRows || cols < 1 || cols > 11 || colFrom < 0 || colFrom > kOutputColumn ||
      (hasOcf && colFrom + cols != 11) || (!hasOcf && cols > kLadderColumns)) {
    reason = QStringLiteral("header out of range");
    return false;
  }
  out.rows = static_cast<int16_t>(rows);
  out.cols = static_cast<int16_t>(cols);
  out.hasOcf = hasOcf;
  out.colFrom = static_cast<int16_t>(colFrom);
  const int maxLines = rows * cols;
  for (int i = 1; i < lines.size(); ++i) {
    // The CR LF after the last cell leaves an empty string at the end of the split, so a normal
    // text stops here.
    if (lines[i].isEmpty()) break;
    if (out.cellLines.size() >= static_cast<size_t>(maxLines)) {
      reason = QStringLiteral("too many cell lines");
      return false;
    }
    const QStringList fields = lines[i].split(kTab);
    int code = 0;
    int16_t up = 0, down = 0;
    // The converted values are dropped; this only proves that each field can be read.
    // FillRowsFromClipboard converts the stored fields again when it knows the target columns.
    if (fields.size() < 4 || fields.size() > 5 || !ToCode(fields[0], code) || !ToLink(fields[1], up, 1) ||
        !ToLink(fields[2], down, 2)) {
      reason = QStringLiteral("cell line %1").arg(i + 1);
      return false;
    }
    out.cellLines.push_back(fields);
  }
  return true;
}

bool FillRowsFromClipboard(const ClipboardLadder& clip, int16_t startCol,
                           std::vector<std::array<typLadderCell, kLadderColumns>>& contacts,
                           std::vector<typLadderRow>& ocf) {
  // All rows start blank, so cells for which the text has no line stay empty in the result.
  contacts.assign(static_cast<size_t>(clip.rows), std::array<typLadderCell, kLadderColumns>{});
  ocf.assign(static_cast<size_t>(clip.rows), typLadderRow{});
  if (startCol < 0 || startCol > kOutputColumn) return false;
  int c = startCol;
  int j = 0;
  for (const QStringList& fields : clip.cellLines) {
    if (j >= clip.rows) return false;
    int code = 0;
    int16_t up = 0, down = 0;
    if (!ToCode(fields[0], code) || !ToLink(fields[1], up, 1) || !ToLink(fields[2], down, 2)) return false;
    // A coil or function code closes the row even before the output column is reached, and the
    // next line starts again at startCol. The codes 'J' and 'j' occur in both kinds of cell, so
    // for them the column decides.
    if (code == 'O' || code == 'U' || c == kOutputColumn) {
      // Output lines need five fields and contact lines four, so a line of the wrong kind for its
      // column rejects the whole text.
      if (fields.size() != 5 || !IsOutputCode(code)) return false;
      typLadderRow& out = ocf[static_cast<size_t>(j)];
      out.code = static_cast<int16_t>(code);
      out.upLink = up;
      out.downLink = down;
      out.operand = fields[3];
      out.instruction = fields[4];
      ++j;
      c = startCol;
    } else {
      if (fields.size() != 4 || !IsContactCode(code) || c < 0 || c >= kLadderColumns) return false;
      typLadderCell& cell = contacts[static_cast<size_t>(j)][static_cast<size_t>(c)];
      cell.code = static_cast<int16_t>(code);
      cell.component = fields[3];
      // A cell landing in column 0 keeps blank links, whatever the text says.
      if (c != 0) {
        cell.upLink = up;
        cell.downLink = down;
      }
      ++c;
      // Rows without an output cell wrap here: start column 2 with 3 columns fills 2, 3 and 4,
      // then moves down. With output cells the limit is 11, so the output branch ends the row
      // first.
      if (c >= startCol + clip.cols) {
        ++j;
        c = startCol;
      }
    }
  }
  return true;
}

void CopyMarkToClipboard(Editor& ed) {
  if (!CopyMarkToBuffer(ed, true)) return;
  if (Clipboard* c = ed.roles.clipboard) c->SetClipboardText(BuildClipboardText(ed));
}

bool ClipboardHasLadder(Editor& ed) {
  return IsClipboardLadderText(ed.roles.clipboard ? ed.roles.clipboard->ClipboardText() : QString());
}

bool CheckPasteFit(Editor& ed, bool blnHasOcf, int16_t intCols) {
  if (blnHasOcf) {
    if (IsNetCommentRow(ed, CursorGridRow(ed)) && intCols > 9) ed.view.intCursorCol = 0;
    // A block 4 columns wide with output cells fits only with the cursor in column 7.
    if (ed.view.intCursorCol + intCols == 11) return true;
    ShowMessage(GetResText(kTextCursorAlignMarkLeft), msgbox::Exclamation);
    return false;
  }
  // From column 7 the contact columns 7, 8 and 9 remain, so a width of 3 fits and 4 does not.
  if (kOutputColumn - ed.view.intCursorCol >= intCols) return true;
  ShowMessage(GetResText(kTextTargetAreaTooNarrow), msgbox::OKOnly);
  return false;
}

void PasteFromClipboard(Editor& ed) {
  if (ed.doc.strFileState.isEmpty() || ed.monitorRun.blnMonitorLadder) return;
  const QString text = ed.roles.clipboard ? ed.roles.clipboard->ClipboardText() : QString();
  // Foreign clipboard text is ignored silently; a message appears only for text that has the
  // ladder header but breaks its rules.
  if (!IsClipboardLadderText(text)) return;
  ClipboardLadder clip;
  QString reason;
  if (!ParseClipboardLadder(text, clip, reason)) {
    ShowMessage(GetResText(kTextOverRange), msgbox::Exclamation);
    return;
  }
  if (!CheckPasteFit(ed, clip.hasOcf, clip.cols)) return;

  // With output cells both the parser and CheckPasteFit demand a sum of 11, so the text's first
  // column equals the cursor column here.
  const int16_t startCol = clip.hasOcf ? clip.colFrom : ed.view.intCursorCol;
  std::vector<std::array<typLadderCell, kLadderColumns>> contacts;
  std::vector<typLadderRow> ocf;
  if (!FillRowsFromClipboard(clip, startCol, contacts, ocf)) {
    ShowMessage(GetResText(kTextOverRange), msgbox::Exclamation);
    return;
  }
  const int row = CursorGridRow(ed);
  const bool insertMode = ed.view.blnEditModes[0];
  // The target rows must lie in the grid (and, inserted, fit beside the
  // ladder's rows).
  if (row < 0 || row + clip.rows > kLadderRowLimit ||
      (insertMode && ed.ladder.intLadderLength + clip.rows > kLadderRowLimit)) {
    ShowMessage(GetResText(kTextOverRange), msgbox::Exclamation);
    return;
  }

  EditState& m = ed.edit;
  // ImportRows and the undo recorder take no rows or extents as arguments, so the row buffer, its
  // count and the mark are set in ed before either is called.
  m.udtRowBufContacts = std::move(contacts);
  m.udtRowBufOcf = std::move(ocf);
  m.intRowBufCount = clip.rows;
  ed.ladder.intMarkRowFrom = static_cast<int16_t>(row);
  ed.ladder.intMarkRowTo = static_cast<int16_t>(row + clip.rows - 1);
  const int16_t lastRow = static_cast<int16_t>(row + clip.rows - 1);

  if (insertMode) {
    // Pasted pairs get fresh numbers, as an internal paste gives them.
    const int16_t nextTag = ed.construct.intNextJumpTagNo;
    RenumberRowBufferJumpTags(ed, m.udtRowBufContacts, m.udtRowBufOcf);
    // At least one row is always offered, so an unchanged length afterwards shows that the import
    // did not happen.
    const int16_t before = ed.ladder.intLadderLength;
    ImportRows(ed);
    if (ed.ladder.intLadderLength == before) {
      ed.construct.intNextJumpTagNo = nextTag;  // nothing went in
      return;
    }
    RefreshJumpTagKinds(ed, static_cast<int16_t>(row), lastRow);
    if (DocumentWindow* d = ed.roles.documentWindow) d->ShowLadderFromRow(0);
    return;
  }

  if (clip.hasOcf) {
    ed.ladder.intMarkColFrom = clip.colFrom;
    ed.ladder.intMarkColTo = kOutputColumn;
  } else {
    ed.ladder.intMarkColFrom = ed.view.intCursorCol;
    ed.ladder.intMarkColTo = static_cast<int16_t>(ed.view.intCursorCol + clip.cols - 1);
  }
  ResetBlockNetworks(ed);
  // Undo is recorded after the mark covers the target but before any cell changes, so the old
  // contents can still be captured. A refusal leaves the cells alone.
  if (!RecordBlockOverwriteUndo(ed, QStringLiteral("O"))) return;

  for (int k = 0; k < m.intRowBufCount; ++k) {
    const size_t r = static_cast<size_t>(row + k);
    // Only the marked columns are written, so cells beside the block survive, while blank cells
    // inside it do overwrite what was there.
    for (int c = ed.ladder.intMarkColFrom; c <= ed.ladder.intMarkColTo; ++c) {
      if (c == kOutputColumn) {
        ed.ladder.udtOcfCells[r] = m.udtRowBufOcf[static_cast<size_t>(k)];
      } else {
        ed.ladder.udtContactCells[c][r] = m.udtRowBufContacts[static_cast<size_t>(k)][static_cast<size_t>(c)];
      }
    }
  }
  // Pasting past the end lengthens the ladder: 4 rows at row 5 make the length at least 9.
  if (row + clip.rows > ed.ladder.intLadderLength) ed.ladder.intLadderLength = static_cast<int16_t>(row + clip.rows);
  // Here the tags are renumbered once the cells are in the ladder; insert mode does it beforehand
  // in the row buffer.
  RenumberPastedJumpTags(ed, ed.ladder.intMarkColFrom, static_cast<int16_t>(row), ed.ladder.intMarkColTo, lastRow);
  if (DocumentWindow* d = ed.roles.documentWindow) d->ShowLadderFromRow(0);
  SetModified(ed);
}
