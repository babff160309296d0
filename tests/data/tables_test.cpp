// The text form of the built-in tables: lines, quoting, and the unquoted authoring reader.
#include "data/tables.h"

#include <gtest/gtest.h>

#include "data/base_data.h"

namespace data {
namespace {

using Cells = std::vector<std::string>;

// Each case pairs a raw line with the cells it yields. A quote opens quoting only as the first
// character of a cell, and inside it a comma is text and a doubled quote stands for one. A
// trailing comma yields a last empty cell, and a quoted cell may end with the line.
TEST(TableText, CellsFollowTheQuotingRules) {
  const std::pair<std::string_view, Cells> cases[] = {
      {R"(7,"5*8",12)", {"7", "5*8", "12"}},
      {R"(7,,12)", {"7", "", "12"}},
      {R"(7)", {"7"}},
      {R"(7,)", {"7", ""}},
      {R"("a""b",x)", {"a\"b", "x"}},
      {R"("1,2|3,4",5)", {"1,2|3,4", "5"}},
      {R"(say "hi",x)", {"say \"hi\"", "x"}},  // a quote inside an unquoted cell is a character
      {R"("open,to the end)", {"open,to the end"}},
      {R"("last")", {"last"}},
      {" 7 , x", {" 7 ", " x"}},  // cells are not trimmed
  };
  for (const auto& [line, want] : cases) EXPECT_EQ(TableParser::SplitLine(line), want) << line;
}

// The position is the zero-based offset of the offending quote: in 1,"a"b,2 the quote after a is
// at 4, and neither a comma nor a second quote follows it.
TEST(TableText, AStrayQuoteInAQuotedCellFailsTheTableAtItsPosition) {
  try {
    TableParser::SplitLine(R"(1,"a"b,2)");
    FAIL() << "no error";
  } catch (const TableError& e) {
    EXPECT_STREQ(e.what(), "[4]:格式错误，错误的双引号转义 near [1,\"a\"b,2] ");
  }
}

// Dropping empty pieces makes \r\n act as one break, while a line of only commas or spaces still
// counts as a line.
TEST(TableText, LinesBreakAtEitherLineEndAndBlankOnesGo) {
  const auto lines = TableParser::SplitLines("a,b\r\n1,2\n\n\r3,4\r,,\n   ");
  EXPECT_EQ(lines, (std::vector<std::string_view>{"a,b", "1,2", "3,4", ",,", "   "}));
}

TEST(TableText, AuthoringReaderSkipsCommentsAndBlankRows) {
  const auto rows = TextAssetExtension::GetDatas("# comment\n120,Magic,2\n\n , ,\n\"a,b\"\r\nx,,y");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (Cells{"120", "Magic", "2"}));
  EXPECT_EQ(rows[1], (Cells{"\"a", "b\"\r"}));  // no quoting; a carriage return stays
  EXPECT_EQ(rows[2], (Cells{"x", "", "y"}));
}

TEST(TableRows, BoardSizesAndIndexedColumns) {
  EXPECT_EQ(CsvGameTunerTimeLimit::CountToLayout(5, 8), "5*8");
  EXPECT_EQ(CsvGameTunerTimeLimit::CountToLayout(7, 12), "7*12");
  EXPECT_EQ(CsvGameTunerTimeLimit::CountToLayout(8, 5), "n*n");
  const CsvSkillLevelLimit skill{1, 10, 11, 12, 13, 14, 15};
  const CsvLayoutBombTime bomb{1, 21, 23, 24, 25};
  // Row i holds the expected skill and bomb values for index i. The bomb table has no column for 0
  // and 2, so those read 0, as does an index outside 0 to 5.
  const int want[][2] = {{10, 0}, {11, 21}, {12, 0}, {13, 23}, {14, 24}, {15, 25}, {0, 0}, {0, 0}};
  for (int i = -1; i <= 6; ++i) {
    const int row = i < 0 ? 6 : i;
    EXPECT_EQ(skill.GetIndexValue(i), want[row][0]) << i;
    EXPECT_EQ(bomb.GetIndexValue(i), want[row][1]) << i;
  }
}

}  // namespace
}  // namespace data
