// Blocks of the simulated PLC's memory whose values move on, as a running
// PLC's do: every byte holds its block's mark in the high nibble and the
// values' generation in the low one, so a block that shows another block's
// bytes, or bytes of two replies, is seen at once.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/monitor/monitorstate.h"
#include "tools/plcsim/fixture.h"

struct LiveBlocks {
  struct Block {
    int16_t addr;
    uint8_t mark;
  };
  std::vector<Block> blocks;
  int16_t count = 16;
  int generation = 0;
  bool poked = true;  // every change reached the simulated PLC

  // The PLC's next values.
  void MoveOn(plcsim::Fixture& sim) {
    ++generation;
    for (const Block& b : blocks)
      poked = sim.Poke(b.addr, QByteArray(count, char(b.mark | (generation & 0x0F)))) && poked;
  }
  // The monitor's read plan: the blocks in order, then the end of the list.
  void Plan(Editor& ed) const {
    auto& plan = ed.monitor.udtMonBlocks;
    for (size_t i = 0; i < blocks.size(); ++i) plan[i] = {blocks[i].addr, count};
    plan[blocks.size()] = typMonBlock{};
  }
  // Empty when every block of the monitor image holds bytes of its own and
  // of one reply; else the first block that does not.
  QString Wrong(const Editor& ed) const {
    const auto& image = ed.link.bytPlcImage;
    for (const Block& b : blocks) {
      const uint8_t first = image[size_t(b.addr)];
      bool same = (first & 0xF0) == b.mark;
      for (int i = 1; i < count; ++i) same = same && image[size_t(b.addr + i)] == first;
      if (!same) return QStringLiteral("block at %1 shows %2").arg(b.addr).arg(first, 2, 16, QLatin1Char('0'));
    }
    return QString();
  }
  // The data field of a read of each block, in plan order, each twice.
  QStringList EachReadTwice() const {
    QStringList out;
    for (const Block& b : blocks) {
      const QString data =
          QStringLiteral("%1%2").arg(b.addr, 4, 16, QLatin1Char('0')).arg(count, 2, 16, QLatin1Char('0')).toUpper();
      out << data << data;
    }
    return out;
  }
};
