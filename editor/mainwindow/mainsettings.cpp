/*
 * Moves the main window's settings between the stored texts and the fields of Editor, and works
 * out window sizes that suit the ladder. Every typed read goes from MainSetting through one of the
 * TextTo conversions, and a text that fails to convert shows a message and leaves its field alone.
 * WriteUnloadSettings writes texts that the same conversions can read back. The sizing helpers
 * build on each other: FitWindowToLadder calls FitMainHeight, which ends in SnapMainHeight.
 */
#include "editor/mainwindow/mainsettings.h"

#include <QRegularExpression>
#include <cmath>

#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/instructions/tables.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/files/projectstate.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/ladderview/ladderview.h"
#include "platform/settings.h"
#include "platform/vb.h"

namespace {

const QString kTcpip = QStringLiteral("TCPIP");

ConvError Mismatch() { return {kErrTypeMismatch, QStringLiteral("Type mismatch")}; }
ConvError Overflow() { return {kErrOverflow, QStringLiteral("Overflow")}; }

}  // namespace

// Both patterns are anchored at the two ends, so "12abc" gives nothing instead of 12. The decimal
// form accepts D as well as E before the exponent, and "5." and ".5" both pass. Hexadecimal is
// limited to 8 digits and octal to 11, and either may end in an ampersand.
std::optional<double> NumericValue(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  static const QRegularExpression decimal(
      QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?$"));
  static const QRegularExpression radix(QStringLiteral("^&([hH][0-9A-Fa-f]{1,8}|[oO]?[0-7]{1,11})&?$"));
  if (decimal.match(t).hasMatch() || radix.match(t).hasMatch()) {
    const double v = vb::Val(t);
    // A text can have the right form and still be too large for a double; such a result counts as
    // no number.
    if (std::isfinite(v)) return v;
  }
  return std::nullopt;
}

// The two words are tried first, because NumericValue would reject them. A number is compared with
// 0 unrounded, so "0.5" is true. The error is written only on failure.
std::optional<int16_t> TextToFlag(const QString& text, ConvError& error) {
  const QString t = text.trimmed();
  if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return vb::True;
  if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return vb::False;
  const std::optional<double> v = NumericValue(t);
  if (!v) {
    error = Mismatch();
    return std::nullopt;
  }
  return vb::Bool(*v != 0);
}

// The two failures stay apart: "abc" is a type mismatch, while "40000" is a number that does not
// fit 16 bits and so an overflow.
std::optional<int16_t> TextToInteger(const QString& text, ConvError& error) {
  const std::optional<double> v = NumericValue(text);
  if (!v) {
    error = Mismatch();
    return std::nullopt;
  }
  const std::optional<int16_t> i = vb::CInt(*v);
  if (!i) error = Overflow();
  return i;
}

// Works like TextToInteger with a 32-bit range, so "40000" converts here.
std::optional<int32_t> TextToLong(const QString& text, ConvError& error) {
  const std::optional<double> v = NumericValue(text);
  if (!v) {
    error = Mismatch();
    return std::nullopt;
  }
  const std::optional<int32_t> i = vb::CLng(*v);
  if (!i) error = Overflow();
  return i;
}

std::optional<float> TextToSingle(const QString& text, ConvError& error) {
  const std::optional<double> v = NumericValue(text);
  if (!v) {
    error = Mismatch();
    return std::nullopt;
  }
  // The range is tested before the cast, because converting a double that lies outside the range
  // of float is undefined in C++.
  if (std::fabs(*v) > 3.402823e38) {
    error = Overflow();
    return std::nullopt;
  }
  return static_cast<float>(*v);
}

QString FlagText(int16_t flag) { return flag ? QStringLiteral("True") : QStringLiteral("False"); }

// Seven significant digits with a point in any locale, so 1234.5 gives "1234.5". From ten million
// on the text takes an exponent, as in "1.5e+07", which NumericValue also reads.
QString TwipsText(float twips) { return QString::number(static_cast<double>(twips), 'g', 7); }

void ShowLoadError(int32_t number, const QString& description) {
  ShowMessage(QStringLiteral("ERROR ") + QString::number(number) + QStringLiteral(": ") + description, 48);
}

// MainSetting and SaveMainSetting both pass ProgramTitle() as the program's name, so reads and
// writes have to agree on that title to meet in the same place.
QString MainSetting(const QString& section, const QString& key, const QString& defaultValue) {
  return settings::GetSetting(ProgramTitle(), section, key, defaultValue);
}

bool SaveMainSetting(const QString& section, const QString& key, const QString& value, QString* why) {
  return settings::SaveSetting(ProgramTitle(), section, key, value, why);
}

namespace {

// The default is a text too and passes through the same conversion. It serves a key that is not
// stored; it does not replace a stored text that fails to convert, in which case var keeps the
// value it had before the call. The 16-bit flag from TextToFlag becomes a bool on assignment.
template <typename T, typename Conv>
void ReadSetting(const QString& section, const QString& key, const QString& def, T& var, Conv conv) {
  ConvError e;
  const auto v = conv(MainSetting(section, key, def), e);
  if (v)
    var = *v;
  else
    ShowLoadError(e.number, e.description);
}

}  // namespace

void ReadFlagSetting(const QString& section, const QString& key, const QString& def, bool& var) {
  ReadSetting(section, key, def, var, TextToFlag);
}
void ReadIntegerSetting(const QString& section, const QString& key, const QString& def, int16_t& var) {
  ReadSetting(section, key, def, var, TextToInteger);
}
void ReadLongSetting(const QString& section, const QString& key, const QString& def, int32_t& var) {
  ReadSetting(section, key, def, var, TextToLong);
}
void ReadSingleSetting(const QString& section, const QString& key, const QString& def, float& var) {
  ReadSetting(section, key, def, var, TextToSingle);
}

void ReadViewSettings(Editor& ed) {
  const QString f = QStringLiteral("False");
  ReadFlagSetting(kSettings, QStringLiteral("Flag_Comment"), f, ed.view.blnFlagComment);
  ReadFlagSetting(kSettings, QStringLiteral("Flag_3D"), f, ed.view.bln3D);
  ReadFlagSetting(kSettings, QStringLiteral("Flag_CmtDL"), f, ed.main.blnFlagCmtDL);
  // The text "0" stands for no path, and users of strPathPlcSrc have to test for it, as the ROM
  // converter's file dialog does.
  ed.project.strPathPlcSrc = MainSetting(kSettings, QStringLiteral("Path_PlcSrc"), QStringLiteral("0"));
  ReadFlagSetting(kSettings, QStringLiteral("Flag_InstMonVal"), QStringLiteral("True"), ed.view.blnInstMonVal);
  ReadLongSetting(kSettings, QStringLiteral("PlcType"), QStringLiteral("0"), ed.model.lngPlcType);
  // Zero means that no model is stored, and SetPlcType is then not called.
  if (ed.model.lngPlcType != 0) SetPlcType(ed, ed.model.lngPlcType);
}

// Only the first mode is kept between sessions; WriteUnloadSettings writes it under the same key.
// The second is reset on each load.
void ReadEditModes(Editor& ed) {
  ReadFlagSetting(kSettings, QStringLiteral("InsertMode"), QStringLiteral("True"), ed.view.blnEditModes[0]);
  ed.view.blnEditModes[1] = false;
}

namespace {

// A TCP or UDP port: 0..65535 (the whole port range, not only the 16-bit
// signed one); beyond it an overflow.
void ReadPortSetting(const QString& key, int32_t& var) {
  // Read as a 32-bit number, because ports above 32767 do not fit int16_t: 50000 is accepted. A
  // value such as 70000 converts but is then dropped and reported as an overflow, and var stays as
  // it was.
  ConvError e;
  std::optional<int32_t> v = TextToLong(MainSetting(kTcpip, key, QStringLiteral("1000")), e);
  if (v && (*v < 0 || *v > 65535)) {
    v.reset();
    e = Overflow();
  }
  if (v)
    var = *v;
  else
    ShowLoadError(e.number, e.description);
}

}  // namespace

void ReadLinkSettings(Editor& ed) {
  ReadIntegerSetting(kTcpip, QStringLiteral("ConnectType"), QStringLiteral("1"), ed.link.intConnectType);
  // A type beyond the last known kind falls back to the serial link, so that a stored 9 is not
  // carried into the link code.
  if (ed.link.intConnectType > kConnectRelay) ed.link.intConnectType = kConnectSerial;
  ReadIntegerSetting(kSettings, QStringLiteral("CommPort"), QStringLiteral("0"), ed.link.intCommPort);
  ed.link.strRemoteHost = MainSetting(kTcpip, QStringLiteral("RemoteHost"), QString());
  ReadPortSetting(QStringLiteral("RemotePort"), ed.link.intRemotePort);
  ReadPortSetting(QStringLiteral("LocalPort"), ed.link.intLocalPort);
}

// The port matters only for types without a case of their own: port 3 gives "COM 3", port 0 the
// general caption from the text resources. The socket kinds ignore it.
QString LinkPanelText(int16_t connectType, int16_t commPort) {
  switch (connectType) {
    case kConnectTcpClient: return QStringLiteral("TCP Client");
    case kConnectTcpServer: return QStringLiteral("TCP Server");
    case kConnectUdpClient: return QStringLiteral("UDP Client");
    case kConnectUdpServer: return QStringLiteral("UDP Server");
    case kConnectRelay: return QStringLiteral("Tethra");
    default: break;
  }
  return commPort == 0 ? GetResText(kTextComPortTitle) : QStringLiteral("COM ") + QString::number(commPort);
}

void ReadLateSettings(Editor& ed) {
  ed.project.strActFile = MainSetting(kSettings, QStringLiteral("ActFile"), QString());
  ReadFlagSetting(kSettings, QStringLiteral("ViewBookMark"), QStringLiteral("True"), ed.view.blnViewBookMark);
  ReadFlagSetting(kSettings, QStringLiteral("RefreshFocus"), QStringLiteral("False"), ed.main.blnRefreshFocus);
  ReadFlagSetting(kSettings, QStringLiteral("TidyNet"), QStringLiteral("False"), ed.main.blnTidyNet);
  ReadFlagSetting(kSettings, QStringLiteral("UnUpload"), QStringLiteral("False"), ed.project.blnUnUpload);
}

// Only the position is corrected here. On a screen 15360 twips wide a stored left of 16000 becomes
// 0, while 15360 itself still passes. Width and height keep their stored values, and a missing one
// reads as 0, which HasStoredMainSize takes as no stored size.
void ReadMainPlacement(Editor& ed, int screenWidthTwips, int screenHeightTwips) {
  MainWindowState& m = ed.main;
  const QString zero = QStringLiteral("0");
  ReadSingleSetting(kSettings, QStringLiteral("MainLeft"), zero, m.sngMainLeft);
  ReadSingleSetting(kSettings, QStringLiteral("MainTop"), zero, m.sngMainTop);
  ReadSingleSetting(kSettings, QStringLiteral("MainWidth"), zero, ed.view.sngMainWidth);
  ReadSingleSetting(kSettings, QStringLiteral("MainHeight"), zero, ed.view.sngMainHeight);
  if (m.sngMainLeft < 0 || m.sngMainLeft > screenWidthTwips) m.sngMainLeft = 0;
  if (m.sngMainTop < 0 || m.sngMainTop > screenHeightTwips) m.sngMainTop = 0;
  ReadIntegerSetting(kSettings, QStringLiteral("WindowState"), zero, ed.view.intMainWindowState);
}

bool HasStoredMainSize(const Editor& ed) { return ed.view.sngMainWidth != 0 && ed.view.sngMainHeight != 0; }

// Changes the stored size only; the returned flags tell the caller which side of the real window
// has to follow. On a screen of 15360 x 11520 twips a window of 16000 x 12000 is stored as 15360 x
// 11020 with both flags set. A side exactly as long as the screen is not cut.
FirstRunCaps CapFirstRunSize(Editor& ed, float windowWidthTwips, float windowHeightTwips, int screenWidthTwips,
                             int screenHeightTwips) {
  FirstRunCaps caps;
  ed.view.sngMainWidth = windowWidthTwips;
  ed.view.sngMainHeight = windowHeightTwips;
  if (ed.view.sngMainWidth > screenWidthTwips) {
    ed.view.sngMainWidth = static_cast<float>(screenWidthTwips);
    caps.width = true;
  }
  if (ed.view.sngMainHeight > screenHeightTwips) {
    ed.view.sngMainHeight = static_cast<float>(screenHeightTwips - 500);
    caps.height = true;
  }
  return caps;
}

// The keys and text forms must match those in ReadViewSettings, ReadEditModes and
// ReadMainPlacement, or the next load falls back to defaults. The link settings are not written
// here.
bool WriteUnloadSettings(const Editor& ed, bool minimized, int16_t windowState, const NormalRect& rect,
                         QString* why) {
  const MainWindowState& m = ed.main;
  QList<QPair<QString, QString>> values{{QStringLiteral("InsertMode"), FlagText(ed.view.blnEditModes[0])}};
  // A minimised window has no useful state to store, so its earlier place and size stay in the
  // settings, and the view options with them.
  if (!minimized) {
    values << QPair<QString, QString>{QStringLiteral("WindowState"), QString::number(windowState)}
           << QPair<QString, QString>{QStringLiteral("MainLeft"), TwipsText(rect.left)}
           << QPair<QString, QString>{QStringLiteral("MainTop"), TwipsText(rect.top)}
           << QPair<QString, QString>{QStringLiteral("MainWidth"), TwipsText(rect.width)}
           << QPair<QString, QString>{QStringLiteral("MainHeight"), TwipsText(rect.height)}
           << QPair<QString, QString>{QStringLiteral("Flag_Comment"), FlagText(ed.view.blnFlagComment)}
           << QPair<QString, QString>{QStringLiteral("Flag_3D"), FlagText(ed.view.bln3D)}
           << QPair<QString, QString>{QStringLiteral("Flag_CmtDL"), FlagText(m.blnFlagCmtDL)}
           << QPair<QString, QString>{QStringLiteral("Path_PlcSrc"), ed.project.strPathPlcSrc}
           << QPair<QString, QString>{QStringLiteral("Flag_InstMonVal"), FlagText(ed.view.blnInstMonVal)};
  }
  values << QPair<QString, QString>{QStringLiteral("PlcType"), QString::number(ed.model.lngPlcType)};
  // One write of the file for all of them.
  return settings::SaveSettings(ProgramTitle(), kSettings, values, why);
}

// The test is for equality, so a screen 1024 pixels wide leaves the width alone even when it is
// larger than that.
void ClampMainWidth(int16_t& width, int screenWidthPixels) {
  if (screenWidthPixels == 640 && width > 640) width = 640;
  if (screenWidthPixels == 800 && width > 800) width = 800;
}

// The base is what the window needs without any row. With a frame top of 60, a caption of 20 and
// rows of 48 the base is 96; a height of 500 leaves 404, which holds 8 rows, so the result is 480.
// Division truncates toward zero, so a height of 90 comes up to 96. A row height of zero or less
// leaves the height untouched and avoids a division by zero.
void SnapMainHeight(int16_t& height, int32_t frameTopHeight, int32_t captionHeight, int16_t rowHeight) {
  if (rowHeight <= 0) return;
  const int32_t base = frameTopHeight + captionHeight + 16;
  const int32_t r = height - base;
  height = static_cast<int16_t>(base + rowHeight * (r / rowHeight));
}

// The rows have to be added before the snap, since the snap works on the height that
// CalcRowsPerScreen leaves.
void FitMainHeight(Editor& ed, int16_t& height) {
  CalcRowsPerScreen(ed, height);
  SnapMainHeight(height, ed.start.intFrameTopHeight, ed.start.intCaptionHeight, ed.view.intRowHeight);
}

// The height starts at exactly the base that SnapMainHeight uses, so what FitMainHeight adds is
// row space alone. For the width, a default of 700 gives 712, which a screen 640 pixels wide cuts
// to 640.
PixelSize FitWindowToLadder(Editor& ed, int screenWidthPixels) {
  PixelSize s;
  s.width = static_cast<int16_t>(ed.view.intDefaultWidth + 12);
  ClampMainWidth(s.width, screenWidthPixels);
  s.height = static_cast<int16_t>(ed.start.intFrameTopHeight + ed.start.intCaptionHeight + 16);
  FitMainHeight(ed, s.height);
  return s;
}
