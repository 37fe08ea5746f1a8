// The handles and service names of the DDE stand-in, and the message form of
// its conversations.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "platform/dde/ddeml.h"
#include "platform/dde/ddewire.h"

namespace {

uintptr_t NoAnswer(uint32_t, uint32_t, dde::HConv, dde::Hsz, dde::Hsz, dde::HDdeData, uintptr_t, uintptr_t) {
  return 0;
}

TEST(DdeHandles, StringHandlesShareOneHandlePerTextWithoutCase) {
  const uint32_t inst = dde::Initialize(NoAnswer);
  ASSERT_NE(inst, 0u);
  const dde::Hsz a = dde::CreateStringHandle(inst, "Line1.Press2");
  const dde::Hsz b = dde::CreateStringHandle(inst, "LINE1.press2");
  const dde::Hsz c = dde::CreateStringHandle(inst, "Other");
  EXPECT_NE(a, 0u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(dde::CreateStringHandle(inst, ""), 0u);
  EXPECT_EQ(dde::QueryString(inst, a), "Line1.Press2");
  EXPECT_EQ(dde::CmpStringHandles(inst, a, b), 0);
  EXPECT_NE(dde::CmpStringHandles(inst, a, c), 0);
  // The text lives while any holder keeps its handle.
  EXPECT_TRUE(dde::FreeStringHandle(inst, a));
  EXPECT_EQ(dde::QueryString(inst, b), "Line1.Press2");
  EXPECT_TRUE(dde::FreeStringHandle(inst, b));
  EXPECT_EQ(dde::QueryString(inst, a), "");
  EXPECT_FALSE(dde::FreeStringHandle(inst, a));
  // Handles of an ended instance answer nothing.
  EXPECT_TRUE(dde::Uninitialize(inst));
  EXPECT_FALSE(dde::Uninitialize(inst));
  EXPECT_EQ(dde::QueryString(inst, c), "");
  EXPECT_EQ(dde::CreateStringHandle(inst, "x"), 0u);
}

TEST(DdeHandles, DataHandles) {
  const uint32_t inst = dde::Initialize(NoAnswer);
  const dde::HDdeData d = dde::CreateDataHandle(inst, "abc", 0, dde::CF_TEXT);
  ASSERT_NE(d, 0u);
  EXPECT_EQ(dde::AddData(inst, d, "XY", 5), d);
  ASSERT_NE(dde::AccessData(inst, d), nullptr);
  EXPECT_EQ(*dde::AccessData(inst, d), QByteArray("abc\0\0XY", 7));
  EXPECT_EQ(dde::AddData(inst, d, "Q", -1), 0u);
  EXPECT_TRUE(dde::UnaccessData(inst, d));
  EXPECT_TRUE(dde::FreeDataHandle(inst, d));
  EXPECT_EQ(dde::AccessData(inst, d), nullptr);
  EXPECT_FALSE(dde::FreeDataHandle(inst, d));
  dde::Uninitialize(inst);
}

TEST(DdeService, OneServerPerServiceName) {
  static int argc = 1;
  static char name[] = "platform_dde_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  qputenv("KELVO_DDE_DIR", dir.path().toUtf8());
  EXPECT_EQ(dde::SocketNameOf("Pellower"), dir.path() + "/kelvo-dde-pellower");
  const uint32_t first = dde::Initialize(NoAnswer);
  const uint32_t second = dde::Initialize(NoAnswer);
  EXPECT_TRUE(dde::NameService(first, dde::CreateStringHandle(first, "Pellower")));
  // A live server keeps its name, in any letter case.
  EXPECT_FALSE(dde::NameService(second, dde::CreateStringHandle(second, "PELLOWER")));
  EXPECT_FALSE(dde::NameService(first, dde::CreateStringHandle(first, "Pellower")));
  EXPECT_FALSE(dde::NameService(second, 0));
  EXPECT_TRUE(dde::NameService(first, 0, true));
  EXPECT_TRUE(dde::NameService(second, dde::CreateStringHandle(second, "Pellower")));
  dde::Uninitialize(first);
  dde::Uninitialize(second);
}

TEST(DdeWire, MessagesComeWholeAndBadOnesAreRefused) {
  dde::wire::Message m;
  m.op = dde::wire::Poke;
  m.seq = 7;
  m.text2 = "D100";
  m.fmt = dde::CF_TEXT;
  m.data = QByteArray("123\0", 4);
  const QByteArray frame = dde::wire::Encode(m);
  bool bad = true;
  QByteArray part = frame.left(frame.size() - 1);
  EXPECT_FALSE(dde::wire::Take(part, &bad));
  EXPECT_FALSE(bad);
  QByteArray two = frame + frame;
  auto got = dde::wire::Take(two, &bad);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->op, dde::wire::Poke);
  EXPECT_EQ(got->seq, 7u);
  EXPECT_EQ(got->text2, "D100");
  EXPECT_EQ(got->data, m.data);
  EXPECT_EQ(two, frame);
  QByteArray huge("\x7f\xff\xff\xff", 4);
  EXPECT_FALSE(dde::wire::Take(huge, &bad));
  EXPECT_TRUE(bad);
  QByteArray garbage = QByteArray("\0\0\0\2", 4) + "xx";
  EXPECT_FALSE(dde::wire::Take(garbage, &bad));
  EXPECT_TRUE(bad);
}

}  // namespace
