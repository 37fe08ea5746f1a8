/*
 * Moves the data bank's working range between the image in ed.dataBank and the bytes of a file.
 * The range settings in ed.comm.ops choose what is saved, and reading a binary file replaces them.
 * Saving picks one of two builders by the name and hands the finished bytes on for writing, so the
 * builders touch no file. Opening reads the whole file first, and ReadDataBankBytes then checks
 * header and length before it changes the settings, the format table and the image. The text table
 * has no reader here.
 */
#include "editor/memory/databankfile.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>

#include "editor/comm/commstate.h"
#include "editor/comm/opsstate.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/files/databankstate.h"
#include "platform/filesave.h"
#include "editor/memory/databank.h"
#include "editor/memory/memorystate.h"
#include "platform/messagebox.h"
#include "platform/vb.h"

namespace {

// The array also holds a terminating zero, so writer and reader both pass the length 8 explicitly.
constexpr char kDataBankTag[] = "Area_DB ";

// Low byte first, whatever the machine's own order: 6464 (hex 1940) becomes 40 19 00 00. The
// unsigned copy keeps the shifts free of the sign.
void AppendLe32(QByteArray& out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int k = 0; k < 4; ++k) out.append(static_cast<char>((u >> (8 * k)) & 0xFF));
}

void AppendLe16(QByteArray& out, int16_t v) {
  const auto u = static_cast<uint16_t>(v);
  out.append(static_cast<char>(u & 0xFF));
  out.append(static_cast<char>(u >> 8));
}

// Neither reader checks the length; the caller must know that pos and the bytes after it exist.
int32_t Le32At(const QByteArray& b, int pos) { return qFromLittleEndian<int32_t>(b.constData() + pos); }
int16_t Le16At(const QByteArray& b, int pos) { return qFromLittleEndian<int16_t>(b.constData() + pos); }

// The working range in words, clipped to the image.
struct DbRange {
  int64_t first = 0;
  int64_t count = 0;
};

// The end is exclusive: pages 0 to 100 of 64 words give first 0, end 64 x 101 = 6464 and count
// 6464. The products are taken in 64 bits, and the end is never clamped below first, so a last
// page before the first page gives count 0, not a negative one.
DbRange WorkingRange(const OpsState& o) {
  const int64_t pageWords = o.intDBPageWords;
  DbRange r;
  r.first = std::clamp<int64_t>(pageWords * o.lngDBFirstPage, 0, kDataBankWords);
  const int64_t end = std::clamp<int64_t>(pageWords * (int64_t(o.lngDBLastPage) + 1), r.first, kDataBankWords);
  r.count = end - r.first;
  return r;
}

}  // namespace

QByteArray DataBankFileBytes(const Editor& ed) {
  const DataBankState& db = ed.dataBank;
  const DbRange r = WorkingRange(ed.comm.ops);
  QByteArray out;
  out.reserve(int(kDataBankHeaderBytes + 3 * r.count));
  out.append(kDataBankTag, 8);
  AppendLe32(out, static_cast<int32_t>(r.first));
  AppendLe32(out, static_cast<int32_t>(r.count));
  AppendLe16(out, ed.comm.ops.intDBPageWords);
  AppendLe16(out, 1);
  out.append(12, '\0');
  // Word n starts at byte 2n and the image already has the file's byte order, so the data goes out
  // as one block without swapping.
  out.append(reinterpret_cast<const char*>(db.bytDataBank.data()) + 2 * r.first, qsizetype(2 * r.count));
  // Asking word by word, not copying the table, lets the range reach past the format table: such
  // words are written as format 0.
  for (int64_t n = r.first; n < r.first + r.count; ++n)
    out.append(static_cast<char>(DataBankWordFormat(db, static_cast<int32_t>(n))));
  return out;
}

QByteArray DataBankTextTable(const Editor& ed) {
  const DataBankState& db = ed.dataBank;
  const OpsState& o = ed.comm.ops;
  // At least 1, because the page size divides the image size below.
  const int pageWords = std::clamp<int>(o.intDBPageWords, 1, kDataBankPageWords);
  QByteArray out = "Pg \\ Col";
  for (int i = 0; i < pageWords; ++i) out += '\t' + QByteArray::number(i);
  out += "\r\n";
  // With 64 words a page the last possible page is 131072 / 64 - 1 = 2047, so p * pageWords + i
  // stays inside the image.
  const int32_t lastPage = std::min<int32_t>(o.lngDBLastPage, kDataBankWords / pageWords - 1);
  for (int32_t p = std::max<int32_t>(o.lngDBFirstPage, 0); p <= lastPage; ++p) {
    out += QByteArray::number(p);
    for (int i = 0; i < pageWords; ++i)
      out += '\t' + vb::Str(intGetDataBank16(db, p * pageWords + i)).toLatin1();
    out += "\r\n";
  }
  return out;
}

bool IsDataBankTextName(const QString& path) { return path.right(4).compare(QStringLiteral(".txt"), Qt::CaseInsensitive) == 0; }

bool SaveDataBankFile(Editor& ed, const QString& path, QString& error) {
  // The name is taken before the write and stays even when the write fails.
  ed.memory.strDBFileName = path;
  const QByteArray bytes = IsDataBankTextName(path) ? DataBankTextTable(ed) : DataBankFileBytes(ed);
  return filesave::ReplaceFile(path, bytes, QString(), &error);
}

int ReadDataBankBytes(Editor& ed, const QByteArray& bytes) {
  // The size test comes first: the header fields below are read without a check of their own.
  if (bytes.size() < kDataBankHeaderBytes || bytes.left(8) != QByteArray(kDataBankTag, 8))
    return kTextWrongFile;
  const int64_t first = Le32At(bytes, 8);
  const int64_t count = Le32At(bytes, 12);
  const int16_t pageWords = Le16At(bytes, 16);
  const int16_t layout = Le16At(bytes, 18);
  // Only the page size of the image is taken: it divides the range and
  // sizes the format table.
  if (pageWords != kDataBankPageWords || first < 0 || count < 1 || first + count > kDataBankWords)
    return kTextWrongFile;
  // For first 64 and count 64, layout 1 fills bytes 128 to 255 of the image; any other layout
  // starts at byte 64 and ends at the same 255, so it carries 192 data bytes instead of 128.
  const int64_t dataFrom = layout == 1 ? 2 * first : first;
  const int64_t dataTo = 2 * (first + count);  // one past the last data byte
  const int64_t need = kDataBankHeaderBytes + (dataTo - dataFrom) + count;
  // Only too few bytes are refused; what follows the formats is ignored.
  if (bytes.size() < need) return kTextWrongFile;

  DataBankState& db = ed.dataBank;
  OpsState& o = ed.comm.ops;
  o.intDBPageWords = pageWords;
  // A range inside a page widens to whole pages: first 70 and count 10 give first page 1 and last
  // page (70 + 10 - 1) / 64 = 1.
  o.lngDBFirstPage = static_cast<int32_t>(first / pageWords);
  o.lngDBLastPage = static_cast<int32_t>((first + count - 1) / pageWords);
  // Sized from the last page just set, so first + count - 1 is always a valid index for the copy
  // of the formats below.
  db.bytDataBankAttr.assign(size_t(int64_t(pageWords) * (o.lngDBLastPage + 1) + 1), 0);
  const char* data = bytes.constData() + kDataBankHeaderBytes;
  std::copy(data, data + (dataTo - dataFrom), db.bytDataBank.begin() + dataFrom);
  const char* formats = data + (dataTo - dataFrom);
  std::copy(formats, formats + count, db.bytDataBankAttr.begin() + first);
  return 0;
}

bool OpenDataBankFile(Editor& ed, const QString& path) {
  ed.memory.strDBFileName = path;
  QFile f(path);
  // A file that cannot be read is reported with the system's reason and the
  // path; only a file that was read can have the wrong format.
  const auto failed = [&](int32_t number) {
    ReportFileError(ed, QStringLiteral("frmDataBank2"), QStringLiteral("OpenFile_DataBank"), path, number,
                    f.errorString());
    return false;
  };
  if (!f.open(QIODevice::ReadOnly)) return failed(FileOpenErrorNumber(path));
  const QByteArray bytes = f.readAll();
  // A read that broke off is caught here; otherwise the short bytes would be reported as a file of
  // the wrong format.
  if (f.error() != QFileDevice::NoError) return failed(75);
  f.close();
  const int text = ReadDataBankBytes(ed, bytes);
  // What a killed save of this file left beside it goes now.
  filesave::RemoveLeftovers(path, QString());
  if (text == 0) return true;
  ShowMessage(GetResText(text), msgbox::Exclamation);
  return false;
}
