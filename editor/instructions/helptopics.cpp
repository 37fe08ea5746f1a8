/*
 * Builds the instruction help as HTML by filling the instruction tables once per model and
 * regrouping the result by help context. InstructionHelpTopics collects one Offer for each model
 * and function number that has a mnemonic, and the offers that share a context become one section
 * through Topic. Forms, operands and constants in a section come from its first offer, the model
 * list from all of them. RangesTopic adds the device table last, under the anchor that each
 * section links to.
 */
#include "editor/instructions/helptopics.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <vector>

#include "editor/core/plcmodel.h"
#include "editor/instructions/helptopic.h"
#include "editor/instructions/operandkinds.h"
#include "editor/instructions/tables.h"

namespace {

struct ModelEntry {
  int32_t code;
  const char* name;
};

// The models in the order the help names them.
const ModelEntry kModels[] = {
    {kModelKY0, "KY0"}, {kModelKY1, "KY1"}, {kModelKY2, "KY2"}, {kModelKW, "KW"}, {kModelR, "R"}};

// What one model's tables say of one function number.
struct Offer {
  // Points into kModels, which lives as long as the program, so offers can be copied freely.
  const ModelEntry* model = nullptr;
  QString mnemonic;
  QStringList forms;
  // Slot 1 is at index 0.
  QStringList operands;  // per slot, the classes it accepts
};

// Mnemonics such as LD<> contain characters that HTML would otherwise read as the start of a tag.
QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

// The classes an operand kind accepts, in the catalogue's order.
QString AcceptedClasses(const typOperandTypes& t) {
  // Pointers to members let one loop test all the flags; the order of this array is the order of
  // the output.
  const std::pair<int16_t typOperandTypes::*, const char*> flags[] = {
      {&typOperandTypes::X, "X"},     {&typOperandTypes::Y, "Y"},     {&typOperandTypes::M, "M"},
      {&typOperandTypes::S, "S"},     {&typOperandTypes::KnX, "KnX"}, {&typOperandTypes::KnY, "KnY"},
      {&typOperandTypes::KnM, "KnM"}, {&typOperandTypes::KnS, "KnS"}, {&typOperandTypes::T, "T"},
      {&typOperandTypes::C, "C"},     {&typOperandTypes::D, "D"},     {&typOperandTypes::V, "V"},
      {&typOperandTypes::Z, "Z"},     {&typOperandTypes::K, "K"},     {&typOperandTypes::H, "H"},
      {&typOperandTypes::P, "P"},     {&typOperandTypes::I, "I"},     {&typOperandTypes::N, "N"},
  };
  QStringList out;
  for (const auto& [flag, name] : flags)
    if (t.*flag != 0) out << QString::fromLatin1(name);
  // Added last and without a comma of its own, so it stays one entry when ConstantRanges splits
  // the text.
  if (t.Indexed != 0) out << QStringLiteral("indexed by V or Z");
  // ConstantRanges splits at this same separator; change both together.
  return out.join(QStringLiteral(", "));
}

// Reads what one model's filled tables hold for fn, which must be a valid index below
// kFunctionCount.
Offer OfferOf(const ModelEntry& model, const InstructionTables& t, const FunTextTable& mnemonics, int fn) {
  Offer o;
  o.model = &model;
  o.mnemonic = mnemonics[size_t(fn)];
  for (const FunTextTable* forms : {&t.strFunMnem16, &t.strFunMnem32, &t.strFunMnemP, &t.strFunMnem32P}) {
    const QString& f = (*forms)[size_t(fn)];
    // Skips forms the instruction lacks and texts already listed.
    if (!f.isEmpty() && !o.forms.contains(f)) o.forms << f;
  }
  // The loop does not read the special forms, so an instruction that has nothing else, such as
  // FEND, is listed under its mnemonic.
  if (o.forms.isEmpty()) o.forms << o.mnemonic;
  // Keeps the slot loop within the slots the operand table has, whatever count is stored.
  const int count = std::clamp<int>(t.intFunOperandCount[size_t(fn)], 0, kFunctionSlots);
  for (int slot = 1; slot <= count; ++slot)
    o.operands << AcceptedClasses(OperandTypeOf(t.udtOperandTypes, FunOperandKind(t.intFunOperandKind, fn, slot)));
  return o;
}

// Constants a 16-bit and a 32-bit form take.
QString ConstantRanges(const Offer& o) {
  // The list is split and compared entry by entry because a plain text search for "K" would also
  // hit "KnX".
  bool k = false, h = false;
  for (const QString& accepts : o.operands) {
    const QStringList classes = accepts.split(QStringLiteral(", "));
    k = k || classes.contains(QStringLiteral("K"));
    h = h || classes.contains(QStringLiteral("H"));
  }
  QStringList parts;
  if (k) parts << QStringLiteral("K -32768 to 32767 (32-bit forms: K -2147483648 to 2147483647)");
  if (h) parts << QStringLiteral("H 0 to FFFF (32-bit forms: H 0 to FFFFFFFF)");
  return parts.join(QStringLiteral("; "));
}

// Needs at least one offer. They arrive in kModels order, so the first is the earliest model that
// has the instruction.
QString Topic(int context, int fn, const std::vector<Offer>& offers) {
  const Offer& first = offers.front();
  QStringList models;
  for (const Offer& o : offers) models << QString::fromLatin1(o.model->name);
  // The first arg call puts in anchor and mnemonic in one pass, so a percent sign in either is not
  // taken for a marker; the second fills %3.
  QString html = QStringLiteral("<h3 id=\"%1\">%2 (function %3)</h3>\n")
                     .arg(HelpTopicAnchor(context), Escaped(first.mnemonic))
                     .arg(fn);
  html += QStringLiteral("<p>Forms: %1. Models: %2.</p>\n")
              .arg(Escaped(first.forms.join(QStringLiteral(", "))), models.join(QStringLiteral(", ")));
  if (!first.operands.isEmpty()) {
    html += QStringLiteral("<table>\n<tr><th>Operand</th><th>Accepts</th></tr>\n");
    for (int i = 0; i < first.operands.size(); ++i)
      html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n").arg(i + 1).arg(Escaped(first.operands[i]));
    html += QStringLiteral("</table>\n");
  } else {
    html += QStringLiteral("<p>No operands.</p>\n");
  }
  const QString constants = ConstantRanges(first);
  if (!constants.isEmpty()) html += QStringLiteral("<p>Constants: %1.</p>\n").arg(Escaped(constants));
  html += QStringLiteral("<p>Device numbers: see <a href=\"#ranges\">Device ranges by model</a>.</p>\n");
  return html;
}

QString RangesTopic() {
  QString html = QStringLiteral("<h3 id=\"ranges\">Device ranges by model</h3>\n<table>\n"
                                "<tr><th>Model</th><th>X</th><th>Y</th><th>M</th><th>S</th><th>T</th><th>C</th>"
                                "<th>D</th></tr>\n");
  for (const ModelEntry& m : kModels) {
    const DeviceRanges r = DeviceRangesFor(m.code, 0);
    // X and Y are numbered in octal: a highest number of 127 is printed as 177. Each later arg
    // fills the lowest marker left, so the calls must stay in the order M, S, T, C, D.
    html += QStringLiteral("<tr><td>%1</td><td>X0-X%2</td><td>Y0-Y%3</td><td>M0-M%4</td><td>S0-S%5</td>"
                           "<td>T0-T%6</td><td>C0-C%7</td><td>D0-D%8</td></tr>\n")
                .arg(QString::fromLatin1(m.name), QString::number(r.intMaxX, 8), QString::number(r.intMaxY, 8))
                .arg(r.intLastM())
                .arg(r.intLastS())
                .arg(r.intLastT())
                .arg(r.intLastC())
                .arg(r.intLastD());
  }
  return html + QStringLiteral("</table>\n");
}

}  // namespace

QString HelpTopicAnchor(int context) { return QStringLiteral("topic%1").arg(context); }

QString InstructionHelpTopics() {
  // Every model's tables, with every optional instruction group switched on.
  std::map<int, std::vector<Offer>> topics;  // by context number
  // The function number behind each context. PLSY (57) has context 2057 on KY1 and 1057 on the
  // other models, so one instruction can have two sections.
  std::map<int, int> functionOf;
  for (const ModelEntry& m : kModels) {
    InstructionModel model;
    model.lngPlcType = m.code;
    model.blnFloatInstr = true;
    model.blnCompareContact = true;
    InstructionTables t;
    BuildInstructionTables(t, model);
    FunTextTable mnemonics;
    // KW has a filler of its own for the mnemonics.
    if (m.code == kModelKW)
      FillFunctionMnemonicsKW(mnemonics, model);
    else
      FillFunctionMnemonics(mnemonics, model);
    for (int fn = 0; fn < kFunctionCount; ++fn) {
      // An empty mnemonic means the model does not offer this number.
      if (mnemonics[size_t(fn)].isEmpty()) continue;
      const int context = HelpContextOfFunction(m.code, static_cast<int16_t>(fn));
      // The entry is created and filled in one step, so Topic never gets an empty list.
      topics[context].push_back(OfferOf(m, t, mnemonics, fn));
      functionOf[context] = fn;
    }
  }
  QString html;
  // The map iterates by ascending context, so the 2000 pages follow all the 1000 ones.
  for (const auto& [context, offers] : topics) html += Topic(context, functionOf[context], offers);
  return html + RangesTopic();
}
