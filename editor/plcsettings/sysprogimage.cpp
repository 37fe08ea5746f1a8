/*
 * Reads a system-program image into ed.plcSettings.bytSysPgm, decides whether it may replace the
 * PLC's program, and can write a scrambled copy of it. The model and version come from one word in
 * the image's trailer, and CheckSysPgmImage passes them through signature, model and band tests in
 * turn, stopping at the first refusal. SysPgmArming only counts clicks; the window asks it whether
 * the next image is to be converted.
 */
#include "editor/plcsettings/sysprogimage.h"

#include <QFile>
#include <algorithm>

#include "editor/comm/commstate.h"
#include "editor/comm/ops.h"
#include "editor/comm/opsstate.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/files/plcsettingsstate.h"
#include "platform/messagebox.h"
#include "platform/filesave.h"

namespace {

constexpr char kSysPgmSignature[] = "KELVO";

bool InBand(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Positions outside the vector read as 0, so an image that is too short fails the signature test
// instead of being read past its end.
uint8_t ImageByte(const std::vector<uint8_t>& image, int32_t i) {
  return i >= 0 && size_t(i) < image.size() ? image[size_t(i)] : 0;
}

}  // namespace

QString SysPgmVersionText(int version) {
  QString t = QString::number(version / 100);
  const int cents = version % 100;
  if (cents != 0) {
    // Padding keeps 105 as "V1.05" rather than "V1.5". One chop is enough, since cents is not 0
    // here: 130 gives "30", then "V1.3".
    QString frac = QString::number(cents).rightJustified(2, u'0');
    if (frac.endsWith(u'0')) frac.chop(1);
    t += u'.' + frac;
  }
  return QStringLiteral("V") + t;
}

QString SysPgmModelText(int model) {
  switch (model) {
    case 20: return QStringLiteral("KY0");
    case 21: return QStringLiteral("KW");
    case 22: return QStringLiteral("KY1");
    case 24: return QStringLiteral("KY2");
    default: return QString();
  }
}

bool SysPgmSignatureOK(const std::vector<uint8_t>& image) {
  for (int k = 0; k < 5; ++k)
    if (ImageByte(image, kSysPgmSignatureAt + k) != static_cast<uint8_t>(kSysPgmSignature[k])) return false;
  return true;
}

int SysPgmImageWord(const std::vector<uint8_t>& image) {
  // Bytes 4E A1 hex give 78 * 256 + 161 = 20129: model 20, version 129.
  return ImageByte(image, kSysPgmWordAt) * 256 + ImageByte(image, kSysPgmWordAt + 1);
}

bool CheckBandKY0KY2(int p, int f) {
  if (InBand(p, 0, 99)) return f <= 99;
  if (InBand(p, 100, 109)) return false;
  if (InBand(p, 110, 129)) return InBand(f, 110, 129);
  if (InBand(p, 130, 299)) return InBand(f, 130, 299);
  return p >= 300 && f >= 300;
}

bool CheckBandKW(int p, int f) {
  if (InBand(p, 10, 49)) return f <= 49;
  if (InBand(p, 50, 99)) return InBand(f, 50, 99);
  if (InBand(p, 100, 149)) return InBand(f, 100, 149);
  return false;  // 0 to 9 and 150 up
}

bool CheckBandKY1(int p, int f) { return InBand(p, 0, 299) && f <= 299; }

bool SysPgmBrowseDisabled(int plcModel, int plcVersion) {
  if (plcModel == 20 || plcModel == 24) return InBand(plcVersion, 100, 109);
  if (plcModel == 21) return InBand(plcVersion, 0, 9);
  return false;
}

void ClearSysPgmImage(Editor& ed) { ed.plcSettings.bytSysPgm.assign(kSysPgmBytes, 0); }

bool ReadSysPgmFile(Editor& ed, const QString& path, QString& error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    error = f.errorString();
    return false;
  }
  const QByteArray bytes = f.read(kSysPgmImageBytes);
  // read returns short or empty data on failure, so the error is tested before the buffer is
  // touched and the previous image survives.
  if (f.error() != QFileDevice::NoError) {
    error = f.errorString();
    return false;
  }
  auto& image = ed.plcSettings.bytSysPgm;
  image.resize(kSysPgmBytes, 0);
  // Clearing first keeps the tail of a longer, earlier image, trailer included, from showing
  // through behind a shorter file.
  std::fill(image.begin(), image.begin() + kSysPgmImageBytes, uint8_t(0));
  std::copy(bytes.begin(), bytes.end(), image.begin());
  return true;
}

SysPgmCheck CheckSysPgmImage(Editor& ed) {
  SysPgmCheck out;
  const auto& image = ed.plcSettings.bytSysPgm;
  if (!SysPgmSignatureOK(image)) {
    ShowMessage(GetResText(kTextWrongFile), msgbox::Exclamation);
    return out;
  }
  const int model = SysPgmImageModel(image);
  const int version = SysPgmImageVersion(image);
  out.fileType = SysPgmModelText(model);
  out.fileVer = SysPgmVersionText(version);
  const int plcModel = ed.link.intPlcType_PLC;
  const int plcVersion = ed.link.intPlcVersion_PLC;
  if (!SysPgmModelText(model).isEmpty() && model != plcModel) {
    ShowMessage(GetResText(kTextSysPgmOtherModel), msgbox::Exclamation);
    return out;
  }
  // Stays true for a PLC model that has no band rule of its own.
  bool band = true;
  if (plcModel == 20 || plcModel == 24)
    band = CheckBandKY0KY2(plcVersion, version);
  else if (plcModel == 21)
    band = CheckBandKW(plcVersion, version);
  else if (plcModel == 22)
    band = CheckBandKY1(plcVersion, version);
  if (!band) {
    ShowMessage(GetResText(kTextSysPgmIncompatible), msgbox::Exclamation);
    return out;
  }
  // Only a newer image passes without a question; an equal version, such as 129 over 129, is asked
  // about like an older one.
  if (plcVersion < version) {
    out.ok = true;
    return out;
  }
  out.ok = ShowMessage(GetResText(kTextSysPgmOlderAsk), msgbox::YesNo | msgbox::Question) == msgbox::Yes;
  return out;
}

QString SysPgmArming::ClickLabel1() {
  ++intClicksLabel1;
  // Only the 4th click can set the stage; a 5th clears it, and the count never comes back to 4 by
  // further clicking soon after.
  if (intClicksLabel1 != 4) {
    blnArmStage1 = false;
    return QString();
  }
  if (!blnStrayClick) blnArmStage1 = true;
  return QStringLiteral("4");
}

QString SysPgmArming::ClickFileLabel() {
  ++intClicksFileLabel;
  if (intClicksFileLabel != 9) {
    blnArmConvert = false;
    return QString();
  }
  // Stage one must be standing at the moment of the 9th click. The text "9" is returned even when
  // nothing was armed.
  if (!blnStrayClick && blnArmStage1) blnArmConvert = true;
  return QStringLiteral("9");
}

bool SysPgmArming::TakeArmConvert() {
  const bool armed = blnArmConvert;
  blnArmConvert = false;
  return armed;
}

bool ConvertSysPgmImage(Editor& ed, const QString& chosenPath) {
  // Set before anything can fail, because the buffer is scrambled from here on and must not be
  // sent.
  ed.comm.ops.blnSysPgmCancel = true;
  auto& image = ed.plcSettings.bytSysPgm;
  image.resize(kSysPgmBytes, 0);
  // Measured before the loop, since the XOR changes the very bytes the length is found from.
  const int32_t length = std::min(SysPgmLength(ed), kSysPgmImageBytes);
  for (int32_t i = 0; i < length; ++i) image[size_t(i)] ^= kSysPgmScramble;
  // The suffix is added to the full name, so "a.BIN" gives "a.BIN.bin" and the chosen file is
  // kept.
  const QString out = chosenPath + QStringLiteral(".bin");
  const QByteArray data(reinterpret_cast<const char*>(image.data()), kSysPgmImageBytes);
  QString error;
  if (!filesave::ReplaceFile(out, data, QString(), &error)) {
    ShowMessage(error + QStringLiteral("\r\n") + out, msgbox::Exclamation);
    return false;
  }
  ShowMessage(QStringLiteral("Output a file named it as ") + out, msgbox::Information);
  return true;
}
