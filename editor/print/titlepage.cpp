// The title page: its fields and its drawing on the print target.
#include "editor/print/titlepage.h"

#include <QCoreApplication>
#include <QDate>
#include <cmath>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/numtext.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/print/printstate.h"
#include "editor/print/printtarget.h"
#include "platform/ansicodec.h"
#include "platform/vb.h"

namespace {

// The frame: 628 x 945 page units; the caption column ends at 170.
constexpr double kFrameWidth = 628;
constexpr double kFrameHeight = 945;
constexpr double kColumnX = 170;
constexpr double kCaptionColumnBottom = 576;
// Captions at X 16 (twice the dialog's 8), texts at 176 (twice 88); rows
// 72 units apart (three times the dialog's 24 pixels) from 24.
constexpr double kCaptionX = 16;
constexpr double kTextX = 176;
constexpr double kDateY = 897;
// Captions of the first nine rows, then Date, Year, Mon, Day.
constexpr int kRowCaptions[9] = {8371, 8372, 8373, 8374, 8375, 8376, 8377, 8378, 8379};
constexpr int kDateCaptions[4] = {8380, 8381, 8382, 8383};
constexpr double kDateCaptionX[4] = {16, 240, 340, 440};
constexpr double kDateTextX[3] = {180, 300, 400};

int32_t Whole(double v) { return static_cast<int32_t>(vb::RoundHalfEven(v)); }

}  // namespace

TitlePageFields LoadTitleFields(const Editor& ed) {
  TitlePageFields f;
  f.texts = ed.project.strPrintTitles;
  f.fileName = FileNameOfPath(ed.doc.strProjectFile);
  const QDate today = QDate::currentDate();
  f.year = QString::number(today.year());
  f.month = QString::number(today.month());
  f.day = QString::number(today.day());
  return f;
}

void StoreTitleTexts(Editor& ed, const TitlePageFields& fields) {
  for (int i = 0; i < kPrintTitles; ++i) ed.project.strPrintTitles[size_t(i)] = CutTitleText(fields.texts[size_t(i)]);
}

QString CutTitleText(const QString& text) {
  QString t = text;
  while (!t.isEmpty() && ansi::ByteLength(t) > 32) t.chop(1);
  return t;
}

int32_t TitlePrintRightX(const Editor& ed) {
  return Whole((ed.print.intPT_Left + kFrameWidth) * double(ed.printRun.sngTwips));
}

int TitlePrintPages(Editor& ed, const TitlePageFields& fields) {
  PrintState& p = ed.print;
  PrintRunState& run = ed.printRun;
  PrintTarget* t = run.objPrintTarget;
  if (!t) return 0;
  const double tw = run.sngTwips;
  const double left = p.intPT_Left, top = p.intPT_Top;
  t->SetFont(ed.start.strUiFontName, GetResText(kTextTitleFontSize).toDouble() * tw / 15.0);
  t->SetDrawWidth(Whole(4.0 * tw / 15.0));
  auto text = [&](double x, double y, const QString& s) { t->PrintText((left + x) * tw, (top + y) * tw, s); };
  auto rule = [&](double x1, double y1, double x2, double y2) {
    t->DrawBox(Whole((left + x1) * tw), Whole((top + y1) * tw), Whole((left + x2) * tw), Whole((top + y2) * tw));
  };
  const int copies = std::clamp<int>(p.dlg.vsbCopies, 1, 20);
  int drawn = 0;
  for (int copy = 1; copy <= copies; ++copy) {
    // Captions: nine rows, then the date line.
    for (int i = 0; i < 9; ++i) text(kCaptionX, 24 + 72 * i, GetResText(kRowCaptions[i]));
    for (int i = 0; i < 4; ++i) text(kDateCaptionX[i], kDateY, GetResText(kDateCaptions[i]));
    // Texts: project name, file name, then the other six single lines.
    text(kTextX, 24, fields.texts[0]);
    text(kTextX, 96, fields.fileName);
    for (int i = 1; i < kPrintTitleConcept0; ++i) text(kTextX, 96 + 72 * i, fields.texts[size_t(i)]);
    const QString date[3] = {fields.year, fields.month, fields.day};
    for (int i = 0; i < 3; ++i) text(kDateTextX[i], kDateY, date[i]);
    // The summary lines are 16 dialog pixels apart, printed 2.8 times that.
    for (int i = 0; i < 6; ++i) text(kTextX, 2.8 * (16 * i) + 600, fields.texts[size_t(kPrintTitleConcept0 + i)]);
    // Horizontal rules: the top edge, under each of the eight single
    // lines, above and under the date line.
    for (double y : {0.0, 72.0, 144.0, 216.0, 288.0, 360.0, 432.0, 504.0, 576.0, 873.0, kFrameHeight})
      rule(0, y, kFrameWidth, y);
    rule(0, 0, 0, kFrameHeight);
    rule(kFrameWidth, 0, kFrameWidth, kFrameHeight);
    rule(kColumnX, 0, kColumnX, kCaptionColumnBottom);
    ++drawn;
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    if (run.blnPrintCancel) break;
    if (p.blnPrintToPrinter && copy < copies) t->NewPage();
  }
  return drawn;
}
