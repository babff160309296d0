// Stand-ins for outside.h. The star store is held here for the whole run, so that it answers on every scene; the
// local experiment start is the experiments folder's and does nothing until it has one.
#include "shell/outside.h"

#include "engine/core/run_local.h"
#include "progression/star_store.h"

namespace shell::outside {

namespace {
progression::NormalStarSaveSystem& StarStore() {
  static engine::RunLocal<progression::NormalStarSaveSystem> store;
  return *store;
}
}  // namespace

void SetTotalStars(int32_t level) { StarStore().SetToTolStar(level); }
int32_t LevelStars(int32_t level) { return StarStore().GetLevelStars(level); }
void InitLocalExperiments() {}

}  // namespace shell::outside
