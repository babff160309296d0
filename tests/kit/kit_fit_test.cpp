// Text that finds no room: a kit label wraps rather than shrink past reading, and a button's icon makes way for
// words that have no room beside it.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/render/space.h"
#include "engine/render/text.h"
#include "engine/scene/node.h"
#include "kit/kit.h"
#include "support/app_fixture.h"

namespace kit {
namespace {

using KitFitTest = tanglet::testing::AppTest;

TEST_F(KitFitTest, ALongTitleTakesTwoLinesRatherThanShrinkPastReading) {
  struct Case {
    const char* text;
    Vec2 box;
    int lines;
  };
  const Case cases[] = {
      {"Politique de confidentialité", {350, 110}, 2},  // two lines are larger than one
      {"Politique de confidentialité", {350, 40}, 1},   // no height for two
      {"Réglages", {350, 110}, 1},                      // fits as it is
  };
  for (const Case& c : cases) {
    engine::TextStyle style;
    style.size = 45;
    style.shrinkToFit = true;
    style.minSize = 8;
    const auto line = engine::TextLayout::Make(c.text, style, c.box);
    style.wrapBelow = kReadableShare;
    const auto chosen = engine::TextLayout::Make(c.text, style, c.box);
    EXPECT_EQ(chosen->LineCount(), c.lines) << c.text << " in " << c.box.y;
    EXPECT_GE(chosen->FontSize(), line->FontSize()) << c.text;
    if (c.lines == 2) EXPECT_GE(chosen->FontSize(), 45 * kReadableShare) << c.text;
  }
  // A line that sticks out of its box even at its smallest takes two lines that stay inside it, smaller as they are.
  engine::TextStyle name;
  name.size = 40;
  name.shrinkToFit = true;
  name.minSize = 24;
  name.wrapBelow = kReadableShare;
  const auto inside = engine::TextLayout::Make("Petites bêtes du jardin", name, {250, 76});
  EXPECT_EQ(inside->LineCount(), 2);
  EXPECT_LE(inside->Size().x, 250.f);
}

// Words on a pill keep clear of its rounded ends, past their curve, however long ("Neues Abzeichen!"); on a slab of
// small rounding the style's own ends hold.
TEST_F(KitFitTest, APillsWordsKeepClearOfItsRoundedEnds) {
  Node& ui = CanvasRoot("UI");
  const struct {
    float radius;
    float clear;  // the least room each side of the words
  } cases[] = {{44, 64}, {12, 48}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radius);
    Node& pill = Place(ui, "pill", {0.5f, 0.5f}, {700, 140});
    Slab(pill, Sun, {.radius = c.radius, .lip = 12});
    auto& words = SlabWords(pill, "words", "Neues Abzeichen!", {.translate = false});
    Frames(2);
    const float width = words.Layout()->Size().x;
    EXPECT_GT(width, 500) << "the fixture needs words that fill the pill";
    EXPECT_LE(width, 700 - 2 * c.clear + 1);
    pill.Destroy();
    Frames(1);
  }
}

TEST_F(KitFitTest, AButtonsIconStandsAboveWordsThatHaveNoRoomBesideIt) {
  Node& ui = CanvasRoot("UI");
  auto& narrow =
      Button(Place(ui, "left", {0.5f, 0.5f}, {300, 160}), "Recommencer", Teal, {.size = {270, 140}, .icon = "🔄"});
  auto& wide = Button(Place(ui, "right", {0.5f, 0.5f}, {300, 160}), "Jouer", Teal, {.size = {270, 140}, .icon = "🔄"});
  Frames(2);
  const auto* words = narrow.GetNode().FindDeep("label")->Get<engine::Label>();
  EXPECT_GE(words->Layout()->FontSize(), words->size * kReadableShare);
  EXPECT_EQ(narrow.GetNode().FindDeep("icon")->anchorMin, (Vec2{0.5f, 1})) << "above the words";
  EXPECT_EQ(wide.GetNode().FindDeep("icon")->anchorMin, (Vec2{0, 0.5f})) << "beside the words";
  // Another language's words are weighed again: short ones bring the icon back beside them.
  narrow.GetNode().FindDeep("label")->Get<engine::Label>()->SetText("Jouer");
  Frames(1);
  EXPECT_EQ(narrow.GetNode().FindDeep("icon")->anchorMin, (Vec2{0, 0.5f}));
}

// A pair of buttons side by side make one choice, the one their longer words need; a button of another size under
// the same parent makes its own.
TEST_F(KitFitTest, ButtonsOfOneSizeSideBySideArrangeTheirIconsAlike) {
  Node& ui = CanvasRoot("UI");
  auto& restart = Button(ui, "Recommencer", Teal, {.size = {270, 140}, .icon = "🔄"});
  auto& home = Button(ui, "Accueil", Teal, {.size = {270, 140}, .icon = "🏠"});
  auto& themes = Button(ui, "Thèmes", Sky, {.size = {560, 130}, .icon = "🖼️"});
  Frames(3);
  const Vec2 above{0.5f, 1}, beside{0, 0.5f};
  EXPECT_EQ(restart.GetNode().FindDeep("icon")->anchorMin, above);
  EXPECT_EQ(home.GetNode().FindDeep("icon")->anchorMin, above) << "the pair look alike";
  EXPECT_EQ(themes.GetNode().FindDeep("icon")->anchorMin, beside);
  // Short words in both bring both icons back beside them.
  restart.GetNode().FindDeep("label")->Get<engine::Label>()->SetText("Rejouer");
  Frames(3);
  EXPECT_EQ(restart.GetNode().FindDeep("icon")->anchorMin, beside);
  EXPECT_EQ(home.GetNode().FindDeep("icon")->anchorMin, beside);
}

// Labels of one kind in a group show one size, the one the tightest of them fits at: a pair of buttons, a row of
// links, the names of a grid's cards. A part of another size, one put away or one of another kind keeps its own.
TEST_F(KitFitTest, LabelsOfOneGroupShareTheSizeTheTightestNeeds) {
  const auto words = [](engine::Button& b) { return b.GetNode().FindDeep("label")->Get<engine::Label>(); };
  const auto drawn = [](const engine::Label* l) { return l->Layout()->FontSize(); };
  Node& ui = CanvasRoot("UI");
  auto& restart = Button(ui, "Заново", Teal, {.size = {330, 140}, .icon = "🔄"});
  auto& home = Button(ui, "Главная", Teal, {.size = {330, 140}, .icon = "🏠"});
  auto& resume = Button(ui, "Продолжить", Leaf, {.size = {560, 150}});
  auto& policy = TextButton(ui, "Политика конфиденциальности", {360, 110});
  auto& terms = TextButton(ui, "Условия использования", {360, 110});
  // Two cards of a grid, each with its name (and a button of the names' size, which is not a name).
  std::vector<engine::Label*> names;
  for (const char* name : {"Vegetable garden", "Sports"}) {
    Node& card = Place(ui, "card", {0.5f, 0.5f}, {390, 330});
    names.push_back(&TextChild(card, name, {.size = type::Body}, {250, 76}, {0.5f, 1}, {0, -14}));
    ShareSize(card, *names.back(), "name");
  }
  Node& stray = Place(ui, "stray", {0.5f, 0.5f}, {390, 330});
  ShareSize(stray, TextChild(stray, "Sea life", {.size = type::Body}, {250, 76}), "title");
  Frames(3);

  const float pair = words(home)->OwnLayout()->FontSize();
  ASSERT_LT(pair, words(restart)->OwnLayout()->FontSize() - 1) << "the fixture needs one tighter label";
  EXPECT_FLOAT_EQ(drawn(words(restart)), pair);
  EXPECT_FLOAT_EQ(drawn(words(home)), pair);
  EXPECT_FLOAT_EQ(drawn(words(resume)), words(resume)->size) << "a button of another size";
  const float link = drawn(words(policy));
  EXPECT_EQ(words(policy)->Layout()->LineCount(), 2) << "the long link still takes two lines";
  EXPECT_FLOAT_EQ(drawn(words(terms)), link);
  EXPECT_LT(drawn(names[1]), names[1]->size);
  EXPECT_FLOAT_EQ(drawn(names[1]), drawn(names[0]));
  EXPECT_FLOAT_EQ(drawn(stray.FindDeep("Sea life")->Get<engine::Label>()), type::Body) << "a label of another kind";

  // The tight one put away, or given short words, lets the other have its own size back.
  home.GetNode().SetActive(false);
  Frames(2);
  EXPECT_GT(drawn(words(restart)), pair + 1);
  home.GetNode().SetActive(true);
  words(home)->SetText("Дом");
  Frames(3);
  EXPECT_FLOAT_EQ(drawn(words(home)), drawn(words(restart)));
  EXPECT_GT(drawn(words(home)), pair + 1);
}

// A bar's count ("3/3", "4/7") is white edged in ink and stands on the yellow fill as on the dark track: its edge,
// over the fill, sets the words off from it as plainly as ink on cream does (7 to 1).
TEST_F(KitFitTest, ABarsCountStandsOutOnItsFill) {
  const auto luminance = [](Color c) {
    const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
  };
  const auto over = [](Color top, Color under) {
    return Color{top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a),
                 top.b * top.a + under.b * (1 - top.a), 1};
  };
  Bar bar = ProgressBar(CanvasRoot("UI"), Sun, {440, 56});
  ASSERT_NE(bar.caption, nullptr);
  const float words = luminance(bar.caption->color);
  const float edge = luminance(over(bar.caption->outlineColor, Sun.face));
  EXPECT_GE(bar.caption->outline, 3.f);
  EXPECT_GE((std::max(words, edge) + 0.05f) / (std::min(words, edge) + 0.05f), 7.f);
}

// Two links side by side (the settings' privacy and terms) keep a clear gap between their words, however long.
TEST_F(KitFitTest, QuietTextButtonsSideBySideKeepTheirWordsApart) {
  Node& ui = CanvasRoot("UI");
  auto& policy = TextButton(ui, "Datenschutzerklärung", {350, 110});
  auto& terms = TextButton(ui, "Nutzungsbedingungen", {350, 110});
  policy.GetNode().position = {-182, 0};
  terms.GetNode().position = {182, 0};
  Frames(1);
  const auto width = [](engine::Button& b) {
    return b.GetNode().FindDeep("label")->Get<engine::Label>()->Layout()->Size().x;
  };
  EXPECT_GE(364 - (width(policy) + width(terms)) / 2, 40) << "the two links read as one phrase";
}

// A button's words that would shrink far on one line take two near their size, as close as one label's lines, so
// that they read with the words of the button beside them; words that fit stay on one line.
TEST_F(KitFitTest, AButtonsLongWordsTakeTwoLinesNearTheirSizeRatherThanOneFarBelow) {
  Node& ui = CanvasRoot("UI");
  struct Case {
    const char* text;
    int lines;
  };
  for (const Case& c :
       {Case{"Werbung ansehen (6/6)", 2}, Case{"Смотреть рекламу (6/6)", 2}, Case{"Watch Ads (6/6)", 1}}) {
    Node& holder = Place(ui, "case", {0.5f, 0.5f}, {600, 200});  // no neighbour to share a size with
    auto& watch = Button(holder, c.text, Leaf, {.size = {520, 150}, .icon = "▶️"});
    Frames(2);
    const auto* words = watch.GetNode().FindDeep("label")->Get<engine::Label>();
    const auto drawn = words->Layout();
    EXPECT_EQ(drawn->LineCount(), c.lines) << c.text;
    EXPECT_GE(drawn->FontSize(), words->size * 0.75f) << c.text;
  }
}

// Beside its icon a button's words keep clear of its far end by the gap they keep from the icon, where the button
// is of a full touch's height; a smaller one gives its words all the room there is.
TEST_F(KitFitTest, WordsBesideAnIconKeepClearOfTheButtonsFarEnd) {
  Node& ui = CanvasRoot("UI");
  struct Case {
    const char* words;
    Vec2 size;
    float gap;  // units between the words' box and the content's far end
  };
  for (const Case& c : {Case{"Wiederbeleben", {520, 150}, 12}, Case{"Revive", {240, 96}, 0}}) {
    auto& button = Button(ui, c.words, Leaf, {.size = c.size, .icon = "ui/play_ad"});
    Frames(1);
    const Node& content = *button.GetNode().Find("content");
    const engine::Rect words = engine::ScreenRect(*content.Find("label")),
                       icon = engine::ScreenRect(*content.Find("icon"));
    const engine::Rect whole = engine::ScreenRect(content);
    const float unit = whole.Width() / content.LocalRect().Width();
    EXPECT_NEAR((whole.max.x - words.max.x) / unit, c.gap, 0.5f) << c.size.y;
    EXPECT_NEAR((words.min.x - icon.max.x) / unit, 12, 0.5f) << c.size.y;
  }
}

// Words that wrap (an advert button's words and its count) and stay past reading even under the icon would make
// three rows of small things: they take the button alone, and have the icon back when they are short again.
TEST_F(KitFitTest, WordsTooSmallEvenUnderTheIconTakeTheButtonAlone) {
  Node& ui = CanvasRoot("UI");
  auto& watch = Button(ui, "Watch Ads", Leaf, {.size = {280, 130}, .icon = "▶️"});
  auto* words = watch.GetNode().FindDeep("label")->Get<engine::Label>();
  words->wrap = true;
  const Node* icon = watch.GetNode().FindDeep("icon");
  struct Case {
    const char* text;
    bool iconShows;
  };
  for (const Case& c :
       {Case{"شاهد الإعلانات (10/10)", false}, Case{"Watch Ads (10/10)", false}, Case{"Ver (1/2)", true}}) {
    words->SetText(c.text);
    Frames(2);
    EXPECT_EQ(icon->ActiveInHierarchy(), c.iconShows) << c.text;
    EXPECT_GE(words->Layout()->FontSize(), words->size * kReadableShare) << c.text;
  }
}

// A button's icon and a counter's picture come before the words or the number as the player reads, and a
// counter's plus after them.
TEST_F(KitFitTest, PicturesLeadTheirWordsFromTheSideTheLanguageIsReadFrom) {
  for (const auto& [language, fromRight] : {std::pair{"en", false}, {"ar", true}}) {
    engine::SetTextLanguage(language);
    Node& ui = CanvasRoot("UI");
    auto& button = Button(ui, "Home", Teal, {.size = {440, 150}, .icon = "🏠"});
    const Counter counter = CounterPill(ui, "ui/coin", true);
    counter.value->SetText("21");
    Frames(2);
    const auto centre = [](const Node& node) { return engine::ScreenRect(node).Center().x; };
    const float icon = centre(*button.GetNode().FindDeep("icon")), words = centre(*button.GetNode().FindDeep("label"));
    EXPECT_EQ(icon > words, fromRight) << language << ": the button's icon";
    const float picture = centre(*counter.root->Find("icon")), number = centre(counter.value->GetNode());
    const float plus = centre(counter.plus->GetNode());
    EXPECT_EQ(picture > number, fromRight) << language << ": the counter's picture";
    EXPECT_EQ(plus < number, fromRight) << language << ": the counter's plus";
  }
  engine::SetTextLanguage("");
}

TEST_F(KitFitTest, ACountersNumberKeepsClearOfItsPictureAndItsPlus) {
  Node& ui = CanvasRoot("UI");
  for (Vec2 size : {Vec2{300, 96}, Vec2{240, 80}}) {
    const Counter counter = CounterPill(ui, "ui/coin", true, size);
    counter.value->SetText("1030");
    Frames(1);
    const auto value = engine::ScreenRect(counter.value->GetNode());
    const auto icon = engine::ScreenRect(*counter.root->Find("icon"));
    const auto plus = engine::ScreenRect(counter.plus->GetNode());
    const float unit = value.Height() / (size.y - 8);  // screen pixels per canvas unit
    EXPECT_GE(plus.min.x - value.max.x, 0.12f * size.y * unit) << size.x << ": the number runs into the plus";
    EXPECT_GE(value.min.x - icon.max.x, 0.08f * size.y * unit) << size.x << ": the number touches the picture";
  }
}

// A caption's pill under a small button (the booster's "Free") grows with a long word rather than cut it in two or
// let it stick out, and keeps its built width for a short one.
TEST_F(KitFitTest, ACaptionsPillGrowsWithItsWordUpToItsMost) {
  Node& ui = CanvasRoot("UI");
  struct Case {
    const char* word;
    bool grows;
    bool ownSize;  // room enough at its most for the word at its own size
  };
  for (const Case& c : {Case{"Free", false, true}, Case{"Безкоштовно", true, false}, Case{"Ücretsiz", true, true}}) {
    Node& pill = Place(ui, "pill", {0.5f, 0.5f}, {130, 50});
    Node& words = Fill(pill, "word");
    words.size.x = -24;
    auto& label = Text(words, c.word, {.size = type::Small, .on = On::Colour});
    FitPill(pill, label, 206);
    Frames(2);
    const auto layout = label.Layout();
    EXPECT_EQ(layout->LineCount(), 1) << c.word;
    EXPECT_LE(layout->Size().x, words.LocalRect().Width() + 0.01f) << c.word << " sticks out of its pill";
    EXPECT_GE(layout->FontSize(), type::Small * kReadableShare) << c.word;
    if (c.ownSize) EXPECT_FLOAT_EQ(layout->FontSize(), type::Small) << c.word;
    EXPECT_LE(pill.size.x, 206.f) << c.word;
    if (c.grows)
      EXPECT_GT(pill.size.x, 130.f) << c.word;
    else
      EXPECT_FLOAT_EQ(pill.size.x, 130.f) << c.word;
  }
}

// A title's slab that has room about it grows for its words: wider for a long line, taller for the two lines that a
// title takes where one would be small, so that it reads at its kind's size or near it; a short title leaves the
// slab as it was built.
TEST_F(KitFitTest, ATitlesSlabGrowsWithinItsRoomToKeepItsWordsLarge) {
  Node& ui = CanvasRoot("UI");
  struct Case {
    const char* title;
    Vec2 most;
    bool wider, taller;
  };
  const Case cases[] = {
      {"Handbook", {1000, 0}, false, false},
      {"Deine Pflanze ist gewachsen!", {1000, 0}, true, false},
      {"Ежедневная головоломка", {0, 170}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Node& slab = Place(ui, "slab", {0.5f, 0.5f}, {620, 130});
    Slab(slab, Coral);
    auto& words = SlabWords(slab, "text", c.title, {.ends = 40, .most = c.most});
    Frames(2);
    const auto layout = words.Layout();
    EXPECT_GE(layout->FontSize(), type::Title * kTitleShare);
    const engine::Rect box = words.GetNode().LocalRect();
    EXPECT_LE(layout->Size().x, box.Width() + 0.01f) << "the words stick out of their slab";
    EXPECT_LE(layout->Size().y, box.Height() + 0.01f) << "the words stick out of their slab";
    EXPECT_EQ(slab.size.x > 620, c.wider);
    EXPECT_EQ(slab.size.y > 130, c.taller);
    if (c.most.x > 0) EXPECT_LE(slab.size.x, c.most.x);
    if (c.most.y > 0) EXPECT_LE(slab.size.y, c.most.y);
    EXPECT_EQ(layout->LineCount(), c.taller ? 2 : 1);
    slab.Destroy();
    Frames(1);
  }
}

}  // namespace
}  // namespace kit
