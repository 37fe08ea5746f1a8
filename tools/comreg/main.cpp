// comreg: registers the classes of a component library in the class
// registry (or removes them with -u), by calling the library's own register
// entry.
//
//   comreg [-u] [-s] LIBRARY
//
// -s: silent (no message on success). Exit code 0 on success, 1 on failure.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "platform/com/comobject.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bool unregister = false;
  bool silent = false;
  QStringList libraries;
  for (const QString& a : app.arguments().mid(1)) {
    if (a == u"-u" || a == u"/u")
      unregister = true;
    else if (a == u"-s" || a == u"/s")
      silent = true;
    else
      libraries.append(a);
  }
  if (libraries.size() != 1) {
    std::fprintf(stderr, "usage: comreg [-u] [-s] LIBRARY\n");
    return 1;
  }
  const QString library = libraries.first();
  QString error;
  if (!com::RegisterServer(library, unregister, &error)) {
    std::fprintf(stderr, "comreg: %s\n", qPrintable(error));
    return 1;
  }
  if (!silent)
    std::printf("%s %s\n", unregister ? "Unregistered" : "Registered", qPrintable(library));
  return 0;
}
