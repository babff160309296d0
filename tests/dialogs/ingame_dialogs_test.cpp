// The settings and the rating prompt: what the player switches takes effect at once and is stored; the prompt
// submits only with a star and hands on to its opener once it has gone. And a picture of every dialog.
#include "dialogs/ingame_dialogs.h"

#include <gmock/gmock.h>

#include <optional>

#include "data/language.h"
#include "data/localisation.h"
#include "data/player_config.h"
#include "dialogs/level_complete.h"
#include "dialogs/revive_dialogs.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/unlimited_time.h"
#include "dialogs/victory_dialogs.h"
#include "dialogs_fixture.h"
#include "engine/render/space.h"
#include "engine/scene/assets.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/shape_graphic.h"
#include "kit/kit.h"
#include "services/analysis/privacy_web_panel.h"
#include "shell/audio_controller.h"
#include "shell/load_module.h"
#include "shop/tool_offer.h"

namespace dialogs::testing {
namespace {

using shell::PanelType;

// The centre of a node on the screen, in pixels from the top left (as the driver taps).
engine::Vec2 TopLeftCentre(const engine::Node& node) {
  const engine::Rect r = engine::ScreenRect(node);
  return r.Center();
}

TEST_F(DialogsTest, SettingsSwitchSoundMusicAndLanguageAtOnce) {
  OpenPlay();
  auto* dialog = Push<SettingDialog>(PanelType::SettingB);
  ASSERT_NE(dialog, nullptr);
  Wait(1);
  EXPECT_EQ(dialog->musicToggle->IsOn(), shell::AudioController::IsOpenBGM());
  const bool music = shell::AudioController::IsOpenBGM();
  Harness().TapAt(TopLeftCentre(dialog->musicToggle->GetNode()));
  EXPECT_EQ(shell::AudioController::IsOpenBGM(), !music);
  EXPECT_EQ(Harness().Get("key_music"), music ? "0" : "1");

  auto& state = data::GameInstance::Instance();
  const data::Language before = state.UserLanguage.Value();
  dialog->OnLanguageChange(int(before));
  EXPECT_FALSE(state.NeedRLT);
  dialog->OnLanguageChange(int(data::Language::German));
  EXPECT_EQ(state.UserLanguage.Value(), data::Language::German);
  EXPECT_TRUE(state.NeedRLT);
  EXPECT_EQ(data::PlayerConfig::UserLanguage(), data::Language::German);
  Harness().Frames(2);
  const auto texts = Harness().Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Musik"), texts.end());  // the labels follow at once
}

// Each language is named in its own words, and the same in the list (whose buttons translate their text) as in
// the selector (which shows the name as it is), whatever language the game is in.
TEST_F(DialogsTest, EachLanguageHasOneNameInTheListAndTheSelector) {
  OpenPlay();
  auto& state = data::GameInstance::Instance();
  for (data::Language shown : data::AllLanguages()) {
    state.UserLanguage.Set(shown);
    for (std::string_view name : SettingDialog::LanguageNames())
      EXPECT_EQ(data::MultilingualExtension::ToMultilingual(std::string(name)), name) << data::LanguageName(shown);
  }
}

// Over a level on a narrow page, the reference one and a tall one, the widest coral ribbons (the settings', the
// notices') keep their folded ends inside the screen, and each dialog's dimming still covers all of it.
TEST_F(DialogsTest, ARibbonsFoldedEndsStayWithinTheScreen) {
  for (const auto& [width, height] : {std::pair{540, 960}, {1080, 1920}, {1080, 2400}}) {
    for (const PanelType type : {PanelType::Setting, PanelType::ZenMode}) {
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " " +
                   std::string(shell::PanelTypeName(type)));
      OpenPlay({}, {width, height});
      auto* panel = Push<shell::BasePanel>(type);
      ASSERT_NE(panel, nullptr);
      Wait(1);
      const engine::Node& root = panel->GetNode();
      for (const char* part : {"band", "end_left", "end_right"}) {
        const engine::Node* n = root.FindDeep(part);
        ASSERT_NE(n, nullptr) << part;
        const engine::Rect r = engine::ScreenRect(*n);
        EXPECT_GE(r.min.x, 0) << part;
        EXPECT_LE(r.max.x, float(width)) << part;
      }
      const engine::Rect dim = engine::ScreenRect(*root.FindDeep("Mask"));
      EXPECT_LE(dim.min.x, 0.5f);
      EXPECT_LE(dim.min.y, 0.5f);
      EXPECT_GE(dim.max.x, float(width) - 0.5f);
      EXPECT_GE(dim.max.y, float(height) - 0.5f);
      ClearData();
    }
  }
}

// A ribbon's title without a close button has the band's width, so that a long one is not shrunk far below the
// titles of other dialogs; a close at the card's corner narrows it at both ends, so that it stays clear and centred.
TEST_F(DialogsTest, ARibbonsTitleKeepsNearItsSizeAndClearOfACornerClose) {
  for (const char* language : {"Portuguese", "Japanese"}) {
    SCOPED_TRACE(language);
    OpenPlay({{"key_user_language", language}});
    auto* rating = Push<ScoreGuideDialog>(PanelType::ScoreGuide);
    ASSERT_NE(rating, nullptr);
    Wait(1);
    const engine::Node* title = rating->GetNode().FindDeep("title");
    ASSERT_NE(title, nullptr);
    const auto* label = title->Get<engine::Label>();
    EXPECT_GE(label->Layout()->FontSize(), label->size * kit::kTitleShare) << label->Text();
    ClearData();
  }
  OpenPlay({{"key_user_language", "Russian"}});
  auto* quit = Push<shell::BasePanel>(PanelType::Quit);
  ASSERT_NE(quit, nullptr);
  Wait(1);
  const engine::Node* title = quit->GetNode().FindDeep("title");
  const engine::Node* band = quit->GetNode().FindDeep("band");
  const engine::Node* close = quit->GetNode().FindDeep("close");
  ASSERT_TRUE(title && band && close);
  const engine::Rect words = engine::ScreenRect(*title), button = engine::ScreenRect(*close);
  EXPECT_LT(words.max.x, button.min.x);
  EXPECT_NEAR(words.Center().x, engine::ScreenRect(*band).Center().x, 1);
}

// The pause page's Restart and Home look alike in every language: each icon over its words at one size, and the
// words at a readable size. The pair is tall enough that its words shrink only where they are too wide: the longer
// of the two then spans its button, and the shorter ones ("Restart", "Home") keep their full size.
TEST_F(DialogsTest, ThePausePairLooksTheSameInEveryLanguage) {
  std::optional<engine::Vec2> iconSize;  // the same in every language
  for (data::Language language : data::AllLanguages()) {
    const std::string name(data::LanguageName(language));
    SCOPED_TRACE(name);
    OpenPlay({{"key_user_language", name}});
    auto* pause = Push<shell::BasePanel>(PanelType::PauseB);
    ASSERT_NE(pause, nullptr);
    Wait(1);
    for (const char* button : {"Restart", "Home"}) {
      const engine::Node* node = pause->GetNode().FindDeep(button);
      ASSERT_NE(node, nullptr) << button;
      const engine::Node* icon = node->FindDeep("icon");
      ASSERT_TRUE(icon && icon->ActiveInHierarchy()) << button;
      EXPECT_EQ(icon->anchorMin, (engine::Vec2{0.5f, 1})) << button << ": the icon stands over the words";
      if (!iconSize) iconSize = icon->size;
      EXPECT_EQ(icon->size, *iconSize) << button;
      const auto* words = node->FindDeep("label")->Get<engine::Label>();
      EXPECT_GE(words->Layout()->FontSize(), words->size * kit::kReadableShare) << words->Text();
      const auto own = words->OwnLayout();
      if (own->FontSize() < words->size - 0.5f && own->LineCount() == 1)
        EXPECT_GT(own->Size().x, words->GetNode().LocalRect().Width() * 0.9f)
            << words->Text() << " shrank to " << own->FontSize() << " without filling its width";
    }
    ClearData();
  }
}

// The buttons of a dialog read near one size in every language, however long their words: the mini game's quit
// pair ("Продолжить" on one line), the tool offer's watch and buy buttons and the free coins' watch button (the
// words and the day's count, "Смотреть рекламу (6/6)", on two lines where one would be small), and the tool offer's
// description.
TEST_F(DialogsTest, ADialogsButtonsKeepTheirWordsNearTheirSize) {
  struct Row {
    PanelType kind;
    std::vector<const char*> buttons;
  };
  const Row rows[] = {{PanelType::MiniGameQuit, {"Leave", "Continue"}},
                      {PanelType::AdReward, {"Watch Ads", "buy"}},
                      {PanelType::FreeGold, {"Watch Ads"}}};
  for (data::Language language : data::AllLanguages()) {
    const std::string name(data::LanguageName(language));
    SCOPED_TRACE(name);
    OpenPlay({{"key_user_language", name}});
    for (const Row& row : rows) {
      auto* dialog = Push<shell::BasePanel>(row.kind, [&](shell::BasePanel& panel) {
        if (auto* offer = dynamic_cast<AdRewardDialog*>(&panel)) offer->Init(data::RewardType::Find, 3);
      });
      ASSERT_NE(dialog, nullptr);
      Wait(1);
      for (const char* button : row.buttons) {
        const engine::Node* node = dialog->GetNode().FindDeep(button);
        ASSERT_NE(node, nullptr) << button;
        const auto* words = node->FindDeep("label")->Get<engine::Label>();
        EXPECT_GE(words->Layout()->FontSize(), words->size * 0.9f) << words->Text();
      }
      // The tool offer's description has the room for two lines ("Показывает пару, которую можно соединить").
      if (const auto* offer = dialog->GetNode().Get<shop::AdRewardOffer>())
        EXPECT_GE(offer->ContentText->Layout()->FontSize(), offer->ContentText->size * 0.95f)
            << offer->ContentText->Text();
      shell::UIManager::Instance().PopAll();
      Wait(1);
    }
    ClearData();
  }
}

// The settings' two links take two lines rather than one small one where their words allow ("Politique de /
// confidentialité"); one long word ("Datenschutzerklärung", "конфиденциальности") is held by the width.
TEST_F(DialogsTest, TheSettingsLinksTakeTwoLinesRatherThanShrink) {
  for (const char* language : {"Spanish", "French", "Portuguese", "Italian", "Malay", "Thai"}) {
    SCOPED_TRACE(language);
    OpenPlay({{"key_user_language", language}});
    auto* dialog = Push<SettingDialog>(PanelType::SettingB);
    ASSERT_NE(dialog, nullptr);
    Wait(1);
    for (const char* link : {"Privacy Policy", "Terms of Service"}) {
      const auto* words = dialog->GetNode().FindDeep(link)->GetInChildren<engine::Label>();
      EXPECT_GE(words->Layout()->FontSize(), words->size * 0.8f) << words->Text();
    }
    shell::UIManager::Instance().PopAll();
    ClearData();
  }
}

// The advertisement wait window's words read at their size in every language ("Завантаження реклами...").
TEST_F(DialogsTest, TheAdvertWaitWordsKeepTheirSize) {
  for (data::Language language : data::AllLanguages()) {
    const std::string name(data::LanguageName(language));
    SCOPED_TRACE(name);
    OpenPlay({{"key_user_language", name}});
    AdLoadDialog* window = AdLoadDialog::GetDlg();
    ASSERT_NE(window, nullptr);
    window->ShowWindow();
    Wait(0.5f);
    const auto* words = window->GetNode().FindDeep("waiting")->Get<engine::Label>();
    EXPECT_GE(words->Layout()->FontSize(), words->size * 0.95f) << words->Text();
    ClearData();
  }
}

// A title that one line would hold at three quarters of its size takes two larger lines, in one language as in its
// neighbour: "Бесплатные монеты" as "Безкоштовні монети".
TEST_F(DialogsTest, ATitleShrunkOnOneLineTakesTwoLargerOnes) {
  for (const char* language : {"Russian", "Ukrainian"}) {
    SCOPED_TRACE(language);
    OpenPlay({{"key_user_language", language}});
    auto* dialog = Push<shell::BasePanel>(PanelType::FreeGold);
    ASSERT_NE(dialog, nullptr);
    Wait(1);
    const auto* title = dialog->GetNode().FindDeep("ribbon")->FindDeep("title")->Get<engine::Label>();
    EXPECT_GE(title->Layout()->FontSize(), title->size * 0.8f) << title->Text();
    EXPECT_EQ(title->Layout()->LineCount(), 2) << title->Text();
    ClearData();
  }
}

// The daily puzzle's rules read at their size in every language: each paragraph has the room for the lines it needs,
// so that none shrinks on one line and takes the others, which share its size, down with it.
TEST_F(DialogsTest, TheDailyRulesParagraphsKeepTheirSize) {
  for (data::Language language : data::AllLanguages()) {
    const std::string name(data::LanguageName(language));
    SCOPED_TRACE(name);
    OpenPlay({{"key_user_language", name}});
    auto* help = Push<shell::BasePanel>(PanelType::DailyHelp);
    ASSERT_NE(help, nullptr);
    Wait(1);
    int paragraphs = 0;
    for (const auto& row : help->GetNode().FindDeep("card")->Children())
      if (const auto* text = row->Get<engine::Label>(); text && text->wrap) {
        ++paragraphs;
        EXPECT_GE(text->Layout()->FontSize(), text->size * 0.95f) << text->Text();
      }
    EXPECT_EQ(paragraphs, 3);
    ClearData();
  }
}

// The switches' words read as one row: where one is the longer ("Вибрация" beside "Музыка" and "Звук"), all three
// show at the size it fits at.
TEST_F(DialogsTest, TheSwitchesWordsShowAtOneSize) {
  OpenPlay({{"key_user_language", "Russian"}});
  auto* dialog = Push<SettingDialog>(PanelType::SettingB);
  ASSERT_NE(dialog, nullptr);
  Wait(2);
  const auto word = [](engine::Toggle& toggle) {
    return toggle.GetNode().Parent()->Find("word")->GetInChildren<engine::Label>();
  };
  const engine::Label* longest = word(*dialog->VibrateToggle);
  ASSERT_EQ(longest->Text(), "Вибрация");
  EXPECT_LT(longest->OwnLayout()->FontSize(), word(*dialog->musicToggle)->OwnLayout()->FontSize() - 1)
      << "the fixture needs the longer word";
  for (engine::Toggle* toggle : {&*dialog->musicToggle, &*dialog->soundToggle})
    EXPECT_FLOAT_EQ(word(*toggle)->Layout()->FontSize(), longest->Layout()->FontSize()) << word(*toggle)->Text();
}

// The language list covers the settings dialog it opens over: the dialog's ribbon, wider than the list once was,
// showed behind the list's two top corners. On a tall screen too, where the dialog is scaled to the narrower canvas.
TEST_F(DialogsTest, TheLanguageListCoversTheSettingsRibbon) {
  for (const app::ScreenSize screen : {app::ScreenSize{1080, 1920}, {1080, 2400}}) {
    SCOPED_TRACE(screen.height);
    ClearData();
    OpenPlay({}, screen);
    auto* dialog = Push<SettingDialog>(PanelType::SettingB);
    ASSERT_TRUE(dialog && dialog->LanguageDropdown);
    Wait(1);
    dialog->LanguageDropdown->Show();
    Wait(1);
    const engine::Node* list = dialog->GetNode().FindDeep("LanguageList");
    const engine::Node* ribbon = dialog->DialogBg->FindDeep("ribbon");
    ASSERT_TRUE(list && list->Find("card") && ribbon);
    const engine::Rect card = engine::ScreenRect(*list->Find("card")), band = engine::ScreenRect(*ribbon);
    EXPECT_LE(card.min.x, band.min.x);
    EXPECT_GE(card.max.x, band.max.x);
    EXPECT_LE(card.min.y, band.min.y) << "the list's top stands over the ribbon's";
    EXPECT_GE(card.min.x, 0);
    EXPECT_LE(card.max.x, float(screen.width)) << "within the screen";
  }
}

TEST_F(DialogsTest, TheZenSwitchTrackIsGreenOnlyWhileOn) {
  OpenPlay();
  data::PlayerConfig::SetZenModeSetting();
  data::PlayerConfig::SetZenMode(false);
  auto* dialog = Push<SettingDialog>(PanelType::SettingB);
  ASSERT_NE(dialog, nullptr);
  Wait(1);
  ASSERT_TRUE(dialog->ZenModeSwitch);
  const engine::Node& track = dialog->ZenModeSwitch->GetNode();
  const auto face = [&track] { return track.Get<engine::ShapeGraphic>()->style.face; };
  EXPECT_EQ(face(), kit::Slate.face);
  Harness().TapAt(TopLeftCentre(track));
  Wait(1);
  EXPECT_TRUE(data::PlayerConfig::IsZenMode());
  EXPECT_EQ(face(), kit::Leaf.face);
  Harness().TapAt(TopLeftCentre(track));
  Wait(1);
  EXPECT_FALSE(data::PlayerConfig::IsZenMode());
  EXPECT_EQ(face(), kit::Slate.face);
}

TEST_F(DialogsTest, TheRatingSubmitsOnlyWithAStarAndThenHandsOn) {
  OpenPlay();
  int closed = 0;
  auto* dialog = Push<ScoreGuideDialog>(PanelType::ScoreGuide,
                                        [&closed](ScoreGuideDialog& d) { d.Init([&closed] { ++closed; }); });
  ASSERT_NE(dialog, nullptr);
  Wait(1);
  dialog->OnSubmitClick();
  Wait(1);
  EXPECT_FALSE(data::PlayerConfig::Get(data::Flag::ScoreGuideCompleted));
  EXPECT_EQ(closed, 0);
  ASSERT_TRUE(Tap("slot3"));  // a real tap on the fourth star
  EXPECT_EQ(dialog->Score.Value(), 4);
  EXPECT_TRUE(dialog->StarImages[3]->Enabled());
  EXPECT_FALSE(dialog->StarImages[4]->Enabled());
  ASSERT_TRUE(Tap("Submit"));
  EXPECT_FALSE(Tap("Submit"));
  Wait(1);
  EXPECT_TRUE(data::PlayerConfig::Get(data::Flag::ScoreGuideCompleted));
  EXPECT_EQ(closed, 1);
}

// The rating's request keeps the card's size where it takes two lines (Malay), rather than shrinking to fit one.
TEST_F(DialogsTest, TheRatingsRequestKeepsItsSizeOnTwoLines) {
  OpenPlay({{"key_user_language", "Malay"}});
  auto* dialog = Push<ScoreGuideDialog>(PanelType::ScoreGuide, [](ScoreGuideDialog& d) { d.Init([] {}); });
  ASSERT_NE(dialog, nullptr);
  Wait(1);
  const auto* words = dialog->GetNode().FindDeep("Tap a star to rate the game.")->GetInChildren<engine::Label>();
  ASSERT_NE(words, nullptr);
  ASSERT_GT(words->Layout()->LineCount(), 1) << "the fixture needs a request of two lines";
  EXPECT_GE(words->Layout()->FontSize(), kit::type::Body - 1);
}

TEST_F(DialogsTest, TheThemePanelListsThemesAndPictureSetsOnItsTwoTabs) {
  // Reached from the pause menu: its tabs fill their own lists (the picture sets' tab once crashed the game).
  OpenPlay({{"key_level", "24"}});
  auto* panel = Push<ThemePanel>(PanelType::Theme);
  ASSERT_NE(panel, nullptr);
  Wait(1.5f);
  EXPECT_FALSE(panel->ThemeComponent.ThemeButtonList.empty());
  EXPECT_TRUE(panel->ThemePage->ActiveInHierarchy());
  {
    // The switch's two words stand apart, each where the knob stands for its page (now the themes, on the left, as
    // on the home's theme page).
    engine::Node& toggle = panel->TitleToggle->GetNode();
    const engine::Rect tiles = engine::ScreenRect(*toggle.FindDeep("tiles"));
    const engine::Rect themes = engine::ScreenRect(*toggle.FindDeep("themes"));
    EXPECT_LE(themes.max.x, tiles.min.x);
    EXPECT_NEAR(engine::ScreenRect(*toggle.FindDeep("knob")).Center().x, themes.Center().x, 3);
  }
  Shot("theme_panel_themes.png");
  // Further down, the themes sold for coins or an advertisement show their button, and it fits on their card.
  for (const auto& entry : panel->ThemeComponent.ThemeButtonList) {
    if (!entry || entry->Index < 9) continue;
    const bool buy = entry->needBuyButton->GetNode().ActiveSelf(), ad = entry->needAdButton->GetNode().ActiveSelf();
    EXPECT_TRUE(buy || ad) << "theme " << entry->Index;
    const engine::Node& shown = (buy ? *entry->needBuyButton : *entry->needAdButton).GetNode();
    EXPECT_LE(shown.LocalRect().Size().x, entry->GetNode().LocalRect().Size().x) << "theme " << entry->Index;
  }
  auto* scroll = panel->ThemePage->Get<engine::ScrollView>();
  ASSERT_NE(scroll, nullptr);
  scroll->SetNormalizedPosition(0.75f);
  Wait(0.5f);
  Shot("theme_panel_sold.png");
  Harness().TapAt(TopLeftCentre(panel->TitleToggle->GetNode()));
  Wait(1.5f);
  EXPECT_TRUE(panel->TilesPage->ActiveInHierarchy());
  EXPECT_FALSE(panel->ThemePage->ActiveInHierarchy());
  EXPECT_FALSE(panel->TilesComponent.TilesButtonList.empty());
  {
    engine::Node& toggle = panel->TitleToggle->GetNode();
    EXPECT_NEAR(engine::ScreenRect(*toggle.FindDeep("knob")).Center().x,
                engine::ScreenRect(*toggle.FindDeep("tiles")).Center().x, 3);
  }
  Shot("theme_panel_tiles.png");
}

// The themes card's switch, opened over the pause page, reads as the home's does: the themes first as the player
// reads, the knob under the page shown.
TEST_F(DialogsTest, TheThemePanelsSwitchReadsFromTheReadingSide) {
  for (const auto& [language, fromRight] : {std::pair{"English", false}, {"Arabic", true}}) {
    SCOPED_TRACE(language);
    OpenPlay({{"key_level", "24"}, {"key_user_language", language}});
    auto* panel = Push<ThemePanel>(PanelType::Theme);
    ASSERT_NE(panel, nullptr);
    Wait(1.5f);
    engine::Node& toggle = panel->TitleToggle->GetNode();
    const auto centre = [&](const char* name) { return engine::ScreenRect(*toggle.FindDeep(name)).Center().x; };
    EXPECT_EQ(centre("themes") > centre("tiles"), fromRight);
    EXPECT_NEAR(centre("knob"), centre("themes"), 3);
    Harness().TapAt(TopLeftCentre(toggle));
    Wait(1.5f);
    ASSERT_TRUE(panel->TilesPage->ActiveInHierarchy());
    EXPECT_NEAR(centre("knob"), centre("tiles"), 3);
    ClearData();
  }
}

TEST_F(DialogsTest, TheConsentMenusLinksOpenTheirPages) {
  for (const char* link : {"0", "1"}) {
    harness::HarnessOptions options;
    options.dataDir = dir_;
    game_ = std::make_unique<harness::GameHarness>(options);
    game_->Start();
    ASSERT_TRUE(Harness().Until("Agree", 3));
    auto* menu = engine::Scenes::Instance().FindObjectOfType<MenuDialog>();
    ASSERT_NE(menu, nullptr);
    engine::Node* words = menu->m_pasueContent->Find("consent_text");
    ASSERT_NE(words, nullptr);
    const auto* label = words->Get<engine::Label>();
    // A point on the link's words.
    const engine::Rect r = engine::ScreenRect(*words);
    std::optional<engine::Vec2> at;
    for (float y = r.min.y; y < r.max.y && !at; y += 4)
      for (float x = r.min.x; x < r.max.x && !at; x += 4)
        if (label->LinkAt({x, y}) == link) at = engine::Vec2{x, y};
    ASSERT_TRUE(at) << "link " << link;
    Harness().TapAt(*at);
    Wait(1);
    auto* page = engine::Scenes::Instance().FindObjectOfType<services::analysis::PrivacyWebPanel>();
    ASSERT_NE(page, nullptr) << "link " << link;
    EXPECT_TRUE(page->GetNode().ActiveInHierarchy());
    EXPECT_FALSE(data::PlayerConfig::IsAgreePrivacy());  // reading the terms is not agreeing to them
    ClearData();
  }
}

TEST_F(DialogsTest, PicturesOfTheDialogs) {
  OpenPlay({{"key_level", "24"}, {"gold", "1240"}});
  auto& panels = shell::UIManager::Instance();
  auto shoot = [&](PanelType type, std::function<void(shell::BasePanel&)> init, const std::string& name,
                   float seconds = 2.5f) {
    panels.Push(type, init ? init : [](shell::BasePanel&) {});
    Wait(seconds);
    EXPECT_GT(Shot(name + ".png"), 20000u) << name;
    panels.PopAll();
    Wait(1);
  };
  shoot(
      PanelType::LevelComplete_B, [](shell::BasePanel& p) { dynamic_cast<LevelCompleteDialogB&>(p).Init(0.8f, [] {}); },
      "level_complete", 3.2f);
  shoot(PanelType::Timeout, [](shell::BasePanel& p) { dynamic_cast<TimeOutDialog&>(p).Init(50); }, "time_out", 1);
  shoot(PanelType::BombTrigger, [](shell::BasePanel& p) { dynamic_cast<BombTriggerDialog&>(p).Init(); }, "bomb", 1);
  shoot(PanelType::Fail_B, {}, "failed");
  shoot(PanelType::UnlimitedTime, {}, "unlimited_time");
  shoot(PanelType::PauseB, {}, "pause");
  shoot(PanelType::SettingB, {}, "settings");
  shoot(PanelType::ScoreGuide, {}, "rating");
  shoot(PanelType::Quit, {}, "quit");
  shoot(PanelType::MapInfo, {}, "map_info");
  shoot(PanelType::ZenMode, {}, "zen_mode");
  shoot(
      PanelType::VictoryDialog_MileStone_UI_Opt_B,
      [](shell::BasePanel& p) { dynamic_cast<VictoryDialogMileStoneUI&>(p).Init(1, 25, 24); }, "victory");
  shoot(
      PanelType::Victory, [](shell::BasePanel& p) { dynamic_cast<VictoryDialog&>(p).Init(1, 25, 24); },
      "victory_plain");
  shoot(
      PanelType::VictoryB, [](shell::BasePanel& p) { dynamic_cast<VictoryDialogB&>(p).Init(1, 25, 24); },
      "victory_multiplier");
  // The other layouts, and the panels that nothing opens.
  shoot(
      PanelType::VictoryDialog_MileStone_UI_Opt,
      [](shell::BasePanel& p) { dynamic_cast<VictoryDialogMileStoneUI&>(p).Init(1, 25, 24); }, "victory_a");
  shoot(
      PanelType::VictoryDialog_C, [](shell::BasePanel& p) { dynamic_cast<VictoryDialogC&>(p).Init(1, 25, 24); },
      "victory_board");
  shoot(
      PanelType::LevelComplete, [](shell::BasePanel& p) { dynamic_cast<LevelCompleteDialog&>(p).Init(0.8f, [] {}); },
      "level_complete_a", 3.2f);
  shoot(PanelType::Pause, {}, "pause_a");
  shoot(PanelType::Pause_new, [](shell::BasePanel& p) { dynamic_cast<NewPauseDialog&>(p).Init(0.426f); }, "pause_new");
  shoot(PanelType::Setting, {}, "settings_a");
  shoot(PanelType::Theme, {}, "theme");
  shoot(PanelType::HelpDialog, {}, "help");
  shoot(PanelType::AdFailed, {}, "ad_failed");
  shoot(PanelType::ReEnterAdLoad, {}, "ad_reenter");
  shoot(PanelType::Fail, [](shell::BasePanel& p) { dynamic_cast<FailDialog&>(p).Init(FailType::Bomb); }, "fail_old");
  shoot(
      PanelType::Incentive, [](shell::BasePanel& p) { dynamic_cast<IncentiveDialog&>(p).Init(FailType::TimeOver); },
      "incentive", 1);
  // The advertisement wait window, waiting and then failed.
  AdLoadDialog* window = AdLoadDialog::GetDlg();
  ASSERT_NE(window, nullptr);
  window->ShowWindow();
  Wait(0.5f);
  EXPECT_GT(Shot("ad_wait.png"), 20000u);
  window->ShowFaild();
  Wait(0.5f);
  EXPECT_GT(Shot("ad_notice.png"), 20000u);
  window->OnOkClick();
  // The loading scene's consent menu, shown on a canvas of its own.
  engine::Node& canvas = kit::CanvasRoot("ConsentCanvas", 50);
  auto* menu =
      engine::Assets::Instance().Instantiate<MenuDialog>(shell::LoadingController::kConsentMenuAddress, &canvas);
  ASSERT_NE(menu, nullptr);
  Harness().Frames(1);
  menu->Show({});
  Wait(2);
  EXPECT_TRUE(menu->IsShowed());
  EXPECT_GT(Shot("consent.png"), 20000u);
}

}  // namespace
}  // namespace dialogs::testing
