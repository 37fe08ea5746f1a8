/*
 * Fills the start-up state of the Editor, mostly ed.start, from constant tables, resource texts
 * and the settings store, and derives the font names, layout sizes and project path from it.
 * InitGlobals is the central step: it runs ResetGlobalFlags, InitColorTable and
 * BuildExpModuleTable and resets the device, ladder and link state around them. It does not run
 * CheckFonts, GetOSInfo or SetLayoutConstants; the caller does that. GetOSInfo has to come before
 * SetLayoutConstants and CommandLinePath, because both branch on the platform and version it
 * stores. Font and command line problems are reported through ShowMessage as they are found.
 */
#include "editor/core/startup.h"

#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QSysInfo>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/roles.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/options.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/toolstate.h"
#include "platform/messagebox.h"
#include "platform/settings.h"
#include "platform/vb.h"

namespace {

// Default display colours, 0x00BBGGRR, by index.
constexpr int32_t kDefaultColors[kColorCount] = {
    0x00FF00, 0x008000, 0x808080, 0xC0C0C0, 0x0000FF,  // 0..4 monitor result
    0xC0C0C0, 0x000000, 0x008000, 0x606060, 0x000000,  // 5..9 ladder
    0xFF0000, 0xFFFFFF,                                // 10..11 ladder
    0x800000, 0x00FFFF,                                // 12..13 cursor
    0x800080, 0x00FFFF,                                // 14..15 remark
    0x008000, 0x800080, 0xFF0000, 0xFF0000, 0xFF0000,  // 16..20 print
    0xFFFFFF, 0x0000FF,                                // 21..22 monitor result
    0x008000, 0xFF0000, 0x000000, 0x00FF00,            // 23..26 ladder
};

// The id is used directly as the index into udtExpModules, so it must stay within that array's
// 0..129 and must not be 128 or 129, which BuildExpModuleTable gives their own names.
struct NamedModule {
  int id;
  const char* name;
  int16_t inputs;
  int16_t outputs;
};

// The ids have gaps: 3, for example, is not listed, so its slot keeps the "unknown" text with 0
// inputs and 0 outputs.
constexpr NamedModule kModules[] = {
    {0, "R-8X1", 8, 0},       {1, "R-16X1", 16, 0},    {2, "R-32X1", 32, 0},    {5, "R-16X2", 16, 0},
    {32, "R-8YR", 0, 8},      {33, "R-16YR", 0, 16},   {38, "R-32YT", 0, 32},   {40, "R-8YT", 0, 8},
    {41, "R-16YT", 0, 16},    {45, "R-16YR2", 0, 16},  {48, "R-8YTP", 0, 8},    {49, "R-16YTP", 0, 16},
    {53, "R-16YT2", 0, 16},   {57, "R-16YTP2", 0, 16}, {64, "R-4AD", 0, 0},     {65, "R-8AD", 0, 0},
    {71, "R-3A", 0, 0},       {72, "R-2DA", 0, 0},     {73, "R-8DA", 0, 0},     {80, "R-16XY", 8, 8},
    {81, "R-16XY2", 8, 8},    {84, "R-1PG", 0, 0},     {85, "R-1HC", 0, 0},     {86, "R-1COM", 0, 0},
    {87, "R-2COM", 0, 0},     {88, "R1-CPU1", 16, 16}, {89, "R1-CPU0", 16, 16},
};

// Windows fonts and the families with the same metrics that this system's
// setup installs.
struct FontPair {
  // Read as UTF-8, since some entries are Chinese names; a Latin-1 conversion would never match
  // them.
  const char* windowsName;
  const char* substitute;
};

constexpr FontPair kFontSubstitutes[] = {
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Times New Roman", "Liberation Serif"},
    {"MingLiU", "WenQuanYi Zen Hei"},
    {"PMingLiU", "WenQuanYi Zen Hei"},
    {"\u7d30\u660e\u9ad4", "WenQuanYi Zen Hei"},        // MingLiU by its Chinese name
    {"\u65b0\u7d30\u660e\u9ad4", "WenQuanYi Zen Hei"},  // PMingLiU by its Chinese name
    {"SimSun", "WenQuanYi Zen Hei"},
    {"NSimSun", "WenQuanYi Zen Hei"},
    {"\u5b8b\u4f53", "WenQuanYi Zen Hei"},              // SimSun by its Chinese name
    {"\u65b0\u5b8b\u4f53", "WenQuanYi Zen Hei"},        // NSimSun by its Chinese name
};

// Shared by LoadColorTable and StoreColorTable so that both use the same key for a colour: index 5
// is stored under "5".
void SettingsColorKey(int index, QString& key) { key = QString::number(index); }

}  // namespace

void SetFeatureSwitches(Editor& ed) {
  FeatureSwitches& o = ed.opt;
  o.blnOptOpenIL = true;
  o.blnOptAutoJumpTag = false;
  o.blnSoftParity = true;
  o.blnOptDVIT = true;
  o.blnOptLangConvert = true;
  o.blnOptDataCollect = true;
  o.blnOptSimpleHmi = true;
  o.blnOptPID = true;
  o.blnOptFloatInstr = true;
}

// --- Fonts ---

QString FontSubstitute(const QString& family) {
  for (const FontPair& p : kFontSubstitutes)
    if (family == QString::fromUtf8(p.windowsName)) return QString::fromUtf8(p.substitute);
  // The empty result tells FontInstalled to skip its second search.
  return QString();
}

// When only the substitute is present the answer is still true, and the caller keeps the Windows
// name, not the substitute's. The message is a side effect of each failed call, so calling this
// just to probe for a font would show a message to the user.
bool FontInstalled(const QString& name, const QStringList& screenFonts) {
  for (const QString& f : screenFonts)
    if (f == name) return true;
  const QString sub = FontSubstitute(name);
  if (!sub.isEmpty())
    for (const QString& f : screenFonts)
      if (f == sub) return true;
  ShowMessage(name + QStringLiteral(" is not fonnd!"), msgbox::Critical, ProgramTitle());
  return false;
}

// The order matters: the fixed-pitch and interface fonts are settled first because the three
// optional fonts fall back to them. On an early false the names further down have not been set by
// this call.
bool CheckFonts(Editor& ed, const QStringList& screenFonts) {
  StartupState& s = ed.start;
  s.strMonoFontName = GetResText(kTextCourierNew);
  if (!FontInstalled(s.strMonoFontName, screenFonts)) {
    s.strMonoFontName = QStringLiteral("MingLiU");
    if (!FontInstalled(s.strMonoFontName, screenFonts)) return false;
  }
  s.strUiFontName = GetResText(kTextMsSansSerif);
  if (!FontInstalled(s.strUiFontName, screenFonts)) {
    s.strUiFontName = QStringLiteral("PMingLiU");
    if (!FontInstalled(s.strUiFontName, screenFonts)) return false;
  }
  s.strFixedFontName = QStringLiteral("Courier New");
  // The fallback needs no check of its own, as strUiFontName has already passed FontInstalled
  // above. A missing optional font therefore shows a message but does not stop the start.
  if (!FontInstalled(s.strFixedFontName, screenFonts)) s.strFixedFontName = s.strUiFontName;
  s.strCourierFontName = QStringLiteral("Courier");
  if (!FontInstalled(s.strCourierFontName, screenFonts)) s.strCourierFontName = s.strMonoFontName;
  s.strSerifFontName = GetResText(kTextTimesNewRoman);
  if (!FontInstalled(s.strSerifFontName, screenFonts)) s.strSerifFontName = s.strUiFontName;
  return true;
}

// --- Colours ---

int32_t DefaultColor(int index) { return index >= 0 && index < kColorCount ? kDefaultColors[index] : 0; }

// value is written only on success, so a caller can keep its current value when the text is
// rejected.
bool ParseColorText(const QString& text, int32_t& value) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  static const QRegularExpression dec(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?$"));
  static const QRegularExpression radix(QStringLiteral("^&([hH][0-9A-Fa-f]{1,8}|[oO]?[0-7]{1,11})&?$"));
  double v = 0;
  if (dec.match(t).hasMatch()) {
    QString d = t;
    d.replace(u'd', u'e').replace(u'D', u'e');
    bool ok = false;
    v = d.toDouble(&ok);
    // The pattern does not limit the size of the exponent; "1e999" matches but overflows a double
    // and is refused here.
    if (!ok) return false;
  } else if (radix.match(t).hasMatch()) {
    v = vb::Val(t);
  } else {
    return false;
  }
  const std::optional<int32_t> l = vb::CLng(v);
  if (!l) return false;
  value = *l;
  return true;
}

// The defaults must be in place before LoadColorTable, which leaves an entry alone when its stored
// text is missing or unreadable.
void InitColorTable(Editor& ed) {
  StartupState& s = ed.start;
  for (int i = 0; i < kColorCount; ++i) s.lngColorValues[i] = kDefaultColors[i];
  LoadColorTable(ed);
  s.lngColorUsed = 0xF0C000;
  s.lngColorAssigned = 0xF000F0;
  s.lngColorUsedSub = 0xA0A000;
  s.lngColorAssignedSub = 0xA000A0;
  s.lngColorNone = 0xC0C0C0;
}

void LoadColorTable(Editor& ed) {
  const QString section = QString::fromLatin1(kColorSection);
  for (int i = 0; i < kColorCount; ++i) {
    QString key;
    SettingsColorKey(i, key);
    const QString stored = settings::GetSetting(ProgramTitle(), section, key, QString());
    if (stored.isNull()) continue;  // not stored: the current value stays
    int32_t v = 0;
    if (ParseColorText(stored, v)) ed.start.lngColorValues[i] = v;
  }
}

// The decimal texts, including a leading minus, match the decimal pattern of ParseColorText, so
// LoadColorTable can read them back.
bool StoreColorTable(const Editor& ed, QString* why) {
  QList<QPair<QString, QString>> values;
  for (int i = 0; i < kColorCount; ++i) {
    QString key;
    SettingsColorKey(i, key);
    values.append({key, QString::number(ed.start.lngColorValues[i])});
  }
  return settings::SaveSettings(ProgramTitle(), QString::fromLatin1(kColorSection), values, why);
}

// --- Expansion modules ---

void BuildExpModuleTable(Editor& ed) {
  auto& t = ed.start.udtExpModules;
  const QString unknown = GetResText(kTextUnknown);
  // Every slot is overwritten first, so a repeated call leaves nothing behind; the named entries
  // must come after this loop.
  for (typExpModule& m : t) m = typExpModule{unknown, 0, 0};
  t[128] = typExpModule{GetResText(kTextNullModule), 0, 0};
  t[129] = typExpModule{GetResText(kTextBad), 0, 0};
  for (const NamedModule& m : kModules) t[m.id] = typExpModule{QString::fromLatin1(m.name), m.inputs, m.outputs};
}

// --- Operating system ---

void GetOSInfo(Editor& ed) {
  StartupState& s = ed.start;
  s.intOSPlatform = 2;
  s.sngOSVersion = 10.0f;
  // A missing part reads as an empty text and so counts as 0.
  const QStringList parts = QSysInfo::kernelVersion().split(u'.');
  const int major = parts.value(0).toInt();
  // Cuts the minor part at its first non-digit, since toInt gives 0 for a text such as "15-rc1".
  // Kernel "5.15-rc1" thus gives 5 and 15, and a build of 515.
  const int minor = QString(parts.value(1)).remove(QRegularExpression(QStringLiteral("\\D.*$"))).toInt();
  const int build = major * 100 + minor;
  // intOSBuild is 16 bits wide; a number that does not fit becomes 0 instead of wrapping.
  s.intOSBuild = static_cast<int16_t>(build >= 0 && build <= 32767 ? build : 0);
}

bool IsWin95(const Editor& ed) { return ed.start.intOSPlatform == 1 && ed.start.sngOSVersion == 4.0f; }

// Comparing with 5.01f keeps both sides in float precision, so a stored 5.01 counts as 5.01. The
// 10.0 from GetOSInfo passes.
bool IsNtVersion501OrLater(const Editor& ed) {
  return ed.start.intOSPlatform == 2 && ed.start.sngOSVersion >= 5.01f;
}

int32_t GetUiLcid() {
  const std::optional<int32_t> v = vb::CLng(vb::Val(GetResText(kTextLanguageId)));
  return v ? *v : 0;
}

// Before GetOSInfo has run, the platform is 0 and the smaller sizes are chosen. After it, an 800
// pixel wide screen gets a top height of 106 + 44 = 150 and a caption height of 34.
void SetLayoutConstants(Editor& ed, int screenWidthPixels) {
  StartupState& s = ed.start;
  s.intFrameTopHeight = 98;
  s.intCaptionHeight = 27;
  if (IsNtVersion501OrLater(ed)) {
    s.intFrameTopHeight = 106;
    s.intCaptionHeight = 34;
  }
  if (screenWidthPixels <= 800) s.intFrameTopHeight += 44;
}

QString HelpFilePath() { return ProgramFolder() + QStringLiteral("/Brenvistakorn.chm"); }

// --- Globals ---

void ResetGlobalFlags(Editor& ed) {
  ed.monitorRun.blnMonitorAbort = true;
  ed.doc.blnModified = false;
  ed.doc.strFileState.clear();
  ed.link.blnCommQuiet = false;
  ed.ladder.udtBlankOcfCell = typLadderRow{};
}

void InitGlobals(Editor& ed) {
  ed.link.blnScanComPort = {true, true};
  ed.devices.intCompUsingCheck = 1;
  // The masks run from 1 to 128, so they stay positive in 16 bits.
  for (int i = 0; i < 8; ++i) ed.start.intBitMask[i] = static_cast<int16_t>(1 << i);
  ResetGlobalFlags(ed);
  InitColorTable(ed);
  FillSpecialRelayWritable(ed);
  FillSpecialRegisterWritable(ed);
  ClearCompDatabase(ed);
  ClearLadderGrid(ed, true);
  if (DocumentHost* d = ed.roles.documents) d->ResetFileRegFormats();
  ed.link.strStNo = QStringLiteral("00");
  BuildExpModuleTable(ed);
  ed.tools.blnHoldShowAll = false;
  if (MemoryEditors* m = ed.roles.memoryEditors) m->ResetDataBank();
  if (NetworkTableHost* t = ed.roles.networkTable) t->InitPartialParse();
  ed.devices.blnRebuildUsedComps = true;
}

// --- Command line ---

QString LongPathName(const QString& path) {
  if (path.isEmpty()) return QString();
  const QFileInfo fi(path);
  if (!fi.exists()) return QString();
  const QString abs = fi.absoluteFilePath();
  // A path longer than 255 characters gives the same empty result as a missing file, and
  // CommandLinePath then falls back to the text it was given.
  return abs.size() <= 255 ? abs : QString();
}

// The result is not checked for existence: when longPath finds nothing, the text itself is
// returned.
QString CommandLinePath(Editor& ed, const QString& commandLine, const LongPathFn& longPath) {
  QString path;
  if (IsWin95(ed)) {
    ShowMessage(QStringLiteral("Maybe it was changed to SHORT Filename!"), msgbox::Exclamation, ProgramTitle());
    path = commandLine;
  } else if (commandLine.size() >= 256) {
    ShowMessage(QStringLiteral("FileName is too long! Maybe it was changed to SHORT Filename!"), msgbox::Exclamation,
                ProgramTitle());
    path = commandLine;
  } else {
    // The text goes in with its quotes still on, so a quoted path is normally not found as a file
    // and reaches the unquoting below. An empty longPath function counts as finding nothing.
    path = longPath ? longPath(commandLine) : QString();
    if (path.trimmed().isEmpty()) {
      path = commandLine;
      // Drops the first and last characters: "a b.x" in quotes becomes a b.x, and a lone quote
      // becomes the empty text.
      if (path.startsWith(u'"')) path = path.size() >= 2 ? path.mid(1, path.size() - 2) : QString();
    }
  }
  path = vb::Trim(path);
  if (path.endsWith(QChar(0))) path.chop(1);
  return path;
}
