// The tile: its predicates, placement, selection, hint, moves, removal and picture changes. The hazards it carries
// are in item_hazards.cpp. Tweens belong to the view's nodes; callbacks belong to the tile's lifetime, and every
// late callback checks that the tile has not been placed again meanwhile.
#include "board/item.h"

#include <algorithm>
#include <cmath>

#include "base/logging/log_utils.h"
#include "base/object_pool_manager.h"
#include "board/level_data.h"
#include "board/neighbours.h"
#include "board/views/board_views.h"
#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace board {

using base::logging::LogUtils;
namespace tween = engine::tween;

namespace {

// The tiles whose moves are playing. A tile leaves the list when its moves end, when it is placed again and when
// it goes; a tile whose view has gone does not count, so leaving a scene mid-slide never leaves the board moving.
engine::RunLocal<std::vector<Item*>> moving;

constexpr float kFade = 0.3f;       // seconds of the removal fade
// A pop move takes two halves of 0.275 s, so it lasts as long as a slide; a change to one of the
// two constants makes the move types differ in length.
constexpr float kMove = 0.55f;      // seconds of a slide
constexpr float kPop = 0.275f;      // seconds of each half of the pop move
// It replaces the caller's delay for a move that joins a non-empty queue. Two slides asked for
// together with no delay take 0.55 + 0.06 + 0.55 = 1.16 s.
constexpr float kQueueGap = 0.06f;  // seconds between queued moves

}  // namespace

// The constructor takes nothing from the pools: a rocket tile gets its rocket and trail in Init.
// The parts must be found before the picture is shown, because ShowPicture draws on fore_.
Item::Item(engine::Node& view, float width, float height, int32_t columns, int32_t rows, int32_t x, int32_t y,
           int32_t style, std::string picture)
    : ItemBase(&view, width, height, columns, rows, x, y), Style(style) {
  FindParts();
  ShowPicture(picture);
}

// The moving list holds plain pointers, so the tile has to leave it before its memory goes; InMove
// reads through every entry.
Item::~Item() { SetAnimating(false); }

// Without a view the references stay empty, and the methods that use a part test it first. "item"
// (the holder), "hintParent" and "RocketParent" are separate paths under the view, so a fade or
// bounce of the holder leaves the hint and rocket anchors alone.
void Item::FindParts() {
  engine::Node* view = ViewObject.Get();
  if (!view) return;
  auto part = [&](std::string_view path) { return engine::Ref<engine::Node>(view->Find(path)); };
  holder_ = part("item");
  bg_ = part("item/bg");
  fore_ = part("item/fore");
  flash_ = part("item/Flash");
  flashStrip_ = part("item/Flash/Image");
  snow_ = part("item/snowcover");
  hintParent_ = part("hintParent");
  rocketParent_ = part("RocketParent");
}

// The address is kept in Picture even when there is no fore_ node to draw it on.
void Item::ShowPicture(const std::string& picture) {
  Picture = picture;
  if (engine::Node* fore = fore_.Alive()) views::ShowPicture(*fore, picture);
}

// --- predicates ------------------------------------------------------------------------------------------------------

bool Item::IsObstacle() const { return Style == LevelData::WoodStyle || Style == LevelData::StoneStyle; }
bool Item::IsRocket() const { return Style == LevelData::RocketStyle; }
bool Item::CanSelect() const { return !IsDead && !IsLocked && !IsHitByRocket && !IsObstacle() && !IsFrozen; }
bool Item::Movable() const { return Style != LevelData::StoneStyle && !IsFrozen; }
// SetVineTile itself refuses just a tile that is already frozen, so whoever picks tiles for the
// cover has to ask here to keep it off snow, bombs, rockets and obstacles.
bool Item::Freezable() const {
  return !IsDead && !IsFrozen && !IsObstacle() && !IsLandmine && !IsHitByRocket && !IsSnow && !IsRocket();
}

// --- placement -------------------------------------------------------------------------------------------------------

void Item::Init(float width, float height, int32_t columns, int32_t rows, int32_t x, int32_t y, int32_t style,
                std::string picture) {
  // This comes first: callbacks and routines of the earlier placement compare the number they
  // captured with this one, and from here on they give up.
  ++placement_;
  engine::Node* view = ViewObject.Get();
  // What an earlier placement still plays ends here.
  if (view) tween::Kill(engine::Owner(view));
  if (engine::Node* holder = holder_.Alive()) tween::Kill(engine::Owner(holder));
  // A picture flip stopped halfway leaves scale.x anywhere between 0 and the full factor, so the
  // scale is put back by hand.
  if (engine::Node* fore = fore_.Alive()) {
    tween::Kill(engine::Owner(fore));
    fore->scale = {relativeScale_, relativeScale_};
  }
  // Killing the tweens leaves the view in mid-pose, for example shrunk to nothing by a pop move;
  // the new placement starts upright at full size.
  if (view) {
    view->scale = {1, 1};
    view->rotation = 0;
  }

  Reset(width, height, columns, rows, x, y);
  Style = style;

  // The old rocket and trail go back whatever the new style is, so a pooled rocket tile can return
  // as a plain one.
  GiveBack(rocket_);
  GiveBack(rocketParticle_);
  if (IsRocket()) {
    if (engine::Node* anchor = rocketParent_.Alive()) {
      // Both are taken at scale 0 and so stay invisible until SetRelativeScale gives them the
      // board's factor; for a rocket tile that call has to follow Init.
      rocketParticle_ = TakeEffect("RocketParticle", *anchor, 0, {-25, -20});
      rocket_ = TakeEffect("Rocket", *anchor, 0, {14.6f, 6.7f});
      if (engine::Node* rocket = rocket_.Alive()) {
        rocketStart_ = rocket->position;
        rocketStartRotation_ = rocket->rotation;
      }
    }
  }

  // Killed moves do not reach MoveDone, so the queue and the tile's entry in the moving list are
  // cleared here. Otherwise InMove would go on reporting a moving board.
  for (auto& move : moves_) move.Kill();
  moves_.clear();
  SetAnimating(false);
  if (view) view->position = {0, 0};

  // This has to precede ClearHint, which does nothing on a dead tile and would leave the old hint
  // frame on the new placement.
  IsDead = false;
  DiedComplete = false;
  ClearHint();
  ShowPicture(picture);
  DestroyParticleIsPlayed = false;
  RocketLaunched = false;
  // Lets the first finished move of this placement play the entrance, which brings the stone or
  // wood attachment.
  entrancePlayed_ = false;

  // The flight moves and turns the rocket, so it goes back to its recorded start. It must also be
  // hidden, since LaunchRocket takes an inactive rocket as the sign that it has not appeared yet.
  if (engine::Node* rocket = rocket_.Alive()) {
    rocket->position = rocketStart_;
    rocket->rotation = rocketStartRotation_;
    rocket->SetActive(false);
  }
  rocketVelocity_ = {};
  HideEffects();

  IsLocked = false;
  IsHitByRocket = false;
  TargetItem = nullptr;
  OnSpecialDeath = nullptr;

  CleanFrozenTile();
  CleanSnowTile();
  if (engine::Node* attachment = attachment_.Alive()) engine::Assets::Instance().ReleaseInstance(*attachment);
  attachment_.Reset();
  GiveBack(select_);

  // The removal fade leaves the holder at alpha 0 and WaitDestroy hides the view; these last steps
  // undo both, once the old hazards and frames are gone.
  SetAlpha(1);
  if (view) view->SetActive(true);
}

// Hides the effects without giving them up. The bomb and magic particles stay with the tile
// between placements, and SetLandmine takes new ones just when they are missing.
void Item::HideEffects() {
  for (auto* effect : {&rocketParticle_, &landmineParticle_, &magicParticle_})
    if (engine::Node* node = effect->Alive()) node->SetActive(false);
}

// Takes an effect from its pool and hangs it under `under`. The result is null without a pool
// manager or when the pool yields nothing, so callers test their reference afterwards. The effect
// comes back active, and callers that need it later must hide it.
engine::Node* Item::TakeEffect(const std::string& name, engine::Node& under, float scale, engine::Vec2 position) {
  auto* pools = base::ObjectPoolManager::Instance();
  if (!pools) return nullptr;
  engine::Node* effect = pools->newCreateObject(name, "ParticleEffect/" + name, under.RootPosition(), 0);
  if (!effect) return nullptr;
  effect->SetParent(&under, false);
  // Set after the change of parent, so both values count relative to the anchor and replace the
  // spawn position passed to the pool.
  effect->scale = {scale, scale};
  effect->position = position;
  effect->SetActive(true);
  return effect;
}

// Hands back what came from pools and asset loading. The background, flash and snow nodes are not
// listed because they are parts of the view itself.
void Item::ReleaseEffects() {
  for (auto* effect :
       {&select_, &hintFrame_, &landmine_, &landmineParticle_, &magicParticle_, &magicMask, &rocket_, &rocketParticle_})
    GiveBack(*effect);
  CleanFrozenTile();
  if (engine::Node* attachment = attachment_.Alive()) engine::Assets::Instance().ReleaseInstance(*attachment);
  attachment_.Reset();
}

// Accepts an empty reference. The reference is emptied in every case, which is what lets later
// tests such as !select_ take a fresh effect and keeps one node from being returned twice.
void Item::GiveBack(engine::Ref<engine::Node>& effect) {
  if (engine::Node* node = effect.Alive()) {
    if (auto* pools = base::ObjectPoolManager::Instance()) {
      node->SetActive(true);  // the pool parks only what is shown
      pools->CollectObject(node);
    } else {
      node->Destroy();
    }
  }
  effect.Reset();
}

// --- view ------------------------------------------------------------------------------------------------------------

void Item::SetItemBg(const std::string& picture) {
  // Offset and size are set on each call along with the picture, even if the node carries no
  // Image.
  engine::Node* bg = bg_.Alive();
  if (!bg) return;
  bg->position = {0, -7.5f};
  bg->size = {106.4f, 114};
  if (auto* image = bg->Get<engine::Image>()) image->SetSprite(picture);
}

void Item::ShowBg(bool show) {
  if (engine::Node* bg = bg_.Alive()) bg->SetActive(show);
}

// Reaches just the parts present now. The selection frame, vine cover and attachment that come
// later read relativeScale_ when they are taken or arrive, so the factor must be stored as well as
// applied.
void Item::SetRelativeScale(float scale) {
  relativeScale_ = scale;
  // The hint anchor grows with the tile too, so that its halo rings the face on any board.
  for (auto* part :
       {&rocketParticle_, &magicParticle_, &rocket_, &bg_, &fore_, &select_, &flash_, &snow_, &hintParent_})
    if (engine::Node* node = part->Alive()) node->scale = {scale, scale};
}

void Item::SetViewSize(engine::Vec2 size) {
  if (engine::Node* view = ViewObject.Alive()) view->size = size;
}

void Item::SetAlpha(float alpha) {
  if (engine::Node* holder = holder_.Alive())
    if (auto* group = holder->Get<engine::CanvasGroup>()) group->alpha = alpha;
}

// A tile without a holder or group counts as fully opaque.
float Item::Alpha() const {
  if (engine::Node* holder = holder_.Alive())
    if (auto* group = holder->Get<engine::CanvasGroup>()) return group->alpha;
  return 1;
}

// The tween belongs to the holder, so Init and Destroy stop it together with the holder's other
// tweens. It starts from the current alpha, not from 1, and is empty when there is no holder.
tween::Tween Item::FadeOut(float seconds) {
  engine::Node* holder = holder_.Alive();
  if (!holder) return {};
  engine::Ref<engine::CanvasGroup> group(holder->Get<engine::CanvasGroup>());
  return tween::To(
      engine::Owner(holder), [group] { return group ? group->alpha : 0.f; },
      [group](const float& a) {
        if (group) group->alpha = a;
      },
      0.f, seconds);
}

void Item::SetSelect(bool select, bool animate) {
  if (IsDead) return;
  engine::Node* holder = holder_.Alive();
  if (select) {
    // The test keeps a tile that is selected twice from taking a second frame and losing the
    // first.
    if (!select_ && holder) {
      select_ = TakeEffect("panelSelect", *holder, relativeScale_, {0, 1.5f});
      if (engine::Node* frame = select_.Alive()) frame->SetSiblingIndex(1);  // over the background, under the picture
    }
  } else {
    GiveBack(select_);
  }
  if (animate && holder) {
    // The bounce dips to 0.75, overshoots to 1.09 and settles at 1 after 0.08 + 0.03 + 0.1 + 0.12
    // = 0.33 s. It scales the holder, so the view's own scale stays free for moves and flips.
    tween::Sequence(engine::Owner(holder))
        .Append(tween::Scale(holder, 0.75f, 0.08f))
        .Append(tween::Scale(holder, 0.78f, 0.03f))
        .Append(tween::Scale(holder, 1.09f, 0.1f))
        .Append(tween::Scale(holder, 1.0f, 0.12f));
  }
}

void Item::ChooseNext() {
  if (IsDead) return;
  // A frame already on the tile is kept, so calls may repeat.
  if (engine::Node* holder = holder_.Alive(); holder && !select_) {
    select_ = TakeEffect("panelSelect", *holder, relativeScale_, {0, 1.5f});
    if (engine::Node* frame = select_.Alive()) frame->SetSiblingIndex(1);
  }
}

void Item::Hint() {
  if (IsDead && neighbours::LevelRestarting()) return;
  if (engine::Node* anchor = hintParent_.Alive(); anchor && !hintFrame_) {
    // The 170-unit frame is drawn at 0.85 of the anchor, 144.5 units on a board of factor 1. The
    // anchor carries relativeScale_, so the frame must not be given it again.
    hintFrame_ = TakeEffect("hint", *anchor, 0.85f, {0, 0});
    if (engine::Node* frame = hintFrame_.Alive()) frame->size = {170, 170};
  }
  // In front of its neighbours, so that its halo shows all round.
  if (engine::Node* view = ViewObject.Alive(); view && !IsDead) view->SetAsLastSibling();
  // Records the hint just for early levels: true at level 5, false from level 6 on.
  HadHint = neighbours::RealCurrentLevel() < 6;
  LogUtils::AnimLog("Do CubeHint");
  if (engine::Node* holder = holder_.Alive())
    if (auto* animator = holder->Get<engine::Animator>()) animator->Play("CubeHint");
}

void Item::ClearHint() {
  if (IsDead) return;
  GiveBack(hintFrame_);
  if (engine::Node* holder = holder_.Alive()) {
    // The state is looked up first because not every animator has to have an "Idle".
    if (auto* animator = holder->Get<engine::Animator>(); animator && animator->HasState("Idle"))
      animator->Play("Idle");
    // The wobble can be cut off in mid-swing, so the pose is reset whether or not an animator was
    // there to do it.
    holder->scale = {1, 1};
    holder->rotation = 0;
  }
}

// --- moves -----------------------------------------------------------------------------------------------------------

void Item::SetAnimating(bool animating) {
  // The early return keeps a tile in the list at most once and makes repeated calls harmless.
  if (animating_ == animating) return;
  animating_ = animating;
  auto& list = *moving;
  if (animating)
    list.push_back(this);
  else
    std::erase(list, this);
}

bool Item::InMove() {
  auto& list = *moving;
  std::erase_if(list, [](Item* tile) { return !tile->ViewObject; });
  return !list.empty();
}

void Item::MoveToReal(bool animate, float delay) { MoveToReal(X, Y, animate, delay, 0); }

// A queued move fills one of the two handles, pop or slide, and the other stays inactive; testing
// both spares the queue from knowing the move's type.
void Item::QueuedMove::Play() {
  if (pop.IsActive()) pop.Play();
  if (slide.IsActive()) slide.Play();
}

void Item::QueuedMove::Kill() {
  pop.Kill();
  slide.Kill();
}

void Item::MoveToReal(int32_t x, int32_t y, bool animate, float delay, int32_t animType) {
  // The cell changes at once, before the dead test and long before the animation ends. Board logic
  // therefore sees the new cell while the view is still travelling, and a dead tile gets its cell
  // without moving.
  X = x;
  Y = y;
  if (IsDead) return;
  // The trail stays off during the move; OnMoveEnd turns it on again for a live rocket tile.
  ShowRocketParticle(false);
  ClearHint();
  engine::Node* view = ViewObject.Alive();
  // Worked out now, so each queued move keeps its own goal even when a later call changes X and Y.
  // With 8 columns and 10 rows of 100-unit cells, cell (0, 0) gives (-350, 450) outside the
  // high-heel mini game.
  const engine::Vec2 cell{static_cast<float>(PositionX()), static_cast<float>(PositionY())};
  // An immediate move bypasses the queue but still ends through OnMoveEnd, so the entrance plays
  // for tiles placed without animation too.
  if (!animate || !view) {
    if (view) view->position = cell;
    OnMoveEnd();
    return;
  }
  if (!moves_.empty()) delay = kQueueGap;
  const uint64_t placement = placement_;
  QueuedMove queued;
  if (animType == 1) {
    engine::Node* holder = holder_.Alive();
    engine::Ref<engine::CanvasGroup> group(holder ? holder->Get<engine::CanvasGroup>() : nullptr);
    auto alpha = [&](float to) {
      return tween::To(
          engine::Owner(view), [group] { return group ? group->alpha : 0.f; },
          [group](const float& a) {
            if (group) group->alpha = a;
          },
          to, kPop);
    };
    engine::Ref<engine::Node> target(view);
    // The tile shrinks and fades out, jumps to the cell while invisible, then grows and fades in.
    // The scale acts on the view and the alpha on the holder's group.
    queued.pop = tween::Sequence(engine::Owner(view));
    queued.pop.Append(tween::Scale(view, 0.f, kPop))
        .Join(alpha(0))
        .AppendCallback(lifetime_,
                        [target, cell] {
                          if (target) target->position = cell;
                        })
        .Append(tween::Scale(view, 1.f, kPop))
        .Join(alpha(1))
        .Delay(delay)
        .OnComplete(lifetime_, [this, placement] { MoveDone(placement); })
        .Pause();
  } else {
    queued.slide = tween::Move(view, cell, kMove)
                       .Ease(engine::Ease::OutSine)
                       .Delay(delay)
                       .OnComplete(lifetime_, [this, placement] { MoveDone(placement); })
                       .Pause();
  }
  // Moves are created paused and the front one alone plays. If the tile is already animating,
  // MoveDone starts this move when its turn comes; starting it here would make two tweens fight
  // over the view.
  moves_.push_back(queued);
  if (!animating_) {
    SetAnimating(true);
    moves_.front().Play();
  }
}

void Item::MoveDone(uint64_t placement) {
  if (placement != placement_) return;  // placed again meanwhile: the queue is not this move's any more
  OnMoveEnd();
  // The finished move leaves before the next one starts, so front() is the successor. The tile
  // leaves the moving list when the queue has run dry, not between moves.
  if (!moves_.empty()) moves_.pop_front();
  if (moves_.empty()) {
    SetAnimating(false);
  } else {
    moves_.front().Play();
  }
}

void Item::OnMoveEnd() {
  if (!IsDead && IsRocket()) ShowRocketParticle(true);
  // The entrance plays once per placement, after the first move has ended; Init rearms it.
  if (!entrancePlayed_) {
    entrancePlayed_ = true;
    PlayEntrance();
  }
}

void Item::ShowRocketParticle(bool show) {
  if (engine::Node* particle = rocketParticle_.Alive()) particle->SetActive(show);
}

tween::Sequence Item::ScaleIn() {
  engine::Node* view = ViewObject.Alive();
  if (!view) return {};
  // Set at once, so the tile is not seen at full size before the sequence starts. It grows to 1.2
  // in 0.3 s and settles at 1 in another 0.1 s; the sequence is returned for the caller to extend.
  view->scale = {0, 0};
  tween::Sequence grow{engine::Owner(view)};
  grow.Append(tween::Scale(view, 1.2f, 0.3f)).Append(tween::Scale(view, 1.f, 0.1f));
  return grow;
}

void Item::PlayFlash() {
  engine::Node* strip = flashStrip_.Alive();
  if (!strip) return;
  // A flash still running is dropped, and the strip sweeps again from -100 to 100 in 0.5 s.
  tween::Kill(engine::Owner(strip));
  strip->SetActive(true);
  strip->position.x = -100;
  tween::MoveX(strip, 100, 0.5f);
}

// Fakes a turn about the vertical axis by scaling x with the cosine of an angle. The angle runs 0
// to 89 degrees, jumps to 271 and goes on to 360. The jump skips the range where the cosine is
// negative and the picture would appear mirrored. At 89 and at 271 degrees the factor is about
// 0.017, so the node is nearly edge-on and the jump does not show.
void Item::Flip(engine::Node& node, float baseScale, float delay, std::function<void()> atHalf) {
  // Shared by the getter and all copies of the setter, so the second half continues from the angle
  // set at the jump.
  auto angle = std::make_shared<float>(0.f);
  engine::Ref<engine::Node> target(node);
  auto get = [angle] { return *angle; };
  auto set = [angle, target, baseScale](const float& a) {
    *angle = a;
    if (target) target->scale.x = baseScale * std::cos(a * 3.14159265f / 180.f);
  };
  tween::Sequence(engine::Owner(node))
      .Append(tween::To(engine::Owner(node), get, set, 89.f, 0.5f))
      .AppendCallback(lifetime_,
                      [set, atHalf = std::move(atHalf)] {
                        set(271.f);
                        // Runs while the node is edge-on, 0.5 s after the delay, which hides
                        // whatever the callback swaps. An empty callback is allowed.
                        if (atHalf) atHalf();
                      })
      .Append(tween::To(engine::Owner(node), get, set, 360.f, 0.5f))
      .Delay(delay);
}

void Item::ChangeSprite(const std::vector<std::string>& pictures) {
  if (IsDead) return;
  std::string picture;
  // The style is used as an index just within the list: with 30 pictures, style 30 or a negative
  // style selects none.
  if (Style >= 0 && static_cast<size_t>(Style) < pictures.size()) picture = pictures[static_cast<size_t>(Style)];
  engine::Node* fore = fore_.Alive();
  if (!fore) return;
  const uint64_t placement = placement_;
  Flip(*fore, relativeScale_, 0, [this, placement, picture] {
    if (placement == placement_) ShowPicture(picture);
  });
}

// --- removal ---------------------------------------------------------------------------------------------------------

void Item::Death(bool animate) {
  // Both calls ignore a dead tile, so they must come before IsDead is set; otherwise the frames
  // would stay on the fading tile.
  SetSelect(false, false);
  ClearHint();
  if (IsDead) return;
  IsDead = true;
  engine::Node* view = ViewObject.Alive();
  // A rocket tile with a target leaves through its flight, and Flight calls Destroy at the end.
  // Without a target it is removed like any other tile.
  if (IsRocket() && TargetItem && animate) {
    LaunchRocket();
    return;
  }
  if (IsRocket()) ShowRocketParticle(false);
  if (!animate || !view) {
    if (view) view->SetActive(false);
    // No fade and no wait: the removal counts as complete when Death returns.
    DiedComplete = true;
    return;
  }
  if (IsHitByRocket) {
    if (engine::Node* anchor = rocketParent_.Alive()) {
      // The burst is not stored in a member, so a new placement does not take it away; the pool
      // collects it after 5 s. It starts at scale 0 and springs up to the tile's factor.
      engine::Ref<engine::Node> hit(TakeEffect("RocketHitParticle", *anchor, 0, {0, 0}));
      if (engine::Node* node = hit.Alive()) {
        tween::Scale(node, relativeScale_, 0.15f).Ease(engine::Ease::OutBack);
        if (auto* pools = base::ObjectPoolManager::Instance()) pools->CollectObject(node, 5);
      }
    }
    neighbours::PlaySound(neighbours::Sound::RocketBomb);
    // This path has no swell and does not call ShowDestroyParticle; the rocket's own burst stands
    // in for them.
    FadeOut(kFade).OnComplete(lifetime_, [this, placement = placement_] {
      if (placement == placement_) Destroy();
    });
    return;
  }
  const uint64_t placement = placement_;
  // The tile swells a little as it fades, so that a removal reads as a pop.
  if (engine::Node* holder = holder_.Alive()) tween::Scale(holder, 1.16f, kFade).Ease(engine::Ease::OutQuad);
  FadeOut(kFade)
      .OnUpdate(lifetime_,
                [this, placement] {
                  // Fires on the first update with alpha at 0.6 or below. Updates may step over
                  // the exact value, so the flag, not the number, makes it happen once.
                  if (placement != placement_ || DestroyParticleIsPlayed || Alpha() > 0.6f) return;
                  DestroyParticleIsPlayed = true;
                  if (ShowDestroyParticle)
                    if (engine::Node* v = ViewObject.Alive()) ShowDestroyParticle(v->RootPosition(), relativeScale_);
                })
      .OnComplete(lifetime_, [this, placement] {
        if (placement == placement_) Destroy();
      });
}

void Item::RunOnHost(engine::Task<> task) {
  // The routine ends with the tile; it checks after each wait that the host is still there.
  if (Host) engine::Start(engine::Owner(lifetime_), std::move(task));
}

// Ends the holder's and the picture's tweens, then leaves hiding to WaitDestroy. Without a Host
// nothing is done.
void Item::Destroy() {
  if (!Host) return;
  if (engine::Node* holder = holder_.Alive()) tween::Kill(engine::Owner(holder));
  if (engine::Node* fore = fore_.Alive()) tween::Kill(engine::Owner(fore));
  RunOnHost(WaitDestroy());
}

engine::Task<> Item::WaitDestroy() {
  const uint64_t placement = placement_;
  // With the 0.3 s fade before it, an ordinary animated removal sets DiedComplete about 0.8 s
  // after Death.
  co_await engine::Seconds(0.5f);
  // A tile placed again within the half second stays shown.
  if (!Host || placement != placement_ || !IsDead) co_return;
  if (engine::Node* view = ViewObject.Alive()) {
    view->SetActive(false);
    DiedComplete = true;
  }
}

}  // namespace board
