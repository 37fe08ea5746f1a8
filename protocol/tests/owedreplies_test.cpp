// The placing of arriving reply frames against the requests still owed a
// reply, as the satellites use it on raw line bytes: software parity, frames
// cut across reads, the bytes that came before a send, and how many
// requests stay owed.
#include <gtest/gtest.h>

#include <QList>

#include "protocol/commprotocol.h"
#include "protocol/owedreplies.h"

namespace {

QByteArray Wire(const QByteArray& text) {
  QByteArray bytes;
  AddSoftParity(text, bytes, true);
  return bytes;
}

const QByteArray kReadA = BuildCommandFrame("01", "51", "1C0018");
const QByteArray kReadB = BuildCommandFrame("01", "51", "1C1818");
const QByteArray kReplyA = BuildReplyFrame("01", "51", QByteArray(48, 'A'));
const QByteArray kReplyB = BuildReplyFrame("01", "51", QByteArray(48, 'B'));
// Requests kept owed when a caller bounds them to the one sent now and the
// one before.
constexpr size_t kOneBehindOwed = 2;

}  // namespace

TEST(OwedReplies, ReplyBytesOnTheLine) {
  struct Case {
    const char* name;
    bool earlierOwed;  // A's reply still owed when B is sent
    bool softParity;
    QList<QByteArray> chunks;      // received one after the other (texts)
    QList<bool> complete;          // AddReplyBytes after each chunk
    QByteArray text;               // what is left for request B
    size_t owedAfter;
  } cases[] = {
      {"B's own reply", false, true, {kReplyB}, {true}, kReplyB, 1},
      // With A owed, a reply of B's kind is taken as A's: the wait reads on.
      {"B's reply, A owed", true, true, {kReplyB}, {false}, "", 1},
      {"A's late reply, then B's", true, true, {kReplyA + kReplyB}, {true}, kReplyB, 1},
      {"A's late reply cut in two, then B's", true, true,
       {kReplyA.left(20), kReplyA.mid(20) + kReplyB.left(30), kReplyB.mid(30)}, {false, false, true}, kReplyB, 1},
      {"A's late reply alone: the wait reads on", true, true, {kReplyA}, {false}, "", 1},
      {"A's late reply not yet complete: the wait reads on", true, false, {kReplyA.left(kReplyA.size() - 1)}, {false},
       kReplyA.left(kReplyA.size() - 1), 2},
      {"a single byte under software parity is nothing", true, true, {kReplyB.left(1)}, {false}, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<OwedReply> owed;
    if (c.earlierOwed) OweReply(owed, kReadA, kReplyA.size(), kOneBehindOwed);
    OweReply(owed, kReadB, kReplyB.size(), kOneBehindOwed);
    QByteArray raw;
    for (int i = 0; i < c.chunks.size(); ++i) {
      const QByteArray more = c.softParity ? Wire(c.chunks[i]) : c.chunks[i];
      EXPECT_EQ(AddReplyBytes(owed, raw, more, c.softParity, kReadB, kReplyB.size()), c.complete[i]) << i;
    }
    EXPECT_EQ(LineText(raw, c.softParity), c.text);
    EXPECT_EQ(owed.size(), c.owedAfter);
  }
}

TEST(OwedReplies, BytesBeforeASendAndTheRequestsKept) {
  // A complete frame that came before the send answers the oldest request
  // it may answer; a partial one answers nothing.
  std::vector<OwedReply> owed;
  OweReply(owed, kReadA, kReplyA.size());
  PlaceArrivedBytes(owed, Wire(kReplyA.left(30)), true);
  EXPECT_EQ(owed.size(), 1u);
  PlaceArrivedBytes(owed, Wire(kReplyA), true);
  EXPECT_TRUE(owed.empty());

  // Only the request before the one sent now stays owed.
  for (int i = 0; i < 5; ++i) OweReply(owed, i % 2 ? kReadA : kReadB, kReplyA.size(), kOneBehindOwed);
  ASSERT_EQ(owed.size(), kOneBehindOwed);
  EXPECT_EQ(owed[0].request, kReadA);
  EXPECT_EQ(owed[1].request, kReadB);
  // The editor keeps more.
  for (int i = 0; i < 12; ++i) OweReply(owed, kReadA, kReplyA.size());
  EXPECT_EQ(owed.size(), kMaxOwedReplies);

  // A good reply ends the oldest entry of its request; a reply of another
  // length shows an earlier request's reply lost.
  owed.clear();
  OweReply(owed, kReadA, kReplyA.size());
  OweReply(owed, kReadB, kReplyB.size());
  const QByteArray shortB = BuildReplyFrame("01", "51", "1234");
  QByteArray text = shortB;
  SetAsideLateReplies(owed, text, kReadB);
  EXPECT_EQ(text, shortB);
  ASSERT_EQ(owed.size(), 1u);
  SettleReply(owed, kReadB, kReplyB, true);
  EXPECT_TRUE(owed.empty());
}

// Only what shows that a request's reply will not come any more ends its
// entry: its own reply (good, or an undamaged refusal), or an undamaged
// frame that cannot be its reply. A damaged frame, noise or a broken-off
// reply leaves every entry owed.
TEST(OwedReplies, DamagedOrUnplaceableRepliesEndNoEntry) {
  QByteArray damagedA = kReplyA;
  damagedA[damagedA.size() - 1] = damagedA.at(damagedA.size() - 1) == '0' ? '1' : '0';
  QByteArray badEchoA = kReplyA;
  badEchoA[3] = '9';  // command echo damaged, checksum no longer matching
  const QByteArray refusedA = BuildErrorReply("01", "51", "12");
  EXPECT_TRUE(DamagedFrame(damagedA));
  EXPECT_TRUE(DamagedFrame(badEchoA));
  EXPECT_FALSE(DamagedFrame(kReplyA));
  EXPECT_FALSE(DamagedFrame(refusedA));

  struct SettleCase {
    const char* name;
    QByteArray reply;
    bool good;
    size_t owedAfter;
  } settles[] = {
      {"a good reply", kReplyA, true, 1},
      {"an undamaged refusal", refusedA, false, 1},
      {"nothing", "", false, 2},
      {"noise", "\x15zq", false, 2},
      {"a damaged checksum", damagedA, false, 2},
      {"a damaged echo", badEchoA, false, 2},
      {"a broken-off reply", kReplyA.left(30), false, 2},
      {"noise ahead of the reply", "zz" + kReplyA.left(kReplyA.size() - 2), false, 2},
  };
  for (const SettleCase& c : settles) {
    SCOPED_TRACE(c.name);
    std::vector<OwedReply> owed;
    OweReply(owed, kReadA, kReplyA.size());
    OweReply(owed, kReadA, kReplyA.size());
    SettleReply(owed, kReadA, c.reply, c.good);
    EXPECT_EQ(owed.size(), c.owedAfter);
  }

  // Placed before a send: a damaged frame is dropped and ends no entry; an
  // undamaged frame of another request ends the entries it cannot answer.
  struct PlaceCase {
    const char* name;
    QByteArray text;
    size_t owedAfter;
  } places[] = {
      {"a damaged frame", damagedA, 2},
      {"a damaged echo", badEchoA, 2},
      {"a damaged frame, then A's late reply", damagedA + kReplyA, 1},
      {"a status reply", BuildReplyFrame("01", "03", "0001"), 0},
  };
  for (const PlaceCase& c : places) {
    SCOPED_TRACE(c.name);
    std::vector<OwedReply> owed;
    OweReply(owed, kReadA, kReplyA.size());
    OweReply(owed, kReadB, kReplyB.size());
    PlaceArrivedBytes(owed, Wire(c.text), true);
    EXPECT_EQ(owed.size(), c.owedAfter);
  }
}

// The reply is cut off what came behind it only where another reply begins.
TEST(OwedReplies, AReplyIsCutOffTheNextOne) {
  const QByteArray refusedA = BuildErrorReply("01", "51", "12");
  struct Case {
    const char* name;
    QByteArray text;
    QByteArray reply;
    QByteArray after;
  } cases[] = {
      {"one reply", kReplyA, kReplyA, ""},
      {"a reply and the next", kReplyA + kReplyB, kReplyA, kReplyB},
      {"a refusal and the next", refusedA + kReplyB.left(12), refusedA, kReplyB.left(12)},
      {"a reply and junk: too long", kReplyA + "0", kReplyA + "0", ""},
      {"noise first", "zz" + kReplyA, "zz" + kReplyA, ""},
      {"a frame of another length first", BuildReplyFrame("01", "51", "12") + kReplyA,
       BuildReplyFrame("01", "51", "12") + kReplyA, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray text = c.text;
    EXPECT_EQ(CutReply(text, kReplyA.size()), c.reply);
    EXPECT_EQ(text, c.after);
  }
}
