// What sits on a tile as a hazard: the vine cover, the snow layer, the bomb with its countdown, tick and
// explosion, the Magic booster's mask and burst, a rocket tile's rocket and its flight, and the stone or wood
// attachment. The board (item_manager_mechanisms.cpp) decides which tiles carry them.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "base/logging/log_utils.h"
#include "base/object_pool_manager.h"
#include "board/item.h"
#include "board/level_data.h"
#include "board/neighbours.h"
#include "board/time_controller.h"
#include "engine/core/application.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace board {

using base::logging::LogUtils;
namespace tween = engine::tween;

namespace {

// The bomb's seconds left, in its badge when the bomb picture has one.
void ShowSeconds(engine::Node* landmine, float seconds) {
  // The seconds are rounded up and held at 0 or more: 12.3 left reads 13, and 0 appears just when
  // the time is used up.
  engine::Node* count = landmine ? landmine->FindDeep("count") : nullptr;
  if (auto* label = count ? count->Get<engine::Label>() : nullptr)
    label->SetText(std::to_string(std::max(0, engine::TruncToInt(std::ceil(seconds)))));
}

engine::Image* FillOf(engine::Node* landmine) {
  if (!landmine) return nullptr;
  // A "fill" child takes precedence even if it has no Image, in which case the result is null; the
  // bomb's own Image serves when there is no such child.
  if (engine::Node* fill = landmine->FindDeep("fill")) return fill->Get<engine::Image>();
  return landmine->Get<engine::Image>();
}

// A critically damped approach of `current` to `target` (the rocket's smoothed flight); `velocity` carries over.
engine::Vec2 SmoothDamp(engine::Vec2 current, engine::Vec2 target, engine::Vec2& velocity, float smoothTime, float dt) {
  // With smoothTime 0.25 omega is 8. A frame of 0.05 s gives x = 0.4 and decay 0.670. From rest at
  // 0 toward 100, change is -100 and temp -40, so the result is 100 - 140 x 0.670, about 6.2, and
  // the velocity becomes about 214. smoothTime must not be 0.
  const float omega = 2.f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const engine::Vec2 change = current - target;
  // Must be taken before the next line overwrites the velocity, since the returned position
  // depends on the old one.
  const engine::Vec2 temp = (velocity + change * omega) * dt;
  velocity = (velocity - temp * omega) * decay;
  return target + (change + temp) * decay;
}

}  // namespace

// --- cover and snow --------------------------------------------------------------------------------------------------

void Item::SetVineTile() {
  if (IsFrozen) return;
  // Set before the cover is loaded, so the tile can't be selected or moved from this moment, even
  // if the cover arrives late or not at all.
  IsFrozen = true;
  engine::Node* holder = holder_.Alive();
  if (!holder) return;
  const uint64_t placement = placement_;
  engine::Assets::Instance()
      .InstantiateAsync("Game/Attachment/Vine", holder)
      .OnCompleted(lifetime_, [this, placement](const engine::Ref<engine::Node>& arrived) {
        engine::Node* cover = arrived.Alive();
        if (!cover) return;
        // A cover that arrives after the tile was cleared or placed again is not kept.
        if (placement != placement_ || !IsFrozen || cover_) {
          // The test of cover_ matters when a tile is cleared and covered again within one
          // placement: two loads are then under way, the first to arrive is kept and the second is
          // released.
          engine::Assets::Instance().ReleaseInstance(*cover);
          return;
        }
        cover_ = arrived;
        cover->scale = {relativeScale_, relativeScale_};
        // The cover grows from nothing to 150 x 150 in 0.6 s; its size is animated, so the scale
        // can carry the board's factor.
        cover->size = {0, 0};
        cover->SetActive(true);
        tween::Sequence(engine::Owner(cover))
            .Append(tween::Size(cover, {150, 150}, 0.6f).Ease(engine::Ease::InQuad))
            .AppendInterval(0.4f);
      });
}

// Works on a tile without a cover too. Clearing the flag also turns away a cover that is still
// loading.
void Item::CleanFrozenTile() {
  if (engine::Node* cover = cover_.Alive()) engine::Assets::Instance().ReleaseInstance(*cover);
  cover_.Reset();
  IsFrozen = false;
}

void Item::SetSnowTile() {
  IsSnow = true;
  if (engine::Node* snow = snow_.Alive()) snow->SetActive(true);
}

void Item::CleanSnowTile() {
  if (engine::Node* snow = snow_.Alive()) snow->SetActive(false);
  IsSnow = false;
}

// --- the bomb --------------------------------------------------------------------------------------------------------

void Item::SetLandmine(float time) {
  // A tile that already is a bomb keeps its first time.
  if (IsLandmine) return;
  LogUtils::LevelDataLog(fmt::format("Bomb Time is {}", time));
  LandmineTime = time;
  LandmineIsStarted = false;
  // The state is set before the view is checked, so a tile without a view still counts as a bomb.
  IsLandmine = true;
  engine::Node* holder = holder_.Alive();
  engine::Node* view = ViewObject.Alive();
  if (!holder || !view) return;
  if (!magicMask) {
    magicMask = TakeEffect("MagicMask", *holder, 1, {0, 0});
    if (engine::Node* mask = magicMask.Alive()) {
      // 168 x 168, its right and bottom edges 34 beyond the holder's.
      mask->anchorMin = mask->anchorMax = mask->pivot = {1, 0};
      mask->position = {34, -34};
      mask->size = {168, 168};
      mask->SetActive(false);
    }
  }
  // The particles hang on the view rather than the holder, so they stay visible when the holder
  // fades or the bomb is hidden.
  if (!magicParticle_) magicParticle_ = TakeEffect("MagicParticle", *view, relativeScale_, {0, 0});
  if (!landmine_) {
    landmine_ = TakeEffect("landmine", *holder, relativeScale_, {0, 1.5f});
    if (landmine_ && !landmineParticle_) landmineParticle_ = TakeEffect("LandmineParticle", *view, 1, {0, 0});
  }
  if (engine::Node* bomb = landmine_.Alive()) bomb->SetActive(true);
  for (auto* part : {&landmineParticle_, &magicParticle_})
    if (engine::Node* node = part->Alive()) node->SetActive(false);
  // The countdown starts from the current fill, so a bomb reused from the pool must be full again.
  if (auto* fill = FillOf(landmine_.Alive())) fill->fillAmount = 1;
  ShowSeconds(landmine_.Alive(), time);
}

float Item::LandmineFill() const {
  const auto* fill = FillOf(landmine_.Alive());
  // Without a picture a bomb reads as full and any other tile as empty.
  return fill ? fill->fillAmount : (IsLandmine ? 1.f : 0.f);
}

void Item::StartLandmine() {
  if (!IsLandmine) return;
  LandmineIsStarted = true;
  // A second start resumes the existing countdown instead of laying another over it.
  if (countdown_.IsActive()) {
    DoLandmine(true);
    return;
  }
  engine::Node* bomb = landmine_.Alive();
  auto* fill = FillOf(bomb);
  if (!fill) return;  // no bomb picture: nothing to drive
  engine::Ref<engine::Image> image(fill);
  const uint64_t placement = placement_;
  // The fill itself is the clock. It falls linearly from 1 to 0 over LandmineTime, so fill x
  // LandmineTime is the time left: a 30 s bomb at fill 0.25 has 7.5 s and shows 8. Any other
  // easing would make the badge and the tick wrong. The tween belongs to the bomb node, which is
  // how CleanLandmine stops it.
  countdown_ = tween::To(
                   engine::Owner(bomb), [image] { return image ? image->fillAmount : 0.f; },
                   [image](const float& a) {
                     if (image) image->fillAmount = a;
                   },
                   0.f, LandmineTime)
                   .Ease(engine::Ease::Linear)
                   .OnUpdate(lifetime_,
                             [this] {
                               ShowSeconds(landmine_.Alive(), LandmineFill() * LandmineTime);
                               ResumeTimeSoundEffects();
                             })
                   .OnComplete(lifetime_,
                               [this, placement] {
                                 // A bomb defused in the meantime, or a tile placed again, does
                                 // not explode.
                                 if (placement == placement_ && IsLandmine) Explode();
                               })
                   .OnKill(lifetime_, [this] { countdown_ = {}; });
  // The countdown runs only while the level clock runs.
  if (pauseListener_ == 0)
    pauseListener_ = TimeController::OnPauseTimeChangeEvent().Add(
        lifetime_, [this](const void*, bool paused) { DoLandmine(!paused); });
  // The listener hears changes only; a clock that is already paused sends none, so the new
  // countdown is paused here.
  if (TimeController::IsPause()) DoLandmine(false);
}

void Item::DoLandmine(bool play) {
  LogUtils::AnimLog(fmt::format("Do Landmine:{}", play ? "True" : "False"));
  if (!countdown_.IsActive()) return;
  // Follows the countdown, so ResumeTimeSoundEffects stays silent while it is paused.
  LandmineIsStarted = play;
  if (play)
    countdown_.Play();
  else
    countdown_.Pause();
}

void Item::ResumeTimeSoundEffects() {
  // The time test also guards the division below.
  if (!LandmineIsStarted || LandmineTime <= 0) return;
  // The threshold is the fill at 5 s left: 0.25 for a 20 s bomb. A 4 s bomb gives 1.25 and ticks
  // from its start. The countdown calls this on every update.
  if (LandmineFill() <= 5.f / LandmineTime) neighbours::PlayTick();
}

void Item::PauseTimeSoundEffects() { neighbours::PauseTick(); }

void Item::Explode() {
  if (engine::Node* particle = landmineParticle_.Alive()) particle->SetActive(true);
  neighbours::PlaySound(neighbours::Sound::Landmine);
  // Hides the bomb and stops tick and listener at once, while the blast particle, a child of the
  // view, plays on.
  CleanLandmine();
  RunOnHost(ReportExplosion());
}

engine::Task<> Item::ReportExplosion() {
  const uint64_t placement = placement_;
  // Leaves the blast a second on screen before the board hears of it. If the tile has been placed
  // again by then, the explosion is not reported.
  co_await engine::Seconds(1);
  if (!Host) co_return;
  if (ViewObject && placement == placement_ && OnLandmineExploded) OnLandmineExploded();
  if (engine::Node* particle = landmineParticle_.Alive()) particle->SetActive(false);
}

// Serves the defused and the exploded bomb alike. The flag falls first, so a second call does
// nothing.
void Item::CleanLandmine() {
  if (!IsLandmine) return;
  IsLandmine = false;
  if (engine::Node* bomb = landmine_.Alive()) {
    if (auto* fill = FillOf(bomb)) fill->fillAmount = 1;
    tween::Kill(engine::Owner(bomb));  // stops a running countdown
    bomb->SetActive(false);
  }
  countdown_ = {};
  neighbours::StopTick();
  // The id returns to 0 so that the next StartLandmine registers again; left in place, it would
  // make a later bomb ignore the clock's pauses.
  if (pauseListener_ != 0) TimeController::OnPauseTimeChangeEvent().Remove(pauseListener_);
  pauseListener_ = 0;
}

// --- the Magic booster's defuse --------------------------------------------------------------------------------------

void Item::SetMagicMask() {
  if (engine::Node* mask = magicMask.Alive()) mask->SetActive(true);
}

void Item::CleanMagicMask() { GiveBack(magicMask); }

void Item::PLayMagic(shell::AudioController&) {
  if (engine::Node* particle = magicParticle_.Alive()) {
    particle->SetActive(true);
    if (auto* pools = base::ObjectPoolManager::Instance()) pools->CollectObject(particle, 1.1f);
  }
  // The pool already has the particle due in 1.1 s, so the reference is dropped here; kept, it
  // could be returned a second time. The next SetLandmine takes a new one.
  magicParticle_.Reset();
  neighbours::PlaySound(neighbours::Sound::MagicUse);
}

// --- the rocket ------------------------------------------------------------------------------------------------------

void Item::LaunchRocket() {
  const uint64_t placement = placement_;
  // The fade drives the launch in two steps. At alpha 0.5 the rocket appears and the target is
  // marked as hit, which makes it unselectable. At 0.1 the trail goes off and the flight starts.
  FadeOut(0.3f).OnUpdate(lifetime_, [this, placement] {
    if (placement != placement_) return;
    const float alpha = Alpha();
    engine::Node* view = ViewObject.Alive();
    engine::Node* rocket = rocket_.Alive();
    if (rocket && !rocket->ActiveSelf() && alpha <= 0.5f) {
      rocket->SetActive(true);
      if (view) view->SetAsLastSibling();
      if (TargetItem) TargetItem->IsHitByRocket = true;
    }
    if (!RocketLaunched && alpha <= 0.1f) {
      ShowRocketParticle(false);
      // Later updates of the same fade also see an alpha below 0.1; the flag keeps them from
      // starting a second flight.
      RocketLaunched = true;
      if (view) view->SetAsLastSibling();
      if (TargetItem) RunOnHost(Flight());
    }
  });
}

engine::Task<> Item::Flight() {
  const uint64_t placement = placement_;
  Item* target = TargetItem;
  // The target can be placed again while the rocket is under way; its number tells whether it is
  // still the tile that was aimed at.
  const uint64_t targetPlacement = target->placement_;
  ShowRocketParticle(false);
  co_await engine::Seconds(0.2f);
  if (!Host || placement != placement_) co_return;
  neighbours::PlaySound(neighbours::Sound::LaunchRocket);
  float flown = 0;
  bool first = true;
  rocketVelocity_ = {};
  // The flight lasts 0.5 s whatever the distance. With the smoothing time of 0.25 s about 9
  // percent of the way is then left for a target at rest.
  while (flown < 0.5f) {
    engine::Node* rocket = rocket_.Alive();
    engine::Node* aim = target->holder_.Alive();
    // Leaving early skips the rest of the animation, not the hit: the hook below still runs if the
    // target has kept its placement.
    if (!rocket || !aim || target->placement_ != targetPlacement) break;
    const float dt = engine::Application::Current().Time().deltaTime;
    const engine::Vec2 from = rocket->RootPosition();
    const engine::Vec2 to = SmoothDamp(from, aim->RootPosition(), rocketVelocity_, 0.25f, dt);
    rocket->SetRootPosition(to);
    const engine::Vec2 step = to - from;
    // The picture points up at rotation 0: a step straight up gives 0 degrees, a step to the right
    // -90. The first step and steps of almost no length are skipped, since their direction says
    // little.
    if (!first && step.Length() > 1e-4f) rocket->rotation = std::atan2(-step.x, step.y) * 180.f / 3.14159265f;
    first = false;
    flown += dt;
    co_await engine::NextFrame();
    if (!Host || placement != placement_) co_return;
  }
  if (target->placement_ == targetPlacement && target->OnSpecialDeath) {
    auto hit = target->OnSpecialDeath;  // the hook may be cleared by what it runs
    hit();
  }
  if (engine::Node* rocket = rocket_.Alive()) rocket->SetActive(false);
  // The rocket tile's removal ends here, and DiedComplete follows half a second later.
  Destroy();
}

// --- stone and wood --------------------------------------------------------------------------------------------------

void Item::PlayEntrance() {
  if (!IsObstacle()) return;
  engine::Node* holder = holder_.Alive();
  if (!holder) return;
  const std::string address = Style == LevelData::WoodStyle ? "Game/Attachment/Wood" : "Game/Attachment/Stone";
  const uint64_t placement = placement_;
  // Remembered because CleanObstacle can change the style while the attachment loads, without a
  // new placement.
  const int32_t style = Style;
  engine::Assets::Instance()
      .InstantiateAsync(address, holder)
      .OnCompleted(lifetime_, [this, placement, style](const engine::Ref<engine::Node>& arrived) {
        engine::Node* attachment = arrived.Alive();
        if (!attachment) return;
        // Not kept on a tile that was placed again or is no longer that obstacle.
        if (placement != placement_ || Style != style || attachment_) {
          engine::Assets::Instance().ReleaseInstance(*attachment);
          return;
        }
        attachment_ = arrived;
        attachment->scale = {relativeScale_, relativeScale_};
        // Kept hidden until the flip is edge-on, 0.1 + 0.5 = 0.6 s after arrival, so that it seems
        // to come round with the tile.
        attachment->SetActive(false);
        engine::Node* view = ViewObject.Alive();
        if (!view || !holder_) return;
        Flip(*view, 1, 0.1f, [this, placement] {
          if (engine::Node* shown = attachment_.Alive(); shown && placement == placement_) shown->SetActive(true);
        });
      });
}

void Item::CleanObstacle(int32_t style, std::string picture) {
  if (!IsObstacle()) return;
  // The style changes first, so an attachment still loading is refused on arrival. The new picture
  // is set at once; the old attachment stays until the middle of the flip.
  Style = style;
  ShowPicture(picture);
  engine::Node* view = ViewObject.Alive();
  const uint64_t placement = placement_;
  // Runs halfway through the flip, or directly when there is no view to turn. The placement test
  // keeps it from removing the attachment of a later placement.
  auto release = [this, placement] {
    if (placement != placement_) return;
    if (engine::Node* attachment = attachment_.Alive()) engine::Assets::Instance().ReleaseInstance(*attachment);
    attachment_.Reset();
  };
  if (view)
    Flip(*view, 1, 0, release);
  else
    release();
}

}  // namespace board
