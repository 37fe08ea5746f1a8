// Runs one benchmark case inside a test, as the benchmark library runs the
// cases of a benchmark program, and hands back what the case reported: the
// tests of the benchmark programs run a case with its work taken away and
// check that it fails, and with its work and check that it passes.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace bench {

struct CaseReport {
  bool ran = false;
  bool failed = false;      // SkipWithError
  std::string error;        // its message
  int64_t iterations = 0;
  std::map<std::string, double> counters;  // of a case that passed (a failed one reports none)
};

// Registers the case under the name, runs it for the given iterations and
// removes it again.
CaseReport RunCase(const std::string& name, const std::function<void(benchmark::State&)>& body,
                   int64_t iterations = 1);

}  // namespace bench
