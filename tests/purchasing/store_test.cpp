// Buying through the real module, the phone's store service and its Java bridge, against the desktop's simulated
// store: its sheet, its answers for owned, unknown and unavailable products, its ledger, and the purchase events.
#include <gmock/gmock.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "device/java_bridge.h"
#include "engine/io/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "kit/kit.h"
#include "purchasing_fixture.h"
#include "support/pictures.h"

namespace purchasing::testing {
namespace {

// Drives purchases and restores through the started module and compares the module's answers with
// the simulated store's ledger file. A request is started with Run, a few frames open the sheet, a
// pressed button yields a processor, and ProcessPurchase settles it; until that settlement the
// module counts as initiating. The ledger lies in the data directory and outlives Relaunch(), so
// tests can wipe the saves or damage the ledger between two starts. One test goes past the module
// and calls the Java controller itself to hear the raw codes.
class BillingStoreTest : public PurchasingTest {
 protected:
  // Reads and parses the file anew at each call, so a check sees what the store has written by
  // then. Without a file the result is a null JSON value, not an exception.
  nlohmann::json Ledger() {
    auto text = App().Environment().Read(DataDir() / device::kStoreLedgerFile);
    return text ? nlohmann::json::parse(*text) : nlohmann::json();
  }
  // Pays for the ad removal on the sheet and settles it Complete.
  void PayForTheAdRemoval(PurchasingModule& module) {
    // Run returns at once with an empty optional that is filled when the task ends. The frames
    // after it give the store time to open the sheet, which is then used without a null check.
    auto answer = Run(module.InitiatePurchaseAsync("remove_ads", "shop"));
    Frames(5);
    // Press also runs three frames. The answer has to arrive within them, because the optional is
    // dereferenced right afterwards.
    Press(Sheet()->pay);
    (**answer)->ProcessPurchase(PurchaseProcessingResult::Complete);
    // The store answers through callbacks on later frames, so the confirmation needs these before
    // anyone looks at the ledger or relaunches.
    Frames(10);
  }
  // The same, then starts the game again with the saves written.
  void BuyTheAdRemovalAndRelaunch() {
    PayForTheAdRemoval(Start());
    // Puts the purchase counters on disk first. A later wipe of the saves is then what removes
    // them, not a write that never happened.
    engine::SettingsStore::Instance().Flush();
    Relaunch();
  }
  // Restores and settles every entry Complete: what was offered, as "product result".
  std::vector<std::string> RestoreEverything(PurchasingModule& module) {
    // Await throws when the restore has not ended after 120 frames, so a hanging restore fails the
    // test here.
    auto restore = Await(module.RestorePurchases());
    std::vector<std::string> offered;
    restore->ProcessEachPurchase([&](const std::shared_ptr<IProduct>& product, RestorePurchasesResult result) {
      // A failed restore can come without a product; it is then recorded by its result name alone
      // and cannot match an expected "remove_ads Success".
      offered.push_back(product ? product->Id() + " " + std::string(Name(result)) : std::string(Name(result)));
      return RestoreProcessResult::Complete;
    });
    return offered;
  }
};

TEST_F(BillingStoreTest, PayingOnTheSheetIsConfirmedCountedAndReportedOnce) {
  auto& module = Start();
  ASSERT_EQ(module.CurrentStatus(), ModuleStatus::Initialized);
  EXPECT_EQ(EventCount("iap_initialized"), 1u);
  // The settings list this id twice: as " coins_1 " with type 0 and later as "coins_1" with type
  // 1. Trimming makes the two equal, so one lookup has to choose between them.
  auto coins = module.GetProduct("coins_1");
  ASSERT_TRUE(coins);
  EXPECT_EQ(coins->ProductType(), ProductType::Consumable) << "the first of two equal ids wins";
  EXPECT_EQ(coins->LocalizedPriceString(), "$0.99");
  EXPECT_EQ(coins->LocalizedPrice(), *Decimal::Parse("0.99"));
  // Four rows in the settings, two of which share an id after trimming, leave three products.
  EXPECT_EQ(module.AvailableProducts().size(), 3u);

  std::vector<std::string> revenues;
  // Declared after the vector and so destroyed before it; the listener writes to that vector by
  // reference.
  engine::Lifetime life;
  module.RevenuePaid().Add(life, [&](const void*, const RevenuePaidEventArgs& e) {
    revenues.push_back(e.IsoCurrencyCode + " " + e.Revenue.ToString());
  });

  auto answer = Run(module.InitiatePurchaseAsync("coins_1", "shop"));
  Frames(5);
  ASSERT_FALSE(answer->has_value()) << "the sheet never approves by itself";
  ASSERT_TRUE(Sheet());
  // Ten more seconds without a press must not end the request either.
  RunFor(10);
  ASSERT_FALSE(answer->has_value());
  Press(Sheet()->pay);
  ASSERT_TRUE(answer->has_value());
  auto processor = **answer;
  EXPECT_EQ(processor->InitiatePurchaseResult(), InitiatePurchaseResult::Paid);
  EXPECT_FALSE(coins->TransactionID().empty());
  EXPECT_EQ(Ledger()["purchases"].size(), 1u) << "written before the success was reported";

  // Settled twice on purpose: the second call must not raise the count, the success events or the
  // revenue, all of which are checked to be one below.
  processor->ProcessPurchase(PurchaseProcessingResult::Complete);
  processor->ProcessPurchase(PurchaseProcessingResult::Complete);
  Frames(10);
  EXPECT_EQ(module.GetPurchasedCount("coins_1"), 1);
  // Completing a consumable marks its entry consumed, which is what lets the player buy it again.
  EXPECT_TRUE(Ledger()["purchases"][0]["consumed"]);
  EXPECT_EQ(EventCount("iap_purchase_success"), 1u);
  EXPECT_THAT(revenues, ::testing::ElementsAre("USD 0.99"));
  EXPECT_FALSE(module.IsInitiating);
}

// A replayed run draws the same random numbers: its purchase still gets a token of its own, is consumed itself, and
// the coins can be bought again. A ledger that holds one token twice consumes the purchase still held.
TEST_F(BillingStoreTest, APurchaseMadeFromTheSameRandomNumbersIsConsumedItselfAndCanBeBoughtAgain) {
  auto& module = Start();
  auto buy = [&] {
    // The same seed before each purchase repeats the same random sequence, so a token made from
    // random numbers alone would come out equal three times.
    App().Rng().Seed(11);
    auto answer = Run(module.InitiatePurchaseAsync("coins_1", "shop"));
    Frames(5);
    // When no sheet opens, for instance because the coins still count as owned, this returns a
    // value other than Paid. The expectation then fails with the purchase's number instead of the
    // test crashing on a null sheet.
    if (!Sheet()) return InitiatePurchaseResult::NoInitialized;
    Press(Sheet()->pay);
    auto result = (**answer)->InitiatePurchaseResult();
    (**answer)->ProcessPurchase(PurchaseProcessingResult::Complete);
    Frames(10);
    return result;
  };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(buy(), InitiatePurchaseResult::Paid) << "purchase " << i;
  auto purchases = Ledger()["purchases"];
  ASSERT_EQ(purchases.size(), 3u);
  // Sets drop duplicates, so a size of three proves three different values.
  std::set<std::string> tokens, orders;
  for (const auto& p : purchases) {
    EXPECT_TRUE(p["consumed"]);
    tokens.insert(p["token"]);
    orders.insert(p["order_id"]);
  }
  EXPECT_EQ(tokens.size(), 3u);
  EXPECT_EQ(orders.size(), 3u);
  EXPECT_EQ(EventCount("iap_purchase_failed"), 0u);

  // Builds a ledger with one token on three entries: index 0 and 1 are consumed, the copy appended
  // at index 3 is not. A search that stopped at the first match would find entry 0 and leave entry
  // 3 unconsumed.
  nlohmann::json twice = purchases[0];
  twice["consumed"] = false;
  purchases[1]["token"] = twice["token"];
  purchases.push_back(twice);
  nlohmann::json planted = {{"purchases", purchases}};
  // Replaces the file while the game runs. Entry 3 can turn up consumed only if the store reads
  // the file again for the confirmation.
  ASSERT_TRUE(App().Environment().WriteAtomic(DataDir() / device::kStoreLedgerFile, planted.dump()));
  auto product = std::dynamic_pointer_cast<Product>(module.GetProduct("coins_1"));
  ASSERT_TRUE(product);
  // The confirmation goes by the product's transaction id, which still belongs to the last real
  // purchase and so has to be set to the planted token.
  product->SetTransactionID(twice["token"]);
  module.ConfirmPendingPurchase(product);
  Frames(10);
  EXPECT_TRUE(Ledger()["purchases"][3]["consumed"]) << "the purchase held under the token is the one consumed";
}

TEST_F(BillingStoreTest, TheSheetShowsTheProductAndSaysItIsATest) {
  std::string error;
  ASSERT_TRUE(tanglet::testing::UseShippedArt(error)) << error;
  auto& module = Start();
  kit::Picture(kit::Fill(kit::CanvasRoot("Backdrop", -10), "sky"), "backgrounds/home");
  auto answer = Run(module.InitiatePurchaseAsync("remove_ads", "shop"));
  Frames(5);
  ASSERT_TRUE(Sheet());
  EXPECT_EQ(Sheet()->title->Text(), "No Ads");
  EXPECT_EQ(Sheet()->price->Text(), "$2.99");
  // Gathers the texts of all labels below the sheet, so the notice is found wherever the layout
  // puts it.
  std::vector<std::string> texts;
  for (auto* label : Sheet()->GetNode().GetAllInChildren<engine::Label>()) texts.push_back(label->Text());
  EXPECT_THAT(texts, ::testing::Contains("Simulated store: no money is charged"));
  // The store pictures the game that sells, not one reward's art for every product.
  engine::Node* picture = Sheet()->GetNode().FindDeep("ItemPicture");
  ASSERT_TRUE(picture && picture->Get<engine::Image>());
  EXPECT_EQ(picture->Get<engine::Image>()->Sprite(), "app/icon");
  EXPECT_GT(tanglet::testing::TakePicture(DataDir(), "store_sheet"), 0u);
  Press(Sheet()->close);
  EXPECT_EQ((**answer)->InitiatePurchaseResult(), InitiatePurchaseResult::Cancelled);
}

TEST_F(BillingStoreTest, DecliningAndClosingEndThePurchaseWithoutCountingIt) {
  auto& module = Start();
  // The button is chosen by a function because each request opens its sheet later; there is no
  // button to point to while the table is built.
  struct Row {
    std::function<engine::Ref<engine::Button>(device::StoreSheet&)> button;
    InitiatePurchaseResult result;
  } rows[] = {{[](device::StoreSheet& s) { return s.decline; }, InitiatePurchaseResult::Unknown},
              {[](device::StoreSheet& s) { return s.close; }, InitiatePurchaseResult::Cancelled}};
  for (const auto& row : rows) {
    auto answer = Run(module.InitiatePurchaseAsync("remove_ads", "shop"));
    Frames(5);
    ASSERT_TRUE(Sheet());
    Press(row.button(*Sheet()));
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ((**answer)->InitiatePurchaseResult(), row.result);
    // Even a purchase that came to nothing holds the module until ProcessPurchase is called.
    // Without that call the second row would start on a busy module.
    EXPECT_TRUE(module.IsInitiating) << "busy until the caller settles";
    (**answer)->ProcessPurchase(PurchaseProcessingResult::Failed);
    EXPECT_FALSE(module.IsInitiating);
  }
  EXPECT_EQ(module.GetPurchasedCount("remove_ads"), 0);
  EXPECT_EQ(EventCount("iap_purchase_success") + EventCount("iap_purchase_failed"), 0u);
  // A ledger that was never written and one with an empty list both count as no purchase.
  EXPECT_TRUE(Ledger().is_null() || Ledger()["purchases"].empty());
}

// The store's own codes, heard at the Java callbacks.
TEST_F(BillingStoreTest, TheStoreAnswersOwnedUnknownAndUnknownTokenWithTheirCodes) {
  auto& module = Start();
  // Makes the product owned first, so that the direct request for it below meets the store's
  // "owned" answer.
  PayForTheAdRemoval(module);

  std::vector<std::string> heard;
  // Builds a callback object that notes each of the three methods with its first argument, if it
  // has one, so an unexpected callback shows up in the list too. The method name is captured by
  // value because the loop variable is gone when the callback fires.
  auto proxy = [&heard](std::string name) {
    auto p = std::make_shared<device::TableProxy>(std::move(name));
    for (std::string method : {"onSucceed", "onFailed", "onCanceled"})
      p->On(method, [&heard, method](const device::JavaArgs& args) {
        heard.push_back(method + (args.empty() ? "" : " " + std::to_string(device::As<int32_t>(args[0]))));
        return device::JavaValue{};
      });
    return p;
  };
  // Calls the controller directly, because the module would turn the numeric codes into its own
  // results.
  auto controller = device::As<std::shared_ptr<device::JavaObject>>(
      device::JavaBridge::Instance().GetStatic("com.corbel.purchasing.PurchaseController", "Instance"));
  controller->Call("purchaseProduct", std::string("remove_ads"), proxy("com.corbel.purchasing.IPurchaseCallback"));
  controller->Call("purchaseProduct", std::string("no_such"), proxy("com.corbel.purchasing.IPurchaseCallback"));
  controller->Call("consumePurchase", std::string("coins_1"), std::string("bogus"),
                   proxy("com.corbel.purchasing.IAcknowledgeCallback"));
  EXPECT_TRUE(heard.empty()) << "never inside the call";
  // Delivers the three answers in the order of the calls: 3005 for the owned product, 3004 for the
  // unknown one, 3006 for the unknown token.
  Frames(2);
  EXPECT_THAT(heard, ::testing::ElementsAre("onFailed 3005", "onFailed 3004", "onFailed 3006"));
  EXPECT_TRUE(module.IsPurchased("remove_ads"));
}

TEST_F(BillingStoreTest, AnUnavailableStoreConnectsNeverAndEndsEveryRequestItself) {
  auto& module = Start(R"({"store": {"available": false}})");
  EXPECT_EQ(module.CurrentStatus(), ModuleStatus::Initialized) << "a failed connection still starts the module";
  auto failed = Events("analytics", "iap_initialize_failed");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0]["params"]["error_code"], 3003);
  EXPECT_TRUE(module.AvailableProducts().empty());
  // No sheet is needed: the request ends by itself, otherwise Await would throw.
  auto purchase = Await(module.InitiatePurchaseAsync("coins_1", "shop"));
  EXPECT_EQ(purchase->InitiatePurchaseResult(), InitiatePurchaseResult::Disconnect);
  purchase->ProcessPurchase(PurchaseProcessingResult::Failed);
  // The disconnected restore offers its failure, without a product, and the module is free again afterwards.
  auto restore = Await(module.RestorePurchases());
  // Keeps whether a product came along beside the result, so that a missing product is part of the
  // comparison.
  std::vector<std::pair<bool, RestorePurchasesResult>> offered;
  restore->ProcessEachPurchase([&](const std::shared_ptr<IProduct>& product, RestorePurchasesResult result) {
    offered.emplace_back(product != nullptr, result);
    return RestoreProcessResult::Failed;
  });
  EXPECT_EQ(offered,
            (std::vector<std::pair<bool, RestorePurchasesResult>>{{false, RestorePurchasesResult::DisConnect}}));
  EXPECT_FALSE(module.IsInitiating);
}

TEST_F(BillingStoreTest, ASilentStoreShowsNoSheetAndTheBuyEnds) {
  auto& module = Start(R"({"store": {"silent": true}})");
  // Reaching the next line already proves that the buy ended within 120 frames without a press.
  auto processor = Await(module.InitiatePurchaseAsync("coins_1", "shop"));
  EXPECT_FALSE(Sheet());
  EXPECT_EQ(processor->InitiatePurchaseResult(), InitiatePurchaseResult::Unknown);
}

TEST_F(BillingStoreTest, TheLedgerRestoresAPurchaseAfterTheSavesAreWiped) {
  BuyTheAdRemovalAndRelaunch();
  // Deletes by exact name, so files beside the ledger go as well and the restore has to work from
  // the ledger alone.
  for (const auto& entry : std::filesystem::directory_iterator(DataDir()))
    if (entry.path().filename() != device::kStoreLedgerFile) std::filesystem::remove_all(entry.path());
  auto& module = Start();
  EXPECT_FALSE(module.IsPurchased("remove_ads")) << "the counters were wiped with the saves";
  EXPECT_THAT(RestoreEverything(module), ::testing::ElementsAre("remove_ads Success"));
  EXPECT_TRUE(module.IsPurchased("remove_ads"));
}

// A ledger damaged after a purchase (cut short, or holding a field of the wrong kind): the store goes on from its
// last good copy, so that a player whose saves are gone too still gets the ad removal back.
TEST_F(BillingStoreTest, ALedgerDamagedAfterAPurchaseStillRestoresIt) {
  // Two kinds of damage: the first leaves text that no longer parses, the second valid JSON with a
  // string in the "acknowledged" field, which a parse alone would accept.
  const std::function<std::string(const std::string&)> damages[] = {
      [](const std::string& text) { return text.substr(0, text.size() - 2); },  // its last brace gone
      [](const std::string& text) {
        auto json = nlohmann::json::parse(text);
        json["purchases"][0]["acknowledged"] = "yes";
        return json.dump();
      }};
  for (const auto& damage : damages) {
    // Each round begins with an empty directory; otherwise the good copy or the set-aside file of
    // the round before could decide the outcome.
    Relaunch();
    for (const auto& entry : std::filesystem::directory_iterator(DataDir())) std::filesystem::remove_all(entry.path());
    BuyTheAdRemovalAndRelaunch();
    const engine::Path ledger = DataDir() / device::kStoreLedgerFile;
    auto text = App().Environment().Read(ledger);
    // The size matters to the first damage: with a single character, size() - 2 would wrap around
    // and substr would return the text undamaged.
    ASSERT_TRUE(text && text->size() > 1);
    const std::string damaged = damage(*text);
    SCOPED_TRACE(damaged);
    ASSERT_TRUE(App().Environment().Write(ledger, damaged));
    for (const auto& entry : std::filesystem::directory_iterator(DataDir()))
      if (!entry.path().filename().string().starts_with(device::kStoreLedgerFile))
        std::filesystem::remove_all(entry.path());
    auto& module = Start();
    EXPECT_THAT(RestoreEverything(module), ::testing::ElementsAre("remove_ads Success"));
    EXPECT_TRUE(module.IsPurchased("remove_ads"));
    EXPECT_EQ(App().Environment().Read(DataDir() / (std::string(device::kStoreLedgerFile) + ".damaged")), damaged);
  }
}

// A damaged ledger is a trace of what was bought: the next purchase starts a new one beside it.
TEST_F(BillingStoreTest, ADamagedLedgerIsSetAsideNotOverwrittenByTheNextPurchase) {
  // Ends in the middle of its first entry. No purchase was made before, so there is no good copy
  // to go back to.
  const std::string damaged = R"({"purchases": [{"token": "t", "product_id": "remove_ads")";
  ASSERT_TRUE(App().Environment().Write(DataDir() / device::kStoreLedgerFile, damaged));
  auto& module = Start();
  auto answer = Run(module.InitiatePurchaseAsync("coins_1", "shop"));
  Frames(5);
  Press(Sheet()->pay);
  (**answer)->ProcessPurchase(PurchaseProcessingResult::Complete);
  Frames(10);
  EXPECT_EQ(App().Environment().Read(DataDir() / (std::string(device::kStoreLedgerFile) + ".damaged")), damaged);
  // One entry: the new ledger holds the coins and takes nothing over from the damaged text.
  EXPECT_EQ(Ledger()["purchases"].size(), 1u);
}

}  // namespace
}  // namespace purchasing::testing
