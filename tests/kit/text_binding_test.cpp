// Labels made by the kit are bound to the player's language by their English key; a label without a key is its
// owner's to fill, and nothing may write over what the owner wrote. A row of labels and values keeps reading order.
#include <gmock/gmock.h>

#include <tuple>

#include "engine/render/text.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "kit/kit.h"
#include "support/app_fixture.h"

namespace kit {
namespace {

using TextBindingTest = tanglet::testing::AppTest;

TEST_F(TextBindingTest, OnlyLabelsWithAKeyAreBound) {
  std::vector<std::string> bound;
  SetTextBinder([&](engine::Label& label, std::string key) {
    bound.push_back(key);
    label.SetText("[" + key + "]");
  });
  engine::Node& root = engine::Node::Create("root");
  engine::Label& title = TextChild(root, "Claim", {}, {200, 50});
  engine::Label& count = TextChild(root, "", {}, {200, 50});
  count.SetText("x30");
  SetTextBinder({});
  EXPECT_THAT(bound, testing::ElementsAre("Claim"));
  EXPECT_EQ(title.Text(), "[Claim]");
  EXPECT_EQ(count.Text(), "x30");
}

// A grid of cards in reading order starts each row at the reading side: the first card top right in Arabic.
TEST_F(TextBindingTest, AGridInReadingOrderFillsEachRowFromTheReadingSide) {
  // Cells are placed from the grid's top left corner: the left column starts at 0, the right one at 220.
  for (const auto& [language, firstX, secondX] : {std::tuple{"en", 0.f, 220.f}, {"ar", 220.f, 0.f}}) {
    engine::SetTextLanguage(language);
    engine::Node& grid = engine::Node::Create("grid");
    grid.size = {420, 420};
    auto& layout = grid.Add<engine::GridLayout>();
    layout.cellSize = {200, 200};
    layout.spacing = {20, 20};
    layout.columns = 2;
    grid.Add<ReadingOrder>();
    std::vector<engine::Node*> cards;
    for (int i = 0; i < 3; ++i) cards.push_back(&Place(grid, "card" + std::to_string(i), {0, 1}, {200, 200}));
    Frames(1);
    EXPECT_EQ(cards[0]->position.x, firstX) << language;
    EXPECT_EQ(cards[1]->position.x, secondX) << language;
    EXPECT_EQ(cards[2]->position.x, firstX) << language;  // the short last row keeps to the reading side
    EXPECT_LT(cards[2]->position.y, cards[0]->position.y) << language;
  }
  engine::SetTextLanguage("en");
}

TEST_F(TextBindingTest, ARowLayoutInReadingOrderRunsFromTheReadingSide) {
  // Three 100-wide parts kept to the row's start, 20 in from its edge: in Arabic the first stands 20 in from the
  // right edge of the 500-wide row, the others to its left.
  for (const auto& [language, firstX, lastX] : {std::tuple{"en", 20.f, 240.f}, {"ar", 380.f, 160.f}}) {
    engine::SetTextLanguage(language);
    engine::Node& row = engine::Node::Create("row");
    row.size = {500, 100};
    auto& layout = row.Add<engine::RowLayout>();
    layout.spacing = 10;
    layout.padding.left = 20;
    row.Add<ReadingOrder>();
    std::vector<engine::Node*> parts;
    for (int i = 0; i < 3; ++i) parts.push_back(&Place(row, "part" + std::to_string(i), {0, 1}, {100, 100}));
    Frames(1);
    EXPECT_EQ(parts[0]->position.x, firstX) << language;
    EXPECT_EQ(parts[1]->position.x, (firstX + lastX) / 2) << language;
    EXPECT_EQ(parts[2]->position.x, lastX) << language;
  }
  engine::SetTextLanguage("en");
}

// A label and its value trade sides where the language is written from the right, and keep them elsewhere.
TEST_F(TextBindingTest, ARowInReadingOrderMirrorsInALanguageWrittenFromTheRight) {
  for (const auto& [language, labelX, valueX] : {std::tuple{"en", -100.f, 120.f}, {"ar", 100.f, -120.f}}) {
    engine::SetTextLanguage(language);
    engine::Node& row = engine::Node::Create("row");
    row.size = {600, 80};
    row.Add<ReadingOrder>();
    engine::Node& label = Place(row, "label", {0.5f, 0.5f}, {150, 80}, {-100, 0});
    engine::Node& value = Place(row, "value", {0, 0.5f}, {100, 80}, {120, 0});
    // The label ends at the value's side of its box and the value begins at the label's side of its own.
    auto& labelText = label.Add<engine::Label>();
    labelText.align = engine::HAlign::Right;
    auto& valueText = value.Add<engine::Label>();
    valueText.align = engine::HAlign::Left;
    auto& middle = Place(row, "middle", {0.5f, 0.5f}, {100, 80}, {0, 0}).Add<engine::Label>();
    auto& fill = Fill(row, "fill").Add<engine::Image>();  // a bar's fill across the row
    fill.mode = engine::Image::Mode::Filled;
    engine::Node& tilted = Place(row, "tilted", {0.5f, 0.5f}, {60, 60}, {-250, 0});  // a star leaning outwards
    tilted.rotation = 14;
    Frames(1);
    const bool mirrored = language == std::string("ar");
    EXPECT_EQ(fill.fillReverse, mirrored) << language;
    EXPECT_EQ(labelText.align, mirrored ? engine::HAlign::Left : engine::HAlign::Right) << language;
    EXPECT_EQ(valueText.align, mirrored ? engine::HAlign::Right : engine::HAlign::Left) << language;
    EXPECT_EQ(middle.align, engine::HAlign::Center) << language;
    EXPECT_EQ(label.position.x, labelX) << language;
    EXPECT_EQ(value.position.x, valueX) << language;
    EXPECT_EQ(value.anchorMin.x, language == std::string("ar") ? 1.f : 0.f) << language;
    EXPECT_EQ(tilted.rotation, mirrored ? -14.f : 14.f) << language;
  }
  engine::SetTextLanguage("");
}

// What the game's translation does to a label that starts at the left: in a language read from the right it
// starts at the right instead.
class StartsAtTheRight final : public engine::Component {
 protected:
  void OnStart() override {
    auto* label = GetNode().Get<engine::Label>();
    if (label && label->IsTopLeftAligned()) label->AlignTopRight();
  }
};

// A word that begins beside its icon still does once the two have traded sides, whether the language turned the
// word before the row did or after: it is turned once, not back again.
TEST_F(TextBindingTest, AWordInARowInReadingOrderIsTurnedOnceForALanguageWrittenFromTheRight) {
  engine::SetTextLanguage("ar");
  for (const bool languageFirst : {true, false}) {
    engine::Node& row = engine::Node::Create("row");
    row.size = {300, 80};
    if (!languageFirst) row.Add<ReadingOrder>();
    Place(row, "icon", {0, 0.5f}, {60, 60}, {30, 0});
    engine::Node& word = Place(row, "word", {0, 0.5f}, {200, 80}, {190, 0});
    auto& label = word.Add<engine::Label>();
    label.align = engine::HAlign::Left;
    word.Add<StartsAtTheRight>();
    if (languageFirst) row.Add<ReadingOrder>();
    Frames(1);
    EXPECT_EQ(label.align, engine::HAlign::Right) << (languageFirst ? "language first" : "row first");
    EXPECT_EQ(word.anchorMin.x, 1.f);
  }
  engine::SetTextLanguage("");
}

TEST_F(TextBindingTest, ABarFillsFromTheSideItsLanguageStartsReadingAt) {
  for (const auto& [language, from, to] : {std::tuple{"en", 0.f, 0.25f}, {"ar", 0.75f, 1.f}}) {
    engine::SetTextLanguage(language);
    engine::Node& parent = engine::Node::Create("parent");
    const Bar bar = ProgressBar(parent, Leaf, {400, 40}, false);
    Frames(1);
    bar.Set(0.25f);
    EXPECT_EQ(bar.fill->anchorMin.x, from) << language;
    EXPECT_EQ(bar.fill->anchorMax.x, to) << language;
    bar.Set(0);
    EXPECT_FALSE(bar.fill->ActiveSelf()) << language;
  }
  engine::SetTextLanguage("");
}

}  // namespace
}  // namespace kit
