/*
 * Registers the purchasing setting and the Google Play module, offered as IPurchasing, with the
 * framework's type container.
 */
#include "purchasing/package.h"

#include "purchasing/playstore/google_service.h"
#include "services/framework/container.h"

namespace purchasing {

void AddPurchasingPackage(services::framework::FrameworkTypes& types) {
  types.Setting<setting::PurchasingSetting>().Module<playstore::GooglePurchaseModule, IPurchasing>();
}

}  // namespace purchasing
