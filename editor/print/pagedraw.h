// What the drawing of a ladder page and of its output cells share: the
// fonts of the printout, the text colours of colour printers, and the
// placing of drawing units on the target.
#pragma once

#include <QString>
#include <cstdint>

struct Editor;
class PrintTarget;

namespace printdraw {

// The white pictures of the print: elements 31 to 40, link strips 25 to 32.
constexpr int kPrintElementBand = 30;
constexpr int kPrintLinkBand = 24;

// Room kept between a text and a line beside it (drawing units): the
// 2-unit lines of the coils and the link lines of a branch would otherwise
// meet the text's first letter.
constexpr double kTextClearance = 2;

// Nicknames and comments are printed under the cells.
bool Nicknames(const Editor& ed);

// The fonts of the printout, after the labels of the ladder window whose
// look they take: step numbers, contact device names, nicknames, output
// operands and comment texts, output-cell nicknames, and the box and footer
// font.
enum class Font : uint8_t { StepNum, CompNum, CompName, OcfNum, OcfName, Box };

void SetFont(Editor& ed, Font font);
// In colour mode the palette colour with that index; in monochrome mode
// nothing (everything prints black).
void SetTextColour(Editor& ed, int paletteIndex);
void SetBlack(Editor& ed);
bool ColourMode(const Editor& ed);
// Twips of the target for a number of drawing units.
double Tw(const Editor& ed, double units);
// Top of row r of the page in drawing units (the top margin included).
double RowTop(const Editor& ed, int r);
// A text at a place given in drawing units.
void Text(Editor& ed, double x, double y, const QString& text);
// The target's width of "X" in its current font, in whole twips.
double CharWidth(Editor& ed);

}  // namespace printdraw
