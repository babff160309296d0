// The player's stored state: defaults of a fresh install, the counters, backgrounds and picture sets with their
// holds, the interface language, and the operations that also report to analytics.
#include "data/player_config.h"

#include <cstdlib>

#include "data/data_fixture.h"
#include "data/game_instance.h"
#include "data/local_storage.h"
#include "data/settings_access.h"
#include "shop/consumables.h"

namespace data {
namespace {

// Checks PlayerConfig from two sides at once: through its static calls and through the raw
// settings keys behind them, so a renamed key or a changed stored form fails here even if the
// calls still agree with each other. Tests often write a key directly to stage a state and then
// read it through PlayerConfig. Analytics checks call ListenToAnalytics before the action, and
// ClearLog before a second action that should stay silent. The hold tests look at the same records
// through a LocalStorageUtil, and the language tests steer the process environment.
class PlayerConfigTest : public testing::DataTest {};

TEST_F(PlayerConfigTest, FreshInstallReadsItsDefaultsAndWritesOnlyTheCounters) {
  EXPECT_EQ(PlayerConfig::GetLevel(), 0);
  EXPECT_TRUE(PlayerConfig::IsOpenMusic());
  EXPECT_TRUE(PlayerConfig::IsOpenSound());
  EXPECT_TRUE(PlayerConfig::Get(Flag::VibrateEnable));
  EXPECT_TRUE(PlayerConfig::Get(Flag::NeedInitConfig));
  EXPECT_TRUE(PlayerConfig::Get(Flag::HaveCheckedThemeRedPoint));
  EXPECT_EQ(PlayerConfig::CurrentDays(), -1);
  EXPECT_EQ(PlayerConfig::Get(Number::ChallengeLevel), 1);
  EXPECT_TRUE(PlayerConfig::IsFirstOpen());
  // Reading a default writes nothing back; creating the counters stores every counter key.
  EXPECT_FALSE(settings::HasKey("key_vibrate_enable"));
  EXPECT_FALSE(settings::HasKey("key_level"));
  // The loop runs up to COUNT, so a counter added to the enum before it is checked here without a
  // change to the test.
  for (int c = 0; c < int(Counter::COUNT); ++c)
    EXPECT_TRUE(settings::HasKey(PlayerConfig::KeyOf(Counter(c)))) << PlayerConfig::KeyOf(Counter(c));
  // One of each of these tools is stored from the start, which is why the use test below can spend
  // a rocket and land on 0.
  EXPECT_EQ(settings::GetInt("fun_rocket", 0), 1);
  EXPECT_EQ(settings::GetInt("fun_next", 0), 1);
  EXPECT_EQ(PlayerConfig::FRAG_LIST().size(), 28u);
  EXPECT_EQ(PlayerConfig::FRAG_LIST()[27]->Key(), "spring2022_frag_27");
}

TEST_F(PlayerConfigTest, FlagsAreStoredAsOneAndZero) {
  PlayerConfig::Set(Flag::VibrateEnable, false);
  // The fallback 7 is neither 0 nor 1, so a missing key cannot pass for a stored false.
  EXPECT_EQ(settings::GetInt("key_vibrate_enable", 7), 0);
  EXPECT_FALSE(PlayerConfig::Get(Flag::VibrateEnable));
  settings::SetInt("key_map_guide_is_triggered", 5);  // any non-zero integer reads as true
  EXPECT_TRUE(PlayerConfig::Get(Flag::MapGuideIsTriggered));
  // "local_test" is read through two views.
  PlayerConfig::Set(Number::LocalTestSymbol, 2);
  // The number 2 sits under the key that the flag reads too, and like the 5 above it counts as
  // true because it is not zero.
  EXPECT_TRUE(PlayerConfig::Get(Flag::LocalTestFlag));
}

TEST_F(PlayerConfigTest, ToolCountersLockBelowTheirLevelAndReportEachUse) {
  ListenToAnalytics();
  auto& rocket = PlayerConfig::Count(Counter::FUN_ROCKET);
  // The lock follows the level in Run().LevelCopy; the stored key_level is not touched here. The
  // limit is inclusive: 9 is locked, 10 is open.
  PlayerConfig::Run().LevelCopy = 9;
  EXPECT_TRUE(rocket.IsLocked());
  PlayerConfig::Run().LevelCopy = 10;
  EXPECT_FALSE(rocket.IsLocked());
  EXPECT_FALSE(PlayerConfig::Count(Counter::Gold).IsLocked());

  rocket.UseCount(1);
  // The one rocket of a fresh install is spent, 1 - 1 = 0. The fallback -1 tells a stored 0 from a
  // missing key.
  EXPECT_EQ(settings::GetInt("fun_rocket", -1), 0);
  EXPECT_TRUE(Heard("rocket_click rid="));
  // Without this the event of the successful use would still be in the log and hide whether the
  // second use sent one.
  ClearLog();
  rocket.UseCount(1);  // refused: nothing sent
  EXPECT_FALSE(Heard("rocket_click"));
  // Stock is added first because a use on an empty counter reports nothing, as the rocket has just
  // shown. The event name does not follow the counter's name: FUN_CHANGE reports as
  // gamecloth_click.
  PlayerConfig::Count(Counter::FUN_CHANGE).AddCount(2);
  PlayerConfig::Count(Counter::FUN_CHANGE).UseCount(1);
  EXPECT_TRUE(Heard("gamecloth_click rid="));
}

// Gives direct access to the records that PlayerConfig's grants write, so a test can erase an
// entry behind its back and see which store still answers.
class HoldsTest : public testing::DataTest {
 protected:
  LocalStorageUtil holds;
};

// All three grants reach the hold. Indices 3 and 9 also get a key_have_background_ key, and 9
// shows up in the THEME_9 counter, while 20 has no such key.
TEST_F(HoldsTest, BackgroundsLiveInThreePlacesByIndex) {
  PlayerConfig::AddBackground(9);
  EXPECT_TRUE(PlayerConfig::HaveBackground(9));
  EXPECT_EQ(PlayerConfig::Count(Counter::THEME_9).Count(), 1);
  EXPECT_EQ(settings::GetInt("key_have_background_9", 0), 1);
  EXPECT_TRUE(holds.ThemeInfos().at(9).UnLock);

  PlayerConfig::AddBackground(20);
  EXPECT_FALSE(settings::HasKey("key_have_background_20"));
  EXPECT_TRUE(PlayerConfig::HaveBackground(20));
  holds.ThemeInfos().erase(20);
  EXPECT_FALSE(PlayerConfig::HaveBackground(20));  // answered by the hold alone

  EXPECT_FALSE(PlayerConfig::HaveBackground(3));
  PlayerConfig::AddBackground(3);
  EXPECT_TRUE(PlayerConfig::HaveBackground(3));
  EXPECT_EQ(settings::GetInt("key_have_background_3", 0), 1);
  EXPECT_TRUE(holds.ThemeInfos().at(3).UnLock);
}

TEST_F(HoldsTest, PictureSets32And33HaveKeysOfTheirOwnThatSurviveASecondGrant) {
  PlayerConfig::AddTile(33);
  EXPECT_EQ(settings::GetInt("tile_33", 0), 1);
  EXPECT_TRUE(holds.TileInfos().at(33).UnLock);
  // With the hold emptied, the yes that follows can come only from the stored key tile_33.
  holds.TileInfos().clear();
  EXPECT_TRUE(PlayerConfig::HaveTile(33));
  // The event's final reward grants set 33 through its counter; a second grant counts it to 2.
  PlayerConfig::Count(Counter::TILE_33).AddCount(2);
  EXPECT_EQ(settings::GetInt("tile_33", 0), 2);
  EXPECT_TRUE(PlayerConfig::HaveTile(33));
  // Set 32 answers from the key final_0. A count of 3 owns the set, so ownership does not ask for
  // exactly 1.
  settings::SetInt("final_0", 3);
  EXPECT_TRUE(PlayerConfig::HaveTile(32));

  EXPECT_FALSE(PlayerConfig::HaveTile(5));
  EXPECT_TRUE(holds.TileInfos().count(5));  // asking records the set
  PlayerConfig::AddTile(5);
  EXPECT_TRUE(PlayerConfig::HaveTile(5));
  // Set 5 was granted and is owned, yet it has no key: its ownership lies in the hold, unlike that
  // of sets 32 and 33.
  EXPECT_FALSE(settings::HasKey("tile_5"));
}

TEST_F(PlayerConfigTest, PictureSetStatusAndTheCountInPlay) {
  auto& allowed = GameInstance::Instance().AllowTilesCount;
  // Later values are compared with this one, so the test does not depend on how many sets are in
  // play at launch.
  const int32_t before = allowed.Value();
  EXPECT_TRUE(PlayerConfig::IsTileDefault(5));
  PlayerConfig::UnLockTiles(5);
  PlayerConfig::UnLockTiles(5);
  // The count moves with each call and not with each change of status: two unlocks of set 5 add 2.
  EXPECT_EQ(allowed.Value(), before + 2);
  EXPECT_TRUE(PlayerConfig::IsTilesUnLocked(5));
  EXPECT_EQ(settings::GetInt("key_tiles_status_5", 0), 1);
  PlayerConfig::LockTiles(6);
  // Default is a state of its own beside locked and unlocked, and a set leaves it as soon as a
  // status is stored.
  EXPECT_FALSE(PlayerConfig::IsTileDefault(6));
  EXPECT_TRUE(PlayerConfig::TilesIsLocked(6));
  // Locking set 6 takes one away: before + 2 - 1.
  EXPECT_EQ(allowed.Value(), before + 1);
  PlayerConfig::AddTiles(7);
  // AddTiles leaves set 7 unlocked as UnLockTiles would, but the count stays where it was.
  EXPECT_EQ(allowed.Value(), before + 1);
  EXPECT_TRUE(PlayerConfig::IsTilesUnLocked(7));
}

TEST_F(PlayerConfigTest, MilestoneUnlockIsSentOnceFromLevel13) {
  ListenToAnalytics();
  // Writing the key directly stages the level without the user property that AddLevel would send.
  settings::SetInt("key_level", 12);
  PlayerConfig::MileStoneUnlockCheck(40);
  // The flag must stay unset below the level, since a set flag is what keeps later checks silent
  // and would swallow the report due at 13.
  EXPECT_FALSE(PlayerConfig::Get(Flag::MileStoneUnlockFlag));
  EXPECT_FALSE(Heard("milestone_unlock"));
  settings::SetInt("key_level", 13);
  PlayerConfig::MileStoneUnlockCheck(40);
  // In the event, user_star is the argument 40 and rid is the stored level 13.
  EXPECT_TRUE(Heard("milestone_unlock user_star=40 stage=0 rid=13"));
  EXPECT_TRUE(PlayerConfig::Get(Flag::MileStoneUnlockFlag));
  ClearLog();
  PlayerConfig::MileStoneUnlockCheck(40);
  EXPECT_FALSE(Heard("milestone_unlock"));
}

TEST_F(PlayerConfigTest, FinalRewardIsRewrittenAtEveryRead) {
  for (auto* fragment : PlayerConfig::FRAG_LIST()) fragment->SetCount(1);
  // This read has a side effect: it works out the answer from the fragments and stores it, so the
  // key is a copy of the last answer and not its source.
  EXPECT_TRUE(PlayerConfig::HasGetFinalReward());
  EXPECT_EQ(settings::GetInt("spring2022_key_get_final", 0), 1);
  // One empty fragment out of 28 is enough for a no, and the stored 1 is overwritten with 0.
  PlayerConfig::FRAG_LIST()[13]->SetCount(0);
  EXPECT_FALSE(PlayerConfig::HasGetFinalReward());
  EXPECT_EQ(settings::GetInt("spring2022_key_get_final", 1), 0);
  // The second form goes by the box counter, with its limit at 1400: 1399 is too few, 1399 + 1 is
  // enough. The fragment emptied above does not hold it back.
  PlayerConfig::Count(Counter::ALL_ACTIVITYBOX).SetCount(1399);
  EXPECT_FALSE(PlayerConfig::HasGetFinalReward_B());
  PlayerConfig::Count(Counter::ALL_ACTIVITYBOX).AddCount(1);
  EXPECT_TRUE(PlayerConfig::HasGetFinalReward_B());
}

TEST_F(PlayerConfigTest, AdRemovalReportsOnlyAChange) {
  ListenToAnalytics();
  // Ads count as not removed on a fresh install, so storing false changes nothing and sends
  // nothing.
  PlayerConfig::SetAdRemoved(false);
  EXPECT_FALSE(Heard("removeAds"));
  PlayerConfig::SetAdRemoved(true);
  EXPECT_TRUE(Heard("property removeAds=True"));
  EXPECT_TRUE(PlayerConfig::AdRemoved());
  ClearLog();
  PlayerConfig::SetAdRemoved(true);
  EXPECT_FALSE(Heard("removeAds"));
}

TEST_F(PlayerConfigTest, LevelsRiseByOneAndSetTheUserProperty) {
  ListenToAnalytics();
  PlayerConfig::AddLevel();
  PlayerConfig::AddLevel();
  EXPECT_EQ(PlayerConfig::GetLevel(), 2);
  EXPECT_TRUE(Heard("property game_max_level=2"));
  PlayerConfig::AddTotalReviveCount();
  EXPECT_EQ(PlayerConfig::GetTotalReviveCount(), 1);
  EXPECT_TRUE(Logged("Game", "[GameTuner]复活总计数更新为 1"));
  // The call flips the setting and returns the new state: music starts on, so it gives false. The
  // right side of && runs after the flip and so reads the changed value.
  EXPECT_TRUE(PlayerConfig::ChangeMuisc() == false && !PlayerConfig::IsOpenMusic());
  EXPECT_EQ(settings::GetInt("key_music", 1), 0);
}

TEST_F(PlayerConfigTest, FirstOpeningStoresTodayTwice) {
  // A fixed day makes the stored text exact: month first, then day and year, with the time at
  // midnight.
  SetDay(2026, 7, 4);
  PlayerConfig::SetFirstOpened();
  EXPECT_FALSE(PlayerConfig::IsFirstOpen());
  EXPECT_EQ(settings::GetString("key_first_open_day"), "07/04/2026 00:00:00");
  EXPECT_EQ(settings::GetString("key_last_reset_challenge_day"), "07/04/2026 00:00:00");
}

TEST_F(PlayerConfigTest, ZenModeIsStoredAndReported) {
  ListenToAnalytics();
  PlayerConfig::SetZenMode(true);
  EXPECT_TRUE(PlayerConfig::IsZenMode());
  EXPECT_TRUE(Heard("easy_mode_switch status=1"));
  settings::SetInt("key_zen_mode", 2);  // only 1 counts as on
  // The flags above take any non-zero number as true; this key does not follow that rule.
  EXPECT_FALSE(PlayerConfig::IsZenMode());
}

// The interface language: the stored choice, else the desktop's locale asked again at every read.
class LanguageTest : public testing::DataTest {
 protected:
  // In POSIX both LC_ALL and LC_MESSAGES outrank LANG, so they are removed first; otherwise the
  // machine's own settings could win over the value under test.
  void SetLocale(const char* value) {
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", value, 1);
  }
  // The environment belongs to the whole process and outlives the fixture, so LANG goes back to
  // its old value, or is removed again if it was not set.
  ~LanguageTest() override {
    if (saved_)
      ::setenv("LANG", saved_->c_str(), 1);
    else
      ::unsetenv("LANG");
  }
  // Copied into a string before a test changes LANG, because a pointer from getenv may no longer
  // be valid after setenv. The empty optional keeps "not set" apart from "set to an empty text".
  std::optional<std::string> saved_ =
      std::getenv("LANG") ? std::optional<std::string>(std::getenv("LANG")) : std::nullopt;
};

TEST_F(LanguageTest, UnchosenLanguageFollowsTheDesktopAndIsNotStored) {
  SetLocale("pt_BR.UTF-8");
  EXPECT_EQ(PlayerConfig::UserLanguage(), Language::Portuguese);
  SetLocale("zh_TW.UTF-8");
  EXPECT_EQ(PlayerConfig::UserLanguage(), Language::ChineseTraditional);
  SetLocale("zh_CN.UTF-8");  // not among the 18
  EXPECT_EQ(PlayerConfig::UserLanguage(), Language::English);
  EXPECT_TRUE(Logged("PlayerConfig", " systemLanguage is(in) :zh_CN.UTF-8"));
  // After three reads the key is still missing, so the language keeps following the desktop until
  // the player chooses one.
  EXPECT_FALSE(settings::HasKey("key_user_language"));

  // A blank choice counts as no choice, so the German locale answers.
  settings::SetString("key_user_language", "  ");
  SetLocale("de_DE");
  EXPECT_EQ(PlayerConfig::UserLanguage(), Language::German);
  PlayerConfig::SetUserLanguage(Language::Japanese);
  EXPECT_EQ(settings::GetString("key_user_language"), "Japanese");
  EXPECT_EQ(PlayerConfig::UserLanguage(), Language::Japanese);
  // A stored name that cannot be parsed leads to English and not to the locale: LANG is still
  // de_DE here.
  settings::SetString("key_user_language", "Klingon");
  EXPECT_EQ(PlayerConfig::UserLanguage(), Language::English);
}

TEST(LanguageNames, LocalesMapToTheirLanguage) {
  // The cases cover a bare language, a region, a codeset after the dot, a modifier after @ and a
  // hyphen in place of the underscore. Texts that name no language give nullopt, which leaves the
  // choice of a fallback to the caller.
  const std::pair<const char*, std::optional<Language>> cases[] = {
      {"en_US.UTF-8", Language::English},
      {"es", Language::Spanish},
      {"id_ID", Language::Indonesian},
      {"ru_RU.KOI8-R", Language::Russian},
      {"vi_VN", Language::Vietnamese},
      {"fr_CA@euro", Language::French},
      {"th_TH", Language::Thai},
      {"ja_JP", Language::Japanese},
      {"ko_KR", Language::Korean},
      {"tr_TR", Language::Turkish},
      {"uk_UA", Language::Ukrainian},
      {"ar_EG", Language::Arabic},
      {"nl_BE", Language::Dutch},
      {"ms_MY", Language::Malay},
      {"it_IT", Language::Italian},
      {"zh_HK", Language::ChineseTraditional},
      {"zh-Hant", Language::ChineseTraditional},
      {"C", std::nullopt},
      {"POSIX", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [locale, want] : cases) EXPECT_EQ(LanguageOfLocale(locale), want) << locale;
  // The name is what gets stored, so each one must parse back to its own language or a saved
  // choice would be lost.
  for (Language language : AllLanguages()) EXPECT_EQ(ParseLanguage(LanguageName(language)), language);
  // Parsing is strict: case matters, and a number is not taken as an enum value.
  EXPECT_EQ(ParseLanguage("english"), std::nullopt);
  EXPECT_EQ(ParseLanguage("13"), std::nullopt);
}

}  // namespace
}  // namespace data
