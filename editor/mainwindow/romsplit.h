// The ROM image splitter's model: one 64 KB memory image becomes two 32 KB
// images, the bytes at even input addresses (".evn") and those at odd input
// addresses (".odd"), each reordered by rotating its 15-bit byte address
// left by one place. It works on files only and touches no project data.
#pragma once

#include <QByteArray>
#include <QString>

inline constexpr int kRomImageBytes = 65536;
inline constexpr int kRomHalfBytes = 32768;

struct RomSplitState {
  // The input image: FF (erased memory) until a file was read; a file
  // shorter than the image leaves FF past its end.
  QByteArray input = QByteArray(kRomImageBytes, static_cast<char>(0xFF));
  QString lblInputFileName;  // the input path; empty until a file was read
  QString lblEven;           // the two output paths
  QString lblOdd;
};

// The output paths of an input path: the path without its file suffix (the
// last dot of the file name and what follows; a name without a dot keeps
// all of it), followed by ".evn" and ".odd".
QString RomOutputPath(const QString& inputPath, const char* suffix);

// Reads the first 64 KB of the file into a fresh image and, only when the
// read succeeded, makes it the input and sets the three paths. On failure
// the state is left as it was and error holds the reason.
bool ReadRomInput(RomSplitState& s, const QString& path, QString* error);

// The two output images of an input image (which must hold 64 KB).
void SplitRomImage(const QByteArray& input, QByteArray& even, QByteArray& odd);

// Writes each output image in full over its path (a failed write leaves an
// existing file as it was). False, with the path and the reason in error,
// at the first file that could not be written.
bool WriteRomOutputs(const RomSplitState& s, QString* error);
