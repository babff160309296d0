// The level's tool offer (PanelType::AdReward and AdRewardB): a bundle of one booster for a rewarded advertisement
// or for coins, with the coin counter beside it. The panel of the stack is dialogs::AdRewardDialog; its behaviour is
// this component on the same node, which the dialog's Init hands the booster and the bundle size. Granting, the
// advertisement and closing belong to the level controller; this decides the price, the texts and where a player
// without enough coins is sent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"
#include "shop/shop_items.h"

namespace data {
enum class RewardType : int32_t;
}
namespace dialogs {
class AmountColumn;
}
namespace engine {
class Button;
class Image;
class Label;
class ParticleEmitter;
}  // namespace engine

namespace shop {

class AdRewardOffer : public engine::Component {
 public:
  void Init(data::RewardType type, int32_t amount);
  // The unit price: the gold-shop row of the booster (Change to Next, in that order), 999 for any other kind.
  static int32_t BuyCost(data::RewardType type);
  // The booster's analytics source name.
  static std::string_view GetFrom(data::RewardType type);
  void OnBuyClick();
  void OnCloseClick();
  void OnAddGoldClick();
  void OnNoGold();
  void OnWatchClick();
  void Check();
  // Another panel lies above the offer: the ring stops and its particles go. Resume: the coin column becomes the
  // current one again and the ring plays.
  void Pause();
  void Resume();
  int32_t Amount() const { return amount_; }

  WatchAdButton watchAdButton;
  engine::Ref<engine::Button> BuyButton;
  engine::Ref<engine::Label> AmountText;
  engine::Ref<engine::Label> BuyCostText;
  engine::Ref<engine::Image> contentImage;
  std::vector<std::string> contentImageSprites;  // by RewardType
  engine::Ref<engine::Label> ContentText;
  engine::Ref<dialogs::AmountColumn> GoldColumn;
  engine::Ref<engine::Node> LightRing;
  engine::Ref<engine::ParticleEmitter> LightRingParticle;  // the sparkles of the ring

 protected:
  void Awake() override;
  void OnStart() override;

 private:
  engine::Task<> LoadPicture(std::string address);
  int32_t amount_ = 0;
};

}  // namespace shop
