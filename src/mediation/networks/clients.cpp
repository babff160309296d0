// The single and per-load ad clients: who hears a network's callback for a unit.
#include "mediation/networks/clients.h"

#include <algorithm>

#include "base/errors.h"
#include "mediation/halyard_mediation.h"
#include "mediation/threading.h"

namespace mediation {

// Passes a network's callbacks on to whoever registered for them, in two ways. The single clients
// keep lists of weak pointers per unit id, one for load callbacks and one for watchers, and change
// them through OnMain. A load outcome takes the whole list out of the map, and so does the end of
// a full-screen show, while events in between read the watchers and leave them in place. The times
// clients ignore the unit id when they notify and invoke one set of events per client, clearing
// the load events after the first outcome. The full-screen times client also destroys its ad after
// a close or a failed show.
bool IsSingleAdClientImpl(const IAccessProtocol* client) {
  return dynamic_cast<const SingleBannerClient*>(client) || dynamic_cast<const SingleFullScreenClient*>(client);
}

namespace {

// Keyed by unit id. The pointers are weak, so whoever registers a callback must keep it alive or
// it will silently stop being called.
template <class T>
using Lists = std::map<std::string, std::vector<std::weak_ptr<T>>>;

// Duplicates are not filtered: a callback added twice is called twice for one event and needs two
// removals.
template <class T>
void Append(Lists<T>& lists, const std::string& unitId, const std::shared_ptr<T>& item) {
  lists[unitId].push_back(item);
}

// Removes the first registration of `item`; registrations of objects that are gone go too.
template <class T>
void RemoveFirst(Lists<T>& lists, const std::string& unitId, const std::shared_ptr<T>& item) {
  auto it = lists.find(unitId);
  if (it == lists.end()) return;
  auto& list = it->second;
  // At most one entry goes per call, so of three registrations of one callback two remain. An item
  // that is not listed changes nothing. A list emptied here stays in the map, which Read and
  // CountOf tell apart from a unit without a list.
  auto found = std::find_if(list.begin(), list.end(), [&](const std::weak_ptr<T>& w) { return w.lock() == item; });
  if (found != list.end()) list.erase(found);
}

// "Take": the unit's list, removed from the map.
template <class T>
std::vector<std::shared_ptr<T>> Take(Lists<T>& lists, const std::string& unitId) {
  std::vector<std::shared_ptr<T>> out;
  auto it = lists.find(unitId);
  if (it == lists.end()) return out;
  // Objects that are gone are skipped; the others are held by shared pointers, so they live until
  // the caller has finished with them.
  for (auto& w : it->second)
    if (auto item = w.lock()) out.push_back(item);
  // The entry is gone before the caller notifies anyone. A callback that starts the next load from
  // its handler therefore lands in a fresh list: it is neither told the old outcome nor lost with
  // the old list.
  lists.erase(it);
  return out;
}

// "Read": the unit's list, left in place; none when the unit has no list.
template <class T>
std::optional<std::vector<std::shared_ptr<T>>> Read(const Lists<T>& lists, const std::string& unitId) {
  auto it = lists.find(unitId);
  if (it == lists.end()) return std::nullopt;
  std::vector<std::shared_ptr<T>> out;
  // The result is a copy, so handlers may add or remove registrations while the caller walks it.
  for (auto& w : it->second)
    if (auto item = w.lock()) out.push_back(item);
  return out;
}

// Counts entries, including those whose object is gone. Two registrations and one removal give 1,
// a second removal gives 0, and a unit never registered or already taken gives nullopt.
template <class T>
std::optional<size_t> CountOf(const Lists<T>& lists, const std::string& unitId) {
  auto it = lists.find(unitId);
  if (it == lists.end()) return std::nullopt;
  return it->second.size();
}

template <class T, class F>
void Each(const Lists<T>& lists, const std::string& unitId, F call) {
  // Walks a copy of the list, so a watcher may stop itself or another one from its handler. One
  // removed during the round is still called in that round; one added waits for the next event.
  if (auto list = Read(lists, unitId))
    for (auto& item : *list) call(*item);
}

}  // namespace

// --- SingleBannerClient -----------------------------------------------------------------------------------------

void SingleBannerClient::SetLoadCallback(const std::string& unitId, std::shared_ptr<ILoadCallback> callback) {
  if (!callback) return;
  OnMain([this, unitId, callback] {
    if (unitId.empty()) {
      // An empty unit id would never get a network callback, so the load is failed at once and its
      // requester still hears an outcome.
      callback->OnLoadFailed(std::make_shared<SimpleErrorClient>(-1, "unitId is null or empty."));
      return;
    }
    // The lambda's strong pointer ends with this step; from here on only the requester keeps the
    // callback alive.
    Append(_loadCallbacks, unitId, callback);
  });
}

void SingleBannerClient::StopLoad(const std::string& unitId, std::shared_ptr<ILoadCallback> callback) {
  if (unitId.empty() || !callback) return;
  // Takes back one registration only. The network's load itself goes on, and the other callbacks
  // waiting for the unit still get its outcome.
  OnMain([this, unitId, callback] { RemoveFirst(_loadCallbacks, unitId, callback); });
}

void SingleBannerClient::StartWatch(const std::string& unitId, std::shared_ptr<IBannerCallback> watcher) {
  if (unitId.empty() || !watcher) return;
  OnMain([this, unitId, watcher] { Append(_eventCallbacks, unitId, watcher); });
}

void SingleBannerClient::StopWatch(const std::string& unitId, std::shared_ptr<IBannerCallback> watcher) {
  if (unitId.empty() || !watcher) return;
  OnMain([this, unitId, watcher] { RemoveFirst(_eventCallbacks, unitId, watcher); });
}

void SingleBannerClient::Destroy(const std::string& unitId) {
  if (unitId.empty()) return;
  BaseAdClient::Destroy(unitId);  // refused by CanDestroyAd: nothing is released
}

std::optional<size_t> SingleBannerClient::WaitingLoads(const std::string& unitId) const {
  return CountOf(_loadCallbacks, unitId);
}
std::optional<size_t> SingleBannerClient::Watchers(const std::string& unitId) const {
  return CountOf(_eventCallbacks, unitId);
}

void SingleBannerClient::OnAdLoadedImpl(const std::string& unitId, std::shared_ptr<IPluginAd> pluginAd) {
  // Every load waiting for the unit gets the same ad object. The list is used up, so a second
  // loaded callback for the unit reaches nobody until a new registration.
  for (auto& callback : Take(_loadCallbacks, unitId)) callback->OnLoadSuccess(pluginAd);
}

void SingleBannerClient::OnAdFailedToLoadImpl(const std::string& unitId, ErrorPtr errorClient) {
  for (auto& callback : Take(_loadCallbacks, unitId)) callback->OnLoadFailed(errorClient);
}

void SingleBannerClient::OnAdImpressionImpl(const std::string& unitId) {
  // Watchers stay registered, since a banner can report impressions, clicks and revenue
  // repeatedly.
  Each(_eventCallbacks, unitId, [](IBannerCallback& w) { w.OnAdImpression(); });
}

void SingleBannerClient::OnAdPaidImpl(const std::string& unitId, AdValuePtr adValue, ExtraParamsPtr extraParams) {
  auto watchers = Read(_eventCallbacks, unitId);
  // Without a list for the unit the revenue is not passed on to the mediation either. A list that
  // was emptied by StopWatch still counts as one: no watcher is called, but the event below is
  // sent.
  if (!watchers) return;
  for (auto& w : *watchers) w->OnAdPaid(adValue, extraParams);
  // Sent once per paid callback, however many watchers there are, and after all of them have been
  // told.
  HalyardMediation::OnAdPaidEvent(MappingSdkUnitId(unitId), AdStyle(), Platform(), adValue, extraParams);
}

void SingleBannerClient::OnAdClickedImpl(const std::string& unitId) {
  Each(_eventCallbacks, unitId, [](IBannerCallback& w) { w.OnAdClicked(); });
}

void SingleBannerClient::OnBannerDetailOpenedImpl(const std::string& unitId) {
  Each(_eventCallbacks, unitId, [](IBannerCallback& w) { w.OnAdDetailOpened(); });
}

void SingleBannerClient::OnBannerDetailClosedImpl(const std::string& unitId) {
  Each(_eventCallbacks, unitId, [](IBannerCallback& w) { w.OnAdDetailClosed(); });
}

// --- SingleFullScreenClient -------------------------------------------------------------------------------------

void SingleFullScreenClient::SetLoadCallback(const std::string& unitId, std::shared_ptr<ILoadCallback> callback) {
  if (!callback) return;
  OnMain([this, unitId, callback] {
    if (unitId.empty()) {
      // Same rule as for banners: the requester gets a failure with code -1 instead of waiting for
      // a callback that cannot come.
      callback->OnLoadFailed(std::make_shared<SimpleErrorClient>(-1, "unitId is null"));
      return;
    }
    Append(_loadCallbacks, unitId, callback);
  });
}

void SingleFullScreenClient::StopLoad(const std::string& unitId, std::shared_ptr<ILoadCallback> callback) {
  if (unitId.empty() || !callback) return;
  OnMain([this, unitId, callback] { RemoveFirst(_loadCallbacks, unitId, callback); });
}

void SingleFullScreenClient::StartWatch(const std::string& unitId, std::shared_ptr<IFullScreenCallback> watcher) {
  if (unitId.empty() || !watcher) return;
  OnMain([this, unitId, watcher] { Append(_eventCallbacks, unitId, watcher); });
}

void SingleFullScreenClient::StopWatch(const std::string& unitId, std::shared_ptr<IFullScreenCallback> watcher) {
  if (unitId.empty() || !watcher) return;
  OnMain([this, unitId, watcher] { RemoveFirst(_eventCallbacks, unitId, watcher); });
}

void SingleFullScreenClient::Destroy(const std::string& unitId) {
  // An empty id is dropped before the base class sees it.
  if (unitId.empty()) return;
  BaseAdClient::Destroy(unitId);
}

std::optional<size_t> SingleFullScreenClient::WaitingLoads(const std::string& unitId) const {
  return CountOf(_loadCallbacks, unitId);
}
std::optional<size_t> SingleFullScreenClient::Watchers(const std::string& unitId) const {
  return CountOf(_eventCallbacks, unitId);
}

std::shared_ptr<IPluginAd> SingleFullScreenClient::ToPluginAdImpl(const std::string& unitId,
                                                                  const MappingPayload& mediationAd) {
  // There is one field for the whole client, so converting an ad of any unit replaces the ad kept
  // before. If the conversion throws, the earlier one stays.
  _pluginAd = ToPluginAdImpl2(unitId, mediationAd);
  return _pluginAd;
}

std::shared_ptr<IPluginAd> SingleFullScreenClient::ToPluginAdImpl2(const std::string&, const MappingPayload&) {
  // A subclass has to override this or ToPluginAdImpl; otherwise the conversion of a loaded ad
  // ends in this exception.
  throw base::NotImplemented("The method or operation is not implemented.");
}

void SingleFullScreenClient::OnAdLoadedImpl(const std::string& unitId, std::shared_ptr<IPluginAd> pluginAd) {
  for (auto& callback : Take(_loadCallbacks, unitId)) callback->OnLoadSuccess(pluginAd);
}

void SingleFullScreenClient::OnAdFailedToLoadImpl(const std::string& unitId, ErrorPtr errorClient) {
  for (auto& callback : Take(_loadCallbacks, unitId)) callback->OnLoadFailed(errorClient);
}

void SingleFullScreenClient::OnAdFailedToShowImpl(const std::string& unitId, ErrorPtr errorClient) {
  // A failed show ends the watch: the watchers are taken out, and later events of the unit reach
  // nobody until StartWatch is called again.
  for (auto& w : Take(_eventCallbacks, unitId)) w->OnAdFailedToShow(errorClient);
}

void SingleFullScreenClient::OnAdImpressionImpl(const std::string& unitId) {
  Each(_eventCallbacks, unitId, [](IFullScreenCallback& w) { w.OnAdImpression(); });
}

void SingleFullScreenClient::OnAdPaidImpl(const std::string& unitId, AdValuePtr adValue, ExtraParamsPtr extraParams) {
  // Unlike the banner client, this tells the watchers only and does not raise the mediation's paid
  // event here.
  Each(_eventCallbacks, unitId, [&](IFullScreenCallback& w) { w.OnAdPaid(adValue, extraParams); });
}

void SingleFullScreenClient::OnAdClickedImpl(const std::string& unitId) {
  Each(_eventCallbacks, unitId, [](IFullScreenCallback& w) { w.OnAdClicked(); });
}

void SingleFullScreenClient::OnUserEarnedRewardImpl(const std::string& unitId, std::shared_ptr<const Reward> reward) {
  // Read, not taken: the watchers must still be registered when the close arrives.
  Each(_eventCallbacks, unitId, [&](IFullScreenCallback& w) { w.OnUserEarnedReward(reward); });
}

void SingleFullScreenClient::OnAdClosedImpl(const std::string& unitId) {
  // The close is the last event of a show, so the watchers are taken. Since the list is gone
  // before they are called, a watcher may register for the next show from its OnAdClosed.
  for (auto& w : Take(_eventCallbacks, unitId)) w->OnAdClosed();
}

// --- TimesBannerClient ------------------------------------------------------------------------------------------

void TimesBannerClient::OnAdBiddingSuccessImpl(const std::string&, std::shared_ptr<IPluginAd> pluginAd) {
  // Handlers run first and both bidding events are cleared after them, so a second bidding result
  // finds none of these handlers.
  biddingSuccess_.Invoke(pluginAd);
  biddingSuccess_.Clear();
  biddingFailure_.Clear();
}

void TimesBannerClient::OnAdBiddingFailureImpl(const std::string&, ErrorPtr errorClient) {
  biddingFailure_.Invoke(errorClient);
  biddingSuccess_.Clear();
}

void TimesBannerClient::OnAdLoadedImpl(const std::string&, std::shared_ptr<IPluginAd> pluginAd) {
  loaded_.Invoke(pluginAd);
  // One load has one outcome. Clearing both events after it keeps a repeated or contradictory
  // callback from reaching the same handlers again.
  loaded_.Clear();
  failedToLoad_.Clear();
}

void TimesBannerClient::OnAdFailedToLoadImpl(const std::string&, ErrorPtr errorClient) {
  failedToLoad_.Invoke(errorClient);
  loaded_.Clear();
  failedToLoad_.Clear();
}

void TimesBannerClient::OnAdImpressionImpl(const std::string&) { impression_.Invoke(); }

void TimesBannerClient::OnAdPaidImpl(const std::string& unitId, AdValuePtr adValue, ExtraParamsPtr extraParams) {
  paid_.Invoke(adValue, extraParams);
  // The event's own handlers come first, then the mediation is told, with the unit id mapped by
  // MappingSdkUnitId. No handler needs to be registered for that second step.
  HalyardMediation::OnAdPaidEvent(MappingSdkUnitId(unitId), AdStyle(), Platform(), adValue, extraParams);
}

void TimesBannerClient::OnAdClickedImpl(const std::string&) { clicked_.Invoke(); }
void TimesBannerClient::OnBannerDetailOpenedImpl(const std::string&) { detailOpened_.Invoke(); }
void TimesBannerClient::OnBannerDetailClosedImpl(const std::string&) { detailClosed_.Invoke(); }

// --- TimesFullScreenClient --------------------------------------------------------------------------------------

void TimesFullScreenClient::OnAdBiddingSuccessImpl(const std::string&, std::shared_ptr<IPluginAd> pluginAd) {
  // The bidding handlers stay registered here, unlike the load handlers below, which are cleared
  // after one outcome.
  biddingSuccess_.Invoke(pluginAd);
}

void TimesFullScreenClient::OnAdBiddingFailureImpl(const std::string&, ErrorPtr errorClient) {
  biddingFailure_.Invoke(errorClient);
}

void TimesFullScreenClient::OnAdLoadedImpl(const std::string&, std::shared_ptr<IPluginAd> pluginAd) {
  loaded_.Invoke(pluginAd);
  // The load is settled, so both its events are cleared; the show events, such as impression_ and
  // closed_, are kept for the show that follows.
  loaded_.Clear();
  failedToLoad_.Clear();
}

void TimesFullScreenClient::OnAdFailedToLoadImpl(const std::string&, ErrorPtr errorClient) {
  failedToLoad_.Invoke(errorClient);
  loaded_.Clear();
  failedToLoad_.Clear();
}

void TimesFullScreenClient::OnAdFailedToShowImpl(const std::string& unitId, ErrorPtr errorClient) {
  failedToShow_.Invoke(errorClient);
  // An ad that failed to show is finished. Destroying it after the handlers lets them run while it
  // still exists.
  Destroy(unitId);
}

void TimesFullScreenClient::OnAdImpressionImpl(const std::string&) { impression_.Invoke(); }

void TimesFullScreenClient::OnAdPaidImpl(const std::string&, AdValuePtr adValue, ExtraParamsPtr extraParams) {
  // Only this client's handlers are told; the mediation's paid event is raised by the banner
  // counterpart, not here.
  paid_.Invoke(adValue, extraParams);
}

void TimesFullScreenClient::OnAdClickedImpl(const std::string&) { clicked_.Invoke(); }

void TimesFullScreenClient::OnUserEarnedRewardImpl(const std::string&, std::shared_ptr<const Reward> reward) {
  reward_.Invoke(reward);
}

void TimesFullScreenClient::OnAdClosedImpl(const std::string& unitId) {
  closed_.Invoke();
  // The client serves one show, so the ad is released once the close has been reported. Reversing
  // the two steps would run the handlers on an ad already destroyed.
  Destroy(unitId);
}

}  // namespace mediation
