// The static item cells: a count through the owner's formatter and an icon, by the address rule of each cell.
#include "dialogs/item_cells.h"

#include "data/game_asset.h"
#include "engine/core/task.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "experiments/experiment_switches.h"

namespace dialogs {

namespace {

// An empty formatter tests false. Calling it would throw std::bad_function_call, so the default
// `{}` prints the plain decimal number instead.
std::string Count(const ItemData& data, const CountFormatter& formatter) {
  return formatter ? formatter(data.Amount) : std::to_string(data.Amount);
}

// Both parameters are taken by value: the coroutine outlives the call to Show, and references
// would dangle after the first suspension.
engine::Task<> LoadIcon(engine::Ref<engine::Image> icon, std::string address) {
  co_await engine::NextFrame();
  // The image may have gone during the frame's wait, so it is tested again here.
  if (!icon) co_return;
  icon->SetSprite(std::move(address));
  if (icon->NativeSize()) icon->SetEnabled(true);  // a missing picture leaves the count alone
}

void Show(const engine::Ref<engine::Image>& icon, const engine::Ref<engine::Label>& text, std::string count,
          std::string address) {
  if (text) text->SetText(std::move(count));
  if (!icon) return;
  // Hidden until LoadIcon finds a size, so a cell that is filled again does not show its former
  // picture beside the new count.
  icon->SetEnabled(false);
  engine::Start(engine::Owner(icon), LoadIcon(icon, std::move(address)));
}

bool NoMagic() { return experiments::Exp1Manager::Instance().IsExpB(); }

}  // namespace

std::string ItemUIIconAddress(const ItemData& data) { return data::GameAsset::GetPath(data.itemType); }

std::string ItemUINewIconAddress(const ItemData& data) {
  // The swap comes before the suffix: in group B, Magic gives Change's path plus "B", while Gold
  // gives its own path plus "1".
  const ItemType kind = data.itemType == ItemType::Magic && NoMagic() ? ItemType::Change : data.itemType;
  return data::GameAsset::GetPath(kind) + (kind == ItemType::Gold ? "1" : "B");
}

std::string SpinItemIconAddress(const ItemData& data) {
  const ItemType kind = data.itemType == ItemType::Magic && NoMagic() ? ItemType::Find : data.itemType;
  return data::GameAsset::GetPath(kind) + (kind == ItemType::Gold ? "" : "B");
}

void ItemUI::Init(const ItemData& data, CountFormatter formatter) {
  Show(IconImage, CountLabel, Count(data, formatter), ItemUIIconAddress(data));
}

void ItemUINew::Init(const ItemData& data, CountFormatter formatter) {
  Show(IconImage, CountText, Count(data, formatter), ItemUINewIconAddress(data));
}

void SpinItem::Init(const ItemData& data, CountFormatter formatter) {
  Show(IconImage, CountText, Count(data, formatter), SpinItemIconAddress(data));
}

}  // namespace dialogs
