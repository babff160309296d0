// The purchasing module over a store that the test answers for: one purchase or restore at a time, verdicts that
// count once, pending purchases confirmed later, restores that offer only configured products, a store that fails
// instead of answering, and revenue that waits in its file for a rate, across a relaunch.
#include <gmock/gmock.h>

#include "engine/core/run_local.h"
#include "purchasing/module/purchasing_log.h"
#include "purchasing_fixture.h"

namespace purchasing::testing {
namespace {

// A store whose answers the test gives.
class FakeStore final : public IPurchasingService {
 public:
  services::framework::ServiceSetting* ServiceSetting() override { return &setting_; }
  services::framework::ILogger& Logger() override { return logger_; }
  engine::Task<Connection> Connect() override { co_return Connection(); }
  std::string ServiceName() const override { return "fake"; }
  // Notes the id and acknowledges at once. The list keeps duplicates, so a purchase confirmed
  // twice would show up as two entries.
  engine::Task<AcknowledgeResult> OnConfirmPurchase(std::shared_ptr<Product> product) override {
    confirmed.push_back(product->Id());
    co_return AcknowledgeResult();
  }
  // Waits on `purchase` until the test sets it, which lets a test hold a purchase open. As this is
  // a coroutine, the exception reaches the caller when the task is awaited, not at the call.
  engine::Task<StoreTransaction> OnInitiatePurchaseAsync(std::shared_ptr<Product>) override {
    if (throwOnPurchase) throw std::runtime_error("the store broke");
    co_return co_await purchase;
  }
  engine::Task<QueryResult> QueryProductsAsync() override { co_return QueryResult::Success; }
  engine::Task<QueryResult> QueryProductsAsync(ProductDefinitionSet) override { co_return QueryResult::Success; }
  engine::Task<QueryResult> QueryPurchasesAsync(ProductType) override { co_return QueryResult::Success; }
  bool IsSubscribed(const IProductDefinition&) override { return true; }
  // Returns a copy, so the same answer serves repeated restores until the test changes it. An
  // empty optional and a list holding an EmptyResult entry are different answers, and the module
  // treats them differently.
  engine::Task<std::optional<std::vector<RestoreTransaction>>> OnRestorePurchaseAsync() override { co_return restore; }

  // Holds the answer to one purchase. It is replaced with a fresh one before a purchase starts, so
  // that an earlier answer does not stand in for the new one.
  engine::Completion<StoreTransaction> purchase;
  bool throwOnPurchase = false;
  std::optional<std::vector<RestoreTransaction>> restore;
  std::vector<std::string> confirmed;

 protected:
  void OnInit(IPurchasingModule&) override { DefaultInit(); }

 private:
  services::framework::ServiceSetting setting_;
  purchasing::log::DebugLogger logger_;
};

// Does not own the store. It is set when the module creates its store and is valid only as long as
// that store lives, so after a relaunch it must not be used before the next start.
engine::RunLocal<FakeStore*> fakeStore;

// Replaces only the choice of store; the rest of the module under test is the real one.
class FakeStoreModule final : public PurchasingModule {
 protected:
  std::unique_ptr<IPurchasingService> GetRuntimeService() override {
    auto store = std::make_unique<FakeStore>();
    *fakeStore = store.get();
    // Ownership passes to the caller here, which is why the raw pointer had to be noted before.
    return store;
  }
};

class ModuleTest : public PurchasingTest {
 protected:
  // Registers FakeStoreModule as the IPurchasing module, so code that resolves the interface also
  // gets the one with the fake store.
  PurchasingModule& StartFake(std::optional<std::string> device = std::nullopt, std::string setting = kSetting) {
    return Start(std::move(device), std::move(setting),
                 [] { K::Types().Setting<setting::PurchasingSetting>().Module<FakeStoreModule, IPurchasing>(); });
  }
  static FakeStore& Store() { return **fakeStore; }
  // Buys `id` and answers Paid for it.
  std::shared_ptr<IPurchaseProcessor> Paid(IPurchasing& module, const std::string& id, std::string token = "t1") {
    // The order matters: a fresh completion, then the purchase that waits on it, then the answer,
    // then frames for the answer to travel back. If the purchase has not finished by then, the
    // result is null.
    Store().purchase = {};
    auto out = Run(module.InitiatePurchaseAsync(id, "scene"));
    Store().purchase.Set(StoreTransaction{InitiatePurchaseResult::Paid, std::move(token), "order-1"});
    Frames(2);
    return out->value_or(nullptr);
  }
};

TEST_F(ModuleTest, OnePurchaseAtATimeAndEachVerdictCountsOnce) {
  auto& module = StartFake();
  Store().purchase = {};
  // Left unanswered on purpose of the checks below: the module has to be busy while a second
  // purchase and a restore are asked for.
  auto first = Run(module.InitiatePurchaseAsync("coins_1", "scene"));
  Frames(1);
  auto second = Await(module.InitiatePurchaseAsync("remove_ads", "scene"));
  EXPECT_EQ(second->InitiatePurchaseResult(), InitiatePurchaseResult::ExistingPurchaseInitiating);
  // The refused purchase never got as far as a product, so callers must look at the result before
  // they use Product().
  EXPECT_EQ(second->Product(), nullptr);
  second->ProcessPurchase(PurchaseProcessingResult::Complete);
  EXPECT_TRUE(module.IsInitiating) << "settling the refused one leaves the running one busy";
  // A restore asked for during a purchase still gives a processor, so the caller need not handle
  // null.
  EXPECT_EQ(Await(module.RestorePurchases()) != nullptr, true);

  Store().purchase.Set(StoreTransaction{InitiatePurchaseResult::Paid, "token-1", "order-1"});
  Frames(2);
  auto processor = **first;
  EXPECT_EQ(processor->Product()->TransactionID(), "token-1");
  processor->ProcessPurchase(PurchaseProcessingResult::Complete);
  // The second verdict must change nothing: a count of 2, or coins_1 twice among the confirmed,
  // would mean that it had been taken.
  processor->ProcessPurchase(PurchaseProcessingResult::Complete);
  Frames(3);
  EXPECT_EQ(module.GetPurchasedCount("coins_1"), 1);
  EXPECT_THAT(Store().confirmed, ::testing::ElementsAre("coins_1"));
  EXPECT_FALSE(module.IsInitiating);
  EXPECT_EQ(Await(module.InitiatePurchaseAsync("nothing", "scene"))->InitiatePurchaseResult(),
            InitiatePurchaseResult::ProductNotFound);
}

TEST_F(ModuleTest, APendingPurchaseIsConfirmedLaterWithoutCounting) {
  auto& module = StartFake();
  auto processor = Paid(module, "remove_ads");
  processor->ProcessPurchase(PurchaseProcessingResult::Pending);
  Frames(2);
  EXPECT_TRUE(Store().confirmed.empty());
  // The product still carries the transaction from the purchase, and that is what makes a later
  // confirmation possible.
  module.ConfirmPendingPurchase(module.GetProduct("remove_ads"));
  Frames(2);
  EXPECT_THAT(Store().confirmed, ::testing::ElementsAre("remove_ads"));
  // Counting belongs to the Complete verdict. Whoever answers Pending and confirms later has to
  // keep track of the purchase itself.
  EXPECT_EQ(module.GetPurchasedCount("remove_ads"), 0);
  EXPECT_THROW(module.ConfirmPendingPurchase(nullptr), std::invalid_argument);
  // A product that never had a transaction is not sent to the store.
  module.ConfirmPendingPurchase(module.GetProduct("novice_bundle"));
  // The frames give a mistaken confirmation time to arrive; without them the size could be 1
  // merely because it was read too early.
  Frames(2);
  EXPECT_EQ(Store().confirmed.size(), 1u);
}

TEST_F(ModuleTest, AStoreThatFailsInsteadOfAnsweringLeavesTheModuleFree) {
  auto& module = StartFake();
  Store().throwOnPurchase = true;
  // A static coroutine keeps its parameters in its own frame. A capturing lambda would be risky
  // here, since its captures live in the lambda object and not in the coroutine.
  struct Catch {
    static engine::Task<> Run(engine::Task<std::shared_ptr<IPurchaseProcessor>> task, std::string* error) {
      try {
        (void)co_await std::move(task);
      } catch (const std::runtime_error& e) {
        *error = e.what();
      }
    }
  };
  std::string error;
  // Declared after `error`, so it is destroyed first, while the string that the coroutine writes
  // to still exists.
  engine::Lifetime life;
  engine::Start(life, Catch::Run(module.InitiatePurchaseAsync("coins_1", "scene"), &error));
  Frames(2);
  EXPECT_EQ(error, "the store broke") << "the caller hears the store's error";
  // The busy mark has to be cleared on the way out of an exception too, or every later purchase
  // would be refused as ExistingPurchaseInitiating.
  EXPECT_FALSE(module.IsInitiating);
  Store().throwOnPurchase = false;
  EXPECT_TRUE(Paid(module, "coins_1")) << "the next purchase reaches the store";
}

TEST_F(ModuleTest, RestoresOfferOnlyConfiguredProductsInTheStoresOrder) {
  auto& module = StartFake();
  using R = RestorePurchasesResult;
  // `offered` lists what the callback sees in order, with "none" for an entry that has no product.
  // In the last case "retired" is missing from the settings and is dropped, while its neighbours
  // keep their order.
  struct Case {
    std::optional<std::vector<RestoreTransaction>> answer;
    std::vector<std::string> offered;
  } cases[] = {
      {std::vector<RestoreTransaction>{{R::EmptyResult, "", "", ""}}, {}},
      {std::nullopt, {"none"}},  // the module's own EmptyResult entry, without a product
      // A store that could not restore: its failure reaches the verdict, without a product.
      {std::vector<RestoreTransaction>{{R::DisConnect, "", "", ""}}, {"none"}},
      {std::vector<RestoreTransaction>{{R::Failed, "", "", ""}}, {"none"}},
      {std::vector<RestoreTransaction>{{R::Success, "novice_bundle", "tb", "ob"},
                                       {R::Success, "retired", "tr", "or"},
                                       {R::Success, "remove_ads", "ta", "oa"}},
       {"novice_bundle", "remove_ads"}},
  };
  // All cases share one module, so each walk must leave it free before the next restore is asked
  // for.
  for (auto& c : cases) {
    Store().restore = c.answer;
    auto processor = Await(module.RestorePurchases());
    std::vector<std::string> offered;
    processor->ProcessEachPurchase([&](const std::shared_ptr<IProduct>& product, RestorePurchasesResult) {
      offered.push_back(product ? product->Id() : "none");
      // The callback may get a null product and has to check for it; such an entry is answered
      // with Failed, as there is nothing to grant.
      return product ? RestoreProcessResult::Complete : RestoreProcessResult::Failed;
    });
    EXPECT_EQ(offered, c.offered);
    EXPECT_FALSE(module.IsInitiating);
  }
  // Confirmations need frames to reach the store. Only the last case offered products, so the two
  // ids below come from it alone.
  Frames(2);
  EXPECT_EQ(module.GetProduct("remove_ads")->OrderId(), "oa");
  EXPECT_EQ(module.GetPurchasedCount("remove_ads"), 1);
  // The order of confirmations is left open here, unlike the order of offering, which is compared
  // exactly above.
  EXPECT_THAT(Store().confirmed, ::testing::UnorderedElementsAre("novice_bundle", "remove_ads"));
}

// A failed start still leaves a module that can be called: each request answers with its own
// failure value instead of throwing or waiting.
TEST_F(ModuleTest, AnEmptyProductListFailsTheStart) {
  auto& module = StartFake(std::nullopt, R"({"AdjustEventToken": "tok", "ProductList": []})");
  EXPECT_EQ(module.CurrentStatus(), ModuleStatus::InitializeFailed);
  EXPECT_EQ(Await(module.FetchProductsAsync()), ProductFetchResult::Failure);
  EXPECT_EQ(Await(module.InitiatePurchaseAsync("coins_1", "s"))->InitiatePurchaseResult(),
            InitiatePurchaseResult::NoInitialized);
  EXPECT_TRUE(module.Products().empty());
}

TEST_F(ModuleTest, RevenueWithoutARateWaitsInItsFileAndIsReportedOnceAfterARelaunch) {
  {
    auto& module = StartFake();
    // The cast reaches the concrete Product, whose SetMetadata replaces the details with a price
    // of 4 euros, a currency for which this first run has no rate.
    auto product = std::dynamic_pointer_cast<Product>(module.GetProduct("coins_1"));
    auto details = std::make_shared<ProductMetadata>();
    details->CurrencyCode = "EUR";
    details->Price = *Decimal::Parse("4");
    product->SetMetadata(details);
    engine::Lifetime life;
    int raised = 0;
    module.RevenuePaid().Add(life, [&](const void*, const RevenuePaidEventArgs&) { ++raised; });
    Paid(module, "coins_1")->ProcessPurchase(PurchaseProcessingResult::Complete);
    Frames(5);
    EXPECT_EQ(raised, 0) << "no euro rate";
  }
  // Read before the relaunch, to show that the revenue is already on disk and does not depend on
  // an orderly exit.
  auto kept = App().Environment().Read(DataDir() / "Storage_K_Purchasing_Revenues");
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, R"({"revenueList":[{"isoCurrencyCode":"EUR","value":4}]})");

  Relaunch();
  // The list and the lifetime are declared before Start because the subscription made inside it
  // refers to both.
  std::vector<std::string> revenues;
  engine::Lifetime life;
  auto& module = Start(
      R"({"remote_config": {"exchange_rate_config": [{"currency": "EUR", "rate": 0.8}, {"currency": "JPY", "rate": "0"}]}})",
      kSetting, [] { K::Types().Setting<setting::PurchasingSetting>().Module<FakeStoreModule, IPurchasing>(); },
      [&](PurchasingModule& m) {
        // Subscribes from within Start, so that a kept revenue reported during start-up is not
        // missed.
        m.RevenuePaid().Add(life, [&](const void*, const RevenuePaidEventArgs& e) {
          revenues.push_back(e.IsoCurrencyCode + " " + e.Revenue.ToString());
        });
      });
  Frames(10);
  // 4 euros divided by the rate 0.8 are 5 dollars, raised in a single event.
  EXPECT_THAT(revenues, ::testing::ElementsAre("USD 5"));
  // The reported entry has left the file, so another start would find nothing to report again.
  EXPECT_EQ(*App().Environment().Read(DataDir() / "Storage_K_Purchasing_Revenues"), R"({"revenueList":[]})");
  EXPECT_EQ(module.Exchange().Rates().count("JPY"), 0u) << "a rate of 0 is skipped";
  EXPECT_EQ(module.Exchange().Exchange("EUR", *Decimal::Parse("4")).second.ToString(), "5");
  // Currency codes are matched with their case: "eur" finds no rate, and `first` tells the caller
  // that no exchange took place.
  EXPECT_FALSE(module.Exchange().Exchange("eur", *Decimal::Parse("4")).first);
}

}  // namespace
}  // namespace purchasing::testing
