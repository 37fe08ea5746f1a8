// File permissions that hold for the calling thread as they hold for an
// ordinary user, for the life of the object: the super-user's overrides of
// read, write and search permissions (and of the owner checks of chmod and
// the like) leave its effective capabilities, and come back at the end.
// For any other user nothing changes: permissions already hold. Holds()
// tells whether they hold; a test skips, with a reason, what it cannot make.
//
// Capabilities belong to one thread: what this thread opens is checked, not
// what other threads (a simulated PLC's, Qt's) do meanwhile.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class PermissionsHold {
 public:
  PermissionsHold() {
    if (::geteuid() != 0) {
      holds_ = true;
      return;
    }
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    header_.pid = 0;
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
      reduced[cap / 32].effective &= ~(1u << (cap % 32));
    dropped_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    holds_ = dropped_;
  }
  ~PermissionsHold() {
    if (dropped_) ::syscall(SYS_capset, &header_, saved_);
  }
  PermissionsHold(const PermissionsHold&) = delete;
  PermissionsHold& operator=(const PermissionsHold&) = delete;

  bool Holds() const { return holds_; }

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool dropped_ = false;
  bool holds_ = false;
};
