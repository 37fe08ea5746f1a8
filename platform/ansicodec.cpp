#include "ansicodec.h"

#include <QList>
#include <iconv.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace ansi {
namespace {

CodePage g_current = CodePage::Western;

const char* IconvName(CodePage cp) {
  switch (cp) {
    case CodePage::Simplified: return "CP936";
    case CodePage::Traditional: return "CP950";
    case CodePage::Western: break;
  }
  return "CP1252";
}

// What a byte or a byte pair of the code page decodes to, as iconv says,
// looked up once and then kept: a comment of many characters needs no
// conversion call per character.
constexpr char32_t kUndecodable = 0xFFFFFFFE;
constexpr char32_t kNotLookedUp = 0xFFFFFFFF;

class DecodeTable {
 public:
  explicit DecodeTable(CodePage cp) : cp_(cp) {}
  // The character of the single byte b (len 1) or of the pair b, trail.
  char32_t Get(unsigned char b, unsigned char trail, int len) {
    if (slots_.empty()) slots_.assign(256 + 256 * 256, kNotLookedUp);
    char32_t& slot = len == 2 ? slots_[256 + b * 256 + trail] : slots_[b];
    if (slot == kNotLookedUp) slot = LookUp(b, trail, len);
    return slot;
  }

 private:
  char32_t LookUp(unsigned char b, unsigned char trail, int len);
  CodePage cp_;
  std::vector<char32_t> slots_;
};

// iconv descriptors are costly to open; keep one per direction and page.
class Converters {
 public:
  iconv_t Get(CodePage cp, bool toAnsi) {
    std::lock_guard lock(mutex_);
    const auto key = std::make_pair(static_cast<int>(cp), toAnsi);
    auto it = map_.find(key);
    if (it != map_.end()) return it->second;
    iconv_t cd = toAnsi ? iconv_open(IconvName(cp), "UTF-32LE") : iconv_open("UTF-32LE", IconvName(cp));
    map_[key] = cd;
    return cd;
  }
  std::mutex& Mutex() { return useMutex_; }
  // The decode table of a page (used under Mutex()).
  DecodeTable& Table(CodePage cp) {
    auto it = tables_.find(static_cast<int>(cp));
    if (it == tables_.end()) it = tables_.emplace(static_cast<int>(cp), DecodeTable(cp)).first;
    return it->second;
  }

 private:
  std::map<int, DecodeTable> tables_;
  std::mutex mutex_;
  std::mutex useMutex_;
  std::map<std::pair<int, bool>, iconv_t> map_;
};

Converters& Conv() {
  static Converters c;
  return c;
}

char32_t DecodeTable::LookUp(unsigned char b, unsigned char trail, int len) {
  const iconv_t cd = Conv().Get(cp_, false);
  if (cd == reinterpret_cast<iconv_t>(-1)) return kUndecodable;
  char in[2] = {char(b), len == 2 ? char(trail) : '\0'};
  char outBuf[8];
  char* ip = in;
  char* op = outBuf;
  size_t il = static_cast<size_t>(len), ol = sizeof outBuf;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || op - outBuf != 4) return kUndecodable;
  const auto* u = reinterpret_cast<const unsigned char*>(outBuf);
  return u[0] | (u[1] << 8) | (u[2] << 16) | (char32_t(u[3]) << 24);
}

// Encodes one code point; empty when the page cannot hold it.
std::string EncodeOne(iconv_t cd, char32_t cp) {
  char in[4] = {char(cp & 0xFF), char((cp >> 8) & 0xFF), char((cp >> 16) & 0xFF), char((cp >> 24) & 0xFF)};
  char out[8];
  char* ip = in;
  char* op = out;
  size_t il = 4, ol = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) return {};
  return std::string(out, op - out);
}

// A byte that forms no character of the page is kept as a character of its
// own in the private use area, U+F880 to U+F8FF for the bytes 80 to FF,
// which none of the three pages holds; the encoder writes it back as the
// byte it stands for.
constexpr char32_t kRawByteBase = 0xF800;
bool IsRawByteChar(char32_t c) { return c >= kRawByteBase + 0x80 && c <= kRawByteBase + 0xFF; }

// True when every character is below 80 hex: the same byte in every page.
bool IsAscii(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x80) return false;
  return true;
}

bool IsAscii(const QByteArray& bytes) {
  for (const char b : bytes)
    if (static_cast<unsigned char>(b) >= 0x80) return false;
  return true;
}

}  // namespace

CodePage CodePageForLcid(int lcid) {
  switch (lcid) {
    case 1028: case 3076: case 5124: return CodePage::Traditional;
    case 2052: case 4100: return CodePage::Simplified;
    default: return CodePage::Western;
  }
}

CodePage Current() { return g_current; }
void SetCurrent(CodePage cp) { g_current = cp; }

QByteArray Encode(const QString& text, CodePage cp) {
  // Most texts are plain ASCII: no conversion, no lock.
  if (!text.isEmpty() && IsAscii(text)) return text.toLatin1();
  QByteArray out;
  out.reserve(text.size() * 2);
  const iconv_t cd = Conv().Get(cp, true);
  std::lock_guard lock(Conv().Mutex());
  for (char32_t c : text.toUcs4()) {
    if (c < 0x80) {
      out.append(static_cast<char>(c));
      continue;
    }
    if (IsRawByteChar(c)) {
      out.append(static_cast<char>(c - kRawByteBase));
      continue;
    }
    std::string enc = cd == reinterpret_cast<iconv_t>(-1) ? std::string() : EncodeOne(cd, c);
    if (enc.empty()) out.append('?'); else out.append(enc.data(), static_cast<qsizetype>(enc.size()));
  }
  return out;
}

QByteArray Encode(const QString& text) { return Encode(text, g_current); }

bool IsRawByte(QChar c) { return IsRawByteChar(c.unicode()); }

bool IsLeadByte(unsigned char b, CodePage cp) {
  switch (cp) {
    case CodePage::Simplified: return b >= 0x81 && b <= 0xFE;
    case CodePage::Traditional: return b >= 0x81 && b <= 0xFE;
    case CodePage::Western: break;
  }
  return false;
}

QString Decode(const QByteArray& bytes, CodePage cp) {
  if (!bytes.isEmpty() && IsAscii(bytes)) return QString::fromLatin1(bytes.constData(), bytes.size());
  QString out;
  out.reserve(bytes.size());
  std::lock_guard lock(Conv().Mutex());
  DecodeTable& table = Conv().Table(cp);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      out.append(QChar(b));
      ++i;
      continue;
    }
    const bool lead = IsLeadByte(b, cp);
    const int len = lead ? 2 : 1;
    // A lead byte cut off at the end, one whose pair the page does not
    // define, and a single byte the page does not define are kept as the
    // byte alone; the next byte starts the next character.
    const char32_t c = lead && i + 1 >= n ? kUndecodable : table.Get(b, lead ? p[i + 1] : 0, len);
    if (c == kUndecodable) {
      out.append(QChar(static_cast<char16_t>(kRawByteBase + b)));
      ++i;
      continue;
    }
    if (QChar::requiresSurrogates(c)) {
      const QChar pair[2] = {QChar(QChar::highSurrogate(c)), QChar(QChar::lowSurrogate(c))};
      out.append(pair, 2);
    } else {
      out.append(QChar(static_cast<char16_t>(c)));
    }
    i += len;
  }
  return out;
}

QString Decode(const QByteArray& bytes) { return Decode(bytes, g_current); }

int ByteLength(const QString& text, CodePage cp) {
  if (IsAscii(text)) return static_cast<int>(text.size());
  return static_cast<int>(Encode(text, cp).size());
}
int ByteLength(const QString& text) { return ByteLength(text, g_current); }

QByteArray CutBytes(const QByteArray& bytes, int maxBytes, CodePage cp) {
  if (maxBytes <= 0) return {};
  if (bytes.size() <= maxBytes) return bytes;
  // Walk characters from the start so a trail byte that looks like a lead
  // byte is not mistaken for one.
  qsizetype i = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  while (i < maxBytes) {
    const int len = IsLeadByte(p[i], cp) ? 2 : 1;
    if (i + len > maxBytes) break;
    i += len;
  }
  return bytes.left(i);
}

QString LeftBytes(const QString& text, int maxBytes, CodePage cp) {
  return Decode(CutBytes(Encode(text, cp), maxBytes, cp), cp);
}
QString LeftBytes(const QString& text, int maxBytes) { return LeftBytes(text, maxBytes, g_current); }

QByteArray FixedField(const QString& text, int width, CodePage cp, char fill) {
  QByteArray b = CutBytes(Encode(text, cp), width, cp);
  if (b.size() < width) b.append(QByteArray(width - b.size(), fill));
  return b;
}

}  // namespace ansi
