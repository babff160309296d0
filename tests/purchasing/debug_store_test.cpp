// The simulated store of internal debug builds: chosen by the settings' Debug flag, its panel with the test card
// that approves, declines or is closed, the sample details of a product it does not know, subscriptions that count
// only after a query, and its empty restore.
#include "purchasing/module/debug_store.h"

#include <gmock/gmock.h>

#include "base/dispatch/main_thread_context.h"
#include "engine/ui/label.h"
#include "kit/kit.h"
#include "purchasing_fixture.h"
#include "support/pictures.h"

namespace purchasing::testing {
namespace {

// Only coins_1 carries ProductMetadata, so the panel's title and price can be compared with the
// texts written here. The entry vip has a definition alone; its type 2 is the one that the panel
// offers with "Subscribe". No entry has the id "extra", and the fetch of an unlisted product
// relies on that.
constexpr const char* kDebugSetting = R"({"AdjustEventToken": "tok", "Debug": true, "ProductList": [
  {"ProductDefinition": {"id": "coins_1", "ProductType": 0},
   "ProductMetadata": {"LocalizedPriceString": "$4.99", "LocalizedTitle": "Bag of Coins",
                       "LocalizedDescription": "A bag of coins.", "LocalizedPrice": 4.99}},
  {"ProductDefinition": {"id": "vip", "ProductType": 2}}]})";

class DebugStoreTest : public PurchasingTest {
 protected:
  // The application identifier is set before Start, so it is already in place for whatever
  // start-up reads from it.
  PurchasingModule& StartDebug(std::optional<std::string> device = std::nullopt) {
    base::dispatch::AppRuntime::SetApplicationIdentifier("com.tanglet.game.inner");
    return Start(std::move(device), kDebugSetting);
  }
  // Looks the panel up afresh on each call and answers null when none is open, so a test asserts
  // it once before using the buttons. The pointer belongs to the scene: ask again after running
  // frames instead of keeping it.
  static DebugStorePanel* Panel() {
    DebugStorePanel* shown = nullptr;
    auto& scenes = engine::Scenes::Instance();
    // The roots of both scenes are gathered first, the active scene's ahead of the persistent
    // ones. No frame runs before they are examined, so the raw pointers stay valid for the loop
    // below.
    std::vector<engine::Node*> roots;
    for (engine::Scene* scene : {scenes.Active(), &scenes.Persistent()})
      if (scene)
        for (const auto& root : scene->Roots()) roots.push_back(root.get());
    // A dead root, or a panel in any state but Enter, is passed over, so one that is closing is
    // not taken for the open one. If several match, the last wins.
    for (engine::Node* root : roots)
      if (auto* panel = root->Get<DebugStorePanel>();
          panel && root->IsAlive() && panel->CurrentPanelState() == services::framework::PanelState::Enter)
        shown = panel;
    return shown;
  }
};

TEST_F(DebugStoreTest, TheTestCardApprovesDeclinesOrIsClosed) {
  std::string error;
  ASSERT_TRUE(tanglet::testing::UseShippedArt(error)) << error;
  auto& module = StartDebug();
  // The cast gives null for any other store, so this proves that the Debug flag decided the
  // choice.
  ASSERT_TRUE(dynamic_cast<DebugStoreService*>(module.PurchasingService()));
  EXPECT_EQ(EventCount("iap_initialized"), 1u);
  kit::Picture(kit::Fill(kit::CanvasRoot("Backdrop", -10), "sky"), "backgrounds/home");

  // Run only starts the purchase. The answer stays empty until a button on the panel is pressed,
  // and the two frames that follow just let the panel appear.
  auto answer = Run(module.InitiatePurchaseAsync("coins_1", "shop"));
  Frames(2);
  ASSERT_TRUE(Panel());
  EXPECT_EQ(Panel()->TitleText->Text(), "Bag of Coins");
  EXPECT_EQ(Panel()->PriceText->Text(), "$4.99");
  EXPECT_EQ(Panel()->BuyText->Text(), "Buy");
  EXPECT_EQ(Panel()->TextCardText->Text(), "Test card, always approves");
  EXPECT_GT(tanglet::testing::TakePicture(DataDir(), "debug_store"), 0u);
  Panel()->BuyButton->OnClick.Raise();
  Frames(2);
  ASSERT_TRUE(answer->has_value());
  EXPECT_EQ((**answer)->InitiatePurchaseResult(), InitiatePurchaseResult::Paid);
  // A GUID in text form has 32 hex digits and 4 hyphens, hence 36.
  EXPECT_EQ((**answer)->Product()->TransactionID().size(), 36u) << "a GUID";
  (**answer)->ProcessPurchase(PurchaseProcessingResult::Complete);
  Frames(3);
  EXPECT_EQ(module.GetPurchasedCount("coins_1"), 1);
  auto success = Events("analytics", "iap_purchase_success");
  ASSERT_EQ(success.size(), 1u);
  EXPECT_EQ(success[0]["params"]["store"], "debug");
  // The event holds the text "null", a string, not a JSON null.
  EXPECT_EQ(success[0]["params"]["order_id"], "null") << "the simulated store gives no order number";

  answer = Run(module.InitiatePurchaseAsync("coins_1", "shop"));
  Frames(2);
  // The card is chosen in two clicks, and the label is checked before buying, so a wrong answer
  // afterwards cannot come from a choice that was not taken.
  Panel()->PayMethodButton->OnClick.Raise();
  Panel()->DeclineButton->OnClick.Raise();
  EXPECT_EQ(Panel()->TextCardText->Text(), "Test card, always declines");
  Panel()->BuyButton->OnClick.Raise();
  Frames(2);
  // A declined card answers Unknown, while closing the panel answers Cancelled. Each answer is
  // settled before the next purchase starts, because the module runs one at a time.
  EXPECT_EQ((**answer)->InitiatePurchaseResult(), InitiatePurchaseResult::Unknown);
  (**answer)->ProcessPurchase(PurchaseProcessingResult::Failed);

  answer = Run(module.InitiatePurchaseAsync("vip", "shop"));
  Frames(2);
  EXPECT_EQ(Panel()->BuyText->Text(), "Subscribe");
  Panel()->CloseButton->OnClick.Raise();
  Frames(2);
  EXPECT_EQ((**answer)->InitiatePurchaseResult(), InitiatePurchaseResult::Cancelled);
  (**answer)->ProcessPurchase(PurchaseProcessingResult::Failed);

  // A product the settings do not list gets the store's sample details.
  EXPECT_EQ(Await(module.FetchAdditionalProductsAsync(ProductDefinitionSet{{"extra", ProductType::Consumable}})),
            ProductFetchResult::Success);
  EXPECT_EQ(module.GetProduct("extra")->LocalizedTitle(), "Latest Product");
  EXPECT_EQ(module.GetProduct("extra")->LocalizedPriceString(), "9.15$");
  // A dollar price passes through the exchange unchanged. Comparing it as text also shows that it
  // is the exact decimal 9.15, without a tail from a double.
  EXPECT_EQ(module.Exchange().Exchange("USD", module.GetProduct("extra")->LocalizedPrice()).second.ToString(), "9.15");
}

TEST_F(DebugStoreTest, SubscriptionsCountAfterAQueryAndTheRestoreIsEmpty) {
  auto& module = StartDebug();
  // The mark is written straight into the saved data, with no purchase made, so the only thing
  // still missing for IsSubscribed is the query.
  PurchasingData::SetSubscribed("vip", true);
  EXPECT_FALSE(module.IsSubscribed("vip")) << "not before purchases were queried";
  EXPECT_EQ(Await(module.FetchSubscriptionAsync()), ProductFetchResult::Success);
  EXPECT_TRUE(module.IsSubscribed("vip"));
  EXPECT_FALSE(module.IsSubscribed("coins_1")) << "not a subscription";
  // The counter shows that the callback never ran. The walk is still needed with nothing to offer:
  // the module is checked to be free after it.
  int offered = 0;
  Await(module.RestorePurchases())->ProcessEachPurchase([&](auto&, auto) {
    ++offered;
    return RestoreProcessResult::Complete;
  });
  EXPECT_EQ(offered, 0);
  EXPECT_FALSE(module.IsInitiating);
}

// Losing the connection does not fail the start: the module is Initialized and the failure shows
// only in the event, whose code 1003 is ErrorCode::ServiceUnavailable. Purchases and fetches then
// report the trouble one by one.
TEST_F(DebugStoreTest, WithoutANetworkTheStoreStartsButAnswersDisconnect) {
  auto& module = StartDebug(R"({"reachable": false})");
  EXPECT_EQ(module.CurrentStatus(), ModuleStatus::Initialized);
  auto failed = Events("analytics", "iap_initialize_failed");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0]["params"]["error_code"], 1003);
  auto processor = Await(module.InitiatePurchaseAsync("coins_1", "shop"));
  EXPECT_EQ(processor->InitiatePurchaseResult(), InitiatePurchaseResult::Disconnect);
  processor->ProcessPurchase(PurchaseProcessingResult::Failed);
  EXPECT_EQ(Await(module.FetchProductsAsync()), ProductFetchResult::Failure);
}

}  // namespace
}  // namespace purchasing::testing
