// The purchasing package's rows of the framework container's table: its settings asset and the phone's purchasing
// module under IPurchasing. The application adds them with the other packages' rows before the framework installs.
#pragma once

namespace services::framework {
class FrameworkTypes;
}

namespace purchasing {

void AddPurchasingPackage(services::framework::FrameworkTypes& types);

}  // namespace purchasing
