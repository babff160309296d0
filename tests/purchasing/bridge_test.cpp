// The callback proxies of the Java billing controller: codes the model does not declare, a second ending answer,
// a restore that fails after its data, and the price of a details record.
#include <gmock/gmock.h>

#include "base/dispatch/main_thread.h"
#include "purchasing/playstore/purchase_controller.h"
#include "support/app_fixture.h"

namespace purchasing::playstore {
namespace {

// Stands in for both processors at once. The single OnFailed override serves both interfaces, so
// failures from either proxy land in one list in call order.
struct Heard final : IConnectionProcessor, IAcknowledgeProcessor {
  std::vector<int32_t> failures;
  int successes = 0;
  void OnSucceed() override { ++successes; }
  void OnFailed(int32_t code, const std::string&) override { failures.push_back(code); }
  void OnDisconnected() override {}
};

class BridgeTest : public tanglet::testing::AppTest {
 protected:
  // Runs before each test body, so the main thread context is in place before the first proxy is
  // made.
  BridgeTest() { base::dispatch::MainThreadSyncContext::Install(); }
};

TEST_F(BridgeTest, UndeclaredCodesBecomeUnknownAndTheFirstAnswerStays) {
  Heard heard;
  // 7 and -3 are not declared and turn into Unknown, while 0 and 3005 keep their own meaning.
  for (auto [raw, kept] : {std::pair{7, ErrorCode::Unknown},
                           {-3, ErrorCode::Unknown},
                           {0, ErrorCode::None},
                           {3005, ErrorCode::ItemAlreadyOwned}}) {
    ConnectionCallback connection(nullptr, heard);
    connection.Invoke("onFailed", {raw, std::string("why")});
    EXPECT_EQ(connection.Task().Result().ErrorCode, kept) << raw;
    AcknowledgeCallback acknowledge(heard);
    acknowledge.Invoke("onFailed", {raw, std::string("why")});
    EXPECT_EQ(acknowledge.Task().Result().ErrorCode, kept) << raw;
  }
  // Four codes through two proxies give eight entries. 7 and -3 arrive unchanged here although the
  // task results say Unknown.
  EXPECT_THAT(heard.failures, ::testing::ElementsAre(7, 7, -3, -3, 0, 0, 3005, 3005)) << "processors get the raw code";

  AcknowledgeCallback twice(heard);
  twice.Invoke("onSucceed", {});
  twice.Invoke("onFailed", {int32_t(1003), std::string("late")});
  // The late failure does not overwrite the task's result, yet it adds a ninth entry to the eight
  // from the loop.
  EXPECT_TRUE(twice.Task().Result().IsAcknowledged);
  EXPECT_EQ(heard.failures.size(), 9u) << "the processor still hears the second answer";
}

// The getters capture their strings by value because the object outlives this call's parameters.
std::shared_ptr<device::JavaObject> PurchaseObject(std::string token, std::string order) {
  auto o = std::make_shared<device::JavaObject>("Purchase");
  o->Define("getPurchaseToken", [token](const device::JavaArgs&) { return device::JavaValue(token); });
  o->Define("getOrderId", [order](const device::JavaArgs&) { return device::JavaValue(order); });
  return o;
}

TEST_F(BridgeTest, ARestoreCollectsOneTransactionPerIdUnlessItFails) {
  RestorePurchaseCallback found;
  // One purchase with two product ids becomes two transactions that share the token, kept as Id,
  // and the order id.
  found.Invoke("OnLoadData", {std::vector<std::string>{"a", "b"}, PurchaseObject("tok", "ord")});
  // A purchase without product ids adds nothing, so the count stays at 2.
  found.Invoke("OnLoadData", {std::vector<std::string>{}, PurchaseObject("none", "none")});
  found.Invoke("OnSuccess", {});
  ASSERT_EQ(found.Task().Result().size(), 2u);
  EXPECT_EQ(found.Task().Result()[1].ProductId, "b");
  EXPECT_EQ(found.Task().Result()[1].Id, "tok");
  EXPECT_EQ(found.Task().Result()[1].OrderId, "ord");

  RestorePurchaseCallback failed;
  failed.Invoke("OnLoadData", {std::vector<std::string>{"a"}, PurchaseObject("tok", "ord")});
  failed.Invoke("OnFailed", {int32_t(1002), std::string("gone")});
  // The failure replaces what was already loaded: the entry for "a" is gone and a single one with
  // an empty ProductId carries the Failed result.
  ASSERT_EQ(failed.Task().Result().size(), 1u);
  EXPECT_EQ(failed.Task().Result()[0].RestoreResult, RestorePurchasesResult::Failed);
  EXPECT_EQ(failed.Task().Result()[0].ProductId, "");
}

TEST_F(BridgeTest, ThePriceIsTheMicrosAsAnExactDecimal) {
  // The price is micros divided by 1,000,000, so 19990000 gives 19.99, and a negative amount
  // becomes 0. Comparing text would expose any binary rounding.
  for (auto [micros, price] :
       {std::pair<int64_t, const char*>{990000, "0.99"}, {0, "0"}, {-5, "0"}, {19990000, "19.99"}}) {
    auto o = std::make_shared<device::JavaObject>("Details");
    o->Define("getPriceAmountMicros", [micros](const device::JavaArgs&) { return device::JavaValue(micros); });
    // The formatted price also answers "x", so the expected amount can only come from the micros.
    for (std::string m : {"getProductId", "getTitle", "getDescription", "getFormattedPrice", "getPriceCurrencyCode"})
      o->Define(m, [](const device::JavaArgs&) { return device::JavaValue(std::string("x")); });
    EXPECT_EQ(SkuDetails(o).PriceAmount.ToString(), price) << micros;
  }
}

}  // namespace
}  // namespace purchasing::playstore
