// GameInstance: levels and play mode, backgrounds, chapters and their rewards, the daily free offers and the
// starter bundle's day. Stored parts go through PlayerConfig.
#include "data/game_instance.h"

#include <algorithm>
#include <cmath>

#include "base/logging/log_utils.h"
#include "board/tile_save_manager.h"
#include "data/game_asset.h"
#include "data/player_config.h"
#include "data/tables.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/render/text.h"
#include "services/analysis_util.h"
#include "shell/home_controller.h"
#include "shell/theme_switch.h"
#include "sidemodes/activity.h"
#include "sidemodes/daily_puzzle_manager.h"

namespace data {
namespace {

// GameInstance is built when Instance() dereferences this slot; Exists() asks the slot itself and
// so builds nothing.
const engine::RunLocal<GameInstance>& Slot() {
  static engine::RunLocal<GameInstance> instance;
  return instance;
}

// The chapter list getters return references, so without an asset they need an object that
// outlives the call; a temporary vector would leave the caller with a dangling reference.
const std::vector<int32_t> kNoChapters;

// Both helpers read the side mode's own flag at each call, so nothing here has to be reset when
// such a game starts or ends.
bool IsDailyGame() { return sidemodes::DailyPuzzleManager::Instance().IsDailyGame; }
bool IsActivityGame() { return sidemodes::ActivityGame::Instance().IsActivityGame; }

}  // namespace

GameInstance& GameInstance::Instance() { return *Slot(); }
bool GameInstance::Exists() { return Slot().Exists(); }

// The current level starts as the stored highest level, so CurrentLevel() has a value before any
// level has been started.
GameInstance::GameInstance()
    : UserLanguage(PlayerConfig::UserLanguage()),
      CurrentActivityLevel(PlayerConfig::GetActivityLevel()),
      currentLevel_(PlayerConfig::GetLevel()),
      currentBackground_(PlayerConfig::Get(Number::CurrentBackground)) {
  ThemeSwitch = std::make_shared<shell::ThemeSwitch>();
  // Texts break their lines and take their faces by the player's language, and follow it when it changes.
  UserLanguage.Subscribe(lifetime_,
                         [](const Language& language) { engine::SetTextLanguage(std::string(LanguageTag(language))); });
  Init();
  // This is a count taken once while building; Init() does not refresh it.
  AllowTilesCount.Set(int32_t(board::TileSaveManager::Instance().AllowList().size()));
}

void GameInstance::Init() {
  auto& assets = engine::Assets::Instance();
  // Init() may run again to reload the asset, so the address is registered only when it is still
  // unknown.
  if (!assets.Has(GameAsset::kAddress)) GameAsset::Register();
  // The member GameAsset hides the type of the same name here, so the template argument needs the
  // data:: prefix; before `::` the lookup considers no variables and finds the type without it.
  GameAsset = assets.Load<data::GameAsset>(GameAsset::kAddress);
}

// ---- levels ----------------------------------------------------------------------------------------------------

void GameInstance::SetCurrentLevel(int32_t level) {
  // IsGaming is set in every mode, but outside Normal the level is dropped and CurrentLevel()
  // keeps its former value.
  IsGaming = true;
  if (CurrentChallengeMode == ChallengeMode::Normal) SetCurrentNormalLevel(level);
}

void GameInstance::SetCurrentNormalLevel(int32_t level) {
  // The level in play is kept even when the checks below stop its progress from being stored, as
  // they do for a daily game.
  currentLevel_ = level;
  if (CurrentChallengeMode != ChallengeMode::Normal || IsDailyGame()) return;
  // An event game hands its progress to ActivityManager and returns, so its level numbers never
  // raise the stored main level.
  if (IsActivityGame()) {
    sidemodes::ActivityManager::Instance().UpdateActivityLevel(level);
    return;
  }
  // The stored level grows by one a write, whatever the jump.
  if (PlayerConfig::GetLevel() < level) {
    // With 10 stored, a call with 14 makes it 11, while replaying level 7 writes nothing.
    // IsFirstArriveLevel is only ever set here, so a replay leaves it as it was.
    PlayerConfig::AddLevel();
    IsFirstArriveLevel = true;
  }
}

void GameInstance::SetHasFailedRetry(bool failed) {
  // This mark lives in memory and ends with the run, unlike the time-failed mark below, which
  // PlayerConfig keeps.
  hasFailRetry_ = failed;
  base::logging::LogUtils::DiffReduce(failed ? "标记当前关卡失败重玩" : "清除关卡失败重玩标记");
}

bool GameInstance::IsTimeFailedLevel() const { return PlayerConfig::GetLevelTimeFailed(); }

void GameInstance::SetIsTimeFailedLevel(bool failed) {
  PlayerConfig::SetLevelTimeFailed(failed);
  base::logging::LogUtils::GameTunerLog(failed ? "标记当前关卡失败" : "重置关卡失败标记");
}

int32_t GameInstance::NormalMaxLevel() const { return PlayerConfig::GetLevel(); }
int32_t GameInstance::ActivityMaxLevel() const { return PlayerConfig::GetActivityLevel(); }
int32_t GameInstance::ChallengeABTest() const { return PlayerConfig::Get(Number::NewChallengeABTest); }

std::string GameInstance::GetGameMode() const {
  // The event game is tested first and wins if both side mode flags are set.
  if (IsActivityGame()) return "Merry Christmas";
  if (IsDailyGame()) return "daily";
  return "main";
}

int32_t GameInstance::GetChallengeMode() const {
  const int32_t g = PlayerConfig::GetGameDays();
  // The remainder 0 to 7 is halved to 0 to 3 and shifted to 1 to 4, so each number lasts two days:
  // day 5 gives 5 / 2 + 1 = 3, and day 8 is back at 1. The max only matters for a negative day
  // count, whose remainder would be negative.
  return std::max(1, (g % 8) / 2 + 1);
}

// ---- backgrounds -----------------------------------------------------------------------------------------------

void GameInstance::SetCurrentBackground(int32_t index) {
  // Choosing the background already in use must not write, send an event or wake the listeners.
  if (index == currentBackground_) return;
  PlayerConfig::Set(Number::CurrentBackground, index);
  // The stored and the cached value are both changed before the event is raised, so a listener
  // that reads CurrentBackground() sees the new one.
  currentBackground_ = index;
  services::AnalysisUtil::Instance().Send_bg_apply(index);
  OnCurrentBackgroundChange.Raise(index);
}

bool GameInstance::UnlockChapterPlayed() const { return PlayerConfig::Get(Flag::UnlockChapterPlayed); }
void GameInstance::SetUnlockChapterPlayed(bool played) { PlayerConfig::Set(Flag::UnlockChapterPlayed, played); }

// ---- chapters --------------------------------------------------------------------------------------------------

const std::vector<int32_t>& GameInstance::ChapterTargetProgressList() const {
  return GameAsset ? GameAsset->ChapterDatas.ChapterTargetProgressList : kNoChapters;
}
const std::vector<int32_t>& GameInstance::ChapterFinalLevels() const {
  return GameAsset ? GameAsset->ChapterDatas.ChapterFinalLevels : kNoChapters;
}

// Finds the zero-based chapter holding the highest stored level, from an ascending list of each
// chapter's last level. With last levels 10, 25 and 45, level 10 gives 0, level 11 gives 1 and
// level 26 gives 2. An empty list gives 0.
int32_t GameInstance::CurrentChapter() const {
  const auto& f = ChapterFinalLevels();
  const int32_t m = NormalMaxLevel();
  if (f.empty() || f[0] >= m) return 0;
  for (size_t c = 1; c < f.size(); ++c)
    if (f[c - 1] < m && f[c] >= m) return int32_t(c);
  // Beyond the last final level the player stays in the last chapter: level 46 in the example
  // still gives 2.
  return int32_t(f.size()) - 1;
}

bool GameInstance::IsFinalLevel() const {
  const auto& f = ChapterFinalLevels();
  // The stored level is the one to play next, so the one before it is looked up: a stored 11
  // matches a chapter ending at 10.
  return std::find(f.begin(), f.end(), NormalMaxLevel() - 1) != f.end();
}

bool GameInstance::CheckMapAmount() const {
  const auto& f = ChapterFinalLevels();
  // With last levels 10, 25 and 45, a stored 26 gives true and 46 gives false, as no chapter
  // follows. On an empty list IsFinalLevel() is already false, so back() is not reached.
  return IsFinalLevel() && (f.empty() || NormalMaxLevel() != f.back() + 1);
}

bool GameInstance::IsFirstLevel() const {
  const int32_t chapter = CurrentChapter();
  const int32_t m = NormalMaxLevel();
  if (chapter <= 0) return m == 1;
  // The index is in range because CurrentChapter() stays below the list's size. Past the last
  // chapter the result is false, since the stored level is then far beyond that chapter's first
  // one.
  return m == ChapterFinalLevels()[size_t(chapter) - 1] + 1;
}

bool GameInstance::ChapterIsUnLocked(int32_t chapter) const {
  if (chapter <= 0) return true;
  const auto& f = ChapterFinalLevels();
  // Chapter n is judged by the last level of chapter n - 1, so a chapter number equal to the
  // list's size is still accepted.
  if (size_t(chapter) > f.size()) return false;
  return f[size_t(chapter) - 1] + 1 < NormalMaxLevel();
}

// Sums the stars of the finished levels into ChapterStars, which GetChapterProgress() reads; until
// this has run, progress reads as 0. With last levels 10 and 25 and a stored level of 14, chapter
// 0 sums levels 1 to 10 and chapter 1 sums 11 to 13.
void GameInstance::UpdateChapterStar() {
  auto* home = shell::HomeController::Instance();  // the best stars of each level are the home screen's
  const auto& f = ChapterFinalLevels();
  const int32_t m = NormalMaxLevel();
  for (size_t c = 0; c < f.size(); ++c) {
    const int32_t first = c == 0 ? 1 : f[c - 1] + 1;
    if (c > 0 && m < f[c - 1]) continue;  // not reached: its entry stays as it was
    // The highest stored level is not finished yet, so the sum stops one before it. When that
    // level is the previous chapter's last one, `last` falls below `first` and the sum is 0.
    const int32_t last = f[c] >= m ? m - 1 : f[c];
    int32_t sum = 0;
    // Without a home screen each level adds 0, and the entries of reached chapters are still
    // overwritten.
    for (int32_t level = first; level <= last; ++level) sum += home ? home->GetStarCountByLevel(level) : 0;
    ChapterStars[int32_t(c)] = sum;
  }
}

int32_t GameInstance::GetChapterProgress(int32_t chapter) const {
  auto it = ChapterStars.find(chapter);
  return it == ChapterStars.end() ? 0 : it->second;
}

// Grants at most one background a call, so a caller wanting all that are due must repeat it until
// the first member is false; the second is then -1. `ignoreFirst` holds back only the chapter
// rewards, and only on a chapter's first level; the free backgrounds are granted regardless.
std::pair<bool, int32_t> GameInstance::CheckChapterReward(bool ignoreFirst) {
  for (int32_t background : FreeBackground)
    if (TryGetChapterReward(background)) return {true, background};
  if (!(ignoreFirst && IsFirstLevel()) && GameAsset) {
    const auto& rewards = GameAsset->ChapterDatas.RewardBackgroundList;
    // The chapter index equals the number of chapters completed before it: in chapter 2, rewards 0
    // and 1 are due. The list may be shorter than the chapters, hence the min.
    const size_t reached = std::min(size_t(std::max(0, CurrentChapter())), rewards.size());
    for (size_t i = 0; i < reached; ++i)
      if (TryGetChapterReward(rewards[i])) return {true, rewards[i]};
  }
  return {false, -1};
}

// This is a grant and not a query: true means the background was added just now, false that it was
// owned before.
bool GameInstance::TryGetChapterReward(int32_t background) {
  if (PlayerConfig::HaveBackground(background)) return false;
  PlayerConfig::AddBackground(background);
  return true;
}

// ---- picture sets and the asset's lists ------------------------------------------------------------------------

int32_t GameInstance::TileMaxStyle() const { return GameAsset ? int32_t(GameAsset->TileDatasList.size()) : 0; }

// The ids are simply the positions in the asset's list, 0 to size - 1; without an asset the result
// is empty, and so is AllowStyles().
std::vector<int32_t> GameInstance::AllTilesIndex() const {
  std::vector<int32_t> all(size_t(std::max(0, TileMaxStyle())));
  for (size_t i = 0; i < all.size(); ++i) all[i] = int32_t(i);
  return all;
}

std::vector<int32_t> GameInstance::AllowStyles() const {
  std::vector<int32_t> allowed;
  for (int32_t id : AllTilesIndex())
    if (!PlayerConfig::TilesIsLocked(id)) allowed.push_back(id);
  return allowed;
}

std::span<const DrawData> GameInstance::HappyDrawItemDatas() const {
  return GameAsset ? GameAsset->DrawDatasB.Datas() : std::span<const DrawData>();
}
std::span<const dialogs::ItemData> GameInstance::DailyBonusItemDatas() const {
  return GameAsset ? GameAsset->DailyBoundsDatasB.Datas() : std::span<const dialogs::ItemData>();
}

// ---- free offers -----------------------------------------------------------------------------------------------

bool GameInstance::HaveFreeGold() const { return PlayerConfig::HasAdTimes(RewardType::FreeGold); }
bool GameInstance::HaveShopFreeGold() const { return PlayerConfig::HasAdTimes(RewardType::ShopFreeGold); }
bool GameInstance::FreeShopFreeGold() const {
  // The comparison is strict: with a maximum of 3, a remaining count of 4 makes the claim free and
  // 3 does not.
  return PlayerConfig::GetAdTimes(RewardType::ShopFreeGold) > PlayerConfig::GetAdMax(RewardType::ShopFreeGold);
}
// The draw counts the other way round from the gold offers: it is free while no times are
// recorded, and TriggerFreeDraw() adds one where they take one away.
bool GameInstance::HaveFreeDraw() const { return !PlayerConfig::HasAdTimes(RewardType::FreeDraw); }

void GameInstance::TriggerFreeGold(const void* sender) {
  // The count changes before the event is raised, so the flag sent tells what is left after this
  // claim. The other two triggers keep the same order.
  PlayerConfig::AdTimesDecrease(RewardType::FreeGold);
  OnFreeGoldEvent.Raise(sender, HaveFreeGold());
}
void GameInstance::TriggerShopFreeGold(const void* sender) {
  PlayerConfig::AdTimesDecrease(RewardType::ShopFreeGold);
  OnShopFreeGoldEvent.Raise(sender, HaveShopFreeGold());
}
void GameInstance::TriggerFreeDraw(const void* sender) {
  PlayerConfig::AdTimesAdd(RewardType::FreeDraw);
  OnFreeDrawEvent.Raise(sender, HaveFreeDraw());
}

bool GameInstance::NeedScoreGuide() const {
  if (PlayerConfig::Get(Flag::ScoreGuideCompleted) || IsDailyGame() || !IsNormalMode()) return false;
  // This value stands when the table has no such row or throws while loading; the guide is then
  // due exactly at level 31.
  int32_t threshold = 30;
  try {
    if (const auto* row = CsvFunctionOpenMgr::Ins().GetModel("8")) threshold = row->threshold;
  } catch (const std::exception& e) {
    engine::LogError("GameInstance", "function-open table: {}", e.what());
  }
  return currentLevel_ == threshold + 1;
}

// ---- the starter bundle's day ----------------------------------------------------------------------------------

namespace {
int64_t LocalSeconds(std::chrono::system_clock::time_point t) {
  // The offset is asked for the moment `t` itself, not for now, so a time on the other side of a
  // clock change converts with its own offset.
  const auto offset = engine::Application::Current().Wall().UtcOffsetSeconds(t);
  return std::chrono::floor<std::chrono::seconds>(t).time_since_epoch().count() + offset;
}
}  // namespace

// Returns nothing despite its name: it logs the local time and stores it for isSameDay().
void GameInstance::ConvertDateTimeToLong(std::chrono::system_clock::time_point time) {
  const int64_t seconds = LocalSeconds(time);
  // The seconds already include the local offset, so treating them as system time splits them into
  // the local date and clock without a further conversion.
  const std::chrono::sys_seconds local{std::chrono::seconds(seconds)};
  const auto day = std::chrono::floor<std::chrono::days>(local);
  const Date date{day};
  const std::chrono::hh_mm_ss clock{local - day};
  engine::LogInfo("GameInstance", "记录本次购买时间:{:02}/{:02}/{:04} {:02}:{:02}:{:02}", unsigned(date.month()),
                  unsigned(date.day()), int(date.year()), clock.hours().count(), clock.minutes().count(),
                  clock.seconds().count());
  // A float holds 24 significant bits, so around 1.7 billion seconds neighbouring values lie 128
  // apart, and what is read back can differ from `seconds` by up to 64.
  PlayerConfig::SetStarterBundleBoughtTime(float(seconds));
}

bool GameInstance::isSameDay() const {
  const float stored = PlayerConfig::StarterBundleBoughtTime();
  // Truncated toward zero; a value outside the range of days is no day at all.
  const double truncated = std::isfinite(stored) ? std::trunc(double(stored)) : 0.0;
  // Converting a double beyond the range of int64_t is undefined, so the size is checked first.
  // Unusable values become 0, which is 1 January 1970 and so never matches today.
  const int64_t seconds = std::abs(truncated) < 9.0e15 ? int64_t(truncated) : 0;
  // The stored seconds are local already; adding the offset again would shift the day.
  const Date bought{std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds(std::chrono::seconds(seconds)))};
  const bool same = bought == Today();
  engine::LogInfo("GameInstance", "{}", same ? "今天已购买" : "今天未购买");
  return same;
}

}  // namespace data
