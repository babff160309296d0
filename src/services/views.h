// The templates of the framework's own screens, registered by the application with every folder's views.
#pragma once

namespace services {

void RegisterViews();

}  // namespace services
