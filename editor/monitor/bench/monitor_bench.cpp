// Monitor refreshes per second for a full ladder screen against the
// simulated PLC (monitorcases.h), over a pseudo-terminal at 115,200 baud and
// over TCP loopback.
//
// Run: build/bin/monitor_bench (plcsim is found beside it).
#include "editor/monitor/bench/monitorcases.h"

namespace {

void BM_FullScreenPtyWire115200(benchmark::State& s) { monitorbench::Refreshes(s, false, MonitorStep); }
void BM_FullScreenTcp(benchmark::State& s) { monitorbench::Refreshes(s, true, MonitorStep); }

BENCHMARK(BM_FullScreenPtyWire115200)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_FullScreenTcp)->MinTime(3.0)->UseRealTime();

}  // namespace
