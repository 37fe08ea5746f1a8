// The printout kinds' layouts: the "Print" settings, margins in drawing
// units, the margin boxes' limits, the list printouts' page sequence, the
// preview's zooms and the title page on the recording target.
#include <QTemporaryDir>

#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/files/projectstate.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/print/printsettings.h"
#include "editor/print/tests/printfixture.h"
#include "editor/print/tests/recordingprinttarget.h"
#include "editor/print/titlepage.h"
#include "platform/settings.h"

namespace {

// Exercises the layout rules shared by the printout kinds, from stored settings to drawn pages,
// without a printer. Settings travel from the store through ReadPrintSettings into the editor's
// print state, where ConvertMargins turns the current kind's millimetres into drawing units. Page
// output goes to whatever target printRun().objPrintTarget points at, so a test can swap in its
// own recorder and then count sheets or look up single drawing operations. Each test gets a fresh
// editor and a fresh configuration directory, and nothing stored by one test reaches another.
class PrintKindsTest : public PrintTest {
 protected:
  // The base call comes first because it builds the editor. The configuration directory must be
  // redirected before a test first reads or saves a setting, or it would work on the settings of
  // the user running it.
  void SetUp() override {
    PrintTest::SetUp();
    ASSERT_TRUE(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
  }
  // Reads the store directly, past the print state. The default "-" stands for a key that was
  // never written, as no test stores that text.
  QString Stored(const char* key) {
    return settings::GetSetting(ProgramTitle(), QStringLiteral("Print"), QString::fromLatin1(key), QStringLiteral("-"));
  }
  QTemporaryDir config_;
};

TEST_F(PrintKindsTest, DefaultsWhenNothingIsStored) {
  ReadPrintSettings(ed());
  struct Row {
    int16_t kind;
    std::array<int16_t, 4> mm;
    int16_t orientation;
  };
  // The four millimetre values stand in the order left, top, right, bottom; orientation 2 is
  // landscape, which only the resources list has by default.
  const Row rows[] = {
      {kPrintLadder, {20, 20, 20, 20}, 1}, {kPrintTitle, {20, 20, 0, 0}, 1},   {kPrintResources, {20, 20, 0, 20}, 2},
      {kPrintCrossRef, {20, 20, 0, 20}, 1}, {kPrintSfc, {20, 20, 20, 20}, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    EXPECT_EQ(print().kinds[size_t(r.kind)].mm, r.mm);
    EXPECT_EQ(print().kinds[size_t(r.kind)].orientation, r.orientation);
    EXPECT_FALSE(print().kinds[size_t(r.kind)].changed);
  }
  EXPECT_EQ(print().intSFC_RowsPerPage, 40);
  EXPECT_EQ(print().dlg.chkPrint3D, 0);
  EXPECT_EQ(print().dlg.chkPrintComment, 0);
  EXPECT_EQ(print().dlg.chkCutNet, 1);
  EXPECT_EQ(print().dlg.chkReverseAll, 0);
  EXPECT_EQ(print().dlg.chkReverseOdd, 0);
  EXPECT_EQ(print().dlg.chkReverseEven, 1);
}

TEST_F(PrintKindsTest, OnlyAChangedKindIsWrittenAndReadBack) {
  ReadPrintSettings(ed());
  print().kinds[kPrintTitle].mm = {11, 12, 13, 14};
  print().kinds[kPrintTitle].orientation = 2;
  SavePrintSettings(ed(), kPrintTitle);  // not marked changed: nothing written
  EXPECT_EQ(Stored("PT_Left"), QStringLiteral("-"));

  print().kinds[kPrintTitle].changed = true;
  print().kinds[kPrintSfc].changed = true;
  print().intSFC_RowsPerPage = 30;
  print().kinds[kPrintLadder].changed = true;
  print().dlg.chkPrint3D = 1;
  print().dlg.chkCutNet = 0;
  SavePrintSettings(ed(), kPrintTitle);
  SavePrintSettings(ed(), kPrintSfc);
  SavePrintSettings(ed(), kPrintLadder);
  // Set after the ladder kind was saved, so the 1 read back below can only have been stored by
  // SaveReverseSettings.
  print().dlg.chkReverseOdd = 1;
  SaveReverseSettings(ed());
  EXPECT_EQ(Stored("PT_Buttom"), QStringLiteral("14"));  // the key is spelled so
  EXPECT_EQ(Stored("PT_Orientation"), QStringLiteral("2"));
  EXPECT_EQ(Stored("SFC_RowsPerPage"), QStringLiteral("30"));
  EXPECT_EQ(Stored("PL_Print3D"), QStringLiteral("1"));
  // The cross reference was never marked changed or saved, so its keys must still be absent.
  EXPECT_EQ(Stored("Ref_Left"), QStringLiteral("-"));

  // Wipes the values in memory, so that what the checks below find must have come from the store.
  print().kinds = {};
  print().dlg = PrintDialogOptions{};
  ReadPrintSettings(ed());
  EXPECT_EQ(print().kinds[kPrintTitle].mm, (std::array<int16_t, 4>{11, 12, 13, 14}));
  EXPECT_EQ(print().kinds[kPrintTitle].orientation, 2);
  EXPECT_EQ(print().intSFC_RowsPerPage, 30);
  EXPECT_EQ(print().dlg.chkPrint3D, 1);
  EXPECT_EQ(print().dlg.chkCutNet, 0);
  EXPECT_EQ(print().dlg.chkReverseOdd, 1);

  // Unreadable values take the defaults.
  settings::SaveSetting(ProgramTitle(), QStringLiteral("Print"), QStringLiteral("Ref_Top"), QStringLiteral("abc"));
  // 99999 is a number but does not fit the int16_t orientation, so it must count as unreadable
  // just like the text "abc" above.
  settings::SaveSetting(ProgramTitle(), QStringLiteral("Print"), QStringLiteral("Info_Orientation"),
                        QStringLiteral("99999"));
  ReadPrintSettings(ed());
  EXPECT_EQ(print().kinds[kPrintCrossRef].mm[1], 20);
  EXPECT_EQ(print().kinds[kPrintResources].orientation, 2);
}

TEST_F(PrintKindsTest, MarginsOfTheCurrentKindInDrawingUnitsAndTheBoxLimits) {
  target_.offsetX = 240;
  target_.offsetRight = 300;
  target_.offsetY = 200;
  target_.offsetBottom = 400;
  // Smallest margins cover the strip the printer can not reach, rounded up at 57 twips a
  // millimetre: the bottom gives (400 + 56) div 57 = 8. The largest are a third of the A4 paper,
  // 69 mm across and 98 mm down.
  const MarginLimits l = SetMarginLimits(ed(), target_);
  EXPECT_EQ(l.min, (std::array<int, 4>{5, 4, 6, 8}));  // (240 + 56) div 57 = 5 ...
  EXPECT_EQ(l.max[0], 11906 / 57 / 3);
  EXPECT_EQ(l.max[1], 16838 / 57 / 3);

  ReadPrintSettings(ed());
  print().intPrintKind = kPrintLadder;
  ConvertMargins(ed());
  // The figures agree with 15 twips a unit and 1440 / 25.4 twips a millimetre: 20 mm is about 1134
  // twips, less the 240 out of reach leaves 894, or 60 units. PaperLeft keeps that strip in, 1134
  // / 15 = 76.
  EXPECT_EQ(print().intPL_Left, 60);
  EXPECT_EQ(print().intPL_PaperLeft, 76);

  // Only the current kind is converted.
  print().intPrintKind = kPrintTitle;
  print().kinds[kPrintTitle].mm = {20, 10, 0, 0};
  ConvertMargins(ed());
  const auto units = [&](int16_t left, int16_t top, int16_t right, int16_t bottom) {
    return std::array<int16_t, 4>{left, top, right, bottom};
  };
  // Units count from the printable area, so a zero margin comes out negative: -300 / 15 = -20 on
  // the right and -400 / 15 = -27 at the bottom.
  EXPECT_EQ(units(print().intPT_Left, print().intPT_Top, print().intPT_Right, print().intPT_Buttom),
            (std::array<int16_t, 4>{60, 24, -20, -27}));
  EXPECT_EQ(units(print().intRef_Left, print().intRef_Top, print().intRef_Right, print().intRef_Buttom),
            (std::array<int16_t, 4>{0, 0, 0, 0}));
  print().intPrintKind = kPrintCrossRef;
  ConvertMargins(ed());
  EXPECT_EQ(print().intRef_Left, 60);
  EXPECT_EQ(print().intRef_Buttom, 49);
  // The title page's value from the earlier conversion survives the change of kind.
  EXPECT_EQ(print().intPT_Top, 24);
}

TEST_F(PrintKindsTest, ListPageSequences) {
  struct Row {
    int16_t from, to, n, evenOdd;
    int16_t reverse;
    std::vector<int16_t> pages;
    int breaks;  // page breaks, the empty page included
  };
  // Choice 0 takes all pages, 1 the odd and 2 the even ones. The range is clipped to the page
  // count (2..9 of 6 ends at 6), and a range that runs backwards prints nothing. Even pages of a
  // five-page printout make three breaks for two pages, as an empty sheet stands in for the
  // missing sixth page.
  const Row rows[] = {
      {1, 5, 5, 1, 0, {1, 3, 5}, 3},  {1, 5, 5, 1, 1, {5, 3, 1}, 3}, {1, 6, 6, 1, 1, {5, 3, 1}, 3},
      {1, 6, 6, 2, 0, {2, 4, 6}, 3},  {1, 6, 6, 2, 1, {6, 4, 2}, 3}, {1, 5, 5, 2, 0, {2, 4}, 3},
      {1, 5, 5, 2, 1, {4, 2}, 3},     {2, 9, 6, 0, 0, {2, 3, 4, 5, 6}, 5}, {4, 2, 6, 0, 0, {}, 0},
      {1, 6, 6, 0, 1, {6, 5, 4, 3, 2, 1}, 6},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.from << ".." << r.to << " of " << r.n << " choice " << r.evenOdd);
    RecordingPrintTarget t;
    printRun().objPrintTarget = &t;
    print().dlg.optEvnOdd = r.evenOdd;
    // All three reverse flags take the row's value, so a row need not say which of them its page
    // choice obeys.
    print().dlg.chkReverseAll = print().dlg.chkReverseOdd = print().dlg.chkReverseEven = r.reverse;
    std::vector<int16_t> drawn;
    const std::vector<int16_t> printed = PrintPageRange(ed(), r.from, r.to, r.n, [&](int16_t page) {
      t.PrintText(0, 0, QString::number(page));
      drawn.push_back(page);
      return true;
    });
    EXPECT_EQ(printed, r.pages);
    EXPECT_EQ(drawn, r.pages);
    EXPECT_EQ(int(t.sheets.size()), r.breaks);
  }
  // A cancel stops at once.
  RecordingPrintTarget t;
  printRun().objPrintTarget = &t;
  print().dlg.optEvnOdd = 0;
  print().dlg.chkReverseAll = 0;
  // The callback refuses page 3, which therefore is not reported as printed, and pages 4 to 6 are
  // not tried.
  const auto printed = PrintPageRange(ed(), 1, 6, 6, [](int16_t page) { return page < 3; });
  EXPECT_EQ(printed, (std::vector<int16_t>{1, 2}));
}

TEST_F(PrintKindsTest, PreviewZooms) {
  // The results fit 3.8 divided by the twips, held between 0.45 and 1: 3.8 / 8 = 0.475, while 3.8
  // / 10 = 0.38 is raised to 0.45 and 3.8 / 2 = 1.9 is cut to 1.
  EXPECT_FLOAT_EQ(FitLadderNormalZoom(8.0f), 0.475f);
  EXPECT_FLOAT_EQ(FitLadderNormalZoom(10.0f), 0.45f);
  EXPECT_FLOAT_EQ(FitLadderNormalZoom(2.0f), 1.0f);
  float twips = 0;
  // At 0.45 the scale would be 5 * 0.45 = 2.25 twips, below 2.51, so the zoom grows to 2.51 / 5 =
  // 0.502. With 15 twips the scale is 6.75 and the zoom stays.
  EXPECT_FLOAT_EQ(FitSfcZoom(0.45f, 5.0f, twips), 0.502f);
  EXPECT_FLOAT_EQ(twips, 2.51f);
  EXPECT_FLOAT_EQ(FitSfcZoom(0.45f, 15.0f, twips), 0.45f);
  EXPECT_FLOAT_EQ(twips, 6.75f);
  EXPECT_TRUE(LadderTooSmallToPreview(3.79f));
  EXPECT_FALSE(LadderTooSmallToPreview(3.8f));
}

TEST_F(PrintKindsTest, TitlePageGeometry) {
  print().intPT_Left = 100;
  printRun().sngTwips = 15;
  // The left margin counts in units: 100 * 15 = 1500 twips, plus the 9420 twips of the form's
  // width.
  EXPECT_EQ(TitlePrintRightX(ed()), 10920);

  // Without margins the positions below are the form's own, measured from its top left corner.
  print().intPT_Left = print().intPT_Top = 0;
  print().dlg.vsbCopies = 2;
  print().blnPrintToPrinter = true;
  TitlePageFields f = LoadTitleFields(ed());
  f.texts[0] = QStringLiteral("Mixer");
  ASSERT_EQ(TitlePrintPages(ed(), f), 2);
  ASSERT_EQ(target_.sheets.size(), 1u);  // one break between two copies
  const RecordingPrintTarget::Page& page = target_.sheets[0];
  // Finds the first text operation with exactly this text. The pointer leads into the recorded
  // page and is null when the text was not drawn, so it has to be checked before use.
  auto textAt = [&](const QString& s) -> const RecordingPrintTarget::Op* {
    for (const auto& op : page)
      if (op.kind == RecordingPrintTarget::Kind::Text && op.text == s) return &op;
    return nullptr;
  };
  const auto* caption = textAt(GetResText(kTextProjectName));
  ASSERT_NE(caption, nullptr);
  EXPECT_DOUBLE_EQ(caption->x, 240);
  EXPECT_DOUBLE_EQ(caption->y, 360);
  EXPECT_DOUBLE_EQ(caption->size, 16);
  const auto* summary = textAt(QStringLiteral("1."));
  ASSERT_NE(summary, nullptr);
  EXPECT_DOUBLE_EQ(summary->x, 2640);
  EXPECT_DOUBLE_EQ(summary->y, 9000);
  EXPECT_NE(textAt(QStringLiteral("Mixer")), nullptr);
  std::vector<std::array<double, 4>> rules;
  for (const auto& op : page)
    if (op.kind == RecordingPrintTarget::Kind::Box) rules.push_back({op.x, op.y, op.w, op.h});
  ASSERT_EQ(rules.size(), 14u);
  // For these rules the last two numbers are the end point, not a size: the one at 14175 is
  // horizontal, and the last is vertical at x = 2550.
  EXPECT_EQ(rules.front(), (std::array<double, 4>{0, 0, 9420, 0}));
  EXPECT_EQ(rules[10], (std::array<double, 4>{0, 14175, 9420, 14175}));
  EXPECT_EQ(rules[13], (std::array<double, 4>{2550, 0, 2550, 8640}));
  EXPECT_EQ(page.front().drawWidth, 4);

  // In the preview both copies land on the one surface, at its scale.
  RecordingPrintTarget screen;
  // A separate recorder leaves target_ alone, because page still refers to its first sheet and its
  // size is needed for the comparison below.
  printRun().objPrintTarget = &screen;
  print().blnPrintToPrinter = false;
  printRun().sngTwips = 15 * 0.45f;
  EXPECT_EQ(TitlePrintPages(ed(), f), 2);
  EXPECT_TRUE(screen.sheets.empty());
  EXPECT_EQ(screen.current.size(), 2 * page.size());
}

TEST_F(PrintKindsTest, TitleTextsAreCutTo32ByteColumnsAndStoringLeavesTheProjectUnmodified) {
  // Cleared beforehand, so that a true value at the end could only come from loading or storing
  // the titles.
  ed().doc.blnModified = false;
  TitlePageFields f = LoadTitleFields(ed());
  EXPECT_EQ(f.texts[kPrintTitleConcept0], QStringLiteral("1."));
  f.texts[0] = QString(40, QLatin1Char('A'));
  StoreTitleTexts(ed(), f);
  EXPECT_EQ(ed().project.strPrintTitles[0], QString(32, QLatin1Char('A')));
  EXPECT_FALSE(ed().doc.blnModified);
  EXPECT_EQ(CutTitleText(QStringLiteral("short")), QStringLiteral("short"));
}

}  // namespace
