// The I/O test panel without its window: the per-point states the running
// panel keeps, the marks it puts into the monitor's read plan, the writes of
// its start and stop (the force bytes of the inputs with a key mode, the rest
// states of the B keys, the clearing of its force bytes), the 200 ms cycle,
// and what a press, a release, a click or a mode entry on a point posts into
// the monitor's force mailbox. The counts, input modes and output-disable
// flags are the project's panel tables (ed.project.hmi); they outlive the
// window.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

#include "editor/files/projectstate.h"
#include "protocol/commcommand.h"

struct Editor;
class LinkPort;

namespace iopanel {

// Key modes of an input.
enum KeyMode : int32_t { NonForce = 0, LatchA = 1, LatchB = 2, PushA = 3, PushB = 4 };

inline constexpr int kPoints = kHmiPoints;  // 0..256

// What the panel knows of its points while it runs; flags are bool here,
// the window reads them directly.
struct PanelState {
  std::array<bool, kPoints> blnHmiInputOn{};
  std::array<bool, kPoints> blnHmiOutputOn{};
  std::array<bool, kPoints> blnHmiInputForced{};
  std::array<bool, kPoints> blnHmiOutputForced{};
  std::array<bool, kPoints> blnHmiInputChanged{};
  std::array<bool, kPoints> blnHmiOutputChanged{};
  bool blnInMonitorList = false;  // the panel's bytes are in the monitor's read plan
  // A cycle stopped on a failed read while the panel's forces stood in the
  // PLC; they are offered for clearing once the link answers again.
  bool blnForcesLeft = false;
};

// The running flag, kept in the two places that read it (the monitor's read
// plan and the main window's port switch); a suspend or a port removal
// clears the main window's copy, which the next cycle reads.
bool SimHmiRunning(const Editor& ed);
void SetSimHmiRunning(Editor& ed, bool running);

// Marks the input bytes i and their force bytes for i = 0 .. inputs \ 8, and
// the output bytes i and theirs for i = 0 .. outputs \ 8 (one byte more
// than the points need).
void HmiUpdateNeedToComm(Editor& ed);

// Cuts text by byte columns of the ANSI code page from column start, width
// columns; start moves on to where the next cut begins. A double-byte
// character is never split.
QString MidByteColumns(const QString& text, int16_t& start, int16_t width);

// The data text of n = inputs \ 8 bytes (two upper-case hex digits each):
// bit k of byte b set when input 8b + k has a key mode (forces), or when its
// mode is Latch B or Push B (rest states).
QByteArray InputForceText(const HmiTables& t);
QByteArray InputRestText(const HmiTables& t);
// The forces of the start: the inputs' force bytes (also stored in the
// image), then, only when they were written, the rest states of the inputs. False
// when the force bytes were not written.
bool WriteSimulationForces(Editor& ed, LinkPort& port, const QString& station);
// "00" for every whole force byte of the inputs (outputs); the
// image's bytes are cleared only when the write succeeded. A count below 8
// sends nothing and succeeds.
bool ClearInputForceMap(Editor& ed, LinkPort& port, const QString& station);
bool ClearOutputForceMap(Editor& ed, LinkPort& port, const QString& station);

// Takes the states and force bits of every point from the image and marks
// the points whose look changed.
void RefreshFromImage(const Editor& ed, PanelState& s);

// A key is actuated when it is ON in mode Latch A or Push A, or OFF in mode
// Latch B or Push B.
bool KeyActuated(int32_t mode, bool on);

// --- Point actions: each posts at most one force command ---

// Force bit numbers of the points.
int16_t InputForceBit(int p);
int16_t OutputForceBit(int p);
// Posts a panel command (tagged as the panel's, so a stop can take it back).
bool PostInputForce(Editor& ed, int p, ForceAction action);
bool PostOutputForce(Editor& ed, int p, ForceAction action);
// Left press on input p while running: Latch toggles, Push A goes ON, Push
// B goes OFF, then a force on or off for the new state. False for NonForce (nothing
// happens) and for a point outside the count.
bool InputPress(Editor& ed, PanelState& s, int p);
// Release of input p while running: Push A goes OFF, Push B ON, and posts.
bool InputRelease(Editor& ed, PanelState& s, int p);
// Click on output p while running: forces it to the opposite of its state.
bool OutputClick(Editor& ed, const PanelState& s, int p);
// A mode entry on input q: stores the mode (true when it changed); while
// running, NonForce releases the input and a key mode forces it to its rest
// state.
bool SetInputMode(Editor& ed, PanelState& s, int q, int32_t mode, bool running);
// Enable Coil Y on output q: the disable flag cleared; while running the
// force released.
void EnableCoilY(Editor& ed, PanelState& s, int q, bool running);
// Every input below the count takes the default mode; the choice is stored
// under "DefaultInput" (false with the reason in why when the settings file
// cannot keep it: the inputs take it all the same).
bool ApplyDefaultInput(Editor& ed, int32_t mode, QString* why = nullptr);
int32_t StoredDefaultInput();
// The force actions of the force dialog's options: 0 Force ON, 1 Force OFF,
// 2 Enable (release), 3 ON Pulse.
ForceAction ForceDialogAction(int option);
// The force dialog's left: the shared left, pulled in so that the dialog
// ends inside the main window's inner width; the top at least 0.
void PlaceForceDialog(float& left, float& top, float dialogWidth, float mainInnerWidth);

// --- The run cycle ---

// What the panel asks of the main window.
class PanelHost {
 public:
  virtual ~PanelHost() = default;
  // Makes the link usable (only while the main monitor is off).
  virtual void SimpHmiStart() = 0;
  // The main window's operations "RunPLC" and "StopPLC".
  virtual void Communication(const QString& operation) = 0;
};

enum class StartResult { NoLink, StatusFailed, Started };

// The start up to the timer: link, status (bit 0 of the status word tells
// whether the PLC runs), force map, the forces, the running flag, one read
// of the force bytes. plcRuns is set from the status when it was read.
StartResult StartSimulation(Editor& ed, PanelHost* host, PanelState& s, bool& plcRuns);
// One tick of the 200 ms cycle; appActive false does nothing. Returns false
// when the panel does not run (any more) after the tick; readFailed tells
// that this tick stopped it on a failed read.
bool CycleTick(Editor& ed, PanelState& s, bool appActive, bool& readFailed);
// The stop: running flag off, the panel's posted commands taken back, its
// force bytes cleared. True when both clears went through.
bool StopSimulation(Editor& ed, PanelState& s);

}  // namespace iopanel
