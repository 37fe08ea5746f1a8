// Page tabs and bookmarks of the ladder view: a page is a net-comment row
// whose comment begins with "#"; the tab strip above the grid shows one tab
// per page (at most 50), captioned with the first 16 columns of the label.
// This is the model of the strip (tab count, captions, visible tabs, the
// paging buttons) and the scroll to a page's row; the window paints it.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

struct Editor;

constexpr int kPageTabLimit = 50;

// The caption of the lone tab of a program without pages, as the strip's
// model keeps it (a click on it and the removal of the last page look for
// it); the tab shows it in the interface's language (PageTabText).
inline const QString kLonePageCaption = QStringLiteral("Page 0");

struct PageTabsState {
  // Entry n: the grid row of page n; -1 none.
  std::array<int16_t, kPageTabLimit + 1> intPageRows = [] {
    std::array<int16_t, kPageTabLimit + 1> a{};
    a.fill(-1);
    return a;
  }();
  // The strip: tab count, current tab, captions and visibility per tab.
  QStringList captions{kLonePageCaption};
  std::vector<bool> visible{true};
  int16_t intCurrentTab = 0;
  int16_t intFirstTab = 0;   // first visible tab
  int16_t intTabsShown = 0;  // tabs that fit, as LayoutPageTabs last found
  bool cmdPageLEnabled = false;
  bool cmdPageHEnabled = false;
  int32_t intStripWidth = 0;  // pixels the strip may take (scale width - its left)

  int Tabs() const { return static_cast<int>(captions.size()); }
};

// The tab caption of a comment: from its second character, while the width
// is below 16 (a double-byte character counts 2).
QString CutName16(const QString& comment);
// A net-comment row whose comment begins with "#".
bool IsPageRow(const Editor& ed, int row);
// CutName16 of the row's comment, or "" when the row is no page row.
QString PageNameOfRow(const Editor& ed, int row);
// The rows of every page, in grid order (no limit).
std::vector<int16_t> PageRowsOf(const Editor& ed);

// One tab "Page 0" and an empty page-row table.
void ResetPageTabs(Editor& ed);
// What a tab shows: its caption; the lone tab of a program without pages
// "Page 0" with "Page" in the interface's language.
QString PageTabText(const PageTabsState& p, int tab);
// Rebuilds the page rows, the tab count and captions from the grid and lays
// the tabs out again (nothing while the strip is hidden). textWidth gives
// the width of a text in the window's font.
void PageUpdateName(Editor& ed, const std::function<int(const QString&)>& textWidth);
// Chooses the visible tabs from intFirstTab on (forward) or before it.
void LayoutPageTabs(Editor& ed, bool forward, const std::function<int(const QString&)>& textWidth);
// The row of a tab's page (-1 none); rebuilds the tabs when they are stale
// or the pages moved, and may change tab to the tab the page is on now.
int16_t TabToPageRow(Editor& ed, int16_t& tab, const std::function<int(const QString&)>& textWidth);
// The paging buttons: the next tabs (H) or the ones before (L).
void PageTabsForward(Editor& ed, const std::function<int(const QString&)>& textWidth);
void PageTabsBackward(Editor& ed, const std::function<int(const QString&)>& textWidth);

// Scrolls the active pane so that the row is at its top and puts the
// cursor on it (column 10 the output cell); nothing for a negative row.
void GotoRow(Editor& ed, int16_t row, int16_t column);
