// Labels made by the kit are bound to the player's language by their English key; a label without a key is its
// owner's to fill, and nothing may write over what the owner wrote. A row of labels and values keeps reading order.
#include <gmock/gmock.h>

#include <tuple>

#include "engine/render/text.h"
#include "engine/scene/node.h"
#include "engine/ui/label.h"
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
    Frames(1);
    const bool mirrored = language == std::string("ar");
    EXPECT_EQ(labelText.align, mirrored ? engine::HAlign::Left : engine::HAlign::Right) << language;
    EXPECT_EQ(valueText.align, mirrored ? engine::HAlign::Right : engine::HAlign::Left) << language;
    EXPECT_EQ(middle.align, engine::HAlign::Center) << language;
    EXPECT_EQ(label.position.x, labelX) << language;
    EXPECT_EQ(value.position.x, valueX) << language;
    EXPECT_EQ(value.anchorMin.x, language == std::string("ar") ? 1.f : 0.f) << language;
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
