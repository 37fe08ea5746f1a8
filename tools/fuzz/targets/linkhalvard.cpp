// The link exchange under the PLC access component's policy for its direct
// reads (software parity, two attempts, the second only after a reply set
// aside or in doubt, a settling status read, the one-second time-out) and
// its byte reads ("51"), against the simulated in-order PLC: see
// linkmodel.h for the input and the oracle.
#include "plcaccess/cblink.h"
#include "tools/fuzz/linkmodel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ExchangePolicy policy = [] {
    fuzz::ExchangePolicy p;
    p.softParity = true;
    p.attempts = halvard::kCbAttempts;
    p.timeoutMs = halvard::kReplyTimeoutMs;
    p.settleTimeoutMs = halvard::kReplyTimeoutMs;
    p.readCommand = halvard::kCmdRead;
    p.retry = halvard::CbRetries;
    return p;
  }();
  return fuzz::RunLinkModel(data, size, policy);
}
