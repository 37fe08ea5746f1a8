// The placing of arriving reply frames against the requests still owed a
// reply, as the satellites use it on raw line bytes: software parity, frames
// cut across reads, the bytes that came before a send, and how many
// requests stay owed.
#include <gtest/gtest.h>

#include <QList>

#include "protocol/commcommand.h"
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
const QByteArray kStatus = BuildCommandFrame("01", "03", "");
QByteArray StatusReply(const QByteArray& word) { return BuildReplyFrame("01", "03", word); }

OwedReplies Owing(std::initializer_list<QByteArray> requests) {
  OwedReplies owed;
  // A status read's reply has 14 characters, a byte read's 10 and two per
  // byte.
  for (const QByteArray& r : requests) OweReply(owed, r, r.mid(3, 2) == "03" ? 14 : 10 + 2 * HexField(r, 10, 2), 1000, 0);
  return owed;
}

QByteArray Damaged(QByteArray frame) {
  frame[frame.size() - 1] = frame.at(frame.size() - 1) == '0' ? '1' : '0';
  return frame;
}

std::vector<QByteArray> Requests(const OwedReplies& owed) {
  std::vector<QByteArray> r;
  for (const OwedReply& o : owed.entries) r.push_back(o.request);
  return r;
}

}  // namespace

// The bytes gathered for request B, chunk by chunk: B's reply is taken only
// when nothing else owed (A, a read of the same length) could have sent it.
TEST(OwedReplies, ReplyBytesOnTheLine) {
  struct Case {
    const char* name;
    bool earlierOwed;  // A's reply still owed when B is sent
    bool softParity;
    QList<QByteArray> chunks;    // received one after the other (texts)
    QList<ReplyState> states;    // AddReplyBytes after each chunk
    QByteArray text;             // what is left for request B
    size_t owedAfter;
  } cases[] = {
      {"B's own reply", false, true, {kReplyB}, {ReplyState::Complete}, kReplyB, 1},
      // With A owed, a frame of B's kind may be A's late reply or B's own.
      {"a reply of B's kind, A owed", true, true, {kReplyB}, {ReplyState::InDoubt}, "", 1},
      // One reply per request: the second frame can only be B's.
      {"A's late reply, then B's", true, true, {kReplyA + kReplyB}, {ReplyState::Complete}, kReplyB, 1},
      {"A's late reply cut in two, then B's", true, true,
       {kReplyA.left(20), kReplyA.mid(20) + kReplyB.left(30), kReplyB.mid(30)},
       {ReplyState::Waiting, ReplyState::Waiting, ReplyState::Complete}, kReplyB, 1},
      {"A's late reply not yet complete: the wait reads on", true, false, {kReplyA.left(kReplyA.size() - 1)},
       {ReplyState::Waiting}, kReplyA.left(kReplyA.size() - 1), 2},
      {"a damaged frame, A owed", true, true, {Damaged(kReplyB)}, {ReplyState::InDoubt}, "", 2},
      {"a damaged frame, only B owed: B's reply, damaged", false, true, {Damaged(kReplyB)}, {ReplyState::Complete},
       Damaged(kReplyB), 1},
      {"a single byte under software parity is nothing", true, true, {kReplyB.left(1)}, {ReplyState::Waiting}, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwedReplies owed = c.earlierOwed ? Owing({kReadA, kReadB}) : Owing({kReadB});
    QByteArray raw;
    for (int i = 0; i < c.chunks.size(); ++i) {
      const QByteArray more = c.softParity ? Wire(c.chunks[i]) : c.chunks[i];
      EXPECT_EQ(AddReplyBytes(owed, raw, more, c.softParity, kReadB, kReplyB.size(), 5), c.states[i]) << i;
    }
    EXPECT_EQ(LineText(raw, c.softParity), c.text);
    EXPECT_EQ(owed.size(), c.owedAfter);
    EXPECT_EQ(owed.lastTrafficMs, 5);
  }
}

// What an arriving frame proves, placed before a send (PlaceArrivedBytes)
// or booked as an attempt's reply (SettleReply): an undamaged frame with
// the station of an owed request ends every entry up to the first one that
// could have sent it; a damaged frame, noise, a broken-off reply and
// another station's frame end none.
TEST(OwedReplies, OnlyProofEndsAnEntry) {
  const QByteArray refusedA = BuildErrorReply("01", "51", "12");
  struct Case {
    const char* name;
    OwedReplies owed;
    QByteArray text;
    std::vector<QByteArray> owedAfter;
  } cases[] = {
      {"A's reply", Owing({kReadA, kReadB}), kReplyA, {kReadB}},
      {"a reply of both kinds ends the first", Owing({kReadA, kReadB}), kReplyB, {kReadB}},
      {"an undamaged refusal", Owing({kReadA, kReadB}), refusedA, {kReadB}},
      {"twins: one ends", Owing({kReadA, kReadA}), kReplyA, {kReadA}},
      {"two replies for two", Owing({kReadA, kReadB}), kReplyA + kReplyB, {}},
      {"a status reply ends the reads before it", Owing({kReadA, kReadB, kStatus}), StatusReply("0001"), {}},
      {"a status reply an earlier status read may have had", Owing({kStatus, kReadA, kStatus}),
       StatusReply("0001"), {kReadA, kStatus}},
      {"nothing", Owing({kReadA, kReadB}), "", {kReadA, kReadB}},
      {"noise", Owing({kReadA, kReadB}), "\x15zq", {kReadA, kReadB}},
      {"a damaged frame", Owing({kReadA, kReadB}), Damaged(kReplyA), {kReadA, kReadB}},
      {"a broken-off reply", Owing({kReadA, kReadB}), kReplyA.left(30), {kReadA, kReadB}},
      {"noise ahead of a reply", Owing({kReadA, kReadB}), "zz" + kReplyA, {kReadA, kReadB}},
      {"another station's frame", Owing({kReadA, kReadB}), BuildReplyFrame("02", "51", QByteArray(48, 'A')),
       {kReadA, kReadB}},
      {"a frame no request owed could have sent", Owing({kReadA, kReadB}), BuildReplyFrame("01", "51", "1234"),
       {kReadA, kReadB}},
      {"a damaged frame, then A's reply", Owing({kReadA, kReadB}), Damaged(kReplyA) + kReplyA, {kReadB}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwedReplies placed = c.owed;
    PlaceArrivedBytes(placed, Wire(c.text), true, 7);
    EXPECT_EQ(Requests(placed), c.owedAfter);
    EXPECT_EQ(placed.lastTrafficMs, c.text.size() > 1 ? 7 : 0);
    // Booked as a reply: the same proof (a frame and what came behind it).
    OwedReplies booked = c.owed;
    QByteArray after = c.text;
    const QByteArray reply = CutReply(after, kReplyA.size());
    SettleReply(booked, reply, after);
    EXPECT_EQ(Requests(booked), c.owedAfter);
  }
}

// A reply to B may come from another owed request of B's command (a refusal
// from any, a good reply from one of B's length); the same request owed
// again is no doubt: its reply is B's.
TEST(OwedReplies, RepliesInDoubtAndTheSettlingRead) {
  const QByteArray readShort = BuildCommandFrame("01", "51", "1C0002");
  EXPECT_FALSE(RepliesInDoubt(Owing({}), kReadB, kReplyB.size()));
  EXPECT_FALSE(RepliesInDoubt(Owing({kReadB, kStatus}), kReadB, kReplyB.size()));
  EXPECT_TRUE(RepliesInDoubt(Owing({kReadA}), kReadB, kReplyB.size()));
  EXPECT_TRUE(RepliesInDoubt(Owing({readShort}), kReadB, kReplyB.size()));
  EXPECT_TRUE(RepliesInDoubt(Owing({BuildCommandFrame("00", "51", "1C1818")}), kReadB, kReplyB.size()));
  EXPECT_EQ(SettlingRequest("01"), kStatus);
  EXPECT_EQ(SettlingReplyLength(), 14);
}

// Nothing sent and nothing received for longer than the longest time-out
// owed and kLateReplyMs: no reply is on its way, every entry goes. Bytes
// received keep the line from being quiet.
TEST(OwedReplies, AQuietLineEndsEveryEntry) {
  OwedReplies owed;
  OweReply(owed, kReadA, kReplyA.size(), 1000, 100);
  OweReply(owed, kReadB, kReplyB.size(), 10300, 200);
  EXPECT_EQ(QuietProofMs(owed), 10300 + kLateReplyMs);
  EXPECT_FALSE(ForgetAfterQuiet(owed, 200 + 10300 + kLateReplyMs));
  EXPECT_EQ(owed.size(), 2u);
  PlaceArrivedBytes(owed, Wire("zz"), true, 5000);
  EXPECT_FALSE(ForgetAfterQuiet(owed, 200 + 10300 + kLateReplyMs + 1));
  EXPECT_TRUE(ForgetAfterQuiet(owed, 5000 + 10300 + kLateReplyMs + 1));
  EXPECT_TRUE(owed.empty());
  EXPECT_EQ(QuietProofMs(owed), kLateReplyMs);
}

// A 10-character reply is a refusal unless its status is the good one.
TEST(OwedReplies, ErrorReplies) {
  EXPECT_TRUE(IsErrorReply(BuildErrorReply("00", "03", "12")));
  EXPECT_FALSE(IsErrorReply(BuildReplyFrame("00", "01", "")));
  EXPECT_FALSE(IsErrorReply(BuildReplyFrame("00", "03", "0001")));
  EXPECT_FALSE(IsErrorReply(BuildErrorReply("00", "03", "12").left(9)));
  EXPECT_EQ(BuildReplyFrame("00", "01", "").mid(5, 2), kPlcStatusOk);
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
