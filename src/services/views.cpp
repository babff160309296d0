// Registers the framework's templates by address, and the two world-trip values that the play scene's hook reads.
#include "services/views.h"

#include "base/small_utilities.h"
#include "engine/scene/assets.h"
#include "services/analysis/views/privacy_web_panel_view.h"
#include "services/game_analysis_handler.h"
#include "shell/event_channels.h"

namespace services {

void RegisterViews() {
  auto& assets = engine::Assets::Instance();
  assets.RegisterTemplate(std::string(analysis::kPrivacyWebPanelAddress), analysis::BuildPrivacyWebPanel);
  // Both start cleared: no scene, level -1.
  if (!assets.Has(kWorldTripSceneFromAddress))
    assets.RegisterData<base::StringVariable>(kWorldTripSceneFromAddress,
                                              [] { return std::make_unique<base::StringVariable>(); });
  if (!assets.Has(kWorldTripSceneLevelAddress))
    assets.RegisterData<shell::IntVariable>(kWorldTripSceneLevelAddress, [] {
      auto level = std::make_unique<shell::IntVariable>();
      level->Reset();
      return level;
    });
}

}  // namespace services
