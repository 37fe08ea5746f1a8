// The error trace ring and its error box.
#include <gtest/gtest.h>

#include <QLocale>
#include <cstdlib>

#include "editor/comm/tests/tracemark.h"
#include "editor/comm/trace.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/tests/manualclock.h"
#include "platform/tests/scriptedsink.h"

namespace {

class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale::c()); }
};

QStringList Lines(const QString& text) {
  QStringList lines = text.split("\r\n");
  EXPECT_TRUE(lines.last().isEmpty());  // every line ends with CR LF
  lines.removeLast();
  return lines;
}

// A run starts with an empty trace: the case runs again in a program of its
// own, which has traced nothing yet.
TEST_F(TraceTest, EmptyTraceIsEmptyText) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(GetTraceText().isEmpty() ? 0 : 1), ::testing::ExitedWithCode(0), "");
  // One line makes it a text.
  TraceMark mark;
  EXPECT_FALSE(GetTraceText().isEmpty());
}

TEST_F(TraceTest, LinesCarryTheTimeOfDay) {
  clk::ManualClock clock(QDateTime(QDate(2024, 3, 2), QTime(12, 34, 56)));
  clock.Advance(510);
  TraceMark mark;
  AddTrace("first");
  EXPECT_EQ(mark.Since(), "45296.51 first\r\n");
}

TEST_F(TraceTest, RingKeepsTheLast199LinesOldestFirst) {
  clk::ManualClock clock;
  for (int i = 1; i <= 250; ++i) AddTrace(QString("line %1").arg(i));
  const QStringList lines = Lines(GetTraceText());
  ASSERT_EQ(lines.size(), 199);
  EXPECT_TRUE(lines.first().endsWith(" line 52"));
  EXPECT_TRUE(lines.last().endsWith(" line 250"));
  for (int i = 0; i < 199; ++i) EXPECT_TRUE(lines[i].endsWith(QString(" line %1").arg(52 + i))) << i;
}

TEST_F(TraceTest, FewLinesInOrder) {
  clk::ManualClock clock;
  TraceMark mark;
  AddTrace("a");
  AddTrace("b");
  const QStringList lines = Lines(mark.Since());
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], "43200 a");
  EXPECT_EQ(lines[1], "43200 b");
}

// A box that keeps the user busy for five seconds.
class SlowSink : public msgbox::Sink {
 public:
  explicit SlowSink(clk::ManualClock& clock) : clock_(clock) { previous_ = msgbox::SetSink(this); }
  ~SlowSink() override { msgbox::SetSink(previous_); }
  int Show(const msgbox::Request& r) override {
    boxes.append(r);
    clock_.Advance(5000);
    return msgbox::OK;
  }
  QList<msgbox::Request> boxes;

 private:
  clk::ManualClock& clock_;
  msgbox::Sink* previous_;
};

TEST_F(TraceTest, ErrorBoxThenTraceLine) {
  clk::ManualClock clock;
  SlowSink sink(clock);
  TraceMark mark;
  ShowErrorAndTrace("COM Port was Closed!");
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text, "COM Port was Closed!");
  EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Critical);
  EXPECT_EQ(msgbox::ButtonsOf(sink.boxes[0]), msgbox::OKOnly);
  EXPECT_FALSE(sink.boxes[0].title.isEmpty());
  // The time stamp is taken after the box was closed.
  EXPECT_EQ(mark.Since(), "43205 [ERROR] COM Port was Closed!\r\n");
}

}  // namespace
