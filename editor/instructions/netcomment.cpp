#include "editor/instructions/netcomment.h"

#include <QList>
#include <algorithm>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "platform/ansicodec.h"

namespace {

QString TrimTrailingBlanks(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1) == u' ') --end;
  return text.left(end);
}

// The end of the part of the block that reads may touch: the write position
// when it is a valid end index, else the whole block.
int ReadLimit(const NetCommentState& s) {
  return IsValidNetCommentEnd(s.intNetCmtWritePos) ? s.intNetCmtWritePos : kNetCmtBlockSize;
}

// The character of one byte in the current code page, as a lone byte.
QString CharOfByte(uint8_t b) {
  if (b < 0x80) return QString(QChar(b));
  return ansi::Decode(QByteArray(1, static_cast<char>(b)));
}

int CharacterCount(const QString& s) { return static_cast<int>(s.toUcs4().size()); }

// Writes text bytes at write position + 3; the caller has checked the room.
int WriteTextBytes(NetCommentState& s, const QByteArray& bytes) {
  int q = s.intNetCmtWritePos + kNetCmtRecordHead;
  for (char c : bytes) s.bytNetCmtBlock[q++] = static_cast<uint8_t>(c);
  s.intNetCmtWritePos = static_cast<int16_t>(q);
  return static_cast<int>(bytes.size());
}

}  // namespace

QByteArray NetCommentTextBytes(const QString& text) {
  const ansi::CodePage cp = ansi::Current();
  return ansi::CutBytes(ansi::Encode(TrimTrailingBlanks(text), cp), kNetCmtTextMax, cp);
}

int NetCommentByteCount(const QString& text) { return static_cast<int>(NetCommentTextBytes(text).size()); }

bool NetCommentFits(const NetCommentState& s, int n) {
  const int p = s.intNetCmtWritePos;
  return p >= kNetCmtFirstRecord && n >= 0 && p + kNetCmtRecordHead + n <= kNetCmtBlockSize;
}

bool PackNetCommentBytes(Editor& ed, const QByteArray& bytes) {
  NetCommentState& s = ed.netComments;
  if (bytes.size() > kNetCmtTextMax || !NetCommentFits(s, static_cast<int>(bytes.size()))) return false;
  const int p = s.intNetCmtWritePos;
  const auto step = static_cast<uint16_t>(ed.prog.intProgSteps);
  s.bytNetCmtBlock[p] = static_cast<uint8_t>(step >> 8);
  s.bytNetCmtBlock[p + 1] = static_cast<uint8_t>(step & 0xFF);
  s.bytNetCmtBlock[p + 2] = static_cast<uint8_t>(bytes.size());
  WriteTextBytes(s, bytes);
  return true;
}

QString UnpackNetComment(Editor& ed, QString& text) {
  NetCommentState& s = ed.netComments;
  const int limit = ReadLimit(s);
  const int p = s.intNetCmtReadPos;
  if (p < kNetCmtFirstRecord || p + kNetCmtRecordHead > limit) {
    text.clear();
    return text;
  }
  // The step in bytes p, p + 1 is not used.
  const int n = std::min<int>(s.bytNetCmtBlock[p + 2], limit - (p + kNetCmtRecordHead));
  text = NetCommentBytesToText(s, p + kNetCmtRecordHead, n);
  s.intNetCmtReadPos = static_cast<int16_t>(p + kNetCmtRecordHead + n);
  return text;
}

QString UnpackNetComment(Editor& ed) {
  QString text;
  return UnpackNetComment(ed, text);
}

QString NetCommentBytesToText(NetCommentState& s, int first, int n) {
  QString out;
  if (first < 0 || n <= 0 || first >= kNetCmtBlockSize) return out;
  const int end = std::min(first + n, kNetCmtBlockSize);  // one past the run
  for (int i = first; i < end; ++i) {
    const uint8_t b = s.bytNetCmtBlock[i];
    if (b < 0x80) {
      out.append(QChar(b));
    } else if (i + 1 < end) {
      out.append(DbcsPairToText(s.blnCmtWrongCode, b, s.bytNetCmtBlock[i + 1]));
      ++i;
    } else {
      out.append(CharOfByte(b));  // a lone high byte at the end of the run
    }
  }
  return out;
}

QString DbcsPairToText(bool& blnCmtWrongCode, uint8_t lead, uint8_t trail) {
  QByteArray pair;
  pair.append(static_cast<char>(lead));
  pair.append(static_cast<char>(trail));
  const QString s = ansi::Decode(pair);
  // A lead byte the code page has no character with this trail for comes
  // back as the byte alone: the two bytes as two characters, no flag.
  if (ansi::IsLeadByte(lead, ansi::Current()) && !s.isEmpty() && ansi::IsRawByte(s[0]))
    return CharOfByte(lead) + CharOfByte(trail);
  if (CharacterCount(s) >= 2) {
    // Two characters of which one is no character of the page (a byte kept
    // as it is, or a "?"), or a double-byte character followed by another.
    const QList<uint> chars = s.toUcs4();
    const char32_t first = chars[0];
    const bool firstIsDbcs = ansi::ByteLength(QString::fromUcs4(&first, 1)) >= 2;
    const auto noCharacter = [](char32_t c) { return c == u'?' || (c < 0x10000 && ansi::IsRawByte(QChar(char16_t(c)))); };
    if (noCharacter(chars[1]) || noCharacter(chars[0]) || firstIsDbcs) blnCmtWrongCode = true;
  }
  return s;
}

void ClearNetCommentBlock(NetCommentState& s) {
  s.bytNetCmtBlock.fill(0);
  s.intNetCmtWritePos = kNetCmtFirstRecord;
  s.intNetCmtReadPos = kNetCmtFirstRecord;
  StoreNetCommentEnd(s);
}

void StoreNetCommentEnd(NetCommentState& s) {
  const auto end = static_cast<uint16_t>(s.intNetCmtWritePos);
  s.bytNetCmtBlock[0] = static_cast<uint8_t>(end >> 8);
  s.bytNetCmtBlock[1] = static_cast<uint8_t>(end & 0xFF);
}

bool IsValidNetCommentEnd(int endIndex) { return endIndex >= kNetCmtFirstRecord && endIndex <= kNetCmtBlockSize; }

NetCommentLoad LoadNetCommentBlock(NetCommentState& s, int endIndex, const QByteArray& bytes) {
  if (endIndex == 0xFFFF || endIndex == -1) {
    ClearNetCommentBlock(s);
    return NetCommentLoad::Erased;
  }
  if (!IsValidNetCommentEnd(endIndex) || bytes.size() < endIndex) return NetCommentLoad::Refused;
  s.bytNetCmtBlock.fill(0);
  const qsizetype take = std::min<qsizetype>(bytes.size(), kNetCmtBlockSize);
  for (qsizetype i = 0; i < take; ++i) s.bytNetCmtBlock[i] = static_cast<uint8_t>(bytes[i]);
  s.intNetCmtWritePos = static_cast<int16_t>(endIndex);
  s.intNetCmtReadPos = kNetCmtFirstRecord;
  return NetCommentLoad::Loaded;
}

QByteArray NetCommentBlockBytes(const NetCommentState& s) {
  const int n = IsValidNetCommentEnd(s.intNetCmtWritePos) ? s.intNetCmtWritePos : kNetCmtFirstRecord;
  return QByteArray(reinterpret_cast<const char*>(s.bytNetCmtBlock.data()), n);
}
