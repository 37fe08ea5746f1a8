// Runs a fuzz target over files without libFuzzer: the normal build replays
// each target's seeds and the inputs of past findings this way, so a reader
// that breaks again fails ctest even where no fuzzing compiler is at hand.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int files = 0;
  for (int i = 1; i < argc; ++i) {
    QStringList paths;
    const QFileInfo info(QString::fromLocal8Bit(argv[i]));
    if (info.isDir()) {
      QDirIterator it(info.filePath(), QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext()) paths << it.next();
      paths.sort();
    } else {
      paths << info.filePath();
    }
    for (const QString& path : paths) {
      QFile f(path);
      if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 2;
      }
      const QByteArray bytes = f.readAll();
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
      ++files;
    }
  }
  std::printf("replayed %d inputs\n", files);
  return files > 0 ? 0 : 1;
}
