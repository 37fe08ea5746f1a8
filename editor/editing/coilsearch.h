// Go to a row or a step, and the search for the outputs that drive a device
// (Find Driven and Find Driven Next): coils, SET, RST, PLS, PLF and the
// application instructions that write the device, including devices inside
// multi-device operands and the registers the pulse outputs write. Also the
// number reading of device texts that the find and replace code shares.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

struct Editor;

// The number that the leading digits of a text give, reading at most
// maxChars characters (all when negative); octal stops at an 8 or a 9.
int LeadingNumber(const QString& text, int maxChars, bool octal);
// The number after a device letter: X and Y octal, the others decimal, at
// most four characters.
int DeviceNumberAfterLetter(const QString& text, int from);

// SET, RST, PLS or PLF: a function box that drives one device.
bool IsCoilFunction(const QString& instruction);
// The function's operand n (1 = first) is a destination.
bool IsOperandWritten(const Editor& ed, int functionNumber, int n);
// The application instruction in the row's output cell writes the device
// of the coil search.
bool IsDeviceWrittenByRow(Editor& ed, int row);

// The go-to window's OK by its mode ("1" row, "2" step, "3" the device of
// the coil search); true when the window closes.
bool GotoDialogOk(Editor& ed, const QString& mode, const QString& text);

// Find Driven: the device under the cursor (askDevice shows the go-to
// window in mode "3" when there is none) and its first driving output after
// the cursor row.
void FindCoil(Editor& ed, const std::function<void()>& askDevice);
// Find Driven Next: the next driving output after the last row reached.
void FindCoilNext(Editor& ed);
