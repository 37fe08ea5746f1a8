// The layouts of the five printout kinds and what the print dialog and the
// preview compute from them: the "Print" settings section, the margins in
// drawing units, the limits of the margin boxes, the page sequence of the
// list printouts and the zooms of the preview.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

struct Editor;
class PrintTarget;

// Printout kinds (intPrintKind).
inline constexpr int16_t kPrintLadder = 1;
inline constexpr int16_t kPrintTitle = 2;
inline constexpr int16_t kPrintResources = 3;
inline constexpr int16_t kPrintCrossRef = 4;
inline constexpr int16_t kPrintSfc = 5;

// Reads every key of the "Print" section into ed.print.kinds,
// intSFC_RowsPerPage and the ladder and "Reverse" boxes of ed.print.dlg;
// a missing or unreadable key takes its default. Clears the changed marks.
void ReadPrintSettings(Editor& ed);
// Writes the margins and orientation of the kind when it is marked changed
// (the ladder adds its three boxes, the SFC its rows a page); the mark
// stays. Nothing is written for an unchanged kind. False with the reason in
// why when the settings file cannot keep them (as for the next one).
bool SavePrintSettings(Editor& ed, int16_t kind, QString* why = nullptr);
// Writes the three "Reverse" boxes.
bool SaveReverseSettings(Editor& ed, QString* why = nullptr);

// The margins of the current kind (intPrintKind) in drawing units from the
// printable area, less the printer's borders (lngPrnOffset*); the ladder
// also gets intPL_PaperLeft and intPL_PaperRight from the paper edge.
// Other kinds keep their values.
void ConvertMargins(Editor& ed);

// Limits of the four margin boxes in millimetres: at least the printer's
// border, at most a third of the paper. Measures the borders on the target.
struct MarginLimits {
  std::array<int, 4> min{};
  std::array<int, 4> max{};
};
MarginLimits SetMarginLimits(Editor& ed, PrintTarget& printer);

// Prints pages from..to of a list printout of n pages with the dialog's
// odd/even and reverse choices, a page break after each page and the empty
// page of "Even only" when to is odd; to is lowered to n. printOne draws
// one page and answers false when the print was cancelled (nothing more is
// printed then). Answers the pages printed, in order.
std::vector<int16_t> PrintPageRange(Editor& ed, int16_t from, int16_t to, int16_t n,
                                    const std::function<bool(int16_t)>& printOne);

// The preview's zooms. The ladder in Normal mode: 0.45, raised so that a
// drawing unit keeps at least 3.8 twips, never above 1.
float FitLadderNormalZoom(float baseTwips);
// The SFC chart: sngTwips = zoom x base, raised to 2.51 twips (the zoom
// then follows); answers the zoom and sets twips.
float FitSfcZoom(float zoom, float baseTwips, float& twips);
// The ladder is too small to preview below 3.8 twips a unit.
bool LadderTooSmallToPreview(float twips);
