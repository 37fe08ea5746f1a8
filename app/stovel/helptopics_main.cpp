// Writes the program's HTML help: the help text of app/stovel with the
// topics of the application instructions, written from the instruction
// tables, in place of its marker line. Run by the build.
//   helptopics <template.html> <output.html>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <cstdio>

#include "editor/instructions/helptopics.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: helptopics <template.html> <output.html>\n");
    return 2;
  }
  QFile in(QString::fromLocal8Bit(argv[1]));
  if (!in.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "helptopics: cannot read %s\n", argv[1]);
    return 1;
  }
  QString html = QString::fromUtf8(in.readAll());
  const QString marker = QStringLiteral("<!-- instruction topics -->\n");
  if (!html.contains(marker)) {
    std::fprintf(stderr, "helptopics: %s has no marker line\n", argv[1]);
    return 1;
  }
  html.replace(marker, InstructionHelpTopics());
  QSaveFile out(QString::fromLocal8Bit(argv[2]));
  if (!out.open(QIODevice::WriteOnly) || out.write(html.toUtf8()) < 0 || !out.commit()) {
    std::fprintf(stderr, "helptopics: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
