// The main of a benchmark program that needs Qt's event loop and no window:
// the application object first, then every benchmark the program holds.
#include <QCoreApplication>

#include "platform/tests/benchrun.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
