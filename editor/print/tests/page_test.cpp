// Drawing ladder pages and output cells on the recording target, and the
// print job's pages, copies, odd/even choices and cancel.
#include <QRectF>
#include <algorithm>
#include <map>

#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/ladderview/viewstate.h"
#include "editor/print/tests/printfixture.h"
#include "editor/print/tests/recordingprinttarget.h"
#include "platform/vb.h"

namespace {

using Op = RecordingPrintTarget::Op;
using Kind = RecordingPrintTarget::Kind;

// Keeps the drawing order, so tests can pick a cell by its index in the result.
std::vector<Op> Pictures(const RecordingPrintTarget::Page& page, lv::PictureList list) {
  std::vector<Op> out;
  for (const Op& op : page)
    if (op.kind == Kind::Picture && op.list == list) out.push_back(op);
  return out;
}

// Returns the first text that matches exactly, or null. The pointer leads into the page, so it
// must not be used after target_ is reset.
const Op* FindText(const RecordingPrintTarget::Page& page, const QString& text) {
  for (const Op& op : page)
    if (op.kind == Kind::Text && op.text == text) return &op;
  return nullptr;
}

// Offers two ways to print: DrawFirstPage runs the layout steps itself and draws a single page,
// while PrintOneRowPages runs the whole job through PrintLadder with the options set in
// print().dlg.
class PrintPageTest : public PrintTest {
 protected:
  // Draws page 1 of the whole program at 15 twips a unit without margins.
  const RecordingPrintTarget::Page& DrawFirstPage(bool nicknames, bool is3D = true) {
    ed().view.bln3D = is3D;
    ed().view.blnFlagComment = nicknames;
    // Must follow the view flags, because the row height depends on them: 31 units without
    // nicknames, 55 with them.
    InitLadderGeometry(ed());
    print().dlg.chkPrintComment = vb::Bool(nicknames);
    PaperForRows(20);
    // The range, the count and the page table must be in place before the drawing, which looks up
    // page 1 in that table.
    SetLadderPrintRange(ed());
    CountLadderPages(ed());
    BuildLadderPageTable(ed());
    DrawLadderPrintPage(ed(), 1);
    // Ending the document puts the page among target_.sheets; tests that leave this out read
    // target_.current instead.
    target_.EndDoc();
    // The reference points into target_, so a test that resets the target must take a new one.
    return target_.sheets.at(0);
  }
  // The page numbers of the footers of every sheet (0 for a sheet without
  // a footer).
  std::vector<int> FooterPages() {
    std::vector<int> out;
    for (size_t s = 0; s < target_.sheets.size(); ++s) {
      const std::vector<QString> texts = target_.Texts(s);
      int page = 0;
      // The page number is the text recorded right after the footer's label. Comparing i + 1 with
      // the size keeps texts[i + 1] valid and also copes with a sheet without texts, where size()
      // - 1 would wrap round.
      for (size_t i = 0; i + 1 < texts.size(); ++i)
        if (texts[i].startsWith(GetResText(kTextPageOfPage))) page = texts[i + 1].toInt();
      out.push_back(page);
    }
    return out;
  }
  // A program of n single-row networks on pages of one row each.
  void PagesOfOneRow(int n) {
    QString picture;
    // Both places take the same number, so row i ends in coil Yi and a test can tell from the
    // coil's name which row was drawn.
    for (int i = 0; i < n; ++i) picture += QStringLiteral("X%1 ~ (Y%1)\n").arg(i);
    Draw(picture);
  }
  // Prints with the dialog's options on pages that hold one row each.
  void PrintOneRowPages() {
    target_.paperHeight = 1 + target_.offsetY + target_.offsetBottom;  // fits no row: one a page
    print().intPL_MarginsMM = {0, 0, 0, 0};
    target_.offsetX = target_.offsetY = target_.offsetRight = target_.offsetBottom = 0;
    SetLadderPrintRange(ed());
    PrintLadder(ed());
  }
};

TEST_F(PrintPageTest, FooterNamesTheFileAndThePages) {
  Draw("X0 ~ (Y0)\nX1 ~ (Y1)\n");
  ed().doc.strProjectFile = QStringLiteral("C:\\PLC\\PUMPS.PLC");
  const auto& page = DrawFirstPage(false);
  // Only the file name appears, without its folder; the page number is recorded as a separate text
  // and is looked up on its own below.
  const QString footer = GetResText(kTextPageOfPage) + QStringLiteral("PUMPS.PLC ]");
  const Op* line = FindText(page, footer);
  ASSERT_NE(line, nullptr);
  // The program has two rows, yet the footer lies 20 * 31 + 6 = 626 units below the top margin, as
  // for the 20 rows the paper holds.
  const double y = (print().intPL_Top + 20 * 31 + 6) * 15.0;
  EXPECT_DOUBLE_EQ(line->y, y) << "the footer sits under a full page whatever the rows";
  EXPECT_DOUBLE_EQ(line->x, 200 * 15.0);
  const Op* number = FindText(page, QStringLiteral("1"));
  ASSERT_NE(number, nullptr);
  EXPECT_DOUBLE_EQ(number->x, (218 + 6) * 15.0);
  EXPECT_DOUBLE_EQ(number->y, y);
  EXPECT_EQ(FooterPages(), std::vector<int>{1});

  // A fresh target makes sheets.at(0) the second drawing. The pointers and the reference taken
  // above are dead from here on. With no project file the footer shows a fixed text in place of
  // the name.
  target_ = RecordingPrintTarget{};
  ed().doc.strProjectFile.clear();
  const auto& uploaded = DrawFirstPage(false);
  EXPECT_NE(FindText(uploaded, GetResText(kTextPageOfPage) + QStringLiteral("From UpLoad ]")), nullptr);
}

TEST_F(PrintPageTest, ThePreviewDrawsPageNFromThePageTable) {
  PagesOfOneRow(3);
  PaperForRows(1);
  SetLadderPrintRange(ed());
  CountLadderPages(ed());
  BuildLadderPageTable(ed());
  ASSERT_EQ(print().intTotalPages, 3);
  struct Case {
    int16_t asked;
    int page;
    int firstRow;
  };
  // Page 9 doesn't exist and falls back to the last one, page 3. With one row a page, page n
  // starts at row n - 1 and must show that row's coil.
  for (const Case& c : {Case{1, 1, 0}, Case{2, 2, 1}, Case{3, 3, 2}, Case{9, 3, 2}}) {
    target_ = RecordingPrintTarget{};
    DrawLadderPrintPage(ed(), c.asked);
    EXPECT_EQ(print().intPrintPageNo, c.page) << c.asked;
    EXPECT_EQ(print().udtPrintPage.firstRow, c.firstRow) << c.asked;
    EXPECT_NE(FindText(target_.current, QStringLiteral("Y%1").arg(c.firstRow)), nullptr) << c.asked;
  }
}

TEST_F(PrintPageTest, RowsDrawStepBusBarCellsAndNames) {
  Draw("X0 /X1 ~ (Y0)\n");
  ed().prog.strRowStepNo[0] = QStringLiteral("0");
  SetNickname(ed(), QStringLiteral("X0"), QStringLiteral("StartButton"));
  const auto& page = DrawFirstPage(true);
  const Op* step = FindText(page, QStringLiteral("0"));
  ASSERT_NE(step, nullptr);
  // One digit 6 units wide, centred in 41 units: 17.5 units, or 262.5 twips.
  EXPECT_DOUBLE_EQ(step->x, (41 - 6) / 2.0 * 15);
  EXPECT_DOUBLE_EQ(step->y, 10 * 15.0);
  // The pictures lie on the grid of drawing units, 15 twips each here.
  EXPECT_DOUBLE_EQ(target_.picturePitch, 15.0);
  const auto bus = Pictures(page, lv::PictureList::BusBar3D);
  ASSERT_EQ(bus.size(), 2u) << "the row and the spare row";
  EXPECT_EQ(bus[0].index, 4) << "an element in column 0";
  EXPECT_EQ(bus[1].index, 3) << "an empty column 0";
  const Op* x0 = FindText(page, QStringLiteral("X0"));
  ASSERT_NE(x0, nullptr);
  // Two characters of 6 units centred in a cell picture of 56: 45 + 3 + 22 = 70 units, or 1050
  // twips.
  EXPECT_DOUBLE_EQ(x0->x, (45 + 3 + (56 - 12) / 2.0) * 15);
  // The nickname in two lines of 8 columns under the cell.
  const Op* first = FindText(page, QStringLiteral("StartBut"));
  const Op* second = FindText(page, QStringLiteral("ton"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The cell takes the first 31 units of the row, so the nickname starts right below it and its
  // second line follows 12 units later.
  EXPECT_DOUBLE_EQ(first->y, 31 * 15.0);
  EXPECT_DOUBLE_EQ(second->y, 43 * 15.0);
  // White print pictures: normally open 31, normally closed 32, line 36.
  std::vector<int> elements;
  for (const Op& op : Pictures(page, lv::PictureList::Element3D)) elements.push_back(op.index);
  ASSERT_GE(elements.size(), 3u);
  EXPECT_EQ(elements[0], 31);
  EXPECT_EQ(elements[1], 32);
  EXPECT_EQ(elements[2], 36);
  const Op* coil = nullptr;
  for (const Op& op : page)
    if (op.kind == Kind::Ellipse) coil = &op;
  ASSERT_NE(coil, nullptr);
  // For an ellipse x and y are the centre and w and h the radii. The centre lies at 590 + 45 + 8 +
  // 28 = 671 units, behind ten contact columns of 59; the height radius is 420 * 23 / 56 = 172.5
  // twips.
  EXPECT_DOUBLE_EQ(coil->x, (10 * 59 + 45 + 8 + 28) * 15.0);
  EXPECT_DOUBLE_EQ(coil->y, 18.5 * 15);
  EXPECT_DOUBLE_EQ(coil->h, 28 * 15 * 23.0 / 56.0);
}

TEST_F(PrintPageTest, LinksOfThePagesLastRowEndAtItsBottom) {
  struct Case {
    bool nicknames;
    bool is3D;
    std::vector<int> links;  // column 0 of rows 0, 1
  };
  const Case cases[] = {
      {false, true, {31, 34}},  // down; up and down cut at the row's bottom
      {false, false, {31, 34}},
      {true, true, {31, 32}},   // with nicknames nothing is cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nicknames << c.is3D);
    // Each case starts with a new editor, so the forwarder has to be built on it and its print run
    // pointed at target_ again; target_ itself stays the same object.
    ed_ = MakeViewEditor();
    fwd_ = std::make_unique<ViewForward>(*ed_);
    target_ = RecordingPrintTarget{};
    ed().printRun.objPrintTarget = &target_;
    Draw("X0 ~ (Y0)\n|X1\n|X2\n");
    // Page 1 holds rows 0 and 1 only.
    ed().view.bln3D = c.is3D;
    ed().view.blnFlagComment = c.nicknames;
    InitLadderGeometry(ed());
    // The page is set by hand instead of through the page table. Row 2 is left to the next page,
    // so the link leading down from row 1 has nothing to meet on this one.
    print().udtPrintPage = {0, 2};
    PrintLadderPage(ed());
    const auto links = Pictures(target_.current, c.is3D ? lv::PictureList::ContactLink3D : lv::PictureList::ContactLink2D);
    // Two rows of ten contact columns; indices 0 and 10 are therefore column 0 of each row.
    ASSERT_EQ(links.size(), 20u);
    EXPECT_EQ((std::vector<int>{links[0].index, links[10].index}), c.links);
  }
}

TEST_F(PrintPageTest, ColourPrintersGetThePaletteAndMonochromeOnesBlack) {
  // This one row yields a text of each kind checked below: step number, contact name, nickname and
  // function box.
  Draw("X0 ~ [MOV K10 D0]\n");
  ed().prog.strRowStepNo[0] = QStringLiteral("0");
  SetNickname(ed(), QStringLiteral("X0"), QStringLiteral("Start"));
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    target_ = RecordingPrintTarget{};
    target_.colorMode = mode;
    const auto& page = DrawFirstPage(true);
    // Colour mode 2 expects the editor's own palette entry, mode 1 expects 0, which is black.
    const auto colour = [&](int index) { return mode == 2 ? ed().start.lngColorValues[size_t(index)] : 0; };
    struct Case {
      const char* text;
      int palette;
    };
    for (const Case& c : {Case{"0", kColorStepNumber}, Case{"X0", kColorPrintCompNumber},
                          Case{"Start", kColorPrintCompComment}, Case{"MOV K10", kColorPrintApplied}}) {
      const Op* op = FindText(page, QString::fromLatin1(c.text));
      ASSERT_NE(op, nullptr) << c.text;
      EXPECT_EQ(op->color, colour(c.palette)) << c.text;
    }
    for (const Op& op : page) {
      if (op.kind == Kind::Box) {
        EXPECT_EQ(op.color, 0) << "frames are black";
      }
    }
  }
}

TEST_F(PrintPageTest, CompareBoxesAreSixteenOrThirtyTwoBitsWide) {
  Draw("{>= D0 K10} ~ (Y0)\n{D>= D0 K100000} ~ (Y1)\n");
  const auto& page = DrawFirstPage(false);
  // For a box the recorded w is the right edge, not a width, hence op.w - op.x. The limit of 31 *
  // 15 * 2 = 930 twips keeps to the first two rows.
  std::vector<double> widths;
  for (const Op& op : page)
    if (op.kind == Kind::Box && op.y < 31 * 15 * 2) widths.push_back((op.w - op.x) / 15.0);
  ASSERT_GE(widths.size(), 2u);
  EXPECT_DOUBLE_EQ(widths[0], 161);
  EXPECT_DOUBLE_EQ(widths[1], 275);
}

TEST_F(PrintPageTest, OutputCellsOfEachKind) {
  Draw("X0 ~ (T0 K100)\nX1 ~ [SET M0]\nX2 ~ >J:1\n~ [CMT Pumps start here]\n");
  const auto& page = DrawFirstPage(false);
  const Op* value = FindText(page, QStringLiteral("K100"));
  ASSERT_NE(value, nullptr) << "a timer's set value right of the coil";
  // 590 + 45 + 8 puts the coil's left edge at 643 units; its 56 units and the gap of 2 give 701,
  // or 10515 twips.
  EXPECT_DOUBLE_EQ(value->x, (10 * 59 + 45 + 8 + 56 + 2) * 15.0) << "two units clear of the coil";
  EXPECT_NE(FindText(page, QStringLiteral("SET")), nullptr);
  const Op* m0 = FindText(page, QStringLiteral("M0"));
  ASSERT_NE(m0, nullptr);
  EXPECT_DOUBLE_EQ(m0->x, (10 * 59 + 45 + 8 + 30 + 24 - 6 + 6) * 15.0);
  // The SET/RST operand box is 10 character widths wide.
  int setBoxes = 0;
  for (const Op& op : page)
    if (op.kind == Kind::Box && op.y == (31 + 10) * 15.0) {
      ++setBoxes;
      // The first box on this line holds the instruction, the second its operand: 10 characters of
      // 12 * 8 = 96 twips make 960.
      if (setBoxes == 2) {
        EXPECT_DOUBLE_EQ(op.w - op.x, 10 * vb::RoundHalfEven(12.0 * 8));
      }
    }
  // Also makes sure that the width check in the loop has run; without a second box it would be
  // skipped unnoticed.
  EXPECT_EQ(setBoxes, 2);
  const Op* comment = FindText(page, QStringLiteral("Pumps start here"));
  ASSERT_NE(comment, nullptr);
  // The comment is in row 3, so its text starts at 3 * 31 + 3 = 96 units, or 1440 twips.
  EXPECT_DOUBLE_EQ(comment->y, (3 * 31 + 3) * 15.0);
  int ellipses = 0;
  // Only the timer in row 0 is drawn as a coil; the SET box, the jump and the comment add no
  // ellipse.
  for (const Op& op : page) ellipses += op.kind == Kind::Ellipse;
  EXPECT_EQ(ellipses, 1) << "the jump tag's row draws only its link strip";
}

// The rectangle a recorded text covers on the recording target (twips).
QRectF TextBox(const Op& op) {
  // The recording font is 12 twips wide and 24 high for each point of size: "K50" at size 8 covers
  // 288 by 192 twips.
  return QRectF(op.x, op.y, 12.0 * op.size * double(op.text.size()), 24.0 * op.size);
}

// The parameter says whether nicknames are printed, which changes the row height and adds the
// texts "Dwell" and "Delay".
class TimerCoilPrint : public PrintPageTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TimerCoilPrint, TextsStandClearOfCoilsAndLinkLines) {
  // Row 1: T0 K50 on the branch below Y0; row 2: T1 with its set value in
  // D10; row 3: a T0 contact whose link strip carries the branch line down
  // to row 4. T0 is named "Dwell", D10 "Delay".
  Draw("X0 ~ (Y0)\n|(T0 K50)\nX1 ~ (T1 D10)\nX2 T0 ~ (Y2)\nX3 |X4 ~ (Y3)\n");
  SetNickname(ed(), QStringLiteral("T0"), QStringLiteral("Dwell"));
  SetNickname(ed(), QStringLiteral("D10"), QStringLiteral("Delay"));
  const bool nicknames = GetParam();
  const auto& page = DrawFirstPage(nicknames);
  // The height of a row in twips: 825 with nicknames, 465 without. It is used below to find the
  // row a text belongs to.
  const double H = (nicknames ? 55 : 31) * 15.0;
  const double clearance = 15;  // one drawing unit
  std::vector<QRectF> lines;     // coil outlines (with the half of their 2-unit line) and link strips
  for (const Op& op : page) {
    if (op.kind == Kind::Ellipse)
      lines.emplace_back(op.x - op.w - 15, op.y - op.h - 15, 2 * (op.w + 15), 2 * (op.h + 15));
    if (op.kind == Kind::Picture &&
        (op.list == lv::PictureList::OutLink3D || op.list == lv::PictureList::ContactLink3D))
      lines.emplace_back(op.x, op.y, op.w, op.h);
  }
  const struct {
    const char* text;
    int count;  // with nicknames (without: the set values only)
  } cases[] = {{"K50", 1}, {"D10", 1}, {"Dwell", 2}, {"Delay", 1}};
  std::map<std::string, QRectF> boxes;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int seen = 0;
    for (const Op& op : page) {
      if (op.kind != Kind::Text || op.text != QLatin1String(c.text)) continue;
      ++seen;
      const QRectF box = TextBox(op);
      // Holds the last box drawn for each text. "Dwell" appears twice, but only "D10" and "Delay"
      // are read afterwards, and they appear once.
      boxes[c.text] = box;
      // The box is widened by one unit on each side before the test. Rectangles that merely touch
      // don't intersect, so a text exactly one unit away passes.
      for (const QRectF& line : lines)
        EXPECT_FALSE(box.adjusted(-clearance, -clearance, clearance, clearance).intersects(line))
            << "at " << op.x / 15 << "," << op.y / 15 << " against " << line.x() / 15 << "," << line.y() / 15 << " "
            << line.width() / 15 << "x" << line.height() / 15;
      // Inside its own row.
      const double top = std::floor(op.y / H) * H;
      EXPECT_LE(box.bottom(), top + H + clearance);
    }
    // Set values are expected in both runs, nicknames only in the run that prints them; in the
    // other they must not appear at all.
    const bool named = std::string(c.text) == "Dwell" || std::string(c.text) == "Delay";
    EXPECT_EQ(seen, named && !nicknames ? 0 : c.count);
  }
  // The set value's nickname follows the set value with a gap.
  if (nicknames) {
    EXPECT_GE(boxes["Delay"].left(), boxes["D10"].right() + clearance);
  }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutNicknames, TimerCoilPrint, ::testing::Bool());

struct BoxCase {
  const char* text;
  bool nicknames;
  QStringList lines;
  int width;
};

TEST_F(PrintPageTest, FunctionBoxLineBreaks) {
  // The width counts characters. A text on one line gets one extra, so "END" is 4 wide and the 18
  // characters of "BMOV D100 D200 K10" are 19; a broken text is as wide as its longest line, 7 for
  // "MOV K10".
  const BoxCase cases[] = {
      {"MOV K10 D0", false, {"MOV K10", "    D0"}, 7},
      {"BMOV D100 D200 K10", false, {"BMOV D100 D200 K10"}, 19},
      {"BMOV D100 D200 K10", true, {"BMOV D100", "     D200", "     K10"}, 9},
      {"FNCX OPERANDLONG123 OPX2 OPX3X", false, {"FNCX OPERANDLONG123", "OPX2 OPX3X"}, 19},
      {"AB C1 LONGOPERAND22 LONGOPERAND33", false, {"AB C1 LONGOPERAND22", "LONGOPERAND33"}, 19},
      {"AAAAAAAAA B C DDDDDDDDDDDDDDDD", false, {"AAAAAAAAA B C", "DDDDDDDDDDDDDDDD"}, 16},
      {"XYZ D1 D2 D3 D4 D5", true, {"XYZ D1", "    D2 D3", "    D4", "    D5"}, 4 + 5},
      {"END", false, {"END"}, 4},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.text);
    const PrintFunctionBox box = LayoutPrintFunctionBox(ed(), QString::fromLatin1(c.text), c.nicknames);
    EXPECT_EQ(box.lines, c.lines);
    EXPECT_EQ(box.width, c.width);
  }
}

struct SequenceCase {
  const char* name;
  int pages;
  int copies;
  int evenOdd;
  bool reverse;
  std::vector<int> sheets;  // footer page of each sheet, 0 for an empty sheet
};

TEST_F(PrintPageTest, PrintJobPageSequences) {
  // Even pages of an odd total get an empty sheet, so that there are as many sheets as odd pages:
  // of five pages, 1, 3 and 5 are matched by 2, 4 and an empty one. In reverse the empty sheet
  // comes first.
  const SequenceCase cases[] = {
      {"two copies of three pages, collated", 3, 2, 0, false, {1, 2, 3, 1, 2, 3}},
      {"three copies of three pages", 3, 3, 0, false, {1, 2, 3, 1, 2, 3, 1, 2, 3}},
      {"all in reverse", 3, 1, 0, true, {3, 2, 1}},
      {"odd pages of six", 6, 1, 1, false, {1, 3, 5}},
      {"odd pages of six reversed", 6, 1, 1, true, {5, 3, 1}},
      {"even pages of five", 5, 1, 2, false, {2, 4, 0}},
      {"even pages of five reversed", 5, 1, 2, true, {0, 4, 2}},
      {"even pages of four", 4, 2, 2, false, {2, 4, 2, 4}},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    ed_ = MakeViewEditor();
    fwd_ = std::make_unique<ViewForward>(*ed_);
    target_ = RecordingPrintTarget{};
    ed().printRun.objPrintTarget = &target_;
    PagesOfOneRow(c.pages);
    print().dlg.optPrintRange = 1;
    print().dlg.vsbCopies = static_cast<int16_t>(c.copies);
    print().dlg.optEvnOdd = static_cast<int16_t>(c.evenOdd);
    // All, odd and even pages have a reverse option each; setting the three together covers
    // whichever one the case uses.
    print().dlg.chkReverseAll = print().dlg.chkReverseOdd = print().dlg.chkReverseEven = vb::Bool(c.reverse);
    PrintOneRowPages();
    // Counts the pages of the program, not the sheets: two copies of three pages make six sheets
    // but still count 3.
    EXPECT_EQ(print().intPrintPageCount, c.pages);
    EXPECT_TRUE(target_.ended);
    EXPECT_EQ(FooterPages(), c.sheets);
  }
}

TEST_F(PrintPageTest, FromToRangesAreClampedAndAnEmptyRangePrintsNothing) {
  struct Case {
    const char* from;
    const char* to;
    std::vector<int> sheets;
  };
  // With four pages, 0 to 99 is narrowed to 1 to 4. A range that runs backwards isn't swapped, and
  // texts without a number select nothing.
  const Case cases[] = {
      {"2", "3", {2, 3}},
      {"0", "99", {1, 2, 3, 4}},
      {"3", "2", {}},
      {"", "abc", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + "-" + c.to);
    target_ = RecordingPrintTarget{};
    ed_ = MakeViewEditor();
    fwd_ = std::make_unique<ViewForward>(*ed_);
    ed().printRun.objPrintTarget = &target_;
    PagesOfOneRow(4);
    print().dlg.optPrintRange = 3;
    print().dlg.txtPageFrom = QString::fromLatin1(c.from);
    print().dlg.txtPageTo = QString::fromLatin1(c.to);
    PrintOneRowPages();
    // Even a range without pages ends the document normally, unlike a cancelled job.
    EXPECT_TRUE(target_.ended);
    EXPECT_EQ(FooterPages(), c.sheets);
  }
}

TEST_F(PrintPageTest, ThePageOfTheCursorPrintsOnceAndTheViewKeepsItsLayout) {
  PagesOfOneRow(4);
  // The view starts with the opposite of the dialog's choices below, so a print that left its own
  // settings behind would show up in the checks at the end.
  ed().view.bln3D = false;
  ed().view.blnFlagComment = false;
  InitLadderGeometry(ed());
  ed().view.intRowOffset = 1;
  ed().view.intCursorRow = 1;  // grid row 2: page 3
  print().dlg.optPrintRange = 0;
  // Three copies are asked for, yet a single sheet is expected: the copies don't apply to the
  // cursor's page.
  print().dlg.vsbCopies = 3;
  print().dlg.chkPrintComment = 1;
  print().dlg.chkPrint3D = 1;
  PrintOneRowPages();
  EXPECT_EQ(FooterPages(), std::vector<int>{3});
  EXPECT_FALSE(ed().view.blnFlagComment);
  EXPECT_FALSE(ed().view.bln3D);
  // A row printed with nicknames is 55 units high, so 31 shows that the view's geometry was put
  // back as well as its flags.
  EXPECT_EQ(ed().view.intRowHeight, 31) << "the view keeps its own rows after a print with nicknames";
  EXPECT_FALSE(print().blnPrintPictures);
}

TEST_F(PrintPageTest, CancelStopsAfterTheCurrentRow) {
  PagesOfOneRow(4);
  print().dlg.optPrintRange = 1;
  // One row a page: the row being drawn is the sheet being drawn. While
  // the second row is drawn the user clicks Cancel, which asks the run to
  // stop as the print dialog's Cancel button does.
  int rows = 0;
  // Runs at each recorded drawing. Finished sheets plus one is the sheet in progress, so the flag
  // is raised while the second page's row is still being drawn.
  target_.onDraw = [&](const Op&) {
    rows = int(target_.sheets.size()) + 1;
    if (rows == 2) printRun().blnPrintCancel = true;
  };
  PrintOneRowPages();
  // The hook refers to the local rows, so it is removed before the target can outlive it.
  target_.onDraw = nullptr;
  EXPECT_FALSE(target_.ended) << "the caller aborts the document";
  EXPECT_EQ(rows, 2) << "no row is drawn after the cancelled one";
  ASSERT_EQ(target_.sheets.size(), 1u);
  const auto pictures = [](const RecordingPrintTarget::Page& page) {
    return std::count_if(page.begin(), page.end(), [](const Op& op) { return op.kind == Kind::Picture; });
  };
  EXPECT_GT(pictures(target_.sheets[0]), 0);
  // Both pages hold one row of the same shape, so equal picture counts prove that the second row
  // was completed.
  EXPECT_EQ(pictures(target_.current), pictures(target_.sheets[0])) << "the row during which Cancel came is drawn whole";
  EXPECT_EQ(FooterPages(), std::vector<int>{1});
  // FooterPages looks only at finished sheets; the cancelled page is still in target_.current and
  // has to be searched separately.
  for (const Op& op : target_.current)
    EXPECT_FALSE(op.kind == Kind::Text && op.text.startsWith(GetResText(kTextPageOfPage))) << "no footer on the cancelled page";
}

}  // namespace
