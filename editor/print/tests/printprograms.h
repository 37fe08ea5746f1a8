// The programs the printout is measured and tested on, built in the editor
// as a user would have drawn them (no file needed):
// - the light one: close to 16,384 steps in networks of one to three rows
//   with contacts, branches, compare contacts, timers, boxes and short net
//   comments;
// - the dense one: 7,200 rows (206 pages without nicknames), every contact
//   cell holding a contact, a compare contact or a line, with 200-character
//   net comments; more than 16K steps, so that its translation stops at the
//   limit and only the rows before it get step numbers.
#pragma once

#include <QString>
#include <memory>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/translate/translate.h"

namespace printprograms {

constexpr int kMaxSteps = 16384;

// A new program of the given file with nicknames for X0..X77, Y0 and D0.
inline std::unique_ptr<Editor> NamedProgram(const QString& file) {
  auto ed = MakeViewEditor();
  ed->doc.strFileState = QStringLiteral("New");
  ed->doc.strProjectFile = file;
  for (int i = 0; i < 64; ++i) SetNickname(*ed, QStringLiteral("X%1").arg(i, 0, 8), QStringLiteral("Input %1").arg(i));
  SetNickname(*ed, QStringLiteral("Y0"), QStringLiteral("MotorOn"));
  SetNickname(*ed, QStringLiteral("D0"), QStringLiteral("Counter"));
  return ed;
}

inline std::unique_ptr<Editor> LightProgram() {
  auto ed = NamedProgram(QStringLiteral("C:\\PLC\\LARGEST.PLC"));
  const char* const shapes[] = {
      "X0 X1 X2 /X3 P:X4 ~ (Y0)\nX5 - |.",
      "X6 ~ (T0 K100)",
      "T0 {>= D0 K10} ~ [MOV K10 D0]",
      "X7 X10 ~ (Y1)\n. |X11 ~ (Y2)",
      "M0 ~ [ADD D0 K1 D2]",
      "~ [CMT Conveyor section: start, stop and jam detection]",
      "X12 /X13 F:X14 ~ [SET M10]",
  };
  const int shapeSteps[] = {9, 4, 9, 7, 8, 2, 5};  // generous estimates
  int row = 0, steps = 0;
  for (int i = 0; steps < kMaxSteps - 40 && row < kLadderRowLimit - 4; ++i) {
    const int k = i % 7;
    row += DrawLadder(*ed, shapes[k], row);
    steps += shapeSteps[k];
  }
  ed->ladder.intLadderLength = static_cast<int16_t>(row + 1);
  ParseLadder(*ed);
  return ed;
}

// The rows of the dense program: every contact cell of a row holds a
// contact of each kind, a compare contact or a line; a net comment of 200
// characters comes before every sixtieth network (95 of them, within the
// program's 20K of net comments), the networks take one and two rows.
constexpr int kDenseRows = 7200;

inline std::unique_ptr<Editor> DenseProgram() {
  auto ed = NamedProgram(QStringLiteral("C:\\PLC\\DENSE.PLC"));
  QString comment;
  for (int station = 1; comment.size() < 200; ++station)
    comment += QStringLiteral("Station %1: clamp, lift, index and release the part; ").arg(station);
  comment.truncate(200);
  const QString shapes[] = {
      QStringLiteral("X0 /X1 P:X2 F:X3 X4 /X5 INV X6 /X7 - (Y0)"),
      QStringLiteral("{>= D0 K10} /X10 P:X11 {D<> D2 K5} (T0 K100)"),
      QStringLiteral("X12 X13 /X14 P:X15 F:X16 X17 /X20 X40 X21 X22 [MOV K10 D0]\n"
                     "|/X23 X24 X25 P:X26 F:X27 /X30 X31 X32 /X33 X34 |>"),
      QStringLiteral("F:X35 {< D4 K20} /X36 {D= D6 K0} [SET M10]"),
  };
  int row = 0;
  for (int i = 0; row < kDenseRows; ++i) {
    if (i % 60 == 0 && i / 60 < 100)
      row += DrawLadder(*ed, QStringLiteral("~ [CMT ") + comment + QStringLiteral("]"), row);
    row += DrawLadder(*ed, shapes[i % 4], row);
  }
  ed->ladder.intLadderLength = static_cast<int16_t>(row + 1);
  ParseLadder(*ed);
  return ed;
}

}  // namespace printprograms
