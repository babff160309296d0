// Translations: lookup by English text, the shipped table, and texts that follow the interface language.
#include "data/localisation.h"

#include <regex>

#include "data/data_fixture.h"
#include "data/game_asset.h"
#include "data/game_instance.h"
#include "engine/io/env.h"
#include "engine/render/text.h"

namespace data {
namespace {

// A table line with the given English, Spanish and Arabic texts (quoted when they hold a comma).
std::string Row(std::string_view english, std::string_view spanish, std::string_view arabic = "x") {
  auto cell = [](std::string_view t) {
    return t.find(',') == std::string_view::npos ? std::string(t) : "\"" + std::string(t) + "\"";
  };
  std::string line = "id";
  for (Language language : AllLanguages()) {
    line += ",";
    line += cell(language == Language::English   ? english
                 : language == Language::Spanish ? spanish
                 : language == Language::Arabic  ? arabic
                                                 : "t");
  }
  return line;
}

class LocalisationTest : public testing::DataTest {
 protected:
  void LoadTable(std::initializer_list<std::string> rows) {
    std::string text = "header\n";
    for (const auto& r : rows) text += r + "\n";
    table.Load(text);
  }
  MultilingualTextDatas table;
};

TEST_F(LocalisationTest, MissingTextsShowTheirKeyAndEmptyCellsAreTexts) {
  LoadTable({Row("Play", "Jugar"), Row("Quit", ""), Row("Play", "Juega")});
  EXPECT_EQ(table.GetText("Play", Language::Spanish), "Juega");  // the later row wins
  EXPECT_EQ(table.GetText("Quit", Language::Spanish), "");
  EXPECT_FALSE(Logged("Game", "not found"));
  EXPECT_EQ(table.GetText("Nowhere", Language::Spanish), "Nowhere");
  EXPECT_EQ(Lines("Game"), std::vector<std::string>{"[Language]text <Nowhere> not found."});
  EXPECT_THROW(table.Parse({"id", "only", "three"}), std::invalid_argument);
}

TEST_F(LocalisationTest, QuotedCellsKeepTheirCommas) {
  LoadTable({Row("Yes, please", "Sí, por favor")});
  EXPECT_EQ(table.GetText("Yes, please", Language::Spanish), "Sí, por favor");
}

TEST_F(LocalisationTest, BoundTextsFollowTheInterfaceLanguage) {
  auto& game = GameInstance::Instance();
  GameAsset asset;
  asset.MultilingualTextDatas.Load("header\n" + Row("Play", "Jugar", "العب") + "\n");
  game.GameAsset = &asset;
  game.UserLanguage.Set(Language::English);

  std::vector<std::string> shown, decorated;
  engine::Lifetime label;
  MultilingualExtension::SubscribeToMultilingual(label, [&](const std::string& t) { shown.push_back(t); }, "Play");
  MultilingualExtension::SubscribeToMultilingual(
      label, [&](const std::string& t) { decorated.push_back(t); }, "Play",
      [](const std::string& t) { return "[" + t + "]"; });
  game.UserLanguage.Set(Language::Spanish);
  EXPECT_EQ(MultilingualExtension::ToMultilingual("Play"), "Jugar");
  game.UserLanguage.Set(Language::Arabic);
  EXPECT_EQ(shown, (std::vector<std::string>{"Play", "Jugar", "العب"}));
  EXPECT_EQ(decorated.back(), "[العب]");
  label.EndAll();
  game.UserLanguage.Set(Language::English);
  EXPECT_EQ(shown.size(), 3u);  // the binding ended with its owner
}

// Capitals by the language's own rules, whatever the desktop's locale; texts are set by the player's language.
TEST_F(LocalisationTest, UpperCaseFollowsTheLanguage) {
  struct Case {
    Language language;
    const char* text;
    const char* upper;
  };
  const Case cases[] = {
      {Language::English, "Level high", "LEVEL HIGH"},
      {Language::Portuguese, "Nível", "NÍVEL"},
      {Language::Vietnamese, "Màn chơi", "MÀN CHƠI"},
      {Language::Turkish, "Seviye ılık", "SEVİYE ILIK"},
      {Language::Russian, "Уровень", "УРОВЕНЬ"},
      {Language::Ukrainian, "Рівень їжі", "РІВЕНЬ ЇЖІ"},
      {Language::German, "Straße", "STRASSE"},
      {Language::French, "Écran à côté", "ÉCRAN À CÔTÉ"},
      {Language::Japanese, "レベル 3", "レベル 3"},
      {Language::Arabic, "المستوى", "المستوى"},
      {Language::English, "bad \xFF byte", "BAD \xFF BYTE"},  // not UTF-8: the Latin letters still change
  };
  for (const Case& c : cases) EXPECT_EQ(UpperCase(c.text, c.language), c.upper) << c.text;

  auto& game = GameInstance::Instance();
  game.UserLanguage.Set(Language::Korean);
  EXPECT_EQ(engine::TextLanguage(), "ko");
  game.UserLanguage.Set(Language::ChineseTraditional);
  EXPECT_EQ(engine::TextLanguage(), "zh-TW");
}

// The shipped table: every row has all 18 languages, none empty, English texts unique.
TEST_F(LocalisationTest, TheShippedTableIsComplete) {
  auto text = App().Environment().Read(AssetDir() / "text" / "texts.csv");
  ASSERT_TRUE(text) << "assets/text/texts.csv";
  table.Load(*text);
  ASSERT_GT(table.DataList.size(), 100u);
  EXPECT_FALSE(Logged("Language", "skipped"));
  EXPECT_EQ(table.MultilingualTextDict.size(), table.DataList.size());
  for (const auto& row : table.DataList) {
    ASSERT_EQ(row.LanguageDict().size(), size_t(kLanguageCount));
    for (const auto& [language, t] : row.LanguageDict())
      EXPECT_FALSE(t.empty()) << row.LanguageDict().at(Language::English) << " in " << LanguageName(language);
  }
  EXPECT_EQ(table.GetText("Play", Language::German), "Spielen");
}

// One name for a level in each language: home and the level write the word "Level" and the number, the world trip
// fills the number into "Level {0}" and its play button into "LEVEL {0}"; all three read alike.
TEST_F(LocalisationTest, ALevelIsNamedAlikeOnEveryScreen) {
  auto text = App().Environment().Read(AssetDir() / "text" / "texts.csv");
  ASSERT_TRUE(text);
  table.Load(*text);
  for (Language language : AllLanguages()) {
    const std::string word = table.GetText("Level", language);
    EXPECT_EQ(table.GetText("Level {0}", language), word + " {0}") << LanguageName(language);
    EXPECT_EQ(table.GetText("LEVEL {0}", language), UpperCase(word, language) + " {0}") << LanguageName(language);
  }
}

// One thing, one case: texts that name the same reward, button or place on different screens may differ in English
// (the older milestone list writes "lucky box"), but where a language writes them with the same letters it writes
// them with the same capitals.
TEST_F(LocalisationTest, OneThingIsWrittenWithOneCase) {
  auto text = App().Environment().Read(AssetDir() / "text" / "texts.csv");
  ASSERT_TRUE(text);
  table.Load(*text);
  const std::pair<const char*, const char*> pairs[] = {
      {"Luck Box", "lucky box"}, {"Watch Ads", "Watch ad"}, {"Frost Peak", "Frost Peaks"}};
  for (const auto& [one, other] : pairs) {
    ASSERT_TRUE(table.Contains(one) && table.Contains(other)) << one;
    for (Language language : AllLanguages()) {
      if (language == Language::English) continue;
      const std::string a = table.GetText(one, language), b = table.GetText(other, language);
      if (UpperCase(a, language) == UpperCase(b, language)) EXPECT_EQ(a, b) << one << " in " << LanguageName(language);
    }
  }
}

// One word for the board's tiles: in the languages that write a word alike in every sentence, each text that names
// tiles in English names them by the word of the Tiles page, not by another ("cards", "blocks") in a guide or two.
TEST_F(LocalisationTest, TheTilesAreNamedByOneWord) {
  auto text = App().Environment().Read(AssetDir() / "text" / "texts.csv");
  ASSERT_TRUE(text);
  table.Load(*text);
  const std::regex tile("\\btiles?\\b", std::regex::icase);
  for (Language language : {Language::Thai, Language::Japanese, Language::Korean, Language::ChineseTraditional}) {
    const std::string word = table.GetText("Tiles", language);
    for (const auto& row : table.DataList) {
      const std::string& english = row.LanguageDict().at(Language::English);
      if (!std::regex_search(english, tile)) continue;
      EXPECT_NE(row.LanguageDict().at(language).find(word), std::string::npos)
          << english << " in " << LanguageName(language);
    }
  }
}

// One name for the daily plants' book: the help that says where a grown plant goes and the note under a new plant
// name it by the book's own title, declined as the sentence needs (so the title's last letter may change, and an
// Arabic title's article goes where the book is "yours"), not by another word for a book.
TEST_F(LocalisationTest, ThePlantBookIsNamedByItsTitle) {
  auto text = App().Environment().Read(AssetDir() / "text" / "texts.csv");
  ASSERT_TRUE(text);
  table.Load(*text);
  for (Language language : AllLanguages()) {
    std::string stem = UpperCase(table.GetText("Handbook", language), language);
    while (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0xC0) == 0x80) stem.pop_back();
    if (!stem.empty()) stem.pop_back();  // the last letter, whole
    if (language == Language::Arabic && stem.starts_with("ال")) stem.erase(0, std::string_view("ال").size());
    for (const char* sentence :
         {"It grows at 1, 3, 10 and 25 won days and goes into your handbook.", "It is kept in your handbook."}) {
      const std::string words = table.GetText(sentence, language);
      EXPECT_NE(UpperCase(words, language).find(stem), std::string::npos) << words << " in " << LanguageName(language);
    }
  }
}

// The daily plants read "1 DAY", "3 DAYS", "10 DAYS": where a language writes the word short for some counts it writes
// it short for all of them, so that one row of plants does not mix a full word with its abbreviation.
TEST_F(LocalisationTest, ADayCountIsWrittenInOneForm) {
  auto text = App().Environment().Read(AssetDir() / "text" / "texts.csv");
  ASSERT_TRUE(text);
  table.Load(*text);
  for (Language language : AllLanguages()) {
    const std::string one = table.GetText("DAY", language), more = table.GetText("DAYS", language);
    EXPECT_EQ(one.ends_with('.'), more.ends_with('.')) << one << " / " << more << " in " << LanguageName(language);
  }
}

// Short forms read alike in each language: the level on a lock badge stands a space apart from its number ("Lv 21"),
// in the script of the language's word for a level (レベル 21, not Lv 21),
// a countdown spaces its two parts ("13d 23h") as the others do, where the language spaces its words (English keeps
// its "13d23h"), and a switch's states are not the answers to a question ("Sí" reads "yes", not "on").
TEST_F(LocalisationTest, ShortFormsReadAlikeInEveryLanguage) {
  auto text = App().Environment().Read(AssetDir() / "text" / "texts.csv");
  ASSERT_TRUE(text);
  table.Load(*text);
  for (Language language : AllLanguages()) {
    const std::string name(LanguageName(language));
    // The badge's word is the language's own: in the script its word for a level is written in.
    const auto latin = [](const std::string& text) {
      return !text.empty() && static_cast<unsigned char>(text[0]) < 0x80;
    };
    const bool latinLevel = latin(table.GetText("Level {0}", language));
    for (const char* badge : {"Lv {0}", "LV {0}"}) {
      const std::string form = table.GetText(badge, language);
      EXPECT_TRUE(form.ends_with(" {0}")) << form << " in " << name;
      EXPECT_EQ(latin(form), latinLevel) << form << " in " << name;
    }
    const bool spaced =
        language != Language::English && language != Language::Japanese && language != Language::ChineseTraditional;
    for (const char* countdown : {"{0}d{1}h", "{0}h{1}m"}) {
      const std::string form = table.GetText(countdown, language);
      EXPECT_EQ(form.find(" {1}") != std::string::npos, spaced) << form << " in " << name;
    }
    EXPECT_NE(table.GetText("On", language), table.GetText("Yes", language)) << name;
    EXPECT_NE(table.GetText("Off", language), table.GetText("No", language)) << name;
  }
}

}  // namespace
}  // namespace data

#include "data/text_multilingual.h"
#include "engine/scene/node.h"
#include "engine/ui/label.h"

namespace data {
namespace {

struct FakeLabel : engine::Component {
  std::string text;
  bool topLeft = true;
  int writes = 0;
  const std::string& Text() const { return text; }
  void SetText(std::string t) {
    text = std::move(t);
    ++writes;
  }
  bool IsTopLeftAligned() const { return topLeft; }
  void AlignTopRight() { topLeft = false; }
};

class LabelTest : public testing::DataTest {
 protected:
  LabelTest() {
    asset.MultilingualTextDatas.Load("header\n" + Row("Play", "Jugar", "العب") + "\n" + Row("Quit", "Salir") + "\n");
    game.GameAsset = &asset;
  }
  FakeLabel& MakeLabel(std::string text) {
    auto& node = engine::Node::Create("label");
    auto& label = node.Add<FakeLabel>();
    label.text = std::move(text);
    node.Add<TextMultilingual<FakeLabel>>();
    return label;
  }
  GameInstance& game = GameInstance::Instance();
  GameAsset asset;
};

TEST_F(LabelTest, StartedLabelsFollowTheLanguageAndTheirKey) {
  game.UserLanguage.Set(Language::Spanish);
  auto& label = MakeLabel("Play");
  Frames(1);
  EXPECT_EQ(label.text, "Jugar");
  EXPECT_EQ(label.writes, 2);  // both bindings deliver at once
  game.UserLanguage.Set(Language::English);
  EXPECT_EQ(label.text, "Play");
  label.GetNode().Get<TextMultilingual<FakeLabel>>()->MultilingualString.Set("Quit");
  EXPECT_EQ(label.text, "Quit");
  game.UserLanguage.Set(Language::Spanish);
  EXPECT_EQ(label.text, "Salir");
  EXPECT_TRUE(label.topLeft);  // alignment turns only for a label started in Arabic
}

TEST_F(LabelTest, ALabelStartedInArabicTurnsToTheRightOnce) {
  game.UserLanguage.Set(Language::Arabic);
  auto& label = MakeLabel("Play");
  Frames(1);
  EXPECT_EQ(label.text, "العب");
  EXPECT_FALSE(label.topLeft);
  label.topLeft = true;
  game.UserLanguage.Set(Language::English);
  game.UserLanguage.Set(Language::Arabic);
  EXPECT_TRUE(label.topLeft);

  // The game's own labels take the turn too: a text that starts at the left starts at the right in Arabic, and a
  // centred one stays centred.
  for (const auto [from, to] :
       {std::pair{engine::HAlign::Left, engine::HAlign::Right}, {engine::HAlign::Center, engine::HAlign::Center}}) {
    auto& node = engine::Node::Create("label");
    auto& text = node.Add<engine::Label>();
    text.SetText("Play");
    text.align = from;
    node.Add<TextMultilingual<engine::Label>>();
    Frames(1);
    EXPECT_EQ(text.align, to);
    EXPECT_EQ(text.Text(), "العب");
  }
}

}  // namespace
}  // namespace data
