// Text: tags, shaping in every language the game ships, direction, wrapping, shrinking and links.
#include "engine/render/text.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>

#include "engine/anim/tween.h"
#include "engine/render/render_fixture.h"
#include "engine/ui/label.h"

namespace engine {
namespace {

using testing::RenderTest;
using TextTest = RenderTest;

// A board tile's picture: a strawberry in the colour emoji font, as the tiles set it.
void AddEmojiTile(Node& parent) {
  Node& tile = parent.AddChild("tile");
  tile.size = {120, 120};
  auto& emoji = tile.Add<Label>();
  emoji.SetFamily("Noto Color Emoji");
  emoji.size = 60;
  emoji.SetText("🍓");
}

TEST(RichTextTest, TagsBecomeRangesAndAnythingElseStaysText) {
  const RichText r = ParseRichText("Get <b>2</b> <color=#FF6B5B>hearts <link=shop>now</link></color><icon=ui/coin>!");
  EXPECT_EQ(r.plain, "Get 2 hearts now" + std::string(kIconStandIn) + "!");
  ASSERT_EQ(r.spans.size(), 3u);
  EXPECT_EQ(r.spans[0].kind, RichText::Kind::Bold);
  EXPECT_EQ(r.plain.substr(r.spans[0].begin, r.spans[0].end - r.spans[0].begin), "2");
  EXPECT_EQ(r.spans[1].kind, RichText::Kind::Link);
  EXPECT_EQ(r.spans[1].link, "shop");
  EXPECT_EQ(r.plain.substr(r.spans[1].begin, r.spans[1].end - r.spans[1].begin), "now");
  EXPECT_EQ(r.spans[2].kind, RichText::Kind::Color);
  EXPECT_EQ(r.spans[2].color, Color::Hex(0xFF6B5B));
  EXPECT_EQ(r.plain.substr(r.spans[2].begin, r.spans[2].end - r.spans[2].begin), "hearts now");
  ASSERT_EQ(r.icons.size(), 1u);
  EXPECT_EQ(r.icons[0].address, "ui/coin");
  EXPECT_EQ(r.plain.substr(r.icons[0].at, kIconStandIn.size()), kIconStandIn);

  struct Row {
    const char* markup;
    const char* plain;
  };
  const Row literal[] = {
      {"a < b and c > d", "a < b and c > d"},
      {"<i>not ours</i>", "<i>not ours</i>"},
      {"<color=reddish>x</color>", "<color=reddish>x</color>"},  // a colour we cannot read; then nothing to close
      {"</b>stray", "</b>stray"},
      {"1 <2 <b>3</b>", "1 <2 3"},
      {"<b>open to the end", "open to the end"},
  };
  for (const Row& row : literal) EXPECT_EQ(ParseRichText(row.markup).plain, row.plain) << row.markup;
  EXPECT_EQ(ParseRichText("<color=#11223380>x</color>").spans.at(0).color, Color::Hex(0x112233, 128.f / 255));
  const RichText named = ParseRichText("less than <color=red>2</color> turns");
  EXPECT_EQ(named.plain, "less than 2 turns");
  EXPECT_EQ(named.spans.at(0).color, Color::Hex(0xFF0000));
}

TEST_F(TextTest, EveryLanguageShapesWithoutMissingGlyphs) {
  struct Row {
    const char* language;
    const char* text;
    bool rtl;
  };
  const Row rows[] = {
      {"English", "Claim x2 - Level 25 complete!", false},
      {"German", "Größere Übung: Straße, Äpfel, Öl", false},
      {"Arabic", "مرحبا! المستوى ٢٥ اكتمل", true},
      {"Japanese", "レベル２５クリア！ひらがなと漢字", false},
      {"Chinese", "第二十五关完成，领取奖励", false},
      {"Korean", "레벨 25 완료! 보상을 받으세요", false},
      {"Russian", "Уровень 25 пройден! Забрать ×2", false},
      {"Thai", "ผ่านด่านที่ 25 แล้ว รับรางวัล", false},
      {"Hindi", "स्तर 25 पूरा हुआ! इनाम लें", false},
      {"Emoji", "🍓🍒🍌🥝🍇🌽🍆🥕🍍🚀💣✂️🔀⏱️🎁🏆", false},
  };
  TextStyle style;
  style.size = 48;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.language);
    const auto layout = TextLayout::Make(row.text, style, {1000, 100});
    EXPECT_EQ(layout->MissingGlyphs(), 0);
    EXPECT_EQ(layout->RightToLeft(), row.rtl);
    EXPECT_GT(layout->Size().x, 100);
  }
  // A character no font has is counted: the check above can see a box.
  EXPECT_GT(TextLayout::Make("\U000F0001", style, {1000, 100})->MissingGlyphs(), 0);
}

TEST_F(TextTest, AlignmentIsOnScreenTermsInBothDirections) {
  TextStyle style;
  style.size = 40;
  const Vec2 box{800, 100};
  for (bool wrap : {false, true})
    for (const char* text : {"Hello", "مرحبا"}) {
      SCOPED_TRACE(::testing::Message() << text << (wrap ? " wrapped" : ""));
      style.wrap = wrap;
      style.align = HAlign::Left;
      const Rect left = TextLayout::Make(text, style, box)->PaintBounds({}, {1, 1});
      style.align = HAlign::Right;
      const Rect right = TextLayout::Make(text, style, box)->PaintBounds({}, {1, 1});
      style.align = HAlign::Center;
      const Rect centre = TextLayout::Make(text, style, box)->PaintBounds({}, {1, 1});
      EXPECT_LT(left.min.x, 10);
      EXPECT_GT(right.max.x, box.x - 10);
      EXPECT_NEAR(centre.Center().x, box.x / 2, 6);
    }
}

TEST_F(TextTest, WrapsInsideTheBoxAndShrinksToFitIt) {
  const std::string text = "Collect three stars in every level of the chapter to open the treasure chest";
  TextStyle style;
  style.size = 48;
  const auto wide = TextLayout::Make(text, style, {400, 60});
  EXPECT_EQ(wide->LineCount(), 1);
  EXPECT_GT(wide->Size().x, 400);  // overflows: nothing asked it to fit

  style.wrap = true;
  const auto wrapped = TextLayout::Make(text, style, {400, 600});
  EXPECT_GT(wrapped->LineCount(), 2);
  EXPECT_LE(wrapped->Size().x, 400.5f);

  style.shrinkToFit = true;
  const auto shrunk = TextLayout::Make(text, style, {400, 120});
  EXPECT_LT(shrunk->FontSize(), 48);
  EXPECT_GE(shrunk->FontSize(), style.minSize);
  EXPECT_LE(shrunk->Size().y, 120.5f);
  // Not much smaller than it had to be: a size a tenth larger no longer fits.
  TextStyle larger = style;
  larger.shrinkToFit = false;
  larger.size = shrunk->FontSize() * 1.1f;
  EXPECT_GT(TextLayout::Make(text, larger, {400, 120})->Size().y, 120);

  style.wrap = false;
  const auto line = TextLayout::Make("LEVEL 25", style, {120, 100});
  EXPECT_LE(line->Size().x, 120.5f);
  // Text that fits keeps its size.
  EXPECT_EQ(TextLayout::Make("OK", style, {400, 100})->FontSize(), 48);
}

TEST_F(TextTest, AWrappedTextThatShrinksBreaksNoWordWhereASmallerSizeKeepsItWhole) {
  // A long word on a narrow button: at the full size it fits in height only when cut by characters.
  TextStyle style;
  style.size = 48;
  style.wrap = true;
  style.shrinkToFit = true;
  style.minSize = 10;
  const Vec2 box{260, 130};
  const auto layout = TextLayout::Make("Spielanleitung", style, box);
  EXPECT_LT(layout->FontSize(), 48);
  EXPECT_EQ(layout->LineCount(), 1);
  EXPECT_LE(layout->Size().x, box.x + 0.5f);
  // Where words do break, a wrapped text keeps its size and takes two lines.
  const auto words = TextLayout::Make("Restore purchases", style, box);
  EXPECT_EQ(words->LineCount(), 2);
  // No size small enough: the word is cut rather than left sticking out of the box.
  style.minSize = 40;
  const auto cut = TextLayout::Make("Spielanleitung", style, {120, 130});
  EXPECT_EQ(cut->FontSize(), 40);
  EXPECT_LE(cut->Size().x, 120.5f);
}

// Japanese sets no spaces: a word in katakana is kept whole as a spaced word is, while other kana still break
// anywhere, and a word too long even at the smallest size is cut rather than left sticking out.
TEST_F(TextTest, AWrappedKatakanaWordIsKeptWhole) {
  TextStyle style;
  style.size = 48;
  style.wrap = true;
  style.shrinkToFit = true;
  style.minSize = 10;
  const Vec2 box{260, 200};  // two lines at the full size, but too narrow for the word on one
  const auto word = TextLayout::Make("キッチンタイル", style, box);
  EXPECT_LT(word->FontSize(), 48);
  EXPECT_EQ(word->LineCount(), 1);
  EXPECT_LE(word->Size().x, box.x + 0.5f);
  // Where the word fits a line, the line before it ends where it starts: "これは" over the whole word, not
  // "これはキッチンタイ" over "ル".
  const auto sentence = TextLayout::Make("これはキッチンタイル", style, {400, 600});
  EXPECT_EQ(sentence->FontSize(), 48);
  EXPECT_EQ(sentence->LineCount(), 2);
  EXPECT_LT(sentence->Size().x, 8 * 48 - 10);

  const auto hiragana = TextLayout::Make("ひらがなのぶんしょうはどこでもおれる", style, {300, 600});
  EXPECT_EQ(hiragana->FontSize(), 48);
  EXPECT_GT(hiragana->LineCount(), 2);
  EXPECT_LE(hiragana->Size().x, 300.5f);

  style.minSize = 40;
  const auto cut = TextLayout::Make("キッチンタイル", style, {120, 300});
  EXPECT_EQ(cut->FontSize(), 40);
  EXPECT_LE(cut->Size().x, 120.5f);
}

// Lines break where the text's language allows: Korean at its spaces, Japanese between phrases, Thai between words
// that read as one, Chinese between its words, Russian and Ukrainian not after a word of one letter, and never inside
// a short quote in corner brackets nor before a count.
// Each box holds the first line and the start of the second, where the rules of the script alone would break; a text
// that names no language is in the run's.
TEST_F(TextTest, LinesBreakWhereTheLanguageAllows) {
  struct Row {
    const char* language;
    const char* first;
    const char* rest;
    const char* cut;  // the start of `rest` that would still fit the first line, all but its end
  };
  const Row rows[] = {
      {"ko", "도감에 ", "들어가요.", "들어가"},
      {"ja", "図鑑に", "入ります", "入りま"},
      {"ja", "今月の植物を", "育てよう。", "育てよう"},
      {"th", "ต้นไม้ประจำเดือน", "เติบโต", "เติบ"},
      {"th", "ข้อกำหนดการให้บริการและนโยบาย", "ความเป็นส่วนตัวของเรา", "ความ"},  // privacy, one word
      {"zh-TW", "點擊", "「同意」", "「同"},        // a button's name in corner brackets stays whole
      {"zh-TW", "準備好接受", "挑戰了嗎？", "挑"},  // words of two characters stay whole
      {"zh-TW", "過關即可收集", "獎章。", "獎"},
      {"ja", "この内容を", "お読み", "お"},                  // a polite prefix goes with its word
      {"ru", "Перемешать ", "Монеты x\u00A01", "Монеты x"},  // a count goes with its name
      {"ru", "Связаться ", "с нами", "с"},                   // a word of one letter goes with the next
      {"uk", "Зв'язатися ", "з нами", "з"},
      {"en", "Hint ", "Box × 5", "Box ×"},
  };
  TextStyle style;
  style.size = 48;
  const auto lines = [&](const Row& row) {
    const float width = TextLayout::Make(std::string(row.first) + row.cut, style, {4000, 100})->Size().x + 1;
    style.wrap = true;
    auto out = TextLayout::Make(std::string(row.first) + row.rest, style, {width, 1000})->Lines();
    style.wrap = false;
    return out;
  };
  for (const Row& row : rows) {
    style.language = row.language;
    EXPECT_THAT(lines(row), ::testing::ElementsAre(row.first, row.rest)) << row.language;
  }
  style.language.clear();
  SetTextLanguage("ko");
  EXPECT_THAT(lines(rows[0]), ::testing::ElementsAre(rows[0].first, rows[0].rest));
  SetTextLanguage("");
}

// A centred text that would end on one word alone is wrapped narrower into as many lines, which come out even and
// still centred in the box; a left-aligned one keeps its lines.
TEST_F(TextTest, ACentredTextDoesNotEndOnOneWordAlone) {
  TextStyle style;
  style.size = 40;
  const std::string first = "Clear the board before the countdown reaches";
  const float width = TextLayout::Make(first, style, {4000, 100})->Size().x + 1;
  style.wrap = true;
  const auto text = TextLayout::Make(first + " zero", style, {width, 1000});
  const std::vector<std::string> lines = text->Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find(' '), std::string::npos) << lines[1];
  EXPECT_NEAR(text->PaintBounds({}, {1, 1}).Center().x, width / 2, 6);
  style.align = HAlign::Left;
  EXPECT_THAT(TextLayout::Make(first + " zero", style, {width, 1000})->Lines(),
              ::testing::ElementsAre(first + " ", "zero"));
}

// Han characters take the shapes of the text's language: Chinese is set in the Chinese face of the CJK family,
// every character of it, and Korean takes the Korean face; Japanese and figures keep the default face.
TEST_F(TextTest, CjkTextTakesTheFaceOfItsLanguage) {
  struct Row {
    const char* language;
    const char* text;
    const char* face;
  };
  const Row rows[] = {
      {"zh-TW", "每個月都會有新的植物。關卡 31", "Noto Sans CJK TC"},
      {"zh-TW", "+ 10", "M PLUS 2"},  // figures alone
      {"ko", "도감에", "Noto Sans CJK KR"},
      {"ja", "図鑑に入ります", "M PLUS 2"},
  };
  TextStyle style;
  for (const Row& row : rows) {
    style.language = row.language;
    EXPECT_THAT(TextLayout::Make(row.text, style, {4000, 100})->Faces(), ::testing::ElementsAre(row.face))
        << row.language;
  }
}

// Arabic's face is drawn with tall room for its marks: a box that holds a line of the game's face at a size holds
// Arabic at that size too (or nearly, beside the game's own colon), rather than at two thirds of it.
TEST_F(TextTest, ArabicShrinksToFitAsTheOtherLanguagesDo) {
  TextStyle style;
  style.size = 48;
  style.shrinkToFit = true;
  const float line = TextLayout::Make("Time:", style, {1000, 1000})->Size().y;
  const Vec2 box{1000, line + 0.5f};
  EXPECT_EQ(TextLayout::Make("Time:", style, box)->FontSize(), 48);
  EXPECT_EQ(TextLayout::Make("المستوى", style, box)->FontSize(), 48);
  EXPECT_GT(TextLayout::Make("الوقت:", style, box)->FontSize(), 48 * 0.9f);
  EXPECT_EQ(TextLayout::Make("المستوى", style, box)->MissingGlyphs(), 0);
}

TEST_F(TextTest, EverySizeOfATextSharesItsFontsAndScalesLinearly) {
  // Each size a font is asked for costs fontconfig a sort of the fallback fonts: sizes share one layout size.
  TextStyle style;
  for (float size : {40.f, 41.f, 68.25f, 120.f}) {
    style.size = size;
    TextLayout::Make("Level 102", style, {1000, 200});
    TextLayout::Make("🍓", style, {1000, 200});
  }
  EXPECT_EQ(TextLayouts::Instance().FontCount(), 2u);  // the family's and the colour font

  // A layout twice the size is twice as large, so text wraps and shrinks at every size as it does at one.
  const std::string text = "Collect three stars in every level of the chapter to open the treasure chest";
  style.wrap = true;
  style.size = 23.5f;
  const auto small = TextLayout::Make(text, style, {310, 600});
  style.size = 47;
  const auto large = TextLayout::Make(text, style, {620, 1200});
  EXPECT_EQ(small->LineCount(), large->LineCount());
  EXPECT_NEAR(small->Size().x * 2, large->Size().x, 0.01f);
  EXPECT_NEAR(small->Size().y * 2, large->Size().y, 0.01f);
}

TEST_F(TextTest, AnEntranceDrawsTheRasterOfTheSizeItComesToRestAt) {
  auto target = AttachOffscreen({540, 960});
  Node& ui = MakeCanvas("ui");
  Node& holder = ui.AddChild("holder");
  AddEmojiTile(holder);
  holder.scale = {0.75f, 0.75f};
  Frames(1);
  const size_t shown = RasterCache::Instance().Count();
  // A tile's entrance: a dip, a bounce past its size and back.
  tween::Sequence(&holder)
      .Append(tween::Scale(holder, 0.78f, 0.08f))
      .Append(tween::Scale(holder, 1.09f, 0.1f))
      .Append(tween::Scale(holder, 1.f, 0.12f));
  Frames(40);
  EXPECT_EQ(holder.scale, (Vec2{1, 1}));
  EXPECT_EQ(RasterCache::Instance().Count(), shown + 1);  // the resting size's, and none of the motion's own
}

TEST_F(TextTest, ASwellDrawsTheRasterOfTheSteadySizeUnderALastingNodeScale) {
  auto target = AttachOffscreen({540, 960});
  Node& ui = MakeCanvas("ui");
  Node& holder = ui.AddChild("holder");
  Node& fore = holder.AddChild("fore");
  fore.scale = {0.4f, 0.4f};  // scaled to fit its board for good: no size with every node's scale at 1 is near
  AddEmojiTile(fore);
  Frames(2);
  const size_t shown = RasterCache::Instance().Count();
  // A tile that swells as it goes; then, at rest again, one that swells further than a raster may stretch.
  tween::Scale(holder, 1.16f, 0.2f);
  Frames(10);
  EXPECT_EQ(RasterCache::Instance().Count(), shown);
  Frames(20);
  const size_t rested = RasterCache::Instance().Count();
  tween::Scale(holder, 1.6f, 0.2f);
  Frames(10);
  EXPECT_GT(RasterCache::Instance().Count(), rested);
}

// Text of the colour font alone (pictures) is painted on the painting threads with faces of their own, and comes
// out as Pango paints it on the main thread: an empty bold span keeps the same text on Pango's way.
TEST_F(TextTest, PicturesPaintedAheadAreThoseThatPangoPaints) {
  auto target = AttachOffscreen({540, 960});  // pictures are painted ahead for a renderer only
  TextStyle style;
  style.family = "Noto Color Emoji";
  style.size = 60;
  TextPaint shadowed;
  shadowed.shadowColor = Color{0, 0, 0, 0.4f};
  shadowed.shadowOffset = {0, -4};
  struct Case {
    const char* text;
    TextPaint paint;
    Vec2 scale;
  };
  const Case cases[] = {
      {"🍓", {}, {0.36f, 0.36f}},                       // a tile's picture on a full board
      {"🍓", {}, {1.3f, 1.3f}},                         // larger than the font's own pictures
      {"🔀", {}, {0.4f, 0.4f}},                         // a booster's
      {"🍓🍒🍌", {}, {0.5f, 0.45f}},                    // glyphs one after another, scaled unevenly
      {"🇯🇵👩‍🚀", shadowed, {0.5f, 0.5f}},  // sequences that shaping joins into one glyph each
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto ahead = TextLayout::Make(c.text, style, {300, 72});
    const auto pango = TextLayout::Make(std::string("<b></b>") + c.text, style, {300, 72});
    ASSERT_TRUE(ahead->PaintedAhead());
    ASSERT_FALSE(pango->PaintedAhead());
    const auto a = ahead->Raster(c.paint, c.scale), b = pango->Raster(c.paint, c.scale);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->Size(), b->Size());
    EXPECT_TRUE(std::ranges::equal(a->Pixels(), b->Pixels()));
    EXPECT_GT(std::ranges::count_if(a->Pixels(), [](uint32_t p) { return (p >> 24) > 0; }), 100);
  }
  // Words stay with Pango, in whatever font.
  EXPECT_FALSE(TextLayout::Make("Level 12", {}, {400, 72})->PaintedAhead());
}

TEST_F(TextTest, ASignStaysWithItsDigitsInTextReadFromTheRight) {
  // Each part is a link, so that where it stands can be asked: the sign "s", the digits "d", the word "w".
  struct Row {
    const char* markup;
    bool wordAtLeft;  // the word comes after the figure as the player reads
  };
  const Row rows[] = {
      {"<link=s>+</link><link=d>90</link> <link=w>ث</link>", true},
      {"<link=w>الوقت</link> <link=s>+</link><link=d>60</link> ث", false},
      {"<link=w>استلام</link> <link=s>×</link><link=d>2</link>", false},
      {"<link=s>+</link><link=d>90</link> <link=w>s</link>", false},
  };
  TextStyle style;
  style.size = 60;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.markup);
    const auto layout = TextLayout::Make(row.markup, style, {800, 100});
    std::map<std::string, float> left;  // the leftmost x of each part
    for (float x = 0; x < 800; x += 1)
      if (const auto link = layout->LinkAt({x, 50}); link && !left.contains(*link)) left[*link] = x;
    ASSERT_EQ(left.size(), 3u);
    EXPECT_LT(left["s"], left["d"]) << "the sign before its digits, as a figure is written";
    EXPECT_EQ(left["w"] < left["s"], row.wordAtLeft);
  }
}

TEST_F(TextTest, LinkUnderAPointOnTheScreen) {
  Node& ui = MakeCanvas("ui");
  Node& node = ui.AddChild("terms");
  node.size = {1000, 100};
  auto& label = node.Add<Label>();
  label.size = 40;
  label.align = HAlign::Left;
  label.SetText("Read the <link=terms>terms</link> first");
  Frames(1);
  // Where "terms" starts and ends, from layouts of the text before and through it.
  TextStyle style;
  style.size = 40;
  style.align = HAlign::Left;
  const float before = TextLayout::Make("Read the ", style, {1000, 100})->Size().x;
  const float through = TextLayout::Make("Read the terms", style, {1000, 100})->Size().x;
  // The label's box starts 500 units left of the centre of the 1080 x 1920 screen, at x 40.
  const float y = 960;
  EXPECT_EQ(label.LinkAt({40 + (before + through) / 2, y}), "terms");
  EXPECT_EQ(label.LinkAt({40 + before / 2, y}), std::nullopt);
  EXPECT_EQ(label.LinkAt({40 + through + 40, y}), std::nullopt);
  EXPECT_EQ(label.LinkAt({40 + (before + through) / 2, y + 200}), std::nullopt);  // below the line
}

TEST_F(TextTest, InlineIconTakesRoomAndAMissingOneTakesNone) {
  WriteArt(
      "ui/coin",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><circle cx="32" cy="32" r="30" fill="#FFC83D"/></svg>)");
  TextStyle style;
  style.size = 40;
  const float plain = TextLayout::Make("1240", style, {800, 100})->Size().x;
  const auto withIcon = TextLayout::Make("<icon=ui/coin>1240", style, {800, 100});
  EXPECT_NEAR(withIcon->Size().x - plain, 40, 1);  // a square icon is one em wide
  EXPECT_EQ(withIcon->MissingGlyphs(), 0);
  const auto missing = TextLayout::Make("<icon=ui/nothing>1240", style, {800, 100});
  EXPECT_NEAR(missing->Size().x, plain, 0.5f);
  EXPECT_EQ(missing->MissingGlyphs(), 0);
}

}  // namespace
}  // namespace engine
