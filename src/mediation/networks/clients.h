// The concrete ad clients. A single client is long-lived, one a network and format for the run: several units and
// several loads of one unit may wait at once, so it keeps per unit a list of waiting loads and a list of watchers
// (the ads being shown). A per-load ("times") client serves exactly one load and reports through plain events that
// its one request and, later, its one ad subscribe to. Every handler runs on the main thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mediation/networks/ad_client.h"

namespace mediation {

// Hears how one load on a single client ended. The lists behind it store weak pointers, so whoever
// starts a load must keep its own shared_ptr until the answer comes; a callback passed as a
// temporary is gone before anything can reach it.
class ILoadCallback {
 public:
  virtual ~ILoadCallback() = default;
  virtual void OnLoadSuccess(std::shared_ptr<IPluginAd> pluginAd) = 0;
  virtual void OnLoadFailed(ErrorPtr error) = 0;
};

// What happens to a banner once it is being shown; load results go through ILoadCallback instead.
// No call names the unit, so a watcher has to know for itself which unit it was registered under.
class IBannerCallback {
 public:
  virtual ~IBannerCallback() = default;
  virtual void OnAdPaid(AdValuePtr adValue, ExtraParamsPtr extraParams) = 0;
  virtual void OnAdImpression() = 0;
  virtual void OnAdClicked() = 0;
  virtual void OnAdDetailOpened() = 0;
  virtual void OnAdDetailClosed() = 0;
};

// The full-screen counterpart of IBannerCallback. A failure to show is reported here and not
// through ILoadCallback, because by then the load has already been answered.
class IFullScreenCallback {
 public:
  virtual ~IFullScreenCallback() = default;
  virtual void OnAdFailedToShow(ErrorPtr error) = 0;
  virtual void OnAdPaid(AdValuePtr adValue, ExtraParamsPtr extraParams) = 0;
  virtual void OnAdImpression() = 0;
  virtual void OnAdClicked() = 0;
  virtual void OnAdClosed() = 0;
  virtual void OnUserEarnedReward(std::shared_ptr<const Reward> reward) = 0;
};

// Waiting loads and watchers of a single client. The client holds them weakly: a request or ad that is gone
// simply is not called. Each call runs on the main thread; the caller hears nothing back.
template <class Watcher>
class ISingleClient {
 public:
  virtual ~ISingleClient() = default;
  virtual void SetLoadCallback(const std::string& unitId, std::shared_ptr<ILoadCallback> callback) = 0;
  virtual void StopLoad(const std::string& unitId, std::shared_ptr<ILoadCallback> callback) = 0;
  virtual void StartWatch(const std::string& unitId, std::shared_ptr<Watcher> watcher) = 0;
  virtual void StopWatch(const std::string& unitId, std::shared_ptr<Watcher> watcher) = 0;
};

// IAccessProtocol is a virtual base so that a concrete client which also inherits it virtually
// along another path ends up with one copy of it, not two ambiguous ones.
class ISingleBannerClient : public virtual IAccessProtocol, public ISingleClient<IBannerCallback> {};
class ISingleFullScreenClient : public virtual IAccessProtocol, public ISingleClient<IFullScreenCallback> {
 public:
  // Takes no unit id, unlike the calls of ISingleClient: there is one plugin ad for the whole
  // client, not one for each unit.
  virtual std::shared_ptr<IPluginAd> GetPluginAd() = 0;
};

// The events of a per-load client; subscribing is safe from any thread.
class IAdBiddingEvent {
 public:
  virtual ~IAdBiddingEvent() = default;
  // Returned by reference so that a subscriber adds itself to the client's own action and not to a
  // copy. The reference must not outlive the client.
  virtual Action<std::shared_ptr<IPluginAd>>& OnAdBiddingSuccessEvent() = 0;
  virtual Action<ErrorPtr>& OnAdBiddingFailureEvent() = 0;
};
class IAdLoadEvent {
 public:
  virtual ~IAdLoadEvent() = default;
  virtual Action<std::shared_ptr<IPluginAd>>& OnAdLoadedEvent() = 0;
  virtual Action<ErrorPtr>& OnAdFailedToLoadEvent() = 0;
};
// Joins the bidding, load and content events in one type, so that a request and an ad can
// subscribe to the same client object, each to the part that concerns it.
class IBannerClientEvent : public IAdBiddingEvent,
                           public IAdLoadEvent,
                           public IBannerAdContentEvent,
                           public IAdContentEvent {};
class IFullScreenClientEvent : public IAdBiddingEvent,
                               public IAdLoadEvent,
                               public IFullScreenAdContentEvent,
                               public IAdContentEvent {};
class IBannerClient : public virtual IAccessProtocol, public IBannerClientEvent {};
class IFullScreenClient : public virtual IAccessProtocol, public IFullScreenClientEvent {};

// Keeps two separate lists for each unit: loads waiting for an answer and watchers of ads on show.
// The unit id that comes with every handler is what tells the units apart, since one object serves
// them all.
class SingleBannerClient : public BaseBannerClient, public ISingleBannerClient {
 public:
  void SetLoadCallback(const std::string& unitId, std::shared_ptr<ILoadCallback> callback) override;
  void StopLoad(const std::string& unitId, std::shared_ptr<ILoadCallback> callback) override;
  void StartWatch(const std::string& unitId, std::shared_ptr<IBannerCallback> watcher) override;
  void StopWatch(const std::string& unitId, std::shared_ptr<IBannerCallback> watcher) override;
  // Refused: a single client's bridge is never destroyed; an empty unit id ends it quietly.
  void Destroy(const std::string& unitId) override;

  // How many loads and watchers wait on a unit (none: no list).
  std::optional<size_t> WaitingLoads(const std::string& unitId) const;
  std::optional<size_t> Watchers(const std::string& unitId) const;

 protected:
  // Bidding results end here on purpose: ILoadCallback has no bidding step, so a waiting load is
  // answered by the load result alone. The empty overrides satisfy the base class.
  void OnAdBiddingSuccessImpl(const std::string&, std::shared_ptr<IPluginAd>) override {}
  void OnAdBiddingFailureImpl(const std::string&, ErrorPtr) override {}
  void OnAdLoadedImpl(const std::string& unitId, std::shared_ptr<IPluginAd> pluginAd) override;
  void OnAdFailedToLoadImpl(const std::string& unitId, ErrorPtr errorClient) override;
  void OnAdImpressionImpl(const std::string& unitId) override;
  void OnAdPaidImpl(const std::string& unitId, AdValuePtr adValue, ExtraParamsPtr extraParams) override;
  void OnAdClickedImpl(const std::string& unitId) override;
  void OnBannerDetailOpenedImpl(const std::string& unitId) override;
  void OnBannerDetailClosedImpl(const std::string& unitId) override;

 private:
  // An entry does not keep its callback alive, so it has to be locked before use and may turn out
  // empty. weak_ptr has no equality operator either; finding a given callback means comparing
  // locked pointers or owners. There is no mutex, as access belongs to the main thread. A callback
  // may call back into the client and change this vector, which would invalidate iterators held
  // across the call.
  std::map<std::string, std::vector<std::weak_ptr<ILoadCallback>>> _loadCallbacks;
  // Kept apart from the loads because one ad of a unit can be on show while another load of the
  // same unit still waits; ending one must not disturb the other.
  std::map<std::string, std::vector<std::weak_ptr<IBannerCallback>>> _eventCallbacks;
};

// Works like the banner client with its two lists for each unit, and adds a single slot for the
// converted plugin ad. That slot is shared by all units of the client.
class SingleFullScreenClient : public BaseFullscreenClient, public ISingleFullScreenClient {
 public:
  // Null until an ad has been stored. The caller gets its own shared reference, so the ad it holds
  // stays alive even if the slot changes later.
  std::shared_ptr<IPluginAd> GetPluginAd() override { return _pluginAd; }
  void SetLoadCallback(const std::string& unitId, std::shared_ptr<ILoadCallback> callback) override;
  void StopLoad(const std::string& unitId, std::shared_ptr<ILoadCallback> callback) override;
  void StartWatch(const std::string& unitId, std::shared_ptr<IFullScreenCallback> watcher) override;
  void StopWatch(const std::string& unitId, std::shared_ptr<IFullScreenCallback> watcher) override;
  void Destroy(const std::string& unitId) override;

  // An empty optional says the unit has no list, which the type keeps apart from a count of 0.
  // Callers should test for a value before they read the number.
  std::optional<size_t> WaitingLoads(const std::string& unitId) const;
  std::optional<size_t> Watchers(const std::string& unitId) const;

 protected:
  // Keeps the converted plugin ad as the client's one plugin ad.
  std::shared_ptr<IPluginAd> ToPluginAdImpl(const std::string& unitId, const MappingPayload& mediationAd) final;
  // The network's conversion; the base raises base::NotImplemented.
  virtual std::shared_ptr<IPluginAd> ToPluginAdImpl2(const std::string& unitId, const MappingPayload& mediationAd);

  void OnAdBiddingSuccessImpl(const std::string&, std::shared_ptr<IPluginAd>) override {}
  void OnAdBiddingFailureImpl(const std::string&, ErrorPtr) override {}
  void OnAdLoadedImpl(const std::string& unitId, std::shared_ptr<IPluginAd> pluginAd) override;
  void OnAdFailedToLoadImpl(const std::string& unitId, ErrorPtr errorClient) override;
  // Only full-screen clients have this outcome. IFullScreenCallback carries it, so it concerns the
  // watchers of the unit and not its waiting loads.
  void OnAdFailedToShowImpl(const std::string& unitId, ErrorPtr errorClient) override;
  void OnAdImpressionImpl(const std::string& unitId) override;
  void OnAdPaidImpl(const std::string& unitId, AdValuePtr adValue, ExtraParamsPtr extraParams) override;
  void OnAdClickedImpl(const std::string& unitId) override;
  // The reward is its own call, apart from the close, and nothing in these interfaces promises
  // which of the two comes first. It is const because several watchers may share the one object.
  void OnUserEarnedRewardImpl(const std::string& unitId, std::shared_ptr<const Reward> reward) override;
  void OnAdClosedImpl(const std::string& unitId) override;

  // Filled through ToPluginAdImpl, which is final: a network's client overrides ToPluginAdImpl2
  // for the conversion and so cannot skip the step that keeps the ad.
  std::shared_ptr<IPluginAd> _pluginAd;

 private:
  std::map<std::string, std::vector<std::weak_ptr<ILoadCallback>>> _loadCallbacks;
  std::map<std::string, std::vector<std::weak_ptr<IFullScreenCallback>>> _eventCallbacks;
};

// Owns one action for each event in place of lists by unit. The handlers still receive a unit id
// from the base, but no action carries it: OnAdClickedImpl(unitId) has its counterpart in an
// Action<> without arguments, as the subscribers belong to a single load.
class TimesBannerClient : public BaseBannerClient, public IBannerClient {
 public:
  Action<std::shared_ptr<IPluginAd>>& OnAdBiddingSuccessEvent() override { return biddingSuccess_; }
  Action<ErrorPtr>& OnAdBiddingFailureEvent() override { return biddingFailure_; }
  Action<std::shared_ptr<IPluginAd>>& OnAdLoadedEvent() override { return loaded_; }
  Action<ErrorPtr>& OnAdFailedToLoadEvent() override { return failedToLoad_; }
  Action<>& OnAdDetailOpenedEvent() override { return detailOpened_; }
  Action<>& OnAdDetailClosedEvent() override { return detailClosed_; }
  Action<AdValuePtr, ExtraParamsPtr>& OnAdPaidEvent() override { return paid_; }
  Action<>& OnAdImpressionEvent() override { return impression_; }
  Action<>& OnAdClickedEvent() override { return clicked_; }

 protected:
  // Has a real body here, where the single client's is empty, because this client exposes bidding
  // events of its own.
  void OnAdBiddingSuccessImpl(const std::string& unitId, std::shared_ptr<IPluginAd> pluginAd) override;
  void OnAdBiddingFailureImpl(const std::string& unitId, ErrorPtr errorClient) override;
  void OnAdLoadedImpl(const std::string& unitId, std::shared_ptr<IPluginAd> pluginAd) override;
  void OnAdFailedToLoadImpl(const std::string& unitId, ErrorPtr errorClient) override;
  void OnAdImpressionImpl(const std::string& unitId) override;
  void OnAdPaidImpl(const std::string& unitId, AdValuePtr adValue, ExtraParamsPtr extraParams) override;
  void OnAdClickedImpl(const std::string& unitId) override;
  void OnBannerDetailOpenedImpl(const std::string& unitId) override;
  void OnBannerDetailClosedImpl(const std::string& unitId) override;

 private:
  // The actions live exactly as long as the client, so a subscriber that still expects events must
  // see to it that the client stays alive.
  Action<std::shared_ptr<IPluginAd>> biddingSuccess_;
  Action<ErrorPtr> biddingFailure_;
  Action<std::shared_ptr<IPluginAd>> loaded_;
  Action<ErrorPtr> failedToLoad_;
  Action<> detailOpened_;
  Action<> detailClosed_;
  Action<AdValuePtr, ExtraParamsPtr> paid_;
  Action<> impression_;
  Action<> clicked_;
};

// The same scheme as the banner version, with show failure, close and reward in place of the
// detail events. It has no slot for the plugin ad: the ad travels only as the argument of the
// bidding success and loaded events.
class TimesFullScreenClient : public BaseFullscreenClient, public IFullScreenClient {
 public:
  Action<std::shared_ptr<IPluginAd>>& OnAdBiddingSuccessEvent() override { return biddingSuccess_; }
  Action<ErrorPtr>& OnAdBiddingFailureEvent() override { return biddingFailure_; }
  Action<std::shared_ptr<IPluginAd>>& OnAdLoadedEvent() override { return loaded_; }
  Action<ErrorPtr>& OnAdFailedToLoadEvent() override { return failedToLoad_; }
  Action<ErrorPtr>& OnAdFailedToShowEvent() override { return failedToShow_; }
  Action<>& OnAdClosedEvent() override { return closed_; }
  Action<std::shared_ptr<const Reward>>& OnUserEarnedRewardEvent() override { return reward_; }
  Action<AdValuePtr, ExtraParamsPtr>& OnAdPaidEvent() override { return paid_; }
  Action<>& OnAdImpressionEvent() override { return impression_; }
  Action<>& OnAdClickedEvent() override { return clicked_; }

 protected:
  void OnAdBiddingSuccessImpl(const std::string& unitId, std::shared_ptr<IPluginAd> pluginAd) override;
  void OnAdBiddingFailureImpl(const std::string& unitId, ErrorPtr errorClient) override;
  void OnAdLoadedImpl(const std::string& unitId, std::shared_ptr<IPluginAd> pluginAd) override;
  void OnAdFailedToLoadImpl(const std::string& unitId, ErrorPtr errorClient) override;
  void OnAdFailedToShowImpl(const std::string& unitId, ErrorPtr errorClient) override;
  void OnAdImpressionImpl(const std::string& unitId) override;
  void OnAdPaidImpl(const std::string& unitId, AdValuePtr adValue, ExtraParamsPtr extraParams) override;
  void OnAdClickedImpl(const std::string& unitId) override;
  void OnUserEarnedRewardImpl(const std::string& unitId, std::shared_ptr<const Reward> reward) override;
  void OnAdClosedImpl(const std::string& unitId) override;

 private:
  // Several of these actions share a type: the bidding, load and show failures are all
  // Action<ErrorPtr>. The compiler will not notice if a handler or accessor is wired to the wrong
  // one.
  Action<std::shared_ptr<IPluginAd>> biddingSuccess_;
  Action<ErrorPtr> biddingFailure_;
  Action<std::shared_ptr<IPluginAd>> loaded_;
  Action<ErrorPtr> failedToLoad_;
  Action<ErrorPtr> failedToShow_;
  Action<> closed_;
  Action<std::shared_ptr<const Reward>> reward_;
  Action<AdValuePtr, ExtraParamsPtr> paid_;
  Action<> impression_;
  Action<> clicked_;
};

}  // namespace mediation
