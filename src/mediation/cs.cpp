// The CS strategy: level windows, the selection of a load's CS units, the two level-update rules and CsRequest.
#include "mediation/cs.h"

#include <fmt/format.h>

#include <algorithm>

#include "mediation/ad_cache.h"
#include "mediation/log.h"
#include "mediation/networks/ad_objects.h"
#include "mediation/prefs.h"

namespace mediation {

// Chooses which units of one platform a load requests and shifts that choice from load to load.
// CsRequest builds a Conf with GenerateCsConf, narrows its own units to the selection and connects
// its load events to a level-update core. The core turns fills and failures into at most one
// decision a load, and TryChangeCsLevel stores the level through AdPrefs under a key made from the
// unit ids, where the next GenerateCsConf reads it. AbsCsLevelUpdateCore::Create picks the rule:
// one for the normal window, another when cached AdMob units changed the selection.
std::string Name(CsPreferFlag flag) {
  switch (flag) {
    case CsPreferFlag::PreferUpgrade: return "PreferUpgrade";
    case CsPreferFlag::PreferMiddleMapping: return "PreferMiddleMapping";
    case CsPreferFlag::PreferDowngrade: return "PreferDowngrade";
  }
  return std::to_string(static_cast<int32_t>(flag));
}

// Without a level the three positions are spread by integer division: n = 10 gives 3, 5 and 9, n =
// 4 gives 0, 1 and 3. With one they are neighbours, so level 4 gives 4, 5 and 6; the end is not
// clamped to n here.
std::vector<int32_t> CsConfProvider::GetLevelIndexes(int32_t level, int32_t n) {
  if (level < 0) return {2 * n / 5 - 1, 2 * n / 3 - 1, n - 1};
  return {level, level + 1, level + 2};
}

// Puts the unit that was hit in the middle of the next window: index 5 gives level 4, so 4, 5 and
// 6. The ends differ: index 0 would give -1, which means no level, and with n = 10 index 9 would
// give 8 and a window past the end, so it gives 7.
int32_t CsConfProvider::GenerateNewLevel(int32_t n, int32_t hitIndex) {
  if (hitIndex == 0) return 0;
  if (hitIndex == n - 1) return n - 3;
  return hitIndex - 1;
}

// Order counts: adding, removing or swapping ids gives another key, so a level learned for one
// list is not applied to a changed one.
std::string CsConfProvider::LevelKey(const std::vector<std::string>& unitIds) {
  std::string joined;
  for (size_t i = 0; i < unitIds.size(); ++i) joined += (i ? "," : "") + unitIds[i];
  return Md5UpperHex(joined);
}

namespace {
std::vector<std::string> Ids(const std::vector<AdParamPtr>& units) {
  std::vector<std::string> ids;
  for (const auto& u : units) ids.push_back(u->SdkUnitId());
  return ids;
}
// Compares pointers, not unit ids, so both lists must hold the same shared objects.
bool Contains(const std::vector<AdParamPtr>& units, const AdParamPtr& unit) {
  return std::find(units.begin(), units.end(), unit) != units.end();
}
int32_t IndexOf(const std::vector<std::string>& ids, const std::string& id) {
  auto it = std::find(ids.begin(), ids.end(), id);
  return it == ids.end() ? -1 : static_cast<int32_t>(it - ids.begin());
}
}  // namespace

CsConfProvider::Conf CsConfProvider::GenerateCsConf(const RequestParamPtr& reqParam,
                                                    const std::vector<AdParamPtr>& units, Platform csPlatform) {
  Conf conf;
  conf.CsPlatform = csPlatform;
  conf.ReqParam = reqParam;
  for (const auto& u : units)
    if (u->GetPlatform() == csPlatform) conf.OriginCsPlatformRequests.push_back(u);
  conf.OriginCsPlatformUnits = Ids(conf.OriginCsPlatformRequests);
  conf.LevelKey = LevelKey(conf.OriginCsPlatformUnits);
  const auto n = static_cast<int32_t>(conf.OriginCsPlatformRequests.size());

  // Fewer than four units leave nothing to choose: all are requested, and InvalidCs later keeps
  // the level from being changed.
  if (n < 4) {
    conf.SelectedRequests = units;
    conf.NormalSelectCsPlatformRequests = conf.OptimizedSelectCsPlatformRequests = conf.OriginCsPlatformRequests;
    conf.NormalSelectCsPlatformUnits = conf.OptimizedSelectCsPlatformUnits = conf.OriginCsPlatformUnits;
    for (int32_t i = 0; i < n; ++i) conf.NormalLevelIndexes.push_back(i);
    conf.OptimizedLevelIndexes = conf.NormalLevelIndexes;
    return conf;
  }

  conf.Level = AdPrefs::GetCsLevel(conf.LevelKey);
  conf.NormalLevelIndexes = GetLevelIndexes(conf.Level, n);
  // Walking the list keeps its order and drops window positions at or beyond n, so a level too
  // near the end selects fewer units instead of reading out of bounds.
  for (int32_t i = 0; i < n; ++i)
    if (std::find(conf.NormalLevelIndexes.begin(), conf.NormalLevelIndexes.end(), i) != conf.NormalLevelIndexes.end())
      conf.NormalSelectCsPlatformRequests.push_back(conf.OriginCsPlatformRequests[static_cast<size_t>(i)]);
  conf.OptimizedSelectCsPlatformRequests = conf.NormalSelectCsPlatformRequests;

  auto& cache = AdCacheHolder::GetInstance(reqParam->Style);
  if (reqParam->Controller.Concurrent() == ConcurrentMode::CsV11 && conf.Level >= 0 && csPlatform == Platform::Admob &&
      cache.L1CachedCount() > 0) {
    const auto cached = cache.GetCachedAdMobUnits();
    const int32_t last = *std::max_element(conf.NormalLevelIndexes.begin(), conf.NormalLevelIndexes.end());
    std::vector<AdParamPtr> candidates;
    // Gathers the uncached units from the top of the list to the window's end. At level 3 with
    // unit 4 cached these are 0, 1, 2, 3 and 5, and the erase below keeps the last three: 2, 3 and
    // 5.
    for (int32_t i = 0; i <= last && i < n; ++i) {
      const auto& u = conf.OriginCsPlatformRequests[static_cast<size_t>(i)];
      if (!cached.contains(u->SdkUnitId())) candidates.push_back(u);
    }
    if (candidates.size() > 2) {
      candidates.erase(candidates.begin(), candidates.end() - 3);
    } else {
      // Cached units of the normal window fill the gap up to three. At level 1 with units 2 and 3
      // cached, 0 and 1 are joined by 2.
      for (const auto& u : conf.NormalSelectCsPlatformRequests) {
        if (candidates.size() >= 3) break;
        if (!Contains(candidates, u)) candidates.push_back(u);
      }
      // The fill appends at the end, so the step order must be restored: the comparison below is
      // sensitive to order.
      std::sort(candidates.begin(), candidates.end(),
                [](const AdParamPtr& a, const AdParamPtr& b) { return a->AdStep < b->AdStep; });
    }
    conf.OptimizedSelectCsPlatformRequests = candidates;
    // If the result equals the normal window, the normal level rule stays in charge.
    conf.ChosenCsV11OptimizeStrategy = candidates != conf.NormalSelectCsPlatformRequests;
  }

  conf.NormalSelectCsPlatformUnits = Ids(conf.NormalSelectCsPlatformRequests);
  conf.OptimizedSelectCsPlatformUnits = Ids(conf.OptimizedSelectCsPlatformRequests);
  if (conf.ChosenCsV11OptimizeStrategy) {
    for (const auto& id : conf.OptimizedSelectCsPlatformUnits)
      conf.OptimizedLevelIndexes.push_back(IndexOf(conf.OriginCsPlatformUnits, id));
  } else {
    conf.OptimizedLevelIndexes = conf.NormalLevelIndexes;
  }
  // Other platforms' units all pass, and walking `units` keeps the load's original order among
  // them and the chosen ones.
  for (const auto& u : units)
    if (u->GetPlatform() != csPlatform || Contains(conf.OptimizedSelectCsPlatformRequests, u))
      conf.SelectedRequests.push_back(u);
  return conf;
}

// --- level updates --------------------------------------------------------------------------------------------

AbsCsLevelUpdateCore::AbsCsLevelUpdateCore(const CsConfProvider::Conf& conf)
    : conf_(conf),
      levelKey_(conf.LevelKey),
      OldLevel(conf.Level),
      originCsPlatformUnits_(conf.OriginCsPlatformUnits),
      OriginCsPlatformCount(static_cast<int32_t>(conf.OriginCsPlatformUnits.size())),
      FinalSelectedCsPlatformUnits(conf.OptimizedSelectCsPlatformUnits) {}

std::unique_ptr<ICsLevelUpdateCore> AbsCsLevelUpdateCore::Create(const CsConfProvider::Conf& conf) {
  if (conf.ChosenCsV11OptimizeStrategy) return std::make_unique<OptimizedCsLevelUpdateCore>(conf);
  return std::make_unique<CsLevelUpdateCore>(conf);
}

// The level moves only when two decisions in a row for this key agree. At level 3 a first
// PreferUpgrade stores "3_PreferUpgrade"; a second finds that text and writes the new level, while
// a different outcome in between replaces the text.
void AbsCsLevelUpdateCore::TryChangeCsLevel(CsPreferFlag flag, int32_t newLevel) {
  const std::string text = fmt::format("{}_{}", OldLevel, Name(flag));
  if (AdPrefs::GetCsPreferFlagWithLevel(levelKey_) == text) {
    // Clearing the text makes the new level gather its own two decisions. If the level would not
    // change, the text stays.
    if (newLevel != OldLevel) {
      AdPrefs::UpdateCsLevel(levelKey_, newLevel);
      AdPrefs::UpdateCsPreferFlagWithLevel(levelKey_, "");
    }
  } else {
    AdPrefs::UpdateCsPreferFlagWithLevel(levelKey_, text);
  }
  if (conf_.ReqParam)
    FunctionLogUtil::LogCs(*conf_.ReqParam, conf_.CsPlatform, "TryChangeCsLevel",
                           fmt::format("{} new level {} (old {})", text, newLevel, OldLevel));
}

bool AbsCsLevelUpdateCore::InvalidCs(const AdParameter& adParam) const {
  return adParam.GetPlatform() != conf_.CsPlatform || OriginCsPlatformCount < 4;
}

int32_t AbsCsLevelUpdateCore::IndexOfOriginCsPlatformList(const std::string& unitId) const {
  return IndexOf(originCsPlatformUnits_, unitId);
}

CsLevelUpdateCore::CsLevelUpdateCore(const CsConfProvider::Conf& conf)
    : AbsCsLevelUpdateCore(conf), states_(FinalSelectedCsPlatformUnits.size(), AdLoadState::Loading) {}

void CsLevelUpdateCore::NotifyAdLoadSuccess(const AdPtr& ad) {
  if (ad && ad->AdParam()) Update(*ad->AdParam(), AdLoadState::LoadSuccess);
}

void CsLevelUpdateCore::NotifyAdLoadFailure(const RequestParamPtr&, const AdParamPtr& adParam, const ErrorPtr&) {
  if (adParam) Update(*adParam, AdLoadState::LoadFailure);
}

// Decides from the first two positions, in whatever order results arrive. If the second fills
// first, nothing happens until the first has failed (middle) or filled (upgrade). Once both have
// failed, the third unit's result is not awaited.
void CsLevelUpdateCore::Update(const AdParameter& adParam, AdLoadState state) {
  if (InvalidCs(adParam)) return;
  const int32_t position = IndexOf(FinalSelectedCsPlatformUnits, adParam.SdkUnitId());
  if (position < 0) return;
  states_[static_cast<size_t>(position)] = state;
  if (decided_) return;
  // A position beyond the selection reads as Loading, so a missing unit never counts as failed.
  auto at = [&](size_t i) { return i < states_.size() ? states_[i] : AdLoadState::Loading; };
  std::optional<CsPreferFlag> flag;
  if (at(0) == AdLoadState::LoadSuccess) {
    flag = CsPreferFlag::PreferUpgrade;
  } else if (at(0) == AdLoadState::LoadFailure && at(1) == AdLoadState::LoadSuccess) {
    flag = CsPreferFlag::PreferMiddleMapping;
  } else if (at(0) == AdLoadState::LoadFailure && at(1) == AdLoadState::LoadFailure) {
    flag = CsPreferFlag::PreferDowngrade;
  }
  if (!flag) return;
  // The flag's numeric value doubles as a position in the selection, so the enum's values must
  // match the window's order.
  const auto hit = static_cast<size_t>(*flag);
  if (hit >= FinalSelectedCsPlatformUnits.size()) return;
  decided_ = true;
  TryChangeCsLevel(*flag, CsConfProvider::GenerateNewLevel(
                              OriginCsPlatformCount, IndexOfOriginCsPlatformList(FinalSelectedCsPlatformUnits[hit])));
}

// Takes a normal window of 3, 4, 5 and an optimised selection of 2, 3, 5. The upgrade units are
// those no further down than the window's first, 2 and 3; the downgrade units are the window's
// first two as far as they are still requested, here just 3.
OptimizedCsLevelDecisionMaker::OptimizedCsLevelDecisionMaker(const std::vector<std::string>& originUnits,
                                                             const std::vector<std::string>& normalSelection,
                                                             const std::vector<std::string>& optimizedSelection) {
  if (originUnits.size() <= 3 || normalSelection.empty()) return;
  const int32_t top = IndexOf(originUnits, normalSelection.front());
  for (const auto& id : optimizedSelection) {
    // Stopping early relies on the selection being in list order.
    if (IndexOf(originUnits, id) > top) break;
    DetermineUpgradeUnits.push_back(id);
  }
  const size_t firstTwo = std::min<size_t>(2, normalSelection.size());
  for (const auto& id : optimizedSelection) {
    const bool inFirstTwo =
        std::find(normalSelection.begin(), normalSelection.begin() + static_cast<std::ptrdiff_t>(firstTwo), id) !=
        normalSelection.begin() + static_cast<std::ptrdiff_t>(firstTwo);
    if (inFirstTwo && IndexOf(DetermineDowngradeUnits, id) < 0) DetermineDowngradeUnits.push_back(id);
  }
  CanDowngrade = !DetermineDowngradeUnits.empty();
}

OptimizedCsLevelUpdateCore::OptimizedCsLevelUpdateCore(const CsConfProvider::Conf& conf)
    : AbsCsLevelUpdateCore(conf), canDowngrade_(false) {
  OptimizedCsLevelDecisionMaker maker(conf.OriginCsPlatformUnits, conf.NormalSelectCsPlatformUnits,
                                      conf.OptimizedSelectCsPlatformUnits);
  upgradeUnits_ = maker.DetermineUpgradeUnits;
  downgradeUnits_ = maker.DetermineDowngradeUnits;
  canDowngrade_ = maker.CanDowngrade;
}

void OptimizedCsLevelUpdateCore::NotifyAdLoadSuccess(const AdPtr& ad) {
  if (!ad || !ad->AdParam() || InvalidCs(*ad->AdParam()) || decided_) return;
  // One fill among the upgrade units is enough, and the level then moves a single step, whichever
  // of them filled.
  if (IndexOf(upgradeUnits_, ad->AdParam()->SdkUnitId()) < 0) return;
  decided_ = true;
  TryChangeCsLevel(CsPreferFlag::PreferUpgrade, std::max(0, OldLevel - 1));
}

void OptimizedCsLevelUpdateCore::NotifyAdLoadFailure(const RequestParamPtr&, const AdParamPtr& adParam,
                                                     const ErrorPtr&) {
  // Without the canDowngrade_ test, an empty downgrade list would let the first failure of any
  // unit lower the level.
  if (!adParam || InvalidCs(*adParam) || decided_ || !canDowngrade_) return;
  // Each failure strikes its unit off, and the decision waits until none is left. With n = 10 the
  // level stops at 7, whose window 7, 8, 9 ends the list.
  std::erase(downgradeUnits_, adParam->SdkUnitId());
  if (!downgradeUnits_.empty()) return;
  decided_ = true;
  TryChangeCsLevel(CsPreferFlag::PreferDowngrade, std::min(OldLevel + 1, OriginCsPlatformCount - 3));
}

// --- the group ------------------------------------------------------------------------------------------------

std::shared_ptr<CsRequest> CsRequest::Create(const LogicPtr& logic, std::vector<AdParamPtr> units, Platform csPlatform,
                                             const CancelTokenPtr& token) {
  return std::make_shared<CsRequest>(logic, std::move(units), csPlatform, token);
}

// The base is built first with all the units, since GenerateCsConf needs its ReqParam(); the
// selection then replaces them.
CsRequest::CsRequest(const LogicPtr& logic, std::vector<AdParamPtr> units, Platform csPlatform,
                     const CancelTokenPtr& token)
    : ParallaxRequest(logic, units, token), conf_(CsConfProvider::GenerateCsConf(ReqParam(), units, csPlatform)) {
  OverriderRequests(conf_.SelectedRequests);
  core_ = AbsCsLevelUpdateCore::Create(conf_);
  // The handlers hold the core and not the request, so the request's own events do not keep it
  // alive; the owner ends them with its lifetime.
  OnSingleLoadedEvent().Add(engine::Owner(lifetime_), [core = core_](AdPtr ad) { core->NotifyAdLoadSuccess(ad); });
  OnSingleFailToLoadEvent().Add(engine::Owner(lifetime_), [core = core_](RequestPtr request, ErrorPtr error) {
    core->NotifyAdLoadFailure(request->ReqParam(), request->AdParam(), error);
  });
}

}  // namespace mediation
