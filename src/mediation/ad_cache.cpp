// The per-format ad cache and the best-ad ranking.
#include "mediation/ad_cache.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <numeric>

#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "mediation/networks/ad_objects.h"
#include "mediation/threading.h"

namespace mediation {

namespace {
// Keeps one list of loaded ads per ad style and ranks them when one is wanted. GetInstance hands
// out the holder for a style. Put appends to its list, the counting and taking methods first purge
// stale entries, and the two TryGet methods pass the list to AdFinder, which removes the winner.
// The mutex covers just the lookup by style; the lists themselves have no lock and rely on being
// touched from the main thread.
struct Caches {
  std::mutex lock;
  std::map<ADStyle, std::unique_ptr<AdCacheHolder>> byStyle;
};
engine::RunLocal<Caches> caches;

// Put resets the source to Unknown, so an ad counts as L2 in the cache until its source is set to
// Result.
bool IsL1(const IMediationAd& ad) { return ad.GetDispatchSource() == DispatchSource::Result; }
// True implies that AdParam() is not null, which lets Put read the unit ids without a check of its
// own.
bool IsPlatform(const IMediationAd& ad, Platform platform) {
  return ad.AdParam() && ad.AdParam()->GetPlatform() == platform;
}
}  // namespace

AdCacheHolder& AdCacheHolder::GetInstance(ADStyle adStyle) {
  auto& all = *caches;
  std::lock_guard guard(all.lock);
  // operator[] leaves an empty pointer for a new style, filled on the next line. Holders live
  // behind unique_ptr and are not erased here, so the returned reference outlasts the lock.
  auto& slot = all.byStyle[adStyle];
  if (!slot) slot = std::make_unique<AdCacheHolder>(adStyle);
  return *slot;
}

void AdCacheHolder::Put(const FullScreenAdPtr& ad) {
  CheckMainThread();
  if (!ad) return;
  // A reward ad from Applovin is kept once per requested unit: a second one with the same
  // ReqSdkUnitId is not added and the earlier stays. Other styles and platforms may hold several
  // for one unit.
  if (adStyle_ == ADStyle::Reward && IsPlatform(*ad, Platform::Applovin)) {
    for (const auto& cached : cachedAds_)
      if (IsPlatform(*cached, Platform::Applovin) && cached->AdParam()->ReqSdkUnitId == ad->AdParam()->ReqSdkUnitId)
        return;
  }
  ad->SetDispatchSource(DispatchSource::Unknown);
  cachedAds_.push_back(ad);
}

bool AdCacheHolder::IsReady() {
  CheckMainThread();
  if (cachedAds_.empty()) return false;
  if (onlyMax_) return L1CachedCount() >= 1;
  // Two ready L1 ads alone are not enough: it takes a third ready ad of either level, so 2 L1 + 1
  // L2 passes and 1 L1 + 4 L2 does not.
  return L1CachedCount() >= 2 && CachedCount() >= 3;
}

int32_t AdCacheHolder::CachedCount() {
  CheckMainThread();
  RemoveAndDisposeInvalidateAd();
  return static_cast<int32_t>(
      std::count_if(cachedAds_.begin(), cachedAds_.end(), [](const auto& ad) { return ad->IsReady(); }));
}

int32_t AdCacheHolder::L1CachedCount() {
  CheckMainThread();
  RemoveAndDisposeInvalidateAd();
  return static_cast<int32_t>(
      std::count_if(cachedAds_.begin(), cachedAds_.end(), [](const auto& ad) { return ad->IsReady() && IsL1(*ad); }));
}

int32_t AdCacheHolder::L2CachedCount() {
  CheckMainThread();
  RemoveAndDisposeInvalidateAd();
  return static_cast<int32_t>(
      std::count_if(cachedAds_.begin(), cachedAds_.end(), [](const auto& ad) { return ad->IsReady() && !IsL1(*ad); }));
}

FullScreenAdPtr AdCacheHolder::TryGetAd() {
  CheckMainThread();
  RemoveAndDisposeInvalidateAd();
  return AdFinder::FindBestAd4Cache(cachedAds_);
}

FullScreenAdPtr AdCacheHolder::TryGetL1CachedAd() {
  CheckMainThread();
  RemoveAndDisposeInvalidateAd();
  return AdFinder::FindBestAd4Cache(cachedAds_, [](const IMediationAd& ad) { return IsL1(ad); });
}

std::string AdCacheHolder::GetCacheInfo() {
  CheckMainThread();
  return std::to_string(L1CachedCount()) + "_" + std::to_string(L2CachedCount());
}

// Ads that are cached but not ready are listed too, and two ads of one unit give one entry.
std::set<std::string> AdCacheHolder::GetCachedAdMobUnits() {
  CheckMainThread();
  RemoveAndDisposeInvalidateAd();
  std::set<std::string> units;
  for (const auto& ad : cachedAds_)
    if (IsPlatform(*ad, Platform::Admob)) units.insert(ad->AdParam()->SdkUnitId());
  return units;
}

void AdCacheHolder::NotifyBeforeGroupRequestListStart(const RequestParameter& requestParam,
                                                      const std::vector<AdParamPtr>* adParameters) {
  CheckMainThread();
  if (requestParam.Style != ADStyle::Reward) return;
  // A null list counts as Applovin only, and so does an empty one, since all_of is true on no
  // elements. The flag lowers IsReady's bar to one L1 ad until the next reward request sets it
  // again.
  onlyMax_ = !adParameters || std::all_of(adParameters->begin(), adParameters->end(), [](const AdParamPtr& unit) {
    return unit->GetPlatform() == Platform::Applovin;
  });
}

void AdCacheHolder::RemoveCachedAds(const std::vector<std::string>& unitIds) {
  if (unitIds.empty()) return;
  // The ids are captured by value because the posted run may start after the caller's vector is
  // gone.
  auto run = [this, unitIds] {
    // Looping over a copy lets erase change cachedAds_ without breaking the loop, and keeps each
    // ad alive until its log line is written.
    const auto copy = cachedAds_;
    for (const auto& ad : copy) {
      const auto& id = ad->AdParam()->SdkUnitId();
      if (std::find(unitIds.begin(), unitIds.end(), id) == unitIds.end()) continue;
      std::erase(cachedAds_, ad);
      engine::Log(engine::LogLevel::Info, "Mediation", "CS--OnlyUsed4Test remove cached ad for [" + id + "]");
    }
  };
  if (IsMainThread()) {
    run();
  } else {
    PostToMainThread(run);
  }
}

void AdCacheHolder::RemoveAndDisposeInvalidateAd() {
  // Walking from the back means an erase shifts only entries already visited. The test comes
  // before the decrement, so an empty list ends at once without the unsigned index wrapping.
  for (size_t i = cachedAds_.size(); i-- > 0;) {
    // This copy of the pointer keeps the ad alive between its erase and Dispose.
    auto ad = cachedAds_[i];
    const bool stale =
        ad->Invalidate() || (IsPlatform(*ad, Platform::Applovin) && adStyle_ == ADStyle::Reward && !ad->IsReady());
    if (!stale) continue;
    cachedAds_.erase(cachedAds_.begin() + static_cast<std::ptrdiff_t>(i));
    ad->Dispose();
  }
}

// --- ranking --------------------------------------------------------------------------------------------------

double AdFinder::VirtualAdStep(const IMediationAd& ad) {
  // Step 2 in a list of 8 gives 0.25, so lists of different lengths compare. An ad without a list
  // gets a value that sorts behind those.
  const auto& req = ad.ReqParam();
  if (req && !req->Controller.ad.empty() && ad.AdParam())
    return static_cast<double>(ad.AdParam()->AdStep) / static_cast<double>(req->Controller.ad.size());
  return 2147483647.0;
}

// Returns an index into `ads` as passed, with null entries skipped but still counted in the
// numbering, or -1 when there is nothing to rank.
int AdFinder::BestIndex(const std::vector<AdPtr>& ads) {
  std::vector<int> valued, unvalued;
  for (int i = 0; i < static_cast<int>(ads.size()); ++i) {
    if (!ads[static_cast<size_t>(i)]) continue;
    (ads[static_cast<size_t>(i)]->GetValue() > 0 ? valued : unvalued).push_back(i);
  }
  auto step = [&](int i) { return VirtualAdStep(*ads[static_cast<size_t>(i)]); };
  auto created = [&](int i) { return ads[static_cast<size_t>(i)]->GetCreatedTime(); };
  auto value = [&](int i) { return ads[static_cast<size_t>(i)]->GetValue(); };
  // Remaining ties keep list order: the index is the last key.
  std::sort(valued.begin(), valued.end(), [&](int a, int b) {
    if (value(a) != value(b)) return value(a) > value(b);
    if (step(a) != step(b)) return step(a) < step(b);
    if (created(a) != created(b)) return created(a) < created(b);
    return a < b;
  });
  std::sort(unvalued.begin(), unvalued.end(), [&](int a, int b) {
    if (step(a) != step(b)) return step(a) < step(b);
    if (created(a) != created(b)) return created(a) < created(b);
    return a < b;
  });
  if (valued.empty()) return unvalued.empty() ? -1 : unvalued.front();
  if (unvalued.empty()) return valued.front();
  // The rival is the highest valued ad, not the valued ad with the smallest step. With it at 0.5,
  // an unvalued ad at 0.25 wins; at 0.5 each, the valued one does.
  return step(unvalued.front()) < step(valued.front()) ? unvalued.front() : valued.front();
}

FullScreenAdPtr AdFinder::FindBestAd4Cache(std::vector<FullScreenAdPtr>& ads,
                                           const std::function<bool(const IMediationAd&)>& condition) {
  CheckMainThread();
  if (ads.empty()) return nullptr;
  // Maps a candidate's index back to its place in `ads`: if entry 0 is not ready, `where` is {1,
  // 2}, and best 1 erases entry 2.
  std::vector<size_t> where;
  std::vector<AdPtr> candidates;
  for (size_t i = 0; i < ads.size(); ++i) {
    if (!ads[i] || !ads[i]->IsReady() || (condition && !condition(*ads[i]))) continue;
    where.push_back(i);
    candidates.push_back(ads[i]);
  }
  const int best = BestIndex(candidates);
  if (best < 0) return nullptr;
  const size_t at = where[static_cast<size_t>(best)];
  auto ad = ads[at];
  ads.erase(ads.begin() + static_cast<std::ptrdiff_t>(at));
  return ad;
}

// Unlike the cache's search, this neither checks IsReady nor removes the winner from its input.
AdPtr AdFinder::FindBestAd(const std::vector<GroupResult>& groupResults) {
  std::vector<AdPtr> ads;
  for (const auto& r : groupResults)
    if (r.Ok() && r.GetResult()) ads.push_back(r.GetResult());
  const int best = BestIndex(ads);
  return best < 0 ? nullptr : ads[static_cast<size_t>(best)];
}

}  // namespace mediation
