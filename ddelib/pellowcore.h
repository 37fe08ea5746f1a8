// The core of Pellow: topics, items and conversations, and the one callback
// through which the data exchange service hands every transaction over.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <memory>
#include <set>
#include <vector>

#include "ddelib/pellow.h"
#include "platform/dde/ddeml.h"

namespace pellow {

struct Topic;
struct Item;

// A request procedure: (format, topic string handle, item string handle) ->
// data handle or 0. A poke procedure: (format, topic, item, data) ->
// non-zero when it took the data.
using RequestProc = dde::HDdeData (*)(uint32_t fmt, dde::Hsz topic, dde::Hsz item);
using PokeProc = int (*)(uint32_t fmt, dde::Hsz topic, dde::Hsz item, dde::HDdeData data);

struct Item {
  uint32_t handle = 0;
  QByteArray name;
  dde::Hsz hszName = 0;
  Topic* topic = nullptr;
  std::vector<uint32_t> formats;
  RequestProc requestProc = nullptr;
  PokeProc pokeProc = nullptr;
  // Conversations with an advise link on the item: the advise loop is
  // active while any is linked.
  std::set<dde::HConv> links;
  int32_t lastValue = 0;
  char valueText[16] = {};
  bool adviseOn() const { return !links.empty(); }
};

struct Topic {
  uint32_t handle = 0;
  QByteArray name;
  dde::Hsz hszName = 0;
  std::vector<std::unique_ptr<Item>> items;  // newest first
};

struct Conversation {
  dde::HConv conv = 0;
  dde::Hsz topic = 0;
};

struct State {
  uint32_t instance = 0;
  dde::Hsz hszService = 0;
  PellowRequestCallback requestCallback = nullptr;
  PellowPokeCallback pokeCallback = nullptr;
  std::vector<std::unique_ptr<Topic>> topics;  // newest first
  std::vector<Conversation> conversations;     // newest first
  uint32_t nextHandle = 1;
};

State& S();

// One formatted line to the debugger output (at most 255 characters and a
// line end).
void DdeTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

bool InitializeDDE();
// The topic "System" and its items.
void CreateSystemTopic();
bool UninitializeService();

Topic* FindTopicFromName(const QByteArray& name);
Topic* FindTopicFromHsz(dde::Hsz hsz);
Item* FindItemFromName(Topic* topic, const QByteArray& name);
Item* FindItemFromHsz(Topic* topic, dde::Hsz hsz);
Item* FindItemFromHandle(uint32_t handle);

Topic* AddDDETopic(const QByteArray& name);
int RemoveDDETopic(const QByteArray& name);
Item* AddDDEItem(const QByteArray& topic, const QByteArray& item, const std::vector<uint32_t>& formats,
                 RequestProc request, PokeProc poke);
int RemoveDDEItem(const QByteArray& topic, const QByteArray& item);
void PostDDEAdvise(Item* item);

dde::HDdeData ValueRequest(uint32_t fmt, dde::Hsz topic, dde::Hsz item);
int ValuePoke(uint32_t fmt, dde::Hsz topic, dde::Hsz item, dde::HDdeData data);

// Reads a text as a decimal integer: leading blanks and a sign, digits up to
// the first other character (or a zero byte); no digits give 0. The reading
// must end within the first 39 characters (the work buffer): blanks, a sign
// and digits that run on past them give nullopt, as a number beyond the
// signed 32-bit range does (never cut, never wrapped).
std::optional<int32_t> ReadDecimal(const QByteArray& text);

uintptr_t StdDDECallback(uint32_t type, uint32_t fmt, dde::HConv conv, dde::Hsz hsz1, dde::Hsz hsz2,
                         dde::HDdeData data, uintptr_t data1, uintptr_t data2);

}  // namespace pellow
