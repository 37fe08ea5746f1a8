// Test helpers: switch the tables to a model the way a model change does.
#pragma once

#include <QString>
#include <QStringList>

#include "editor/instructions/tables.h"

struct Switches {
  bool floatInstr = true;
  bool compareContact = true;
  bool pid = true;
  bool dvit = true;
};

// The flags a model change derives from the switches.
inline InstructionModel ModelFor(int32_t code, Switches sw = {}) {
  InstructionModel m;
  m.lngPlcType = code;
  m.blnOptPID = sw.pid;
  m.blnOptDVIT = sw.dvit;
  if (code == kModelKY0 || code == kModelKY1 || code == kModelKY2) {
    m.blnFloatInstr = sw.floatInstr;
    m.blnCompareContact = sw.compareContact;
  } else if (code == kModelKW) {
    m.blnFloatInstr = false;
    m.blnCompareContact = sw.compareContact;
  } else {
    m.blnFloatInstr = false;
    m.blnCompareContact = false;
  }
  return m;
}

// strFunMnem first, then every other table.
inline void SwitchTo(InstructionTables& t, const InstructionModel& m) {
  if (m.lngPlcType == kModelKW)
    FillFunctionMnemonicsKW(t.strFunMnem, m);
  else
    FillFunctionMnemonics(t.strFunMnem, m);
  BuildInstructionTables(t, m);
}

inline int CountOffered(const InstructionTables& t) {
  int n = 0;
  for (const QString& s : t.strFunMnem)
    if (!s.isEmpty()) ++n;
  return n;
}

struct FoundName {
  int no = -1;
  QString cls;
};

// Looks a written name up as the readers do: the five form tables in order
// 16-bit, D, P, DP, special, each from number 0 upwards; first hit wins.
inline FoundName LookUpForm(const InstructionTables& t, const QString& name) {
  const struct {
    const FunTextTable* table;
    const char* cls;
  } order[] = {{&t.strFunMnem16, "WFUN"}, {&t.strFunMnem32, "DFUN"}, {&t.strFunMnemP, "PFUN"},
               {&t.strFunMnem32P, "DPFUN"}, {&t.strFunMnemM, "MFUN"}};
  for (const auto& o : order)
    for (int no = 0; no < kFunctionCount; ++no)
      if ((*o.table)[no] == name) return {no, QString::fromLatin1(o.cls)};
  return {};
}
