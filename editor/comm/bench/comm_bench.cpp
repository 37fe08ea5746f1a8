// Round trips per second of the link transaction against the simulated PLC
// (commcases.h), over a pseudo-terminal and over TCP loopback, beside the
// limit that a 115,200 baud line sets.
//
// Run: build/bin/comm_bench (plcsim is found beside it).
#include "editor/comm/bench/commcases.h"

namespace {

// A case counts the round trips whose request the PLC heard and whose reply
// came back with its data, and fails unless every one did.
void RoundTrips(benchmark::State& s, int kind, const char* code, int arg1, int arg2) {
  const std::string why = commbench::Run(s, kind, code, arg1, arg2, Communicate);
  if (!why.empty()) s.SkipWithError(why.c_str());
}

// Status request (8-byte request, 14-byte reply).
void BM_PtyStatus(benchmark::State& s) { RoundTrips(s, 0, csStatus_Read, 0, 0); }
void BM_PtyWire115200Status(benchmark::State& s) { RoundTrips(s, 1, csStatus_Read, 0, 0); }
void BM_TcpStatus(benchmark::State& s) { RoundTrips(s, 2, csStatus_Read, 0, 0); }
void BM_WinsockTcpStatus(benchmark::State& s) { RoundTrips(s, 3, csStatus_Read, 0, 0); }
// Read of 128 bytes (14-byte request, 266-byte reply).
void BM_PtyRead128(benchmark::State& s) { RoundTrips(s, 0, csMemRead, plcmap::kDataRegisters.first, 128); }
void BM_PtyWire115200Read128(benchmark::State& s) { RoundTrips(s, 1, csMemRead, plcmap::kDataRegisters.first, 128); }
void BM_TcpRead128(benchmark::State& s) { RoundTrips(s, 2, csMemRead, plcmap::kDataRegisters.first, 128); }
void BM_WinsockTcpRead128(benchmark::State& s) { RoundTrips(s, 3, csMemRead, plcmap::kDataRegisters.first, 128); }

BENCHMARK(BM_PtyStatus)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PtyWire115200Status)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_TcpStatus)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_WinsockTcpStatus)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PtyRead128)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PtyWire115200Read128)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_TcpRead128)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_WinsockTcpRead128)->MinTime(2.0)->UseRealTime();

}  // namespace
