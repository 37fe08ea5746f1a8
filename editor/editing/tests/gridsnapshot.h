// Test helper: a snapshot of the ladder grid (every field of the first rows
// except the mark flags, and the ladder length) to compare before and after
// an edit, printed row by row when a comparison fails.
#pragma once

#include <ostream>
#include <vector>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"

// Every field of the rows 0..rows-1 except the mark flags, with the length.
struct GridSnapshot {
  std::vector<typLadderCell> cells;
  std::vector<typLadderRow> outs;
  int16_t length = 0;
  bool operator==(const GridSnapshot& o) const {
    if (length != o.length || cells.size() != o.cells.size() || outs.size() != o.outs.size()) return false;
    for (size_t i = 0; i < cells.size(); ++i) {
      const typLadderCell& a = cells[i];
      const typLadderCell& b = o.cells[i];
      if (a.code != b.code || a.upLink != b.upLink || a.downLink != b.downLink || a.component != b.component)
        return false;
    }
    for (size_t i = 0; i < outs.size(); ++i) {
      const typLadderRow& a = outs[i];
      const typLadderRow& b = o.outs[i];
      if (a.code != b.code || a.upLink != b.upLink || a.downLink != b.downLink || a.operand != b.operand ||
          a.instruction != b.instruction)
        return false;
    }
    return true;
  }
};

inline void PrintTo(const GridSnapshot& g, std::ostream* os) {
  const size_t rows = g.outs.size();
  *os << "length " << g.length;
  for (size_t r = 0; r < rows; ++r) {
    *os << "\n" << r << ":";
    for (size_t c = 0; c < static_cast<size_t>(kLadderColumns); ++c) {
      const typLadderCell& x = g.cells[r * kLadderColumns + c];
      *os << " " << x.code << "/" << x.upLink << x.downLink << "/" << x.component.toStdString();
    }
    const typLadderRow& o = g.outs[r];
    *os << " | " << o.code << "/" << o.upLink << o.downLink << "/" << o.operand.toStdString() << "/"
        << o.instruction.toStdString();
  }
}

inline GridSnapshot Snapshot(const Editor& ed, int rows) {
  GridSnapshot s;
  s.length = ed.ladder.intLadderLength;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kLadderColumns; ++c) s.cells.push_back(ed.ladder.udtContactCells[c][r]);
    s.outs.push_back(ed.ladder.udtOcfCells[r]);
  }
  return s;
}
