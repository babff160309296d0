// The template of the privacy strip under the web view, and the address it is registered under.
#pragma once

#include <string_view>

namespace engine {
class Node;
}

namespace services::analytics {

inline constexpr std::string_view kPrivacyWebPanelAddress = "Framework/PrivacyWebPanel";

void BuildPrivacyWebPanel(engine::Node& root);

}  // namespace services::analytics
