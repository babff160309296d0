// Removal effects: pooled particle bursts, the picture sets' removal animations by strategy, the vine break, and
// the picks of removed cells for regrowth. Effects sit on the board's effect layer, a canvas node; "world"
// positions here are that layer's root (canvas) units, and the camera's half height is converted into them.
#include "board/tile_destroy.h"

#include <fmt/format.h>

#include <cmath>

#include "base/object_pool_manager.h"
#include "board/item.h"
#include "board/neighbours.h"
#include "board/tile_data.h"
#include "engine/anim/particles.h"
#include "engine/anim/skeleton_tracks.h"
#include "engine/anim/skeleton_view.h"
#include "engine/anim/tween.h"
#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "engine/render/space.h"
#include "engine/scene/assets.h"

namespace board {

namespace tween = engine::tween;

namespace {

constexpr float kPi = 3.14159265f;

// The camera's half height in the root units of `node` (canvas units when it stands on a canvas).
float OrthographicSize(const engine::Node& node) {
  // Without a camera the half height is 5 units and a unit is a tenth of the screen height, so the
  // result still equals half the screen.
  const engine::Camera* camera = engine::Camera::Main();
  const float halfHeight = camera ? camera->halfHeight : 5.f;
  const float cameraPixels = camera ? camera->PixelsPerUnit() : engine::Screen::Instance().Size().y / 10.f;
  const engine::Affine toScreen = engine::RootToScreen(node);
  const float rootPixels = std::hypot(toScreen.a, toScreen.b);
  // Half height in pixels divided by the pixels one root unit covers: 5 units of 108 pixels at 0.5
  // pixels a root unit give 1080. A root scaled to nothing would divide by zero, so the
  // unconverted half height is returned.
  return rootPixels > 0 ? halfHeight * cameraPixels / rootPixels : halfHeight;
}

// Gives a pooled member back after its burst. The parameters are taken by value because the
// coroutine outlives the call that starts it; the pool is a bare pointer and must still exist when
// the wait ends.
engine::Task<> FreeLater(base::ObjectPoolManager::NodePool* pool, engine::Ref<engine::Node> member, float seconds,
                         engine::Ref<engine::Node> park) {
  co_await engine::Seconds(seconds);
  // A particle destroyed meanwhile (its scene has gone) leaves the pool instead of coming back as a dead member.
  if (!member.Alive()) {
    std::erase(pool->UsingSet(), member);
    co_return;
  }
  // The member is switched off and moved from the effect layer to the park node, which PlayPooled
  // sets to the pool manager's own node.
  base::ObjectPoolExtension::FreeObject<engine::Ref<engine::Node>>(*pool, member, [park](engine::Ref<engine::Node>& m) {
    if (engine::Node* node = m.Alive()) {
      node->SetActive(false);
      node->SetParent(park.Alive(), false);
    }
  });
}

// An addressed effect placed at a root position and scaled; its skeleton's first animation plays once, and the
// copy is released when the skeleton's last animation completes.
void PlayOnce(std::string_view address, engine::Node& parent, engine::Vec2 worldPosition, float scale) {
  engine::Assets::Instance()
      .InstantiateAsync(std::string(address), &parent)
      .OnCompleted(engine::Owner(parent), [worldPosition, scale](const engine::Ref<engine::Node>& arrived) {
        // The copy arrives later than the call, so it is looked up again here and may already be
        // gone.
        engine::Node* node = arrived.Alive();
        if (!node) return;
        node->SetRootPosition(worldPosition);
        // Multiplies the scale the asset came with: an asset at 0.5 played with scale 2 ends at 1.
        node->scale = node->scale * scale;
        auto* skeleton = node->Get<engine::SkeletonView>();
        if (!skeleton || skeleton->Animations().empty()) return;
        // The first animation once on a cleared track; released when the skeleton's last animation completes.
        auto& tracks = engine::SkeletonTracks::Of(*skeleton);
        tracks.ClearTrack(0);
        // The name is copied because the handler below runs long after this callback has returned.
        const std::string last = skeleton->Animations().back()->name;
        tracks.OnComplete.Add(arrived, [arrived, last](const engine::TrackEntry& entry) {
          if (entry.animation != last) return;
          if (engine::Node* n = arrived.Alive()) engine::Assets::Instance().ReleaseInstance(*n);
        });
        tracks.SetAnimation(0, skeleton->Animations().front()->name, false);
      });
}

// Takes a live member from the pool, places it, plays it and books its return. Without a pool
// manager or a pool nothing is shown, since nobody could take the member back.
void PlayPooled(base::ObjectPoolManager::NodePool* pool, engine::Node& parent, engine::Vec2 position,
                engine::Vec2 scale) {
  auto* manager = base::ObjectPoolManager::Instance();
  if (!manager || !pool) return;
  engine::Node* node = nullptr;
  engine::Ref<engine::Node> member;
  // Each pass that draws a dead member removes it from the pool, so the next pass gets another
  // one. After 64 dead ones the burst is given up.
  for (int tries = 0; tries < 64 && !node; ++tries) {  // members destroyed meanwhile are skipped
    member = base::ObjectPoolExtension::GetObject(*pool, true);
    node = member.Alive();
    // The dead member would otherwise stay listed as in use.
    if (!node) std::erase(pool->UsingSet(), member);
  }
  if (!node) return;
  // The parent comes first because a root position can only be turned into the node's own position
  // once the parent is known. The node is switched on last, when it is already in place.
  node->SetParent(&parent, false);
  node->SetRootPosition(position);
  // Assigned, not multiplied as in PlayOnce: a reused member still carries the scale of its
  // previous burst.
  node->scale = scale;
  node->SetActive(true);
  // One second stands in when there is no emitter or when its duration is not finite; with an
  // infinite wait the member would never return to the pool.
  float lifetime = 1;
  if (auto* emitter = node->GetInChildren<engine::ParticleEmitter>()) {
    emitter->Play();
    lifetime = emitter->Duration();
    if (!std::isfinite(lifetime)) lifetime = 1;
  }
  // The manager runs the wait, not the member or its parent, so the return does not hang on the
  // effect layer.
  manager->Start(FreeLater(pool, member, lifetime, engine::Ref<engine::Node>(&manager->GetNode())));
}

// The skeleton's animations on track 0 in list order: the first set without looping, each later one queued after the
// one before it, the last looping (a single animation plays once). `lastBegins` runs when the last one starts.
void PlayAnimations(engine::SkeletonView& skeleton, engine::Ref<engine::Node> owner, std::function<void()> lastBegins) {
  const auto& clips = skeleton.Animations();
  // With no animations the handler is never added, so lastBegins does not run and a sliding or
  // curving effect stays where it was placed.
  if (clips.empty()) return;
  auto& tracks = engine::SkeletonTracks::Of(skeleton);
  tracks.ClearTrack(0);
  const std::string last = clips.back()->name;
  // Added before the first clip is set: with a single clip the first is also the last, and its
  // start must not be missed. The track and name are compared because the event also comes for the
  // earlier clips.
  tracks.OnStart.Add(owner, [last, lastBegins = std::move(lastBegins)](const engine::TrackEntry& entry) {
    if (entry.track == 0 && entry.animation == last && lastBegins) lastBegins();
  });
  for (size_t i = 0; i < clips.size(); ++i) {
    const bool loop = i + 1 == clips.size() && clips.size() > 1;
    if (i == 0)
      tracks.SetAnimation(0, clips[i]->name, loop);
    else
      tracks.AddAnimation(0, clips[i]->name, loop, 0);
  }
}

// The effect may go with its parent during the wait, so it is released only if it is still alive.
engine::Task<> ReleaseAfter(engine::Ref<engine::Node> effect, float seconds) {
  co_await engine::Seconds(seconds);
  if (engine::Node* node = effect.Alive()) engine::Assets::Instance().ReleaseInstance(*node);
}

}  // namespace

// --- strategies ------------------------------------------------------------------------------------------------------

void BaseTileDestroy::Play(engine::Node& parent, engine::Vec2 worldPosition, std::string_view effect, float scale) {
  // The callback keeps a bare pointer to the strategy, which therefore has to outlive the load and
  // the effect's animations. The shared players in TileDestroyLogic are static for this use.
  engine::Assets::Instance()
      .InstantiateAsync(effect, &parent)
      .OnCompleted(engine::Owner(parent), [this, worldPosition, scale](const engine::Ref<engine::Node>& arrived) {
        engine::Node* node = arrived.Alive();
        if (!node) return;
        node->SetRootPosition(worldPosition);
        node->scale = node->scale * scale;
        if (auto* skeleton = node->Get<engine::SkeletonView>()) {
          // The 5 seconds count from the arrival, not from the last animation. That one may loop
          // and so has no end to wait for.
          skeleton->Start(ReleaseAfter(arrived, 5));
          engine::Ref<engine::Node> ref = arrived;
          PlayAnimations(*skeleton, ref, [this, ref] {
            if (engine::Node* n = ref.Alive()) OnLastAnimationBegin(*n);
          });
        }
        // Runs for an effect without a skeleton too, whereas OnLastAnimationBegin needs one.
        OnPlay(*node);
      });
}

void BaseTileDestroy::OnPlay(engine::Node&) {}
void BaseTileDestroy::OnLastAnimationBegin(engine::Node&) {}
void NormalTileDestroy::OnPlay(engine::Node&) {}

void DirectionTileDestroy::LeftTileDestroy::OnLastAnimationBegin(engine::Node& effect) {
  const engine::Vec2 at = effect.RootPosition();
  engine::Ref<engine::Node> ref(effect);
  // The target is fixed once, at the start of the slide: from x 200 with a half height of 960 it
  // is -760. The setter reads y anew at each step, so only x is driven.
  const float to = at.x - OrthographicSize(effect);
  tween::To(
      engine::Owner(effect), [ref] { return ref ? ref->RootPosition().x : 0.f; },
      [ref](const float& x) {
        if (ref) ref->SetRootPosition({x, ref->RootPosition().y});
      },
      to, 1);
}

void DirectionTileDestroy::RightTileDestroy::OnLastAnimationBegin(engine::Node& effect) {
  const engine::Vec2 at = effect.RootPosition();
  engine::Ref<engine::Node> ref(effect);
  // Mirror of the left slide: from x 200 with a half height of 960 the target is 1160.
  const float to = at.x + OrthographicSize(effect);
  tween::To(
      engine::Owner(effect), [ref] { return ref ? ref->RootPosition().x : 0.f; },
      [ref](const float& x) {
        if (ref) ref->SetRootPosition({x, ref->RootPosition().y});
      },
      to, 1);
}

// Builds a quadratic curve from the effect's place s over a control point k to an end e, samples
// it into points and lets the node follow them, turning as it goes.
void CurveTileDestroy::OnLastAnimationBegin(engine::Node& effect) {
  auto& random = engine::Application::Current().Rng();
  const engine::Vec2 s = effect.RootPosition();
  const float o = OrthographicSize(effect);
  // The screen centre in the effect's root units: the root space is centred on the screen.
  const engine::Vec2 c{0, 0};
  const float dx = s.x - c.x, dy = s.y - c.y;
  float lo = 0, hi = 0;  // degrees, clockwise from up: toward the far side of the centre
  // A tile at (300, 200), up and right of the centre, draws from 180 to 270. At 225 the sine and
  // cosine are both about -0.71, so it flies down and to the left.
  if (dx > 0 && dy > 0) lo = 180, hi = 270;
  if (dx > 0 && dy < 0) lo = 270, hi = 360;
  if (dx < 0 && dy > 0) lo = 90, hi = 180;
  if (dx < 0 && dy < 0) lo = 0, hi = 90;
  const float angle = random.Range(lo, hi) * kPi / 180.f;
  const engine::Vec2 dir{std::sin(angle), std::cos(angle)};
  // 1.8 half heights from the start: with o = 960 the end lies 1728 units away.
  const engine::Vec2 e = s + dir * (o * 1.8f);
  engine::Vec2 k = (s + e) * 0.5f;
  // r is 1 or -1 and picks the side to which the curve bends.
  const float r = random.Range(0, 2) == 0 ? Direction.x : Direction.y;
  // The control point leaves the middle of the line by half of o along one axis. With o = 960 that
  // is 480, and the curve itself passes 240 from the middle, as a quadratic curve goes half as far
  // as its control point.
  if (s.x - e.x > s.y - e.y)
    k.y += o * r * 0.5f;
  else
    k.x += o * r * 0.5f;
  // The node's own position moves along the curve: offsets of root space equal offsets of its parent's space
  // up to the parent's scale, which is 1 on the effect layer.
  std::vector<engine::Vec2> points;
  const engine::Vec2 origin = effect.position;
  // Starts at 1 because the node already stands at the point for t = 0; t = 1 gives exactly e.
  for (int i = 1; i <= 10; ++i) {
    const float t = static_cast<float>(i) / 10.f;
    const engine::Vec2 p = s * ((1 - t) * (1 - t)) + k * (2 * (1 - t) * t) + e * (t * t);
    points.push_back(origin + (p - s));
  }
  engine::Ref<engine::Node> ref(effect);
  // The heading is taken from the start point to the present place, not along the curve. Rotation
  // counts counterclockwise from up: an offset straight up gives 0, one to the right gives -90.
  // Close to the start the offset has no usable direction, so the rotation is left alone.
  tween::Path(ref, std::move(points), 4.5f).OnUpdate(engine::Owner(effect), [ref, s] {
    engine::Node* node = ref.Alive();
    if (!node) return;
    const engine::Vec2 d = node->RootPosition() - s;
    if (d.Length() > 1e-3f) node->rotation = std::atan2(-d.x, d.y) * 180.f / kPi;
  });
}

// --- shared players --------------------------------------------------------------------------------------------------

NormalTileDestroy& TileDestroyLogic::NormalDestroy() {
  // One object serves all effects at once; that works because the strategies keep nothing about a
  // single effect in their members and pass it along in the callbacks.
  static engine::RunLocal<NormalTileDestroy> instance;
  return *instance;
}
DirectionTileDestroy::LeftTileDestroy& TileDestroyLogic::LeftDestroy() {
  static engine::RunLocal<DirectionTileDestroy::LeftTileDestroy> instance;
  return *instance;
}
DirectionTileDestroy::RightTileDestroy& TileDestroyLogic::RightDestroy() {
  static engine::RunLocal<DirectionTileDestroy::RightTileDestroy> instance;
  return *instance;
}
CurveTileDestroy& TileDestroyLogic::CurveDestroy() {
  static engine::RunLocal<CurveTileDestroy> instance;
  return *instance;
}

// A set that is not listed here, such as 2, gets no strategy, and PlayAnimationEffect then plays
// neither animation nor sound, even if the picture's row names an effect. A new set with removal
// effects needs a case here.
ITileDestroy* TileDestroyLogic::StrategyFor(int32_t levelStyle) {
  switch (levelStyle) {
    case 4: return &LeftDestroy();
    case 8: return &CurveDestroy();
    case 19: return &RightDestroy();
    case 0:
    case 1:
    case 3:
    case 5:
    case 9:
    case 10:
    case 11:
    case 18:
    case 20:
    case 21:
    case 23: return &NormalDestroy();
    default: return nullptr;
  }
}

void TileDestroyLogic::PlayParticleWrapper(engine::Node& parent, engine::Vec2 worldPosition, engine::Vec2 localScale,
                                           base::ObjectPoolManager::NodePool* pool) {
  PlayPooled(pool, parent, worldPosition, localScale);
}

void TileDestroyLogic::PlayParticleEffect(engine::Node& parent, engine::Vec2 worldPosition, engine::Vec2 localScale) {
  // The pool is asked of the manager, so the manager has to be tested before PlayPooled can do its
  // own check.
  if (auto* manager = base::ObjectPoolManager::Instance())
    PlayPooled(manager->DestroyParticlePool(), parent, worldPosition, localScale);
}

void TileDestroyLogic::PlaySnowEffect(engine::Node& parent, engine::Vec2 worldPosition, engine::Vec2 localScale) {
  if (auto* manager = base::ObjectPoolManager::Instance())
    PlayPooled(manager->SnowDestroyParticlePool(), parent, worldPosition, localScale);
}

void TileDestroyLogic::PlayVineEffect(engine::Node& parent, engine::Vec2 worldPosition, float scale) {
  PlayOnce("TileDestroy/Vine", parent, worldPosition, scale);
}

void TileDestroyLogic::PlayIceEffect(engine::Node& parent, engine::Vec2 worldPosition, float scale) {
  PlayOnce("TileDestroy/Ice", parent, worldPosition, scale);
}

void TileDestroyLogic::PlayAnimationEffect(const TileData& tileData, engine::Node& parent, engine::Vec2 worldPosition,
                                           float scale, int32_t levelStyle, int32_t) {
  // An address the assets do not know is passed over before anything starts, which also keeps its
  // sound silent.
  if (tileData.DestroyAnimationEffect.empty() || !engine::Assets::Instance().Has(tileData.DestroyAnimationEffect))
    return;
  ITileDestroy* strategy = StrategyFor(levelStyle);
  if (!strategy) return;
  strategy->Play(parent, worldPosition, tileData.DestroyAnimationEffect, scale);
  // The sound starts at once, while the animation first has to load and may follow a little later.
  if (tileData.DestroySoundEffect) neighbours::PlayEffect(tileData.DestroySoundEffect, false);
}

// --- regrowth picks --------------------------------------------------------------------------------------------------

Item* FindDestroyedItem::FindLeft::Find(const std::vector<Item*>& tiles) {
  // Must come before the index arithmetic: the size is unsigned, and 0 - 1 would wrap to a huge
  // number.
  if (tiles.empty()) return nullptr;
  // The factor applies to the last index, not the count: 11 tiles give a place between 0 and 3,
  // and a single tile gives 0. The clamp below keeps the index inside the list whatever the
  // conversion returns.
  const float u = engine::Application::Current().Rng().Range(0.f, 0.3f);
  const int32_t index = engine::ToIntOr(static_cast<float>(tiles.size() - 1) * u, 0);
  return tiles[static_cast<size_t>(std::clamp<int32_t>(index, 0, static_cast<int32_t>(tiles.size()) - 1))];
}

Item* FindDestroyedItem::FindRight::Find(const std::vector<Item*>& tiles) {
  if (tiles.empty()) return nullptr;
  // With 11 tiles the place lies between 7 and 10; with a single tile it is 0, the same tile
  // FindLeft takes.
  const float v = engine::Application::Current().Rng().Range(0.7f, 1.f);
  const float place = static_cast<float>(tiles.size() - 1) * v;
  engine::LogInfo("Board", "IFindItem {}", place);
  const int32_t index = engine::ToIntOr(place, 0);
  return tiles[static_cast<size_t>(std::clamp<int32_t>(index, 0, static_cast<int32_t>(tiles.size()) - 1))];
}

std::pair<Item*, Item*> PlayLogic::FindDestroyedTwo(const ItemGrid& grid) {
  static engine::RunLocal<FindDestroyedItem::FindLeft> left;
  static engine::RunLocal<FindDestroyedItem::FindRight> right;
  std::vector<Item*> removed;
  // Cells are gathered by the grid's outer index first, so "left" and "right" mean early and late
  // in that order, not sides of the screen. Empty cells, tiles still being removed and locked ones
  // are left out.
  for (const auto& row : grid)
    for (Item* tile : row)
      if (tile && tile->DiedComplete && !tile->IsLocked) removed.push_back(tile);
  // An empty list makes both finders return null, so a caller has to test the pair before using
  // it.
  return {left->Find(removed), right->Find(removed)};
}

}  // namespace board
