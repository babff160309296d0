// Every text the table holds, in every one of its languages, shapes with the game's fonts without a missing glyph.
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "app/launch_options.h"
#include "engine/io/table.h"
#include "engine/render/text.h"
#include "support/app_fixture.h"

namespace kit {
namespace {

using TranslationGlyphsTest = tanglet::testing::AppTest;

TEST_F(TranslationGlyphsTest, EveryCellOfTheTableHasItsGlyphs) {
  std::string error;
  auto assets = app::FindAssets(error);
  ASSERT_TRUE(assets) << error;
  std::ifstream file(*assets / "text" / "texts.csv");
  std::stringstream text;
  text << file.rdbuf();
  auto rows = engine::ParseCsv(text.str());
  ASSERT_TRUE(rows.IsOk());
  // A file that could not be read leaves the text empty, and the loops would then have nothing to
  // fail on. This also makes front() below valid.
  ASSERT_GT(rows.Value().size(), 100u);
  const auto& header = rows.Value().front().cells;
  engine::TextStyle style;
  style.wrap = true;
  int checked = 0;
  for (size_t r = 1; r < rows.Value().size(); ++r) {
    const auto& cells = rows.Value()[r].cells;
    for (size_t c = 1; c < cells.size() && c < header.size(); ++c) {
      const auto layout = engine::TextLayout::Make(cells[c].text, style, {900, 400});
      EXPECT_EQ(layout->MissingGlyphs(), 0) << header[c].text << ": " << cells[c].text;
      ++checked;
    }
  }
  // Each row under the header must give 18 cells: 101 rows make 100 * 18 = 1800. The inner loop
  // ends quietly at a short row, and only this count shows it. A language added to the table
  // changes the 18.
  EXPECT_EQ(checked, static_cast<int>((rows.Value().size() - 1) * 18));
}

}  // namespace
}  // namespace kit
