#include "app/registry.h"

#include "play/views/views.h"

namespace app {

void RegisterEverything(const LaunchOptions&) {
  // Each game folder's RegisterViews joins this list as the folder's views are written.
  play::RegisterViews();
}

}  // namespace app
