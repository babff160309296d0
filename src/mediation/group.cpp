// Group requests: the shared base, the waterfall and the parallel disciplines, value ordering and the generators.
#include "mediation/group.h"

#include <algorithm>

#include "mediation/ad_cache.h"
#include "mediation/cs.h"
#include "mediation/halyard_mediation.h"
#include "mediation/logic.h"
#include "mediation/networks/ad_objects.h"
#include "mediation/networks/platform_client.h"
#include "mediation/networks/request_transformer.h"
#include "mediation/threading.h"
#include "mediation/upward.h"

namespace mediation {

// Turns lists of configured ad units into groups that each load through single requests and report
// one result. A generator picks the matching units, converts them to parameters and builds a
// group; Start then runs the group's discipline as a coroutine, and whichever dispatch comes first
// settles the outcome. Cancellation is shared through a token linked to the outer one, and the
// disciplines read it when they choose the error to report. GroupCore ranks units by value, both
// to order a waterfall and to place an already loaded ad among a group's units.
BasicGroupRequest::BasicGroupRequest(const LogicPtr& logic, std::vector<AdParamPtr> units, CancelTokenPtr outerToken)
    : units_(std::move(units)),
      token_(outerToken ? CancelToken::Create({outerToken}) : CancelToken::Create()),
      logic_(logic),
      reqParam_(logic ? logic->ReqParam() : nullptr),
      transformer_(logic ? logic->ReqTransformer() : nullptr) {}

// Failures found here are dispatched before Start returns, so result handlers must be attached
// before the call. The empty check comes first: a group that is both empty and cancelled reports
// ByEmptyGroup.
void BasicGroupRequest::Start() {
  CheckMainThread();
  if (started_) throw std::logic_error("Group request already Started!");
  started_ = true;
  if (units_.empty()) {
    DispatchFailedResult(MediationError::ByEmptyGroup);
    return;
  }
  if (IsCanceled()) {
    DispatchFailedResult(MediationError::ByCancelRequested);
    return;
  }
  engine::Start(engine::Owner(MediationBehavior::Instance()), Run(shared_from_this()));
}

// Static with an owning pointer as its parameter, so the coroutine frame keeps the group alive
// until the discipline ends, even if its creator lets go of it.
engine::Task<> BasicGroupRequest::Run(std::shared_ptr<BasicGroupRequest> self) {
  try {
    co_await self->StartGroupRequest();
  } catch (...) {
    // The exception stops here; the check below then turns it into a failed result.
    ReportCallbackError(std::current_exception(), "group request");
  }
  // Whatever happened inside the discipline, the logic waits for exactly one result.
  if (!self->finished_) self->DispatchFailedResult(self->EndError());
}

// Only signals the token and sends no result itself; a running discipline reports once its pending
// requests have completed.
void BasicGroupRequest::Stop() {
  CheckMainThread();
  if (!token_->IsCancellationRequested()) token_->Cancel();
  token_->Dispose();
}

MediationError BasicGroupRequest::EndError() const {
  return IsCanceled() ? MediationError::ByStopLoadInvalidated : MediationError::ByAllPlatformFailed;
}

// Wires the request's events to the group's. Handlers hold the request weakly, because a strong
// pointer stored in the request's own events would keep it alive in a cycle. They use the group
// through a plain this, which is why they are bound to lifetime_.
std::shared_ptr<BaseRequest> BasicGroupRequest::ToRequest(const AdParamPtr& unit) {
  auto request = std::dynamic_pointer_cast<BaseRequest>(transformer_->ToRequest(unit, token_));
  if (!request) throw std::logic_error("a single request must derive from BaseRequest");
  request->AttachGroupRequest(weak_from_this());
  const engine::Owner owner(lifetime_);
  std::weak_ptr<BaseRequest> weak = request;
  request->OnAdRequestEvent().Add(owner, [this, weak] {
    if (auto r = weak.lock()) onSingleRequest_.Invoke(r);
  });
  request->OnAdBiddingSuccessEvent().Add(owner, [this](AdPtr ad) { onSingleBiddingSuccess_.Invoke(ad); });
  request->OnAdBiddingFailureEvent().Add(owner, [this, weak](ErrorPtr error) {
    if (auto r = weak.lock()) onSingleBiddingFailure_.Invoke(r, error);
  });
  request->OnAdLoadedEvent().Add(owner, [this, weak](AdPtr ad) {
    auto r = weak.lock();
    // A load that arrives after its request has finished is dropped, so listeners don't hear of an
    // ad the group will not use.
    if (r && !r->IsFinished() && ad) onSingleLoaded_.Invoke(ad);
  });
  request->OnAdFailToLoadEvent().Add(owner, [this, weak](ErrorPtr error) {
    if (auto r = weak.lock()) onSingleFailToLoad_.Invoke(r, error);
  });
  return request;
}

engine::Task<AdPtr> BasicGroupRequest::RequestOne(AdParamPtr unit, std::function<void(const AdPtr&)> onLoaded) {
  auto request = ToRequest(unit);
  // Shared rather than local: the handler belongs to the group's lifetime and can outlast this
  // coroutine.
  auto slot = std::make_shared<AdPtr>();
  engine::Completion<> done;
  std::weak_ptr<BaseRequest> weak = request;
  // Both handlers are attached before Start, so a request that loads or completes at once is not
  // missed.
  request->OnAdLoadedEvent().Add(engine::Owner(lifetime_), [slot, weak, onLoaded](AdPtr ad) {
    auto r = weak.lock();
    if (!r || r->IsFinished() || !ad) return;
    *slot = ad;
    if (onLoaded) onLoaded(ad);
  });
  request->OnCompletedEvent().Add(engine::Owner(lifetime_), [done]() mutable { done.Set(); });
  request->Start();
  co_await done;
  co_return *slot;
}

void BasicGroupRequest::DispatchLoadResult(AdPtr ad) {
  if (finished_) return;
  // Set before the handlers run, so a handler that leads to another dispatch finds the group
  // finished and cannot cause a second result.
  finished_ = true;
  token_->Dispose();
  onResult_.Invoke(GroupResult::WithSuccess(std::move(ad)));
  onResult_.Clear();
}

void BasicGroupRequest::DispatchFailedResult(MediationError error) {
  if (finished_) return;
  finished_ = true;
  token_->Dispose();
  onResult_.Invoke(GroupResult::WithFailed(error));
  onResult_.Clear();
}

// --- disciplines ----------------------------------------------------------------------------------------------

engine::Task<> SerialRequest::StartGroupRequest() {
  auto keep = shared_from_this();
  // A copy, because OverriderRequests may replace units_ while the loop is suspended.
  const auto units = units_;
  for (const auto& unit : units) {
    ++current_;
    AdPtr ad = co_await RequestOne(unit);
    // A loaded ad wins even if the bound moved or the group was cancelled during the wait.
    if (ad) {
      DispatchLoadResult(std::move(ad));
      co_return;
    }
    // Checked after the wait because CancelWithSequence may have changed target_ meanwhile. With
    // target 2, a failure of unit 0 goes on to unit 1 (1 < 2), and a failure of unit 1 ends the
    // group (2 < 2 is false). A negative target means no bound.
    if ((current_ + 1 < target_ || target_ < 0) && !IsCanceled()) continue;
    DispatchFailedResult(MediationError::ByCancelRequested);
    co_return;
  }
  // Reached when the last unit failed without meeting the bound or a cancellation.
  DispatchFailedResult(EndError());
}

// Lowers the bound of the waterfall. A negative target, such as the -1 of FindTargetPosition, is
// ignored, and so is one that isn't below the present bound. With unit 2 running, target 1 stops
// the group at once; with unit 0 running, target 2 leaves it running and still allows unit 1.
void SerialRequest::CancelWithSequence(int32_t target) {
  if (target < 0 || IsCanceled() || IsFinished()) return;
  if (target_ >= 0 && target >= target_) return;
  target_ = target;
  if (current_ >= target) Stop();
}

engine::Task<> ParallaxRequest::StartGroupRequest() {
  auto keep = shared_from_this();
  auto results = std::make_shared<std::vector<AdPtr>>();
  // Starts at the full count rather than growing with each start; otherwise a first request that
  // completes early would bring it to zero and end the wait before the others have started.
  auto remaining = std::make_shared<size_t>(units_.size());
  engine::Completion<> all;
  // Keeps every request alive until all have completed. The handlers hold only weak pointers, so a
  // released request would have its load ignored.
  std::vector<std::shared_ptr<BaseRequest>> requests;
  const auto units = units_;
  for (const auto& unit : units) {
    auto request = ToRequest(unit);
    requests.push_back(request);
    std::weak_ptr<BaseRequest> weak = request;
    request->OnAdLoadedEvent().Add(engine::Owner(lifetime_), [results, weak](AdPtr ad) {
      auto r = weak.lock();
      if (r && !r->IsFinished() && ad) results->push_back(ad);
    });
    request->OnCompletedEvent().Add(engine::Owner(lifetime_), [remaining, all]() mutable {
      if (--*remaining == 0) all.Set();
    });
    // Waits before the first unit too, so no request starts in the same step as the group.
    co_await TaskIntervalConfiguration::Interval4ParallaxRequest();
    request->Start();
  }
  co_await all;
  // Ads that loaded are used even when the group was cancelled; the error is chosen only when
  // there are none.
  if (results->empty()) {
    DispatchFailedResult(EndError());
  } else {
    DispatchLoadResult(AdFinder::FindBestAd(*results));
  }
}

// --- ordering -------------------------------------------------------------------------------------------------

namespace {
using Key = std::pair<Platform, std::string>;
// Units and ads are compared by these keys. The platform is part of the key, so equal ids on two
// networks stay distinct.
Key KeyOf(const PlatformMedium& m) { return {m.GetPlatform(), m.placement_id}; }
Key KeyOf(const AdPtr& ad) { return {ad->AdParam()->GetPlatform(), ad->AdParam()->SdkUnitId()}; }
}  // namespace

AdValueProvider GroupCore::DefaultAdValueProvider() {
  return [](const PlatformMedium& m) { return static_cast<double>(m.extra_data.ecpm); };
}

// The provider holds the target pointer, so the ad lives at least as long as the provider. Without
// a target it acts like the default one.
AdValueProvider GroupCore::AdValueProviderWithTarget(const AdPtr& target) {
  return [target](const PlatformMedium& m) {
    if (target && KeyOf(m) == KeyOf(target)) return target->GetValue();
    return static_cast<double>(m.extra_data.ecpm);
  };
}

// Sorts the valued units alone, then puts the others back at their configured positions. Values 1,
// 0, 5 for A, B, C sort to C, A; B returns to position 1, which gives C, B, A.
std::vector<PlatformMedium> GroupCore::SortByPriority(const std::vector<PlatformMedium>& mediums,
                                                      const AdValueProvider& provider) {
  std::vector<Key> keys;
  for (const auto& m : mediums) keys.push_back(KeyOf(m));
  std::vector<std::pair<double, size_t>> order;  // (value, configured position) of the valued units
  std::vector<PlatformMedium> unvalued;
  for (size_t i = 0; i < mediums.size(); ++i) {
    const double value = provider(mediums[i]);
    if (value <= 0) {
      unvalued.push_back(mediums[i]);
    } else {
      order.emplace_back(value, i);
    }
  }
  // Highest first; equal values keep their configured order.
  std::sort(order.begin(), order.end(),
            [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
  std::vector<PlatformMedium> valued;
  for (const auto& [value, i] : order) valued.push_back(mediums[i]);
  // Goes in configured order, so each insertion finds the earlier slots already filled and lands
  // on its own. A repeated key takes the slot of its first appearance.
  for (const auto& m : unvalued) {
    const auto at = static_cast<size_t>(std::find(keys.begin(), keys.end(), KeyOf(m)) - keys.begin());
    valued.insert(valued.begin() + static_cast<std::ptrdiff_t>(std::min(at, valued.size())), m);
  }
  return valued;
}

std::vector<PlatformMedium> GroupCore::SortByPriority4Serial(const std::vector<PlatformMedium>& mediums) {
  return SortByPriority(mediums, DefaultAdValueProvider());
}

// The target's unit is kept even when it belongs to another group, so that an ad loaded elsewhere
// can be ranked against this one. Units of the group that are not among the mediums do not appear.
std::vector<std::pair<Platform, std::string>> GroupCore::SortByPriority(const std::vector<PlatformMedium>& mediums,
                                                                        const IGroupRequest& group,
                                                                        const AdPtr& target) {
  std::vector<Key> members;
  for (const auto& unit : group.GetRequests()) members.push_back({unit->GetPlatform(), unit->SdkUnitId()});
  std::vector<PlatformMedium> kept;
  for (const auto& m : mediums) {
    const Key key = KeyOf(m);
    if (std::find(members.begin(), members.end(), key) != members.end() || (target && key == KeyOf(target)))
      kept.push_back(m);
  }
  std::vector<Key> out;
  for (const auto& m : SortByPriority(kept, AdValueProviderWithTarget(target))) out.push_back(KeyOf(m));
  return out;
}

// Counts from 0 for the best unit. With group units at 9, 5 and 2 and a target from another group
// worth 6, the order is 9, 6, 5, 2 and the result is 1. A target whose unit is not configured
// gives -1.
int32_t GroupCore::FindTargetPosition(const std::vector<PlatformMedium>& mediums, const IGroupRequest& group,
                                      const AdPtr& target) {
  if (!target) return -1;
  const auto keys = SortByPriority(mediums, group, target);
  auto it = std::find(keys.begin(), keys.end(), KeyOf(target));
  return it == keys.end() ? -1 : static_cast<int32_t>(it - keys.begin());
}

// With configured values 10, 6 and 2 and the last unit's ad worth 8, the order is 10, 8, 6: the
// upper neighbour has 10 and the lower 6. At either end, or when the target is not found, that
// side keeps no id and -1.
GroupCore::FbValueScope GroupCore::FindFbValueScope(const std::vector<PlatformMedium>& mediums, const AdPtr& target) {
  FbValueScope scope;
  if (mediums.empty() || !target) return scope;
  const auto sorted = SortByPriority(mediums, AdValueProviderWithTarget(target));
  auto it =
      std::find_if(sorted.begin(), sorted.end(), [&](const PlatformMedium& m) { return KeyOf(m) == KeyOf(target); });
  if (it == sorted.end()) return scope;
  const auto index = static_cast<size_t>(it - sorted.begin());
  if (index > 0) {
    scope.upperUnitId = sorted[index - 1].placement_id;
    scope.upperValue = sorted[index - 1].extra_data.ecpm;
  }
  if (index + 1 < sorted.size()) {
    scope.lowerUnitId = sorted[index + 1].placement_id;
    scope.lowerValue = sorted[index + 1].extra_data.ecpm;
  }
  return scope;
}

// --- generators -----------------------------------------------------------------------------------------------

AbsGroupRequestGenerator::AbsGroupRequestGenerator(const LogicPtr& controllerLogic, CancelTokenPtr cancelToken)
    : controllerLogic_(controllerLogic),
      ReqParam(controllerLogic ? controllerLogic->ReqParam() : nullptr),
      cancelToken_(std::move(cancelToken)) {}

std::vector<PlatformMedium> AbsGroupRequestGenerator::FindMatchedPlatformMediums(
    const std::vector<PlatformMedium>& mediums) {
  std::vector<PlatformMedium> matched;
  for (const auto& m : mediums)
    if (IsMatched(m)) matched.push_back(m);
  return matched;
}

std::shared_ptr<BasicGroupRequest> AbsGroupRequestGenerator::CreateGroupRequest(
    const std::vector<PlatformMedium>& mediums) {
  // Without a logic at construction there are no parameters, and no group is made. Callers must
  // handle a null result here as well as for an empty list.
  if (!ReqParam) return nullptr;
  auto units = PlatformMediums2AdParameters(*ReqParam, mediums);
  if (units.empty()) return nullptr;
  return CreateGroup(std::move(units));
}

std::vector<AdParamPtr> AbsGroupRequestGenerator::PlatformMediums2AdParameters(
    const RequestParameter& reqParam, const std::vector<PlatformMedium>& mediums) {
  auto& facade = HalyardMediation::Instance();
  std::vector<AdParamPtr> units;
  for (const auto& m : mediums) {
    // A medium without a client still becomes a unit with its configured id, so the result matches
    // the input in length and order.
    auto client = facade.GetPlatformClient(m.GetPlatform());
    std::string unitId = m.placement_id;
    // A client that has no test id for this unit gives an empty id, not the configured one.
    if (facade.TestModeOrNot() && client) unitId = client->GetTestUnitId(reqParam.Style, m.placement_id).value_or("");
    units.push_back(std::make_shared<AdParameter>(client, std::move(unitId), m));
  }
  return units;
}

namespace {
bool OfPlatforms(const PlatformMedium& m, std::initializer_list<Platform> platforms) {
  return std::find(platforms.begin(), platforms.end(), m.GetPlatform()) != platforms.end();
}
// Serves the group types that take logic, units and token; CsRequest is made through its own
// Create because it also needs a platform.
template <class T>
std::shared_ptr<BasicGroupRequest> Make(const LogicPtr& logic, std::vector<AdParamPtr> units,
                                        const CancelTokenPtr& token) {
  return std::make_shared<T>(logic, std::move(units), token);
}
}  // namespace

std::shared_ptr<BasicGroupRequest> SerialGroupRequestGenerator::CreateGroupRequest(
    const std::vector<PlatformMedium>& mediums) {
  // Sorted before the conversion, since the waterfall requests units in the order it receives
  // them. The base call still makes the null and empty checks.
  return AbsGroupRequestGenerator::CreateGroupRequest(GroupCore::SortByPriority4Serial(mediums));
}
std::shared_ptr<BasicGroupRequest> SerialGroupRequestGenerator::CreateGroup(std::vector<AdParamPtr> units) {
  return Make<SerialRequest>(ControllerLogic(), std::move(units), CancelTokenOf());
}

namespace {
// The default rule, made once and shared by every parallel generator.
const GroupMatchRule& FacebookRule() {
  static const GroupMatchRule rule = [](const PlatformMedium& m) { return m.GetPlatform() == Platform::Facebook; };
  return rule;
}
}  // namespace

ParallelGroupRequestGenerator::ParallelGroupRequestGenerator(const LogicPtr& controllerLogic,
                                                             CancelTokenPtr cancelToken)
    : AbsGroupRequestGenerator(controllerLogic, std::move(cancelToken)), groupMatchRule_(FacebookRule()) {}
// An empty rule restores the default, so groupMatchRule_ can be called at any time; calling an
// empty std::function would throw.
void ParallelGroupRequestGenerator::SetGroupMatchRule(GroupMatchRule rule) {
  if (rule)
    groupMatchRule_ = std::move(rule);
  else
    groupMatchRule_ = FacebookRule();
}
std::shared_ptr<BasicGroupRequest> ParallelGroupRequestGenerator::CreateGroup(std::vector<AdParamPtr> units) {
  return Make<ParallaxRequest>(ControllerLogic(), std::move(units), CancelTokenOf());
}

bool MaxCsGroupRequestGenerator::IsMatched(const PlatformMedium& m) { return OfPlatforms(m, {Platform::Applovin}); }
std::shared_ptr<BasicGroupRequest> MaxCsGroupRequestGenerator::CreateGroup(std::vector<AdParamPtr> units) {
  return Make<MaxCsRequest>(ControllerLogic(), std::move(units), CancelTokenOf());
}

bool CsMaxV5GroupRequestGenerator::IsMatched(const PlatformMedium& m) { return OfPlatforms(m, {Platform::Applovin}); }
std::shared_ptr<BasicGroupRequest> CsMaxV5GroupRequestGenerator::CreateGroup(std::vector<AdParamPtr> units) {
  return Make<CsMaxV5Request>(ControllerLogic(), std::move(units), CancelTokenOf());
}

// Matching is inherited from the V5 generator, so a change to that rule changes the V7 groups too.
std::shared_ptr<BasicGroupRequest> CsMaxV7GroupRequestGenerator::CreateGroup(std::vector<AdParamPtr> units) {
  return Make<CsMaxV7Request>(ControllerLogic(), std::move(units), CancelTokenOf());
}

// Adx is left out here and matched by CsV10AdxGroupRequestGenerator, so the two V10 generators
// share no unit.
bool CsV10GroupRequestGenerator::IsMatched(const PlatformMedium& m) {
  return OfPlatforms(m, {Platform::Admob, Platform::Facebook, Platform::Applovin});
}
std::shared_ptr<BasicGroupRequest> CsV10GroupRequestGenerator::CreateGroup(std::vector<AdParamPtr> units) {
  return CsRequest::Create(ControllerLogic(), std::move(units), Platform::Admob, CancelTokenOf());
}

bool CsV10AdxGroupRequestGenerator::IsMatched(const PlatformMedium& m) { return OfPlatforms(m, {Platform::Adx}); }
std::shared_ptr<BasicGroupRequest> CsV10AdxGroupRequestGenerator::CreateGroup(std::vector<AdParamPtr> units) {
  return Make<ParallaxRequest>(ControllerLogic(), std::move(units), CancelTokenOf());
}

}  // namespace mediation
