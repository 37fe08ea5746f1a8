/*
 * Turns the panel tables into the bytes of a panel file and back, and saves such bytes.
 * IobFileBytes and ParseIobFile walk the same fields in the same order, so a change to one needs
 * the same change in the other. Parsing fills a fresh set of tables and hands it over only at the
 * end.
 */
#include "editor/chart/iobfile.h"

#include <algorithm>

#include "editor/files/binfile.h"
#include "platform/filesave.h"

namespace iopanel {

namespace {

constexpr char kMagic[] = "KelvoPLC";
constexpr char kAreaTag[] = "AreaHMI";

}  // namespace

QByteArray IobVersionField(const QString& versionText) {
  // Longer text is cut as well as shorter text filled, which keeps the area tag at offset 24:
  // "1.2.3" becomes "V1.2.3" and six blanks.
  return (QByteArray("V") + versionText.toLatin1()).leftJustified(12, ' ', true);
}

QByteArray IobFileBytes(const HmiTables& t, bool showNickname, const QString& versionText) {
  const int in = std::clamp<int>(t.intHmiInputCount, 0, kHmiPoints - 1);
  const int outs = std::clamp<int>(t.intHmiOutputCount, 0, kHmiPoints - 1);
  // 35 is the 31 header bytes plus the two 16-bit counts; 8 inputs and 8 outputs make 35 + 32 + 16
  // = 83 bytes.
  binfile::Writer w(35 + 4 * in + 2 * outs);
  w.Ascii(kMagic);
  w.Bytes(IobVersionField(versionText));
  w.Ascii(showNickname ? "1   " : "0   ");
  w.Ascii(kAreaTag);
  w.Int16(int16_t(in));
  w.Int16(int16_t(outs));
  for (int p = 0; p < in; ++p) w.Int32(t.lngHmiInputMode[size_t(p)]);
  for (int p = 0; p < outs; ++p) w.Int16(0);
  return w.Take();
}

IobRead ParseIobFile(const QByteArray& bytes, HmiTables& t, bool& showNickname) {
  binfile::Reader r(bytes);
  if (r.Bytes(8) != QByteArray(kMagic) || r.Ended()) return IobRead::BadHeader;
  r.Skip(12);
  const uint8_t flag = r.Byte();
  if (r.Ended()) return IobRead::BadHeader;
  showNickname = flag != '0';
  r.Skip(3);
  if (r.Bytes(7) != QByteArray(kAreaTag) || r.Ended()) return IobRead::BadHeader;
  const int in = r.Int16();
  const int outs = r.Int16();
  if (r.Ended() || in < 0 || in >= kHmiPoints || outs < 0 || outs >= kHmiPoints)
    return IobRead::BadBody;
  // Checked before the loops, so they find enough bytes for both counts. Bytes after the body are
  // ignored.
  if (r.Remaining() < 4 * qsizetype(in) + 2 * qsizetype(outs)) return IobRead::BadBody;
  HmiTables fresh;
  fresh.intHmiInputCount = int16_t(in);
  fresh.intHmiOutputCount = int16_t(outs);
  for (int p = 0; p < in; ++p) fresh.lngHmiInputMode[size_t(p)] = r.Int32();
  for (int p = 0; p < outs; ++p) fresh.intHmiOutputDisable[size_t(p)] = r.Int16();
  t = fresh;
  return IobRead::Ok;
}

bool SaveIobFile(const QString& path, const QByteArray& bytes, QString* error) {
  return filesave::ReplaceFile(path, bytes, QString(), error);
}
QString ProposedIobName(const QString& projectPath) {
  // The ending is matched in any case but replaced in capitals: "line.plc" gives "line.IOB".
  if (!projectPath.endsWith(QLatin1String(".PLC"), Qt::CaseInsensitive)) return QString();
  return projectPath.left(projectPath.size() - 4) + QStringLiteral(".IOB");
}

}  // namespace iopanel
