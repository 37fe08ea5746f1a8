// A pseudo-terminal pair for tests: the slave is what a program opens as its
// serial port, the master is the far end of the line.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

class TestPty {
 public:
  TestPty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) return;
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const char* name = ptsname(master_);
    if (name) slave_ = QString::fromLocal8Bit(name);
    termios t{};
    if (tcgetattr(master_, &t) == 0) {
      cfmakeraw(&t);
      tcsetattr(master_, TCSANOW, &t);
    }
    // Keep the slave open once so the line does not hang up between uses,
    // in raw mode so nothing is echoed or translated.
    keep_ = ::open(name, O_RDWR | O_NOCTTY);
    if (keep_ >= 0 && tcgetattr(keep_, &t) == 0) {
      cfmakeraw(&t);
      tcsetattr(keep_, TCSANOW, &t);
    }
  }
  ~TestPty() {
    if (keep_ >= 0) ::close(keep_);
    if (master_ >= 0) ::close(master_);
  }
  bool ok() const { return master_ >= 0 && !slave_.isEmpty(); }
  QString slavePath() const { return slave_; }

  void write(const QByteArray& bytes) const {
    qsizetype done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
      if (n <= 0) break;
      done += n;
    }
  }
  // Reads until want bytes arrived or ms passed.
  QByteArray read(int want, int ms = 2000) const {
    QByteArray out;
    QElapsedTimer t;
    t.start();
    while (out.size() < want && t.elapsed() < ms) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
        char buf[512];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) out.append(buf, n);
      }
    }
    return out;
  }
  // What has arrived so far, without waiting.
  QByteArray available() const {
    QByteArray out;
    char buf[512];
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) return out;
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) return out;
      out.append(buf, n);
    }
  }

 private:
  int master_ = -1;
  int keep_ = -1;
  QString slave_;
};
