/*
 * Answers DDE clients from a tree of named topics, each owning items that carry a value text. The
 * service hands its transactions to StdDDECallback, which treats connects and disconnects itself
 * and passes requests, pokes and advise links to DispatchTopicItem; that finds the item and runs
 * its request or poke procedure. Records, open conversations and the service instance sit in the
 * one State behind S(). String handles belong to an instance, so InitializeDDE makes them anew for
 * kept records, while UninitializeService frees them and leaves the records in place.
 */
#include "ddelib/pellowcore.h"

#include <QtEndian>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/ansicodec.h"

namespace pellow {

namespace {

constexpr const char* kService = "Pellower";
constexpr const char* kSystemTopic = "System";
constexpr size_t kMaxFormats = 128;
// AddDDEItem copies this list into the item, so the shared constant is not tied to any record.
const std::vector<uint32_t> kTextOnly{dde::CF_TEXT};

// Names are stored as ANSI bytes, while string handles and comparisons work on the decoded text.
QString Text(const QByteArray& ansiText) { return ansi::Decode(ansiText); }

// Comparing decoded text rather than bytes lets letters outside ASCII match without regard to case
// too.
bool SameName(const QByteArray& a, const QByteArray& b) {
  return QString::compare(Text(a), Text(b), Qt::CaseInsensitive) == 0;
}

const char* XtypName(uint32_t type) {
  switch (type) {
    case dde::XTYP_ERROR: return "XTYP_ERROR";
    case dde::XTYP_ADVDATA: return "XTYP_ADVDATA";
    case dde::XTYP_ADVREQ: return "XTYP_ADVREQ";
    case dde::XTYP_ADVSTART: return "XTYP_ADVSTART";
    case dde::XTYP_ADVSTOP: return "XTYP_ADVSTOP";
    case dde::XTYP_EXECUTE: return "XTYP_EXECUTE";
    case dde::XTYP_CONNECT: return "XTYP_CONNECT";
    case dde::XTYP_CONNECT_CONFIRM: return "XTYP_CONNECT_CONFIRM";
    case dde::XTYP_XACT_COMPLETE: return "XTYP_XACT_COMPLETE";
    case dde::XTYP_POKE: return "XTYP_POKE";
    case dde::XTYP_REGISTER: return "XTYP_REGISTER";
    case dde::XTYP_REQUEST: return "XTYP_REQUEST";
    case dde::XTYP_DISCONNECT: return "XTYP_DISCONNECT";
    case dde::XTYP_UNREGISTER: return "XTYP_UNREGISTER";
    case dde::XTYP_WILDCONNECT: return "XTYP_WILDCONNECT";
    default: return "Unknown";
  }
}

// The id doubles as the index, so the empty entry at 0 keeps TEXT at 1 and WAVE at 12; the range
// check must change together with the table.
QByteArray GetCFNameFromId(uint32_t id) {
  static const char* const kStandard[] = {"",    "TEXT",    "BITMAP",  "METAFILEPICT", "SYLK", "DIF",  "TIFF",
                                          "OEMTEXT", "DIB", "PALETTE", "PENDATA", "RIFF", "WAVE"};
  // Formats beyond the standard ones would carry a registered name; the
  // service registers none, so they are named by an empty text.
  QByteArray name = id >= 1 && id <= 12 ? QByteArray(kStandard[id]) : QByteArray();
  DdeTrace("GetCFNameFromId(%x, %s)", id, name.constData());
  return name;
}

// The closing zero byte is part of the data sent: "-5" goes out as three bytes, and an empty text
// as one.
dde::HDdeData MakeText(const QByteArray& text, dde::Hsz item, uint32_t fmt) {
  return dde::CreateDataHandle(S().instance, text + '\0', item, fmt);
}

dde::HDdeData MakeDataFromFormatList(const std::vector<uint32_t>& formats, uint32_t fmt, dde::Hsz item) {
  DdeTrace("MakeDataFromFormatList(%x, %x, %x)", unsigned(formats.size()), fmt, item);
  QByteArray text;
  for (size_t i = 0; i < formats.size(); ++i) {
    if (i) text += '\t';
    text += GetCFNameFromId(formats[i]);
  }
  return MakeText(text, item, fmt);
}

// Appends in the order met and skips format 0, duplicates and whatever comes after the limit is
// reached. With list {1} and add {0, 1, 8} the result is {1, 8}.
void AddFormatsToList(std::vector<uint32_t>& list, size_t limit, const std::vector<uint32_t>& add) {
  DdeTrace("AddFormatsToList(%x, %x, %x)", unsigned(list.size()), unsigned(limit), unsigned(add.size()));
  for (uint32_t f : add)
    if (f != 0 && list.size() < limit && std::find(list.begin(), list.end(), f) == list.end()) list.push_back(f);
}

QByteArray JoinNames(const std::vector<QByteArray>& names) {
  QByteArray text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) text += '\t';
    text += names[i];
  }
  return text;
}

// Topics are kept newest first, so adding A and then B to a service that has System gives "B",
// "A", "System", separated by tabs.
dde::HDdeData SysReqTopics(uint32_t fmt, dde::Hsz topic, dde::Hsz item) {
  DdeTrace("SysReqTopics(%x, %x, %x)", fmt, topic, item);
  std::vector<QByteArray> names;
  for (auto& t : S().topics) names.push_back(t->name);
  return MakeText(JoinNames(names), item, fmt);
}

// Serves both "SysItems" and "TopicItemList": it lists the items of whichever topic the request
// came in on. An unknown topic gives an empty text, not a refusal.
dde::HDdeData SysReqItems(uint32_t fmt, dde::Hsz topic, dde::Hsz item) {
  DdeTrace("SysReqItems(%x, %x, %x)", fmt, topic, item);
  std::vector<QByteArray> names;
  if (Topic* t = FindTopicFromHsz(topic))
    for (auto& i : t->items) names.push_back(i->name);
  return MakeText(JoinNames(names), item, fmt);
}

// Merges the formats of the items in all topics; AddFormatsToList drops repeats, so a service
// offering only text answers a single "TEXT".
dde::HDdeData SysReqFormats(uint32_t fmt, dde::Hsz topic, dde::Hsz item) {
  DdeTrace("SysReqFormats(%x, %x, %x)", fmt, topic, item);
  std::vector<uint32_t> list;
  for (auto& t : S().topics)
    for (auto& i : t->items) AddFormatsToList(list, kMaxFormats, i->formats);
  return MakeDataFromFormatList(list, fmt, item);
}

// Despite its name this answers a topic's "Formats" item: the merged formats of that one topic,
// where SysReqFormats goes through all of them.
dde::HDdeData TopicReqTopics(uint32_t fmt, dde::Hsz topic, dde::Hsz item) {
  DdeTrace("TopicReqTopics(%x, %x, %x)", fmt, topic, item);
  std::vector<uint32_t> list;
  if (Topic* t = FindTopicFromHsz(topic))
    for (auto& i : t->items) AddFormatsToList(list, kMaxFormats, i->formats);
  return MakeDataFromFormatList(list, fmt, item);
}

dde::HDdeData SysReqProtocols(uint32_t fmt, dde::Hsz topic, dde::Hsz item) {
  DdeTrace("SysReqProtocols(%x, %x, %x)", fmt, topic, item);
  return MakeText("Execute Control 1", item, fmt);
}

// Builds the answer to a wildcard connect as pairs of little-endian 32-bit handles, service then
// topic, closed by a zero pair. One named topic therefore gives 16 bytes; topic 0 asks for all of
// them, and an unknown topic gets 0, no data at all.
dde::HDdeData DoWildConnect(dde::Hsz topic) {
  DdeTrace("DoWildConnect(%x)", topic);
  QByteArray pairs;
  auto add = [&pairs](dde::Hsz service, dde::Hsz t) {
    char bytes[8];
    qToLittleEndian<uint32_t>(service, bytes);
    qToLittleEndian<uint32_t>(t, bytes + 4);
    pairs.append(bytes, 8);
  };
  if (topic != 0) {
    Topic* t = FindTopicFromHsz(topic);
    if (!t) return 0;
    add(S().hszService, t->hszName);
  } else {
    for (auto& t : S().topics) add(S().hszService, t->hszName);
  }
  add(0, 0);
  return dde::CreateDataHandle(S().instance, pairs, 0, 0);
}

std::vector<Conversation>::iterator FindConversation(dde::HConv conv) {
  DdeTrace("FindConversation(%x)", conv);
  return std::find_if(S().conversations.begin(), S().conversations.end(),
                      [conv](const Conversation& c) { return c.conv == conv; });
}

void AddConversation(dde::HConv conv, dde::Hsz topic) {
  DdeTrace("AddConversation(%x, %x)", conv, topic);
  S().conversations.insert(S().conversations.begin(), Conversation{conv, topic});
}

// An entry goes only when both the conversation and its topic match, but the links are dropped by
// conversation alone, in every topic. The topic string handle must still be valid here, because it
// is compared.
void RemoveConversation(dde::HConv conv, dde::Hsz topic) {
  DdeTrace("RemoveConversation(%x, %x)", conv, topic);
  auto& list = S().conversations;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const Conversation& c) {
                              return c.conv == conv && dde::CmpStringHandles(S().instance, c.topic, topic) == 0;
                            }),
             list.end());
  // The conversation's advise links end with it.
  for (auto& t : S().topics)
    for (auto& i : t->items) i->links.erase(conv);
}

bool Offers(const Item* item, uint32_t fmt) {
  return std::find(item->formats.begin(), item->formats.end(), fmt) != item->formats.end();
}

// Common path for transactions on an item. An unknown topic, an unknown item or a format the item
// does not offer ends in 0 before anything is changed, so the branches below can rely on a live
// item and an offered format.
uintptr_t DispatchTopicItem(uint32_t type, uint32_t fmt, dde::HConv conv, dde::Hsz hszTopic, dde::Hsz hszItem,
                            dde::HDdeData data) {
  Topic* topic = FindTopicFromHsz(hszTopic);
  Item* item = topic ? FindItemFromHsz(topic, hszItem) : nullptr;
  if (!item || !Offers(item, fmt)) return 0;
  switch (type) {
    case dde::XTYP_ADVSTART:
      // Links form a set keyed by conversation, so a second start from the same conversation adds
      // nothing and one stop clears it.
      item->links.insert(conv);
      return 1;
    case dde::XTYP_ADVSTOP:
      item->links.erase(conv);
      return 1;
    // An advise update is fetched like a plain request, so it carries the item's text at the time
    // of fetching, not at the time of posting.
    case dde::XTYP_REQUEST:
    case dde::XTYP_ADVREQ:
      return item->requestProc ? item->requestProc(fmt, hszTopic, hszItem) : 0;
    case dde::XTYP_POKE:
    case dde::XTYP_ADVDATA: {
      // An item without a poke procedure, such as those of the System topic, refuses here, as does
      // a procedure that returns 0.
      if (!item->pokeProc || item->pokeProc(fmt, hszTopic, hszItem, data) == 0) return dde::DDE_FNOTPROCESSED;
      dde::ConvInfo info;
      // Linked clients are told of the new value unless the poke came from the program's own side
      // of a conversation. If the query fails, own is false and the advise is posted.
      const bool own = dde::QueryConvInfo(S().instance, conv, &info) && info.ownPartner;
      // The host's callback may have withdrawn the item: look it up again.
      Topic* t = FindTopicFromHsz(hszTopic);
      Item* again = t ? FindItemFromHsz(t, hszItem) : nullptr;
      if (!own && again) PostDDEAdvise(again);
      return dde::DDE_FACK;
    }
    default:
      return 0;
  }
}

}  // namespace

// The state is built on first use and returned by reference, so callers share and change the same
// object.
State& S() {
  static State state;
  return state;
}

void DdeTrace(const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  // Two bytes stay free for the line end.
  const int wanted = std::vsnprintf(line, sizeof line - 2, format, args);
  va_end(args);
  // vsnprintf returns the length it wanted, not the length written, so it is clamped: a
  // 400-character text counts as 253, and with "\r\n" and the closing zero fills the 256 bytes
  // exactly. A formatting error counts as an empty line.
  size_t length = wanted < 0 ? 0 : std::min(size_t(wanted), sizeof line - 3);
  line[length] = '\0';
  if (length == 0 || line[length - 1] != '\n') {
    line[length++] = '\r';
    line[length++] = '\n';
    line[length] = '\0';
  }
  dde::OutputDebugText(QByteArray(line, int(length)));
}

// Returns false when no instance is obtained, before any string handle is made. The numeric
// handles the host holds for topics and items do not change here; only their string handles do.
bool InitializeDDE() {
  DdeTrace("InitializeDDE(%s)", kService);
  S().instance = dde::Initialize(StdDDECallback);
  if (S().instance == 0) return false;
  S().hszService = dde::CreateStringHandle(S().instance, QString::fromLatin1(kService));
  // Records kept from an earlier run of the service get their names back.
  for (auto& t : S().topics) {
    t->hszName = dde::CreateStringHandle(S().instance, Text(t->name));
    for (auto& i : t->items) i->hszName = dde::CreateStringHandle(S().instance, Text(i->name));
  }
  return true;
}

// The first call creates the topic, and AddDDETopic gives it "TopicItemList" and "Formats" at
// once. The later calls for those two names find them and replace the procedures in place, which
// is how "Formats" comes to cover all topics here. The item order ends as Protocols, SysItems,
// Topics, Formats, TopicItemList.
void CreateSystemTopic() {
  const QByteArray system(kSystemTopic);
  AddDDEItem(system, "Topics", kTextOnly, SysReqTopics, nullptr);
  AddDDEItem(system, "SysItems", kTextOnly, SysReqItems, nullptr);
  AddDDEItem(system, "TopicItemList", kTextOnly, SysReqItems, nullptr);
  AddDDEItem(system, "Formats", kTextOnly, SysReqFormats, nullptr);
  AddDDEItem(system, "Protocols", kTextOnly, SysReqProtocols, nullptr);
}

// Order matters: the service name call still uses hszService, and the string handles are freed
// while the instance exists. Links and conversations are cleared since they mean nothing to a
// later instance; names, numeric handles, procedures and value texts stay.
bool UninitializeService() {
  DdeTrace("UninitializeDDE");
  State& s = S();
  dde::NameService(s.instance, s.hszService, true);
  dde::FreeStringHandle(s.instance, s.hszService);
  s.hszService = 0;
  for (auto& t : s.topics) {
    dde::FreeStringHandle(s.instance, t->hszName);
    t->hszName = 0;
    for (auto& i : t->items) {
      dde::FreeStringHandle(s.instance, i->hszName);
      i->hszName = 0;
      i->links.clear();
    }
  }
  s.conversations.clear();
  const bool ok = dde::Uninitialize(s.instance);
  s.instance = 0;
  return ok;
}

// The pointer is borrowed from the list. Records are held by unique_ptr, so it stays valid when
// other topics are added and ends when this topic is removed.
Topic* FindTopicFromName(const QByteArray& name) {
  Topic* found = nullptr;
  for (auto& t : S().topics)
    if (SameName(t->name, name)) {
      found = t.get();
      break;
    }
  DdeTrace("FindTopicFromName(%s)=%x", name.constData(), found ? found->handle : 0);
  return found;
}

// Handle 0 never matches, which matters because hszName is itself 0 in records whose service has
// ended.
Topic* FindTopicFromHsz(dde::Hsz hsz) {
  Topic* found = nullptr;
  for (auto& t : S().topics)
    if (hsz != 0 && dde::CmpStringHandles(S().instance, t->hszName, hsz) == 0) {
      found = t.get();
      break;
    }
  DdeTrace("FindTopicFromHsz(%x), %s", hsz, found ? found->name.constData() : "");
  return found;
}

// A null topic simply finds nothing, so callers can pass on the result of a topic lookup
// unchecked.
Item* FindItemFromName(Topic* topic, const QByteArray& name) {
  Item* found = nullptr;
  if (topic)
    for (auto& i : topic->items)
      if (SameName(i->name, name)) {
        found = i.get();
        break;
      }
  DdeTrace("FindItemFromName(%s)=%x", name.constData(), found ? found->handle : 0);
  return found;
}

Item* FindItemFromHsz(Topic* topic, dde::Hsz hsz) {
  Item* found = nullptr;
  if (topic)
    for (auto& i : topic->items)
      if (hsz != 0 && dde::CmpStringHandles(S().instance, i->hszName, hsz) == 0) {
        found = i.get();
        break;
      }
  DdeTrace("FindItemFromHsz(%x)=%s", hsz, found ? found->name.constData() : "");
  return found;
}

// Topics and items draw their numbers from one counter that starts at 1 and is not wound back on
// removal. A topic's handle or that of a removed item therefore finds nothing.
Item* FindItemFromHandle(uint32_t handle) {
  if (handle == 0) return nullptr;
  for (auto& t : S().topics)
    for (auto& i : t->items)
      if (i->handle == handle) return i.get();
  return nullptr;
}

// Adding a name that exists returns the existing record, whatever its letter case; an empty name
// gives null.
Topic* AddDDETopic(const QByteArray& name) {
  Topic* topic = FindTopicFromName(name);
  if (!topic && !name.isEmpty()) {
    auto record = std::make_unique<Topic>();
    record->handle = S().nextHandle++;
    record->name = name;
    record->hszName = dde::CreateStringHandle(S().instance, Text(name));
    topic = record.get();
    // The record must be in the list before the two items are added: AddDDEItem looks the topic up
    // by name and would otherwise call back into AddDDETopic without end.
    S().topics.insert(S().topics.begin(), std::move(record));
    AddDDEItem(name, "TopicItemList", kTextOnly, SysReqItems, nullptr);
    AddDDEItem(name, "Formats", kTextOnly, TopicReqTopics, nullptr);
  }
  DdeTrace("AddDDETopic(%s) = %x, %x", name.constData(), topic ? topic->handle : 0, topic ? topic->hszName : 0);
  return topic;
}

// Returns 1 when the topic was removed and 0 when there is none of that name.
int RemoveDDETopic(const QByteArray& name) {
  DdeTrace("RemoveDDETopic(%s)", name.constData());
  Topic* topic = FindTopicFromName(name);
  if (!topic) return 0;
  State& s = S();
  // Its conversations end first.
  std::vector<dde::HConv> ending;
  // The conversations are gathered first because RemoveConversation erases from the list being
  // walked.
  for (const Conversation& c : s.conversations)
    if (dde::CmpStringHandles(s.instance, c.topic, topic->hszName) == 0) ending.push_back(c.conv);
  for (dde::HConv conv : ending) {
    dde::Disconnect(s.instance, conv);
    RemoveConversation(conv, topic->hszName);
  }
  for (auto& i : topic->items) dde::FreeStringHandle(s.instance, i->hszName);
  topic->items.clear();
  // Freed only now, as RemoveConversation above compares against this handle.
  dde::FreeStringHandle(s.instance, topic->hszName);
  s.topics.erase(std::find_if(s.topics.begin(), s.topics.end(), [topic](auto& t) { return t.get() == topic; }));
  return 1;
}

// Creates the topic when it is missing, even if the item name then turns out to be empty and null
// is returned. Adding an item that exists only replaces its formats and procedures: its handle,
// links and value text stay, so linked clients are not disturbed.
Item* AddDDEItem(const QByteArray& topicName, const QByteArray& itemName, const std::vector<uint32_t>& formats,
                 RequestProc request, PokeProc poke) {
  Topic* topic = FindTopicFromName(topicName);
  if (!topic) topic = AddDDETopic(topicName);
  Item* item = nullptr;
  if (topic && !itemName.isEmpty()) {
    item = FindItemFromName(topic, itemName);
    if (!item) {
      auto record = std::make_unique<Item>();
      record->handle = S().nextHandle++;
      record->name = itemName;
      record->hszName = dde::CreateStringHandle(S().instance, Text(itemName));
      record->topic = topic;
      item = record.get();
      topic->items.insert(topic->items.begin(), std::move(record));
    }
    item->formats = formats;
    item->requestProc = request;
    item->pokeProc = poke;
  }
  DdeTrace("AddDDEItem(%s, %s)=%x, %x", topicName.constData(), itemName.constData(), item ? item->handle : 0,
           item ? item->hszName : 0);
  return item;
}

// A found item implies a found topic, since the item lookup gives null for a null topic; the erase
// below depends on that.
int RemoveDDEItem(const QByteArray& topicName, const QByteArray& itemName) {
  DdeTrace("RemoveDDEItem(%s, %s)", topicName.constData(), itemName.constData());
  Topic* topic = FindTopicFromName(topicName);
  Item* item = FindItemFromName(topic, itemName);
  if (!item) return 0;
  dde::FreeStringHandle(S().instance, item->hszName);
  topic->items.erase(
      std::find_if(topic->items.begin(), topic->items.end(), [item](auto& i) { return i.get() == item; }));
  return 1;
}

// Carries no value itself: the service comes back with XTYP_ADVREQ for linked conversations, so
// the item's text must be set before this is called.
void PostDDEAdvise(Item* item) {
  DdeTrace("PostDDEAdvise(%s)", item ? item->name.constData() : "");
  if (item && item->topic) dde::PostAdvise(S().instance, item->topic->hszName, item->hszName);
}

// Sends the stored text as it stands. An item that has had no value yet answers with just the zero
// byte.
dde::HDdeData ValueRequest(uint32_t fmt, dde::Hsz topic, dde::Hsz hszItem) {
  Item* item = FindItemFromHsz(FindTopicFromHsz(topic), hszItem);
  DdeTrace("ValueRequest(%x) = %s", hszItem, item ? item->valueText : "");
  if (!item || fmt != dde::CF_TEXT) return 0;
  return MakeText(QByteArray(item->valueText), hszItem, fmt);
}

std::optional<int32_t> ReadDecimal(const QByteArray& text) {
  // The work buffer holds 39 characters and the closing zero: a reading
  // that runs on past them (blanks, a sign and digits that go on) cannot
  // be read whole and is refused rather than cut.
  constexpr qsizetype kWorkChars = 39;
  const qsizetype end = text.indexOf('\0') < 0 ? text.size() : text.indexOf('\0');
  // Each step moves p, and p ends as the number of characters used. For "  -42x" the blanks take
  // it to 2, the sign to 3 and the digits to 5, where 'x' stops it; the value is -42.
  qsizetype p = 0;
  while (p < end && (text[p] == ' ' || text[p] == '\t')) ++p;
  bool negative = false;
  if (p < end && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  // The magnitude stops growing past the limit, so the longest text read
  // cannot overflow it.
  const int64_t limit = negative ? int64_t(1) << 31 : (int64_t(1) << 31) - 1;
  int64_t value = 0;
  for (; p < end && text[p] >= '0' && text[p] <= '9'; ++p) {
    value = value * 10 + (text[p] - '0');
    if (value > limit) return std::nullopt;
  }
  // Checked after the digits, so only the reading counts and not the text behind it: 38 zeros and
  // "7" end at 39 and give 7, while 39 zeros and "5" end at 40 and are refused.
  if (p > kWorkChars) return std::nullopt;
  return static_cast<int32_t>(negative ? -value : value);
}

// Returns non-zero when the poke counts as taken, which DispatchTopicItem turns into an
// acknowledgement and an advise; 0 becomes "not processed".
int ValuePoke(uint32_t fmt, dde::Hsz hszTopic, dde::Hsz hszItem, dde::HDdeData data) {
  DdeTrace("ValuePoke(%x, %x)", hszItem, data);
  const QByteArray* bytes = dde::AccessData(S().instance, data);
  if (!bytes) return 0;
  const std::optional<int32_t> value = ReadDecimal(*bytes);
  // The number has been copied out by now, so the data can be released before the host is called;
  // bytes must not be used after this.
  dde::UnaccessData(S().instance, data);
  // A number that does not fit is not processed, as other bad pokes.
  if (!value) return 0;
  Topic* topic = FindTopicFromHsz(hszTopic);
  Item* item = FindItemFromHsz(topic, hszItem);
  if (!topic || !item) return 1;
  // The host answers whether it took the value (wrote it to the PLC): only
  // then does the item show it; a refused poke leaves the item as it was
  // and is not processed.
  if (S().pokeCallback && S().pokeCallback(topic->handle, item->handle, *value) == 0) return 0;
  // The longest text, "-2147483648", takes 12 bytes with its zero and fits the 16. Only the text
  // is set: lastValue is left alone.
  std::snprintf(item->valueText, sizeof item->valueText, "%d", *value);
  return 1;
}

// The meaning of the result depends on the type: a yes or no for connects and advise starts, a
// data handle for requests and wildcard connects, a DDE flag for pokes.
uintptr_t StdDDECallback(uint32_t type, uint32_t fmt, dde::HConv conv, dde::Hsz hsz1, dde::Hsz hsz2,
                         dde::HDdeData data, uintptr_t data1, uintptr_t data2) {
  DdeTrace("StdDDECallback(%s, %x, %x, %x, %x, %x, %x, %x)", XtypName(type), fmt, conv, hsz1, hsz2, data,
           unsigned(data1), unsigned(data2));
  switch (type) {
    case dde::XTYP_CONNECT:
      return FindTopicFromHsz(hsz1) ? 1 : 0;
    case dde::XTYP_WILDCONNECT:
      // A zero service handle stands for any service; another service's name gets no answer.
      if (hsz2 != 0 && dde::CmpStringHandles(S().instance, hsz2, S().hszService) != 0) return 0;
      return DoWildConnect(hsz1);
    case dde::XTYP_CONNECT_CONFIRM:
      // The conversation is recorded on the confirmation, not on XTYP_CONNECT, which only says
      // whether the topic exists.
      AddConversation(conv, hsz1);
      return 0;
    case dde::XTYP_DISCONNECT: {
      auto it = FindConversation(conv);
      // The topic recorded at connect time is preferred to the one passed in. For a conversation
      // not on the list no entry matches, yet its links are still dropped.
      RemoveConversation(conv, it != S().conversations.end() ? it->topic : hsz1);
      return 0;
    }
    case dde::XTYP_ADVSTART:
    case dde::XTYP_ADVSTOP:
    case dde::XTYP_REQUEST:
    case dde::XTYP_ADVREQ:
    case dde::XTYP_POKE:
    case dde::XTYP_ADVDATA:
      return DispatchTopicItem(type, fmt, conv, hsz1, hsz2, data);
    case dde::XTYP_EXECUTE:
    default:
      return 0;
  }
}

}  // namespace pellow
