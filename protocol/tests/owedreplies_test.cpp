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

int ReplyLengthOf(const QByteArray& request) {
  // A byte read's reply has 10 characters and two per byte.
  const QByteArray command = request.mid(3, 2);
  const int count = HexField(request, 10, 2);
  return command == "51" ? 10 + 2 * count : ReplyLength(command, count);
}

OwedReplies Owing(std::initializer_list<QByteArray> requests) {
  OwedReplies owed;
  for (const QByteArray& r : requests) OweReply(owed, r, ReplyLengthOf(r));
  return owed;
}

QByteArray Damaged(QByteArray frame) {
  frame[frame.size() - 1] = frame.at(frame.size() - 1) == '0' ? '1' : '0';
  return frame;
}

// Each entry's frame, once per copy.
std::vector<QByteArray> Requests(const OwedReplies& owed) {
  std::vector<QByteArray> r;
  for (const OwedReply& o : owed.entries)
    for (int64_t i = 0; i < o.copies; ++i) r.push_back(o.request);
  return r;
}

// The proving reads of the PLC access component (51) and of the editor
// (50): n bytes from D9000 (byte 5632, 1600 hex).
QByteArray ProvingRead(const char* station, const char* command, int n) {
  return BuildCommandFrame(station, command, QByteArray("1600") + QByteArray::number(n, 16).rightJustified(2, '0').toUpper());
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
      // Under software parity a single byte is kept: on a slow line every
      // reply's first byte may come alone.
      {"a lone first byte is kept until its frame is whole", false, true, {kReplyB.left(1), kReplyB.mid(1)},
       {ReplyState::Waiting, ReplyState::Complete}, kReplyB, 1},
      {"A's lone first byte, then the rest of it and B's reply", true, true, {kReplyA.left(1), kReplyA.mid(1) + kReplyB},
       {ReplyState::Waiting, ReplyState::Complete}, kReplyB, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwedReplies owed = c.earlierOwed ? Owing({kReadA, kReadB}) : Owing({kReadB});
    QByteArray raw;
    for (int i = 0; i < c.chunks.size(); ++i) {
      const QByteArray more = c.softParity ? Wire(c.chunks[i]) : c.chunks[i];
      EXPECT_EQ(AddReplyBytes(owed, raw, more, c.softParity, kReadB, kReplyB.size()), c.states[i]) << i;
    }
    EXPECT_EQ(LineText(raw, c.softParity), c.text);
    EXPECT_EQ(owed.size(), c.owedAfter);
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
      {"twins: one copy ends", Owing({kReadA, kReadA}), kReplyA, {kReadA}},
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
    PlaceArrivedBytes(placed, Wire(c.text), true);
    EXPECT_EQ(Requests(placed), c.owedAfter);
    // Booked as a reply: the same proof (a frame and what came behind it).
    OwedReplies booked = c.owed;
    QByteArray after = c.text;
    const QByteArray reply = CutReply(after, kReplyA.size());
    SettleReply(booked, reply, after);
    EXPECT_EQ(Requests(booked), c.owedAfter);
  }
}

// A reply cut off by the end of one read (the wait's time-out, a request
// sent meanwhile) is kept: its rest, read later, completes it, and the
// whole frame proves what any frame proves. A frame that begins before the
// rest came means the kept start was broken off: it proves nothing and
// spoils nothing. Nothing is kept while nothing is owed.
TEST(OwedReplies, AFrameCutAcrossReadsIsKept) {
  struct Case {
    const char* name;
    OwedReplies owed;
    QList<QByteArray> reads;  // placed one after the other before sends
    std::vector<QByteArray> owedAfter;
    QByteArray kept;
  } cases[] = {
      {"A's reply in two reads", Owing({kReadA, kReadB}), {kReplyA.left(1), kReplyA.mid(1)}, {kReadB}, ""},
      {"A's reply in three", Owing({kReadA, kReadB}), {kReplyA.left(5), kReplyA.mid(5, 20), kReplyA.mid(25)}, {kReadB}, ""},
      {"the start of A's reply", Owing({kReadA, kReadB}), {kReplyA.left(30)}, {kReadA, kReadB}, kReplyA.left(30)},
      {"a start broken off by B's reply", Owing({kReadA, kReadB}), {kReplyA.left(30), kReplyB}, {kReadB}, ""},
      {"A's reply and the start of B's", Owing({kReadA, kReadB}), {kReplyA + kReplyB.left(3)}, {kReadB}, kReplyB.left(3)},
      {"nothing owed", Owing({}), {kReplyA.left(3)}, {}, ""},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QByteArray& r : c.reads) PlaceArrivedBytes(c.owed, Wire(r), true);
    EXPECT_EQ(Requests(c.owed), c.owedAfter);
    EXPECT_EQ(c.owed.partial, c.kept);
  }
  // An attempt that ran out on half a reply: the half is kept when the
  // reply is booked, and the rest, read during the next wait, completes A's
  // late reply there, which is set aside, and B's is taken.
  OwedReplies owed = Owing({kReadA, kReadB});
  SettleReply(owed, kReplyA.left(20));
  EXPECT_EQ(owed.partial, kReplyA.left(20));
  QByteArray raw;
  EXPECT_EQ(AddReplyBytes(owed, raw, Wire(kReplyA.mid(20) + kReplyB), true, kReadB, kReplyB.size()),
            ReplyState::Complete);
  EXPECT_EQ(LineText(raw, true), kReplyB);
  EXPECT_EQ(Requests(owed), std::vector<QByteArray>{kReadB});
}

// A request sent again is another copy of its entry; a reply ends one
// copy. The same request to another station joins the entry too, which
// then knows both stations: a reply of either station proves, and neither
// station's request alone could have produced it.
TEST(OwedReplies, CopiesAndStations) {
  OwedReplies owed = Owing({kReadA, kReadA, kReadA});
  ASSERT_EQ(owed.size(), 1u);
  EXPECT_EQ(owed.entries[0].copies, 3);
  PlaceArrivedBytes(owed, Wire(kReplyA), true);
  EXPECT_EQ(owed.entries[0].copies, 2);

  const QByteArray readA2 = BuildCommandFrame("02", "51", "1C0018");
  const QByteArray replyA2 = BuildReplyFrame("02", "51", QByteArray(48, 'C'));
  OwedReplies both = Owing({kReadA, readA2});
  ASSERT_EQ(both.size(), 1u);
  EXPECT_EQ(both.entries[0].copies, 2);
  EXPECT_EQ(both.entries[0].otherStations, "02");
  EXPECT_TRUE(RepliesInDoubt(both, kReadA, kReplyA.size()));
  EXPECT_TRUE(RepliesInDoubt(both, readA2, kReplyA.size()));
  QByteArray raw;
  EXPECT_EQ(AddReplyBytes(both, raw, Wire(replyA2), true, readA2, replyA2.size()), ReplyState::InDoubt);
  EXPECT_EQ(both.entries[0].copies, 1);
  // Station 03 was never asked: its frame proves nothing.
  PlaceArrivedBytes(both, Wire(BuildReplyFrame("03", "51", QByteArray(48, 'D'))), true);
  EXPECT_EQ(both.size(), 1u);
  PlaceArrivedBytes(both, Wire(kReplyA), true);
  EXPECT_TRUE(both.empty());
}

// A good reply to B may come from another owed request of B's command and
// reply length; the same request owed again is no doubt: its reply is B's.
// A refusal may come from any request of the command: where another may
// have sent it, the attempt fails and the refusal ends what it proves.
// While a good reply to B could come from another request, the next send
// is a proving request: the status read first, then byte reads of 1, 2, ...
// bytes from D9000, whichever no owed request could have answered, best one
// whose command nothing owed shares; when all of them are owed, one more
// copy of the last.
TEST(OwedReplies, RepliesInDoubtAndTheProvingRequests) {
  const QByteArray readShort = BuildCommandFrame("01", "51", "1C0002");
  const int b = int(kReplyB.size());
  EXPECT_FALSE(RepliesInDoubt(Owing({}), kReadB, b));
  EXPECT_FALSE(RepliesInDoubt(Owing({kReadB, kStatus}), kReadB, b));
  EXPECT_TRUE(RepliesInDoubt(Owing({kReadA}), kReadB, b));
  EXPECT_FALSE(RepliesInDoubt(Owing({readShort}), kReadB, b));
  EXPECT_TRUE(RepliesInDoubt(Owing({BuildCommandFrame("00", "51", "1C1818")}), kReadB, b));
  OwedReplies refused = Owing({readShort, kReadB});
  QByteArray raw;
  EXPECT_EQ(AddReplyBytes(refused, raw, Wire(BuildErrorReply("01", "51", "12")), true, kReadB, b), ReplyState::InDoubt);
  EXPECT_EQ(Requests(refused), std::vector<QByteArray>{kReadB});

  const QByteArray d0 = BuildCommandFrame("00", "50", "1C0002");
  const QByteArray d8 = BuildCommandFrame("00", "50", "1C1002");
  const QByteArray status0 = BuildCommandFrame("00", "03", "");
  const QByteArray write30 = BuildCommandFrame("00", "30", "0001" + QByteArray(256, 'F'));
  OwedReplies allForms = Owing({kReadA, kStatus});
  for (int n = 1; n <= kProvingReadCounts; ++n) OweReply(allForms, ProvingRead("01", "51", n), 10 + 2 * n);
  OwedReplies allFormsElsewhere = Owing({kReadA, kStatus});
  for (int n = 1; n <= kProvingReadCounts; ++n) OweReply(allFormsElsewhere, ProvingRead("01", "51", n), 10 + 2 * n);
  OweReply(allFormsElsewhere, ProvingRead("02", "51", kProvingReadCounts), 10 + 2 * kProvingReadCounts);
  // Eight requests owed, none of B's command.
  OwedReplies full;
  for (const char* c : {"01", "02", "05", "07", "10", "12", "13", "15"}) {
    const QByteArray r = BuildCommandFrame("01", c, "");
    OweReply(full, r, ReplyLengthOf(r));
  }
  struct Case {
    const char* name;
    OwedReplies owed;
    QByteArray request;
    const char* readCommand;
    QByteArray next;
    int replyLength;
  } cases[] = {
      {"nothing owed: the request", Owing({}), kReadB, "51", kReadB, int(kReplyB.size())},
      {"the request itself owed: the request", Owing({kReadB}), kReadB, "51", kReadB, int(kReplyB.size())},
      {"a read owed: the status read", Owing({kReadA}), kReadB, "51", kStatus, 14},
      {"the editor's read after a read", Owing({d0}), d8, "50", status0, 14},
      {"a sector write after a sector write", Owing({write30}), BuildCommandFrame("00", "30", "0002"), "50", status0, 14},
      {"the status read owed too: a read of one byte", Owing({kReadA, kStatus}), kReadB, "51",
       ProvingRead("01", "51", 1), 12},
      {"the editor's: a memory read", Owing({d0, status0}), d8, "50", ProvingRead("00", "50", 1), 12},
      {"a read of one byte owed too: two bytes", Owing({kReadA, kStatus, ProvingRead("01", "51", 1)}), kReadB, "51",
       ProvingRead("01", "51", 2), 14},
      {"a read of two bytes owed: not its length", Owing({readShort, kStatus}), BuildCommandFrame("01", "51", "1C1002"),
       "51", ProvingRead("01", "51", 1), 12},
      {"a read of another length owed: no doubt", Owing({readShort}), kReadB, "51", kReadB, b},
      {"every one owed: one more copy of the last", allForms, kReadB, "51", ProvingRead("01", "51", kProvingReadCounts),
       10 + 2 * kProvingReadCounts},
      {"every one owed, the last to another station: a copy to this one", allFormsElsewhere, kReadB, "51",
       ProvingRead("01", "51", kProvingReadCounts), 10 + 2 * kProvingReadCounts},
      {"kMaxOwedReplies owed: a proving request before a ninth", full, kReadB, "51", kStatus, 14},
      {"kMaxOwedReplies owed: the last one again", full, BuildCommandFrame("01", "15", ""), "51",
       BuildCommandFrame("01", "15", ""), ReplyLength("15", 0)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int expected = ReplyLengthOf(c.request);
    const LineSend next = NextSend(c.owed, c.request, expected, c.readCommand);
    EXPECT_EQ(next.frame, c.next);
    EXPECT_EQ(next.replyLength, c.replyLength);
    EXPECT_EQ(next.proving, c.next != c.request);
    EXPECT_EQ(NeedsProof(c.owed, c.request, expected), next.proving);
    // A proving request sent is owed like any other; one beyond
    // kMaxOwedReplies joins the last entry.
    const size_t before = c.owed.size();
    OweReply(c.owed, next.frame, next.replyLength);
    EXPECT_LE(c.owed.size(), std::max(before, size_t(1)) + 1);
  }
  EXPECT_EQ(allForms.size(), 2u + kProvingReadCounts);
  OweReply(allForms, ProvingRead("01", "51", kProvingReadCounts), 10 + 2 * kProvingReadCounts);
  EXPECT_EQ(allForms.size(), 2u + kProvingReadCounts);
  EXPECT_EQ(allForms.entries.back().copies, 2);
  // Its reply ends everything before it and one copy of it; the next
  // proving request, free again, ends the rest.
  PlaceArrivedBytes(allForms, Wire(BuildReplyFrame("01", "51", QByteArray(2 * kProvingReadCounts, '0'))), true);
  EXPECT_EQ(Requests(allForms), std::vector<QByteArray>{ProvingRead("01", "51", kProvingReadCounts)});
  EXPECT_EQ(NextSend(allForms, kReadB, b, "51").frame, kReadB);
  EXPECT_EQ(NextSend(allForms, BuildCommandFrame("01", "51", "1C0008"), 26, "51").frame, kStatus);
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
