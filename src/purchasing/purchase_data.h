// The price table of themes and picture sets: a row says how an index is sold (coins, an advertisement, a limited
// event theme). Readers take the first row whose SpriteIndex (and, for themes, PurchaseType) matches.
#pragma once

#include <cstdint>
#include <string>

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

class PurchaseDatas : public data::BaseData<PurchaseData> {
 public:
  PurchaseData Parse(const data::Cells& cells) override;
};

}  // namespace purchasing
