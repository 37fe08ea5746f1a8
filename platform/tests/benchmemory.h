// What a benchmark case reads of the process's memory beside its time: the
// heap in use and the fresh memory pages the process has touched.
#pragma once

#include <malloc.h>
#include <sys/resource.h>

namespace bench {

// Heap memory in use in bytes (glibc): unlike the resident size it falls
// again when what a case made is gone, so every repetition measures alike.
inline double HeapBytes() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

// Minor page faults of the process so far: memory pages touched for the
// first time since the system handed them out.
inline double MinorFaults() {
  struct rusage u {};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_minflt);
}

}  // namespace bench
