#include "restext.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <ctime>
#include <optional>

#include "platform/ansicodec.h"
#include "platform/numtexts.h"
#include "platform/vb.h"

namespace {

// State of the override file, set once by InitTextIni.
struct TextIniState {
  QString strTextIniPath;  // program folder + "/Brenvistakorn.ini"
  bool blnTextIni = false;  // that file existed at start-up
};

TextIniState g_ini;
QString g_programFolder;
texts::Language g_language = texts::Language::English;

const QString kIniName = QStringLiteral("Brenvistakorn.ini");
const QString kIniSection = QStringLiteral("Brenvistakorn");

// An initialisation file is small; a bigger file is not one and is not read.
constexpr qint64 kMaxIniBytes = 1024 * 1024;

// The keys of one section of an initialisation file (folded to lower case)
// with their values (cut to 254 characters and at the first NUL, trailing
// blanks dropped); the first of equal keys wins.
using IniSection = QHash<QString, QString>;

IniSection ParseIniSection(const QByteArray& bytes, const QString& section) {
  QString all;
  if (bytes.startsWith("\xEF\xBB\xBF"))
    all = QString::fromUtf8(bytes.mid(3));
  else
    all = ansi::Decode(bytes);

  IniSection keys;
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
    const QString key = line.left(eq).trimmed().toString().toCaseFolded();
    if (keys.contains(key)) continue;
    QString value = CutAtNul(line.mid(eq + 1).toString());
    if (value.size() > 254) value.truncate(254);
    qsizetype end = value.size();
    while (end > 0 && value[end - 1] == u' ') --end;
    value.truncate(end);
    keys.insert(key, value);
  }
  return keys;
}

// The bytes of an initialisation file; nothing when it is missing,
// unreadable or too big.
std::optional<QByteArray> ReadIniBytes(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  if (f.size() > kMaxIniBytes) return std::nullopt;
  QByteArray bytes = f.read(kMaxIniBytes + 1);
  if (bytes.size() > kMaxIniBytes) return std::nullopt;
  return bytes;
}

// The override file's section as last read, with what the file looked like
// on disk then. It is read again as soon as the file changes (size, times,
// or another file put in its place), so edits show at once; a file modified
// within the last two seconds is read on every lookup, as a second change
// within the file system's time resolution would not be seen otherwise.
struct OverrideCache {
  QString path;
  bool valid = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};
  timespec ctime{};
  IniSection keys;
};
OverrideCache g_cache;

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

const IniSection* OverrideSection() {
  OverrideCache& c = g_cache;
  struct stat st {};
  const QByteArray native = QFile::encodeName(g_ini.strTextIniPath);
  if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxIniBytes) {
    c.valid = false;
    return nullptr;
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const bool settled = now.tv_sec - st.st_mtim.tv_sec >= 2;
  if (c.valid && settled && c.path == g_ini.strTextIniPath && c.dev == st.st_dev && c.ino == st.st_ino &&
      c.size == st.st_size && SameTime(c.mtime, st.st_mtim) && SameTime(c.ctime, st.st_ctim))
    return &c.keys;
  const std::optional<QByteArray> bytes = ReadIniBytes(g_ini.strTextIniPath);
  if (!bytes) {
    c.valid = false;
    return nullptr;
  }
  c.keys = ParseIniSection(*bytes, kIniSection);
  c.path = g_ini.strTextIniPath;
  c.dev = st.st_dev;
  c.ino = st.st_ino;
  c.size = st.st_size;
  c.mtime = st.st_mtim;
  c.ctime = st.st_ctim;
  c.valid = true;
  return &c.keys;
}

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

}  // namespace

QString ProgramFolder() {
  if (!g_programFolder.isEmpty()) return g_programFolder;
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}

void SetProgramFolder(const QString& folder) { g_programFolder = folder; }

void SetTextLanguage(texts::Language language) {
  g_language = language;
  // The windows Qt draws itself (the file dialogs) speak it too.
  texts::UseQtTranslations(language);
}
texts::Language TextLanguage() { return g_language; }

QString StringTableText(int number) { return texts::Text(g_language, number); }

void InitTextIni() {
  g_ini = TextIniState{};
  g_cache = OverrideCache{};
  const auto t1000 = texts::Lookup(texts::Language::English, 1000);
  const double lcid = t1000 ? vb::Val(*t1000) : 0;
  if (lcid != 1033) return;
  g_ini.strTextIniPath = QDir(ProgramFolder()).filePath(kIniName);
  g_ini.blnTextIni = QFileInfo(g_ini.strTextIniPath).isFile();
}

QString GetResText(int number) {
  if (g_ini.blnTextIni) {
    if (const IniSection* keys = OverrideSection()) {
      const QString v = keys->value(QString::number(number));
      if (!v.isEmpty()) return v;
    }
  }
  const QString t = WithCrLf(StringTableText(number));
  return g_ini.blnTextIni ? ExpandNewlines(t) : t;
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
