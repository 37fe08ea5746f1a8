// The list monitor's model: the fourteen frame classes (one frame per device
// class), the rows a frame lists, the image bytes its visible rows read, the
// texts and states its refresh shows, the adding of a device, the geometry
// of arranging and placing frames, and the layout kept per project in the
// settings store. The window (frmMonitor_ListAll2) draws from it.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "editor/monitor/monitorliststate.h"

struct Editor;

// --- Frame classes ---

// Caption of a frame ("X", "SM", "C32", "D32" ...).
QString FrameCaption(int frame);
QString FrameLetter(int frame);
int FrameImageBase(int frame);
int FrameFirstNumber(int frame);
int FrameLastNumber(int frame);
bool IsValueFrame(int frame);
// Devices per group row: 8 on frames 1 and 2, 10 on 3 to 7; 1 elsewhere.
int FrameGroupStep(int frame);
// Step of the rows in a view (the group step in the group view, else 1).
int FrameStep(int frame, int view);
// The class box of the Monitor Mode Setup that lists the frame's devices.
int SetupClassOfFrame(int frame);
// Name of device n of a frame (X017, M9005, D9187 as V3 is "V3", C210).
QString FrameDeviceName(int frame, int n);
// Image address of the value of device n (value frames).
int FrameValueAddress(int frame, int n);

// Selection (the Monitor Mode Setup's monitor lists) and use marks.
bool IsDeviceSelected(Editor& ed, int frame, int n);
bool IsDeviceUsed(const Editor& ed, int frame, int n);
// Selects device n; an unused one is marked as assigned by hand first.
void SelectDevice(Editor& ed, int frame, int n);
int CountSelectedDevices(Editor& ed, int frame);

// --- Rows ---

struct FrameRow {
  int number = 0;  // the device (the first of a group row)
  QString name;
  QString nickname;  // the name when the device has none
};

// The rows of a frame in its view; sets intRowCount.
std::vector<FrameRow> FillFrameRows(Editor& ed, int frame);
// The default rows shown: the smaller of the frame rows setting and the
// rows of the frame.
void ResetRowsShown(Editor& ed, int frame);
// Frame record at a load (view, letter, base, count, saved layout, rows).
void InitFrameRecord(Editor& ed, int frame, int32_t scaleHeight);

// Marks the bytes the given rows of a frame read.
void MarkFrameRows(Editor& ed, int frame, const std::vector<int>& numbers);

// --- Refresh ---

// Bit of device n and its force flag (lamp and group frames).
bool FrameBit(const Editor& ed, int frame, int n);
bool FrameForced(const Editor& ed, int frame, int n);
// The 16-bit word a group row's colours follow.
uint16_t GroupRowWord(const Editor& ed, int frame, int n);
// The display code of a value row (a D pair shows its register's real form
// in decimal mode) and the row's text.
int ValueDisplayCode(const Editor& ed, int frame, int32_t numSys, int n);
QString FrameValueText(Editor& ed, int frame, int n);

// --- Devices picked and added ---

// The name advanced by offset numbers (X, Y octal without leading zeros).
QString OffsetDeviceName(const QString& name, int offset);

struct AddTarget {
  int frame = 0;
  int number = 0;
};
// The frame and number of a typed device; the width context
// (ed.monitor.intForceRegLen) routes T, C and D and may change. Nothing for
// a text the operand check refuses or a letter with no frame (a message).
std::optional<AddTarget> ResolveAddDevice(Editor& ed, const QString& text);
// Selects the target and counts its row. False when nothing changes (already
// selected with its frame shown).
bool SelectAddedDevice(Editor& ed, const AddTarget& t);

// --- Geometry (twips) ---

struct TwipsRect {
  int32_t left = 0, top = 0, width = 0, height = 0;
  int32_t right() const { return left + width; }
  int32_t bottom() const { return top + height; }
};

void StartArrange(MonitorListState& s);
// Places one frame at the arrange cursor (its size kept). widenTo becomes
// the window width wanted when a normal window is too narrow, else 0.
void ArrangeOneFrame(MonitorListState& s, TwipsRect& frame, int32_t scaleWidth, int32_t scaleHeight,
                     bool normalWindow, int32_t& widenTo);
// Moves a newly shown frame off others that cover all four of its corners.
void PlaceNewFrame(TwipsRect& frame, const std::vector<TwipsRect>& others, int32_t scaleWidth,
                   int32_t scaleHeight);
int32_t GridHeightFor(int rows, int32_t cellHeight);
// The rows shown after a resize with the grip.
int16_t RowsAfterGripResize(int32_t frameHeight, int32_t frameTop, int32_t gridTop, int32_t scaleHeight,
                            int32_t cellHeight, bool group, int16_t rowCount);

// --- Saved layout ---

// At the window's load: the window rectangle (width 0: lower half of the
// client area), the project test and the reset of the arrange cursor.
TwipsRect LoadListLayout(Editor& ed, int32_t clientWidth, int32_t clientHeight);
// At the unload: the window rectangle into the run's memory and, for a
// project with a path, the settings of the window and the shown frames;
// false with the reason in why when the settings file cannot keep them.
bool SaveListLayout(Editor& ed, const TwipsRect& window, QString* why = nullptr);
