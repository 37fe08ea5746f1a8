// The title page: a ruled frame with the project's title texts, drawn on
// the print target (the printer, the preview's page or a recording
// target). Positions are page units of 1/96 inch from the title margins
// (intPT_Left, intPT_Top); a page unit is sngTwips twips of the target.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "editor/files/projectstate.h"

struct Editor;

// What the page shows: the thirteen title texts (project name, version,
// engineer, department, company, customer, application, six summary
// lines), the file name and the date, as the title dialog holds them.
struct TitlePageFields {
  std::array<QString, kPrintTitles> texts;
  QString fileName;
  QString year, month, day;
};

// The fields from the project's title texts, its file name and today.
TitlePageFields LoadTitleFields(const Editor& ed);
// Stores the thirteen texts into the project; the file name and the date
// are not stored, and the project is not marked modified.
void StoreTitleTexts(Editor& ed, const TitlePageFields& fields);

// The right edge of the frame in twips of the target:
// (intPT_Left + 628) x sngTwips, rounded.
int32_t TitlePrintRightX(const Editor& ed);
// Draws the page once per copy of the print dialog on objPrintTarget, a
// new page between copies on the printer; after each copy the window
// events run (a Cancel click is seen there) and a cancel stops. Answers
// the copies drawn.
int TitlePrintPages(Editor& ed, const TitlePageFields& fields);
// A title text cut to the 32 byte columns the project file keeps.
QString CutTitleText(const QString& text);
