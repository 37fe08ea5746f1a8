// Dunmark's project: channels (one serial line each), stations (one PLC on a
// channel) and items (one operand of a station), the module-wide state that
// holds the open project and the current position in it, the project file
// "Area_DDE", the item key handed to the PLC access component and the rules
// that turn an item's value into its text.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace dunmark {

// An array indexed from 1 to Count(); index 0 and indexes beyond the end
// name no record.
template <typename T>
class OneBased {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Has(int i) const { return i >= 1 && i <= Count(); }
  T* Get(int i) { return Has(i) ? &items_[size_t(i - 1)] : nullptr; }
  const T* Get(int i) const { return Has(i) ? &items_[size_t(i - 1)] : nullptr; }
  T& operator[](int i) { return items_.at(size_t(i - 1)); }
  const T& operator[](int i) const { return items_.at(size_t(i - 1)); }
  // Grows or shrinks, keeping the records that stay.
  void Resize(int n) { items_.resize(size_t(n < 0 ? 0 : n)); }
  T& Append() { items_.emplace_back(); return items_.back(); }
  void Clear() { items_.clear(); }

 private:
  std::vector<T> items_;
};

// One-character fields hold a byte; a new record holds the byte 0.
struct typDdeItem {
  QString strName;       // operand text, also the DDE item name; empty = deleted
  int32_t lngAddr = 0;   // address as the PLC access component's GetAddr gives it
  int16_t intLen = 0;    // width in bytes from GetAddr (not stored)
  char strFormat = 0;    // 'D' decimal, 'H' hexadecimal, 'b' bit
  char strWidth = 0;     // 'b' bit, 'W' word, 'L' double word
  char strPriority = 0;  // '1' high, '2' middle, '4' low
  char strSpare = 0;
  int32_t hItem = 0;     // item key (MakeItemKey)
  int32_t hDdeItem = 0;  // handle of the DDE library
  int32_t lngVal = 0;
  QString strValue;
  bool IsContact() const { return strWidth == 'b'; }
};

struct typDdeStation {
  QString strName;  // second half of the topic name; empty = deleted
  QString strDesc;
  QString strKey;   // tree node key
  int32_t hStation = 0;
  int32_t hTopic = 0;
  int16_t intStationNum = 0;
  int16_t intConnected = 0;
  // Connected, but the PLC access object has it offline (its port's device
  // went away, or it stopped answering): shown with the "Disconnect" image
  // until it answers again.
  bool blnOffline = false;
  OneBased<typDdeItem> udtItems;
};

struct typDdeChannel {
  QString strName;  // first half of the topic names; empty = deleted
  QString strDesc;
  QString strKey;
  char strConnectType = 0;  // 'C' serial port, 'M' modem, 'N' network
  char strProtocol = 0;     // always '0'
  char strMode = 0;         // 'A' ASCII, 'R' RTU
  char strDataBits = 0;
  char strParity = 0;
  char strStopBits = 0;
  int32_t lngBaudRate = 0;
  QString strContent;   // "COM 3" for a serial channel
  QString strContent2;
  int16_t intComPort = 0;
  OneBased<typDdeStation> udtStations;
};

struct typDdeProject {
  QString strName;  // empty = free slot
  QString strDesc;
  QString strKey;
  QString strDir;
  QString strPath;
  bool blnChanged = false;
  OneBased<typDdeChannel> udtChannels;
};

// Item keys stay unique only below these bounds; the reader and the
// dialogs refuse records beyond them.
inline constexpr int kMaxProjects = 7;
inline constexpr int kMaxChannels = 15;
inline constexpr int kMaxStations = 255;
inline constexpr int kMaxItems = 32767;
// The highest PLC station number (two hexadecimal digits on the link).
inline constexpr int kMaxStationNumber = 255;

// The remembered folder and file of the open and save dialogs.
struct ProjectFileDialog {
  QString initDir;
  QString fileName;
};

// The module-wide state of the program.
struct Module1 {
  OneBased<typDdeProject> udtProjects;  // intProjectCount = udtProjects.Count()
  int16_t intCurProject = 0;
  int16_t intCurChannel = 0;
  int16_t intCurStation = 0;
  int16_t intCurItem = 0;
  QString strWorkDir;
  QString strFileName;
  QString strStatusText;
  bool blnAutoOpenFile = false;
  bool blnEditMode = false;
  int16_t intPrevChannel = 0;
  int16_t intPrevStation = 0;
  int16_t intPrevItem = 0;
  int16_t intNodeLevel = 0;
  ProjectFileDialog CommonDialog1;

  int intProjectCount() const { return udtProjects.Count(); }
  // The current records; nullptr when an index is 0 or out of range.
  typDdeProject* CurProject() { return udtProjects.Get(intCurProject); }
  typDdeChannel* CurChannel();
  typDdeStation* CurStation();
  typDdeItem* CurItem();
};

// The slot a new record takes: the first free one (empty name), else one
// more at the end; when the slot taken is the last of the list, the list
// grows by one slot. 0 (nothing changed) when that slot lies beyond limit.
template <typename T>
int TakeSlot(OneBased<T>& list, int limit) {
  int i = 1;
  while (i <= list.Count() && !list[i].strName.isEmpty()) ++i;
  if (i > limit) return 0;
  if (i >= list.Count()) list.Resize(list.Count() + 1);
  return i;
}

// Calls f(channel index, channel, station index, station) for each named
// station of each named channel, in index order, while f returns true.
// False when f stopped the walk.
template <typename F>
bool ForEachStation(typDdeProject& project, F f) {
  for (int c = 1; c <= project.udtChannels.Count(); ++c) {
    typDdeChannel& channel = project.udtChannels[c];
    if (channel.strName.isEmpty()) continue;
    for (int s = 1; s <= channel.udtStations.Count(); ++s) {
      typDdeStation& station = channel.udtStations[s];
      if (!station.strName.isEmpty() && !f(c, channel, s, station)) return false;
    }
  }
  return true;
}

// Tree node keys: "K" and the project index, then "_" and the channel
// index, then "_" and the station index, each in upper-case hexadecimal.
QString NodeKey(int project);
QString NodeKey(int project, int channel);
QString NodeKey(int project, int channel, int station);

// The DDE topic of a station: channel name, "." and station name.
QString TopicName(const typDdeChannel& channel, const typDdeStation& station);

// --- Item key ----------------------------------------------------------------

// ((project x 16 + channel) x 256 + station) x 65536 + item. Indexes beyond
// the key's fields (project 8+, channel 16+, station 256+, item 32768+ or
// any negative index) give 0, which names no item.
int32_t MakeItemKey(int project, int channel, int station, int item);
struct ItemKeyParts {
  int project = 0;
  int channel = 0;
  int station = 0;
  int item = 0;
};
ItemKeyParts SplitItemKey(int32_t key);

// --- Value texts -------------------------------------------------------------

// The data width of an operand in a format: 'b', 'L' or 'W'.
char DdeDataWidth(const QString& operand, char format);
QString DdeHex4(int32_t value);
QString DdeHex8(int32_t value);
QString DdeFormatValue(int32_t value, char format, char width);

// --- Project file ------------------------------------------------------------

// The file's bytes for a project.
QByteArray DdeWriteProject(const typDdeProject& project);
// Reads a file's bytes after the magic check. False (project untouched)
// when the file ends early, holds a negative count or more records than
// item keys can tell apart.
bool DdeReadProjectBody(const QByteArray& bytes, typDdeProject& project);

// Reads a project file into the current slot. A missing file is created
// empty (the slot then holds a project without a name). Reports a missing
// folder, a file that cannot be made or read (with the reason and the
// path), a file that is not a project file and a damaged one.
bool DdeOpenProjectFile(Module1& m, const QString& path);
// The open dialog, then DdeOpenProjectFile; false on cancel.
bool DdeOpenProjectDialog(Module1& m);
// Writes the current project to the dialog's file. The changed flag is
// cleared only when the file was written in full; a failure is reported.
bool DdeSaveProject(Module1& m);
// The save dialog with the question before replacing a file, then the
// write. False on cancel or failure.
bool DdeSaveProjectAs(Module1& m);

}  // namespace dunmark
