// The mediation ad objects: one ad that a network loaded (or bid) for one request. An ad carries its value for
// ranking, its age for expiry, its dispatch source, the request it came from and the plugin ad the network handed
// over; it shows, hides and destroys through its ad client and forwards the bidding notices to the client's
// bridge. A once ad wraps a per-load client (and passes its content events straight to the client's), a single ad
// a shared single client (it watches the client's callbacks for its unit while shown).
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "mediation/networks/ad_objects.h"
#include "mediation/networks/clients.h"

namespace mediation {

class MediationAd : public virtual IMediationAd, public std::enable_shared_from_this<MediationAd> {
 public:
  static constexpr int64_t CacheInvalidateTimeInMillSeconds = 1800000;

  MediationAd(RequestPtr request, double value);
  ~MediationAd() override = default;
  MediationAd(const MediationAd&) = delete;
  MediationAd& operator=(const MediationAd&) = delete;

  virtual std::string ToString() const;

  Action<>& OnCallShowMethodEvent() override { return onCallShow_; }
  Action<RequestFacebookCreativeReason>& OnBiddingCreativeRequestEvent() override { return onBiddingCreative_; }
  Action<mediation::DispatchSource, mediation::DispatchSource>& OnDispatchSourceChanged() override {
    return onDispatchSourceChanged_;
  }
  RequestPtr GetRequest() const override { return _request; }
  const RequestParamPtr& ReqParam() const override { return _reqParam; }
  const AdParamPtr& AdParam() const override { return _adParam; }
  mediation::ExtraData& GetExtraData() override { return _extraData; }
  // The client's bridge; throws "{client} must be Implement the interface of IProxyClient!" without one.
  ClientPtr GetProxyClient() override;
  int64_t GetCreatedTime() const override { return _createdTime; }
  int64_t GetCallShowTime() const override { return _callShowTime; }
  bool Invalidate() const override;
  double GetValue() const override { return _value; }
  mediation::DispatchSource GetDispatchSource() const override { return _dispatchSource; }
  void SetDispatchSource(mediation::DispatchSource source) override;
  std::string ToSimpleString() const override;

  void Show(const std::string& scene) override;
  std::string GetImpressionScene() const override { return _sceneForShown; }

  // Meta Audience Network ads only; the others answer false or do nothing.
  bool IsInterceptAdCreativeRequest() override;
  void NotifyLoadAdCreative(RequestFacebookCreativeReason reason) override;
  void NotifyNotLoadAdCreative() override;
  void NotifyWin() override;
  void NotifyLoss() override;

  // Keeps the plugin ad; an AppLovin revenue plugin ad also fills the network fields of the extra data.
  void AttachPluginAd(std::shared_ptr<IPluginAd> pluginAd);
  const std::shared_ptr<IPluginAd>& PluginAd() const { return pluginAd_; }

  // The ad's client.
  virtual ClientPtr Client() const = 0;

 protected:
  virtual void ShowImpl(const std::string& scene) = 0;
  const std::string& Unit() const { return _adParam->ReqSdkUnitId; }
  bool IsPlatform(Platform platform) const { return _adParam && _adParam->GetPlatform() == platform; }
  // The bridge as the bidding api, or none.
  std::shared_ptr<IBiddingAdApi> BiddingApi();
  void NotifyDispatchSourceChanged(mediation::DispatchSource old, mediation::DispatchSource now);

 private:
  int64_t _createdTime;
  int64_t _callShowTime = 0;
  bool _callShowEventDispatched = false;
  std::string _sceneForShown;
  double _value;
  Action<> onCallShow_;
  Action<RequestFacebookCreativeReason> onBiddingCreative_;
  Action<mediation::DispatchSource, mediation::DispatchSource> onDispatchSourceChanged_;
  RequestPtr _request;
  RequestParamPtr _reqParam;
  AdParamPtr _adParam;
  mediation::ExtraData _extraData;
  std::shared_ptr<IPluginAd> pluginAd_;
  mediation::DispatchSource _dispatchSource = mediation::DispatchSource::Unknown;
};

class AbsBannerAd : public MediationAd, public IBannerAd {
 public:
  using MediationAd::MediationAd;
};

class AbsFullScreenAd : public MediationAd, public IFullScreenAd {
 public:
  using MediationAd::MediationAd;
  // A full-screen ad cannot be hidden.
  void Hide() override {}
};

class OnceBannerAd final : public AbsBannerAd {
 public:
  OnceBannerAd(RequestPtr request, std::shared_ptr<IBannerClient> client, double value);
  ClientPtr Client() const override { return _client; }
  bool IsReady() override { return _client->IsReady(Unit()); }
  void Hide() override { _client->Hide(Unit()); }
  void Dispose() override { Destroy(); }
  void Destroy() override { _client->Destroy(Unit()); }
  Action<>& OnAdDetailOpenedEvent() override { return _client->OnAdDetailOpenedEvent(); }
  Action<>& OnAdDetailClosedEvent() override { return _client->OnAdDetailClosedEvent(); }
  Action<AdValuePtr, ExtraParamsPtr>& OnAdPaidEvent() override { return _client->OnAdPaidEvent(); }
  Action<>& OnAdImpressionEvent() override { return _client->OnAdImpressionEvent(); }
  Action<>& OnAdClickedEvent() override { return _client->OnAdClickedEvent(); }

 protected:
  void ShowImpl(const std::string&) override { _client->Show(Unit()); }

 private:
  std::shared_ptr<IBannerClient> _client;
};

class OnceFullScreenAd final : public AbsFullScreenAd {
 public:
  OnceFullScreenAd(RequestPtr request, std::shared_ptr<IFullScreenClient> client, double value);
  ClientPtr Client() const override { return _client; }
  bool IsReady() override { return _client->IsReady(Unit()); }
  void Dispose() override { Destroy(); }
  void Destroy() override { _client->Destroy(Unit()); }
  Action<ErrorPtr>& OnAdFailedToShowEvent() override { return _client->OnAdFailedToShowEvent(); }
  Action<>& OnAdClosedEvent() override { return _client->OnAdClosedEvent(); }
  Action<std::shared_ptr<const Reward>>& OnUserEarnedRewardEvent() override {
    return _client->OnUserEarnedRewardEvent();
  }
  Action<AdValuePtr, ExtraParamsPtr>& OnAdPaidEvent() override { return _client->OnAdPaidEvent(); }
  Action<>& OnAdImpressionEvent() override { return _client->OnAdImpressionEvent(); }
  Action<>& OnAdClickedEvent() override { return _client->OnAdClickedEvent(); }

 protected:
  void ShowImpl(const std::string&) override { _client->Show(Unit()); }

 private:
  std::shared_ptr<IFullScreenClient> _client;
};

class SingleBannerAd final : public AbsBannerAd, public IBannerCallback {
 public:
  SingleBannerAd(RequestPtr request, std::shared_ptr<ISingleBannerClient> client, double value);
  ClientPtr Client() const override { return _client; }
  bool IsReady() override { return _client->IsReady(Unit()); }
  void Hide() override { _client->Hide(Unit()); }
  // Stops watching the shared client.
  void Dispose() override { StopWatch(); }
  // The shared client refuses; the ad stays registered as a watcher.
  void Destroy() override;
  Action<>& OnAdDetailOpenedEvent() override { return _onAdDetailOpened; }
  Action<>& OnAdDetailClosedEvent() override { return _onAdDetailClosed; }
  Action<AdValuePtr, ExtraParamsPtr>& OnAdPaidEvent() override { return _onAdPaidEvent; }
  Action<>& OnAdImpressionEvent() override { return _onAdImpression; }
  Action<>& OnAdClickedEvent() override { return _onAdClickedEvent; }

  // IBannerCallback: the shared client's callbacks for this unit while watched.
  void OnAdPaid(AdValuePtr adValue, ExtraParamsPtr extraParams) override {
    _onAdPaidEvent.Invoke(adValue, extraParams);
  }
  void OnAdImpression() override { _onAdImpression.Invoke(); }
  void OnAdClicked() override { _onAdClickedEvent.Invoke(); }
  void OnAdDetailOpened() override { _onAdDetailOpened.Invoke(); }
  void OnAdDetailClosed() override { _onAdDetailClosed.Invoke(); }

 protected:
  void ShowImpl(const std::string& scene) override;

 private:
  void StartWatch();
  void StopWatch();
  std::shared_ptr<ISingleBannerClient> _client;
  Action<AdValuePtr, ExtraParamsPtr> _onAdPaidEvent;
  Action<> _onAdClickedEvent;
  Action<> _onAdImpression;
  Action<> _onAdDetailOpened;
  Action<> _onAdDetailClosed;
  bool _watched = false;
};

class SingleFullScreenAd final : public AbsFullScreenAd, public IFullScreenCallback {
 public:
  SingleFullScreenAd(RequestPtr request, std::shared_ptr<ISingleFullScreenClient> client, double value);
  ClientPtr Client() const override { return _client; }
  bool IsReady() override { return _client->IsReady(Unit()); }
  void Dispose() override { StopWatch(); }
  void Destroy() override;
  Action<ErrorPtr>& OnAdFailedToShowEvent() override { return _onAdFailedToShowEvent; }
  Action<>& OnAdClosedEvent() override { return _onAdClosedEvent; }
  Action<std::shared_ptr<const Reward>>& OnUserEarnedRewardEvent() override { return _onRewardEvent; }
  Action<AdValuePtr, ExtraParamsPtr>& OnAdPaidEvent() override { return _onAdPaidEvent; }
  Action<>& OnAdImpressionEvent() override { return _onAdImpressionEvent; }
  Action<>& OnAdClickedEvent() override { return _onAdClickedEvent; }

  // The dispatch source lives on the plugin ad, which every single ad of one load shares: reading needs a revenue
  // plugin ad (base::InvalidOperation otherwise); writing is for AppLovin ads only (base::NotSupported "Need to be
  // compatible with other platforms."), and only Result is taken.
  mediation::DispatchSource GetDispatchSource() const override;
  void SetDispatchSource(mediation::DispatchSource source) override;

  // IFullScreenCallback.
  void OnAdFailedToShow(ErrorPtr error) override { _onAdFailedToShowEvent.Invoke(error); }
  void OnAdPaid(AdValuePtr adValue, ExtraParamsPtr extraParams) override {
    _onAdPaidEvent.Invoke(adValue, extraParams);
  }
  void OnAdImpression() override { _onAdImpressionEvent.Invoke(); }
  void OnAdClicked() override { _onAdClickedEvent.Invoke(); }
  void OnAdClosed() override { _onAdClosedEvent.Invoke(); }
  void OnUserEarnedReward(std::shared_ptr<const Reward> reward) override { _onRewardEvent.Invoke(reward); }

 protected:
  void ShowImpl(const std::string& scene) override;

 private:
  void StartWatch();
  void StopWatch();
  std::shared_ptr<ISingleFullScreenClient> _client;
  Action<ErrorPtr> _onAdFailedToShowEvent;
  Action<AdValuePtr, ExtraParamsPtr> _onAdPaidEvent;
  Action<> _onAdImpressionEvent;
  Action<> _onAdClickedEvent;
  Action<> _onAdClosedEvent;
  Action<std::shared_ptr<const Reward>> _onRewardEvent;
  bool _watched = false;
};

}  // namespace mediation
