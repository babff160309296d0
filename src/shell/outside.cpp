// Stand-ins for outside.h. The star store is held here for the whole run, so that it answers on every scene; the
// local experiment start is the experiments folder's and does nothing until it has one.
#include "shell/outside.h"

#include "progression/star_store.h"
#include "progression/views/views.h"

namespace shell::outside {

void SetTotalStars(int32_t level) { progression::StarStore().SetToTolStar(level); }
int32_t LevelStars(int32_t level) { return progression::StarStore().GetLevelStars(level); }
void InitLocalExperiments() {}

}  // namespace shell::outside
