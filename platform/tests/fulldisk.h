// A disk that fills up, for the tests of failed saves: while a FullDisk
// lives, no file of the test program may grow beyond room bytes (the
// process's file size limit, RLIMIT_FSIZE), and a write past it fails in
// the system's write call, as a write to a full disk does: the program meets
// the fault where it would meet a full disk's, and reports the system's
// reason for it (Reason()).
#pragma once

#include <QString>
#include <cstdint>
#include <signal.h>
#include <sys/resource.h>

class FullDisk {
 public:
  explicit FullDisk(uint64_t room = 0);
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  // The system's text for the failed write ("File too large").
  static QString Reason();

 private:
  struct rlimit previous_ {};
  struct sigaction previousAction_ {};
};
