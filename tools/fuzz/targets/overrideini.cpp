// The text-override file: the bytes become the override file beside the
// program, then texts are looked up through it.
#include <QDir>
#include <QFile>

#include "editor/core/restext.h"
#include "tools/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnsureApp();
  static const QString folder = [] {
    const QString path = QDir::tempPath() + QStringLiteral("/kelvo-fuzz-%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(path);
    SetProgramFolder(path);
    return path;
  }();
  {
    QFile f(QDir(folder).filePath(QStringLiteral("Brenvistakorn.ini")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  InitTextIni();
  for (const int number : {1000, 4700, 99999}) (void)GetResText(number);
  return 0;
}
