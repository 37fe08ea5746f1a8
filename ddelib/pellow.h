// Pellow, the DDE server library: libpellow.so turns its host into the DDE
// service "Pellower". The host names topics and items, keeps the handles it
// gets for them, posts new values, and is called back when a client pokes a
// value. Texts are zero-terminated ANSI strings; handles and values 32-bit.
// Every call is made on the host's thread, which must run its event loop
// for clients to be served.
#pragma once

#include <cstdint>

#if defined(PELLOW_BUILD)
#define PELLOW_EXPORT __attribute__((visibility("default")))
#else
#define PELLOW_EXPORT
#endif

extern "C" {

// Kept, never called: requests are answered from each item's own text.
using PellowRequestCallback = int32_t (*)(uint32_t topic, uint32_t item);
// Called for a poke: (topic handle, item handle, the poked text read as a
// decimal integer). Non-zero when the host took the value: the item's text
// is then set and the client acknowledged; 0 leaves the item's text as it
// was and answers the client "not processed". A text whose number does not
// fit 32 bits is not processed without a call.
using PellowPokeCallback = int32_t (*)(uint32_t topic, uint32_t item, int32_t value);

// Starts the service; the instance id, or 0 when instance is 0 or the
// service cannot start.
PELLOW_EXPORT uint32_t SetupDDE(uintptr_t instance, PellowRequestCallback request, PellowPokeCallback poke);
// Ends the service; non-zero on success.
PELLOW_EXPORT int32_t UninitializeDDE();
// A topic's handle (the existing one when the name is known, letter case
// ignored); 0 when none can be made.
PELLOW_EXPORT uint32_t AddTopicDDE(const char* topic);
// 1 when the topic was removed, 0 when there is none of that name.
PELLOW_EXPORT int32_t RemoveTopicDDE(const char* topic);
// An item's handle; the topic is made first when it does not exist.
PELLOW_EXPORT uint32_t AddItemDDE(const char* topic, const char* item);
// 1 when removed, 0 when the topic or item does not exist.
PELLOW_EXPORT int32_t RemoveItemDDE(const char* topic, const char* item);
// A new value of an item: stored, and advised to linked clients when it
// differs from the last one. An unknown handle is ignored.
PELLOW_EXPORT int32_t PostAdviseDDE(uint32_t item, int32_t value);

}  // extern "C"
