/*
 * Turns one ROM image file into two half-size files, with RomSplitState carrying the data between
 * steps. Reading fills it with the image and the derived output paths; writing splits that image
 * afresh and replaces both files. A read must succeed first, because the output paths start out
 * empty.
 */
#include "editor/mainwindow/romsplit.h"

#include <QFile>
#include <QFileInfo>

#include "platform/filesave.h"

QString RomOutputPath(const QString& inputPath, const char* suffix) {
  const QFileInfo info(inputPath);
  const QString name = info.fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  QString base = inputPath;
  // Only the file name is searched, so a dot in a folder name stays: "v1.2/rom" keeps its whole
  // path.
  if (dot >= 0) base.chop(name.size() - dot);
  return base + QLatin1String(suffix);
}

bool ReadRomInput(RomSplitState& s, const QString& path, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  QByteArray image(kRomImageBytes, static_cast<char>(0xFF));
  qint64 got = 0;
  // A read may deliver fewer bytes than asked, so it repeats until the image is full or the file
  // ends.
  while (got < kRomImageBytes) {
    const qint64 n = f.read(image.data() + got, kRomImageBytes - got);
    if (n < 0) {
      if (error) *error = f.errorString();
      return false;
    }
    if (n == 0) break;
    got += n;
  }
  s.input = image;
  s.lblInputFileName = path;
  s.lblEven = RomOutputPath(path, ".evn");
  s.lblOdd = RomOutputPath(path, ".odd");
  return true;
}

void SplitRomImage(const QByteArray& input, QByteArray& even, QByteArray& odd) {
  even = QByteArray(kRomHalfBytes, static_cast<char>(0xFF));
  odd = QByteArray(kRomHalfBytes, static_cast<char>(0xFF));
  if (input.size() < kRomImageBytes) return;
  for (int i = 0; i < kRomHalfBytes; ++i) {
    // The 15-bit address i rotated left by one place.
    const int p = ((2 * i) & 0x7FFF) | ((i >> 14) & 1);
    // For i = 0x4001, p is 2 | 1 = 3, so input byte 0x8002 lands in even[3].
    even[p] = input[2 * i];
    odd[p] = input[2 * i + 1];
  }
}

namespace {

bool WriteWhole(const QString& path, const QByteArray& bytes, QString* error) {
  QString reason;
  if (filesave::ReplaceFile(path, bytes, QString(), &reason)) return true;
  if (error) *error = path + QStringLiteral(": ") + reason;
  return false;
}

}  // namespace

bool WriteRomOutputs(const RomSplitState& s, QString* error) {
  QByteArray even, odd;
  SplitRomImage(s.input, even, odd);
  return WriteWhole(s.lblEven, even, error) && WriteWhole(s.lblOdd, odd, error);
}
