#include "restext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/ansicodec.h"
#include "platform/vb.h"

namespace {

TextIniState g_ini;
QString g_programFolder;
texts::Language g_language = texts::Language::English;

const QString kIniName = QStringLiteral("Brenvistakorn.ini");
const QString kIniSection = QStringLiteral("Brenvistakorn");

// The table keeps line breaks as LF; the program's own texts use CR LF.
QString WithCrLf(const QString& text) {
  if (!text.contains(u'\n')) return text;
  QString out;
  out.reserve(text.size() + 8);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\n' && (i == 0 || text[i - 1] != u'\r')) out.append(u'\r');
    out.append(c);
  }
  return out;
}

std::optional<QString> TableText(int number) {
  if (auto t = texts::Lookup(g_language, number)) return WithCrLf(*t);
  if (g_language != texts::Language::English)
    if (auto t = texts::Lookup(texts::Language::English, number)) return WithCrLf(*t);
  return std::nullopt;
}

}  // namespace

const TextIniState& TextIni() { return g_ini; }

QString ProgramFolder() {
  if (!g_programFolder.isEmpty()) return g_programFolder;
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}

void SetProgramFolder(const QString& folder) { g_programFolder = folder; }

void SetTextLanguage(texts::Language language) { g_language = language; }
texts::Language TextLanguage() { return g_language; }

void InitTextIni() {
  g_ini = TextIniState{};
  const auto t1000 = texts::Lookup(texts::Language::English, 1000);
  const double lcid = t1000 ? vb::Val(*t1000) : 0;
  if (lcid != 1033) return;
  g_ini.strTextIniPath = QDir(ProgramFolder()).filePath(kIniName);
  g_ini.blnTextIni = vb::Bool(QFileInfo(g_ini.strTextIniPath).isFile());
}

QString GetResText(int number) {
  if (g_ini.blnTextIni) {
    const QString v = ReadIniKey(g_ini.strTextIniPath, kIniSection, QString::number(number));
    if (!v.isEmpty()) return v;
  }
  const QString t = TableText(number).value_or(QString());
  return g_ini.blnTextIni ? ExpandNewlines(t) : t;
}

QString ReadIniKey(const QString& file, const QString& section, const QString& key) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  // An initialisation file is small; a huge file is not one.
  if (f.size() > 16 * 1024 * 1024) return {};
  QByteArray bytes = f.readAll();
  QString all;
  if (bytes.startsWith("\xEF\xBB\xBF"))
    all = QString::fromUtf8(bytes.mid(3));
  else
    all = ansi::Decode(bytes);

  bool inSection = false;
  for (QStringView line : QStringView(all).split(u'\n')) {
    if (line.endsWith(u'\r')) line.chop(1);
    const QStringView t = line.trimmed();
    if (t.startsWith(u'[')) {
      const qsizetype close = t.indexOf(u']');
      const QStringView name = close > 0 ? t.mid(1, close - 1) : t.mid(1);
      inSection = name.trimmed().compare(section, Qt::CaseInsensitive) == 0;
      continue;
    }
    if (!inSection || t.startsWith(u';')) continue;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) continue;
    if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) continue;
    QString value = CutAtNul(line.mid(eq + 1).toString());
    if (value.size() > 254) value.truncate(254);
    qsizetype end = value.size();
    while (end > 0 && value[end - 1] == u' ') --end;
    value.truncate(end);
    return value;
  }
  return {};
}

QString CutAtNul(const QString& text) {
  const qsizetype nul = text.indexOf(QChar(0));
  return nul < 0 ? text : text.left(nul);
}

QString ExpandNewlines(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'n') {
      out.append(QStringLiteral("\r\n"));
      ++i;
    } else {
      out.append(text[i]);
    }
  }
  return out;
}

QString CaptionWithoutMnemonic(const QString& caption) {
  QString out;
  out.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption.at(i) == u'&') {
      if (i + 1 < caption.size() && caption.at(i + 1) == u'&') {
        out += u'&';
        ++i;
      }
      continue;
    }
    out += caption.at(i);
  }
  return out;
}

QString EscapeMnemonics(const QString& text) {
  QString out = text;
  out.replace(u'&', QStringLiteral("&&"));
  return out;
}
