// The main of a benchmark program that needs no Qt event loop.
#include "platform/tests/benchrun.h"

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
