// Layouts of the printout kinds, their settings and the preview's zooms.
#include "editor/print/printsettings.h"

#include <QList>
#include <QPair>
#include <QString>
#include <algorithm>

#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/print/ladderprint.h"
#include "editor/print/printstate.h"
#include "editor/print/printtarget.h"
#include "platform/settings.h"
#include "platform/vb.h"

namespace {

// Moves margins, orientation and options of the printout kinds between the settings section and
// ed.print, and derives from them what the print dialog, the page drawing and the preview work
// with. ReadPrintSettings fills ed.print.kinds in millimetres, SavePrintSettings writes one kind
// back, and ConvertMargins turns the current kind's millimetres into drawing units. That
// conversion subtracts the printer's borders in lngPrnOffset*, so they must have been measured
// before it, by SetMarginLimits or GetPrinterOffsets. The last functions run the pages of a list
// printout in the chosen order and work out the preview's zooms.
const QString kSection = QStringLiteral("Print");

// kKinds is indexed by the kind itself, so entry 0 is a filler. The four defaults run left, top,
// right, bottom, the order also used by kSides, KindLayout::mm and KindUnits; a change in one of
// them alone would mix up the sides.
struct KindKeys {
  const char* prefix;
  std::array<int16_t, 4> mm;
  int16_t orientation;
};
// Settings prefix and defaults of kinds 1 to 5.
const std::array<KindKeys, 6> kKinds = {{
    {"", {0, 0, 0, 0}, 1},
    {"PL_", {20, 20, 20, 20}, 1},
    {"PT_", {20, 20, 0, 0}, 1},
    {"Info_", {20, 20, 0, 20}, 2},
    {"Ref_", {20, 20, 0, 20}, 1},
    {"SFC_", {20, 20, 20, 20}, 1},
}};
// These are stored key names, so the spelling of the last one must stay, or saved bottom margins
// are no longer found.
const char* const kSides[4] = {"Left", "Top", "Right", "Buttom"};

// Kind 4 with "Left" gives "Ref_Left". The kind is not checked here and must be an index of
// kKinds.
QString Key(int16_t kind, const char* name) {
  return QString::fromLatin1(kKinds[size_t(kind)].prefix) + QString::fromLatin1(name);
}

// A stored 16-bit decimal value, or the default when missing or unreadable.
int16_t Read16(const QString& key, int16_t fallback) {
  // A number that does not fit 16 bits counts as unreadable and gives the default; it is not
  // clamped.
  bool ok = false;
  const int v = settings::GetSetting(ProgramTitle(), kSection, key, QString::number(fallback)).trimmed().toInt(&ok);
  if (!ok || v < -32768 || v > 32767) return fallback;
  return static_cast<int16_t>(v);
}

// A millimetre counts as 56.7 twips and a drawing unit as 15. For 20 mm and a border of 240 twips,
// (1134 - 240) / 15 = 59.6 becomes 60; a margin narrower than the border comes out negative.
int16_t Units(double millimetres, double offsetTwips) {
  return static_cast<int16_t>(
      std::clamp<double>(vb::RoundHalfEven((millimetres * 56.7 - offsetTwips) / 15.0), -32768, 32767));
}

// The pointers for an unknown kind are null, so a caller has to check the kind before it writes
// through them, as ConvertMargins does.
std::array<int16_t*, 4> KindUnits(PrintState& p, int16_t kind) {
  switch (kind) {
    case kPrintLadder: return {&p.intPL_Left, &p.intPL_Top, &p.intPL_Right, &p.intPL_Buttom};
    case kPrintTitle: return {&p.intPT_Left, &p.intPT_Top, &p.intPT_Right, &p.intPT_Buttom};
    case kPrintResources: return {&p.intInfo_Left, &p.intInfo_Top, &p.intInfo_Right, &p.intInfo_Buttom};
    case kPrintCrossRef: return {&p.intRef_Left, &p.intRef_Top, &p.intRef_Right, &p.intRef_Buttom};
    case kPrintSfc: return {&p.intSFC_Left, &p.intSFC_Top, &p.intSFC_Right, &p.intSFC_Buttom};
    default: return {nullptr, nullptr, nullptr, nullptr};
  }
}

}  // namespace

void ReadPrintSettings(Editor& ed) {
  PrintState& p = ed.print;
  for (int16_t kind = kPrintLadder; kind <= kPrintSfc; ++kind) {
    PrintState::KindLayout& k = p.kinds[size_t(kind)];
    for (int i = 0; i < 4; ++i) k.mm[size_t(i)] = Read16(Key(kind, kSides[i]), kKinds[size_t(kind)].mm[size_t(i)]);
    k.orientation = Read16(Key(kind, "Orientation"), kKinds[size_t(kind)].orientation);
    // Only 2 means landscape; whatever else was stored is read as portrait.
    if (k.orientation != 2) k.orientation = 1;
    k.changed = false;
  }
  p.intPL_MarginsMM = p.kinds[kPrintLadder].mm;
  p.intPL_Orientation = p.kinds[kPrintLadder].orientation;
  // The limits equal those of the dialog's rows box, so the box can show the value unchanged.
  p.intSFC_RowsPerPage = std::clamp<int16_t>(Read16(QStringLiteral("SFC_RowsPerPage"), 40), 20, 40);
  auto flag = [](const char* key, int16_t fallback) {
    return static_cast<int16_t>(Read16(QString::fromLatin1(key), fallback) != 0 ? 1 : 0);
  };
  p.dlg.chkPrint3D = flag("PL_Print3D", 0);
  p.dlg.chkPrintComment = flag("PrintComment", 0);
  p.dlg.chkCutNet = flag("CutNet", 1);
  p.dlg.chkReverseAll = flag("ReverseAll", 0);
  p.dlg.chkReverseOdd = flag("ReverseOdd", 0);
  p.dlg.chkReverseEven = flag("ReverseEven", 1);
}

bool SavePrintSettings(Editor& ed, int16_t kind, QString* why) {
  if (kind < kPrintLadder || kind > kPrintSfc) return true;
  PrintState& p = ed.print;
  const PrintState::KindLayout& k = p.kinds[size_t(kind)];
  if (!k.changed) return true;
  QList<QPair<QString, QString>> values;
  for (int i = 0; i < 4; ++i) values.append({Key(kind, kSides[i]), QString::number(k.mm[size_t(i)])});
  values.append({Key(kind, "Orientation"), QString::number(k.orientation)});
  if (kind == kPrintLadder) {
    values.append({QStringLiteral("PL_Print3D"), QString::number(p.dlg.chkPrint3D != 0 ? 1 : 0)});
    values.append({QStringLiteral("PrintComment"), QString::number(p.dlg.chkPrintComment != 0 ? 1 : 0)});
    values.append({QStringLiteral("CutNet"), QString::number(p.dlg.chkCutNet != 0 ? 1 : 0)});
  }
  if (kind == kPrintSfc) values.append({QStringLiteral("SFC_RowsPerPage"), QString::number(p.intSFC_RowsPerPage)});
  return settings::SaveSettings(ProgramTitle(), kSection, values, why);
}

bool SaveReverseSettings(Editor& ed, QString* why) {
  const PrintDialogOptions& o = ed.print.dlg;
  return settings::SaveSettings(ProgramTitle(), kSection,
                                {{QStringLiteral("ReverseAll"), QString::number(o.chkReverseAll != 0 ? 1 : 0)},
                                 {QStringLiteral("ReverseOdd"), QString::number(o.chkReverseOdd != 0 ? 1 : 0)},
                                 {QStringLiteral("ReverseEven"), QString::number(o.chkReverseEven != 0 ? 1 : 0)}},
                                why);
}

void ConvertMargins(Editor& ed) {
  PrintState& p = ed.print;
  const int16_t kind = p.intPrintKind;
  if (kind < kPrintLadder || kind > kPrintSfc) return;
  const std::array<int16_t, 4>& mm = p.kinds[size_t(kind)].mm;
  if (kind == kPrintLadder) {
    p.intPL_MarginsMM = mm;
    ConvertLadderMargins(ed);
    return;
  }
  const double offsets[4] = {double(p.lngPrnOffsetLR[0]), double(p.lngPrnOffsetTop), double(p.lngPrnOffsetLR[1]),
                             double(p.lngPrnOffsetBottom)};
  const std::array<int16_t*, 4> out = KindUnits(p, kind);
  for (int i = 0; i < 4; ++i) *out[size_t(i)] = Units(mm[size_t(i)], offsets[i]);
}

MarginLimits SetMarginLimits(Editor& ed, PrintTarget& printer) {
  PrintState& p = ed.print;
  PrintRunState& run = ed.printRun;
  // GetPrinterOffsets measures the surface that objPrintTarget points at, so the given printer
  // stands in for the call and the former target, which may be null, is put back.
  PrintTarget* keep = run.objPrintTarget;
  run.objPrintTarget = &printer;
  GetPrinterOffsets(ed);
  run.objPrintTarget = keep;
  MarginLimits l;
  const int32_t offsets[4] = {p.lngPrnOffsetLR[0], p.lngPrnOffsetTop, p.lngPrnOffsetLR[1], p.lngPrnOffsetBottom};
  const int32_t width = static_cast<int32_t>(printer.PaperWidth());
  const int32_t height = static_cast<int32_t>(printer.PaperHeight());
  for (int i = 0; i < 4; ++i) {
    // Rounded up to whole millimetres of 57 twips, so the limit never falls inside the border: 240
    // twips give 296 / 57 = 5.
    l.min[size_t(i)] = (std::max<int32_t>(offsets[i], 0) + 56) / 57;
    l.max[size_t(i)] = ((i % 2 == 0 ? width : height) / 57) / 3;
    // On very small paper a third of the sheet can be less than the border; raising the maximum
    // keeps the range from turning inside out.
    l.max[size_t(i)] = std::max(l.max[size_t(i)], l.min[size_t(i)]);
  }
  return l;
}

std::vector<int16_t> PrintPageRange(Editor& ed, int16_t from, int16_t to, int16_t n,
                                    const std::function<bool(int16_t)>& printOne) {
  PrintState& p = ed.print;
  PrintRunState& run = ed.printRun;
  std::vector<int16_t> printed;
  PrintTarget* t = run.objPrintTarget;
  if (!t) return printed;
  if (to > n) to = n;
  const int16_t choice = std::clamp<int16_t>(p.dlg.optEvnOdd, 0, 2);
  const int16_t reverse = choice == 0 ? p.dlg.chkReverseAll : choice == 1 ? p.dlg.chkReverseOdd : p.dlg.chkReverseEven;
  // Page numbers below 1 are no pages of the printout.
  const PageSequence s = LadderPageSequence(std::max<int16_t>(from, 1), to, choice, reverse != 0);
  // With pages 1 to 5, the odd run fills three sheets and the even run two, so the empty page
  // makes both stacks equally high. In reverse order it has to come out first.
  const bool emptyPage = choice == 2 && to % 2 != 0;
  if (emptyPage && reverse != 0) t->NewPage();
  for (int16_t page : s.pages) {
    // A cancelled page gets no page break and is not listed as printed, and the closing empty page
    // is dropped too.
    if (!printOne(page)) return printed;
    printed.push_back(page);
    t->NewPage();
  }
  if (emptyPage && reverse == 0) t->NewPage();
  return printed;
}

float FitLadderNormalZoom(float baseTwips) {
  float zoom = 0.45f;
  // Base 15 gives 6.75 twips and keeps 0.45; base 6 would give 2.7, so the zoom rises to 0.633. A
  // base of 0 keeps 0.45 and avoids the division.
  if (zoom * baseTwips < 3.8f && baseTwips > 0) zoom = std::min(3.8f / baseTwips, 1.0f);
  return zoom;
}

float FitSfcZoom(float zoom, float baseTwips, float& twips) {
  twips = zoom * baseTwips;
  // Zoom 0.45 on base 5 gives 2.25, so twips becomes 2.51 and the zoom 0.502. There is no upper
  // limit here: base 2 gives a zoom of 1.255.
  if (twips < 2.51f && baseTwips > 0) {
    twips = 2.51f;
    zoom = 2.51f / baseTwips;
  }
  return zoom;
}

bool LadderTooSmallToPreview(float twips) { return twips < 3.8f; }
