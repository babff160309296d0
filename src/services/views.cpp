// Registers the framework's templates by address.
#include "services/views.h"

#include "engine/scene/assets.h"
#include "services/analysis/views/privacy_web_panel_view.h"

namespace services {

void RegisterViews() {
  engine::Assets::Instance().RegisterTemplate(std::string(analysis::kPrivacyWebPanelAddress),
                                              analysis::BuildPrivacyWebPanel);
}

}  // namespace services
