// AssetLogic: loads for the level builders, by address.
#pragma once

#include <string_view>

#include "engine/scene/assets.h"

namespace board {

struct AssetLogic {
  // Starts loading the data asset T at `path`; the handle completes a frame later with it (nullptr, logged, for an
  // unknown address or another type).
  template <class T>
  static engine::AssetLoad<T*> LoadAssetAsync(std::string_view path) {
    return engine::Assets::Instance().LoadAsync<T>(path);
  }
};

}  // namespace board
