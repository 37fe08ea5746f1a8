// Page tabs and bookmarks of the ladder view.
#include "editor/ladderview/pagetabs.h"

#include <cmath>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewservices.h"
#include "editor/ladderview/viewstate.h"
#include "platform/ansicodec.h"

namespace {

constexpr int kExclamation = 48;
constexpr int kCaptionColumns = 16;

// Two extra "X" characters leave room around the caption. Without a measuring function, 7 pixels a
// character stand in, so "Page 0" comes to 8 * 7 = 56.
int CaptionWidth(const std::function<int(const QString&)>& textWidth, const QString& caption) {
  const QString text = caption + QStringLiteral("XX");
  return textWidth ? textWidth(text) : static_cast<int>(text.size()) * 7;
}

// At least one tab stays, because LayoutPageTabs clamps its index to 0..tabs - 1 and needs a
// caption there. The current tab is pulled back when its tab is cut off.
void SetTabCount(PageTabsState& p, int n) {
  n = std::max(n, 1);
  while (p.captions.size() < n) p.captions << QString();
  while (p.captions.size() > n) p.captions.removeLast();
  p.visible.resize(size_t(n), false);
  if (p.intCurrentTab >= n) p.intCurrentTab = static_cast<int16_t>(n - 1);
}

// LayoutPageTabs sets visible flags but never clears them, so the paging functions call this
// before they choose new tabs.
void HideShownTabs(PageTabsState& p) {
  for (int i = p.intFirstTab; i < p.intFirstTab + p.intTabsShown && i < p.Tabs(); ++i)
    if (i >= 0) p.visible[size_t(i)] = false;
}

}  // namespace

QString CutName16(const QString& comment) {
  QString caption;
  int width = 0;
  // The width is tested before a character is added, so a double-byte character after 15 single
  // ones still goes in and gives 17 columns.
  for (qsizetype i = 1; i < comment.size() && width < kCaptionColumns; ++i) {
    // A surrogate pair is one character.
    qsizetype len = comment[i].isHighSurrogate() && i + 1 < comment.size() ? 2 : 1;
    const QString ch = comment.mid(i, len);
    width += ansi::ByteLength(ch) > 1 ? 2 : 1;
    caption += ch;
    i += len - 1;
  }
  return caption;
}

bool IsPageRow(const Editor& ed, int row) {
  // This check comes first because the row is then used as an index into udtOcfCells.
  if (!IsLadderRow(row)) return false;
  const typLadderRow& o = ed.ladder.udtOcfCells[size_t(row)];
  return o.instruction == QLatin1String("CMT") && o.operand.startsWith(u'#');
}

QString PageNameOfRow(const Editor& ed, int row) {
  return IsPageRow(ed, row) ? CutName16(ed.ladder.udtOcfCells[size_t(row)].operand) : QString();
}

std::vector<int16_t> PageRowsOf(const Editor& ed) {
  std::vector<int16_t> rows;
  for (int r = 0; r < ed.ladder.intLadderLength && IsLadderRow(r); ++r)
    if (IsPageRow(ed, r)) rows.push_back(static_cast<int16_t>(r));
  return rows;
}

QString PageTabText(const PageTabsState& p, int tab) {
  const QString caption = p.captions.value(tab);
  // The match is by caption, so a single real page labelled "Page 0" is shown in the interface's
  // language too.
  if (p.Tabs() == 1 && caption == kLonePageCaption) return GetResText(kTextPageLabel) + QStringLiteral(" 0");
  return caption;
}

void ResetPageTabs(Editor& ed) {
  PageTabsState& p = ed.view.pages;
  p.intPageRows.fill(-1);
  p.captions = QStringList{kLonePageCaption};
  p.visible = {true};
  p.intCurrentTab = 0;
}

void PageUpdateName(Editor& ed, const std::function<int(const QString&)>& textWidth) {
  if (!ed.view.blnViewBookMark) return;
  PageTabsState& p = ed.view.pages;
  int n = 0;
  for (int16_t row : PageRowsOf(ed)) {
    // With a 51st page the function stops before the layout; the first 50 rows and captions have
    // already been written by then.
    if (n >= kPageTabLimit) {
      ShowMessage(QStringLiteral("Too many Bookmarks! It is over 50."), kExclamation);
      return;
    }
    p.intPageRows[size_t(n)] = row;
    ++n;
    // The strip grows before the caption is written, since captions[n - 1] must exist.
    if (p.Tabs() < n) SetTabCount(p, n);
    p.captions[n - 1] = PageNameOfRow(ed, row);
  }
  // Surplus tabs of a formerly longer list go here. Their intPageRows entries stay behind, and
  // TabToPageRow keeps off them by checking against Tabs().
  if (n > 0) SetTabCount(p, n);
  std::fill(p.visible.begin(), p.visible.end(), false);
  LayoutPageTabs(ed, true, textWidth);
}

// Sums caption widths from intFirstTab in the wanted direction and, if room is left at that end of
// the strip, goes on in the other direction. With five tabs of 50 pixels, intFirstTab 3 and a
// strip of 220, tabs 3 and 4 fit going forward, then 2 and 1 going back; tab 0 would reach 250. So
// c is 4 and intFirstTab becomes 5 - 4 = 1.
void LayoutPageTabs(Editor& ed, bool forward, const std::function<int(const QString&)>& textWidth) {
  PageTabsState& p = ed.view.pages;
  const int tabs = p.Tabs();
  if (tabs < p.intFirstTab) p.intFirstTab = 0;
  const int w = p.intStripWidth;
  bool modeForward = forward;
  int i = p.intFirstTab;
  int d = 0;
  int c = 0;
  // The bound ends the loop whatever the widths are, even if they are all zero.
  for (int guard = 0; guard < 4 * (tabs + 2); ++guard) {
    ++c;
    if (modeForward) {
      d += CaptionWidth(textWidth, p.captions[std::clamp(i, 0, tabs - 1)]);
      if (d >= w) {
        --c;
        break;
      }
      ++i;
      if (i < tabs) continue;
      i = p.intFirstTab;
      if (forward && p.intFirstTab > 0) {
        modeForward = false;
        continue;
      }
      break;
    }
    --i;
    d += CaptionWidth(textWidth, p.captions[std::clamp(i, 0, tabs - 1)]);
    if (d >= w) {
      --c;
      break;
    }
    if (i > 0) continue;
    i = p.intFirstTab;
    if (!forward) {
      modeForward = true;
      continue;
    }
    break;
  }
  p.intTabsShown = static_cast<int16_t>(c);
  if (forward && p.intFirstTab + c > tabs) p.intFirstTab = static_cast<int16_t>(tabs - c);
  // Going backward, the tabs counted lie before the old first tab: from 4 with three that fit, the
  // strip now starts at 1.
  if (!forward) p.intFirstTab = static_cast<int16_t>(std::max(0, p.intFirstTab - c));
  if (p.intFirstTab < 0) p.intFirstTab = 0;
  p.cmdPageLEnabled = p.intFirstTab > 0;
  p.cmdPageHEnabled = p.intFirstTab + c < tabs;
  // The loop runs to c inclusive, so the tab after the last one that fits is marked visible as
  // well, if there is one.
  for (int k = 0; k <= c; ++k) {
    const int t = p.intFirstTab + k;
    if (t < tabs) p.visible[size_t(t)] = true;
  }
  if (ed.view.notify) ed.view.notify();
}

int16_t TabToPageRow(Editor& ed, int16_t& tab, const std::function<int(const QString&)>& textWidth) {
  PageTabsState& p = ed.view.pages;
  if (tab < 0 || tab > kPageTabLimit || tab >= p.Tabs()) return -1;
  int16_t row = p.intPageRows[size_t(tab)];
  if (row < 0) return -1;
  // The old caption is copied because PageUpdateName overwrites the list, and the page is then
  // looked up by it. Among equal captions the first one is found.
  const QString old = p.captions[tab];
  if (old != PageNameOfRow(ed, row)) {
    ed.doc.blnPageTabsDirty = false;
    PageUpdateName(ed, textWidth);
    const int found = static_cast<int>(p.captions.indexOf(old));
    if (found < 0 || found > kPageTabLimit) {
      ShowMessage(QStringLiteral("Label not found!"), kExclamation);
      return -1;
    }
    tab = static_cast<int16_t>(found);
    row = p.intPageRows[size_t(tab)];
  } else {
    // When the caption still matches and nothing is stale, the row is returned without changing
    // the current tab or notifying the view.
    if (!ed.doc.blnPageTabsDirty) return row;
    ed.doc.blnPageTabsDirty = false;
    PageUpdateName(ed, textWidth);
  }
  p.intCurrentTab = tab;
  if (ed.view.notify) ed.view.notify();
  return row;
}

void PageTabsForward(Editor& ed, const std::function<int(const QString&)>& textWidth) {
  PageTabsState& p = ed.view.pages;
  // The old tabs are hidden while intFirstTab still points at them; after the next line the wrong
  // flags would be cleared.
  HideShownTabs(p);
  p.intFirstTab = static_cast<int16_t>(p.intFirstTab + p.intTabsShown);
  LayoutPageTabs(ed, true, textWidth);
}

void PageTabsBackward(Editor& ed, const std::function<int(const QString&)>& textWidth) {
  HideShownTabs(ed.view.pages);
  LayoutPageTabs(ed, false, textWidth);
}

void GotoRow(Editor& ed, int16_t row, int16_t column) {
  if (row < 0) return;
  LadderViewState& v = ed.view;
  v.blnCursorInContact = column != 10;
  v.intCursorCol = column;
  const bool lower = v.intCurPane == 2;
  const int first = lower ? v.intPaneRows[0] : 0;
  // Screen rows of the lower pane count on from the upper pane's, so its scroll value is the grid
  // row less those rows. With 10 upper rows, grid row 30 needs value 20 and shows on screen row
  // 10.
  int target = lower ? row - v.intPaneRows[0] : row;
  int cursorRow = first;
  const lv::ViewScrollBar& bar = lower ? v.ctl.VScroll2 : v.ctl.VScroll1;
  // Near the end of the ladder the bar can't go far enough, so the cursor moves down by the rest.
  // If max is 15 in the example above, the cursor goes to screen row 15, and 15 + 15 is still 30.
  if (target > bar.max) {
    cursorRow = first + target - bar.max;
    target = bar.max;
  }
  cursorRow = std::clamp(cursorRow, 0, 35);
  // Stored before scrolling, because the Change event draws the cursor from this field.
  v.intCursorRow = static_cast<int16_t>(cursorRow);
  if (lower)
    SetVScroll2Value(ed, target);
  else
    SetVScroll1Value(ed, target);
  // The bar raises no Change when its value stays the same, so the cursor is placed here in either
  // case.
  PlaceLadderCursor(ed, column, static_cast<int16_t>(cursorRow));
}
