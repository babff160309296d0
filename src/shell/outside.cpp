// Stand-ins for outside.h. The star store is held here for the whole run, so that it answers on every scene; the
// local experiment start is the experiments folder's.
#include "shell/outside.h"

#include "data/game_instance.h"
#include "engine/core/run_local.h"
#include "experiments/experiment_module.h"
#include "progression/star_store.h"
#include "progression/views/views.h"

namespace shell::outside {

void SetTotalStars(int32_t level) { progression::StarStore().SetToTolStar(level); }
int32_t LevelStars(int32_t level) { return progression::StarStore().GetLevelStars(level); }
void InitLocalExperiments() { experiments::ExpManager::Instance().InitExp(); }

// The world trip's chapter table comes from the same chapter source as the game-wide chapter data: until its own
// reader is there, the start levels are read from that data.
std::optional<int32_t> ChapterStartLevel(int32_t chapter) {
  const auto& finals = data::GameInstance::Instance().ChapterFinalLevels();
  if (chapter < 0 || static_cast<size_t>(chapter) >= finals.size()) return std::nullopt;
  return chapter == 0 ? 1 : finals[static_cast<size_t>(chapter - 1)] + 1;
}

}  // namespace shell::outside
