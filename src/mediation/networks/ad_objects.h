// What the mediation core knows of a loaded ad: the ad object interfaces the request engine, the cache and the
// loaders use, and the small records that travel with ads (plugin ads, extra data, local parameters, extra
// parameters of a paid impression, the reward, the value rule). The ad classes themselves are in ads.h.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "mediation/core.h"
#include "mediation/parameters.h"
#include "mediation/results.h"

namespace mediation {

enum class DispatchSource : int32_t { Unknown = 0, Result = 1 };
enum class RequestFacebookCreativeReason : int32_t { WinBeforeWaiting = 0, AfterWaiting = 1 };
enum class MaxAdImpressionType4CsMax : int32_t {
  NotUpwardBecauseTime = 0,
  NotUpwardBecauseValue = 1,
  Upwarding = 2,
  UpwardFailure = 3,
  UpwardSuccess = 4,
};

// Per-ad data filled after creation.
struct ExtraData {
  mediation::MaxAdImpressionType4CsMax MaxAdImpressionType4CsMax =
      mediation::MaxAdImpressionType4CsMax::NotUpwardBecauseTime;
  std::string NetworkId;
  std::string NetworkName;
  std::string NetworkPlacement;
};

// Local parameters that travel with a show: the location id the game tags it with.
class ExtraLocalParams {
 public:
  static std::shared_ptr<ExtraLocalParams> Create() { return std::make_shared<ExtraLocalParams>(); }
  ExtraLocalParams& CurrentLid(std::string lid) {
    currentLid = std::move(lid);
    return *this;
  }
  // Stores `params` in the ad's request parameter, replacing any earlier value.
  static void AttachAd(const AdPtr& ad, std::shared_ptr<ExtraLocalParams> params);

  std::optional<std::string> currentLid;
};

// A full-screen trigger's options.
struct TriggerParams {
  bool ignoreBackgroundTriggerCheck = false;
};

// The extra parameters of one paid impression, parsed from the network's JSON text.
class ExtraParams {
 public:
  explicit ExtraParams(std::string_view json);
  std::optional<std::string> PlacementName() const;
  int32_t NetworkId() const;  // -1 when missing or not an integer
  std::optional<std::string> NetworkName() const;
  std::optional<std::string> NetworkPlacement() const;

 private:
  std::map<std::string, std::optional<std::string>> values_;  // as text; none for a JSON null
};
using ExtraParamsPtr = std::shared_ptr<const ExtraParams>;

// What a rewarded ad hands over: always the one shared reward of amount 0.
struct Reward {
  std::string Type;
  double Amount = 0;
  static const std::shared_ptr<const Reward>& KReward();
};

class IPluginAd {
 public:
  virtual ~IPluginAd() = default;
};
class IRevenuePluginAd : public virtual IPluginAd {
 public:
  virtual double GetRevenue() = 0;
};

// What a network hands over with an ad.
class PluginAd : public virtual IPluginAd {
 public:
  bool Used() const { return _used; }
  void SetUsed(bool used) { _used = used; }
  // A revenue plugin ad from the Java side's JSON record; throws on malformed text.
  static std::shared_ptr<PluginAd> FromJson(const std::string& json);

 private:
  bool _used = false;
};

// The plugin ad of a callback that carries none; one shared object.
class EmptyPluginAd final : public PluginAd {
 public:
  static const std::shared_ptr<EmptyPluginAd>& Instance();
  std::optional<std::string> ToJson() const { return std::nullopt; }
};

// The ad description a network hands over with a load; its JSON form has exactly the five keys "id", "revenue",
// "network_id", "network_name" and "network_placement".
class RevenuePluginAd final : public PluginAd, public IRevenuePluginAd {
 public:
  // Copies another revenue plugin ad's record, or parses the JSON text (throws on malformed text).
  explicit RevenuePluginAd(const std::variant<std::string, std::shared_ptr<RevenuePluginAd>>& mediationAd);
  explicit RevenuePluginAd(double value);

  // The revenue; in test mode outside the simulated ads, a whole number from 1 to 99 drawn once.
  double GetRevenue() override;
  const std::string& GetId() const { return id; }
  const std::string& GetNetworkId() const { return network_id; }
  const std::string& GetNetworkName() const { return network_name; }
  const std::string& GetNetworkPlacement() const { return network_placement; }
  void SetRandomValue(double value) { _randomValue = value; }
  mediation::DispatchSource DispatchSource() const { return _dispatchSource; }
  void SetDispatchSource(mediation::DispatchSource source) { _dispatchSource = source; }
  // Takes over another plugin ad's record and revenue; the dispatch source and the drawn number start afresh.
  void OverrideData(RevenuePluginAd& newPluginAd);
  std::string ToJson() const;
  std::string ToString() const;

 private:
  std::string id;
  double revenue = 0;
  std::string network_id;
  std::string network_name;
  std::string network_placement;
  double _randomValue = -1;
  mediation::DispatchSource _dispatchSource = mediation::DispatchSource::Unknown;
};

class IAdController {
 public:
  virtual ~IAdController() = default;
  virtual void Show(const std::string& scene) = 0;
  virtual void Hide() = 0;
  virtual void Dispose() = 0;
  virtual void Destroy() = 0;
  virtual std::string GetImpressionScene() const = 0;
};

class IBiddingAdController {
 public:
  virtual ~IBiddingAdController() = default;
  virtual bool IsInterceptAdCreativeRequest() = 0;
  virtual void NotifyLoadAdCreative(RequestFacebookCreativeReason reason) = 0;
  virtual void NotifyNotLoadAdCreative() = 0;
};

class IAdNotifier {
 public:
  virtual ~IAdNotifier() = default;
  virtual void NotifyWin() = 0;
  virtual void NotifyLoss() = 0;
};

// One loaded (or bid) ad.
class IMediationAd : public IAdController, public IBiddingAdController, public IAdNotifier {
 public:
  virtual Action<>& OnCallShowMethodEvent() = 0;
  virtual Action<RequestFacebookCreativeReason>& OnBiddingCreativeRequestEvent() = 0;
  virtual Action<DispatchSource, DispatchSource>& OnDispatchSourceChanged() = 0;  // (old, new)
  virtual RequestPtr GetRequest() const = 0;
  virtual const RequestParamPtr& ReqParam() const = 0;
  virtual const AdParamPtr& AdParam() const = 0;
  virtual mediation::ExtraData& GetExtraData() = 0;
  virtual ClientPtr GetProxyClient() = 0;  // the client bridge
  virtual bool IsReady() = 0;
  virtual int64_t GetCreatedTime() const = 0;   // ms, MediationClock
  virtual int64_t GetCallShowTime() const = 0;  // ms, 0 until shown
  virtual bool Invalidate() const = 0;          // older than 1799999 ms
  virtual double GetValue() const = 0;          // per-thousand price, for ranking
  virtual mediation::DispatchSource GetDispatchSource() const = 0;
  virtual void SetDispatchSource(mediation::DispatchSource source) = 0;
  virtual std::string ToSimpleString() const = 0;
};

// The content events every ad raises.
class IAdContentEvent {
 public:
  virtual ~IAdContentEvent() = default;
  virtual Action<AdValuePtr, ExtraParamsPtr>& OnAdPaidEvent() = 0;
  virtual Action<>& OnAdImpressionEvent() = 0;
  virtual Action<>& OnAdClickedEvent() = 0;
};

class IFullScreenAdContentEvent {
 public:
  virtual ~IFullScreenAdContentEvent() = default;
  virtual Action<ErrorPtr>& OnAdFailedToShowEvent() = 0;
  virtual Action<>& OnAdClosedEvent() = 0;
  virtual Action<std::shared_ptr<const Reward>>& OnUserEarnedRewardEvent() = 0;
};

class IBannerAdContentEvent {
 public:
  virtual ~IBannerAdContentEvent() = default;
  virtual Action<>& OnAdDetailOpenedEvent() = 0;
  virtual Action<>& OnAdDetailClosedEvent() = 0;
};

class IFullScreenAd : public virtual IMediationAd, public IFullScreenAdContentEvent, public IAdContentEvent {};
class IBannerAd : public virtual IMediationAd, public IBannerAdContentEvent, public IAdContentEvent {};

// The value an ad is made with: the plugin ad's revenue when it has one, else the unit's configured price (the
// monitored one while the ad monitor is on).
struct AdValueTransformer {
  static double Transform(const std::shared_ptr<IPluginAd>& pluginAd, const AdParameter& adParam);
};

// "banner", "interstitial", "reward"; empty for any other style. Analytics event names begin with it.
std::string StyleName(ADStyle style);

}  // namespace mediation
