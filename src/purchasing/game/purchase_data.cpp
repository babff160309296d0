// The price table of themes and picture sets: the import of its rows and its registration as a data asset.
#include "purchasing/purchase_data.h"

#include <charconv>
#include <stdexcept>

#include "data/game_asset.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/env.h"
#include "engine/scene/assets.h"

namespace purchasing {

namespace {
// Converts one table cell for Parse. The whole cell must be a number: "12" gives 12 and "-3" gives
// -3, while "", "12a", " 12", "+12" and a value too large for 32 bits all give 0, so a bad cell
// never stops the import.
int32_t Int(const std::string& cell) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  return error == std::errc() && end == cell.data() + cell.size() ? value : 0;
}
}  // namespace

PurchaseData PurchaseDatas::Parse(const data::Cells& cells) {
  // Checked before any cell is read, because the fixed indexes below reach up to cells[7]. Longer
  // rows pass and their extra cells are ignored.
  if (cells.size() < 8) throw std::invalid_argument("a purchase row needs eight cells");
  PurchaseData row;
  row.ProductId = Int(cells[0]);
  row.PurchaseType = purchasing::PurchaseType(Int(cells[1]));
  row.SpriteIndex = Int(cells[2]);
  row.Cost = Int(cells[3]);
  // cells[4] is passed over, so the last three fields are shifted by one against the cell order.
  row.IsAdPurchase = Int(cells[5]);
  row.IsActive = Int(cells[6]);
  row.IsLimit = Int(cells[7]);
  return row;
}

// A linear search in table order: the first match wins, and without a type any purchase type
// matches. The result points into DataList, so it must not outlive the row there; null means no
// match.
const PurchaseData* PurchaseDatas::Find(int32_t spriteIndex, std::optional<purchasing::PurchaseType> type) const {
  for (const auto& row : DataList)
    if (row.SpriteIndex == spriteIndex && (!type || row.PurchaseType == *type)) return &row;
  return nullptr;
}

void PurchaseDatas::Register() {
  engine::Assets::Instance().RegisterData<PurchaseDatas>(std::string(data::GameAsset::kPurchaseDatas), [] {
    auto table = std::make_unique<PurchaseDatas>();
    auto& app = engine::Application::Current();
    auto text = app.Environment().Read(app.Options().assetDir / kFile);
    if (!text) {
      engine::LogError("PurchaseDatas", "{} is missing", kFile);
      return table;
    }
    try {
      table->OnGenerateData(*text);
    } catch (const std::invalid_argument& e) {
      engine::LogError("PurchaseDatas", "{}: {}", kFile, e.what());
      // Drops the rows read before the bad one, so callers get either a complete table or an empty
      // one, never a part.
      table->DataList.clear();
    }
    return table;
  });
}

}  // namespace purchasing
