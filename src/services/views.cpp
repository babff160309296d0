// Registers the framework's templates by address.
#include "services/views.h"

#include "engine/scene/assets.h"
#include "services/analytics/views/privacy_web_panel_view.h"

namespace services {

void RegisterViews() {
  engine::Assets::Instance().RegisterTemplate(std::string(analytics::kPrivacyWebPanelAddress),
                                              analytics::BuildPrivacyWebPanel);
}

}  // namespace services
