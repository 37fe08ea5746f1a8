// The largest program of the cross reference benchmarks: every row of the
// grid used, ten contacts and an output a row, three of four outputs a box
// of three operands (121,422 list entries), and a nickname and a
// comment for every device of the model.
#pragma once

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/instructions/tables.h"

inline void FillLargestProgram(Editor& ed) {
  ed.model.lngPlcType = kModelKY2;
  SetPlcType(ed, kModelKY2);
  BuildInstructionTables(ed);
  ed.doc.strFileState = QStringLiteral("New");
  for (int r = 0; r < kLadderRowLimit; ++r) {
    for (int c = 0; c < kLadderColumns; ++c) {
      typLadderCell& cell = ed.ladder.udtContactCells[c][r];
      cell.code = 'A';
      cell.component = (c % 2 ? QStringLiteral("M") : QStringLiteral("X")) +
                        QString::number(c % 2 ? (r * 10 + c) % 2000 : (r + c) % 64, c % 2 ? 10 : 8);
    }
    typLadderRow& o = ed.ladder.udtOcfCells[r];
    if (r % 4 == 0) {
      o.code = 'O';
      o.operand = QStringLiteral("Y") + QString::number(r % 64, 8);
    } else {
      o.code = 'U';
      o.instruction = QStringLiteral("ADD D%1 D%2 D%3").arg(r % 500).arg((r + 1) % 500).arg((r * 7) % 4000);
    }
  }
  ed.ladder.intLadderLength = kLadderRowLimit + 1;
  auto fill = [](CompTable& t, const QString& prefix) {
    for (size_t i = 0; i < t.size(); ++i) {
      t[i].nickname = prefix + QString::number(i);
      t[i].comment = QStringLiteral("Comment of ") + prefix + QString::number(i);
    }
  };
  DeviceDbState& d = ed.devices;
  fill(d.udtCompX, QStringLiteral("In"));
  fill(d.udtCompY, QStringLiteral("Out"));
  for (const CompSegmentDef& s : kCompSegments) fill(s.TableIn(d), QString::fromLatin1(s.letter) + QStringLiteral("dev"));
  fill(d.udtCompP, QStringLiteral("Ptr"));
}
