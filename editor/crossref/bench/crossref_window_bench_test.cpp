// What crossref_window_bench checks of the list a window shows: a list as a
// window would show it without its sort, or with too few entries, fails the
// check; the window itself, opened on the largest program and sorted by a
// heading click, passes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>

#include <memory>

#include "editor/core/tests/test_app.h"
#include "editor/crossref/bench/crossrefwindowcheck.h"
#include "editor/crossref/bench/largestprogram.h"
#include "editor/crossref/crossrefwindows.h"
#include "editor/crossref/frmcrossref.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

namespace {

using crossrefbench::ListVerdict;

// The entries of a list as the window's grid shows them.
class ListModel : public QAbstractTableModel {
 public:
  explicit ListModel(const CrossRefList& list) : list_(list) {}
  int rowCount(const QModelIndex& = QModelIndex()) const override { return list_.intCrossRefRows - 1; }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return kCrossRefColumns; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return QVariant();
    return list_.rows[size_t(index.row()) + 1][size_t(index.column())];
  }

 private:
  const CrossRefList& list_;
};

TEST(CrossRefWindowBench, CellsInTheOrderOfASort) {
  EXPECT_EQ(crossrefbench::CellOrder("2", "10"), -1);        // numbers by value
  EXPECT_EQ(crossrefbench::CellOrder("10", "M0"), -1);       // and before texts
  EXPECT_EQ(crossrefbench::CellOrder("in12", "IN12"), 0);    // texts without regard to case
  EXPECT_EQ(crossrefbench::CellOrder("Out3", "In12"), 1);
  EXPECT_EQ(crossrefbench::CellOrder(" 3", "3"), 0);
}

TEST(CrossRefWindowBench, ListWithoutItsSortOrItsEntriesFails) {
  Editor ed;
  msgbox::ScriptedSink boxes;
  FillLargestProgram(ed);
  CrossRefList list;
  ResetCrossRefList(list);
  BuildCrossRef(ed, list);
  const ListModel scanned(list);
  EXPECT_EQ(ListVerdict(scanned, kCrSortKey, false), "the list shown is not in the order of its sorted column");
  SortCrossRefDefault(list);
  const ListModel sorted(list);
  EXPECT_EQ(ListVerdict(sorted, kCrSortKey, false), "");
  EXPECT_EQ(ListVerdict(sorted, kCrSortKey, true), "the list shown is not in the order of its sorted column");
  ResetCrossRefList(list);
  const ListModel empty(list);
  EXPECT_EQ(ListVerdict(empty, kCrSortKey, false), "the window did not show the largest list");
}

TEST(CrossRefWindowBench, TheWindowsListPassesOpenedAndClicked) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TestApp<QApplication>();
  msgbox::ScriptedSink boxes;
  QMdiArea area;
  area.resize(1024, 768);
  area.show();
  auto ed = std::make_unique<Editor>();
  FillLargestProgram(*ed);
  CrossRefWindows windows(*ed, &area);
  windows.mnuCrossRefList_Click();
  frmCrossRef* w = windows.CrossRefWindow();
  ASSERT_NE(w, nullptr);
  auto* grid = w->findChild<QTableView*>(QStringLiteral("MSFlexGrid1"));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(ListVerdict(*grid->model(), kCrSortKey, false), "");
  QHeaderView* header = grid->horizontalHeader();
  emit header->sectionClicked(kCrNickname);
  EXPECT_EQ(ListVerdict(*grid->model(), kCrNickname, false), "");
  emit header->sectionClicked(kCrNickname);
  EXPECT_EQ(ListVerdict(*grid->model(), kCrNickname, true), "");
  emit header->sectionClicked(kCrRemark);
  EXPECT_EQ(ListVerdict(*grid->model(), kCrRemark, false), "");
  w->Frame()->close();
}

}  // namespace
