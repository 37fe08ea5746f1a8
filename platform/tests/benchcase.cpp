/*
 * Runs one case through the library's global list of benchmarks: the list is emptied, filled with
 * this case alone, run with a reporter that stores the runs, and emptied again.
 */
#include "platform/tests/benchcase.h"

#include <vector>

namespace bench {
namespace {

// Keeps the runs of the case and shows nothing.
class Keeping : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override { runs_.insert(runs_.end(), runs.begin(), runs.end()); }
  const std::vector<Run>& Runs() const { return runs_; }

 private:
  std::vector<Run> runs_;
};

}  // namespace

CaseReport RunCase(const std::string& name, const std::function<void(benchmark::State&)>& body, int64_t iterations) {
  benchmark::ClearRegisteredBenchmarks();
  benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& state) { body(state); })
      ->Iterations(iterations);
  Keeping reporter;
  // A fixed iteration count becomes part of the run's name: "Counts" with 3 iterations runs as
  // "Counts/iterations:3", which "^Counts/" matches. The name is read as a regular expression
  // here.
  benchmark::RunSpecifiedBenchmarks(&reporter, "^" + name + "/");
  benchmark::ClearRegisteredBenchmarks();
  CaseReport report;
  for (const auto& run : reporter.Runs()) {
    report.ran = true;
    report.iterations = run.iterations;
    if (run.error_occurred) {
      report.failed = true;
      report.error = run.error_message;
    }
    for (const auto& [key, counter] : run.counters) report.counters[key] = counter.value;
  }
  return report;
}

}  // namespace bench
