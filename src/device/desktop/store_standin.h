// The desktop's store behind the Java billing controller "com.corbel.purchasing.PurchaseController": products and
// prices from assets/settings/store_products.json, a purchase sheet that says it is a test and charges nothing
// (pay, decline, close; it never approves by itself), and a ledger of its own (store_ledger.json in the data
// folder, apart from the game's saves, written before a success is reported), so that a restore works after the
// saves are wiped. device.json's "store" can make it unavailable (3003) or silent (no sheet: a purchase times out).
// It answers every request exactly once, after its data answers, on a later frame.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Application;
class Button;
class Label;
}  // namespace engine

namespace device {

inline constexpr std::string_view kStoreSheetAddress = "Desktop/StoreSheet";
inline constexpr std::string_view kStoreProductsFile = "settings/store_products.json";
inline constexpr std::string_view kStoreLedgerFile = "store_ledger.json";

// The purchase sheet; its look is the application's (a template at kStoreSheetAddress).
class StoreSheet : public engine::Component {
 public:
  enum class Choice { Pay, Decline, Close };

  engine::Ref<engine::Label> title;
  engine::Ref<engine::Label> description;
  engine::Ref<engine::Label> price;
  engine::Ref<engine::Button> pay;
  engine::Ref<engine::Button> decline;
  engine::Ref<engine::Button> close;

  // Shows the product and answers once, when a button is pressed or the sheet goes.
  void Show(std::string_view productTitle, std::string_view productDescription, std::string_view priceText,
            std::function<void(Choice)> answer);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Choose(Choice choice);
  std::function<void(Choice)> answer_;
};

// Registers the controller class on the bridge; InstallOutsideServices calls it.
void RegisterStoreClasses(engine::Application& app);

}  // namespace device
