// The mini games' tables as data assets, read from assets/settings on their first load; the random picks of the
// records.
#include "sidemodes/minigame/mini_game_config.h"

#include "board/tile_data.h"
#include "engine/audio/mixer.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/env.h"
#include "engine/io/json.h"
#include "engine/scene/assets.h"

namespace sidemodes {

namespace {

// Registers loaders that turn the JSON settings files into assets; each loader reads and parses
// its file when it runs, and logs the reason and yields null when that fails. The effect file is
// first parsed into private row types, then rebuilt in the form the board uses, with sound names
// resolved to mixer clips. The record methods pick at random through one shared index helper.
constexpr std::string_view kChannel = "MiniGame";
constexpr std::string_view kTileDatasFile = "settings/MiniGameTileDatas.json";

// An empty list gives 0 without drawing from the generator, so a result of 0 does not prove that
// the list has an element.
int32_t RandomIndex(size_t count) {
  return count == 0 ? 0 : engine::Application::Current().Rng().Range(0, int32_t(count));
}

template <class T>
std::unique_ptr<T> ReadTable(std::string_view relative) {
  auto& app = engine::Application::Current();
  auto text = app.Environment().Read(app.Options().assetDir / relative);
  if (!text) {
    engine::LogError(kChannel, "{} is missing", relative);
    return nullptr;
  }
  auto parsed = engine::FromJson<T>(*text);
  if (!parsed) {
    engine::LogError(kChannel, "{} unreadable: {}", relative, parsed.Error());
    return nullptr;
  }
  return std::make_unique<T>(std::move(*parsed));
}

// The effect tables as written: one list of rows a picture set, in the order 0, 9, 8, 24.
struct EffectRow {
  std::string DestroyAnimationEffect;
  std::string DestroySoundEffect;
};
TANGLET_RECORD(EffectRow, DestroyAnimationEffect, DestroySoundEffect);
struct EffectFile {
  std::vector<std::vector<EffectRow>> MiniGameTileDatasList;
};
TANGLET_RECORD(EffectFile, MiniGameTileDatasList);

template <class T>
void RegisterTable() {
  engine::Assets::Instance().RegisterData<T>(std::string(T::kAddress), [] { return ReadTable<T>(T::kFile); });
}

}  // namespace

int32_t MiniGameInfo::RandomGameBg() const { return RandomIndex(gameBgIdList.size()); }
int32_t MiniGameInfo::RandomTileBg() const { return RandomIndex(tileBgIdList.size()); }
// Zero is returned for an empty list too, and is itself a picture set, so a caller cannot tell the
// two cases apart.
int32_t MiniGameLevel::GetRandomTile() const {
  return tilesList.empty() ? 0 : tilesList[size_t(RandomIndex(tilesList.size()))];
}

void RegisterMiniGameData() {
  RegisterTable<MiniGameTypeConfigSo>();
  RegisterTable<MiniGameLevelSo>();
  RegisterTable<MiniGameInfoSo>();
  // Unlike the three tables, this asset is never null: when its file cannot be read the list is
  // simply empty.
  engine::Assets::Instance().RegisterData<board::TileDatasList>("MiniGame/TileDatasList", [] {
    auto list = std::make_unique<board::TileDatasList>();
    if (auto file = ReadTable<EffectFile>(kTileDatasFile))
      for (const auto& set : file->MiniGameTileDatasList) {
        board::TileDatas& rows = list->emplace_back();
        // A row without a sound name keeps a null clip, which TryPlaySoundEffect skips, so the
        // mixer is not asked for an empty name.
        for (const auto& row : set)
          rows.push_back({row.DestroyAnimationEffect, row.DestroySoundEffect.empty()
                                                          ? nullptr
                                                          : engine::Mixer::Instance().Clip(row.DestroySoundEffect)});
      }
    return list;
  });
}

}  // namespace sidemodes
