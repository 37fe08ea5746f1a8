// A fixture project for the ladder window, built through the core's grid:
// a comment row, a seal-in circuit with a branch, edge and step-ladder
// contacts, an inverter, a compare contact, a timer, a counter, SET and RST
// boxes, function boxes, parallel outputs, a jump-tag pair and nicknames,
// with the network table the step labels show.
#pragma once

#include "editor/ladderview/tests/viewfixture.h"

inline void BuildFixtureLadder(Editor& ed, ViewForward& fwd) {
  ed.model.blnCompareContact = true;
  PutOutput(ed, 0, 'U', QStringLiteral("Pump station: start and stop with seal-in"), QStringLiteral("CMT"));

  PutContact(ed, 0, 1, 'A', QStringLiteral("X0"));
  PutContact(ed, 1, 1, 'B', QStringLiteral("X1"));
  PutLines(ed, 2, 9, 1);
  PutOutput(ed, 1, 'O', QStringLiteral("Y0"), QString());
  PutContact(ed, 0, 2, 'A', QStringLiteral("Y0"));
  PutBranch(ed, 1, 1);

  PutContact(ed, 0, 3, 'A', QStringLiteral("X2"));
  PutContact(ed, 1, 3, 'P', QStringLiteral("X3"));
  PutLines(ed, 2, 9, 3);
  PutOutput(ed, 3, 'O', QStringLiteral("T0"), QStringLiteral("K50"));

  PutContact(ed, 0, 4, 'A', QStringLiteral("T0"));
  PutContact(ed, 1, 4, 'F', QStringLiteral("X4"));
  PutContact(ed, 2, 4, 'I', QString());
  PutLines(ed, 3, 9, 4);
  PutOutput(ed, 4, 'U', QStringLiteral("M0"), QStringLiteral("SET"));

  PutContact(ed, 0, 5, 'S', QStringLiteral("S20"));
  PutContact(ed, 1, 5, kCellCompareHead, QStringLiteral(">="));
  PutContact(ed, 2, 5, 183, QStringLiteral("D0"));
  PutContact(ed, 3, 5, 184, QStringLiteral("K100"));
  PutLines(ed, 4, 9, 5);
  PutOutput(ed, 5, 'O', QStringLiteral("Y1"), QString());

  PutContact(ed, 0, 6, 'A', QStringLiteral("M10"));
  PutLines(ed, 1, 9, 6);
  PutOutput(ed, 6, 'U', QString(), QStringLiteral("MOV K10 D0"));

  PutContact(ed, 0, 7, 'A', QStringLiteral("X5"));
  PutLines(ed, 1, 9, 7);
  PutOutput(ed, 7, 'U', QString(), QStringLiteral("ADD D0 D1 D2"));
  Out(ed, 7).downLink = 2;
  PutOutput(ed, 8, 'O', QStringLiteral("Y2"), QString());
  Out(ed, 8).upLink = 1;

  PutContact(ed, 0, 9, 'A', QStringLiteral("X6"));
  PutLines(ed, 1, 9, 9);
  PutOutput(ed, 9, 'J', QStringLiteral("0"), QString());
  PutContact(ed, 0, 10, 'J', QStringLiteral("0"));
  PutLines(ed, 1, 9, 10);
  PutOutput(ed, 10, 'O', QStringLiteral("C200"), QStringLiteral("D100"));

  PutContact(ed, 0, 11, 'A', QStringLiteral("X7"));
  PutLines(ed, 1, 9, 11);
  PutOutput(ed, 11, 'U', QStringLiteral("C200"), QStringLiteral("RST"));
  ed.ladder.intLadderLength = 13;

  SetNickname(ed, QStringLiteral("X0"), QStringLiteral("StartButton"));
  SetNickname(ed, QStringLiteral("X1"), QStringLiteral("StopButton"));
  SetNickname(ed, QStringLiteral("Y0"), QStringLiteral("PumpMotor"));
  SetNickname(ed, QStringLiteral("T0"), QStringLiteral("RunDelay"));
  SetNickname(ed, QStringLiteral("D0"), QStringLiteral("Speed"));
  SetNickname(ed, QStringLiteral("D100"), QStringLiteral("Preset"));
  SetNickname(ed, QStringLiteral("M0"), QStringLiteral("Running"));

  SetNetwork(ed, 0, 0, 1, 1);
  SetNetwork(ed, 1, 2, 8, 1);
  SetNetwork(ed, 3, 9, 13, 1);
  SetNetwork(ed, 4, 14, 18, 1);
  SetNetwork(ed, 5, 19, 24, 1);
  SetNetwork(ed, 6, 25, 29, 2);
  SetNetwork(ed, 7, 30, 41, 3);
  SetNetwork(ed, 9, 42, 50, 1);
  SetNetwork(ed, 11, 51, 53, 1);
}

// A full screen of elements for the repaint benchmark: every contact cell
// used, every output cell a coil, a timer, a box or a function box.
inline void BuildFullScreenLadder(Editor& ed, int rows) {
  static const char kCodes[] = {'A', 'B', 'P', 'F', 'A', 'H', 'B', 'I', 'A', 'H'};
  for (int r = 0; r < rows; ++r) {
    for (int k = 0; k < 10; ++k) {
      const char code = kCodes[(k + r) % 10];
      PutContact(ed, k, r, code, code == 'H' || code == 'I' ? QString() : QStringLiteral("X%1").arg(r * 10 + k, 0, 8));
      if (k > 0 && (r + k) % 4 == 0 && r + 1 < rows) PutBranch(ed, k, r);
    }
    switch (r % 4) {
      case 0: PutOutput(ed, r, 'O', QStringLiteral("Y%1").arg(r, 0, 8), QString()); break;
      case 1: PutOutput(ed, r, 'O', QStringLiteral("T%1").arg(r), QStringLiteral("K%1").arg(r * 10)); break;
      case 2: PutOutput(ed, r, 'U', QStringLiteral("M%1").arg(r), QStringLiteral("SET")); break;
      default: PutOutput(ed, r, 'U', QString(), QStringLiteral("ADD D%1 D%2 D%3").arg(r).arg(r + 1).arg(r + 2)); break;
    }
    SetNickname(ed, QStringLiteral("X%1").arg(r * 10, 0, 8), QStringLiteral("Nickname%1").arg(r));
  }
  ed.ladder.intLadderLength = static_cast<int16_t>(rows + 1);
}
