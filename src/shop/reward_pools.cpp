// The reward pools' draws: the main draw by a cumulative probability, its neighbours, the distinct set of the
// level chest in both economies, and the table's registration and reading.
#include "shop/reward_pools.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>
#include <string>

#include "base/logging/log_utils.h"
#include "data/tables.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/env.h"
#include "engine/scene/assets.h"
#include "experiments/experiment_switches.h"
#include "play/tools_use_manage.h"

namespace shop {

using dialogs::ItemActionType;
using dialogs::ItemStack;

namespace {

// Positions must match the numeric values of ItemActionType: ActionName indexes this array by the
// enum value and ParseAction casts the found index back, so a reordered name would give a table
// row another kind.
constexpr std::array<std::string_view, 8> kActionNames = {"Gold",    "Star", "Change", "Magic",
                                                          "Shuffle", "Find", "Next",   "Fragment"};

// A negative value becomes a very large size_t in the cast, so the single upper bound check covers
// both ends and yields "?".
std::string_view ActionName(ItemActionType type) {
  const auto i = size_t(type);
  return i < kActionNames.size() ? kActionNames[i] : std::string_view("?");
}

// The match is exact and case-sensitive once the cell is trimmed: " Magic " gives index 3, while
// "magic" gives none, which Parse turns into an error.
std::optional<ItemActionType> ParseAction(std::string_view text) {
  text = data::table_cells::Trim(text);
  for (size_t i = 0; i < kActionNames.size(); ++i)
    if (kActionNames[i] == text) return ItemActionType(i);
  return std::nullopt;
}

// A cell that names no kind or number is an error of the table, not a reward of nothing.
template <class T>
T Cell(const data::Cells& cells, size_t i) {
  T value{};
  // The bounds test has to come first, so that a short row throws instead of reading past its end.
  // The exception type matters too: invalid_argument is what Register catches while reading the
  // table.
  if (i >= cells.size() || !data::table_cells::ConvertScalar(cells[i], value))
    throw std::invalid_argument("reward pool row: bad cell " + std::to_string(i));
  return value;
}

engine::Random& Rng() { return engine::Application::Current().Rng(); }

}  // namespace

// --- the table --------------------------------------------------------------------------------------------------

std::shared_ptr<const dialogs::ItemSO> RewardPoolDatas::ItemOf(ItemActionType type) {
  static engine::RunLocal<std::map<ItemActionType, std::shared_ptr<dialogs::ItemSO>>> items;
  // The reference points at the map's own slot, so filling a new, empty pointer here also stores
  // it for the next caller.
  auto& item = (*items)[type];
  if (!item) {
    item = std::make_shared<dialogs::ItemSO>();
    item->Type = type;
    item->Name = std::string(ActionName(type));
  }
  return item;
}

RewardPoolData RewardPoolDatas::Parse(const data::Cells& cells) {
  RewardPoolData row;
  row.RewardPoolID = Cell<int32_t>(cells, 0);
  // A row with fewer than two cells yields no kind, so it ends in the same error as an unknown
  // name.
  const auto kind = cells.size() > 1 ? ParseAction(cells[1]) : std::nullopt;
  if (!kind) throw std::invalid_argument("reward pool row: no item kind");
  row.RewardPoolItemType = *kind;
  row.Min = Cell<int32_t>(cells, 2);
  row.Max = Cell<int32_t>(cells, 3);
  row.Probability = Cell<float>(cells, 4);
  row.Item = ItemOf(*kind);
  return row;
}

// The loader always hands back a factory. With a missing file or a rejected table its pools are
// simply empty, so single draws return none and callers need no separate failure path.
void RewardPoolFactorySO::Register() {
  engine::Assets::Instance().RegisterData<RewardPoolFactorySO>(std::string(kAddress), [] {
    auto table = std::make_shared<RewardPoolDatas>();
    auto& app = engine::Application::Current();
    if (auto text = app.Environment().Read(app.Options().assetDir / std::string(kFile))) {
      try {
        table->OnGenerateData(*text);
      } catch (const std::invalid_argument& error) {
        engine::LogError("RewardPool", "{}: {}", kFile, error.what());
        // Drops the rows read before the error as well, so that no pool is left with part of its
        // cumulative range.
        table->DataList.clear();
      }
    } else {
      engine::LogError("RewardPool", "{} is missing", kFile);
    }
    return std::make_unique<RewardPoolFactorySO>(std::move(table));
  });
}

RewardPoolFactorySO::RewardPoolFactorySO(std::shared_ptr<const RewardPoolDatas> table) : table_(std::move(table)) {}

// Rows are copied out of the table once per id, so a later change to the table would not reach a
// cached pool. The returned reference stays valid while other pools are added, because std::map
// does not move its elements.
const std::vector<RewardPoolData>& RewardPoolFactorySO::Rows(int32_t id) {
  if (auto it = cache_.find(id); it != cache_.end()) return it->second;
  std::vector<RewardPoolData> rows;
  // A factory built without a table treats every pool as empty.
  if (table_)
    for (const auto& row : table_->DataList)
      if (row.RewardPoolID == id) rows.push_back(row);
  return cache_.emplace(id, std::move(rows)).first->second;
}

// --- draws ------------------------------------------------------------------------------------------------------

std::optional<size_t> RewardPoolFactorySO::RowFor(std::span<const RewardPoolData> rows, float r) {
  for (size_t b = 0; b < rows.size(); ++b)
    if (r <= rows[b].Probability) return b;
  return std::nullopt;
}

std::vector<size_t> RewardPoolFactorySO::NeighbourRows(size_t n, size_t b, float r, int count) {
  std::vector<size_t> out;
  if (n == 0) return out;
  const int64_t step = r < 0.5f ? -1 : 1;
  // The arithmetic is signed because stepping back from row 0 goes negative and % keeps that sign;
  // adding n before the second % brings it into range. With n = 5, b = 0 and r = 0.3, the steps -1
  // and -2 give rows 4 and 3.
  for (int k = 1; k <= count; ++k)
    out.push_back(size_t(((int64_t(b) + step * k) % int64_t(n) + int64_t(n)) % int64_t(n)));
  return out;
}

// Keeps r and the row index beside the reward, because WithNeighbours picks its side and starting
// row from this same draw rather than from a new one.
RewardPoolFactorySO::Main RewardPoolFactorySO::MainDraw(int32_t id) {
  const auto& rows = Rows(id);
  Main main;
  main.r = Rng().Value();
  if (auto b = RowFor(rows, main.r)) {
    main.index = *b;
    // The + 1 lets the inclusive Max itself be drawn: a row of 1 to 3 asks for Range(1, 4).
    main.reward = ItemStack(rows[*b].Item, Rng().Range(rows[*b].Min, rows[*b].Max + 1));
  }
  return main;
}

std::optional<ItemStack> RewardPoolFactorySO::GetRewardByPoolID(int32_t id) { return MainDraw(id).reward; }

std::vector<ItemStack> RewardPoolFactorySO::WithNeighbours(int32_t id, int count) {
  const Main main = MainDraw(id);
  std::vector<ItemStack> result;
  if (main.reward) result.push_back(*main.reward);
  // This is the cached vector MainDraw used, so main.index refers to the same row order.
  const auto& rows = Rows(id);
  // An empty pool is an error of the table: there is no neighbour to take.
  for (size_t at : NeighbourRows(rows.size(), main.index, main.r, count)) result.emplace_back(rows[at].Item, 1);
  return result;
}

std::vector<ItemStack> RewardPoolFactorySO::GetRewardByPoolIDDable(int32_t id) { return WithNeighbours(id, 1); }
std::vector<ItemStack> RewardPoolFactorySO::GetRewardByPoolIdThree(int32_t id) { return WithNeighbours(id, 2); }

std::vector<std::optional<ItemStack>> RewardPoolFactorySO::GetRewardsByPoolIDs(std::span<const int32_t> ids) {
  std::vector<std::optional<ItemStack>> result;
  for (int32_t id : ids) result.push_back(GetRewardByPoolID(id));
  return result;
}

std::vector<ItemStack> RewardPoolFactorySO::GetDiffRewardsByPoolIDs(std::span<const int32_t> ids) {
  if (experiments::Exp5Manager::Instance().IsExpA()) return GetDiffRewardsByPoolDsExp5A(ids);
  return GetDiffRewardsByPoolIDsexp5Bc();
}

// Fills the result id by id, redrawing only the current id when its kind is already held; earlier
// picks are never replaced. An id therefore gets at most 21 draws, the first and 20 redraws.
std::vector<ItemStack> RewardPoolFactorySO::GetDiffRewardsByPoolDsExp5A(std::span<const int32_t> ids) {
  constexpr int kRedraws = 20;
  std::vector<ItemStack> result;
  const auto kindOf = [](const std::optional<ItemStack>& stack) {
    return stack && stack->Item ? std::optional(stack->Item->Type) : std::nullopt;
  };
  // An empty optional never equals a kind, so a draw of none is no repeat: it leaves the redraw
  // loop at once and is caught by the second throw below.
  const auto repeats = [&](const std::optional<ItemStack>& stack) {
    for (const auto& held : result)
      if (held.Item && kindOf(stack) == held.Item->Type) return true;
    return false;
  };
  const auto kindName = [&](const std::optional<ItemStack>& stack) {
    return kindOf(stack) ? ActionName(*kindOf(stack)) : std::string_view("None");
  };
  for (size_t j = 0; j < ids.size(); ++j) {
    const int32_t id = ids[j];
    auto drawn = GetRewardByPoolID(id);
    base::logging::LogUtils::RewardLog("result type {} is {}", j, kindName(drawn));
    int redraws = 0;
    while (repeats(drawn) && redraws < kRedraws) {
      ++redraws;
      drawn = GetRewardByPoolID(id);
      base::logging::LogUtils::RewardLog("rebuild result type is {}, count is {}", kindName(drawn), redraws);
    }
    // Tested again because the loop also ends when the redraws run out with the kind still
    // repeated.
    if (repeats(drawn)) throw std::runtime_error("Reward Pool Error");
    if (!drawn) throw std::runtime_error("Reward Pool Error");  // the table does not cover every draw
    result.push_back(*drawn);
  }
  return result;
}

std::vector<ItemStack> RewardPoolFactorySO::GetDiffRewardsByPoolIDsexp5Bc() {
  const float u = play::ToolsUseManage::Instance().GetToolsCount();
  engine::LogInfo("RewardPool", "tools use average {}", u);
  return GetDiffRewardsForToolUse(u);
}

// The bands are tested in ascending order and include their upper ends: 0.2 draws once from pool
// 6, while 0.5 falls through to the 0.6 band and takes a main reward and one neighbour from pool
// 6, then a draw from pool 12.
std::vector<ItemStack> RewardPoolFactorySO::GetDiffRewardsForToolUse(float u) {
  std::vector<ItemStack> result;
  // A draw of none adds nothing, so the set may be shorter than its band suggests.
  const auto single = [&](int32_t id) {
    if (auto drawn = GetRewardByPoolID(id)) result.push_back(*drawn);
  };
  const auto append = [&](std::vector<ItemStack> more) { result.insert(result.end(), more.begin(), more.end()); };
  if (u <= 0.1f) {
    single(7);
  } else if (u <= 0.2f) {
    single(6);
  } else if (u <= 0.4f) {
    append(GetRewardByPoolIDDable(6));
  } else if (u <= 0.6f) {
    append(GetRewardByPoolIDDable(6));
    single(12);
  } else if (u <= 0.8f) {
    append(GetRewardByPoolIdThree(6));
  } else {
    append(GetRewardByPoolIdThree(6));
    single(12);
  }
  return result;
}

std::vector<ItemStack> RewardPoolFactorySO::GetChestRewards(std::span<const int32_t> ids) {
  try {
    // Rewards already picked before a throw are lost with the callee's local vector, so the
    // fallback starts with fresh draws.
    return GetDiffRewardsByPoolIDs(ids);
  } catch (const std::runtime_error& error) {
    engine::LogError("RewardPool", "{}: one draw from each pool instead", error.what());
  }
  std::vector<ItemStack> result;
  // Empty draws are left out, so the list can be shorter than ids, and even empty. Kinds may
  // repeat here, since nothing compares them.
  for (const auto& drawn : GetRewardsByPoolIDs(ids))
    if (drawn) result.push_back(*drawn);
  return result;
}

}  // namespace shop
