// bakepictures OUTPUT.cpp: draws every toolbar picture (toolpictures.h) at
// 16 and at 32 pixels and writes them as the arrays toolpicturesbaked.h
// declares, so that the program shows pictures drawn once, by the build,
// instead of drawing them (and loading the fonts of their letters) at every
// start. The build runs it offscreen on the fonts of cmake/testfonts.conf,
// Debian's own rules for the fonts the setup installs, which the tests that
// compare the program's pictures with pictures drawn again see too.
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QString>
#include <cstdio>

#include "editor/core/toolpictures.h"
#include "editor/core/toolpicturesbaked.h"

namespace {

void WriteArray(QByteArray& out, int size) {
  out += "const uint32_t kBakedToolPictures" + QByteArray::number(size) + "[kBakedToolPictureCount][" +
         QByteArray::number(size) + " * " + QByteArray::number(size) + "] = {\n";
  for (int i = 0; i < kBakedToolPictureCount; ++i) {
    const QImage image = DrawToolPicture(static_cast<ToolPicture>(i), size)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    out += "    {";
    for (int y = 0; y < size; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
      out += "\n     ";
      for (int x = 0; x < size; ++x) {
        out += ' ';
        out += row[x] ? "0x" + QByteArray::number(row[x], 16) + "u" : QByteArray("0");
        out += ',';
      }
    }
    out += "},\n";
  }
  out += "};\n";
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fputs("usage: bakepictures OUTPUT.cpp\n", stderr);
    return 2;
  }
  QByteArray out =
      "// Written by bakepictures (app/stovel/bakepictures_main.cpp) from the drawings of\n"
      "// editor/core/toolpictures.cpp; not to be edited.\n"
      "#include \"editor/core/toolpicturesbaked.h\"\n\n";
  WriteArray(out, 16);
  out += '\n';
  WriteArray(out, 32);
  QSaveFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
    std::fprintf(stderr, "bakepictures: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
