// The TAB export of a table widget: the header row first, then the rows up
// to the first whose first cell is empty.
#include <QApplication>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "editor/core/tests/qt_print.h"
#include "editor/files/textio_table.h"

namespace {

TEST(TableWidgetText, ExportsHeaderAndRows) {
  int argc = 0;
  QApplication app(argc, nullptr);
  QTableWidget table(4, 3);
  table.setHorizontalHeaderLabels({"Device", "Nickname", "Comment"});
  const char* cells[4][3] = {{"X0", "START", "Start button"}, {"X1", nullptr, "Stop"}, {nullptr, "lost", ""}, {"X3", "", ""}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      if (cells[r][c]) table.setItem(r, c, new QTableWidgetItem(QString::fromUtf8(cells[r][c])));
  const TableWidgetText grid(table);
  EXPECT_EQ(grid.Rows(), 5);
  EXPECT_EQ(grid.Columns(), 3);
  EXPECT_EQ(grid.Text(0, 1), "Nickname");
  EXPECT_EQ(grid.Text(2, 1), "");
  EXPECT_EQ(grid.Text(9, 0), "");
  EXPECT_EQ(GridExportText(grid), "Device\tNickname\tComment\r\nX0\tSTART\tStart button\r\nX1\t\tStop\r\n");
}

}  // namespace
