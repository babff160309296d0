/*
 * Drives the bar above the board: title, clock, star progress with its indicators, and the time
 * bar that drains. The layouts move the title, progress and pause nodes to one of two sets of
 * anchors, then choose the clock and icons to show. Clock access goes through ClockParts, which
 * makes the clock view on first use; GameTopNew supplies parts of its own. Progress values reach
 * UpdateProgress, which fills the bar and lights the indicators whose marks are reached, until
 * Reset hides them. The draining bar's animations are kept in barTweens_ and timeColorSequence,
 * and UpdateTime kills running ones before it starts over.
 */
#include "play/game_top.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/logging/log_utils.h"
#include "board/game_time.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "dialogs/unlimited_time.h"
#include "dialogs/victory_dialogs.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "experiments/experiment_switches.h"
#include "play/sounds.h"

namespace play {

namespace {
// The marks are the victory dialog's own, so both places light a star at the same progress. The
// code below expects them in ascending order.
constexpr auto& kStarTarget = dialogs::VictoryDialog::StarTarget;

void SetActive(const engine::Ref<engine::Node>& node, bool active) {
  if (node) node->SetActive(active);
}

// Puts `node` where `anchor` is, in the parent's space of `node`.
void MoveTo(const engine::Ref<engine::Node>& node, const engine::Ref<engine::Node>& anchor) {
  // Works on root positions, so the two nodes need not share a parent. If either is missing, the
  // node stays where it is.
  if (node && anchor) node->SetRootPosition(anchor->RootPosition());
}
}  // namespace

// --- SourceStarController ---------------------------------------------------------------------------------------

void SourceStarController::ShowStar() {
  // Group A gets the star at once, without the pop.
  if (experiments::Exp25Effect::Instance().IsExpA()) {
    if (m_star) m_star->SetActive(true);
    return;
  }
  // UpdateProgress calls this again for each mark already reached, so a star that is showing must
  // not start its pop anew.
  if (!m_star || m_star->ActiveSelf()) return;
  // Hidden while the star pops and brought back by the callback after 0.15 + 0.05 = 0.2 seconds.
  if (m_StarOpen) m_StarOpen->SetActive(false);
  m_star->SetActive(true);
  engine::tween::Sequence(m_star)
      .Append(engine::tween::Scale(m_star, 1.1f, 0.15f))
      .Append(engine::tween::Scale(m_star, 1.f, 0.05f))
      .AppendCallback(this, [this] {
        if (m_StarOpen) m_StarOpen->SetActive(true);
      });
}

void SourceStarController::HiddenStar() {
  if (m_star) m_star->SetActive(false);
}

void SourceStarController::Play() { sound::Star(); }

void SourceStarController::ShowEffect() {
  engine::Node* effect = engine::Assets::Instance().Instantiate(m_HitEffect, &GetNode());
  if (!effect) return;
  effect->SetActive(true);
  // The effect hangs below this node and may be destroyed with it before the 1.5 seconds are over,
  // so the task keeps a Ref and tests it.
  engine::Ref<engine::Node> ref(effect);
  Start([](engine::Ref<engine::Node> e) -> engine::Task<> {
    co_await engine::Seconds(1.5f);
    if (e) e->Destroy();
  }(ref));
}

void SourceStarController::ShowHitEffect() {
  ShowEffect();
  isShowStareffect = true;
}

// Only lowers the flag; the effect itself goes away through the timer in ShowEffect.
void SourceStarController::HiddenHitEffect() { isShowStareffect = false; }

engine::Vec2 SourceStarController::GetPosition() const { return GetNode().RootPosition(); }

// --- GameTop: layouts -------------------------------------------------------------------------------------------

board::GameTime* GameTop::GetGameTime() {
  if (mGameTime) return mGameTime.Get();
  // The variant is settled when the clock is first made; later calls return the stored one without
  // looking at the experiment again.
  const char* address = experiments::Exp35Manager::Instance().IsExpB() ? "General/GameTimeB" : "General/GameTime";
  if (engine::Node* view = engine::Assets::Instance().Instantiate(address, mTimeParent.Get()))
    mGameTime = view->Get<board::GameTime>();
  return mGameTime.Get();
}

engine::Vec2 GameTop::TimeStarStart() {
  // Refreshes the stored position while the clock has a source node, and otherwise returns the
  // last one known.
  if (engine::Node* source = ClockParts().starSource) StarSourceTimePosition = source->RootPosition();
  return StarSourceTimePosition;
}

GameTop::Clock GameTop::ClockParts() {
  board::GameTime* time = GetGameTime();
  // Gives a Clock whose parts are all null, which is why callers test each part before use.
  if (!time) return {};
  return {time->NormalTimeRoot.Get(), time->NormalTimeText.Get(), time->StarSourceTime.Get()};
}

bool GameTop::IndicatorsPerMark() const { return experiments::Exp25Effect::Instance().IsExpA(); }

void GameTop::NormalLayout() {
  MoveTo(LevelText ? engine::Ref<engine::Node>(&LevelText->GetNode()) : engine::Ref<engine::Node>(),
         LevelNormalPosition);
  if (LevelText) LevelText->align = engine::HAlign::Center;
  MoveTo(ProgressRoot, ProgressNormalPosition);
  MoveTo(PauseRoot, PauseNormalPosition);
  ShowNormalTime();
  HideModeIcon();
  HideCollectIcon();
}

void GameTop::Init(data::ChallengeMode mode) {
  ChallengeMode = mode;
  NormalLayout();
  // Stored so that TimeStarStart still has a starting point if the source node cannot be found
  // later.
  if (engine::Node* source = ClockParts().starSource) StarSourceTimePosition = source->RootPosition();
  if (ModeIconImage) ModeIconImage->SetNativeSize();
}

void GameTop::InitAsDailyPuzzleMode() {
  NormalLayout();
  // Hidden by its alpha and not deactivated, so the label stays in place and can still be given a
  // text.
  if (LevelText) LevelText->color.a = 0;
}

void GameTop::Init() {
  MoveTo(LevelText ? engine::Ref<engine::Node>(&LevelText->GetNode()) : engine::Ref<engine::Node>(),
         LevelProgressPosition);
  if (LevelText) {
    LevelText->align = engine::HAlign::Center;
    LevelText->valign = engine::VAlign::Middle;
  }
  MoveTo(ProgressRoot, ProgressProgressPosition);
  MoveTo(PauseRoot, PauseProgressPosition);
  ShowNormalTime();
  if (engine::Node* source = ClockParts().starSource) StarSourceTimePosition = source->RootPosition();
  ShowCollectIcon();
  HideModeIcon();
}

void GameTop::ShowNormalTime() {
  // Clock and time bar take turns: this method and ShowProgressTime each switch one on and the
  // other off.
  SetActive(ProgressTimeRoot, false);
  if (engine::Node* root = ClockParts().root) root->SetActive(true);
}

void GameTop::ShowProgressTime() {
  SetActive(ProgressTimeRoot, true);
  if (engine::Node* root = ClockParts().root) root->SetActive(false);
}

void GameTop::ShowModeIcon() { SetActive(ModeIconRoot, true); }
void GameTop::HideModeIcon() { SetActive(ModeIconRoot, false); }
void GameTop::ShowCollectIcon() { SetActive(CollectRoot, true); }
void GameTop::HideCollectIcon() { SetActive(CollectRoot, false); }

// --- texts ------------------------------------------------------------------------------------------------------

void GameTop::UpdateLevelTitle(int32_t level) {
  if (LevelText) LevelText->SetText(fmt::format("{} {}", data::MultilingualExtension::ToMultilingual("Level"), level));
}

void GameTop::UpdateTime(int32_t timeSecond) {
  const Clock clock = ClockParts();
  if (!clock.root) return;
  // The seconds are padded to two digits and the minutes are not: 125 becomes 2:05 and 59 becomes
  // 0:59.
  mTextCountent = fmt::format("{}:{:02}", timeSecond / 60, timeSecond % 60);
  if (clock.text) clock.text->SetText(mTextCountent);
}

void GameTop::UpdateModeProgress(int32_t current) {
  if (ModeIconText) ModeIconText->SetText(fmt::format("x{}", current));
}

void GameTop::UpdateModeProgress(int32_t current, int32_t target) {
  if (ModeIconText) ModeIconText->SetText(fmt::format("{}/{}", current, target));
}

void GameTop::InitCollectMax(int32_t max) {
  // The counter is set back together with the text. Later texts from UpdateCollectNum take their
  // maximum from the game instance, so the value passed here has to agree with it.
  data::GameInstance::Instance().CurrentCollect.Set(0);
  if (collectIconText) collectIconText->SetText(fmt::format("0/{}", max));
}

void GameTop::UpdateCollectNum(engine::Owner owner) {
  engine::Ref<engine::Label> text = collectIconText;
  // The callback holds the label and not this, and tests it, since a change may come in after the
  // label is gone.
  data::GameInstance::Instance().CurrentCollect.Subscribe(std::move(owner), [text](const int32_t& v) {
    if (text) text->SetText(fmt::format("{}/{}", v, data::GameInstance::Instance().CurrentCollectMax));
  });
}

// --- the clock's visibility and the timer removal ---------------------------------------------------------------

void GameTop::SetTopTimeActive(bool active) {
  engine::Node* root = ClockParts().root;
  if (root) root->SetActive(active);
  SetActive(ProgressTimeRoot, !active);
  // Normal mode has no time bar, so switching the clock off there leaves both hidden instead of
  // swapping one for the other.
  if (ChallengeMode == data::ChallengeMode::Normal) {
    if (root) root->SetActive(active);
    SetActive(ProgressTimeRoot, false);
  }
}

void GameTop::SetUnlimitedTime(bool active, int32_t startTime, std::function<void()> onComplete) {
  if (!UnlimitedGameTime) return;
  if (active) {
    // Set up before it is shown, so it does not appear with its previous time. Switching it off
    // does not call onComplete.
    UnlimitedGameTime->Init(startTime, std::move(onComplete));
    UnlimitedGameTime->GetNode().SetActive(true);
  } else {
    UnlimitedGameTime->GetNode().SetActive(false);
  }
}

void GameTop::ResetTopUnlimitedButton() {
  if (UnlimitedButton) UnlimitedButton->HideEntry(true);
}

// --- stars ------------------------------------------------------------------------------------------------------

void GameTop::Reset() {
  // Needed before a new level because UpdateProgress only lights indicators and never puts them
  // out.
  for (auto& star : SourceStarList)
    if (star) star->HiddenStar();
}

void GameTop::UpdateProgress(float progress) {
  if (ProgressImage) ProgressImage->fillAmount = progress;
  // Every mark reached is handled, so a jump in progress lights several at once: with marks at
  // 0.4, 0.7 and 1, a progress of 0.75 lights the first two.
  for (size_t i = 0; i < SourceStarList.size() && i < kStarTarget.size(); ++i)
    if (progress >= kStarTarget[i] && SourceStarList[i]) SourceStarList[i]->ShowStar();
}

SourceStarController* GameTop::GetTargetStarSource(float progress) {
  // With a single shared indicator, or fewer than three in the list, all stars fly to the same
  // target.
  if (!IndicatorsPerMark() || SourceStarList.size() < 3) return BtargetSourceStar.Get();
  // A progress exactly on a mark still belongs to that mark's star; anything above the second mark
  // goes to the third.
  const size_t k = progress <= kStarTarget[0] ? 0 : (progress <= kStarTarget[1] ? 1 : 2);
  return SourceStarList[k].Get();
}

SourceStarController* GameTop::GetTargetStarSourceByfillAmount(float progress) { return GetTargetStarSource(progress); }

SourceStarController* GameTop::GetBTargetStarSourceByfillAmount() { return BtargetSourceStar.Get(); }

float GameTop::GetProgressValue() const { return ProgressImage ? ProgressImage->fillAmount : 0.f; }

void GameTop::SetTOpProgressToTargetStar(int32_t starlevel, board::ItemManager::ICallback* callback) {
  engine::Ref<engine::Image> bar = ProgressTimeProgress;
  if (!bar) return;
  // The clamp keeps the index within the three marks: an unrated 0 is treated as 1 star, and a 5
  // as 3.
  const float mark = kStarTarget[size_t(std::clamp(starlevel, 1, 3) - 1)];
  barTweens_.push_back(
      engine::tween::To(
          bar, [bar] { return bar->fillAmount; }, [bar](const float& f) { bar->fillAmount = f; }, mark, 1.f)
          .OnUpdate(lifetime_, [this] { UpdateShowStar(); })
          .OnComplete(lifetime_, [callback, starlevel] {
            base::logging::LogUtils::Print("Game", fmt::format("top bar at the mark of star {}", starlevel), {});
            // The victory is reported only once the bar has reached its mark. The callback is a
            // plain pointer, so its object has to outlive the one-second tween.
            if (callback) callback->OnVictory("victory");
          }));
}

void GameTop::UpdateShowStar() {
  if (ProgressTimeProgress) UpdateProgress(ProgressTimeProgress->fillAmount);
}

void GameTop::DoProgressAnimation() {
  if (!ProgressRoot) return;
  // A short double pulse of 0.18 seconds in all, which ends at scale 1 so that repeated pulses do
  // not change the size.
  engine::tween::Sequence(ProgressRoot)
      .Append(engine::tween::Scale(ProgressRoot, 1.1f, 0.04f))
      .Append(engine::tween::Scale(ProgressRoot, 0.9f, 0.05f))
      .Append(engine::tween::Scale(ProgressRoot, 1.1f, 0.05f))
      .Append(engine::tween::Scale(ProgressRoot, 1.f, 0.04f));
}

void GameTop::DoCloseProgressAnimation() {
  if (!ProgressRoot) return;
  if (auto* animator = ProgressRoot->Get<engine::Animator>()) animator->SetEnabled(false);
}

// --- the draining bar -------------------------------------------------------------------------------------------

void GameTop::FillProgressTime(float amount) {
  if (ProgressTimeProgress) ProgressTimeProgress->fillAmount = amount;
}

int GameTop::KillBar() {
  int killed = 0;
  for (auto& tween : barTweens_)
    if (tween.IsActive()) {
      tween.Kill();
      ++killed;
    }
  barTweens_.clear();
  // Also stops tweens bound to the bar that are not in the list. The colour sequence is separate,
  // and callers that want it stopped kill it themselves.
  if (ProgressTimeProgress) engine::tween::Kill(ProgressTimeProgress);
  return killed;
}

void GameTop::Drain(float seconds) {
  engine::Ref<engine::Image> bar = ProgressTimeProgress;
  if (!bar) return;
  barTweens_.push_back(
      engine::tween::To(
          bar, [bar] { return bar->fillAmount; }, [bar](const float& f) { bar->fillAmount = f; }, 0.f, seconds)
          .Ease(engine::Ease::Linear));
  // With fewer than two colours there is nothing to blend to, and the division below would have no
  // steps to divide by.
  if (TimeProgressColors.size() < 2) return;
  // The colours share the time evenly: four colours over 60 seconds make three blends of 20
  // seconds. The loop starts at 1 because the bar already shows the first colour.
  const float step = seconds / float(TimeProgressColors.size() - 1);
  timeColorSequence = engine::tween::Sequence(lifetime_);
  for (size_t i = 1; i < TimeProgressColors.size(); ++i)
    timeColorSequence.Append(engine::tween::To(
        bar, [bar] { return bar->color; }, [bar](const engine::Color& c) { bar->color = c; }, TimeProgressColors[i],
        step));
}

void GameTop::UpdateTime(int32_t timeSecond, int32_t maxSecond, bool started, bool starMode) {
  engine::Ref<engine::Image> bar = ProgressTimeProgress;
  if (!started) {
    // Stops what is running before the bar is filled, or an old tween would go on changing the
    // fill.
    base::logging::LogUtils::Print("Game", fmt::format("reset kill : {}", KillBar()), {});
    FillProgressTime(1);
    starModeBegin = false;
    timeColorSequence.Kill();
    if (bar && !TimeProgressColors.empty()) bar->color = TimeProgressColors.front();
  } else if (starMode) {
    // The flag lets the one-second emptying begin only once, as later calls in star mode would
    // otherwise restart it. It is lowered by the reset above.
    if (!starModeBegin && bar) {
      starModeBegin = true;
      KillBar();
      barTweens_.push_back(engine::tween::To(
          bar, [bar] { return bar->fillAmount; }, [bar](const float& f) { bar->fillAmount = f; }, 0.f, 1.f));
    }
  } else if (timeSecond == maxSecond && bar) {
    KillBar();
    timeColorSequence.Kill();
    if (bar->fillAmount < 1) {
      // A bar that is not full is first refilled in 0.3 seconds, and that time is taken off the
      // drain so that both end with the clock: 60 seconds leave 59.7.
      const float rest = float(timeSecond) - 0.3f;
      engine::tween::Sequence back(lifetime_);
      if (!TimeProgressColors.empty())
        back.Append(engine::tween::To(
            bar, [bar] { return bar->color; }, [bar](const engine::Color& c) { bar->color = c; },
            TimeProgressColors.front(), 0.3f));
      // Joined, so the refill runs alongside the return to the first colour, and the drain starts
      // when they are done.
      back.Join(engine::tween::To(
                    bar, [bar] { return bar->fillAmount; }, [bar](const float& f) { bar->fillAmount = f; }, 1.f, 0.3f))
          .AppendCallback(lifetime_, [this, rest] { Drain(rest); });
    } else {
      Drain(float(timeSecond));
    }
  }
  if (ProgressTimeText) ProgressTimeText->SetText(fmt::format("{}s", timeSecond));
}

// --- GameTopNew -------------------------------------------------------------------------------------------------

GameTop::Clock GameTopNew::ClockParts() { return {NormalTimeRoot.Get(), NormalTimeText.Get(), StarSourceTime.Get()}; }

// The same choice as in GameTop, but it hangs on a different experiment.
bool GameTopNew::IndicatorsPerMark() const { return experiments::Exp35Manager::Instance().IsExpA(); }

}  // namespace play
