// The monitor page's data without a window: pages of watched rows, the
// ".MP" file that keeps them, the image address and value text of a row, the
// grouped reads of marked image bytes, the value writes of a row and the
// entry of a device (or a range of devices) into rows.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "protocol/commcommand.h"

struct Editor;

// One watched row. strCompType blank, NUL or empty marks an empty row.
struct typMonPageRow {
  QString strCompType;     // "X", "Y", "M", "S", "T", "C", "D"
  int16_t intCompNum = 0;  // X/Y numbers are octal texts stored as values
  QString strSize;         // "b" bit, "W" 16-bit, "L" 32-bit
  QString strFormat;       // "b", "D", "H", "B", "R", "r" (see FormatRowValue)
  QString strValue;        // the Value cell's text
  int16_t intValue = 0;
  int32_t lngValue = 0;
  QString strCompText;     // device text as shown, up to 6 characters
  QString strNickname;     // up to 16 bytes
  ForceAction force = ForceAction::None;  // None, or On / Off: forced on or off
};

inline constexpr int kMonPageRows = 50;   // rows 1..50; row 0 unused
inline constexpr int kMonPageSlots = 11;  // udtMonPages 0..10
inline constexpr int kMonPageMaxTabs = 10;
inline constexpr int kMonPageNameBytes = 32;
inline constexpr int kMonPageHeaderBytes = 10;
inline constexpr int kMonPageBlockBytes = 1236;
inline constexpr int kMonPageRowBytes = 24;

struct typMonPage {
  bool blnPageInUse = false;
  QString strPageName;
  int16_t intRowCount = 0;
  std::array<typMonPageRow, kMonPageRows + 1> udtRows{};
};

// The window's page store and the number of its tabs.
struct MonitorPages {
  std::array<typMonPage, kMonPageSlots> udtMonPages{};
  int tabCount = 1;
  int currentTab = 0;
  bool blnPageChanged = false;
  typMonPage& Current() { return udtMonPages[size_t(currentTab)]; }
};

bool IsEmptyRow(const typMonPageRow& row);

// "Page 1", "Page 2" ... for the existing tabs; rows 1..50 emptied (type and
// device text only).
void InitPages(MonitorPages& pages);
// A page made by the tab Insert: in use, "New", 50 empty 16-bit decimal rows.
typMonPage NewMonitorPage();

// The image address and byte count of a row.
int RowImageAddress(const typMonPageRow& row);
int SizeByteCount(const QString& size);

QString Bin16Text(int16_t v);
QString Bin32Text(int32_t v);
void FormatRowValue(typMonPageRow& row);
// Decodes a non-empty row from the PLC image, then formats it.
void DecodeRow(const Editor& ed, typMonPageRow& row);
void DecodePageRows(const Editor& ed, typMonPage& page);

// The whole file: tag, page count, the pages in use among the tabs.
QByteArray MonitorPageFileBytes(const MonitorPages& pages);

enum class MonPageLoad { Loaded, Empty, WrongTag, Damaged };
// Checks the whole file first (tag, page count up to 11, row counts up to
// 50, the length, each row's device and display type); only a sound file
// changes the store: an empty file gives the default pages, a loaded one
// sets the tab count to P and fills pages 0..P-1 (rows above R kept), each
// row decoded from the current image. detail names what was wrong.
MonPageLoad LoadMonitorPageBytes(const Editor& ed, MonitorPages& pages, const QByteArray& bytes, QString* detail = nullptr);

// The project's page file: the project path with ".PLC" replaced by ".MP".
QString DefaultMonitorPageFile(const QString& projectFile);

// Sets every image-byte mark of a non-empty row to flag.
void MarkRowNeedToComm(Editor& ed, const typMonPageRow& row, int16_t flag);
// Marks the rows of a page (never clears).
void MarkPageNeedToComm(Editor& ed, const typMonPage& page);

// The grouped read of every marked byte (values, or the force bitmap
// with forceArea): runs of at most 26 bytes, one command 50 each.
bool ReadPageBlocks(Editor& ed, bool forceArea);
// The force marks of a page's bit-area rows from the force map and image.
void UpdatePageForceMarks(const Editor& ed, typMonPage& page);

// The hex text (image byte order) that a value text writes into a row, or
// empty when the row cannot take it (a range message was shown for a bad
// 16/32-bit integer; bit rows and other sizes give empty without one).
QByteArray RowWriteHex(Editor& ed, const typMonPageRow& row, const QString& text);
// Sends the value with command 60 over the editor's link; true on success.
bool WriteRowValue(Editor& ed, const typMonPageRow& row, const QString& text);

// True for M9000..M9255 / D9000..D9255 rows that the model keeps read-only.
bool IsReadOnlySpecialRow(const Editor& ed, const typMonPageRow& row);

// Default display type of a device.
QString DefaultRowSize(const Editor& ed, QChar letter, int n);
QString DefaultRowFormat(const Editor& ed, QChar letter, int n, const QString& size);
// The device letter and number as shown (X and Y in octal).
QString FormatDeviceText(QChar letter, int n);

// Puts the device of text t into row r of the page (messages on refusal).
bool SetRowDevice(Editor& ed, typMonPage& page, int r, const QString& t);

// The outcome of a typed entry into the Number cell at page row r, whose
// group ends at lastRow (25 or 50). Rows filled are firstRow..lastFilled.
struct DeviceEntryResult {
  bool ok = false;
  int rowsFilled = 0;
  int lastRow = 0;  // the last page row written, 0 for none
};
// A single device, an item of the device list ("X0  nickname") or a range
// "X0-X17"; a range started in the left group continues in the right group.
DeviceEntryResult EnterDeviceText(Editor& ed, typMonPage& page, int r, const QString& text);
// The device picker's list: every device the program uses or the user
// assigned by hand, segment by segment of the current model (X, Y, M with
// the special relays, S, T, C, D with the special registers), each as the
// device text, two blanks and its nickname.
QStringList DevicePickerItems(const Editor& ed);
// The device text of a picker item (the part before the two blanks).
QString DevicePickerDevice(const QString& item);

// Applies a display type to page rows first..last: a D row asked for the Bit
// type keeps its own; each row is formatted again and its bytes marked.
void ApplyRowNumberSystem(Editor& ed, typMonPage& page, int first, int last, const QString& format,
                          const QString& size);
// Copies page rows first..last into clip; with cut their devices are removed
// (marks dropped, display types kept).
void CopyPageRows(Editor& ed, typMonPage& page, int first, int last, bool cut, QList<typMonPageRow>& clip);
// Pastes the clip from page row t on; rows beyond 50 are dropped.
void PastePageRows(Editor& ed, typMonPage& page, int t, const QList<typMonPageRow>& clip);
// The force mark and value text of a bit row after a force on, off or
// release.
void SetRowForceMark(typMonPageRow& row, ForceAction action);
// Bit rows are marked forced on or off for Disable All, unmarked for Enable
// All.
void MarkPageBitRows(typMonPage& page, bool disabled);
// Drops the force marks of a page as the polling ends.
void ClearForceMarks(typMonPage& page);

// Tab Insert at the current tab: the clip when given, else a new page.
// False (nothing done) with 10 tabs.
bool InsertPageTab(MonitorPages& pages, const typMonPage* clip);
// Tab Cut: the current page into clip, the pages above move down. The only
// tab is copied but stays (a window keeps one tab).
void CutPageTab(MonitorPages& pages, typMonPage& clip);
