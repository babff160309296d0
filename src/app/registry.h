// The registration of every folder's views and scenes, in one place and in order: nothing registers itself from
// a static initialiser, so a relaunch in one process starts from the same table.
#pragma once

#include "app/launch_options.h"

namespace app {

void RegisterEverything(const LaunchOptions& options);

}  // namespace app
