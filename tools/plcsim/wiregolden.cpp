/*
 * Turns a wire log into text and checks it against a stored file. Recording and comparing both
 * start from WireLogText, so a change to its layout makes existing golden files differ. An empty
 * result means success in either mode; otherwise it is a message for the test.
 */
#include "tools/plcsim/wiregolden.h"

#include <QFile>
#include <QSaveFile>

namespace plcsim {
namespace {

QString PlainText(const QByteArray& bytes) {
  QString out;
  for (char c : bytes) {
    // Bit 7 is dropped for display only: 0x82 shows as <STX>, while the hex column still holds 82.
    const int v = static_cast<unsigned char>(c) & 0x7F;
    switch (v) {
      case 0x02: out += QStringLiteral("<STX>"); break;
      case 0x03: out += QStringLiteral("<ETX>"); break;
      case 0x06: out += QStringLiteral("<ACK>"); break;
      case 0x15: out += QStringLiteral("<NAK>"); break;
      default:
        if (v < 0x20 || v == 0x7F)
          out += QStringLiteral("<%1>").arg(v, 2, 16, QLatin1Char('0'));
        else
          out += QChar(v);
    }
  }
  return out;
}

}  // namespace

QString WireLogText(const QStringList& wire) {
  QString text;
  for (const QString& entry : wire) {
    // The first character is the direction, the rest hex: "<8231" becomes "< 8231  <STX>1".
    text += entry.left(1) + QLatin1Char(' ') + entry.mid(1) + QStringLiteral("  ") +
            PlainText(QByteArray::fromHex(entry.mid(1).toLatin1())) + QLatin1Char('\n');
  }
  return text;
}

QString CompareWithGolden(const QStringList& wire, const QString& path) {
  const QString text = WireLogText(wire);
  if (qEnvironmentVariableIsSet("KELVO_RECORD_WIRE")) {
    // QSaveFile replaces the target only on commit, so a failed write leaves the old golden file
    // intact.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toLatin1()) < 0 || !out.commit())
      return QStringLiteral("cannot write ") + path;
    return QString();
  }
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return QStringLiteral("cannot read ") + path;
  const QStringList want = QString::fromLatin1(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const QStringList got = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (int i = 0; i < std::min(want.size(), got.size()); ++i) {
    if (want[i] != got[i])
      return QStringLiteral("entry %1 differs:\n want %2\n got  %3").arg(i + 1).arg(want[i], got[i]);
  }
  // The shared entries matched, so the shorter list's size indexes the first extra one.
  if (want.size() != got.size())
    return QStringLiteral("%1 entries, the golden file has %2; first extra: %3")
        .arg(got.size())
        .arg(want.size())
        .arg(got.size() > want.size() ? got[want.size()] : want[got.size()]);
  return QString();
}

}  // namespace plcsim
