// The ad client: one network in one format, driven by unit id. A client loads, shows, hides and destroys the
// network's ads through exactly one client bridge (the Java side's ad client object, or a simulated bridge that
// draws its own ads), and hears the network's twelve callbacks back from it. BaseAdClient adds what every network
// and format shares: the argument checks, the move of every call and callback onto the main thread, the conversion
// of callback payloads, the revenue broadcast, the refusal to destroy long-lived clients and, in test mode, the
// mapping of test unit ids back to configured ones. The concrete clients are in clients.h.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "mediation/core.h"
#include "mediation/networks/ad_objects.h"
#include "mediation/parameters.h"
#include "mediation/request.h"
#include "mediation/results.h"
#include "mediation/types.h"

namespace mediation {

// What a client receives once.
struct ImmutableConf {
  mediation::ADStyle AdStyle = mediation::ADStyle::UnKnown;
  mediation::Platform Platform = mediation::Platform::CoreFramework;
};

class IAccessProtocol {
 public:
  virtual ~IAccessProtocol() = default;
  virtual void OnInit(const ImmutableConf& conf) = 0;
  virtual void LoadAd(const std::string& unitId, const ADSize& adSize, ADPosition position) = 0;
  virtual void LoadAd(const std::string& unitId) = 0;
  virtual void SetExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) = 0;
  virtual bool IsReady(const std::string& unitId) = 0;
  virtual void Show(const std::string& unitId) = 0;
  virtual void Hide(const std::string& unitId) = 0;
  virtual void Destroy(const std::string& unitId) = 0;
};

// Bidding control of a client bridge (Meta Audience Network holds its creative back until told).
class IBiddingAdApi {
 public:
  virtual ~IBiddingAdApi() = default;
  virtual void SetInterceptAdCreativeRequest(const std::string& unitId, bool isIntercept) = 0;
  virtual bool IsInterceptAdCreativeRequest(const std::string& unitId) = 0;
  virtual void NotifyLoadAdCreative(const std::string& unitId) = 0;
  virtual void NotifyNotLoadAdCreative(const std::string& unitId) = 0;
};

// The bridge behind a client: the client forwards its eight calls unchanged; the ad objects reach the win and
// loss notices and the creative interception through the client's GetProxyClient.
class IAdClientBridge : public IAccessProtocol, public IAdNotifier, public IBiddingAdApi {};
using BridgePtr = std::shared_ptr<IAdClientBridge>;

// An untyped callback payload: JSON text from the Java side (an ad record with "id", "revenue", "network_id",
// "network_name", "network_placement"; an error record with "code" and "message"), or a ready object from the
// simulated bridges. Empty when the callback carries none.
using MappingPayload = std::variant<std::monostate, std::string, std::shared_ptr<IPluginAd>, ErrorPtr>;

// The network's callbacks, which a bridge hands to its client from any thread, keyed by the unit id it was given.
class IAdMappingCallback {
 public:
  virtual ~IAdMappingCallback() = default;
  virtual void OnAdBiddingSuccess(const std::string& unitId, const MappingPayload& mediationAd) = 0;
  virtual void OnAdBiddingFailure(const std::string& unitId, const MappingPayload& errorClient) = 0;
  virtual void OnAdLoaded(const std::string& unitId, const MappingPayload& mediationAd) = 0;
  virtual void OnAdFailedToLoad(const std::string& unitId, const MappingPayload& errorClient) = 0;
  virtual void OnAdFailedToShow(const std::string& unitId, const MappingPayload& errorClient) = 0;
  virtual void OnAdImpression(const std::string& unitId) = 0;
  virtual void OnAdPaid(const std::string& unitId, int64_t valueInMicros, const std::string& currencyCode,
                        const std::optional<std::string>& jsonExtraParams) = 0;
  virtual void OnAdClicked(const std::string& unitId) = 0;
  virtual void OnUserEarnedReward(const std::string& unitId) = 0;
  virtual void OnAdClosed(const std::string& unitId) = 0;
  virtual void OnBannerDetailOpened(const std::string& unitId) = 0;
  virtual void OnBannerDetailClosed(const std::string& unitId) = 0;
};

class BaseAdClient;

// A simulated bridge: the format request hands it each unit's parameters right after configuring the client, so
// that the simulated ad follows the unit's monitoring settings.
class IEditorAdClientBridge : public IAdClientBridge {
 public:
  virtual void ConfigParams(const RequestParamPtr& reqParam, const AdParamPtr& adParam) = 0;
};

// The bridges a client makes at its first OnInit. The Java-side bridge constructs the Java ad client object of
// `androidAdClientClass`, handing it itself as the callback proxy of `androidCallbackClass`; the simulated ones
// draw their own ads. Each refers back to its client weakly: a callback for a client that is gone is dropped.
BridgePtr NewAndroidAdClientBridge(const std::string& androidAdClientClass, const std::string& androidCallbackClass,
                                   std::weak_ptr<IAdMappingCallback> adClient);
BridgePtr NewEditorBannerAdClientBridge(std::weak_ptr<BaseAdClient> adClient);
BridgePtr NewEditorFullScreenAdClientBridge(std::weak_ptr<BaseAdClient> adClient);

// The Java side's callback interface of each format.
struct ClassConstants {
  static constexpr std::string_view BannerCallbackProxyClassName =
      "com.gunwale.ads.plugins.transform.GunwaleBannerCallback2";
  static constexpr std::string_view InterstitialCallbackProxyClassName =
      "com.gunwale.ads.plugins.transform.GunwaleInterstitialCallback2";
  static constexpr std::string_view RewardCallbackProxyClassName =
      "com.gunwale.ads.plugins.transform.GunwaleRewardCallback2";
  // Throws base::NotSupported "Do not support {style}" for any other style.
  static std::string RetrieveAndroidCallbackProxyClassName(ADStyle adStyle);
};

// True for the long-lived clients, one a network and format (the single banner and full-screen clients).
bool IsSingleAdClientImpl(const IAccessProtocol* client);

class BaseAdClient : public virtual IAccessProtocol,
                     public IAdMappingCallback,
                     public IProxyClient,
                     public std::enable_shared_from_this<BaseAdClient> {
 public:
  // Maps the unit id a callback names to the configured unit id the revenue is reported under.
  class ISdkUnitMapping {
   public:
    virtual ~ISdkUnitMapping() = default;
    virtual void OnInstantUpdate(const RequestParameter& reqParam, const AdParameter& adParam) = 0;
    virtual std::string MappingSdkUnitId(const std::string& reqSdkUnitId) = 0;
  };
  // Outside test mode: the id itself.
  class ReleaseSdkUnitMapping final : public ISdkUnitMapping {
   public:
    void OnInstantUpdate(const RequestParameter&, const AdParameter&) override {}
    std::string MappingSdkUnitId(const std::string& reqSdkUnitId) override { return reqSdkUnitId; }
  };
  // A single client in test mode: the configured id of each requested id; an id never updated is a
  // base::KeyNotFound.
  class TestModeSingleSdkUnitMapping final : public ISdkUnitMapping {
   public:
    void OnInstantUpdate(const RequestParameter& reqParam, const AdParameter& adParam) override;
    std::string MappingSdkUnitId(const std::string& reqSdkUnitId) override;

   private:
    std::map<std::string, std::string> _sdkUnitIdMapping;
  };
  // A one-per-load client in test mode: the last unit handed over, whatever the id.
  class TestModeTimesSdkUnitMapping final : public ISdkUnitMapping {
   public:
    void OnInstantUpdate(const RequestParameter& reqParam, const AdParameter& adParam) override;
    std::string MappingSdkUnitId(const std::string&) override { return _sdkUnitId; }

   private:
    std::string _sdkUnitId;
  };

  BaseAdClient() = default;
  ~BaseAdClient() override = default;
  BaseAdClient(const BaseAdClient&) = delete;
  BaseAdClient& operator=(const BaseAdClient&) = delete;

  // IAccessProtocol. Each checks its arguments and runs its effect on the main thread, at once when called there;
  // the caller hears no result and no error (a failure is reported as an unhandled error). IsReady alone answers
  // synchronously, on the main thread only.
  void OnInit(const ImmutableConf& conf) override;
  void LoadAd(const std::string& unitId, const ADSize& adSize, ADPosition position) override;
  void LoadAd(const std::string& unitId) override;
  void SetExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) override;
  bool IsReady(const std::string& unitId) override;
  void Show(const std::string& unitId) override;
  void Hide(const std::string& unitId) override;
  void Destroy(const std::string& unitId) override;

  // IAdMappingCallback: any thread; the unit id is checked there, the rest runs on the main thread.
  void OnAdBiddingSuccess(const std::string& unitId, const MappingPayload& mediationAd) final;
  void OnAdBiddingFailure(const std::string& unitId, const MappingPayload& errorClient) final;
  void OnAdLoaded(const std::string& unitId, const MappingPayload& mediationAd) final;
  void OnAdFailedToLoad(const std::string& unitId, const MappingPayload& errorClient) final;
  void OnAdFailedToShow(const std::string& unitId, const MappingPayload& errorClient) final;
  void OnAdImpression(const std::string& unitId) final;
  void OnAdPaid(const std::string& unitId, int64_t valueInMicros, const std::string& currencyCode,
                const std::optional<std::string>& jsonExtraParams) final;
  void OnAdClicked(const std::string& unitId) final;
  void OnUserEarnedReward(const std::string& unitId) final;
  void OnAdClosed(const std::string& unitId) final;
  void OnBannerDetailOpened(const std::string& unitId) final;
  void OnBannerDetailClosed(const std::string& unitId) final;

  // IProxyClient: the bridge, none before the first OnInit.
  ClientPtr GetProxyClient() override { return _adClientBridge; }
  const BridgePtr& Bridge() const { return _adClientBridge; }

  // The unit id mapping is chosen at the first of these calls (the client's kind is known only once it is built)
  // and kept for the client's life.
  void OnInstantUpdate(const RequestParameter& reqParam, const AdParameter& adParam) {
    SdkUnitMapping().OnInstantUpdate(reqParam, adParam);
  }
  std::string MappingSdkUnitId(const std::string& reqSdkUnitId) {
    return SdkUnitMapping().MappingSdkUnitId(reqSdkUnitId);
  }
  ISdkUnitMapping& SdkUnitMapping();
  // False for a single client (which logs the refusal in debug mode).
  bool CanDestroyAd();
  std::shared_ptr<IPluginAd> ToPluginAd(const std::string& unitId, const MappingPayload& mediationAd);

  // Set by the first OnInit; read by callbacks on any thread.
  mediation::ADStyle AdStyle() const { return adStyle_.load(); }
  mediation::Platform Platform() const { return platform_.load(); }
  bool Initialized() const { return _initialized; }

 protected:
  // The bridge of the first OnInit: a simulated one in the simulated-ad mode, else the Java side's.
  virtual BridgePtr CreateBridge(const ImmutableConf& conf);
  // The network clients build their revenue plugin ad from the Java side's JSON; the base gives the empty one.
  virtual std::shared_ptr<IPluginAd> ToPluginAdImpl(const std::string& unitId, const MappingPayload& mediationAd);

  virtual void OnAdBiddingSuccessImpl(const std::string& unitId, std::shared_ptr<IPluginAd> pluginAd) = 0;
  virtual void OnAdBiddingFailureImpl(const std::string& unitId, ErrorPtr errorClient) = 0;
  virtual void OnAdLoadedImpl(const std::string& unitId, std::shared_ptr<IPluginAd> pluginAd) = 0;
  virtual void OnAdFailedToLoadImpl(const std::string& unitId, ErrorPtr errorClient) = 0;
  virtual void OnAdFailedToShowImpl(const std::string& unitId, ErrorPtr errorClient) = 0;
  virtual void OnAdImpressionImpl(const std::string& unitId) = 0;
  virtual void OnAdPaidImpl(const std::string& unitId, AdValuePtr adValue, ExtraParamsPtr extraParams) = 0;
  virtual void OnAdClickedImpl(const std::string& unitId) = 0;
  virtual void OnUserEarnedRewardImpl(const std::string& unitId, std::shared_ptr<const Reward> reward) = 0;
  virtual void OnAdClosedImpl(const std::string& unitId) = 0;
  virtual void OnBannerDetailOpenedImpl(const std::string& unitId) = 0;
  virtual void OnBannerDetailClosedImpl(const std::string& unitId) = 0;

 protected:
  // Runs `effect` on the main thread (now when called there), holding the client; a failure is reported.
  void OnMain(std::function<void()> effect);

 private:
  // Checks the unit id on the caller's thread, then OnMain; a failed check is reported, not thrown.
  void OnMainFor(const std::string& unitId, std::function<void()> effect);
  void DoInit(const ImmutableConf& conf);
  std::unique_ptr<ISdkUnitMapping> CreateSdkUnitMapping();

  std::unique_ptr<ISdkUnitMapping> _sdkUnitMapping;
  BridgePtr _adClientBridge;
  bool _initialized = false;
  std::atomic<mediation::ADStyle> adStyle_{mediation::ADStyle::UnKnown};
  std::atomic<mediation::Platform> platform_{mediation::Platform::CoreFramework};
};
using AdClientPtr = std::shared_ptr<BaseAdClient>;

// A plain forwarding adapter of the twelve callbacks to one client, which also knows whether that client is a
// long-lived single one. The bridges forward to their client directly; this serves a caller that needs the
// callbacks as an object of their own.
class AdMappingCallback final : public IAdMappingCallback {
 public:
  explicit AdMappingCallback(const AdClientPtr& client)
      : client_(client), isSingleAdClient(IsSingleAdClientImpl(client.get())) {}

  void OnAdBiddingSuccess(const std::string& unitId, const MappingPayload& mediationAd) override {
    if (client_) client_->OnAdBiddingSuccess(unitId, mediationAd);
  }
  void OnAdBiddingFailure(const std::string& unitId, const MappingPayload& errorClient) override {
    if (client_) client_->OnAdBiddingFailure(unitId, errorClient);
  }
  void OnAdLoaded(const std::string& unitId, const MappingPayload& mediationAd) override {
    if (client_) client_->OnAdLoaded(unitId, mediationAd);
  }
  void OnAdFailedToLoad(const std::string& unitId, const MappingPayload& errorClient) override {
    if (client_) client_->OnAdFailedToLoad(unitId, errorClient);
  }
  void OnAdFailedToShow(const std::string& unitId, const MappingPayload& errorClient) override {
    if (client_) client_->OnAdFailedToShow(unitId, errorClient);
  }
  void OnAdImpression(const std::string& unitId) override {
    if (client_) client_->OnAdImpression(unitId);
  }
  void OnAdPaid(const std::string& unitId, int64_t valueInMicros, const std::string& currencyCode,
                const std::optional<std::string>& jsonExtraParams) override {
    if (client_) client_->OnAdPaid(unitId, valueInMicros, currencyCode, jsonExtraParams);
  }
  void OnAdClicked(const std::string& unitId) override {
    if (client_) client_->OnAdClicked(unitId);
  }
  void OnUserEarnedReward(const std::string& unitId) override {
    if (client_) client_->OnUserEarnedReward(unitId);
  }
  void OnAdClosed(const std::string& unitId) override {
    if (client_) client_->OnAdClosed(unitId);
  }
  void OnBannerDetailOpened(const std::string& unitId) override {
    if (client_) client_->OnBannerDetailOpened(unitId);
  }
  void OnBannerDetailClosed(const std::string& unitId) override {
    if (client_) client_->OnBannerDetailClosed(unitId);
  }

 private:
  std::shared_ptr<IAdMappingCallback> client_;

 public:
  const bool isSingleAdClient;
};

// A banner never fails to show, rewards or closes: those callbacks raise base::NotSupported.
class BaseBannerClient : public BaseAdClient {
 protected:
  void OnAdFailedToShowImpl(const std::string& unitId, ErrorPtr errorClient) override;
  void OnUserEarnedRewardImpl(const std::string& unitId, std::shared_ptr<const Reward> reward) override;
  void OnAdClosedImpl(const std::string& unitId) override;
};

// A full-screen ad has no detail page: those callbacks raise base::NotSupported.
class BaseFullscreenClient : public BaseAdClient {
 protected:
  void OnBannerDetailOpenedImpl(const std::string& unitId) override;
  void OnBannerDetailClosedImpl(const std::string& unitId) override;
};

}  // namespace mediation
