// The reward dialogs' shared flights and analytics; see reward_flights.h.
#include "shop/reward_flights.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/game_asset.h"
#include "dialogs/generic_item.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "services/analysis_util.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"

namespace shop::flights {

using dialogs::GenericItem;
using dialogs::ItemExtension;
using dialogs::ItemType;

// Yields an empty reference instead of failing, so callers test Alive() and skip the item. The
// parent is taken by value because the coroutine's frame must own it across the wait, and the new
// node is tested again afterwards since it may be gone by then.
engine::Task<engine::Ref<GenericItem>> MakeView(engine::Ref<engine::Node> parent) {
  auto& assets = engine::Assets::Instance();
  if (!parent || !assets.Has(GenericItem::kAddress)) co_return engine::Ref<GenericItem>();
  const engine::Ref<engine::Node> node = co_await assets.InstantiateAsync(GenericItem::kAddress, parent.Alive());
  engine::Node* made = node.Alive();
  if (!made) co_return engine::Ref<GenericItem>();
  co_return engine::Ref<GenericItem>(made->Get<GenericItem>());
}

namespace {

// Compares the enumerators' numbers, so it depends on their order: a kind inserted between Change
// and Golds2 would fly in Final mode as well.
bool FliesWhole(ItemType type) {
  const auto k = int32_t(type);
  return k >= int32_t(ItemType::Change) && k <= int32_t(ItemType::Golds2);
}

}  // namespace

void Fly(std::vector<engine::Ref<GenericItem>> views, engine::Node& fallback, bool adDouble, Mode mode,
         std::function<void()> done, data::PopupType popup, dialogs::Credit credit) {
  struct Claim {
    size_t pending = 0;
    std::function<void()> release;
    std::function<void()> done;
    // What each view's amount holds back from its counter until its flight takes over (or never comes).
    std::vector<std::pair<ItemType, int32_t>> held;
    // Clears the entry after giving the amount back, so a second call for the same view does
    // nothing. The application is tested first because the destructor can get here while the game
    // shuts down.
    void Release(size_t i) {
      if (i >= held.size() || held[i].second == 0) return;
      if (engine::Application::Exists())
        if (auto* counter = ItemExtension::GetConsumables(held[i].first)) counter->HoldBack(-held[i].second);
      held[i] = {};
    }
    // Runs when the last copy of the claim goes, which covers a pop-up that drops its callback
    // without calling it: the counters then show the amounts that were already paid.
    ~Claim() {
      for (size_t i = 0; i < held.size(); ++i) Release(i);
    }
    // Three views take pending from 3 to 0, and only the third landing removes the pop-up and runs
    // done, in that order. A further landing finds 0 and is ignored.
    void Land() {
      if (pending == 0) return;
      if (--pending > 0) return;
      if (release) release();
      if (auto finish = std::move(done)) finish();
    }
  };
  // Shared by the callbacks of the flights, which finish after this function has returned.
  auto claim = std::make_shared<Claim>();
  claim->pending = views.size();
  claim->done = std::move(done);
  // With no view nothing would ever call Land, so done has to run here.
  if (views.empty()) {
    if (auto finish = std::move(claim->done)) finish();
    return;
  }
  // The claim pays at once, in the frame (and so the save) that marks it claimed; the flights that follow, once the
  // pop-up has come, only show it. Until then the counters show none of it.
  claim->held.resize(views.size());
  for (size_t i = 0; i < views.size(); ++i) {
    const GenericItem* view = views[i].Alive();
    shop::Consumables* counter = view ? view->Consumables() : nullptr;
    // An amount of 50 becomes 100 when doubled. A view that is gone counts as 0 and is not paid.
    const int32_t amount = view ? view->Amount() * (adDouble ? 2 : 1) : 0;
    if (!counter || amount == 0) continue;
    // With Credit::Already the caller has added the amount itself, so it is only held back from
    // the display here.
    if (credit == dialogs::Credit::OnGrant) counter->AddCount(amount);
    counter->HoldBack(amount);
    claim->held[i] = {view->CurrentItemType(), amount};
  }
  // Takes copies of the views and the claim because the pop-up may call it later, when the
  // parameters no longer exist.
  auto flyInto = [views, adDouble, mode, claim](engine::Node& column) {
    for (size_t i = 0; i < views.size(); ++i) {
      // The grant of the view's flight holds its amount back from here on.
      claim->Release(i);
      GenericItem* view = views[i].Alive();
      if (!view) {
        claim->Land();
        continue;
      }
      auto landed = [claim] { claim->Land(); };
      const ItemType kind = view->CurrentItemType();
      // The amounts were counted above, so the views are told not to add them a second time.
      constexpr auto paid = dialogs::Credit::Already;
      if (mode == Mode::Final && !FliesWhole(kind)) {
        view->ShowWithoutDoing(landed, adDouble, paid);
      } else if (mode == Mode::ManyCoins && ItemExtension::IsGold(kind) && view->Amount() > 1) {
        view->MultipleAccept(column, view->GetNode(), landed, adDouble, paid);
      } else {
        view->Accept(column, landed, adDouble, paid);
      }
    }
  };
  auto& panels = shell::UIManager::Instance();
  if (panels.PopupCanvas && engine::Assets::Instance().Has(data::GameAsset::GetPath(popup))) {
    claim->release = panels.Popup(popup, flyInto);
  } else {
    flyInto(fallback);
  }
}

std::string_view KindName(ItemType type) { return dialogs::ItemTypeName(type).value_or("None"); }

// Must run before Fly credits the claim, since it adds the gain to the present count: 100 held and
// 50 won give 150 for times 1 and 200 for times 2. The amount reported stays 50 in either case.
void SendRewardEvent(ItemType type, int32_t amount, std::string_view from, int times) {
  auto& analysis = services::AnalysisUtil::Instance();
  auto* counter = ItemExtension::GetConsumables(type);
  const int32_t current = (counter ? counter->Count() : 0) + amount * times;
  if (ItemExtension::IsGold(type)) {
    analysis.SendCoinGet(amount, from, current);
  } else if (type == ItemType::Change || type == ItemType::Magic || type == ItemType::Shuffle ||
             type == ItemType::Find) {
    analysis.SendToolsGet(KindName(type), amount, current, from);
  } else {
    engine::LogInfo("Reward", "其他类型的东西{}", KindName(type));
  }
}

void SendRewardEvents(const std::vector<engine::Ref<GenericItem>>& views, std::string_view from, int times) {
  for (const auto& ref : views)
    if (const GenericItem* view = ref.Alive()) SendRewardEvent(view->CurrentItemType(), view->Amount(), from, times);
}

}  // namespace shop::flights
