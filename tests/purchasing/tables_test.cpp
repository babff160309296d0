// The purchasing module's settings asset, the price table of themes and picture sets, and the remote exchange
// rates as they are read.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "purchasing/module/purchasing_setting.h"
#include "purchasing/module/revenue_exchange.h"
#include "purchasing/purchase_data.h"
#include "support/app_fixture.h"

namespace purchasing {
namespace {

// Feeds literal JSON and comma-separated text to the settings, the price table and the exchange
// rates, and checks what odd input becomes: padded ids, cells that are no number, unusable rates.
// Read() keeps the parsed JSON in a local that lives until the settings have been filled from it.
// The exchange tests run on the app fixture, the others without one.
setting::PurchasingSetting Read(std::string_view json) {
  const auto parsed = nlohmann::ordered_json::parse(json);
  setting::PurchasingSetting s;
  s.Read(services::framework::SettingsReader(&parsed));
  return s;
}

TEST(PurchasingSettingTest, IdsAreTrimmedPricesExactAndBlankIdsInvalid) {
  auto s = Read(R"({"AdjustEventToken": "tok", "ProductList": [
      {"ProductDefinition": {"id": "  coins_1\t", "ProductType": 0}, "ProductMetadata": {"LocalizedPrice": 4.99}}]})");
  ASSERT_EQ(s.ProductList.size(), 1u);
  EXPECT_EQ(s.ProductList[0].ProductDefinition.Id(), "coins_1");
  EXPECT_EQ(s.ProductList[0].ToString(), "coins_1");
  EXPECT_EQ(s.ProductList[0].ProductMetadata.LocalizedPriceM.ToString(), "4.99");
  EXPECT_EQ(s.ProductList[0].ProductMetadata.IsoCurrencyCode, "USD");
  // The JSON gives no level, so this is the default: -2 has each bit set but the lowest.
  EXPECT_EQ(s.LogLevel, services::framework::LogLevel(-2)) << "every level but Debug";
  EXPECT_TRUE(s.IsValid());
  EXPECT_FALSE(Read(R"({"AdjustEventToken": "tok", "ProductList": [{"ProductDefinition": {"id": "  "}}]})").IsValid());
  EXPECT_FALSE(Read(R"({"AdjustEventToken": " ", "ProductList": []})").IsValid());
}

TEST(PurchaseDatasTest, CellsAreReadByPositionAndWhatIsNoNumberIsZero) {
  PurchaseDatas table;
  // The first row has a ninth cell, which is ignored. The second has "abc" as its cost and an
  // empty "live" cell; both are read as 0.
  table.OnGenerateData("# id,kind,index,cost,unused,ad,live,limit\n7,1,3,1200,x,1,0,1,extra\n8,0,3,abc,,0,,0\n");
  ASSERT_EQ(table.DataList.size(), 2u);
  const PurchaseData& theme = table.DataList[0];
  EXPECT_EQ(theme.ProductId, 7);
  EXPECT_EQ(theme.PurchaseType, PurchaseType::Theme) << "cell 1 is the kind";
  EXPECT_EQ(theme.SpriteIndex, 3) << "cell 2 is the index";
  EXPECT_EQ(theme.Cost, 1200);
  EXPECT_EQ(theme.IsAdPurchase, 1);
  EXPECT_EQ(theme.IsLimit, 1);
  EXPECT_EQ(table.DataList[1].Cost, 0);
  EXPECT_EQ(table.DataList[1].IsActive, 0);
  // Both rows carry index 3, so the kind is needed to reach the second.
  EXPECT_EQ(table.Find(3), &table.DataList[0]) << "by index alone the first row wins";
  EXPECT_EQ(table.Find(3, PurchaseType::Tile), &table.DataList[1]);
  // Four cells instead of eight make the row an error; missing cells are not filled with zeros.
  EXPECT_THROW(table.OnGenerateData("1,0,3,100\n"), std::invalid_argument);
}

class ExchangeRatesTest : public tanglet::testing::AppTest {};

TEST_F(ExchangeRatesTest, ABrokenElementEndsTheWalkAndKeepsWhatCameBefore) {
  RevenueExchange exchange;
  // The second element lacks its rate, so the walk stops there: EUR is kept and JPY is never
  // reached.
  exchange.ParseJson(R"([{"currency": "EUR", "rate": 0.8}, {"currency": "GBP"}, {"currency": "JPY", "rate": 150}])");
  EXPECT_THAT(exchange.Rates(), ::testing::SizeIs(1));
  exchange.ParseJson(R"([{"currency": "EUR", "rate": "0.5"}, {"currency": "CHF", "rate": "n/a"}, {"currency": "X",
                         "rate": -2}])");
  // The rate written as text counts: 4 / 0.5 = 8, where the earlier 0.8 would give 5.
  EXPECT_EQ(exchange.Exchange("EUR", *Decimal::Parse("4")).second.ToString(), "8") << "a later rate overwrites";
  EXPECT_FALSE(exchange.Exchange("CHF", 1).first);
  EXPECT_FALSE(exchange.Exchange("X", 1).first) << "a rate of 0 or less is skipped";
  exchange.ParseJson("not json");
  // USD needs no entry: none of the lists names it, and the amount comes back unchanged.
  EXPECT_EQ(exchange.Exchange("USD", *Decimal::Parse("0.99")).second.ToString(), "0.99");
}

}  // namespace
}  // namespace purchasing
