#include "platform/tests/fulldisk.h"

#include <cerrno>
#include <cstring>

FullDisk::FullDisk(uint64_t room) {
  // A write past the limit fails with EFBIG instead of ending the program.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previousAction_);
  ::getrlimit(RLIMIT_FSIZE, &previous_);
  struct rlimit full = previous_;
  full.rlim_cur = room;
  ::setrlimit(RLIMIT_FSIZE, &full);
}

FullDisk::~FullDisk() {
  ::setrlimit(RLIMIT_FSIZE, &previous_);
  ::sigaction(SIGXFSZ, &previousAction_, nullptr);
}

QString FullDisk::Reason() { return QString::fromLocal8Bit(std::strerror(EFBIG)); }
