// FunctionItemSO: the booster item asset, whose price is its own field.
#pragma once

#include <cstdint>

#include "dialogs/item_data.h"

namespace play {

class FunctionItemSO : public dialogs::ItemSO {
 public:
  int32_t Price() const override { return FunctionPrice; }

  int32_t FunctionPrice = 0;
};

}  // namespace play
