// IPurchasing: the purchasing module's public interface, resolved through the framework container. Other folders
// use its revenue reports; the game's purchase glue (iap_util.h) uses the rest.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "services/framework/modules.h"

namespace purchasing {

// The revenue of a purchase in US dollars ("USD").
struct RevenuePaidEventArgs {
  std::string IsoCurrencyCode;
  double Revenue = 0;  // an exact decimal in the store's terms
};

class IPurchasing : public services::framework::IAPI,
                    public services::framework::IStatus<services::framework::ModuleStatus>,
                    public services::framework::IAwaitInit {
 public:
  // (sender, args), raised each time a purchase's revenue is counted.
  virtual engine::Event<const void*, const RevenuePaidEventArgs&>& RevenuePaid() = 0;
};

}  // namespace purchasing
