// The daily puzzle's templates by address; the app registers them once a run.
#pragma once

namespace sidemodes {

void RegisterDailyViews();

}  // namespace sidemodes
