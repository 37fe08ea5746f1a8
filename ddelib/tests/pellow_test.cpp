// Pellow serving DDE clients: ddeclient runs in processes of its own and
// talks to the library over the stand-in's local sockets, while the test
// process runs its event loop as a host does.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "ddelib/pellow.h"
#include "ddelib/pellowcore.h"
#include "platform/dde/ddeml.h"

namespace {

// argc and argv are static because QCoreApplication keeps referring to them as long as it lives.
// An application that already exists is reused, since Qt allows only one.
QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "pellow_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app =
      QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
  return *app;
}

struct Poke {
  uint32_t topic;
  uint32_t item;
  int32_t value;
};
// Calls that reached the host, in order. Its size tells a poke refused while reading the number
// (no entry) from one the host refused (one entry).
std::vector<Poke> g_pokes;
// The host's answer to the next pokes: taken (1) or refused (0).
int32_t g_pokeAnswer = 1;

int32_t OnRequest(uint32_t, uint32_t) { return 0; }
int32_t OnPoke(uint32_t topic, uint32_t item, int32_t value) {
  g_pokes.push_back({topic, item, value});
  return g_pokeAnswer;
}

// The bytes of a literal, zero bytes inside it included.
template <size_t N>
QByteArray Bytes(const char (&text)[N]) {
  // N counts the literal's own closing zero, which is dropped; a written \0 stays. Bytes("TEXT\0")
  // thus has five bytes, as the service sends it.
  return QByteArray(text, int(N - 1));
}

// Runs the event loop until done() holds; the guard only ends a hang.
template <typename Done>
bool Pump(Done done, int guardMs = 20000) {
  // The condition is polled every 5 ms while the loop handles the clients' traffic.
  QEventLoop loop;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
  guard.start(guardMs);
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  tick.start(5);
  if (!done()) loop.exec();
  // Asking once more tells success from the guard's timeout, so a hang comes back as false instead
  // of blocking the run.
  return done();
}

// One ddeclient process.
class ClientProcess {
 public:
  // Output is collected by signals, so it grows only while the event loop runs, as it does inside
  // Pump.
  explicit ClientProcess(const QStringList& args) {
    process_.setProgram(QStringLiteral(DDECLIENT_PROGRAM));
    process_.setArguments(args);
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { out_ += process_.readAllStandardOutput(); });
    QObject::connect(&process_, &QProcess::readyReadStandardError, [this] { err_ += process_.readAllStandardError(); });
    process_.start();
  }
  // A client that is still linked when its test ends would otherwise outlive it, so it is killed
  // and waited for.
  ~ClientProcess() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  // Searches everything received since the start and consumes nothing, so a text that came earlier
  // also satisfies it.
  bool waitOutput(const QByteArray& text) {
    return Pump([&] { return out_.contains(text); });
  }
  bool finish() {
    return Pump([&] { return process_.state() == QProcess::NotRunning; });
  }
  // Takes whatever is still in the process's buffer, then returns the whole output since the start
  // rather than the latest part.
  QByteArray out() {
    out_ += process_.readAllStandardOutput();
    return out_;
  }
  QByteArray err() {
    err_ += process_.readAllStandardError();
    return err_;
  }
  int exitCode() const { return process_.exitCode(); }

 private:
  QProcess process_;
  QByteArray out_;
  QByteArray err_;
};

// Runs ddeclient to its end; its output, and its exit code in code.
QByteArray RunClient(const QStringList& args, int* code = nullptr) {
  // The service runs in this same process, so the wait has to keep the event loop turning; a
  // blocking wait would leave the client without an answer.
  ClientProcess p(args);
  EXPECT_TRUE(p.finish()) << args.join(' ').toStdString();
  if (code) *code = p.exitCode();
  return p.out();
}

// Gives each case a service of its own in a fresh directory, with the poke record, the host's
// answer and the trace reset.
class PellowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(dir_.isValid());
    // Set before SetupDDE, and inherited by the ddeclient processes started later, so that both
    // sides use the same directory.
    qputenv("KELVO_DDE_DIR", dir_.path().toUtf8());
    g_pokes.clear();
    g_pokeAnswer = 1;
    trace_.clear();
    // Installed ahead of SetupDDE so that the start-up lines are caught too.
    dde::SetDebugSink([this](const QByteArray& line) { trace_.push_back(line); });
    ASSERT_NE(SetupDDE(1, OnRequest, OnPoke), 0u);
  }
  void TearDown() override {
    UninitializeDDE();
    // The records outlive the service; the next case starts without them.
    while (!pellow::S().topics.empty()) RemoveTopicDDE(pellow::S().topics.front()->name.constData());
    // The sink captures this fixture, so it must be gone before the fixture is.
    dde::SetDebugSink(nullptr);
  }
  QTemporaryDir dir_;
  std::vector<QByteArray> trace_;
};

TEST_F(PellowTest, AnswersOfTheSystemTopicAndOfTopicsByteForByte) {
  AddTopicDDE("A");
  AddTopicDDE("B");
  // The topic does not exist yet and is created by this call, which makes it the newest and puts
  // it first in the expected topic list.
  const uint32_t d100 = AddItemDDE("Line1.Press2", "D100");
  ASSERT_NE(d100, 0u);
  // No client is linked, so this only sets the item's text to "-5", which the requests below read
  // back.
  PostAdviseDDE(d100, -5);
  const struct {
    const char* topic;
    const char* item;
    QByteArray data;
  } cases[] = {
      {"System", "Topics", Bytes("Line1.Press2\tB\tA\tSystem\0")},
      {"System", "SysItems", Bytes("Protocols\tSysItems\tTopics\tFormats\tTopicItemList\0")},
      {"System", "TopicItemList", Bytes("Protocols\tSysItems\tTopics\tFormats\tTopicItemList\0")},
      {"System", "Formats", Bytes("TEXT\0")},
      {"System", "Protocols", Bytes("Execute Control 1\0")},
      {"A", "TopicItemList", Bytes("Formats\tTopicItemList\0")},
      {"Line1.Press2", "TopicItemList", Bytes("D100\tFormats\tTopicItemList\0")},
      {"Line1.Press2", "Formats", Bytes("TEXT\0")},
      {"Line1.Press2", "D100", Bytes("-5\0")},
      // Names compare without regard to letter case.
      {"line1.PRESS2", "d100", Bytes("-5\0")},
      {"system", "topics", Bytes("Line1.Press2\tB\tA\tSystem\0")},
  };
  for (const auto& c : cases) {
    int code = -1;
    // The client prints the data as received, zero byte included, and adds a newline; comparing
    // bytes therefore also checks the closing zero.
    EXPECT_EQ(RunClient({c.topic, "request", c.item}, &code), c.data + '\n') << c.topic << " " << c.item;
    EXPECT_EQ(code, 0);
  }
}

TEST_F(PellowTest, TopicsAfterAddingAThenBAndAWildConnect) {
  AddTopicDDE("A");
  AddTopicDDE("B");
  EXPECT_EQ(RunClient({"System", "request", "Topics"}), Bytes("B\tA\tSystem\0\n"));
  // The wildcard connect returns the topics in the same newest-first order as the "Topics" item.
  EXPECT_EQ(RunClient({"topics"}), QByteArray("B\nA\nSystem\n"));
  // Another service name is not ours.
  int code = 0;
  EXPECT_EQ(RunClient({"--service", "Other", "topics"}, &code), QByteArray());
  EXPECT_EQ(code, 1);
}

TEST_F(PellowTest, TopicAndItemNamesCompareWithoutCase) {
  const uint32_t a = AddTopicDDE("Line1.Press2");
  EXPECT_NE(a, 0u);
  // The same handle must come back: a second record would differ in its number.
  EXPECT_EQ(AddTopicDDE("LINE1.press2"), a);
  const uint32_t item = AddItemDDE("line1.press2", "D100");
  EXPECT_EQ(AddItemDDE("LINE1.PRESS2", "d100"), item);
  EXPECT_EQ(pellow::S().topics.size(), 2u);  // System and the one topic
}

TEST_F(PellowTest, AnItemOfAMissingTopicCreatesTheTopic) {
  const uint32_t item = AddItemDDE("New", "M5");
  EXPECT_NE(item, 0u);
  pellow::Topic* topic = pellow::FindTopicFromName("new");
  ASSERT_NE(topic, nullptr);
  // Topics and items share one counter, so their handles cannot coincide.
  EXPECT_NE(topic->handle, item);
  std::vector<QByteArray> names;
  for (auto& i : topic->items) names.push_back(i->name);
  // The two standard items come with the topic, before M5 is added, so M5 stands in front as the
  // newest.
  EXPECT_EQ(names, (std::vector<QByteArray>{"M5", "Formats", "TopicItemList"}));
}

TEST_F(PellowTest, APokeCallsBackAcknowledgesAndAdvisesTheLinkedClients) {
  const uint32_t topic = AddTopicDDE("Line1.Press2");
  const uint32_t item = AddItemDDE("Line1.Press2", "D100");
  // The last argument is the number of updates after which the client leaves, so finish() below
  // returns only if the poke was advised.
  ClientProcess first({"Line1.Press2", "advise", "D100", "1"});
  ClientProcess second({"Line1.Press2", "advise", "D100", "1"});
  // Both links must be in place before the poke, or its update could pass a client by.
  ASSERT_TRUE(first.waitOutput("linked\n"));
  ASSERT_TRUE(second.waitOutput("linked\n"));
  int code = -1;
  EXPECT_EQ(RunClient({"Line1.Press2", "poke", "D100", "123"}, &code), "acknowledged\n");
  EXPECT_EQ(code, 0);
  ASSERT_EQ(g_pokes.size(), 1u);
  EXPECT_EQ(g_pokes[0].topic, topic);
  EXPECT_EQ(g_pokes[0].item, item);
  EXPECT_EQ(g_pokes[0].value, 123);
  ASSERT_TRUE(first.finish());
  ASSERT_TRUE(second.finish());
  EXPECT_EQ(first.out(), "linked\nD100: 123\n");
  EXPECT_EQ(second.out(), "linked\nD100: 123\n");
  // The poked number is also kept as the item's text, so a client that was never linked reads it.
  EXPECT_EQ(RunClient({"Line1.Press2", "request", "D100"}), Bytes("123\0\n"));
  // The poke sets the text only; the host's value comes through PostAdviseDDE.
  EXPECT_EQ(pellow::FindItemFromHandle(item)->lastValue, 0);
}

TEST_F(PellowTest, PokedTextsAreReadAsLeadingDecimalNumbers) {
  AddItemDDE("T", "D1");
  // Texts with no number at all, such as "abc" or the empty one, are read as 0 and still
  // acknowledged. In the case of 38 zeros, "9" and " 12345", reading stops at the blank after
  // exactly 39 characters, so the value is 9 and the rest is ignored.
  const struct {
    QString text;
    int32_t value;
  } cases[] = {
      {"123", 123},
      {"abc", 0},
      {"  -42x", -42},
      {"+7", 7},
      {"", 0},
      // A text of 40 characters or more whose number ends within the first
      // 39 is read whole.
      {"5" + QString(59, 'x'), 5},
      {QString(38, '0') + "9" + " 12345", 9},
      {QString(30, ' ') + "-12" + QString(20, ' '), -12},
  };
  for (const auto& c : cases) {
    g_pokes.clear();
    EXPECT_EQ(RunClient({"T", "poke", "D1", c.text}), "acknowledged\n") << c.text.toStdString();
    // Each text must reach the host exactly once, including those read as 0.
    ASSERT_EQ(g_pokes.size(), 1u);
    EXPECT_EQ(g_pokes[0].value, c.value) << c.text.toStdString();
  }
  // The System topic's items take no pokes.
  int code = 0;
  EXPECT_EQ(RunClient({"System", "poke", "Topics", "1"}, &code), "not processed\n");
  EXPECT_EQ(code, 1);
  // Called directly, so that the 39-character limit is met exactly and texts can hold zero bytes.
  // The literal "7\0" "123" is split because "\0123" would be read as an octal escape. Thirty-nine
  // ones are refused for their size, at the eleventh digit, before the length is looked at.
  const struct {
    QByteArray text;
    std::optional<int32_t> value;
  } read[] = {
      {QByteArray(39, '0'), 0},
      {QByteArray(38, '0') + "7", 7},
      {QByteArray(38, '0') + QByteArray("7\0" "123", 5), 7},
      {QByteArray(39, '0') + "5", std::nullopt},
      {QByteArray(45, '0') + "5", std::nullopt},
      {QByteArray(39, ' ') + "5", std::nullopt},
      {QByteArray(39, '1'), std::nullopt},
      {QByteArray(50, '1'), std::nullopt},
  };
  for (const auto& r : read) EXPECT_EQ(pellow::ReadDecimal(r.text), r.value) << r.text.toStdString();
}

// A number beyond 32 bits is never wrapped into another value, and a poke
// the host refuses (its station cannot be written) leaves the item showing
// what it showed: both are answered "not processed", and a linked client
// hears nothing of them.
TEST_F(PellowTest, PokesThatCannotBeWrittenAreNotProcessedAndChangeNothing) {
  const uint32_t item = AddItemDDE("T", "D1");
  // The value that must still be there after each refused poke.
  PostAdviseDDE(item, 42);
  ClientProcess linked({"T", "advise", "D1"});
  ASSERT_TRUE(linked.waitOutput("linked\n"));
  // calls is how often the host is asked: 0 where the text is refused while being read, 1 where
  // the host itself says no. The number running past the 39th character would be 912345, well
  // within range, so only its length of 44 refuses it; cut at 39 it would read as 9.
  const struct {
    const char* what;
    QString text;
    int32_t answer;
    size_t calls;
  } refused[] = {
      {"beyond 32 bits", QStringLiteral("99999999999"), 1, 0},
      {"one above the largest", QStringLiteral("2147483648"), 1, 0},
      {"one below the smallest", QStringLiteral("-2147483649"), 1, 0},
      {"39 digits", QString(39, '1'), 1, 0},
      // Cut, these would read as another number.
      {"46 characters of one number", QString(45, '0') + "5", 1, 0},
      {"a number running past the 39th character", QString(38, '0') + "9" + "12345", 1, 0},
      {"blanks running past the 39th character", QString(40, ' ') + "8", 1, 0},
      {"refused by the host", QStringLiteral("7"), 0, 1},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    g_pokes.clear();
    g_pokeAnswer = c.answer;
    int code = 0;
    EXPECT_EQ(RunClient({"T", "poke", "D1", c.text}, &code), "not processed\n");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(g_pokes.size(), c.calls);
    // Read back after each case, so a poke that changed the item is caught at the case that did
    // it.
    EXPECT_EQ(RunClient({"T", "request", "D1"}), Bytes("42\0\n"));
  }
  // The limits themselves are numbers like any other.
  g_pokeAnswer = 1;
  const struct {
    const char* text;
    // The smallest value is written as a subtraction because 2147483648 does not fit an int
    // literal.
    int32_t value;
  } limits[] = {{"2147483647", 2147483647}, {"-2147483648", int32_t(-2147483647 - 1)}};
  for (const auto& c : limits) {
    g_pokes.clear();
    EXPECT_EQ(RunClient({"T", "poke", "D1", c.text}), "acknowledged\n") << c.text;
    ASSERT_EQ(g_pokes.size(), 1u);
    EXPECT_EQ(g_pokes[0].value, c.value);
  }
  EXPECT_EQ(RunClient({"T", "request", "D1"}), Bytes("-2147483648\0\n"));
  // The linked client saw only the two pokes that were taken.
  ASSERT_TRUE(linked.waitOutput("D1: -2147483648\n")) << linked.out().toStdString();
  // The whole output is compared, so an update sent for any of the refused pokes would show up as
  // an extra line. The 42 is missing because it was posted before the link began.
  EXPECT_EQ(linked.out(), "linked\nD1: 2147483647\nD1: -2147483648\n");
}

TEST_F(PellowTest, AnUnchangedValueIsAdvisedOnce) {
  const uint32_t item = AddItemDDE("T", "D1");
  // The client leaves after two updates. Were the repeated 7 advised, it would print 7 twice and
  // leave without seeing the 8.
  ClientProcess client({"T", "advise", "D1", "2"});
  ASSERT_TRUE(client.waitOutput("linked\n"));
  PostAdviseDDE(item, 7);
  PostAdviseDDE(item, 7);
  PostAdviseDDE(item, 8);
  ASSERT_TRUE(client.finish());
  EXPECT_EQ(client.out(), "linked\nD1: 7\nD1: 8\n");
}

TEST_F(PellowTest, AnAdviseStopOfOneClientLeavesTheOthersLinked) {
  const uint32_t item = AddItemDDE("T", "D1");
  ClientProcess once({"T", "advise", "D1", "1"});
  ClientProcess twice({"T", "advise", "D1", "2"});
  ASSERT_TRUE(once.waitOutput("linked\n"));
  ASSERT_TRUE(twice.waitOutput("linked\n"));
  PostAdviseDDE(item, 1);
  ASSERT_TRUE(once.finish());  // it stopped its link and left
  // Links are kept per conversation, so the first client's stop removes only its own entry and the
  // item stays active.
  EXPECT_TRUE(pellow::FindItemFromHandle(item)->adviseOn());
  PostAdviseDDE(item, 2);
  ASSERT_TRUE(twice.finish());
  EXPECT_EQ(once.out(), "linked\nD1: 1\n");
  EXPECT_EQ(twice.out(), "linked\nD1: 1\nD1: 2\n");
  // The client's process can end before the service has handled its leaving, so the link set is
  // polled rather than checked once.
  EXPECT_TRUE(Pump([&] { return !pellow::FindItemFromHandle(item)->adviseOn(); }));
}

TEST_F(PellowTest, PostedValuesWithoutALinkOnlySetTheText) {
  const uint32_t item = AddItemDDE("T", "D1");
  // A new item holds an empty text and 0: posting 0 changes nothing.
  PostAdviseDDE(item, 0);
  // Posting 0 equals the value a new item starts with, so the text stays empty and the answer is
  // the zero byte alone.
  EXPECT_EQ(RunClient({"T", "request", "D1"}), Bytes("\0\n"));
  PostAdviseDDE(item, 2147483647);
  EXPECT_EQ(RunClient({"T", "request", "D1"}), Bytes("2147483647\0\n"));
  PostAdviseDDE(item, -2147483647 - 1);
  EXPECT_EQ(RunClient({"T", "request", "D1"}), Bytes("-2147483648\0\n"));
  // Handles of no live item are ignored.
  EXPECT_EQ(PostAdviseDDE(0, 5), 0);
  EXPECT_EQ(PostAdviseDDE(0x7fffffff, 5), 0);
  RemoveItemDDE("T", "D1");
  // The handle of a removed item is not given out again by the counter, so a host that still holds
  // it reaches nothing.
  EXPECT_EQ(PostAdviseDDE(item, 9), 0);
}

TEST_F(PellowTest, RefusedConnectionsExecutesAndOtherFormats) {
  AddItemDDE("T", "D1");
  // Code 1 stands for an exchange the service refused, 2 for a command word ddeclient does not
  // take. An execute is refused on System as on any other topic.
  const struct {
    QStringList args;
    int code;
    QByteArray out;
  } cases[] = {
      {{"Nope", "request", "D1"}, 1, ""},
      {{"T", "request", "Nope"}, 1, ""},
      {{"T", "execute", "[Open]"}, 1, "not processed\n"},
      {{"System", "execute", "[Open]"}, 1, "not processed\n"},
      {{"T", "bogus", "D1"}, 2, ""},
  };
  for (const auto& c : cases) {
    int code = -1;
    EXPECT_EQ(RunClient(c.args, &code), c.out) << c.args.join(' ').toStdString();
    EXPECT_EQ(code, c.code) << c.args.join(' ').toStdString();
  }
  // An item offers text only: other formats get no data.
  const uint32_t inst = pellow::S().instance;
  // These calls go straight to the callback, which allows formats other than text to be asked for.
  const dde::Hsz topic = dde::CreateStringHandle(inst, "T");
  const dde::Hsz item = dde::CreateStringHandle(inst, "D1");
  EXPECT_EQ(pellow::StdDDECallback(dde::XTYP_REQUEST, 2, 0, topic, item, 0, 0, 0), 0u);
  // Conversation 1 is made up; the format is refused before the link would be recorded.
  EXPECT_EQ(pellow::StdDDECallback(dde::XTYP_ADVSTART, 7, 1, topic, item, 0, 0, 0), 0u);
  // The same topic and item in text format do give data, which shows that the format alone caused
  // the two refusals.
  EXPECT_NE(pellow::StdDDECallback(dde::XTYP_REQUEST, dde::CF_TEXT, 0, topic, item, 0, 0, 0), 0u);
}

TEST_F(PellowTest, RemovingTopicsAndItems) {
  AddTopicDDE("A");
  AddTopicDDE("B");
  AddTopicDDE("C");
  AddItemDDE("B", "D1");
  ClientProcess linked({"B", "advise", "D1"});
  ASSERT_TRUE(linked.waitOutput("linked\n"));
  // Removal ignores letter case as adding does, so "b" takes away "B".
  EXPECT_EQ(RemoveTopicDDE("b"), 1);
  // Its client is disconnected.
  ASSERT_TRUE(linked.finish());
  // The client was given no number of updates, so it ends here only because the topic went away,
  // and it reports that as a failure.
  EXPECT_EQ(linked.exitCode(), 1);
  EXPECT_EQ(RunClient({"System", "request", "Topics"}), Bytes("C\tA\tSystem\0\n"));
  EXPECT_EQ(RemoveTopicDDE("B"), 0);
  AddItemDDE("A", "D2");
  EXPECT_EQ(RemoveItemDDE("A", "Nope"), 0);
  EXPECT_EQ(RemoveItemDDE("Nope", "D2"), 0);
  EXPECT_EQ(RemoveItemDDE("a", "d2"), 1);
  EXPECT_EQ(RunClient({"A", "request", "TopicItemList"}), Bytes("Formats\tTopicItemList\0\n"));
}

// A link whose updates stop says what ended: the topic, removed while the
// service goes on, or the service itself.
TEST_F(PellowTest, AnEndedLinkSaysWhatEnded) {
  // Order matters: the second case stops the service, which the first still needs. The lambdas
  // capture nothing, so they convert to the plain function pointer.
  const struct {
    const char* what;
    void (*end)();
    QByteArray said;
  } cases[] = {
      {"the topic removed", [] { RemoveTopicDDE("b"); }, "ddeclient: the topic \"B\" was removed\n"},
      {"the service ended", [] { UninitializeDDE(); }, "ddeclient: the service ended\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Brings topic "B" back after the first case has removed it, since an item of a missing topic
    // creates the topic.
    AddItemDDE("B", "D1");
    ClientProcess linked({"B", "advise", "D1"});
    ASSERT_TRUE(linked.waitOutput("linked\n"));
    c.end();
    ASSERT_TRUE(linked.finish());
    EXPECT_EQ(linked.exitCode(), 1);
    EXPECT_EQ(linked.err(), c.said);
  }
}

TEST_F(PellowTest, TraceLinesAreBoundedAndEndTheirLine) {
  // Longer than the whole trace buffer, so the line has to be cut: 253 characters and the line end
  // make the 255 allowed below.
  const std::string longName(400, 'N');
  AddTopicDDE(longName.c_str());
  AddItemDDE("T", "D1");
  ASSERT_FALSE(trace_.empty());
  bool sawAdd = false;
  for (const QByteArray& line : trace_) {
    EXPECT_LE(line.size(), 255) << line.toStdString();
    EXPECT_TRUE(line.endsWith("\r\n")) << line.toStdString();
    sawAdd = sawAdd || line.startsWith("AddDDEItem(T, D1)=");
  }
  EXPECT_TRUE(sawAdd);
  RunClient({"T", "request", "D1"});
  bool sawRequest = false;
  // The 1 after the type is the text format, which shows that the client's request came in through
  // the callback.
  for (const QByteArray& line : trace_) sawRequest = sawRequest || line.startsWith("StdDDECallback(XTYP_REQUEST, 1, ");
  EXPECT_TRUE(sawRequest);
}

// Stands outside the fixture, whose SetUp would already have started a service.
TEST(PellowSetup, AZeroInstanceStartsNoService) {
  App();
  std::vector<QByteArray> trace;
  dde::SetDebugSink([&trace](const QByteArray& line) { trace.push_back(line); });
  QTemporaryDir dir;
  qputenv("KELVO_DDE_DIR", dir.path().toUtf8());
  EXPECT_EQ(SetupDDE(0, OnRequest, OnPoke), 0u);
  EXPECT_EQ(pellow::S().instance, 0u);
  int code = 0;
  EXPECT_EQ(RunClient({"topics"}, &code), QByteArray());
  EXPECT_EQ(code, 1);
  // Nothing is running, so there is nothing to end and the answer is 0.
  EXPECT_EQ(UninitializeDDE(), 0);
  // Set up again after an end: the kept records serve again.
  ASSERT_NE(SetupDDE(1, OnRequest, OnPoke), 0u);
  AddTopicDDE("Kept");
  EXPECT_NE(UninitializeDDE(), 0);
  ASSERT_NE(SetupDDE(1, OnRequest, OnPoke), 0u);
  // The topic kept its name through the end of the service and got a new string handle on the
  // second start; System is still listed only once.
  EXPECT_EQ(RunClient({"System", "request", "Topics"}), Bytes("Kept\tSystem\0\n"));
  UninitializeDDE();
  while (!pellow::S().topics.empty()) RemoveTopicDDE(pellow::S().topics.front()->name.constData());
  // The sink refers to the local trace, so it is removed before that goes out of scope.
  dde::SetDebugSink(nullptr);
  EXPECT_FALSE(trace.empty());
}

}  // namespace
