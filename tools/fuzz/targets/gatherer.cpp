// Wexcombe's gathering of the editor's requests (bridge::RequestGatherer),
// fed as the socket feeds it: chunks of bytes at times. The input is a row
// of chunks, each a length byte, a byte of the time since the chunk before
// in 20 ms steps (up to 5.1 s, past the hold time) and the chunk's bytes.
// The oracle (bridge/tests/requestoracle.h): everything passed to the port
// is, request by request, what the editor can send, and every byte heard is
// passed, dropped or still held.
#include <cstdio>

#include "bridge/bridgecore.h"
#include "bridge/tests/requestoracle.h"
#include "tools/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  bridge::RequestGatherer g;
  QByteArray passed;
  int64_t now = 0, heard = 0, dropped = 0;
  for (size_t taken = 0; taken < size;) {
    const int length = in.Byte();
    now += int64_t(in.Byte()) * 20;
    QByteArray chunk;
    for (int i = 0; i < length; ++i) chunk += static_cast<char>(in.Byte());
    taken += 2 + size_t(length);
    const bridge::RequestGatherer::Taken t = g.Take(chunk, now);
    passed += t.requests;
    dropped += t.dropped;
    heard += chunk.size();
  }
  const std::string bad = bridgetest::BadRequestIn(passed);
  if (!bad.empty()) {
    std::fprintf(stderr, "passed to the port: %s\n", bad.c_str());
    __builtin_trap();
  }
  if (int64_t(passed.size()) + dropped + g.held() != heard) __builtin_trap();
  return 0;
}
