// Records what happens to the names of one folder (inotify), so that a test
// can tell whether a file was ever missing under its name during a save.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>

namespace platformtest {

class DirWatch {
 public:
  struct Event {
    uint32_t mask = 0;
    QString name;
  };

  explicit DirWatch(const QString& folder) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0)
      inotify_add_watch(fd_, QFile::encodeName(folder).constData(),
                        IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~DirWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  DirWatch(const DirWatch&) = delete;
  DirWatch& operator=(const DirWatch&) = delete;

  bool ok() const { return fd_ >= 0; }

  // Every event queued since the last call.
  QList<Event> Take() {
    QList<Event> out;
    alignas(inotify_event) char buf[8192];
    for (;;) {
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        out.append({e->mask, e->len ? QFile::decodeName(e->name) : QString()});
        at += ssize_t(sizeof(inotify_event) + e->len);
      }
    }
    return out;
  }

  // The events that took the name away (moved or deleted), as texts.
  QStringList Removals(const QString& name) {
    QStringList out;
    for (const Event& e : Take())
      if (e.name == name && (e.mask & (IN_DELETE | IN_MOVED_FROM)))
        out << (e.mask & IN_DELETE ? QStringLiteral("deleted ") : QStringLiteral("moved away ")) + name;
    return out;
  }

 private:
  int fd_ = -1;
};

}  // namespace platformtest
