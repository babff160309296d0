// The chapter map of map.h.
#include "shell/map.h"

#include <fmt/format.h>

#include <algorithm>

#include "data/game_instance.h"
#include "data/localisation.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/home_controller.h"
#include "shell/load_module.h"
#include "shell/scene_controller.h"

namespace shell {

namespace {
// Shows the player's chapter progress, kept in data::GameInstance, as a scrollable row of islands
// and starts levels from it. Map::Awake numbers the islands by their place in the list, and that
// index serves as the chapter number in every lookup. Map::OnStart must give the flags their
// targets before Map::Init has the islands fill them. A tap on an island fills the level list, and
// a tap on an unlocked level there stores the choice and changes scene. An unlock goes from
// Map::PlayIslandUnlock through Island::Unlock to the animation's end event, and the ChapterUnlock
// status refuses island taps meanwhile.
data::GameInstance& Game() { return data::GameInstance::Instance(); }
AudioController* Audio() { return Game().CurrentAudioController.Alive(); }

// The previous chapter's final level (0 for chapter 0).
int32_t PreviousFinal(int32_t chapter) {
  // With finals of 15, 30 and 45, chapter 2 gives 30, so its levels begin at 31. A chapter past
  // the list is held to the last entry, 45.
  const auto& finals = Game().ChapterFinalLevels();
  if (chapter <= 0 || finals.empty()) return 0;
  return finals[std::min(static_cast<size_t>(chapter - 1), finals.size() - 1)];
}

bool Busy() {
  const auto status = Game().GameStatus;
  return data::GameStatusExtension::Exist(status, data::GameStatus::ChapterReward) ||
         data::GameStatusExtension::Exist(status, data::GameStatus::ChapterUnlock);
}
}  // namespace

// --- Flag ----------------------------------------------------------------------------------------------------------

void Flag::Awake() {
  if (!animator) animator = GetNode().Get<engine::Animator>();
  // The image asks State() at each Check(), so progressInt has to be up to date before Check() is
  // called.
  stateImage.CheckState = [this] { return State(); };
}

int32_t Flag::State() const {
  // Tested before the target, so a flag without stars is in state 0 even when its target is 0.
  // With a target of 45, 1 to 44 give state 1 and 45 gives state 2.
  if (progressInt <= 0) return 0;
  if (progressInt >= TargetProgress) return 2;
  return 1;
}

void Flag::SetProgress(int32_t value) {
  if (value >= TargetProgress) {
    // Raised on each call that reaches the target, not just the first, and before progressInt
    // changes, so a handler that reads Progress() still gets the old value. A value of 50 against
    // 45 ends as "45/45".
    onComplete.Raise();
    value = TargetProgress;
  }
  progressInt = value;
  if (progressText) progressText->SetText(fmt::format("{}/{}", value, TargetProgress));
  stateImage.Check();
  PlayJump(State() == 1);
}

void Flag::PlayJump(bool jump) {
  if (animator) animator->SetBool("jump", jump);
  // The still image is hidden only when FlagOther is there to take its place; without it the image
  // stays during the jump.
  if (stateImage.targetImage) stateImage.targetImage->SetEnabled(!jump || !FlagOther);
  if (FlagOther) FlagOther->SetActive(jump);
}

// Unlike SetProgress, this can make a flag with no stars jump, which is how OnUnlock marks a
// chapter just opened.
void Flag::TryPlayJump(bool jump) {
  if (progressInt >= TargetProgress) return;
  PlayJump(jump);
}

// --- Island --------------------------------------------------------------------------------------------------------

void Island::Awake() {
  if (!IslandButton) IslandButton = GetNode().Get<engine::Button>();
  if (!MyRect) MyRect = &GetNode();
  if (!Animator) Animator = GetNode().Get<engine::Animator>();
  if (titleText) titleText->SetText(data::MultilingualExtension::ToMultilingual(title));
}

// Does nothing until Map::Init has made the first call, since the index and the flag's target are
// not set before that. Later enables refresh the island.
void Island::OnEnable() {
  if (Inited) Init();
}

void Island::Init() {
  Inited = true;
  auto& game = Game();
  // The newest chapter has its first level reached but not passed. If the previous chapter ended
  // at 15, this holds at a highest level of 16, once the unlock has been played.
  const bool newestPlayed =
      Index > 0 && game.NormalMaxLevel() == PreviousFinal(Index) + 1 && game.UnlockChapterPlayed();
  // An unlock under way plays to its end (and its end event); "unlocked" would skip it.
  if ((game.ChapterIsUnLocked(Index) || newestPlayed) && Animator && !OnUnlockAction) Animator->SetTrigger("unlocked");
  if (flag) flag->SetProgress(std::max(game.GetChapterProgress(Index), 0));
}

// Returns without calling or keeping the action for chapter 0, or when the highest level is not
// this chapter's first.
void Island::Unlock(std::function<void()> action) {
  if (Index == 0) return;
  auto& game = Game();
  if (game.NormalMaxLevel() != PreviousFinal(Index) + 1) return;
  // Stored before the trigger, because Init takes a stored action as the sign of an unlock under
  // way.
  OnUnlockAction = std::move(action);
  if (Animator) Animator->SetTrigger(UnlockAnimationId);
  // Marked at the start of the animation, not its end, so a second PlayIslandUnlock is refused
  // while the first still runs.
  game.SetUnlockChapterPlayed(true);
  if (!Animator) OnUnlock();  // nothing to wait for
}

void Island::OnUnlock() {
  // The member is emptied before the action runs, so an Init called from inside the action no
  // longer sees an unlock under way. ChapterUnlock is still set at that point and is removed only
  // below.
  if (auto action = std::exchange(OnUnlockAction, nullptr)) action();
  if (flag) flag->TryPlayJump(true);
  auto& game = Game();
  game.GameStatus = data::GameStatusExtension::Remove(game.GameStatus, data::GameStatus::ChapterUnlock);
}

// --- LevelButton ---------------------------------------------------------------------------------------------------

void LevelButton::Awake() {
  if (!Button) Button = GetNode().Get<engine::Button>();
  levelIcon.CheckCondition = [this] { return IsUnLocked(); };
  if (Button) Button->OnClick.Add(this, &LevelButton::OnLevelButtonClick);
}

// The highest level reached counts as unlocked itself: at 16, level 16 can be played and 17
// cannot.
bool LevelButton::IsUnLocked() const { return Game().NormalMaxLevel() >= levelInt; }

void LevelButton::SetLevel(int32_t level) {
  levelInt = level;
  if (levelText) levelText->SetText(std::to_string(level));
}

void LevelButton::Init(int32_t startLevel, int32_t level, int32_t progress) {
  // Must come first, as the icon's condition reads levelInt. A startLevel of 15 and level 2 make
  // level 17, which shows "X" while the highest level is 16.
  SetLevel(startLevel + level);
  if (!levelIcon.Check() && levelText) levelText->SetText("X");
  for (size_t i = 0; i < stars.size(); ++i)
    if (stars[i]) stars[i]->SetEnabled(static_cast<int32_t>(i) < progress);
}

void LevelButton::OnLevelButtonClick() {
  if (auto* audio = Audio()) audio->PlayDialogClick();
  // Sent before the lock is tested, so taps on locked levels are reported too.
  services::AnalysisUtil::Instance().Send_levelchoice_from_level_page(levelInt);
  if (!IsUnLocked()) return;
  auto& game = Game();
  game.LastGameFromScene = data::GameInstance::GameFromScene::Map;
  game.CurrentChallengeMode = data::ChallengeMode::Normal;
  game.SetCurrentLevel(levelInt);
  SceneController::Instance().ToGame(false);
}

// --- ChapterInfo ---------------------------------------------------------------------------------------------------

std::string ChapterInfo::Title() const { return TitleText ? TitleText->Text() : std::string(); }

// Takes the untranslated title, whereas Title() returns the text on display.
void ChapterInfo::SetTitle(const std::string& title) {
  if (TitleText) TitleText->SetText(data::MultilingualExtension::ToMultilingual(title));
}

void ChapterInfo::Init(Island& island) {
  GetNode().SetActive(true);
  GetNode().SetAsLastSibling();
  const int32_t start = PreviousFinal(island.Index);
  SetTitle(island.title);
  // Hides the whole pool first, so a chapter with fewer levels shows no buttons left from a longer
  // one.
  for (auto& button : levelButtonPool)
    if (button) button->GetNode().SetActive(false);
  if (!island.flag) return;
  // Each level is worth three stars: a target of 45 lists 15 levels.
  const int32_t count = island.flag->TargetProgress / 3;
  const int32_t highest = Game().NormalMaxLevel();
  size_t used = 0;
  for (int32_t k = 1; k <= count; ++k) {
    LevelButton* button = used < levelButtonPool.size() ? levelButtonPool[used].Alive() : nullptr;
    if (!button) {
      button = engine::Assets::Instance().Instantiate<LevelButton>(levelButtonTemplate, levelButtonParent.Alive());
      if (!button) return;
      // A slot whose button has been destroyed is refilled in place; the pool grows only past its
      // end.
      if (used < levelButtonPool.size()) {
        levelButtonPool[used] = button;
      } else {
        levelButtonPool.push_back(button);
      }
    }
    ++used;
    // The highest level is reached but not yet passed, so it and those above it show no stars and
    // the store is not asked. With start 15 and highest 18, only levels 16 and 17 are looked up.
    const int32_t stars = start + k < highest ? LoadingController::GetStarsNyLevel(start + k) : 0;
    button->Init(start, k, stars);
    // Moving each button to the end in turn puts the children in level order, even when reused and
    // new buttons mix.
    button->GetNode().SetAsLastSibling();
    button->GetNode().SetActive(true);
  }
}

void ChapterInfo::Close() {
  if (auto* audio = Audio()) audio->PlayDialogClick();
  GetNode().SetActive(false);
  // Undoes the false that ShowChapterInfo sets when it opens the list.
  Game().CanBackMap = true;
}

// --- Map -----------------------------------------------------------------------------------------------------------

void Map::Awake() {
  if (!Animator) Animator = GetNode().Get<engine::Animator>();
  if (!CanvasGroup) CanvasGroup = GetNode().Get<engine::CanvasGroup>();
  for (size_t i = 0; i < islands.size(); ++i) {
    Island* island = islands[i].Alive();
    if (!island) continue;
    // An empty slot is skipped but still uses up its number, so the islands after it keep their
    // chapters.
    island->Index = static_cast<int32_t>(i);
    island->PreviousIsland = i > 0 ? islands[i - 1] : engine::Ref<Island>();
    island->NextIsland = i + 1 < islands.size() ? islands[i + 1] : engine::Ref<Island>();
  }
  if (chapterInfo) chapterInfo->GetNode().SetActive(false);
}

void Map::OnStart() {
  const auto& targets = Game().ChapterTargetProgressList();
  for (size_t i = 0; i < islands.size(); ++i) {
    Island* island = islands[i].Alive();
    if (!island) continue;
    if (island->flag) {
      if (i < targets.size()) {
        island->flag->TargetProgress = targets[i];
      } else {
        engine::LogWarning("Map", "读取关卡数据有误 -- 请检查");
        island->flag->TargetProgress = 45;
      }
    }
    if (island->IslandButton)
      island->IslandButton->OnClick.Add(this, [this, ref = engine::Ref<Island>(island)] {
        if (ref) ShowChapterInfo(*ref);
      });
  }
  Init();
}

void Map::Init() {
  // Comes before the islands are filled, because they read the chapter progress from the same game
  // state.
  Game().UpdateChapterStar();
  for (auto& island : islands)
    if (island) island->Init();
  Redirect();
  // Filling the islands sets every unfinished flag with stars jumping; the current chapter's is
  // stilled again here.
  if (Island* last = LastIsland(); last && last->flag) last->flag->TryPlayJump(false);
}

Island* Map::LastIsland() const {
  // A chapter outside the list falls back to the last island, and an empty list gives null.
  const int32_t chapter = Game().CurrentChapter();
  if (chapter < 0 || static_cast<size_t>(chapter) >= islands.size())
    return islands.empty() ? nullptr : islands.back().Alive();
  return islands[static_cast<size_t>(chapter)].Alive();
}

void Map::Redirect() {
  Island* last = LastIsland();
  if (!last || !mapScrollRect) return;
  Redirect(*mapScrollRect, last->MyRect ? *last->MyRect : last->GetNode());
}

// The target has to be a direct child of the content, since its place is taken in its parent's
// space and compared with the content's own rectangle.
void Map::Redirect(engine::ScrollView& scroll, engine::Node& target) {
  engine::Node* content = scroll.content.Alive();
  if (!content) return;
  // The rectangles as laid out: a stretched viewport's own size field holds only what it adds to its anchors.
  const engine::Rect area = content->LocalRect();
  const engine::Vec2 view = scroll.GetNode().LocalRect().Size();
  // The target's place relative to the content's centre, on the scrolling axis.
  const engine::Vec2 at = target.LocalToParent().Apply({0, 0}) - area.Center();
  if (scroll.vertical) {
    // Half the distance the content can travel, with the viewport converted to the content's
    // unscaled units. For a content 3000 high, a view of 1000 and scale 1, hh is 1000; a target
    // 500 above the centre gives t = 0.75 and position 0.25.
    const float hh = (area.Size().y - view.y / content->scale.y) / 2;
    // Content that fits in the view has nowhere to scroll, and a zero here would divide by zero
    // below.
    if (hh <= 0) return;
    // The content starts at the top: position 0 shows its top, 1 its bottom.
    const float t = std::clamp((at.y + hh) / (2 * hh), 0.f, 1.f);
    scroll.SetNormalizedPosition(1 - t);
  } else {
    const float hw = (area.Size().x - view.x / content->scale.x) / 2;
    if (hw <= 0) return;
    // No inversion on this axis: with hw at 1000, a target 500 left of the centre gives 0.25.
    scroll.SetNormalizedPosition(std::clamp((at.x + hw) / (2 * hw), 0.f, 1.f));
  }
}

void Map::ShowMap() {
  GetNode().SetActive(true);
  if (CanvasGroup) CanvasGroup->blocksRaycasts = true;
  if (Animator) Animator->SetTrigger("enter");
}

void Map::HideMap() {
  if (Animator) Animator->SetTrigger("exit");
  // Taps are shut off at once, while the exit animation may still be showing the map.
  if (CanvasGroup) CanvasGroup->blocksRaycasts = false;
  if (Island* last = LastIsland(); last && last->flag) last->flag->TryPlayJump(false);
}

void Map::PlayIslandUnlock(std::function<void()> action) {
  auto& game = Game();
  if (game.UnlockChapterPlayed()) return;
  // Added before Unlock, because an island without an animator calls OnUnlock inside that call,
  // and OnUnlock takes the status off again.
  game.GameStatus = data::GameStatusExtension::Add(game.GameStatus, data::GameStatus::ChapterUnlock);
  Redirect();
  if (Island* last = LastIsland()) {
    last->Unlock(std::move(action));
    // An island that refuses to unlock leaves nothing to wait for.
    if (!last->OnUnlockAction && !game.UnlockChapterPlayed())
      game.GameStatus = data::GameStatusExtension::Remove(game.GameStatus, data::GameStatus::ChapterUnlock);
  } else {
    game.GameStatus = data::GameStatusExtension::Remove(game.GameStatus, data::GameStatus::ChapterUnlock);
  }
}

// Taps are ignored during a chapter reward or unlock. The index is reported from 1, so the first
// island is sent as 1.
void Map::ShowChapterInfo(Island& island) {
  if (Busy()) return;
  Game().CanBackMap = false;
  if (auto* audio = Audio()) audio->PlayDialogPop();
  services::AnalysisUtil::Instance().Send_level_page_pv(island.Index + 1);
  if (chapterInfo) chapterInfo->Init(island);
}

// --- MapRedirect, MapTop -------------------------------------------------------------------------------------------

void MapRedirect::Update() {
  if (!animator) animator = GetNode().Get<engine::Animator>();
  const bool in = animator && animator->CurrentState() == state;
  // The map is looked up once on entering the state and kept; the centring repeats every frame, so
  // it overrides any scrolling while the state lasts.
  if (in && !entered_) map_ = GetNode().Get<Map>();
  entered_ = in;
  if (in)
    if (Map* map = map_.Alive()) map->Redirect();
}

void MapTop::SetStarAmount(int32_t amount) {
  if (starText) starText->SetText(std::to_string(amount));
}

void MapTop::SetFlagAmount(int32_t amount) {
  if (flagText) flagText->SetText(std::to_string(amount));
}

void MapTop::Show() {
  GetNode().SetActive(true);
  if (Animator) Animator->SetTrigger("enter");
  auto* home = HomeController::Instance();
  SetStarAmount(std::max(0, home ? home->GetCurrentStar() : 0));
  auto& game = Game();
  const int32_t chapter = game.CurrentChapter();
  const auto& finals = game.ChapterFinalLevels();
  // The count is normally the number of chapters before the current one, but the last chapter
  // counts itself too. With three chapters, chapter index 1 shows 1 and index 2 shows 3.
  const bool last = !finals.empty() && chapter == static_cast<int32_t>(finals.size()) - 1;
  SetFlagAmount(last ? chapter + 1 : chapter);
}

void MapTop::Hide() {
  if (Animator) Animator->SetTrigger("exit");
}

void MapTop::OnBackClick() {
  if (auto* home = HomeController::Instance()) home->HideMapInfo();
}

}  // namespace shell
