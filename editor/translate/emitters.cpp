/*
 * Turns contacts, stack operations and outputs into instruction-list text. The emitters build a
 * line and pass it to Append, which stores it at intInstCount and moves the count on, so the order
 * of calls is the order of the program. ContactLine and AppInstructionLine build text without
 * storing it. A full list is reported through blnParseError and not by a return value, so callers
 * have to look there before going on.
 */
#include "editor/translate/emitters.h"

#include <QStringList>
#include <algorithm>
#include <cstring>
#include <utility>

#include "editor/core/editor.h"
#include "editor/core/comparecontact.h"
#include "editor/core/ladder.h"
#include "editor/translate/errors.h"
#include "editor/translate/translatestate.h"

namespace {

// Both widths put the first operand at index 7: application instructions pad to 6 and then add a
// separating blank.
constexpr int kMnemonicWidth = 7;
constexpr int kAppMnemonicWidth = 6;

// The mnemonic padded with blanks to its column width, then the operand
// (and, when given, a blank and the second operand): the line built in one
// piece (the translation writes one for nearly every step).
QString Padded(const char* mnemonic, const QString& operand, const QString* second = nullptr) {
  // A mnemonic longer than the column is kept whole, and its operand then follows without a blank.
  const auto n = static_cast<qsizetype>(std::strlen(mnemonic));
  const qsizetype width = std::max<qsizetype>(n, kMnemonicWidth);
  // The string starts out as all blanks, so the padding and the separator need no writing. OUT
  // with T0 and K10 takes 7 + 2 + 1 + 3 = 13 characters.
  QString line(width + operand.size() + (second ? 1 + second->size() : 0), u' ');
  QChar* out = line.data();
  for (qsizetype i = 0; i < n; ++i) out[i] = QLatin1Char(mnemonic[i]);
  out = std::copy(operand.cbegin(), operand.cend(), out + width);
  if (second) std::copy(second->cbegin(), second->cend(), out + 1);
  return line;
}

// Appends one line; a program with more lines than strILLines holds is too
// big to translate.
void Append(Editor& ed, QString line) {
  TranslateState& t = ed.translate;
  // The count is also the index of the next free line; when the list is full, the line is dropped
  // and the count stays.
  if (t.intInstCount < 0 || t.intInstCount >= static_cast<int>(ed.prog.strILLines.size())) {
    RaiseTooBig(ed, 10, t.intNetStartRow);
    return;
  }
  ed.prog.strILLines[t.intInstCount] = std::move(line);
  ++t.intInstCount;
}

// Any prefix other than LD and AND is taken as OR. The closed contact drops the D of AND, giving
// ANI, which is why the names are listed and not joined from parts.
const char* ContactMnemonic(const QString& prefix, int16_t kind) {
  const bool ld = prefix == u"LD", andPrefix = prefix == u"AND";
  switch (kind) {
    case 'A': return ld ? "LD" : andPrefix ? "AND" : "OR";
    case 'B': return ld ? "LDI" : andPrefix ? "ANI" : "ORI";
    case 'P': return ld ? "LDP" : andPrefix ? "ANDP" : "ORP";
    case 'F': return ld ? "LDF" : andPrefix ? "ANDF" : "ORF";
    default: return nullptr;
  }
}

// A null line marks a kind without a mnemonic, and nothing is appended for it.
void EmitContact(Editor& ed, const QString& prefix, int16_t kind, const QString& operand) {
  QString line = ContactLine(prefix, kind, operand);
  if (!line.isNull()) Append(ed, std::move(line));
}

}  // namespace

QString ContactLine(const QString& prefix, int16_t kind, const QString& operand) {
  if (kind == 134) return CompareMnemonic(prefix, operand);
  const char* mnemonic = ContactMnemonic(prefix, kind);
  if (!mnemonic) return QString();
  return Padded(mnemonic, operand);
}

// MOV K1 D0 becomes MOV, four blanks, then K1 D0. The split keeps empty words, so doubled blanks
// between operands survive.
QString AppInstructionLine(const QString& text) {
  const QStringList words = text.split(u' ');
  QString line = words.value(0).leftJustified(kAppMnemonicWidth, u' ');
  for (qsizetype i = 1; i < words.size(); ++i) line += u' ' + words[i];
  return line;
}

void EmitLD(Editor& ed, int16_t kind, const QString& operand) { EmitContact(ed, QStringLiteral("LD"), kind, operand); }
void EmitAND(Editor& ed, int16_t kind, const QString& operand) { EmitContact(ed, QStringLiteral("AND"), kind, operand); }
void EmitOR(Editor& ed, int16_t kind, const QString& operand) { EmitContact(ed, QStringLiteral("OR"), kind, operand); }
void EmitSTL(Editor& ed, const QString& operand) { Append(ed, Padded("STL", operand)); }
void EmitINV(Editor& ed) { Append(ed, QStringLiteral("INV")); }
void EmitANB(Editor& ed) { Append(ed, QStringLiteral("ANB")); }
void EmitORB(Editor& ed) { Append(ed, QStringLiteral("ORB")); }
void EmitMPS(Editor& ed) { Append(ed, QStringLiteral("MPS")); }
void EmitMRD(Editor& ed) { Append(ed, QStringLiteral("MRD")); }
void EmitMPP(Editor& ed) { Append(ed, QStringLiteral("MPP")); }

// An application instruction carries its operands inside the second text, so operand is not used
// for it.
void EmitOutput(Editor& ed, int16_t kind, const QString& second, const QString& operand) {
  if (kind == 'O') {
    EmitOUT(ed, operand, second);
  } else if (kind == 'U') {
    if (second == u"SET") EmitSET(ed, operand);
    else if (second == u"RST") EmitRST(ed, operand);
    else if (second == u"PLS") EmitPLS(ed, operand);
    else if (second == u"PLF") EmitPLF(ed, operand);
    else if (second == u"CMT") EmitCMT(ed, operand);
    else EmitAppInstruction(ed, second);
  }
}

// The second text is passed even when empty, and its separator stays: Y0 alone gives 7 + 2 + 1 =
// 10 characters.
void EmitOUT(Editor& ed, const QString& operand, const QString& second) {
  Append(ed, Padded("OUT", operand, &second));
}
void EmitSET(Editor& ed, const QString& operand) { Append(ed, Padded("SET", operand)); }
void EmitRST(Editor& ed, const QString& operand) { Append(ed, Padded("RST", operand)); }
void EmitPLS(Editor& ed, const QString& operand) { Append(ed, Padded("PLS", operand)); }
void EmitPLF(Editor& ed, const QString& operand) { Append(ed, Padded("PLF", operand)); }
void EmitCMT(Editor& ed, const QString& operand) { Append(ed, Padded("CMT", operand)); }
void EmitAppInstruction(Editor& ed, const QString& text) { Append(ed, AppInstructionLine(text)); }
