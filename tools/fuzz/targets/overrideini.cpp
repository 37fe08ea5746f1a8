// The text-override file (and any initialisation file read by key): the
// bytes go to a file of this process, then keys of its section are read.
#include <QDir>
#include <QFile>

#include "editor/core/restext.h"
#include "tools/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnsureApp();
  static const QString path =
      QDir::tempPath() + QStringLiteral("/kelvo-fuzz-%1.ini").arg(QCoreApplication::applicationPid());
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  for (const char* key : {"1000", "4700", "x"})
    (void)ReadIniKey(path, QStringLiteral("Brenvistakorn"), QString::fromLatin1(key));
  return 0;
}
