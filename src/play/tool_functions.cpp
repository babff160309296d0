/*
 * Runs three booster effects on the level screen: rockets that rise and then dive onto targets,
 * the clearing of a bomb tile, and a pair of find particles that can be hidden or have their
 * tweens killed. A rocket launch goes from Launch through an animator trigger to RandomLaunch,
 * then to one Fly coroutine per target. Two counters follow it, finished rises and hits, both
 * measured against TaskProgress. The rocket and bomb effects raise the game mask at their start
 * and drop it through SetProgress.
 */
#include "play/tool_functions.h"

#include <algorithm>
#include <cmath>

#include "board/item.h"
#include "data/game_instance.h"
#include "engine/anim/animator.h"
#include "engine/anim/particles.h"
#include "engine/anim/tween.h"
#include "engine/core/application.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "play/fade.h"
#include "play/game_controller.h"
#include "play/sounds.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"

namespace play {

namespace {
constexpr float kWorldUnit = 1920.f / 10;  // canvas units of one world unit: the camera shows 10 of them up the screen

void Breadcrumb(std::string_view text) { services::AnalysisUtil::Instance().SendCrashlytics(text); }

void SetBoardMask(bool on) {
  if (GameController* game = GameController::Instance()) game->SetGameMask(on);
}

// The node's upward direction, rotation being in degrees counterclockwise: 0 gives (0, 1) and 90
// gives (-1, 0).
engine::Vec2 Up(const engine::Node& node) {
  const float r = node.rotation * 3.14159265f / 180.f;
  return {-std::sin(r), std::cos(r)};
}

// A critically damped spring toward `target`, as a game's smooth follow moves.
engine::Vec2 SmoothDamp(engine::Vec2 current, engine::Vec2 target, engine::Vec2& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const engine::Vec2 change = current - target;
  const engine::Vec2 temp = (velocity + change * omega) * dt;
  velocity = (velocity - temp * omega) * decay;
  return target + (change + temp) * decay;
}
}  // namespace

// --- RocketFunction ---------------------------------------------------------------------------------------------

void RocketFunction::Awake() {
  if (!Animator) Animator = GetNode().Get<engine::Animator>();
  OnComplete.assign(rockets.size(), nullptr);
  for (auto& rocket : bigRockets)
    if (rocket) rocket->SetActive(false);
}

void RocketFunction::OnStart() {
  RocketSourcePostion.clear();
  BigRocketSourcePostion.clear();
  // A missing rocket still adds an entry, so that index i means the same slot in both lists.
  for (auto& rocket : rockets) RocketSourcePostion.push_back(rocket ? rocket->RootPosition() : engine::Vec2{});
  for (auto& rocket : bigRockets) BigRocketSourcePostion.push_back(rocket ? rocket->RootPosition() : engine::Vec2{});
}

void RocketFunction::Launch(std::span<const engine::Ref<engine::Node>> targets) {
  // The count must be set before the two resets below, because both setters compare against it.
  TaskProgress = int32_t(targets.size());
  SetProgress(0);
  SetLaunchProgress(0);
  Targets.assign(targets.begin(), targets.end());
  Breadcrumb("ShowRocket");
  if (Animator) Animator->SetTrigger(ShowRocekt);
  SetBoardMask(true);
}

void RocketFunction::SetProgress(int32_t value) {
  progress = value;
  if (progress >= TaskProgress) SetBoardMask(false);
}

// Counts finished rises, not hits, so the hide trigger fires while the dives are still to come.
void RocketFunction::SetLaunchProgress(int32_t value) {
  launchProgress = value;
  if (launchProgress >= TaskProgress) {
    Breadcrumb("HideRocket");
    if (Animator) Animator->SetTrigger(HideRocekt);
  }
}

void RocketFunction::RandomLaunch() {
  Breadcrumb("RandomLaunch");
  for (int32_t i = 0; i < int32_t(Targets.size()); ++i) {
    // A slot without a big rocket skips the rise animation and its stagger and launches at once.
    if (size_t(i) >= bigRockets.size() || !bigRockets[size_t(i)]) {
      LaunchSlot(i);
      continue;
    }
    engine::Ref<engine::Node> rocket = bigRockets[size_t(i)];
    rocket->SetActive(true);
    rocket->rotation = 0;
    const float turn = float(engine::Application::Current().Rng().Range(10, 25));
    // The interval staggers the slots: slot 2 lifts for 0.5 s, waits 0.2 s, turns for 0.2 s and so
    // launches after 0.9 s. Fly reads the turned rotation, so the random tilt also sets the
    // direction of the climb.
    engine::tween::Sequence(rocket)
        .Append(engine::tween::MoveY(rocket, rocket->position.y + 100, 0.5f))
        .AppendInterval(float(i) * 0.1f)
        .Append(engine::tween::Rotate(rocket, turn, 0.2f))
        .AppendCallback(this, [this, i] { LaunchSlot(i); });
  }
}

void RocketFunction::LaunchSlot(int32_t index) {
  sound::LaunchRocket();
  Start(Fly(index, 0.5f));
}

engine::Task<> RocketFunction::Fly(int32_t index, float duration) {
  const size_t i = size_t(index);
  co_await engine::NextFrame();
  if (i < rocketHitParticles.size() && rocketHitParticles[i]) rocketHitParticles[i]->SetActive(false);
  auto dt = [] { return engine::Application::Current().Time().deltaTime; };

  // The rise: off the top of the screen on a smooth follow.
  engine::Ref<engine::Node> big = i < bigRockets.size() ? bigRockets[i] : engine::Ref<engine::Node>();
  float time = 0;
  if (big) {
    // Twenty world units are 3840 canvas units, two screen heights. The loop ends on time, not on
    // arrival: with the smooth time at half the duration, the rocket covers roughly nine tenths of
    // the way.
    const engine::Vec2 goal = big->RootPosition() + Up(*big) * (20 * kWorldUnit);
    // Speed left from an earlier launch would otherwise carry into this climb.
    velocitys[i % velocitys.size()] = {};
    while (time < duration && big) {
      big->SetRootPosition(
          SmoothDamp(big->RootPosition(), goal, velocitys[i % velocitys.size()], duration * 0.5f, dt()));
      time += dt();
      co_await engine::NextFrame();
    }
  }
  time = 0;
  SetLaunchProgress(launchProgress + 1);
  // The wait grows with the number of targets to outlast the stagger. With three targets, slot 2
  // ends its rise 0.2 s after slot 0, which waits 0.3 s before it dives.
  co_await engine::Seconds(float(TaskProgress) * 0.1f);

  // The dive onto the target, speeding up as the cube of time.
  engine::Ref<engine::Node> rocket = i < rockets.size() ? rockets[i] : engine::Ref<engine::Node>();
  engine::Ref<engine::Node> target = i < Targets.size() ? Targets[i] : engine::Ref<engine::Node>();
  constexpr float kFlight = 0.35f;
  constexpr float kCube = kFlight * kFlight * kFlight;
  if (rocket) {
    rocket->SetActive(true);
    const engine::Vec2 start = rocket->RootPosition();
    engine::Vec2 last;
    bool moved = false;
    while (time < 0.98f * kFlight && rocket) {
      // Halfway through the flight, at 0.175 s, t is only 0.125; the loop stops at 0.343 s, where
      // t is about 0.94. The target's position is read again on each frame, so the rocket follows
      // a target that moves.
      const float t = std::clamp(time * time * time / kCube, 0.f, 1.f);
      const engine::Vec2 to = target ? target->RootPosition() : start;
      const engine::Vec2 position = start + (to - start) * t;
      rocket->SetRootPosition(position);
      // The heading needs two different positions; the first frame has no earlier one, and a
      // standstill has no direction.
      if (moved && position != last) {
        const engine::Vec2 d = position - last;
        // The inverse of Up: a step of (1, 0) gives -90 degrees, nose to the right.
        rocket->rotation = std::atan2(-d.x, d.y) * 180.f / 3.14159265f;
      }
      last = position;
      moved = true;
      time += dt();
      co_await engine::NextFrame();
    }
  }

  // The hit: both rockets back to their places, hidden; the hit effect on the target.
  if (rocket) {
    if (i < RocketSourcePostion.size()) rocket->SetRootPosition(RocketSourcePostion[i]);
    rocket->SetActive(false);
  }
  if (big) {
    if (i < BigRocketSourcePostion.size()) big->SetRootPosition(BigRocketSourcePostion[i]);
    big->rotation = 0;
    big->SetActive(false);
  }
  if (i < rocketHitParticles.size() && rocketHitParticles[i]) {
    auto& hit = rocketHitParticles[i];
    if (target) hit->SetRootPosition(target->RootPosition());
    hit->SetActive(true);
    // Shown, a hit effect plays from its start, as a particle effect does when it is switched on.
    for (auto* emitter : hit->GetAllInChildren<engine::ParticleEmitter>()) emitter->Play(false);
  }
  // Counted before the callback, so at the last hit the mask is already off when OnComplete runs.
  SetProgress(progress + 1);
  if (i < OnComplete.size() && OnComplete[i]) {
    // The slot is emptied before the call, so a callback that fills it again for another launch
    // does not lose its entry.
    auto done = std::move(OnComplete[i]);
    OnComplete[i] = nullptr;
    done(index);
  }
}

// --- BombFunction -----------------------------------------------------------------------------------------------

namespace {
engine::Image* MaskImage(board::Item& bomb) {
  return bomb.magicMask ? bomb.magicMask->GetInChildren<engine::Image>(true) : nullptr;
}
}  // namespace

void BombFunction::SetProgress(int32_t value) {
  progress = value;
  if (progress > 0) SetBoardMask(false);
}

void BombFunction::Disposal(board::Item& bomb, std::function<void(board::Item&)> onComplete,
                            std::span<const engine::Ref<engine::Node>>) {
  progress = 0;
  optinBombimage = MaskImage(bomb);
  SetBoardMask(true);
  bomb.IsLandmine = false;
  // The lambda captures nothing and takes its state as parameters, which live in the coroutine's
  // frame; captures would die with the temporary lambda at the first wait. The component and the
  // tile are held by reference and must outlive the 2.5 s of waits.
  Start([](BombFunction& self, board::Item& bomb, std::function<void(board::Item&)> done) -> engine::Task<> {
    co_await engine::Seconds(0.5f);
    engine::Image* mask = GameController::Instance() ? GameController::Instance()->GameMaskImage() : nullptr;
    bomb.SetMagicMask();
    // The tile may have had no mask before SetMagicMask, so the image is looked up again.
    if (!self.optinBombimage) self.optinBombimage = MaskImage(bomb);
    if (mask) FadeAlpha(*mask, 0.6f, 1.f);
    if (self.optinBombimage) FadeAlpha(*self.optinBombimage, 1, 0.5f);
    co_await engine::Seconds(1.f);
    if (auto audio = data::GameInstance::Instance().CurrentAudioController) bomb.PLayMagic(*audio);
    bomb.IsLandmine = true;
    bomb.CleanLandmine();
    if (self.optinBombimage) FadeAlpha(*self.optinBombimage, 0, 0.5f);
    if (mask) FadeAlpha(*mask, 0, 1.f);
    co_await engine::Seconds(1.f);
    bomb.CleanMagicMask();
    // The mask is released before onComplete runs, as with the rockets.
    self.SetProgress(self.progress + 1);
    if (done) done(bomb);
  }(*this, bomb, std::move(onComplete)));
}

// Stops only the fade of the tile's image; the fade of the game mask is left alone.
void BombFunction::KillAnimation() {
  if (optinBombimage) engine::tween::Kill(optinBombimage);
}

void BombFunction::OnDestroy() { KillAnimation(); }

// --- FindFunction -----------------------------------------------------------------------------------------------

void FindFunction::Awake() { ResetObject(); }

void FindFunction::ResetObject() {
  if (startParticle) startParticle->SetActive(false);
  if (endParticle) endParticle->SetActive(false);
}

void FindFunction::AnimationKill() {
  if (startParticle) engine::tween::Kill(startParticle);
  if (endParticle) engine::tween::Kill(endParticle);
}

}  // namespace play
