// The link exchange against a PLC that answers in order (inorderplc.h), on
// the simulation's clock: sequences of late, damaged, lost and foreign
// replies under which an exchange once took one request's reply for
// another's. Whatever an exchange returns as a success must be a reply the
// PLC sent to a request with exactly its frame; failing is allowed.
#include <gtest/gtest.h>

#include <vector>

#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"
#include "protocol/linkexchange.h"
#include "protocol/tests/inorderplc.h"

namespace {

using linksim::Fate;
using linksim::Step;

// The retries of the programs' policies: the editor and the loader send
// again after a failed check (1 to 64), Halvard's direct requests only
// when what came was set aside or in doubt.
bool AfterFailedCheck(int code, const LinkAttempt&) { return code >= ceNoResponse && code <= ceChecksum; }
bool AfterSetAside(int, const LinkAttempt& a) { return a.sent && !a.portLost && a.reply.isEmpty() && a.arrived > 0; }

struct Policy {
  int attempts;
  LinkExchange::Retry retry;
  int pauseMs;
};
const Policy kEditor{3, AfterFailedCheck, 2};
const Policy kHalvard{2, AfterSetAside, 0};

constexpr int kTimeoutMs = 1000;

class ScriptedLine {
 public:
  ScriptedLine(std::vector<Step> steps, const Policy& policy)
      : steps_(std::move(steps)), policy_(policy), plc_(kTimeoutMs, true, [this] { return Next(); }) {
    link_.softParity = true;
    link_.tickMs = [this] { return plc_.Now(); };
    if (policy_.pauseMs > 0) link_.betweenAttempts = [this] { plc_.Advance(policy_.pauseMs); };
  }

  // One exchange of frame; the oracle holds for its result. True on
  // success.
  bool Exchange(const QByteArray& frame, int expected) {
    const QByteArray station = frame.mid(1, 2);
    const QByteArray command = frame.mid(3, 2);
    LinkAttempt last;
    const int sentBefore = plc_.Sent();
    const int code =
        LinkExchange(plc_, owed_, link_)
            .Run(frame, expected, kTimeoutMs, kTimeoutMs, policy_.attempts,
                 [&](const QByteArray& reply) { return CheckReplyFrame(reply, station, command, expected); },
                 policy_.retry, last);
    EXPECT_LE(plc_.Sent() - sentBefore, policy_.attempts + 1);
    EXPECT_LE(owed_.size(), kMaxOwedEntries);
    if (code != ceOK) return false;
    const std::vector<QByteArray>& own = plc_.RepliesTo(frame);
    EXPECT_NE(std::find(own.begin(), own.end(), last.reply), own.end())
        << "a reply the PLC never sent to " << frame.toHex(' ').constData() << ": " << last.reply.constData();
    return true;
  }
  int StepsTaken() const { return taken_; }
  linksim::InOrderPlc& Plc() { return plc_; }
  const OwedReplies& Owed() const { return owed_; }

 private:
  Step Next() { return taken_ < static_cast<int>(steps_.size()) ? steps_[taken_++] : Step{}; }

  std::vector<Step> steps_;
  Policy policy_;
  linksim::InOrderPlc plc_;
  LinkPolicy link_;
  OwedReplies owed_;
  int taken_ = 0;
};

const QByteArray kReadD0 = BuildCommandFrame("00", csMemRead, "1C0002");
const QByteArray kReadD8 = BuildCommandFrame("00", csMemRead, "1C1002");
const QByteArray kByteD0 = BuildCommandFrame("00", csByteRead, "1C0002");
const QByteArray kByteD8 = BuildCommandFrame("00", csByteRead, "1C1002");
constexpr int kWordReply = 14;

}  // namespace

// Read D8: send 1's reply comes 1.1 s late and is taken by send 2 (the same
// frame); send 2's own reply follows damaged, so its entry stays owed. Read
// D0: the replies of its proving reads and of its own sends come damaged,
// one 2.2 s late; D0 fails. Read D8 again: replies of D0's exchange arrive
// while D8's proof and D8 are awaited, with D8's send 2 still owed. D0's
// bytes are never D8's.
TEST(LinkExchangeInOrder, LateAndDamagedRepliesNeverLetD0PassForD8) {
  ScriptedLine line({{Fate::Good, 1100},
                     {Fate::BadChecksum, 200},
                     {Fate::BadChecksum, 10},
                     {Fate::BadChecksum, 10},
                     {Fate::BadChecksum, 10},
                     {Fate::Good, 2200},
                     {Fate::Good, 10},
                     {Fate::Good, 10}},
                    kEditor);
  EXPECT_TRUE(line.Exchange(kReadD8, kWordReply));
  EXPECT_FALSE(line.Exchange(kReadD0, kWordReply));
  line.Exchange(kReadD8, kWordReply);
  // Once the line has settled, D0 is read again, and it is D0's.
  EXPECT_TRUE(line.Exchange(kReadD0, kWordReply));
}

// Halvard's direct reads, with damaged replies among late ones: D0's reply
// comes damaged; a second later D8's proving status read gets a damaged
// reply 2.7 s late and the proving read after it its own 2.9 s late; D0
// again: its replies are damaged (1.5 s) and damaged and 2.4 s late. A good
// reply once ended the oldest entry of its request, whose reply had come
// damaged, so a stale entry headed the list and D8's reply passed for D0's.
TEST(LinkExchangeInOrder, DamagedSettlingReadsNeverLetD8PassForD0) {
  ScriptedLine line({{Fate::BadChecksum, 934},
                     {Fate::BadChecksum, 2720},
                     {Fate::Good, 2880},
                     {Fate::BadChecksum, 1475},
                     {Fate::BadChecksum, 2380}},
                    kHalvard);
  EXPECT_FALSE(line.Exchange(kByteD0, kWordReply));
  line.Plc().Advance(1000);
  line.Exchange(kByteD8, kWordReply);
  line.Exchange(kByteD0, kWordReply);
  // Once the late replies are in (each has left 2.9 s after its request at
  // the latest), every reply on time again: D0 is read, and it is D0's.
  line.Plc().Advance(3500);
  EXPECT_TRUE(line.Exchange(kByteD0, kWordReply));
}

// Sector 1: its first reply comes late with station 01's echo (the request
// was for 00), its second later still, its third is lost. The foreign frame
// arrives while sector 0's proving status read is awaited; it once ended every
// entry of sector 1, so sector 1's real reply, coming during sector 0's
// wait, passed for sector 0's. Another station's frame ends no entry.
TEST(LinkExchangeInOrder, AnotherStationsEchoNeverLetsSector1PassForSector0) {
  const QByteArray sector0 = BuildCommandFrame("00", csUserPgmSectorRead, "0000");
  const QByteArray sector1 = BuildCommandFrame("00", csUserPgmSectorRead, "0001");
  const int sectorReply = ReplyLength(csUserPgmSectorRead, 0);
  ScriptedLine line({{Fate::OtherStation, 3100}, {Fate::Good, 3400}, {Fate::Lost, 0}, {Fate::Lost, 0}}, kEditor);
  EXPECT_FALSE(line.Exchange(sector1, sectorReply));
  line.Exchange(sector0, sectorReply);
  EXPECT_TRUE(line.Exchange(sector0, sectorReply));
}

// A PLC that stays silent through a long run of exchanges of several
// requests (reads of two lengths at two addresses, the status read): each
// exchange fails after its three tries of a second at most, proving
// requests among them, and the requests owed stay within kMaxOwedEntries
// however long it lasts. Once the PLC answers again, the next exchange
// proves the line and succeeds, and the ones after it are sent once.
TEST(LinkExchangeInOrder, ASilentPlcKeepsTheListBoundedAndIsReadAgainOnceItAnswers) {
  constexpr int kSilent = 400;
  ScriptedLine line(std::vector<Step>(kSilent, {Fate::Lost, 0}), kEditor);
  const QByteArray status = BuildCommandFrame("00", csStatus_Read, QByteArray());
  const std::pair<QByteArray, int> requests[] = {
      {kReadD0, kWordReply}, {kReadD8, kWordReply}, {BuildCommandFrame("00", csMemRead, "1C0004"), 18},
      {status, ReplyLength(csStatus_Read, 0)}, {kByteD0, kWordReply}};
  size_t most = 0;
  int64_t copies = 0;
  for (int i = 0; line.StepsTaken() < kSilent; ++i) {
    const auto& [frame, expected] = requests[i % std::size(requests)];
    const int64_t start = line.Plc().Now();
    const int sentBefore = line.Plc().Sent();
    const bool ok = line.Exchange(frame, expected);
    // Every send of this exchange went unheard.
    if (line.StepsTaken() < kSilent) {
      EXPECT_FALSE(ok);
    }
    EXPECT_LE(line.Plc().Sent() - sentBefore, 3);
    EXPECT_LE(line.Plc().Now() - start, 3 * (kTimeoutMs + 10));
    most = std::max(most, line.Owed().size());
    for (const OwedReply& o : line.Owed().entries) copies = std::max(copies, o.copies);
  }
  // Proving requests went beyond kMaxOwedReplies, and with every one owed
  // the last took more copies.
  EXPECT_GT(most, kMaxOwedReplies);
  EXPECT_GT(copies, int64_t{3});
  for (int round = 0; round < 2; ++round) {
    for (const auto& [frame, expected] : requests) {
      const int sentBefore = line.Plc().Sent();
      EXPECT_TRUE(line.Exchange(frame, expected));
      if (round == 1) {
        EXPECT_EQ(line.Plc().Sent() - sentBefore, 1);
      }
    }
  }
}
