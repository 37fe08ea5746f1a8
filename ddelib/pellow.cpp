// The exported functions of libpellow.so: thin layers over the core.
#include "ddelib/pellow.h"

#include <cstdio>

#include "ddelib/pellowcore.h"

using namespace pellow;

extern "C" {

uint32_t SetupDDE(uintptr_t instance, PellowRequestCallback request, PellowPokeCallback poke) {
  DdeTrace("SetupDDE(%x)", unsigned(instance));
  if (instance == 0) return 0;
  State& s = S();
  // Both callbacks are stored before the already-serving check, so a second call replaces them
  // while the running service and its id stay as they are.
  s.requestCallback = request;
  s.pokeCallback = poke;
  if (s.instance != 0) return s.instance;  // already serving
  if (!InitializeDDE()) return 0;
  CreateSystemTopic();
  if (!dde::NameService(s.instance, s.hszService)) {
    // Another server holds the service: nothing stays registered.
    UninitializeService();
    return 0;
  }
  return s.instance;
}

int32_t UninitializeDDE() {
  if (S().instance == 0) return 0;
  return UninitializeService() ? 1 : 0;
}

uint32_t AddTopicDDE(const char* topic) {
  // Without this check a null name would turn into an empty QByteArray and be passed on as a topic
  // name.
  if (!topic) return 0;
  Topic* t = AddDDETopic(QByteArray(topic));
  return t ? t->handle : 0;
}

int32_t RemoveTopicDDE(const char* topic) { return topic ? RemoveDDETopic(QByteArray(topic)) : 0; }

uint32_t AddItemDDE(const char* topic, const char* item) {
  if (!topic || !item) return 0;
  // Items added here offer CF_TEXT alone and share one pair of handlers, ValueRequest and
  // ValuePoke.
  Item* i = AddDDEItem(QByteArray(topic), QByteArray(item), {dde::CF_TEXT}, ValueRequest, ValuePoke);
  return i ? i->handle : 0;
}

int32_t RemoveItemDDE(const char* topic, const char* item) {
  return topic && item ? RemoveDDEItem(QByteArray(topic), QByteArray(item)) : 0;
}

int32_t PostAdviseDDE(uint32_t handle, int32_t value) {
  // A handle of no live item is ignored.
  Item* item = FindItemFromHandle(handle);
  // Posting 7 when lastValue is already 7 returns 0, just as an unknown handle does, and no advise
  // goes out.
  if (!item || item->lastValue == value) return 0;
  item->lastValue = value;
  // The text is renewed even with no advise link, and before PostDDEAdvise, since requests are
  // answered from it.
  std::snprintf(item->valueText, sizeof item->valueText, "%d", value);
  if (item->adviseOn()) PostDDEAdvise(item);
  return 1;
}

}  // extern "C"
