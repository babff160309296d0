// The price table of themes and picture sets: a row says how an index is sold (coins, an advertisement, a limited
// event theme). Readers take the first row whose SpriteIndex (and, for themes, PurchaseType) matches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/base_data.h"

namespace purchasing {

enum class PurchaseType : int32_t { Tile = 0, Theme = 1 };

// Plain values: the rows are copied by their table, and nothing subscribes to them.
struct PurchaseData {
  int32_t ProductId = 0;
  int32_t SpriteIndex = 0;  // the theme or picture set the row sells
  purchasing::PurchaseType PurchaseType = purchasing::PurchaseType::Tile;
  std::string Type_Name;
  int32_t Cost = 0;          // coins
  int32_t IsAdPurchase = 0;  // > 0: unlocked by a rewarded advertisement
  int32_t IsActive = 0;      // > 0: the live mark
  int32_t IsLimit = 0;       // > 0: a limited event theme
  int32_t BindActivityId = 0;
};

// Authoring line: ProductId, PurchaseType, SpriteIndex, Cost, (unused), IsAdPurchase, IsActive, IsLimit; a cell that
// is no integer reads 0, cells after the eighth are ignored, a line of fewer throws std::invalid_argument.
class PurchaseDatas : public data::BaseData<PurchaseData> {
 public:
  static constexpr std::string_view kFile = "settings/PurchaseDatas.csv";
  PurchaseData Parse(const data::Cells& cells) override;
  // Registers the table at data::GameAsset::kPurchaseDatas, read from kFile on its first load.
  static void Register();
  // The first row of that index (and kind, when given), or none.
  const PurchaseData* Find(int32_t spriteIndex, std::optional<purchasing::PurchaseType> type = std::nullopt) const;
};

}  // namespace purchasing
