/*
 * Runs the benchmarks through a reporter that passes the context, the runs and the finish on to
 * the display reporter and records failed runs on the way. That record and the number of cases run
 * decide the exit status.
 */
#include "platform/tests/benchrun.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace bench {
namespace {

// The reporter chosen by the flags, with a note of every failed case.
class FailureNotingReporter : public benchmark::BenchmarkReporter {
 public:
  explicit FailureNotingReporter(benchmark::BenchmarkReporter* shown) : shown_(shown) {}

  bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.error_occurred) failed_.push_back(run.benchmark_name() + ": " + run.error_message);
    shown_->ReportRuns(runs);
  }
  void Finalize() override { shown_->Finalize(); }

  const std::vector<std::string>& Failed() const { return failed_; }

 private:
  // Deleted with this reporter, so the constructor takes over the pointer it is given.
  std::unique_ptr<benchmark::BenchmarkReporter> shown_;
  std::vector<std::string> failed_;
};

}  // namespace

int RunBenchmarks(int& argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  // Created after Initialize, since the flags read there choose the output format.
  FailureNotingReporter reporter(benchmark::CreateDefaultDisplayReporter());
  const size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const std::string& f : reporter.Failed()) std::cerr << "FAILED " << f << '\n';
  if (ran == 0) std::cerr << "FAILED no benchmark ran\n";
  return ran == 0 || !reporter.Failed().empty() ? 1 : 0;
}

}  // namespace bench
