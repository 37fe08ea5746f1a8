// The text-picture helper itself.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/tests/qt_print.h"
#include "editor/editing/tests/ladderpicture.h"

namespace {

// Checks the picture parser that the ladder tests draw with. One test reads the drawn cells, links
// and output texts back from the grid arrays; the other feeds it pictures that break the format
// and expects an exception.
TEST(LadderPicture, CellsLinksAndOutputs) {
  auto ed = std::make_unique<Editor>();
  // The line breaks after the opening and before the closing parenthesis add no rows, but the
  // blank line inside is row 2. Row 0 fills columns 0..4 with single tokens, 5..7 with the compare
  // contact and 8 with the line, so column 9 stays empty.
  EXPECT_EQ(DrawLadder(*ed, R"(
X0 /X1 P:X2 F:X3 INV {= D0 K10} - (T0 K100)
. |S:S20 ~ [MOV K10 D0]

J:7 #72 ~ |[CMT a  comment]
)"), 4);
  const auto& c = ed->ladder.udtContactCells;
  const auto& o = ed->ladder.udtOcfCells;
  EXPECT_EQ(c[0][0].code, 'A');
  EXPECT_EQ(c[1][0].code, 'B');
  EXPECT_EQ(c[1][0].component, "X1");
  EXPECT_EQ(c[2][0].code, 'P');
  EXPECT_EQ(c[3][0].code, 'F');
  EXPECT_EQ(c[4][0].code, 'I');
  EXPECT_EQ(c[5][0].code, 134);
  EXPECT_EQ(c[5][0].component, "=");
  EXPECT_EQ(c[6][0].code, 183);
  EXPECT_EQ(c[7][0].code, 184);
  EXPECT_EQ(c[7][0].component, "K10");
  EXPECT_EQ(c[8][0].code, 'H');
  EXPECT_EQ(c[9][0].code, 0);
  EXPECT_EQ(o[0].code, 'O');
  EXPECT_EQ(o[0].operand, "T0");
  EXPECT_EQ(o[0].instruction, "K100");
  EXPECT_EQ(c[1][1].code, 'S');
  EXPECT_EQ(c[1][1].upLink, 1);
  EXPECT_EQ(c[1][0].downLink, 2);
  EXPECT_EQ(c[9][1].code, 'H');
  EXPECT_EQ(o[1].code, 'U');
  EXPECT_EQ(o[1].operand, "");
  EXPECT_EQ(o[1].instruction, "MOV K10 D0");
  EXPECT_EQ(c[0][2].code, 0);
  EXPECT_EQ(c[0][3].code, 'J');
  EXPECT_EQ(c[0][3].component, "7");
  EXPECT_EQ(o[3].instruction, "CMT");
  EXPECT_EQ(o[3].operand, "a  comment");
  EXPECT_EQ(o[3].upLink, 1);
  EXPECT_EQ(o[2].downLink, 2);
  // Four rows drawn plus the spare one.
  EXPECT_EQ(ed->ladder.intLadderLength, 5);
  EXPECT_EQ(ed->doc.strFileState, "New");
}

TEST(LadderPicture, MalformedPicturesAreRefused) {
  auto ed = std::make_unique<Editor>();
  // Refused in turn: an eleventh contact for ten columns, an up-link with no row above, an
  // unclosed output token, and a contact after the output.
  EXPECT_THROW(DrawLadder(*ed, "X0 X1 X2 X3 X4 X5 X6 X7 X8 X9 X10 (Y0)"), std::invalid_argument);
  EXPECT_THROW(DrawLadder(*ed, "|X0 (Y0)"), std::invalid_argument);
  EXPECT_THROW(DrawLadder(*ed, "X0 (Y0"), std::invalid_argument);
  EXPECT_THROW(DrawLadder(*ed, "X0 (Y0) X1"), std::invalid_argument);
}

}  // namespace
