// The mini games' removal strategies and their tile pool.
#include "sidemodes/minigame/mini_game_destroy.h"

#include "board/item.h"
#include "data/game_asset.h"
#include "data/game_instance.h"
#include "engine/anim/tween.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "experiments/experiment_switches.h"
#include "shell/audio_controller.h"
#include "sidemodes/mini_game_manager.h"
#include "sidemodes/minigame/mini_game_level.h"

namespace sidemodes {

namespace tween = engine::tween;

// Plays the effects of removed mini-game tiles and lends out the tiles and separators of the
// mini-game board. Most removal calls pass straight to the main board's logic; picture set 0
// differs, because its effect flies here to the game scene's centre in 0.7 seconds. The target is
// read once at the start, and the node is held through a Ref so that the tween does nothing once
// the node is gone. The pool manager builds its pools in a task started by OnStart, owns the
// pooled objects itself, and takes them back together in FreeAll.
void ScreenCenterDestroy::OnLastAnimationBegin(engine::Node& effect) {
  const engine::Vec2 to = MiniGameManager::Instance().GetGameCenterPosition();
  engine::Ref<engine::Node> ref(effect);
  tween::To(
      engine::Owner(effect), [ref] { return ref ? ref->RootPosition() : engine::Vec2{}; },
      [ref](const engine::Vec2& at) {
        if (ref) ref->SetRootPosition(at);
      },
      to, 0.7f);
}

board::ITileDestroy& MiniGameTileDestroyLogic::NormalDestroy() { return board::TileDestroyLogic::NormalDestroy(); }
board::ITileDestroy& MiniGameTileDestroyLogic::LeftDestroy() { return board::TileDestroyLogic::LeftDestroy(); }
board::ITileDestroy& MiniGameTileDestroyLogic::RightDestroy() { return board::TileDestroyLogic::RightDestroy(); }
board::ITileDestroy& MiniGameTileDestroyLogic::CurveDestroy() { return board::TileDestroyLogic::CurveDestroy(); }

ScreenCenterDestroy& MiniGameTileDestroyLogic::CenterDestroy() {
  static engine::RunLocal<ScreenCenterDestroy> instance;
  return *instance;
}

// Only set 0 is handled here; any other number gets the board's answer, which PlayAnimationEffect
// checks for null.
board::ITileDestroy* MiniGameTileDestroyLogic::StrategyFor(int32_t pictureSet) {
  if (pictureSet == 0) return &CenterDestroy();
  return board::TileDestroyLogic::StrategyFor(pictureSet);
}

// Needs an effect address that is known to the assets and a strategy for the set. If either is
// absent it returns before the sound, so a row with a sound but no usable effect stays silent.
void MiniGameTileDestroyLogic::PlayAnimationEffect(const board::TileData& tileData, engine::Node& parent,
                                                   engine::Vec2 worldPosition, float scale, int32_t pictureSet) {
  if (tileData.DestroyAnimationEffect.empty() || !engine::Assets::Instance().Has(tileData.DestroyAnimationEffect))
    return;
  board::ITileDestroy* strategy = StrategyFor(pictureSet);
  if (!strategy) return;
  strategy->Play(parent, worldPosition, tileData.DestroyAnimationEffect, scale);
  TryPlaySoundEffect(tileData.DestroySoundEffect);
}

// A null clip stands for a row without a sound. The audio controller may also be absent, in which
// case the sound is dropped.
void MiniGameTileDestroyLogic::TryPlaySoundEffect(const engine::AudioClipPtr& clip) {
  if (!clip) return;
  if (auto* audio = data::GameInstance::Instance().CurrentAudioController.Alive()) audio->PlaySE(clip, false);
}

void MiniGameTileDestroyLogic::PlayParticleEffect(engine::Node& parent, engine::Vec2 worldPosition,
                                                  engine::Vec2 localScale) {
  board::TileDestroyLogic::PlayParticleEffect(parent, worldPosition, localScale);
}

void MiniGameTileDestroyLogic::PlaySnowEffect(engine::Node& parent, engine::Vec2 worldPosition,
                                              engine::Vec2 localScale) {
  board::TileDestroyLogic::PlaySnowEffect(parent, worldPosition, localScale);
}

void MiniGameTileDestroyLogic::PlayParticleWrapper(engine::Node& parent, engine::Vec2 worldPosition,
                                                   engine::Vec2 localScale,
                                                   base::ObjectPool<engine::Ref<engine::Node>>* pool) {
  board::TileDestroyLogic::PlayParticleWrapper(parent, worldPosition, localScale, pool);
}

void MiniGameTileDestroyLogic::PlayIceEffect(engine::Node& parent, engine::Vec2 worldPosition, float scale) {
  board::TileDestroyLogic::PlayIceEffect(parent, worldPosition, scale);
}

void MiniGameTileDestroyLogic::PlayVineEffect(engine::Node& parent, engine::Vec2 worldPosition, float scale) {
  board::TileDestroyLogic::PlayVineEffect(parent, worldPosition, scale);
}

// --- the pool manager ------------------------------------------------------------------------------------------------

namespace {
const data::GameAsset* Asset() { return data::GameInstance::Instance().GameAsset; }
// The fallback serves only when there is no game asset at all; an asset whose field is empty
// yields that empty string.
std::string Template(std::string data::GameAsset::* field, std::string_view fallback) {
  const auto* asset = Asset();
  return asset ? asset->*field : std::string(fallback);
}
}  // namespace

void MiniGameObjectPoolManager::OnStart() { Start(SetUp()); }

engine::Task<> MiniGameObjectPoolManager::SetUp() {
  // The pools are made after this wait, and until they exist TakeItem and TakeSeparator return
  // null and FreeAll does nothing.
  co_await engine::Seconds(0);
  itemPool_ = std::make_unique<base::ObjectPool<board::Item*>>([this] { return CreateItem(); });
  separatorPool_ = std::make_unique<base::ObjectPool<SeparatorItem*>>([this] { return CreateSeparatorItem(); });
  selectPool_ = std::make_unique<NodePool>([this] { return CreateSelect(); });
  particlePool_ = std::make_unique<NodePool>([this] { return CreateDestroyParticle(); });
  // All the tiles are taken before any is returned, so each request needs another tile instead of
  // getting the previous one back. FreeAll then puts the whole batch back, inactive and ready for
  // use.
  for (int32_t i = 0; i < kPrefilled; ++i) base::ObjectPoolExtension::GetObject(*itemPool_, true);
  FreeAll();
}

board::Item* MiniGameObjectPoolManager::CreateItem() {
  engine::Node* view =
      engine::Assets::Instance().Instantiate(Template(&data::GameAsset::MiniGameTemplate, "MiniGame/Item"), &GetNode());
  if (!view) return nullptr;
  // The list owns the tile while the pool keeps only a raw pointer, so an entry may be erased here
  // only after the pool has forgotten it.
  auto& tile = items_.emplace_back(std::make_unique<board::Item>(*view, 100.f, 100.f, 0, 0, 0, 0, 0, std::string{}));
  view->SetActive(false);
  return tile.get();
}

// Works as CreateItem does, with separators_ as the owner; a template that cannot be instantiated
// gives null and adds nothing to the list.
SeparatorItem* MiniGameObjectPoolManager::CreateSeparatorItem() {
  engine::Node* view = engine::Assets::Instance().Instantiate(
      Template(&data::GameAsset::MiniGameSeparatorTemplate, "MiniGame/Separator"), &GetNode());
  if (!view) return nullptr;
  auto& separator = separators_.emplace_back(std::make_unique<SeparatorItem>(*view, 720.f, 100.f, 0, 0, 0, 0));
  view->SetActive(false);
  return separator.get();
}

// The pool holds a Ref to the node itself, with no wrapper object and no owning list, and the node
// is not deactivated here.
engine::Ref<engine::Node> MiniGameObjectPoolManager::CreateSelect() {
  return engine::Ref<engine::Node>(
      engine::Assets::Instance().Instantiate(Template(&data::GameAsset::SelectTemplate, "Board/Select"), &GetNode()));
}

// The experiment group is read when a particle is created, not when it is played, so a pooled
// particle keeps the template it was made from.
engine::Ref<engine::Node> MiniGameObjectPoolManager::CreateDestroyParticle() {
  const bool a = experiments::Exp35Manager::Instance().IsExpA();
  return engine::Ref<engine::Node>(engine::Assets::Instance().Instantiate(
      a ? Template(&data::GameAsset::DestroyParticleTemplate, "Board/DestroyParticle")
        : Template(&data::GameAsset::DestroyParticleTemplateB, "Board/DestroyParticleB"),
      &GetNode()));
}

// A pooled tile can outlive its view. Such a tile is discarded and the next one tried, so with
// three dead tiles handed out first, the fourth pass returns a live one. After 256 dead tiles in
// one call the result is null, which callers must expect, as they must before SetUp has run.
board::Item* MiniGameObjectPoolManager::TakeItem() {
  if (!itemPool_) return nullptr;
  for (int tries = 0; tries < 256; ++tries) {
    board::Item* tile = base::ObjectPoolExtension::GetObject(*itemPool_, true);
    if (!tile) return nullptr;
    if (tile->ViewObject) return tile;
    // A tile that left with an earlier game scene: it is dropped for good.
    std::erase(itemPool_->UsingSet(), tile);
    // This destroys the tile, so it has to come after the pool's using set has dropped the
    // pointer; the other order would leave a dangling pointer there.
    std::erase_if(items_, [tile](const auto& owned) { return owned.get() == tile; });
  }
  return nullptr;
}

// Follows the same scheme as TakeItem, with a limit of 64 tries.
SeparatorItem* MiniGameObjectPoolManager::TakeSeparator() {
  if (!separatorPool_) return nullptr;
  for (int tries = 0; tries < 64; ++tries) {
    SeparatorItem* separator = base::ObjectPoolExtension::GetObject(*separatorPool_, true);
    if (!separator) return nullptr;
    if (separator->ViewObject) return separator;
    std::erase(separatorPool_->UsingSet(), separator);
    std::erase_if(separators_, [separator](const auto& owned) { return owned.get() == separator; });
  }
  return nullptr;
}

// Returns all tiles and separators in use to their pools; the select and particle pools are not
// touched. Pointers handed out earlier must not be used afterwards, since the same objects can be
// lent again.
void MiniGameObjectPoolManager::FreeAll() {
  if (itemPool_)
    base::ObjectPoolExtension::FreeAllObject<board::Item*>(*itemPool_, [this](board::Item*& tile) {
      // Runs even for a tile whose view is gone, so no landmine state is carried into the next
      // use.
      tile->CleanLandmine();
      // A tile without a live view still goes back to the pool; TakeItem weeds it out when it next
      // comes up.
      if (engine::Node* view = tile->ViewObject.Alive()) {
        // The view may hang under another node by now; it is brought back under the pool's node
        // before it is hidden.
        view->SetParent(&GetNode(), false);
        view->SetActive(false);
      }
    });
  if (separatorPool_)
    base::ObjectPoolExtension::FreeAllObject<SeparatorItem*>(*separatorPool_, [this](SeparatorItem*& separator) {
      if (engine::Node* view = separator->ViewObject.Alive()) {
        view->SetParent(&GetNode(), false);
        view->SetActive(false);
      }
    });
}

// The node passed in becomes a child of the pool's node; the pool's own place in the tree does not
// change.
void MiniGameObjectPoolManager::SetParent(engine::Node& node) { node.SetParent(&GetNode(), false); }

}  // namespace sidemodes
