// The pictures of the editor's toolbars (the main window's, the monitor
// page's and the SFC chart's), which editor/core/toolicons.h draws.
#pragma once

#include <cstdint>

enum class ToolPicture : uint8_t {
  None,  // separator
  // The main window's.
  New, Open, Save, Print, Find, Delete, Undo, Redo,
  ContactSTL, ContactA, ContactB, ContactP, ContactF, Inverter, CompareContact,
  HorizontalLine, Branch, DeleteBranch,
  Out, Timer, Counter, Set, Rst, Pls, Plf, Function, NetComment, Compile,
  Download, Upload, RunPLC, StopPLC, MonitorStart, MonitorStop, DisableAll, EnableAll,
  SimpHMI, XYChart,
  // The monitor page's number systems of a row.
  Dec16, Hex16, Bin16, Dec32, Hex32, Bin32, Real2, Real10, Bit,
  // The SFC chart's elements.
  SfcLadder, SfcState, SfcStateTransition, SfcTransition, SfcSelectiveBranch, SfcSelectiveJunction,
  SfcSimultaneousBranch, SfcSimultaneousJunction, SfcVerticalLine, SfcJump, SfcReset, SfcConvert,
};

// The last picture: the build draws every picture up to it into the program
// (toolpicturesbaked.h).
inline constexpr ToolPicture kLastToolPicture = ToolPicture::SfcConvert;
