// The exact decimal of prices and the product model: parsing, the store's doubles, division by rates, products
// without details, the definition builder, the store's records and error codes.
#include <gtest/gtest.h>

#include "purchasing/decimal.h"
#include "purchasing/product.h"

namespace purchasing {
namespace {

// Throws on text that does not parse, so a mistyped literal ends the test with that text instead
// of dereferencing an empty optional.
Decimal D(std::string_view text) {
  auto d = Decimal::Parse(text);
  if (!d) throw std::invalid_argument(std::string(text));
  return *d;
}

// An empty `out` marks text that must be refused. Exponents are worked out, so 25e-3 becomes
// 0.025, but written zeros are kept, so 5.00 stays 5.00. A comma, an exponent without digits or a
// trailing space refuses the whole text.
TEST(DecimalTest, ParsesAndWritesTheInvariantForm) {
  struct Row {
    std::string_view in;
    std::optional<std::string> out;
  } rows[] = {{"4.99", "4.99"},      {"-0.25", "-0.25"},    {"5", "5"},           {"5.00", "5.00"},
              {"+1e2", "100"},       {"25e-3", "0.025"},    {".5", "0.5"},        {"", std::nullopt},
              {"1,5", std::nullopt}, {"abc", std::nullopt}, {"1e", std::nullopt}, {"0.8 ", std::nullopt}};
  for (const auto& row : rows) {
    auto parsed = Decimal::Parse(row.in);
    // Asserted, not expected: the next line dereferences `row.out`, which is only valid once both
    // sides are known to agree.
    ASSERT_EQ(parsed.has_value(), row.out.has_value()) << row.in;
    if (parsed) EXPECT_EQ(parsed->ToString(), *row.out) << row.in;
  }
}

TEST(DecimalTest, StoreDoublesBecomeTheirShortDecimal) {
  EXPECT_EQ(Decimal::FromDouble(0.99).ToString(), "0.99");
  // A price counted in millionths: 990000 / 1000000.0 gives a double near 0.99, which must become
  // 0.99 and not its long binary expansion.
  EXPECT_EQ(Decimal::FromDouble(990000 / 1000000.0).ToString(), "0.99");
  EXPECT_EQ(Decimal::FromDouble(4.99), D("4.99"));
  EXPECT_EQ(Decimal::FromDouble(9.15).ToDouble(), 9.15);
  // Infinity has no decimal form, so the conversion throws instead of returning some value.
  EXPECT_THROW(Decimal::FromDouble(std::numeric_limits<double>::infinity()), std::overflow_error);
}

// A quotient that ends is exact, as 10 / 4 = 2.5. One that does not is cut at 28 digits and
// rounded, which is why 2 / 3 ends in 7. The scale survives too: 1.00 / 1 is written 1.00.
TEST(DecimalTest, DividesExactlyOrToTwentyEightDigits) {
  EXPECT_EQ((D("4") / D("0.8")).ToString(), "5");
  EXPECT_EQ((D("10") / D("4")).ToString(), "2.5");
  EXPECT_EQ((D("1.00") / D("1")).ToString(), "1.00");
  EXPECT_EQ((D("1") / D("3")).ToString(), "0.3333333333333333333333333333");
  EXPECT_EQ((D("2") / D("3")).ToString(), "0.6666666666666666666666666667");
  EXPECT_EQ((D("-9.15") / D("1.5")).ToString(), "-6.1");
  EXPECT_THROW(D("1") / D("0"), std::domain_error);
  // Comparison goes by value and not by scale, so two equal decimals may still be written
  // differently.
  EXPECT_EQ(D("5"), D("5.000"));
  EXPECT_LT(D("0.99"), D("1"));
  EXPECT_GT(D("-0.5"), D("-1"));
}

TEST(ProductModelTest, AProductWithoutDetailsAnswersEmptyTextsAndZero) {
  Product product(std::make_shared<ProductDefinition>("coins_1", ProductType::Consumable));
  EXPECT_EQ(product.LocalizedPriceString(), "");
  EXPECT_EQ(product.IsoCurrencyCode(), "");
  EXPECT_TRUE(product.LocalizedPrice().IsZero());
  EXPECT_EQ(product.ToString(), "{Id:coins_1, ProductType:Consumable, LocalizedPriceString:, LocalizedTitle:}");

  auto details = std::make_shared<ProductMetadata>();
  details->PriceString = "$0.99";
  details->Title = "Coins";
  details->Price = D("0.99");
  // The details are set on a product that already exists, so whoever holds it reads the new price
  // without fetching another object.
  product.SetMetadata(details);
  EXPECT_EQ(product.ToString(),
            "{Id:coins_1, ProductType:Consumable, LocalizedPriceString:$0.99, LocalizedTitle:Coins}");
  EXPECT_EQ(product.LocalizedPrice(), D("0.99"));

  EXPECT_THROW(Product(nullptr), std::invalid_argument);
}

// Id and type together identify a definition, so three calls leave two entries. Build hands over
// the collected set and empties the builder, as the second call shows.
TEST(ProductModelTest, TheBuilderKeepsOneOfEachDefinitionAndStartsAgainEmpty) {
  ProductDefinitionBuilder builder;
  builder.AddProduct("coins", ProductType::Consumable)
      .AddProduct("coins", ProductType::Consumable)
      .AddProduct("coins", ProductType::NonConsumable);
  EXPECT_EQ(builder.Build().size(), 2u) << "the same id of another kind is another definition";
  EXPECT_TRUE(builder.Build().empty());
  EXPECT_TRUE(builder.Set.empty()) << "building one definition leaves the set alone";
  EXPECT_EQ(builder.Build("x", ProductType::Subscription).ProductType(), ProductType::Subscription);

  const ProductDefinition a("coins", ProductType::Consumable), b("coins", ProductType::NonConsumable);
  EXPECT_NE(a, b);
  // The type takes part in the hash as well as in equality. Equal definitions must hash alike, or
  // a hashed set would keep duplicates.
  EXPECT_NE(a.HashCode(), b.HashCode());
  EXPECT_EQ(a.HashCode(), ProductDefinition("coins", ProductType::Consumable).HashCode());
}

// A default AcknowledgeResult means success, which the stores' answers can rely on, while a
// Connection made from an error code is not connected.
TEST(ProductModelTest, StoreRecordsAndErrorCodes) {
  EXPECT_TRUE(AcknowledgeResult().IsAcknowledged);
  EXPECT_EQ(AcknowledgeResult().ErrorCode, ErrorCode::None);
  EXPECT_FALSE(Connection(ToErrorCode(1003)).IsConnected);
  EXPECT_EQ(Connection(ToErrorCode(1003)).ErrorCode, ErrorCode::ServiceUnavailable);
  // 3002 lies between the declared 1000 and 3005, so a check by range would not be enough: each
  // code has to be matched on its own.
  for (int32_t undeclared : {7, -3, 3002, 999}) EXPECT_EQ(ToErrorCode(undeclared), ErrorCode::Unknown) << undeclared;
  for (int32_t declared : {0, -1, 1000, 3005, 3007}) EXPECT_EQ(int32_t(ToErrorCode(declared)), declared);
}

}  // namespace
}  // namespace purchasing
