// The link exchange under the editor's policy on a serial line (software
// parity, three attempts two milliseconds apart, a settling status read,
// the one-second time-out), against the simulated in-order PLC: see
// linkmodel.h for the input and the oracle.
#include "editor/comm/transaction.h"
#include "tools/fuzz/linkmodel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ExchangePolicy policy = [] {
    fuzz::ExchangePolicy p;
    p.softParity = true;
    p.attempts = kCommAttempts;
    p.timeoutMs = static_cast<int>(ReplyTimeoutSecs(csMemRead, 1.0) * 1000);
    p.settleTimeoutMs = static_cast<int>(ReplyTimeoutSecs(csStatus_Read, 1.0) * 1000);
    p.pauseMs = 2;
    p.retry = CommRetries;
    return p;
  }();
  return fuzz::RunLinkModel(data, size, policy);
}
