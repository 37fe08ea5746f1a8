/*
 * Turns one-line fault texts into rules and picks the rule that applies to a request. Add builds a
 * rule from its kind, parameters and keys, with ParseStep reading script steps, and stores it only
 * once Refusal finds nothing against it. Match then walks the stored rules in the order they were
 * added and keeps its counts in the rules themselves, so it must be asked once per request: a
 * second call for the same request uses up another skip or hit. Describe reports those same
 * counters.
 */
#include "tools/plcsim/faults.h"

#include <algorithm>
#include <iterator>

namespace plcsim {

namespace {

struct KindName {
  FaultKind kind;
  const char* name;
};

// Read both ways: Add looks up a kind by its name, FaultKindName a name by its kind. A new
// FaultKind needs a row here before any rule can be written with it.
constexpr KindName kKinds[] = {
    {FaultKind::Silent, "silent"},   {FaultKind::NoReply, "noreply"},       {FaultKind::BadSum, "badsum"},
    {FaultKind::BadAck, "badack"},   {FaultKind::BadStation, "badstation"}, {FaultKind::BadCmd, "badcmd"},
    {FaultKind::BadEtx, "badetx"},   {FaultKind::Short, "short"},           {FaultKind::Long, "long"},
    {FaultKind::BadParity, "badparity"}, {FaultKind::Error, "error"},       {FaultKind::Split, "split"},
    {FaultKind::Delay, "delay"},     {FaultKind::Late, "late"},             {FaultKind::Trickle, "trickle"},
    {FaultKind::Flood, "flood"},     {FaultKind::Stall, "stall"},           {FaultKind::Drop, "drop"},
    {FaultKind::Maxed, "maxed"},     {FaultKind::Babble, "babble"},     {FaultKind::Lag, "lag"},
    {FaultKind::Script, "script"},
};

// out is written only on success, and a negative number is refused, which keeps -1 free in
// FaultRule to mean "not given".
bool ParseNumber(const QString& text, int& out) {
  bool ok = false;
  const int v = text.toInt(&ok, 0);  // decimal, or hex with 0x
  if (!ok || v < 0) return false;
  out = v;
  return true;
}

// Garbage a rule may put on the line with one reply (flood:N, long:N,
// noise:N), and chunks a babble may queue: enough to swamp any receive
// buffer, small enough to be sent at once.
constexpr int kMaxGarbageBytes = 65536;
constexpr int kMaxBabbleChunks = 65536;

QString TooMuchGarbage(const char* what) {
  return QStringLiteral("%1:N takes at most %2 bytes").arg(QLatin1String(what), QString::number(kMaxGarbageBytes));
}

// One step of a reply script ("late:2+badsum") into step; an empty text, or
// why it is refused.
QString ParseStep(const QString& text, ReplyStep& step) {
  const QString malformed = QStringLiteral("bad reply step: %1").arg(text);
  // Effects add up in one step: "late:2+badsum" sets lateRequests to 2 and damage to BadSum. There
  // is room for one damage, so of two the later one stays.
  for (const QString& effect : text.split(QLatin1Char('+'))) {
    const QStringList parts = effect.split(QLatin1Char(':'));
    const QString name = parts.first().toLower();
    int n = 0;
    int q = 0;
    // Only late takes a second number.
    if (parts.size() == 3 && (name != QLatin1String("late") || !ParseNumber(parts.at(2), q) || q <= 0))
      return malformed;
    if (parts.size() > 3 || (parts.size() >= 2 && !ParseNumber(parts.at(1), n))) return malformed;
    // Whether a number was written matters as much as its value: "ok:1" and a bare "delay" both
    // fall through to the malformed case, while "delay:0" is accepted.
    const bool counted = parts.size() >= 2;
    if (name == QLatin1String("ok") && !counted) continue;
    // Only these five kinds may damage a scripted reply; their names come from kKinds, so a step
    // spells them as a rule does. Another kind's name, such as "short", makes the step malformed.
    const FaultKind damages[] = {FaultKind::BadSum, FaultKind::BadAck, FaultKind::BadStation, FaultKind::BadCmd,
                                 FaultKind::BadEtx};
    const auto damage = std::find_if(std::begin(damages), std::end(damages),
                                     [&](FaultKind k) { return name == QLatin1String(FaultKindName(k)); });
    if (damage != std::end(damages) && !counted) {
      step.damage = *damage;
    } else if (name == QLatin1String("noreply") && !counted) {
      step.noReply = true;
    } else if (name == QLatin1String("late") && counted && n > 0) {
      step.lateRequests = n;
      step.lateSettled = q;
    } else if (name == QLatin1String("delay") && counted) {
      step.delayMs = n;
    } else if (name == QLatin1String("noise") && counted && n > 0) {
      if (n > kMaxGarbageBytes) return TooMuchGarbage("noise");
      step.noise = n;
    } else {
      return malformed;
    }
  }
  return QString();
}

// Why a parsed rule can never act or would flood the line without end;
// empty when it is sound.
QString Refusal(const FaultRule& r) {
  // An empty code stands for every command, so there is nothing to look up and an address range is
  // let through; Match passes over the requests that carry no address.
  if (!r.code.isEmpty() && !PlcEngine::KnownCommand(r.code))
    return QStringLiteral("cmd names no command: %1").arg(QString::fromLatin1(r.code));
  if (!r.code.isEmpty() && r.addrLo >= 0 && !PlcEngine::CarriesAddress(r.code))
    return QStringLiteral("command %1 carries no address").arg(QString::fromLatin1(r.code));
  if ((r.kind == FaultKind::Flood || r.kind == FaultKind::Long) && r.p1 > kMaxGarbageBytes)
    return TooMuchGarbage(FaultKindName(r.kind));
  if (r.kind == FaultKind::Babble) {
    // Judged with the defaults filled in and the gap raised to at least 1 ms, which also keeps the
    // division from dividing by zero. The count rounds up: 100 ms with a gap of 30 is (100 + 29) /
    // 30 = 4 chunks.
    const qint64 total = r.p1 < 0 ? kBabbleDefaultMs : r.p1;
    const qint64 gap = std::max(r.p2 < 0 ? kBabbleDefaultGapMs : r.p2, 1);
    if ((total + gap - 1) / gap > kMaxBabbleChunks)
      return QStringLiteral("babble:MS:GAP sends at most %1 chunks (MS/GAP)").arg(kMaxBabbleChunks);
  }
  return QString();
}

}  // namespace

const char* FaultKindName(FaultKind kind) {
  for (const KindName& k : kKinds)
    if (k.kind == kind) return k.name;
  return "?";
}

// The rule is built in a local copy, so a refused text leaves the table and the id counter as they
// were. Any run of white space separates words, and the simplified text is what Describe shows
// later.
bool FaultTable::Add(const QString& ruleText, QString* error, int* id) {
  auto fail = [&](const QString& what) {
    if (error) *error = what;
    return false;
  };
  const QStringList words = ruleText.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (words.isEmpty()) return fail(QStringLiteral("empty fault"));

  FaultRule r;
  r.text = ruleText.simplified();
  const QStringList head = words.first().split(QLatin1Char(':'));
  bool known = false;
  for (const KindName& k : kKinds) {
    if (head.first().compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0) {
      r.kind = k.kind;
      known = true;
    }
  }
  if (!known) return fail(QStringLiteral("unknown fault kind: %1").arg(head.first()));
  if (head.size() > 3) return fail(QStringLiteral("too many parameters: %1").arg(words.first()));
  // The status is kept as two characters, not as a number, so that a leading zero survives:
  // error:06 stores "06".
  if (r.kind == FaultKind::Error) {
    if (head.size() != 2 || head.at(1).size() != 2) return fail(QStringLiteral("error needs a two-character status, e.g. error:12"));
    r.status = head.at(1).toLatin1();
    if (r.status == kPlcStatusOk) return fail(QStringLiteral("status 00 is not an error"));
  } else {
    if (head.size() > 1 && !ParseNumber(head.at(1), r.p1)) return fail(QStringLiteral("bad parameter: %1").arg(head.at(1)));
    if (head.size() > 2 && !ParseNumber(head.at(2), r.p2)) return fail(QStringLiteral("bad parameter: %1").arg(head.at(2)));
  }

  for (int i = 1; i < words.size(); ++i) {
    const QString& w = words.at(i);
    const int eq = w.indexOf(QLatin1Char('='));
    // Refuses a word without "=" and one that starts with it, so the key is never empty.
    if (eq <= 0) return fail(QStringLiteral("expected key=value: %1").arg(w));
    const QString key = w.left(eq).toLower();
    const QString value = w.mid(eq + 1);
    if (key == QLatin1String("cmd")) {
      // Leaves the code empty, which Match takes as every command.
      if (value == QLatin1String("*")) continue;
      if (value.size() != 2) return fail(QStringLiteral("cmd needs a two-character code: %1").arg(value));
      r.code = value.toLatin1();
    } else if (key == QLatin1String("addr")) {
      // A single number becomes a range of one, lo equal to hi; "0x10-0x1F" becomes 16 to 31. A
      // dash with nothing before or after it fails in ParseNumber.
      const int dash = value.indexOf(QLatin1Char('-'));
      const QString lo = dash < 0 ? value : value.left(dash);
      const QString hi = dash < 0 ? value : value.mid(dash + 1);
      if (!ParseNumber(lo, r.addrLo) || !ParseNumber(hi, r.addrHi) || r.addrHi < r.addrLo)
        return fail(QStringLiteral("bad address range: %1").arg(value));
    } else if (key == QLatin1String("times")) {
      if (!ParseNumber(value, r.times) || r.times == 0) return fail(QStringLiteral("bad times: %1").arg(value));
    } else if (key == QLatin1String("skip")) {
      if (!ParseNumber(value, r.skip)) return fail(QStringLiteral("bad skip: %1").arg(value));
    } else if (key == QLatin1String("replies") && r.kind == FaultKind::Script) {
      // An empty piece is a malformed step, so a trailing comma refuses the rule. A second replies
      // key appends its steps to those of the first.
      for (const QString& text : value.split(QLatin1Char(','))) {
        ReplyStep step;
        if (const QString refused = ParseStep(text, step); !refused.isEmpty()) return fail(refused);
        r.steps.push_back(step);
      }
    } else {
      return fail(QStringLiteral("unknown key: %1").arg(key));
    }
  }
  if (r.kind == FaultKind::Script) {
    if (r.steps.empty()) return fail(QStringLiteral("script needs replies=STEP,STEP,..."));
    // The script is played once, unless times says how often its steps go round.
    if (r.times < 0) r.times = int(r.steps.size());
  }
  // Checked after all the keys, since cmd and addr may come in either order.
  if (const QString refused = Refusal(r); !refused.isEmpty()) return fail(refused);
  // Ids only grow and are not given out again after a Remove or Clear, so an old id cannot hit a
  // newer rule.
  r.id = nextId_++;
  if (id) *id = r.id;
  rules_.push_back(r);
  return true;
}

// Erasing keeps the order of the other rules, on which Match depends. The iterator is invalid
// after the erase, hence the return at once.
bool FaultTable::Remove(int id) {
  for (auto it = rules_.begin(); it != rules_.end(); ++it) {
    if (it->id == id) {
      rules_.erase(it);
      return true;
    }
  }
  return false;
}

// The pointer leads into rules_, so it holds only until the table is next changed by Add, Remove
// or Clear.
const FaultRule* FaultTable::Match(const RequestInfo& request) {
  for (FaultRule& r : rules_) {
    // A spent rule stays in the table for Describe but lets requests through to the rules after
    // it.
    if (r.times >= 0 && r.hits >= r.times) continue;
    if (!r.code.isEmpty() && r.code != request.code) continue;
    if (r.addrLo >= 0) {
      if (request.arg1 < 0) continue;
      const bool range = PlcEngine::CarriesByteCount(request.code);
      const int lo = request.arg1;
      // Two ranges overlap unless one ends before the other starts. A request for 10 bytes at 100
      // touches 100 to 109, so addr=109 matches and addr=110 does not. Without a positive count
      // only the start address is compared.
      const int hi = range && request.count > 0 ? request.arg1 + request.count - 1 : request.arg1;
      if (hi < r.addrLo || lo > r.addrHi) continue;
    }
    // Only a request that passed every test above uses up a skip, and a later rule may still take
    // it. With skip=2 times=1 the rule acts on the third matching request alone.
    if (r.skip > 0) {
      --r.skip;
      continue;
    }
    // Counted before the rule is handed out, because Step() picks the script step from hits - 1:
    // the first request gets step 0.
    ++r.hits;
    return &r;
  }
  return nullptr;
}

QStringList FaultTable::Describe() const {
  QStringList out;
  for (const FaultRule& r : rules_) {
    // One pass of arg: a rule's own text is never read for place markers.
    out << QStringLiteral("#%1 %2 hits=%3%4")
               .arg(QString::number(r.id), r.text, QString::number(r.hits),
                    r.times >= 0 && r.hits >= r.times ? QStringLiteral(" spent") : QString());
  }
  return out;
}

}  // namespace plcsim
