// ThemeFactory: the theme catalogue, a data asset over the base and kind tables; it names themes and loads their
// pictures (cached). The milestone rows and the milestone theme panel use it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/task.h"

namespace shell {

class ThemeFactory {
 public:
  // "Error" (logged) for an unknown id.
  std::string GetThemeName(int32_t id);
  int32_t GetTileOrder(int32_t id);
  // Picture addresses, loaded synchronously and cached; empty for an unknown id.
  std::string LoadBigImg(int32_t id);
  std::string LoadSmallImg(int32_t id);
  // An empty task (not Valid) for an unknown id.
  engine::Task<std::string> LoadBigImgAsync(int32_t id);
  engine::Task<std::string> LoadSmallImgAsync(int32_t id);
  int32_t GetThemeType(int32_t id);
  int32_t GetThemeCondition(int32_t id);
  int32_t GetTileMultiCondition(int32_t id, int32_t index);
  // Does nothing.
  void Dispose();
};

}  // namespace shell
