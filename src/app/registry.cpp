#include "app/registry.h"

namespace app {

void RegisterEverything(const LaunchOptions&) {
  // Each game folder's RegisterViews joins this list as the folder's views are written.
}

}  // namespace app
