// The ad cache, one a format: loaded full-screen ads wait here in arrival order until a show takes the best. It
// drops expired ads before every read, counts ready ads in two levels (L1: a load's result, L2: the rest) and says
// when it is full enough. AdFinder holds the ranking that the request engine also uses to pick a group's winner.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "mediation/core.h"
#include "mediation/results.h"
#include "mediation/types.h"

namespace mediation {

class AdCacheHolder {
 public:
  // The format's cache, made on first use.
  static AdCacheHolder& GetInstance(ADStyle adStyle);
  explicit AdCacheHolder(ADStyle adStyle) : adStyle_(adStyle) {}

  // Main thread only, every one.
  void Put(const FullScreenAdPtr& ad);
  bool IsReady();
  int32_t CachedCount();
  int32_t L1CachedCount();
  int32_t L2CachedCount();
  FullScreenAdPtr TryGetAd();
  FullScreenAdPtr TryGetL1CachedAd();
  std::string GetCacheInfo();  // "{L1}_{L2}"
  std::set<std::string> GetCachedAdMobUnits();
  void NotifyBeforeGroupRequestListStart(const RequestParameter& requestParam,
                                         const std::vector<AdParamPtr>* adParameters);
  void RemoveCachedAds(const std::vector<std::string>& unitIds);
  void RemoveAndDisposeInvalidateAd();

  ADStyle Style() const { return adStyle_; }
  size_t Size() const { return cachedAds_.size(); }
  bool RewardAndOnlyRequestApplovinMax() const { return onlyMax_; }

 private:
  std::vector<FullScreenAdPtr> cachedAds_;
  ADStyle adStyle_;
  bool onlyMax_ = false;
};

struct AdFinder {
  // The best ready ad (that `condition` accepts) removed from `ads`; none when there is none.
  static FullScreenAdPtr FindBestAd4Cache(std::vector<FullScreenAdPtr>& ads,
                                          const std::function<bool(const IMediationAd&)>& condition = {});
  // Valued ads by value, then step, then age; unvalued ones by step, then age; the unvalued best wins only with a
  // strictly smaller step.
  template <class T>
  static std::shared_ptr<T> FindBestAd(const std::vector<std::shared_ptr<T>>& ads) {
    std::vector<AdPtr> all(ads.begin(), ads.end());
    const int index = BestIndex(all);
    return index < 0 ? nullptr : ads[static_cast<size_t>(index)];
  }
  // The best ad of the successful group results.
  static AdPtr FindBestAd(const std::vector<GroupResult>& groupResults);
  // The ad's place in its controller's list on a scale of 0 to 1; 2147483647 without a list.
  static double VirtualAdStep(const IMediationAd& ad);
  static int BestIndex(const std::vector<AdPtr>& ads);
};

}  // namespace mediation
