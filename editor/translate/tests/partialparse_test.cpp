// The partial translation: the same results as a full translation, with
// only the changed networks translated again. The edits are made as the
// editing side makes them: the undo record first (the network table
// follows it), then the grid.
#include "editor/core/workstate.h"
#include "editor/translate/partialparse.h"

#include <random>

#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/editing/editstate.h"
#include "editor/instructions/netcomment.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/translate/networktable.h"
#include "editor/translate/translate.h"
#include "editor/translate/translatestate.h"
#include "platform/ansicodec.h"
#include "translatefixture.h"

namespace {

// What a translation leaves behind.
struct Result {
  std::vector<int16_t> words;
  QStringList lines;
  QStringList rowSteps;
  std::vector<uint8_t> netComments;
  std::vector<int16_t> cellSteps;
  int16_t steps = 0;
  // Compares every member, so a new field takes part in all the checks at once. Describe has to be
  // extended by hand, or a difference in that field would fail with an empty text.
  bool operator==(const Result&) const = default;
};

// Copies everything by value, so a Result stays a snapshot while later commands change the editor.
// How much is taken depends on the step count, ladder length and write position at the time of the
// call.
Result Take(const Editor& ed) {
  Result r;
  r.steps = ed.prog.intProgSteps;
  // The range runs two words past the step count, so what stands directly behind the last step is
  // compared as well.
  r.words.assign(ed.prog.intProgWords.begin(), ed.prog.intProgWords.begin() + r.steps + 2);
  // There are steps + 1 entries taken, capped at the array size. Where instructions take more than
  // one step there are fewer lines than steps, and stale text behind the last line then shows up
  // as a difference.
  for (int i = 0; i <= r.steps && i < kILLines; ++i) r.lines << ed.prog.strILLines[i];
  // The bound is inclusive: the row just behind the used ones is compared too.
  for (int i = 0; i <= ed.ladder.intLadderLength; ++i) r.rowSteps << ed.prog.strRowStepNo[i];
  const auto& block = ed.netComments.bytNetCmtBlock;
  // Only the bytes in front of the write position count; whatever lies behind it in the block is
  // ignored.
  r.netComments.assign(block.begin(), block.begin() + ed.netComments.intNetCmtWritePos);
  // Filled row by row, so index i stands for row i / kCellStepColumns and column i %
  // kCellStepColumns. Describe turns an index back into a cell in that way and depends on this
  // order.
  for (int row = 0; row < ed.ladder.intLadderLength; ++row)
    for (int c = 0; c < kCellStepColumns; ++c) r.cellSteps.push_back(CellStepAt(ed, c, row));
  return r;
}

// Gives the failure text: only the parts that differ, with the value from a in front of the one
// from b. Equal results give an empty text.
std::string Describe(const Result& a, const Result& b) {
  std::string s;
  if (a.steps != b.steps) s += "steps " + std::to_string(a.steps) + " vs " + std::to_string(b.steps) + "; ";
  if (a.words != b.words) s += "words differ; ";
  if (a.lines != b.lines) s += "lines: " + a.lines.join('|').toStdString() + " vs " + b.lines.join('|').toStdString() + "; ";
  if (a.rowSteps != b.rowSteps)
    s += "row steps: " + a.rowSteps.join(',').toStdString() + " vs " + b.rowSteps.join(',').toStdString() + "; ";
  if (a.netComments != b.netComments) s += "net comments differ; ";
  if (a.cellSteps != b.cellSteps) {
    s += "cell steps differ:";
    // Stops at the shorter vector, so when the ladder lengths differ the surplus cells are not
    // listed. A difference at index kCellStepColumns + 2 is printed as r1c2=a/b.
    for (size_t i = 0; i < std::min(a.cellSteps.size(), b.cellSteps.size()); ++i)
      if (a.cellSteps[i] != b.cellSteps[i])
        s += " r" + std::to_string(i / kCellStepColumns) + "c" + std::to_string(i % kCellStepColumns) + "=" +
             std::to_string(a.cellSteps[i]) + "/" + std::to_string(b.cellSteps[i]);
  }
  return s;
}

// The row helpers change the bare grid and leave the network table alone. A test therefore calls
// RecordEdit itself, with the row numbers as they are before the grid moves.
class PartialParseTest : public NetworkEditTest {
 protected:
  // Grid row moves as the editing side makes them.
  void CopyGridRow(int to, int from) {
    LadderState& g = ed().ladder;
    // The links are part of the cells, so they travel with the row, and so does the output cell.
    for (int c = 0; c < kLadderColumns; ++c) g.udtContactCells[c][to] = g.udtContactCells[c][from];
    g.udtOcfCells[to] = g.udtOcfCells[from];
  }
  void ClearGridRow(int row) {
    LadderState& g = ed().ladder;
    for (int c = 0; c < kLadderColumns; ++c) g.udtContactCells[c][row] = typLadderCell{};
    g.udtOcfCells[row] = typLadderRow{};
  }
  void InsertGridRows(int row, int n) {
    LadderState& g = ed().ladder;
    // Goes from the bottom up, so that a row is read before it is overwritten. With length 5, row
    // 1 and n = 2, row 4 goes to 6, 3 to 5, 2 to 4 and 1 to 3; then rows 1 and 2 are cleared and
    // the length becomes 7. The caller must leave room for n more rows.
    for (int r = g.intLadderLength - 1; r >= row; --r) CopyGridRow(r + n, r);
    for (int r = row; r < row + n; ++r) ClearGridRow(r);
    g.intLadderLength = static_cast<int16_t>(g.intLadderLength + n);
  }
  void DeleteGridRows(int row, int n) {
    LadderState& g = ed().ladder;
    // Goes from the top down, the reverse of the insertion. With length 5, row 1 and n = 2, row 3
    // goes to 1 and row 4 to 2; then rows 3 and 4 are cleared, so no copy of them stays behind the
    // new length of 3.
    for (int r = row; r + n < g.intLadderLength; ++r) CopyGridRow(r, r + n);
    for (int r = g.intLadderLength - n; r < g.intLadderLength; ++r) ClearGridRow(r);
    g.intLadderLength = static_cast<int16_t>(g.intLadderLength - n);
  }

  // The network starts of the used rows, and each one's end.
  std::vector<std::pair<int, int>> Networks() {
    // Each pair is half open: the first row and the row behind the last. A network runs to the
    // next network start or to the end of the used rows.
    std::vector<std::pair<int, int>> nets;
    const int used = ed().ladder.intLadderLength;
    for (int r = 0; r < used; ++r) {
      if (!IsRowUsed(ed(), r)) continue;
      int e = r + 1;
      while (e < used && !IsNetworkStartRow(ed(), e)) ++e;
      nets.emplace_back(r, e);
      // The loop's own increment then lands on e, so the end row is examined as a possible next
      // start.
      r = e - 1;
    }
    return nets;
  }

  // The full translation of the same grid in a fresh editor.
  Result FullOfSameGrid() {
    // Only the model and the grid are taken over. The new editor has none of the network table or
    // code of the tested one, so a wrongly copied network cannot hide in both results.
    auto other = std::make_unique<Editor>();
    UseModel(*other, ed().model.lngPlcType);
    other->doc.strFileState = QStringLiteral("New");
    other->ladder = ed().ladder;
    InitPartialParse(*other);
    ParseLadder(*other);
    EXPECT_TRUE(other->doc.blnParsingOK) << Boxes().join('|').toStdString();
    return Take(*other);
  }

  // The line break at the front draws no row, so the first comment is row 0 and the others are
  // rows 5 and 11. Rows 1 to 2 and rows 6 to 8 are networks of several rows. Tests that name a
  // row, such as the one that edits row 5, depend on this layout.
  static constexpr const char* kProgram = R"(
~ [CMT the first comment]
X0 X1 ~ (Y0)
X2 - |.
X3 ~ (T0 K10)
T0 ~ [MOV K10 D0]
~ [CMT the second comment]
X4 X5 ~ (Y1)
. |X6 ~ (Y2)
. |- ~ (Y3)
M0 ~ [ADD D0 K1 D2]
X7 ~ (C0 K5)
~ [CMT the third comment]
C0 /X1 ~ (M10)
)";
};

TEST_F(PartialParseTest, WithoutAFullTranslationItIsOne) {
  DrawLadder(ed(), kProgram);
  // The program is drawn but not translated, so the flag that permits a partial translation is
  // still false. The command has to fall back on a full one, which then sets the flag.
  ASSERT_FALSE(ed().doc.blnPartialParseOK);
  PartialParseLadder(ed());
  EXPECT_TRUE(ed().doc.blnParsingOK);
  EXPECT_EQ(ed().work.strStatusMsg, "Ladder is compiled OK.") << "the full translation ran";
  EXPECT_TRUE(ed().doc.blnPartialParseOK);
  EXPECT_EQ(Take(ed()), FullOfSameGrid());
}

TEST_F(PartialParseTest, NoEditCopiesEverything) {
  Translate(kProgram);
  const Result full = Take(ed());
  // A copy, because the command works on this table; with no edit it must come out the same.
  const std::vector<typNetworkEntry> table = ed().translate.net.udtNetworkTable;
  // Translate has already called the view, so the calls are cleared to leave only those of the
  // partial command for the checks below.
  view().calls.clear();
  PartialParseLadder(ed());
  EXPECT_EQ(Boxes(), QStringList());
  EXPECT_EQ(Take(ed()), full);
  EXPECT_TRUE(ed().translate.net.udtNetworkTable == table);
  for (auto [a, e] : Networks()) EXPECT_EQ(ed().translate.net.udtNetworkTable[a].state, kNetAssembled);
  EXPECT_TRUE(ed().doc.blnParsingOK);
  EXPECT_TRUE(view().calls.contains("ResetStepTextHistory"));
  EXPECT_TRUE(view().calls.contains("Show_lblStepNum(0)"));
  // The saved table serves only during the command and must be empty afterwards, after a success
  // as after an error.
  EXPECT_TRUE(ed().translate.net.udtSavedNetworkTable.empty());
}

// Copied networks take their comment records from what earlier commands
// encoded; a change of the code page between two commands must encode them
// again in the new page.
TEST_F(PartialParseTest, CopiedCommentsFollowTheCodePage) {
  // The page is not set per editor, so it would stay in force for later tests. The destructor of
  // the guard puts the old one back even when an ASSERT leaves the test early.
  const ansi::CodePage before = ansi::Current();
  struct RestorePage {
    ansi::CodePage cp;
    ~RestorePage() { ansi::SetCurrent(cp); }
  } restore{before};
  ansi::SetCurrent(ansi::CodePage::Western);
  Translate("~ [CMT Motor \u99ac\u9054]\nX0 ~ (Y0)");
  PartialParseLadder(ed());  // the comment is now kept in the Western page
  ASSERT_TRUE(ed().doc.blnParsingOK);
  const Result western = Take(ed());
  const QByteArray big5 = ansi::Encode(QStringLiteral("Motor \u99ac\u9054"), ansi::CodePage::Traditional);
  // Six single-byte characters, counting the blank, and two of two bytes each: 6 + 2 * 2 = 10.
  ASSERT_EQ(big5.size(), 10);
  // The page changes there and back. The second pass shows that the records made for the
  // Traditional page are not kept when the Western one returns.
  for (ansi::CodePage cp : {ansi::CodePage::Traditional, ansi::CodePage::Western}) {
    ansi::SetCurrent(cp);
    PartialParseLadder(ed());
    EXPECT_TRUE(ed().doc.blnParsingOK);
    const Result partial = Take(ed());
    EXPECT_EQ(partial, FullOfSameGrid()) << Describe(partial, FullOfSameGrid());
    // The program has a single comment, so everything from behind the first record's head to the
    // write position is the text of that comment.
    const QByteArray record(reinterpret_cast<const char*>(partial.netComments.data()) + kNetCmtFirstRecord +
                                kNetCmtRecordHead,
                            static_cast<qsizetype>(partial.netComments.size()) - kNetCmtFirstRecord - kNetCmtRecordHead);
    if (cp == ansi::CodePage::Traditional) {
      EXPECT_EQ(record, big5);
      // Shows that the two pages really give different bytes; otherwise the equality checks would
      // prove nothing about encoding again.
      EXPECT_NE(partial.netComments, western.netComments);
    } else {
      EXPECT_EQ(partial.netComments, western.netComments);
    }
  }
}

TEST_F(PartialParseTest, OnlyTheChangedNetworkIsTranslatedAgain) {
  Translate("X0 ~ (Y0)\nX1 ~ (Y1)\nX2 ~ (Y2)");
  // A mark in the copied code shows which networks were copied.
  ed().prog.strILLines[0] = "LD     X0 ";
  ed().prog.strILLines[4] = "LD     X2 ";
  RecordEdit("@A", 1);
  DrawLadderRow(ed(), "X1 X5 ~ (Y1)", 1);
  PartialParseLadder(ed());
  // The blank behind an OUT operand belongs to the normal line text. Only those on the LD lines of
  // X0 and X2 are marks, and the changed network between them has none.
  EXPECT_EQ(IlLines(ed()), QStringList({"LD     X0 ", "OUT    Y0 ", "LD     X1", "AND    X5", "OUT    Y1 ",
                                        "LD     X2 ", "OUT    Y2 "}));
  EXPECT_EQ(ed().prog.strRowStepNo[2], "5") << "the network below moved by the added instruction";
  // Networks of 2 and 3 steps now stand in front, so the third runs from 5 to 6, in steps as in
  // lines, with a length of 2. Before the edit it began at 4.
  EXPECT_EQ(ed().translate.net.udtNetworkTable[2], (typNetworkEntry{kNetAssembled, 5, 6, 2, 5, 6}));
  ed().prog.strILLines[0] = "LD     X0";
  ed().prog.strILLines[5] = "LD     X2";
  EXPECT_EQ(Take(ed()), FullOfSameGrid());
}

TEST_F(PartialParseTest, PastedRowsAreAssembled) {
  Translate("X0 ~ (Y0)\nX1 ~ (Y1)");
  // Two rows pasted in front of row 1 with entries that carry no code.
  ed().ladder.intMarkRowFrom = 1;
  ed().ladder.intMarkRowTo = 2;
  ResetBlockNetworks(ed());
  // Adds two rows in front of row 1, so the network of X1 moves to row 3. Its code can still be
  // copied, while the new rows 1 and 2 have none and must be translated.
  RecordEdit("@Z", 1, 0, 2, 0);
  InsertGridRows(1, 2);
  DrawLadderRow(ed(), "X7 ~ (Y7)", 1);
  DrawLadderRow(ed(), "X6 ~ (Y6)", 2);
  PartialParseLadder(ed());
  ASSERT_TRUE(ed().doc.blnParsingOK) << Boxes().join('|').toStdString() << " L=" << ed().ladder.intLadderLength
                                       << " parse error " << ed().translate.blnParseError << " row " << ed().translate.intErrRow;
  EXPECT_EQ(IlLines(ed()), QStringList({"LD     X0", "OUT    Y0 ", "LD     X7", "OUT    Y7 ", "LD     X6", "OUT    Y6 ",
                                        "LD     X1", "OUT    Y1 "}));
  EXPECT_EQ(Take(ed()), FullOfSameGrid());
}

TEST_F(PartialParseTest, ASyntaxErrorRestoresEverything) {
  Translate("X0 ~ (Y0)\nX1 ~ (Y1)\nX2 ~ (Y2)");
  const Result before = Take(ed());
  const std::vector<typNetworkEntry> table = ed().translate.net.udtNetworkTable;
  RecordEdit("@F", 1);
  DrawLadderRow(ed(), "X1 ~ [MC N0]", 1);
  // Taken after RecordEdit: a failed command must put back the table with the edit in it, so that
  // the changed network is still known as changed.
  const std::vector<typNetworkEntry> edited = ed().translate.net.udtNetworkTable;
  view().calls.clear();
  PartialParseLadder(ed());
  EXPECT_EQ(Boxes(), QStringList{"MC is more than MCR."});
  EXPECT_EQ(view().cursorColumn, 10);
  EXPECT_EQ(view().cursorRow, 1) << "the output cell of the open MC";
  // Compared part by part, because the whole Result cannot match: a syntax error empties the row
  // step texts.
  Result after = Take(ed());
  EXPECT_EQ(after.words, before.words);
  EXPECT_EQ(after.lines, before.lines);
  EXPECT_EQ(after.netComments, before.netComments);
  for (const QString& text : after.rowSteps) EXPECT_TRUE(text.isEmpty()) << "step texts emptied";
  EXPECT_TRUE(ed().translate.net.udtNetworkTable == edited) << "the table as before the command";
  EXPECT_FALSE(ed().doc.blnParsingOK);
  EXPECT_TRUE(ed().translate.net.udtSavedNetworkTable.empty());
}

TEST_F(PartialParseTest, AnErrorInAChangedNetwork) {
  Translate("X0 ~ (Y0)\nX1 ~ (Y1)");
  const Result before = Take(ed());
  RecordEdit("@A", 1);
  DrawLadderRow(ed(), "X1 X999 ~ (Y1)", 1);
  PartialParseLadder(ed());
  // An ASSERT, since the lines below index both boxes. The first comes from the faulty network and
  // names its instruction, the second from the partial command itself.
  ASSERT_EQ(boxes_.boxes.size(), 2);
  EXPECT_TRUE(boxes_.boxes[0].text.endsWith(" (AND    X999)")) << boxes_.boxes[0].text.toStdString();
  EXPECT_EQ(boxes_.boxes[1].text, "Partial Parsing has wrong!");
  EXPECT_EQ(boxes_.boxes[1].style, msgbox::OKOnly);
  // Unlike after a syntax error, the row step texts are kept too, so the whole Result matches.
  EXPECT_EQ(Take(ed()), before);
  EXPECT_FALSE(ed().doc.blnParsingOK);
}

// A faulty cell stops the command before anything changes: not the code,
// not the grid's links (which a passing command tidies), wherever the cell
// stands: in the edited network, or on an otherwise empty row between two
// copied networks.
TEST_F(PartialParseTest, AFaultyCellChangesNothing) {
  // The fault is a plain function pointer, so the lambdas in the table must not capture anything;
  // they get the editor as their argument.
  struct Case {
    const char* name;
    int row;      // the edited row
    int column;   // where the cursor goes
    void (*fault)(Editor&);
  };
  const Case cases[] = {
      {"edited network", 2, 0, [](Editor& e) { DrawLadderRow(e, "#65 ~ (Y2)", 2); }},
      {"empty row between networks", 1, 10, [](Editor& e) { e.ladder.udtOcfCells[1].operand = QStringLiteral("Y9"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The view was made for the old editor, so it is released before that editor is replaced, and
    // a new one is made once the new editor has its model.
    view_.reset();
    ed_ = std::make_unique<Editor>();
    UseModel(ed(), kModelKY1);
    view_ = std::make_unique<FakeLadderView>(ed());
    InitPartialParse(ed());
    Translate("X0 ~ (Y0)\n\nX2 ~ (Y2)\nX3 ~ (Y3)");
    ASSERT_TRUE(ed().doc.blnParsingOK);
    const Result before = Take(ed());
    // A lone half link in the last network, which a passing command tidies.
    ed().ladder.udtContactCells[4][3].downLink = 2;
    RecordEdit("@A", static_cast<int16_t>(c.row));
    c.fault(ed());
    boxes_.boxes.clear();
    PartialParseLadder(ed());
    EXPECT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(view().cursorColumn, c.column);
    EXPECT_EQ(view().cursorRow, c.row);
    EXPECT_FALSE(ed().doc.blnParsingOK);
    EXPECT_EQ(Take(ed()), before);
    // Row 3 belongs to a network without an edit. If the links were tidied before the cells are
    // checked, this value would already be 0.
    EXPECT_EQ(ed().ladder.udtContactCells[4][3].downLink, 2) << "the links as before";
  }
  // Mended, the command passes and tidies the link.
  ed().ladder.udtOcfCells[1].operand.clear();
  // The editor is still that of the last case, whose fault was the operand just cleared.
  PartialParseLadder(ed());
  EXPECT_TRUE(ed().doc.blnParsingOK);
  EXPECT_EQ(ed().ladder.udtContactCells[4][3].downLink, 0);
  EXPECT_EQ(Take(ed()), FullOfSameGrid());
}

TEST_F(PartialParseTest, AFailedFullTranslationForbidsTheNextPartialOne) {
  Translate("X0 ~ (Y0)\nX1 ~ (Y1)\nX2 ~ (Y2)");
  ASSERT_TRUE(ed().doc.blnPartialParseOK);
  // The second network fails: the buffers now hold the first network's
  // new code, while the table is the old one again.
  DrawLadderRow(ed(), "X0 X1 ~ (Y0)", 0);
  DrawLadderRow(ed(), "X1 X999 ~ (Y1)", 1);
  ParseLadder(ed());
  ASSERT_FALSE(ed().doc.blnParsingOK);
  EXPECT_FALSE(ed().doc.blnPartialParseOK);
  // These drawings have no RecordEdit, so the network table knows nothing of them. A partial run
  // would take the rows for unchanged and copy old code; only a full translation can give the
  // right result.
  DrawLadderRow(ed(), "X1 ~ (Y1)", 1);
  boxes_.boxes.clear();
  PartialParseLadder(ed());  // runs the full translation
  EXPECT_TRUE(ed().doc.blnParsingOK);
  EXPECT_EQ(Take(ed()), FullOfSameGrid());
}

TEST_F(PartialParseTest, NetCommentBlockStaysTheSizeOfTheProgram) {
  Translate(kProgram);
  const Result full = Take(ed());
  // Each round writes the record of the same comment again. If records were added behind the old
  // ones, the write position would grow with every round.
  for (int i = 0; i < 5; ++i) {
    RecordEdit("@C", 5);  // the second comment row edited again
    PartialParseLadder(ed());
    ASSERT_TRUE(ed().doc.blnParsingOK);
  }
  EXPECT_EQ(Take(ed()), full);
  EXPECT_EQ(ed().netComments.intNetCmtWritePos, full.netComments.size());
}

// Random edit sequences: after each, the partial translation gives exactly
// what a full translation of the same grid gives.
class RandomEdits : public PartialParseTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(RandomEdits, MatchTheFullTranslation) {
  Translate(kProgram);
  ASSERT_TRUE(ed().doc.blnParsingOK) << Boxes().join('|').toStdString();
  // The standard fixes the number sequence of this generator, so a failing seed and round can be
  // repeated exactly.
  std::mt19937 rng(GetParam());
  // Gives 0 to n - 1; n must be above zero.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  int partials = 0;
  // Holds the one row that the last cell edit changed, as it was before. It is valid only until
  // rows are inserted, deleted, copied or moved, because the row number would then point
  // elsewhere.
  struct CellUndo {
    bool valid = false;
    int row = 0;
    std::array<typLadderCell, kLadderColumns> cells;
    typLadderRow ocf;
  } lastCell;

  for (int round = 0; round < 60; ++round) {
    // One to four edits come between two translations, so that their effects pile up on the same
    // table.
    const int edits = 1 + pick(4);
    for (int k = 0; k < edits; ++k) {
      // Found anew for each edit, as the one before may have moved rows. The list must not be
      // empty, or pick would divide by zero.
      auto nets = Networks();
      ASSERT_FALSE(nets.empty());
      const auto [s, e] = nets[pick(static_cast<int>(nets.size()))];
      const int n = e - s;
      const bool comment = ed().ladder.udtOcfCells[s].instruction == "CMT";
      LadderState& g = ed().ladder;
      // A case that does not suit the chosen network breaks off before recording anything, so a
      // round may hold fewer real edits than drawn, or none.
      switch (pick(8)) {
        case 0: {  // a contact's operand
          if (comment) break;
          // The row is saved before the record and the change, so the undo case can put back
          // exactly this state.
          lastCell = {true, s, {}, g.udtOcfCells[s]};
          for (int c = 0; c < kLadderColumns; ++c) lastCell.cells[c] = g.udtContactCells[c][s];
          RecordEdit("@A", s);
          g.udtContactCells[0][s].component = QStringLiteral("X%1").arg(pick(8));
          break;
        }
        case 1: {  // a comment's text
          if (!comment) break;
          lastCell = {true, s, {}, g.udtOcfCells[s]};
          for (int c = 0; c < kLadderColumns; ++c) lastCell.cells[c] = g.udtContactCells[c][s];
          RecordEdit("@C", s);
          g.udtOcfCells[s].operand = QStringLiteral("comment %1").arg(pick(1000));
          break;
        }
        case 2: {  // empty rows in front of a network
          const int count = 1 + pick(2);
          RecordEdit("@I", s, count);
          InsertGridRows(s, count);
          lastCell.valid = false;
          break;
        }
        case 3: {  // a whole network deleted
          // Deletes only with three or more networks, so at least two remain and the program never
          // runs empty.
          if (nets.size() < 3) break;
          RecordEdit("@D", s, n);
          DeleteGridRows(s, n);
          lastCell.valid = false;
          break;
        }
        case 4: {  // a network copied in front of another
          if (g.intLadderLength + n > 400) break;
          const int t = nets[pick(static_cast<int>(nets.size()))].first;
          ed().ladder.intMarkRowFrom = static_cast<int16_t>(s);
          ed().ladder.intMarkRowTo = static_cast<int16_t>(e - 1);
          ed().ladder.intMarkColFrom = 0;
          ed().ladder.intMarkColTo = 10;
          // The call names no rows, so the marked block must be set first, and it must run while
          // the network still stands at s.
          SaveBlockNetworks(ed());
          // Nothing is removed, n rows are added at t, and the last number is the distance from
          // source to target. With s = 6 and t = 1 it is -5.
          RecordEdit("@Z", t, 0, n, t - s);
          // The rows are copied out first, because an insertion at or above s would shift the
          // source rows.
          std::vector<std::pair<std::array<typLadderCell, kLadderColumns>, typLadderRow>> rows;
          for (int r = s; r < e; ++r) {
            std::array<typLadderCell, kLadderColumns> cells;
            for (int c = 0; c < kLadderColumns; ++c) cells[c] = g.udtContactCells[c][r];
            rows.emplace_back(cells, g.udtOcfCells[r]);
          }
          InsertGridRows(t, n);
          for (int i = 0; i < n; ++i) {
            for (int c = 0; c < kLadderColumns; ++c) g.udtContactCells[c][t + i] = rows[i].first[c];
            g.udtOcfCells[t + i] = rows[i].second;
          }
          lastCell.valid = false;
          break;
        }
        case 5: {  // a network moved in front of another
          const int t = nets[pick(static_cast<int>(nets.size()))].first;
          // A target at the network's own start or directly behind it would leave it where it is.
          if (t >= s && t <= e) break;
          ed().ladder.intMarkRowFrom = static_cast<int16_t>(s);
          ed().ladder.intMarkRowTo = static_cast<int16_t>(e - 1);
          ed().ladder.intMarkColFrom = 0;
          ed().ladder.intMarkColTo = 10;
          SaveBlockNetworks(ed());
          // Source and target are both given in row numbers from before the move.
          RecordEdit("@M", t, n, 0, s);
          std::vector<std::pair<std::array<typLadderCell, kLadderColumns>, typLadderRow>> rows;
          for (int r = s; r < e; ++r) {
            std::array<typLadderCell, kLadderColumns> cells;
            for (int c = 0; c < kLadderColumns; ++c) cells[c] = g.udtContactCells[c][r];
            rows.emplace_back(cells, g.udtOcfCells[r]);
          }
          DeleteGridRows(s, n);
          // Once the source rows are gone, everything behind them stands n rows higher. With s =
          // 1, n = 2 and t = 6 the network goes in at row 4.
          const int at = t > s ? t - n : t;
          InsertGridRows(at, n);
          for (int i = 0; i < n; ++i) {
            for (int c = 0; c < kLadderColumns; ++c) g.udtContactCells[c][at + i] = rows[i].first[c];
            g.udtOcfCells[at + i] = rows[i].second;
          }
          lastCell.valid = false;
          break;
        }
        case 6: {  // an output changed
          if (comment) break;
          lastCell = {true, s, {}, g.udtOcfCells[s]};
          for (int c = 0; c < kLadderColumns; ++c) lastCell.cells[c] = g.udtContactCells[c][s];
          RecordEdit("@F", s);
          // For other outputs the edit is recorded though the grid stays the same; the network is
          // then marked as changed, and the result must still match.
          if (g.udtOcfCells[s].code == 'O' && g.udtOcfCells[s].operand.startsWith(u'Y'))
            g.udtOcfCells[s].operand = QStringLiteral("Y%1").arg(pick(8));
          break;
        }
        case 7: {  // undo of the last one-cell edit
          if (!lastCell.valid) break;
          // Undone in the order table, grid, undo position. The same call serves for contact,
          // comment and output edits, and valid is then cleared so that one edit is not undone
          // twice.
          UndoNetworkTableEdit(ed(), "A");
          for (int c = 0; c < kLadderColumns; ++c) g.udtContactCells[c][lastCell.row] = lastCell.cells[c];
          g.udtOcfCells[lastCell.row] = lastCell.ocf;
          if (--ed().edit.lngUndoPos < 0) ed().edit.lngUndoPos = 0;
          lastCell.valid = false;
          break;
        }
      }
    }
    // Cleared so that the check below sees only the boxes of this round's command.
    boxes_.boxes.clear();
    PartialParseLadder(ed());
    ASSERT_EQ(Boxes(), QStringList()) << "round " << round;
    ASSERT_TRUE(ed().doc.blnParsingOK) << "round " << round;
    ++partials;
    const Result full = FullOfSameGrid();
    const Result partial = Take(ed());
    ASSERT_EQ(partial, full) << "round " << round << ": " << Describe(partial, full);
    lastCell.valid = false;  // the logs are emptied by the translation
  }
  EXPECT_EQ(partials, 60);
}

// Eight seeds of 60 rounds each give 480 comparisons with a full translation.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, ::testing::Values(20261217u, 1u, 2u, 3u, 4u, 5u, 6u, 7u));

}  // namespace
