// AppLovin upward groups: the main unit first (or the unit of the fill history), then upward by preset value.
#include "mediation/upward.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/run_local.h"
#include "mediation/fill_records.h"
#include "mediation/log.h"
#include "mediation/networks/ad_objects.h"

namespace mediation {

// Loads one unit of a group, then tries units whose preset value beats the ad in hand. The main
// unit is last in the list, so the searches run from the back towards the front. MaxCsRequest
// makes at most one such attempt. BaseCsMaxV5PlusRequest sends a first request, falls back to the
// main unit, climbs, and for rewarded ads may go down; its subclasses choose the first unit and
// the number of climbs. Its steps share requested_ and loadedAd_, so their order matters.
std::map<std::string, double> PresetValues(const RequestParameter& reqParam) {
  std::map<std::string, double> values;
  // When an id occurs twice, the later entry wins.
  for (const auto& entry : reqParam.GlobalConfig.CsIdValues()) values[entry.Id()] = entry.Value();
  return values;
}

namespace {
// A unit without a preset counts as 0, which cannot beat an ad worth 0 or more, so such a unit is
// not climbed to.
double PresetOf(const std::map<std::string, double>& presets, const std::string& unitId) {
  auto it = presets.find(unitId);
  return it == presets.end() ? 0 : it->second;
}
void Mark(const AdPtr& ad, MaxAdImpressionType4CsMax type) { ad->GetExtraData().MaxAdImpressionType4CsMax = type; }
}  // namespace

MaxCsRequest::MaxCsRequest(const LogicPtr& logic, std::vector<AdParamPtr> units, const CancelTokenPtr& token)
    : BasicGroupRequest(logic, std::move(units), token) {
  const auto presets = PresetValues(*ReqParam());
  // Writing i + 1 < size leaves out the main unit and keeps an empty list from wrapping below
  // zero. Index i here is index i of units_.
  for (size_t i = 0; i + 1 < units_.size(); ++i) presetValues_.push_back(PresetOf(presets, units_[i]->SdkUnitId()));
}

engine::Task<> MaxCsRequest::StartGroupRequest() {
  // The coroutine frame owns a reference to the request, so the members stay valid after each
  // co_await.
  auto keep = shared_from_this();
  if (units_.empty()) {
    DispatchFailedResult(MediationError::ByEmptyGroup);
    co_return;
  }
  AdPtr ad = co_await RequestOne(units_.back());
  if (!ad) {
    DispatchFailedResult(MediationError::ByPlatformLoadFailed);
    co_return;
  }
  // A cancel during the load does not discard the ad: it is delivered, and only the upward attempt
  // is skipped.
  if (IsCanceled()) {
    Mark(ad, MaxAdImpressionType4CsMax::NotUpwardBecauseTime);
    DispatchLoadResult(ad);
    co_return;
  }
  int upward = -1;
  // The hit nearest the main unit wins. With presets 9, 6, 3 and an ad worth 4, 3 fails and 6 is
  // taken; 9 is not tried.
  for (int i = static_cast<int>(presetValues_.size()) - 1; i >= 0; --i) {
    if (presetValues_[static_cast<size_t>(i)] > ad->GetValue()) {
      upward = i;
      break;
    }
  }
  if (upward < 0) {
    Mark(ad, MaxAdImpressionType4CsMax::NotUpwardBecauseValue);
    DispatchLoadResult(ad);
    co_return;
  }
  // This mark stays if the second load fails after a cancel, because UpwardFailure is set only
  // when not canceled.
  Mark(ad, MaxAdImpressionType4CsMax::Upwarding);
  FunctionLogUtil::LogMaxCs(
      "Upward", fmt::format("{} -> {}", ad->AdParam()->SdkUnitId(), units_[static_cast<size_t>(upward)]->SdkUnitId()));
  AdPtr better = co_await RequestOne(units_[static_cast<size_t>(upward)]);
  if (better) {
    Mark(better, MaxAdImpressionType4CsMax::UpwardSuccess);
    // A preset does not fix the loaded value: a unit preset at 6 may bring an ad worth 3.5, and
    // then the ad worth 4 is still the one delivered.
    if (better->GetValue() > ad->GetValue()) ad = better;
  } else if (!IsCanceled()) {
    Mark(ad, MaxAdImpressionType4CsMax::UpwardFailure);
  }
  DispatchLoadResult(ad);
}

// The list is moved into the base first, so the rest reads units_. An empty group leaves default_
// null, and StartGroupRequest then ends in ByPlatformLoadFailed.
BaseCsMaxV5PlusRequest::BaseCsMaxV5PlusRequest(const LogicPtr& logic, std::vector<AdParamPtr> units,
                                               const CancelTokenPtr& token, int32_t maxUpwardTimes)
    : BasicGroupRequest(logic, std::move(units), token),
      maxUpwardTimes_(maxUpwardTimes),
      default_(units_.empty() ? nullptr : units_.back()),
      mode_(ReqParam()->Controller.Concurrent()) {
  const auto presets = PresetValues(*ReqParam());
  // The main unit gets an entry here as well, so an index from FindUpwardIndex fits units_
  // directly.
  for (const auto& unit : units_) presetValues_.emplace_back(unit->SdkUnitId(), PresetOf(presets, unit->SdkUnitId()));
}

engine::Task<> BaseCsMaxV5PlusRequest::StartGroupRequest() {
  auto keep = shared_from_this();
  AdParamPtr first = co_await FindFirstRequestAdParameter();
  AdPtr ad = co_await SendRequest(first);
  if (!ad) {
    // If the main unit itself failed there is no fallback left; a first unit taken from the fill
    // history still has one.
    if (first == default_) {
      DispatchFailedResult(MediationError::ByPlatformLoadFailed);
      co_return;
    }
    ad = co_await SendRequest(default_);
    if (!ad) {
      DispatchFailedResult(MediationError::ByPlatformLoadFailed);
      co_return;
    }
  }
  if (IsCanceled()) {
    DispatchLoadResult(ad);
    co_return;
  }
  // Climbing comes first because the downward step looks at how many ads have been loaded so far.
  ad = co_await StartUpwardTask(ad);
  ad = co_await StartDownwardTask(ad);
  DispatchLoadResult(ad);
}

engine::Task<AdParamPtr> BaseCsMaxV5PlusRequest::FindFirstRequestAdParameter() {
  co_return co_await FindFirstRequestAdParameterImpl();
}

// Needs the unit already in requested_, so that front() exists and n counts it. The prefix is 0
// after a main unit start, 1 after another start, 2 once the main unit served as fallback, and 3
// going down. A history unit that fails, the main unit, then one climb give 1_0, 2_0, 2_1.
void BaseCsMaxV5PlusRequest::TagRequestType(AdParameter& unit) const {
  if (unit.DownwardTimes > 0) {
    unit.RequestType = fmt::format("3_{}", unit.DownwardTimes);
    return;
  }
  const auto n = static_cast<int32_t>(requested_.size());
  if (requested_.front() == default_) {
    unit.RequestType = fmt::format("0_{}", n - 1);
  } else if (n >= 2 && requested_[1] == default_) {
    unit.RequestType = fmt::format("2_{}", n - 2);
  } else {
    unit.RequestType = fmt::format("1_{}", n - 1);
  }
}

engine::Task<AdPtr> BaseCsMaxV5PlusRequest::SendRequest(AdParamPtr unit) {
  // A unit is requested at most once in a group. A repeat or a null unit looks like a failed load
  // to the callers.
  if (!unit || std::find(requested_.begin(), requested_.end(), unit) != requested_.end()) co_return nullptr;
  requested_.push_back(unit);
  TagRequestType(*unit);
  FunctionLogUtil::LogCsMaxV5Plus(this, mode_,
                                  "request " + unit->SdkUnitId() + " as " + unit->RequestType.value_or(""));
  co_return co_await RequestOne(unit, [this](const AdPtr& ad) { loadedAd_.push_back(ad); });
}

// Skips back to the ad's own placement, then returns the first unit in front of it whose preset
// beats the ad's actual value. With presets 9, 6, 3 and an ad from the last unit worth 4, the
// result is 1. An ad from the middle unit worth 7 gives 0, and one worth 10 gives -1, as does a
// placement that is not in the list.
int32_t BaseCsMaxV5PlusRequest::FindUpwardIndex(const AdPtr& ad) const {
  bool passed = false;
  for (int i = static_cast<int>(presetValues_.size()) - 1; i >= 0; --i) {
    const auto& [id, value] = presetValues_[static_cast<size_t>(i)];
    if (!passed) {
      passed = id == ad->AdParam()->Medium().placement_id;
      continue;
    }
    if (value > ad->GetValue()) return i;
  }
  return -1;
}

engine::Task<AdPtr> BaseCsMaxV5PlusRequest::StartUpwardTask(AdPtr ad) {
  int32_t attempts = 0;
  for (;;) {
    const int32_t index = FindUpwardIndex(ad);
    if (index < 0 || index >= static_cast<int32_t>(units_.size())) co_return ad;
    ++attempts;
    AdPtr result = co_await SendRequest(units_[static_cast<size_t>(index)]);
    // An equal value also ends the climb, with the earlier ad kept.
    if (!result || result->GetValue() <= ad->GetValue()) co_return ad;
    ad = result;
    onUpwardSuccess_.Invoke();
    // Tested after a win, so a limit of 1 means one attempt. The V7 limit of 2147483647 leaves the
    // climb to end on a lost attempt, a cancel or no better preset.
    if (attempts >= maxUpwardTimes_ || IsCanceled()) co_return ad;
  }
}

engine::Task<AdPtr> BaseCsMaxV5PlusRequest::StartDownwardTask(AdPtr ad) {
  if (ReqParam()->Style != ADStyle::Reward || loadedAd_.size() > 1 || requested_.empty()) co_return ad;
  auto lowest = std::min_element(requested_.begin(), requested_.end(),
                                 [](const AdParamPtr& a, const AdParamPtr& b) { return a->AdStep < b->AdStep; });
  // Starts just behind the requested unit with the smallest AdStep. If that is index 1 of four
  // units, 2 and 3 are tried; if it is the last one, the loop does not run.
  const auto start = static_cast<size_t>(std::find(units_.begin(), units_.end(), *lowest) - units_.begin()) + 1;
  AdPtr kept = ad;
  for (size_t i = start; i < units_.size(); ++i) {
    // Must be set before SendRequest, whose tag reads it: the first step down becomes 3_1, the
    // next 3_2.
    units_[i]->DownwardTimes = static_cast<int32_t>(i - start + 1);
    AdPtr result = co_await SendRequest(units_[i]);
    if (result && result->GetValue() > kept->GetValue()) kept = result;
    if (loadedAd_.size() > 1) co_return kept;
  }
  co_return kept;
}

engine::Task<AdParamPtr> BaseCsMaxV5PlusRequest::FindOptimizedAdParameter() {
  std::vector<AdFillRecord> records;
  try {
    records = co_await DatabaseHandler::GetInstance().QueryLatestNFillRecordWithPlatformDescAsync(ReqParam()->Style, 3,
                                                                                                  Platform::Applovin);
  } catch (const std::exception& e) {
    // Without the history the group starts from the main unit.
    FunctionLogUtil::LogCsMaxV5Plus(this, mode_, std::string("no fill history: ") + e.what());
    co_return default_;
  }
  // Records are taken in the order of the query, and units outside this group are passed over, so
  // the first record with a unit here decides.
  for (const auto& record : records)
    for (size_t i = units_.size(); i-- > 0;)
      if (units_[i]->SdkUnitId() == record.UnitId) co_return units_[i];
  co_return default_;
}

namespace {
// Per style, for the run: whether V5 groups still start from the main unit.
engine::RunLocal<std::map<ADStyle, bool>> FirstRequest4AdStyleDict;
}  // namespace

CsMaxV5Request::CsMaxV5Request(const LogicPtr& logic, std::vector<AdParamPtr> units, const CancelTokenPtr& token)
    : BaseCsMaxV5PlusRequest(logic, std::move(units), token, 1) {
  if (!FirstRequest4AdStyle()) return;
  // The handler needs its own id to unsubscribe, but Add returns it only afterwards; the shared
  // slot is filled once Add is done.
  auto id = std::make_shared<Action<>::Id>(0);
  *id = OnUpwardSuccessEvent().Add(engine::Owner(lifetime_), [this, id] {
    SetFirstRequest4AdStyle(false);
    OnUpwardSuccessEvent().Remove(*id);
  });
}

// A style without an entry counts as true, so its first V5 group starts from the main unit.
bool CsMaxV5Request::FirstRequest4AdStyle() const {
  auto it = FirstRequest4AdStyleDict->find(ReqParam()->Style);
  return it == FirstRequest4AdStyleDict->end() || it->second;
}

void CsMaxV5Request::SetFirstRequest4AdStyle(bool value) { (*FirstRequest4AdStyleDict)[ReqParam()->Style] = value; }

engine::Task<AdParamPtr> CsMaxV5Request::FindFirstRequestAdParameterImpl() {
  if (FirstRequest4AdStyle()) co_return DefaultAdParameter();
  co_return co_await FindOptimizedAdParameter();
}

CsMaxV7Request::CsMaxV7Request(const LogicPtr& logic, std::vector<AdParamPtr> units, const CancelTokenPtr& token)
    : BaseCsMaxV5PlusRequest(logic, std::move(units), token, 2147483647) {}

engine::Task<AdParamPtr> CsMaxV7Request::FindFirstRequestAdParameterImpl() {
  co_return co_await FindOptimizedAdParameter();
}

}  // namespace mediation
