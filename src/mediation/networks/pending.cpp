// Temporary bodies of the ad formats and networks, until they are built beside this file: inert answers that let
// the mediation core link and run (no network initialises, consent is not required, nothing is reported).
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "mediation/logic.h"
#include "mediation/networks/ad_client.h"
#include "mediation/networks/ad_objects.h"
#include "mediation/networks/consent.h"
#include "mediation/networks/platform_client.h"
#include "mediation/networks/request_transformer.h"
#include "mediation/networks/sessions.h"
#include "mediation/threading.h"

namespace mediation {

void ExtraLocalParams::AttachAd(const AdPtr& ad, std::shared_ptr<ExtraLocalParams> params) {
  if (ad && ad->ReqParam()) ad->ReqParam()->LocalParams = std::move(params);
}

ExtraParams::ExtraParams(std::string_view json) {
  auto parsed = nlohmann::json::parse(json);
  for (auto& [key, value] : parsed.items()) {
    if (value.is_null()) {
      values_[key] = std::nullopt;
    } else {
      values_[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
  }
}
std::optional<std::string> ExtraParams::PlacementName() const {
  auto it = values_.find("placement_name");
  return it == values_.end() ? std::nullopt : it->second;
}
int32_t ExtraParams::NetworkId() const {
  auto it = values_.find("network_id");
  if (it == values_.end() || !it->second) return -1;
  try {
    size_t used = 0;
    int value = std::stoi(*it->second, &used);
    return used == it->second->size() ? value : -1;
  } catch (...) {
    return -1;
  }
}
std::optional<std::string> ExtraParams::NetworkName() const {
  auto it = values_.find("network_name");
  return it == values_.end() ? std::nullopt : it->second;
}
std::optional<std::string> ExtraParams::NetworkPlacement() const {
  auto it = values_.find("network_placement");
  return it == values_.end() ? std::nullopt : it->second;
}

const std::shared_ptr<const Reward>& Reward::KReward() {
  static const auto reward = std::make_shared<const Reward>();
  return reward;
}

std::string StyleName(ADStyle style) {
  switch (style) {
    case ADStyle::Banner: return "banner";
    case ADStyle::Interstitial: return "interstitial";
    case ADStyle::Reward: return "reward";
    default: return "";
  }
}

bool IsSingleAdClientImpl(const IAccessProtocol*) { return false; }

namespace {
[[noreturn]] void NotBuilt(const char* what) { throw std::runtime_error(std::string(what) + " is not built yet"); }
}  // namespace

PlatformClientPtr NewApplovinClient() { NotBuilt("the AppLovin client"); }
PlatformClientPtr NewGoogleAdsClient() { NotBuilt("the Google client"); }
PlatformClientPtr NewFaceBookClient() { NotBuilt("the Meta client"); }
PlatformClientPtr NewAdxClient() { NotBuilt("the ADX client"); }
PlatformClientPtr NewAmazonClient() { NotBuilt("the APS client"); }

TransformerPtr NewBannerRequestTransformer(std::shared_ptr<BannerRequestParameter>) {
  NotBuilt("the banner request transformer");
}
TransformerPtr NewFullScreenRequestTransformer(RequestParamPtr) { NotBuilt("the full-screen request transformer"); }

namespace {
// Starts the logic, passes its single ads on and hands its result over; the winner is told it won and a
// full-screen one marked as the result.
class PendingFullScreenSession final : public IFullScreenSession,
                                       public std::enable_shared_from_this<PendingFullScreenSession> {
 public:
  explicit PendingFullScreenSession(LogicPtr logic) : logic_(std::move(logic)) {
    logic_->OnSingleLoadedEvent().Add(engine::Owner(lifetime_), [this](AdPtr ad) { single_.Invoke(ad); });
    logic_->OnResultEvent().Add(engine::Owner(lifetime_), [this](SessionResult result) {
      auto keep = ReleaseRunning(this);
      waiting_ = false;
      if (result.Success() && result.GetResult()) {
        result.GetResult()->NotifyWin();
        result.GetResult()->SetDispatchSource(DispatchSource::Result);
      }
      callback_.Invoke(result);
    });
  }
  Action<AdPtr>& OnSingleLoadedEvent() override { return single_; }
  Action<SessionResult>& OnSessionCallback() override { return callback_; }
  void Open() override {
    HoldWhileRunning(shared_from_this());
    waiting_ = true;
    logic_->Start();
  }
  void Close() override {
    waiting_ = false;
    logic_->Stop();
  }
  void PopOptimalAdNow() override { Close(); }
  bool Waiting() override { return waiting_; }

 private:
  LogicPtr logic_;
  bool waiting_ = false;
  Action<AdPtr> single_;
  Action<SessionResult> callback_;
  engine::Lifetime lifetime_;
};

class PendingBannerSession final : public IBannerSession, public std::enable_shared_from_this<PendingBannerSession> {
 public:
  explicit PendingBannerSession(LogicPtr logic) : logic_(std::move(logic)) {
    logic_->OnResultEvent().Add(engine::Owner(lifetime_), [this](SessionResult result) {
      auto keep = ReleaseRunning(this);
      if (result.Success() && result.GetResult()) result.GetResult()->NotifyWin();
      callback_.Invoke(result);
    });
  }
  Action<AdPtr>& OnSingleLoadedEvent() override { return single_; }
  Action<SessionResult>& OnSessionCallback() override { return callback_; }
  void Open() override {
    HoldWhileRunning(shared_from_this());
    logic_->Start();
  }
  void Close() override { logic_->Stop(); }

 private:
  LogicPtr logic_;
  Action<AdPtr> single_;
  Action<SessionResult> callback_;
  engine::Lifetime lifetime_;
};
}  // namespace

std::shared_ptr<IFullScreenSession> NewFullScreenSession(LogicPtr logic) {
  return std::make_shared<PendingFullScreenSession>(std::move(logic));
}
std::shared_ptr<IBannerSession> NewBannerSession(LogicPtr logic) {
  return std::make_shared<PendingBannerSession>(std::move(logic));
}

bool UmpController::CanRequestAds() { return true; }
std::string UmpController::ConsentStatus() { return "NotRequired"; }
bool UmpController::PrivacyOptionsRequired() { return false; }
void UmpController::GatherConsent(bool, std::function<void(std::optional<FormError>)> onComplete) {
  if (onComplete) onComplete(std::nullopt);
}
void UmpController::ShowPrivacyOptionsForm(std::function<void(std::optional<FormError>)> onComplete) {
  if (onComplete) onComplete(std::nullopt);
}

}  // namespace mediation
