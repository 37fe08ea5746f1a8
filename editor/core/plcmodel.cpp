#include "plcmodel.h"

#include <initializer_list>

#include "editor/core/asmstate.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/operands.h"
#include "editor/core/options.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "platform/messagebox.h"
#include "platform/vb.h"

DeviceSegment DeviceRanges::Seg(QChar letter, int i) const {
  const CompSegmentDef* s = i >= 0 ? FindCompSegment(letter, i) : nullptr;
  return s ? s->In(*this) : DeviceSegment{};
}

namespace {

// The values shared by the KY models and the R series.
DeviceRanges KyAndRRanges() {
  DeviceRanges r;
  r.intLastM = 5119;
  r.intBaseM0 = 0, r.intMaxM0 = 1999;
  r.intBaseM1 = 2000, r.intMaxM1 = 1999;
  r.intBaseM2 = 4000, r.intMaxM2 = 1119;
  r.intBaseMSpecial = 9000, r.intMaxMSpecial = 255;
  r.intLastS = 999;
  r.intBaseS0 = 0, r.intMaxS0 = 9;
  r.intBaseS1 = 10, r.intMaxS1 = 489;
  r.intBaseS2 = 500, r.intMaxS2 = 399;
  r.intBaseS3 = 900, r.intMaxS3 = 99;
  r.intLastT = 255;
  r.intBaseT0 = 0, r.intMaxT0 = 199;
  r.intBaseT1 = 200, r.intMaxT1 = 45;
  r.intBaseT2 = 246, r.intMaxT2 = 3;
  r.intBaseT3 = 250, r.intMaxT3 = 5;
  r.intLastC = 255;
  r.intBaseC0 = 0, r.intMaxC0 = 99;
  r.intBaseC1 = 100, r.intMaxC1 = 99;
  r.intBaseC2 = 200, r.intMaxC2 = 19;
  r.intBaseC3 = 220, r.intMaxC3 = 14;
  r.intBaseC4 = 235, r.intMaxC4 = 20;
  r.intLastD = 8191;
  r.intBaseD0 = 0, r.intMaxD0 = 6999;
  r.intBaseD1 = 7000, r.intMaxD1 = 511;
  r.intBaseD2 = 7512, r.intMaxD2 = 679;
  r.intBaseDSpecial = 9000, r.intMaxDSpecial = 255;
  r.intMaxV = 7, r.intMaxZ = 7, r.intMaxP = 255, r.intMaxN = 7;
  r.intMaxIX = 5, r.intMaxIT = 2, r.intMaxIC = 5;
  r.intBaseR = 1000, r.intLastR = 6999;
  r.intMaxFrBlock = 14;
  return r;
}

DeviceRanges KwRanges(int16_t timerSplit) {
  DeviceRanges r;
  r.intMaxX = 63, r.intMaxY = 63;
  r.intLastM = 511;
  r.intBaseM0 = 0, r.intMaxM0 = 383;
  r.intBaseM1 = 384, r.intMaxM1 = 127;
  r.intBaseMSpecial = 9000, r.intMaxMSpecial = 254;
  r.intLastS = 127;
  r.intBaseS0 = 0, r.intMaxS0 = 9;
  r.intBaseS1 = 10, r.intMaxS1 = 117;
  r.intBaseS2 = 0, r.intMaxS2 = 127;  // the second table over S0..S127
  r.intLastT = 63;
  r.intBaseT0 = 0;
  if (timerSplit != 0) {
    r.intMaxT0 = 31;
    r.intBaseT1 = 32, r.intMaxT1 = 30;
  } else {
    r.intMaxT0 = 62;
  }
  r.intBaseT2 = 63, r.intMaxT2 = 0;
  r.intLastC = 254;
  r.intBaseC0 = 0, r.intMaxC0 = 15;
  r.intBaseC1 = 16, r.intMaxC1 = 15;
  r.intBaseC4 = 235, r.intMaxC4 = 19;
  r.intLastD = 255;
  r.intBaseD0 = 0, r.intMaxD0 = 127;
  r.intBaseD1 = 128, r.intMaxD1 = 127;
  r.intBaseDSpecial = 9000, r.intMaxDSpecial = 255;
  r.intMaxV = 7, r.intMaxZ = 7, r.intMaxP = 63, r.intMaxN = 7;
  r.intMaxIX = 5, r.intMaxIT = 2, r.intMaxIC = 5;
  r.intBaseR = 1000, r.intLastR = 499;
  r.intMaxFrBlock = 1;
  return r;
}

bool IsKW(int32_t code) { return code == kModelKW; }

void SetName(CompTable& table, int n, const QString& name) {
  if (n >= 0 && n < static_cast<int>(table.size())) table[n].nickname = name;
}

}  // namespace

DeviceRanges DeviceRangesFor(int32_t code, int16_t timerSplit) {
  if (code == kModelKW) return KwRanges(timerSplit);
  DeviceRanges r = KyAndRRanges();
  switch (code) {
    case kModelKY0: r.intMaxX = r.intMaxY = 63; break;
    case kModelKY1: r.intMaxX = r.intMaxY = 127; break;
    case kModelKY2: r.intMaxX = r.intMaxY = 255; break;
    default:  // the R series and every other code
      r.intMaxX = r.intMaxY = 511;
      r.intBaseM1 = 2000, r.intMaxM1 = 3119;
      r.intBaseM2 = -1, r.intMaxM2 = -1;
      r.intBaseD1 = 7000, r.intMaxD1 = 1191;
      r.intBaseD2 = -1, r.intMaxD2 = -1;
      break;
  }
  return r;
}

QString ModelFilePrefix(int32_t code) {
  switch (code) {
    case kModelKY0: return QStringLiteral("KY0_");
    case kModelKY1: return QStringLiteral("KY1_");
    case kModelKY2: return QStringLiteral("KY2_");
    case kModelKW: return QStringLiteral("KW");
    default: return QStringLiteral("Rseries");
  }
}

void FillSpecialRelayNames(Editor& ed) {
  CompTable& t = ed.devices.udtCompMSpecial;
  for (auto& r : t) r.nickname.clear();
  const int32_t code = ed.model.lngPlcType;
  const bool kw = IsKW(code);
  const bool ky = IsKYModel(code);
  auto text = [&](int m) { SetName(t, m - 9000, GetResText(3000 + m - 9000)); };
  auto range = [&](int first, int last) {
    for (int m = first; m <= last; ++m) text(m);
  };
  auto prefixed = [&](int first, std::initializer_list<const char*> prefixes, int number) {
    int m = first;
    for (const char* p : prefixes) SetName(t, m++ - 9000, QString::fromLatin1(p) + GetResText(number));
  };

  range(9000, 9005);
  prefixed(9011, {"  10ms", " 100ms", " 1 Sec", " 1 Min"}, 3011);
  range(9018, 9022);
  text(9024);
  prefixed(9025, {"HSC ", "RAMP"}, 3025);
  if (!kw) prefixed(9027, {" PR "}, 3025);
  if (kw) text(9028);
  text(9029);
  range(9031, 9034);
  range(9039, 9040);
  range(9046, 9047);
  if (!kw) range(9048, 9049);
  prefixed(9050, {"I00X", "I10X", "I20X", "I30X", "I40X", "I50X", "I6XX", "I7XX", "I8XX"}, 3050);
  text(9059);
  if (code == kModelR) text(9060);
  text(9063);
  range(9066, 9068);
  if (!kw) range(9070, 9072);
  if (ky) range(9080, 9082);
  if (ky) range(9084, 9088);
  if (!kw) range(9100, 9101);
  range(9122, 9123);
  if (!kw) text(9124);
  text(9129);
  if (!kw) range(9130, 9133);
  if (code == kModelKY1) range(9140, 9152);
  text(9161);
  if (!kw) text(9162);
  if (!kw) text(9167);
  text(9168);
  if (!kw) range(9183, 9190);
  if (code == kModelKY1) range(9194, 9197);
  text(9199);

  auto counterDirections = [&](int first, int last) {
    for (int c = first; c <= last; ++c)
      SetName(t, c, QStringLiteral("  C") + QString::number(c) + QStringLiteral("  ") + GetResText(3200));
  };
  if (code == kModelR || ky) counterDirections(200, 255);
  if (kw) counterDirections(235, 254);
}

void FillSpecialRegisterNames(Editor& ed) {
  CompTable& t = ed.devices.udtCompDSpecial;
  for (auto& r : t) r.nickname.clear();
  const int32_t code = ed.model.lngPlcType;
  const bool kw = IsKW(code);
  const bool ky = IsKYModel(code);
  auto range = [&](int first, int last) {
    for (int d = first; d <= last; ++d) SetName(t, d - 9000, GetResText(6400 + d - 9000));
  };

  range(9000, 9004);
  range(9010, 9020);
  range(9039, 9047);
  if (!kw) range(9049, 9049);
  range(9063, 9063);
  range(9067, 9069);
  if (ky || kw) range(9080, 9080);
  if (ky) range(9081, 9084);
  if (!kw) range(9110, 9113);
  if (!kw) range(9121, 9123);
  if (ky) range(9124, 9125);
  range(9129, 9129);
  if (!kw) range(9130, 9135);
  range(9136, 9137);
  if (!kw) range(9140, 9143);
  if (code == kModelKY1) range(9144, 9152);
  if (ky) range(9172, 9172);
  if (!kw) range(9177, 9179);
  range(9180, 9195);
  if (!kw) range(9201, 9210);
  if (!kw) range(9212, 9218);
  if (code == kModelKY1) range(9224, 9233);
}

void FillSpecialRelayWritable(Editor& ed) {
  auto& w = ed.model.blnSpecialMWritable;
  w.fill(-1);
  auto ro = [&](int first, int last) {
    for (int m = first; m <= last; ++m) w[m - 9000] = 0;
  };
  ro(9000, 9005);
  ro(9011, 9014);
  for (int m : {9018, 9020, 9021, 9029, 9046, 9048, 9060, 9063, 9066, 9067, 9070, 9071, 9072, 9124, 9131, 9133,
                9149, 9150, 9151, 9152, 9162, 9196, 9197})
    ro(m, m);
  ro(9246, 9255);
}

void FillSpecialRegisterWritable(Editor& ed) {
  auto& w = ed.model.blnSpecialDWritable;
  w.fill(-1);
  auto ro = [&](int first, int last) {
    for (int d = first; d <= last; ++d) w[d - 9000] = 0;
  };
  ro(9001, 9004);
  ro(9010, 9012);
  ro(9040, 9049);
  for (int d : {9063, 9067, 9069, 9122, 9123}) ro(d, d);
  ro(9130, 9132);
}

namespace {

// The letter and number of a plain M or D text (the letter and one to four
// decimal digits), read in place; false for any other form.
bool PlainRelayOrRegister(const QString& text, QChar& letter, int& n) {
  const qsizetype size = text.size();
  if (size < 2 || size > 5 || (text[0] != u'M' && text[0] != u'D')) return false;
  n = 0;
  for (qsizetype i = 1; i < size; ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return false;
    n = n * 10 + (c - u'0');
  }
  letter = text[0];
  return true;
}

}  // namespace

int16_t CheckReadOnlySpecial(Editor& ed, const QString& text, int16_t show) {
  if (text.isEmpty()) return 0;
  QChar plainLetter;
  int plainNumber = 0;
  // Most operands are plain device texts far from the special ranges.
  if (PlainRelayOrRegister(text, plainLetter, plainNumber) && (plainNumber < 9000 || plainNumber > 9255)) return 0;
  const QString letter = DeviceLetterOf(text);
  const int n = DeviceNumberOf(text);
  int16_t answer = 0;
  if (n >= 9000 && n <= 9255) {
    if (letter == u"M") answer = ed.model.blnSpecialMWritable[n - 9000] ? 0 : -1;
    if (letter == u"D") answer = ed.model.blnSpecialDWritable[n - 9000] ? 0 : -1;
  }
  if (answer) {
    const QString message = text + GetResText(8545);
    if (show)
      ShowMessage(message, msgbox::Exclamation, QString());
    else
      ed.assembly.strAsmError = message;
  }
  return answer;
}

int16_t IsInputInterruptPointer(const QString& text) {
  if (!IsDeviceToken(text) || !text.startsWith(u'I')) return 0;
  const double v = vb::Val(text.mid(1, 4));
  for (int p : {0, 1, 100, 101, 200, 201, 300, 301, 400, 401, 500, 501})
    if (v == p) return -1;
  return 0;
}
