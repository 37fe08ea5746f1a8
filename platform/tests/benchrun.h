// Runs the benchmarks of a program as Google Benchmark's own main does
// (its flags, its display reporter), but with an exit status that tells
// the caller what happened: a case that failed (SkipWithError) or a run in
// which no case ran at all fails the run, so a script or CI job that runs
// a benchmark program sees the failure.
#pragma once

namespace bench {

// Initialises the library from the command line, runs the cases it selects
// and returns the program's exit status: 0 when at least one case ran and
// none failed, 1 otherwise (2 for a flag the library does not know).
int RunBenchmarks(int& argc, char** argv);

}  // namespace bench
