// The link exchange under the package loader's policy (software parity,
// three attempts without a pause, a settling status read, its reply
// time-outs), against the simulated in-order PLC: see linkmodel.h for the
// input and the oracle.
#include "loader/loader.h"
#include "tools/fuzz/linkmodel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ExchangePolicy policy = [] {
    fuzz::ExchangePolicy p;
    p.softParity = true;
    p.attempts = carrowby::kLoaderAttempts;
    p.timeoutMs = static_cast<int>(carrowby::Loader::ReplyTimeout(csMemRead) * 1000);
    p.settleTimeoutMs = static_cast<int>(carrowby::Loader::ReplyTimeout(csStatus_Read) * 1000);
    p.retry = carrowby::LoaderRetries;
    return p;
  }();
  return fuzz::RunLinkModel(data, size, policy);
}
