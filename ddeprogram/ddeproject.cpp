/*
 * Holds the project's record lookups, its keys and value texts, and the reading and writing of
 * project files. Opening goes from the dialog to the file and then to DdeReadProjectBody, which
 * fills a separate record and hands it over only when complete; saving builds the whole file in
 * memory before the disk is touched. DdeWriteProject and DdeReadProjectBody must name the same
 * fields in the same order, as the file carries no field marks. Records are numbered from 1, and
 * an empty name marks an unused slot.
 */
#include "ddeprogram/ddeproject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "ddeprogram/ddetexts.h"
#include "ddeprogram/textids.h"
#include "protocol/hexformat.h"
#include "platform/ansicodec.h"
#include "platform/dialogs.h"
#include "platform/filesave.h"
#include "platform/messagebox.h"
#include "platform/vb.h"

namespace dunmark {

// Each lookup builds on the level above, so without a current project the channel, station and
// item all come back null.
typDdeChannel* Module1::CurChannel() {
  typDdeProject* p = CurProject();
  return p ? p->udtChannels.Get(intCurChannel) : nullptr;
}

typDdeStation* Module1::CurStation() {
  typDdeChannel* c = CurChannel();
  return c ? c->udtStations.Get(intCurStation) : nullptr;
}

typDdeItem* Module1::CurItem() {
  typDdeStation* s = CurStation();
  return s ? s->udtItems.Get(intCurItem) : nullptr;
}

QString NodeKey(int project) { return QStringLiteral("K") + QString::number(project, 16).toUpper(); }

QString NodeKey(int project, int channel) {
  return NodeKey(project) + QLatin1Char('_') + QString::number(channel, 16).toUpper();
}

// Numbers are in uppercase hexadecimal: project 1, channel 10, station 31 gives K1_A_1F.
QString NodeKey(int project, int channel, int station) {
  return NodeKey(project, channel) + QLatin1Char('_') + QString::number(station, 16).toUpper();
}

QString TopicName(const typDdeChannel& channel, const typDdeStation& station) {
  return channel.strName + QLatin1Char('.') + station.strName;
}

// --- Item key ----------------------------------------------------------------

int32_t MakeItemKey(int project, int channel, int station, int item) {
  // An index out of range gives 0, the value that mnuConnect_Click takes as no key yet.
  if (project < 0 || project > kMaxProjects || channel < 0 || channel > kMaxChannels || station < 0 ||
      station > kMaxStations || item < 0 || item > kMaxItems)
    return 0;
  // The item fills the low 16 bits, the station the next 8, the channel the next 4, and the
  // project stands above them. Project 1, channel 2, station 3, item 4 gives 302186500, or
  // 12030004 in hexadecimal.
  return static_cast<int32_t>(((project * 16 + channel) * 256 + station) * 65536 + item);
}

ItemKeyParts SplitItemKey(int32_t key) {
  // Truncating divisions, as the key's readers expect; a negative key gives
  // negative parts, which name no record.
  ItemKeyParts p;
  // Undoes MakeItemKey: 302186500 leaves 4 as the item; divided by 65536 it is 4611, which leaves
  // 3 as the station; divided by 2^24 it is 18, which leaves 2 as the channel; the project is 1.
  p.item = key % 65536;
  p.station = (key / 65536) % 256;
  p.channel = (key / (1 << 24)) % 16;
  p.project = key / (1 << 28);
  return p;
}

// --- Value texts -------------------------------------------------------------

char DdeDataWidth(const QString& operand, char format) {
  // Format b wins over the operand. Otherwise the first letter decides, in capitals only: X, Y, M
  // and S are bits, C200 and above are L, and the rest, an empty operand included, is W.
  if (format == 'b') return 'b';
  const QChar first = operand.isEmpty() ? QChar() : operand.at(0);
  if (first == u'X' || first == u'Y' || first == u'M' || first == u'S') return 'b';
  if (first == u'C' && vb::Val(operand.mid(1)) >= 200) return 'L';
  return 'W';
}

// The cast keeps the low 16 bits, so -1 and 65535 give the same text.
QString DdeHex4(int32_t value) { return Hex4OfInt(static_cast<int16_t>(value)); }

QString DdeHex8(int32_t value) { return Hex8OfLong(value); }

QString DdeFormatValue(int32_t value, char format, char width) {
  // Taken as 16 bits: a value outside the signed range reads as 0.
  const int32_t word = (value < -32768 || value > 32767) ? 0 : value;
  // The order of the tests matters, as combinations not caught here or below end in the 16-bit
  // hexadecimal text. With format D, 70000 reads 70000 at width L but 0 at width W.
  if (width == 'b' && (format == 'b' || format == 'D' || format == 'H')) return QString::number(word);
  if (format == 'D' && width == 'W') return QString::number(word);
  if (format == 'D' && width == 'L') return QString::number(value);
  if (format == 'H' && width == 'L') return DdeHex8(value) + QLatin1Char('H');
  return DdeHex4(word) + QLatin1Char('H');
}

// --- Project file ------------------------------------------------------------

namespace {

// DdeOpenProjectFile recognises a project file by these eight bytes; eight zero bytes follow them,
// so the body starts at offset 16.
const QByteArray kMagic("Area_DDE");

// Appends fields to a byte array, numbers in little-endian order whatever the machine.
class Writer {
 public:
  void Int16(int v) {
    char b[2];
    qToLittleEndian<int16_t>(static_cast<int16_t>(v), b);
    out.append(b, 2);
  }
  void Int32(int32_t v) {
    char b[4];
    qToLittleEndian<int32_t>(v, b);
    out.append(b, 4);
  }
  void Char(char c) { out.append(c); }
  // A length and the text's bytes; the length field holds at most 32767.
  void Text(const QString& text) {
    // Cut because a longer length would turn negative as a 16-bit number, and Reader::Text refuses
    // that.
    const QByteArray bytes = ansi::CutBytes(ansi::Encode(text), 32767, ansi::Current());
    Int16(static_cast<int>(bytes.size()));
    out.append(bytes);
  }
  QByteArray out;
};

// Takes fields off in sequence. Each read first compares what is left with what it needs and
// returns false when the data is too short, so a cut-off file is noticed and never read past its
// end.
class Reader {
 public:
  explicit Reader(const QByteArray& bytes) : in_(bytes) {}
  bool Skip(int n) {
    if (in_.size() - pos_ < n) return false;
    pos_ += n;
    return true;
  }
  bool Int16(int& v) {
    if (in_.size() - pos_ < 2) return false;
    v = qFromLittleEndian<int16_t>(in_.constData() + pos_);
    pos_ += 2;
    return true;
  }
  bool Int16(int16_t& v) {
    int w = 0;
    if (!Int16(w)) return false;
    v = static_cast<int16_t>(w);
    return true;
  }
  bool Int32(int32_t& v) {
    if (in_.size() - pos_ < 4) return false;
    v = qFromLittleEndian<int32_t>(in_.constData() + pos_);
    pos_ += 4;
    return true;
  }
  bool Char(char& c) {
    if (pos_ >= in_.size()) return false;
    c = in_.at(pos_++);
    return true;
  }
  bool Text(QString& text) {
    int n = 0;
    // A negative length is refused before it can move the position backwards.
    if (!Int16(n) || n < 0 || in_.size() - pos_ < n) return false;
    text = ansi::Decode(in_.mid(pos_, n));
    pos_ += n;
    return true;
  }
  // A count of records, refused when negative or above the limit.
  bool Count(int& n, int limit) { return Int16(n) && n >= 0 && n <= limit; }

 private:
  // A reference, not a copy: the bytes must outlive the reader.
  const QByteArray& in_;
  qsizetype pos_ = 0;
};

// Counts the slots from 1 to count that pass the test.
int NamedCount(int count, const auto& named) {
  int n = 0;
  for (int i = 1; i <= count; ++i)
    if (named(i)) ++n;
  return n;
}

void Exclaim(const QString& text) { ShowMsg(text, msgbox::Exclamation); }

}  // namespace

// Unnamed slots are left out, so the others move up on the next opening: named channels 1 and 3
// come back as 1 and 2.
QByteArray DdeWriteProject(const typDdeProject& project) {
  Writer w;
  w.out.append(kMagic);
  w.out.append(QByteArray(8, '\0'));
  w.Text(project.strName);
  // An empty description and an empty text both write just their length.
  w.Text(project.strDesc);
  const auto& channels = project.udtChannels;
  // The count comes before the records and must use the same test as the loop below; a difference
  // would put the reader out of step for the rest of the file.
  w.Int16(NamedCount(channels.Count(), [&](int i) { return !channels[i].strName.isEmpty(); }));
  for (int c = 1; c <= channels.Count(); ++c) {
    const typDdeChannel& ch = channels[c];
    if (ch.strName.isEmpty()) continue;
    w.Text(ch.strName);
    w.Text(ch.strDesc);
    for (char x : {ch.strConnectType, ch.strProtocol, ch.strMode, ch.strDataBits, ch.strParity, ch.strStopBits})
      w.Char(x);
    w.Int32(ch.lngBaudRate);
    w.Text(ch.strContent);
    w.Text(ch.strContent2);
    const auto& stations = ch.udtStations;
    w.Int16(NamedCount(stations.Count(), [&](int i) { return !stations[i].strName.isEmpty(); }));
    for (int s = 1; s <= stations.Count(); ++s) {
      const typDdeStation& st = stations[s];
      if (st.strName.isEmpty()) continue;
      w.Text(st.strName);
      w.Text(st.strDesc);
      w.Int16(st.intStationNum);
      w.Int16(st.intConnected);
      const auto& items = st.udtItems;
      w.Int16(NamedCount(items.Count(), [&](int i) { return !items[i].strName.isEmpty(); }));
      for (int i = 1; i <= items.Count(); ++i) {
        const typDdeItem& it = items[i];
        if (it.strName.isEmpty()) continue;
        w.Text(it.strName);
        w.Int32(it.lngAddr);
        // Length, value and handles are not stored; RegisterDdeItems works the length out again
        // from the operand.
        for (char x : {it.strFormat, it.strWidth, it.strPriority, it.strSpare}) w.Char(x);
      }
    }
  }
  return w.out;
}

// Expects the caller to have checked the leading mark, which is skipped here unread. On false the
// given project is unchanged.
bool DdeReadProjectBody(const QByteArray& bytes, typDdeProject& project) {
  Reader r(bytes);
  typDdeProject p;
  int nChannels = 0;
  // The conditions run from left to right and stop at the first failure, so their order is the
  // order of the fields in the file.
  if (!r.Skip(kMagic.size() + 8) || !r.Text(p.strName) || !r.Text(p.strDesc) || !r.Count(nChannels, kMaxChannels))
    return false;
  // The count has passed its limit by now, so a damaged file cannot ask for more records than a
  // project may hold.
  p.udtChannels.Resize(nChannels);
  for (int c = 1; c <= nChannels; ++c) {
    typDdeChannel& ch = p.udtChannels[c];
    int nStations = 0;
    if (!r.Text(ch.strName) || !r.Text(ch.strDesc) || !r.Char(ch.strConnectType) || !r.Char(ch.strProtocol) ||
        !r.Char(ch.strMode) || !r.Char(ch.strDataBits) || !r.Char(ch.strParity) || !r.Char(ch.strStopBits) ||
        !r.Int32(ch.lngBaudRate) || !r.Text(ch.strContent) || !r.Text(ch.strContent2) ||
        !r.Count(nStations, kMaxStations))
      return false;
    ch.udtStations.Resize(nStations);
    for (int s = 1; s <= nStations; ++s) {
      typDdeStation& st = ch.udtStations[s];
      int nItems = 0;
      if (!r.Text(st.strName) || !r.Text(st.strDesc) || !r.Int16(st.intStationNum) || !r.Int16(st.intConnected) ||
          !r.Count(nItems, kMaxItems))
        return false;
      st.intConnected = 0;  // a project always opens disconnected
      st.udtItems.Resize(nItems);
      for (int i = 1; i <= nItems; ++i) {
        typDdeItem& it = st.udtItems[i];
        if (!r.Text(it.strName) || !r.Int32(it.lngAddr) || !r.Char(it.strFormat) || !r.Char(it.strWidth) ||
            !r.Char(it.strPriority) || !r.Char(it.strSpare))
          return false;
      }
    }
  }
  // Only name, description and channels are replaced; the project's other fields keep their
  // values.
  project.strName = p.strName;
  project.strDesc = p.strDesc;
  project.udtChannels = std::move(p.udtChannels);
  return true;
}

// A path that does not exist yet is created as an empty file if its folder exists, and then takes
// the way of an empty file: true, with the project record left as it was.
bool DdeOpenProjectFile(Module1& m, const QString& path) {
  typDdeProject* project = m.CurProject();
  if (!project) return false;
  const QFileInfo info(path);
  if (!info.exists()) {
    if (!info.absoluteDir().exists()) {
      Exclaim(QStringLiteral("Path not found (%1)").arg(path));
      return false;
    }
    // Leaving this block closes the new file before it is opened again for reading.
    QFile create(path);
    if (!create.open(QIODevice::WriteOnly)) {
      Exclaim(create.errorString() + QStringLiteral(" (") + path + QLatin1Char(')'));
      return false;
    }
  }
  // A file that will not be read (no permission, a folder of that name, a
  // file gone meanwhile) is said with the reason and the path.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    Exclaim(file.errorString() + QStringLiteral(" (") + path + QLatin1Char(')'));
    return false;
  }
  const QByteArray bytes = file.readAll();
  // readAll returns what it got even when reading broke off, so the error has to be asked for
  // separately.
  if (file.error() != QFileDevice::NoError) {
    Exclaim(file.errorString() + QStringLiteral(" (") + path + QLatin1Char(')'));
    return false;
  }
  file.close();
  if (bytes.startsWith(kMagic)) {
    m.strStatusText = ResText(txtOpeningFileWait);
    const bool read = DdeReadProjectBody(bytes, *project);
    m.strStatusText = QStringLiteral(" ");
    if (!read) {
      // A damaged file is refused whole: the slot keeps no half project.
      Exclaim(ResText(txtNotDdeFileFormat) + QStringLiteral(" (") + path + QLatin1Char(')'));
      return false;
    }
    return true;
  }
  // A file with other content is refused; one that starts with a zero byte is treated like an
  // empty one.
  if (!bytes.isEmpty() && bytes.at(0) != '\0') {
    Exclaim(ResText(txtNotDdeFileFormat));
    return false;
  }
  // An empty file: a new project, named by the Project dialog.
  return true;
}

bool DdeOpenProjectDialog(Module1& m) {
  dialogs::FileRequest r;
  r.filter = ResText(txtDdeFileFilter);
  r.initialDir = m.strWorkDir;
  r.fileName = m.strFileName;
  r.overwritePrompt = false;
  // A new name makes a new project: there is no other New command.
  r.fileMustExist = false;
  const std::optional<QString> chosen = dialogs::Current().OpenFile(r);
  // On cancel nothing has been changed yet, neither the remembered names nor the project.
  if (!chosen) return false;
  // DdeSaveProject later writes to this name.
  m.CommonDialog1.fileName = *chosen;
  m.CommonDialog1.initDir = QFileInfo(*chosen).absolutePath();
  m.strWorkDir = m.CommonDialog1.initDir;
  m.strFileName = *chosen;
  return DdeOpenProjectFile(m, *chosen);
}

namespace {

// Writes the whole file or nothing, through the toolset's one save path;
// a failure is reported and leaves the project marked changed.
bool WriteProjectFile(typDdeProject& project, const QString& path) {
  QString error;
  if (path.isEmpty()) error = QStringLiteral("No file name specified");
  // An empty path fails the first test, so ReplaceFile is not called and the message set above is
  // the one shown.
  if (path.isEmpty() || !filesave::ReplaceFile(path, DdeWriteProject(project), QString(), &error)) {
    Exclaim(error + QStringLiteral(" (") + path + QLatin1Char(')'));
    return false;
  }
  // Cleared only after the file has been replaced.
  project.blnChanged = false;
  return true;
}

}  // namespace

bool DdeSaveProject(Module1& m) {
  typDdeProject* project = m.CurProject();
  if (!project) return false;
  // Saves without asking, under the name last chosen in a dialog; an empty name is reported by
  // WriteProjectFile.
  return WriteProjectFile(*project, m.CommonDialog1.fileName);
}

bool DdeSaveProjectAs(Module1& m) {
  typDdeProject* project = m.CurProject();
  if (!project) return false;
  // Runs until a name is accepted or the dialog is cancelled. A declined replacement opens the
  // dialog again with the declined name filled in, since it was stored before the question.
  for (;;) {
    dialogs::FileRequest r;
    r.filter = ResText(txtDdeFileFilter);
    r.initialDir = m.CommonDialog1.initDir;
    r.fileName = m.CommonDialog1.fileName;
    r.overwritePrompt = false;  // asked below, in the program's own words
    const std::optional<QString> chosen = dialogs::Current().SaveFile(r);
    if (!chosen) return false;
    m.CommonDialog1.fileName = *chosen;
    m.CommonDialog1.initDir = QFileInfo(*chosen).absolutePath();
    if (QFileInfo::exists(*chosen) &&
        ShowMsg(*chosen + ResText(txtFileExistsReplace), msgbox::YesNo | msgbox::Exclamation) != msgbox::Yes)
      continue;
    // The old file is replaced only once the new one is written in full.
    return WriteProjectFile(*project, *chosen);
  }
}

}  // namespace dunmark
