// Controller logics: the strategies' table, the group list, the load's run and the waterfall trimming.
#include "mediation/logic.h"

#include <algorithm>

#include "mediation/ad_cache.h"
#include "mediation/cs.h"
#include "mediation/fill_records.h"
#include "mediation/halyard_mediation.h"
#include "mediation/log.h"
#include "mediation/networks/ad_objects.h"
#include "mediation/networks/ads_log.h"
#include "mediation/threading.h"
#include "mediation/utils.h"
#include "mediation/win_rate.h"

namespace mediation {

using Generators = std::vector<GeneratorPtr>;

// Order decides ownership, because GenerateGroupRequestList offers each generator only what the
// earlier ones left. The serial generator comes last to collect the rest; placed first, it could
// take units meant for the parallel group.
Generators BnbLogic::ProvideGroupRequestGenerators() {
  // Self relies on shared_from_this, so a logic must already be held by a shared_ptr when its
  // generators are made.
  auto self = Self();
  return {std::make_shared<ParallelGroupRequestGenerator>(self, Cancellation()),
          std::make_shared<SerialGroupRequestGenerator>(self, Cancellation())};
}

// The CS generator goes first so that it claims its units before the parallel and serial ones see
// them. The V5 and V7 logics below differ only in which generator fills this place.
Generators BnbCsLogic::ProvideGroupRequestGenerators() {
  auto self = Self();
  return {std::make_shared<MaxCsGroupRequestGenerator>(self, Cancellation()),
          std::make_shared<ParallelGroupRequestGenerator>(self, Cancellation()),
          std::make_shared<SerialGroupRequestGenerator>(self, Cancellation())};
}

Generators CsMaxV5Logic::ProvideGroupRequestGenerators() {
  auto self = Self();
  return {std::make_shared<CsMaxV5GroupRequestGenerator>(self, Cancellation()),
          std::make_shared<ParallelGroupRequestGenerator>(self, Cancellation()),
          std::make_shared<SerialGroupRequestGenerator>(self, Cancellation())};
}

Generators CsMaxV7Logic::ProvideGroupRequestGenerators() {
  auto self = Self();
  return {std::make_shared<CsMaxV7GroupRequestGenerator>(self, Cancellation()),
          std::make_shared<ParallelGroupRequestGenerator>(self, Cancellation()),
          std::make_shared<SerialGroupRequestGenerator>(self, Cancellation())};
}

Generators CsV10Logic::ProvideGroupRequestGenerators() {
  auto self = Self();
  // ADX copies are offered to their own group before the waterfall, which would otherwise be the
  // next to see them.
  return {std::make_shared<CsV10GroupRequestGenerator>(self, Cancellation()),
          std::make_shared<CsV10AdxGroupRequestGenerator>(self, Cancellation()),
          std::make_shared<SerialGroupRequestGenerator>(self, Cancellation())};
}

Generators ParallelLogic::ProvideGroupRequestGenerators() {
  auto parallel = std::make_shared<ParallelGroupRequestGenerator>(Self(), Cancellation());
  // Replaces the generator's own match rule with one that accepts every unit, so no second
  // generator is needed for leftovers.
  parallel->SetGroupMatchRule([](const PlatformMedium&) { return true; });
  return {parallel};
}

// --- extensions -----------------------------------------------------------------------------------------------

LogicExt::LogicExt(const std::shared_ptr<BaseLogic>& logic) {
  // When the switch is off the list stays empty and each forwarding method below is a loop over
  // nothing.
  if (FunctionSwitch::IsBiddingWinRateOptimizationOn(*logic))
    impls_.push_back(BiddingWinRateOptimization::Create(*logic));
}
// Extensions run in the order they were added, and an exception from one keeps the event from
// those after it.
void LogicExt::OnSingleAdRequest(const RequestPtr& request) {
  for (auto& e : impls_) e->OnSingleAdRequest(request);
}
void LogicExt::OnSingleAdBiddingSuccess(const AdPtr& ad) {
  for (auto& e : impls_) e->OnSingleAdBiddingSuccess(ad);
}
void LogicExt::OnSingleAdBiddingFailure(const RequestPtr& request, const ErrorPtr& error) {
  for (auto& e : impls_) e->OnSingleAdBiddingFailure(request, error);
}
void LogicExt::OnSingleAdLoaded(const AdPtr& ad) {
  for (auto& e : impls_) e->OnSingleAdLoaded(ad);
}
void LogicExt::OnSingleAdFailToLoad(const RequestPtr& request, const ErrorPtr& error) {
  for (auto& e : impls_) e->OnSingleAdFailToLoad(request, error);
}

// --- the logic ------------------------------------------------------------------------------------------------

AbsControllerLogic::AbsControllerLogic(RequestParamPtr parameter, TransformerPtr transformer)
    : cancellation_(CancelToken::Create()), reqParam_(std::move(parameter)), transformer_(std::move(transformer)) {}

// The log handler is built from reqParam_, since `parameter` has by then been moved into the base
// and is empty.
BaseLogic::BaseLogic(RequestParamPtr parameter, TransformerPtr transformer)
    : AbsControllerLogic(std::move(parameter), std::move(transformer)),
      adsLog_(std::make_shared<AdsLogEventHandler>(reqParam_)) {}

BaseLogic::~BaseLogic() = default;

void BaseLogic::Start() {
  CheckMainThread();
  // Later calls are ignored and started_ is never reset: one logic object gives one load and one
  // result.
  if (started_) return;
  started_ = true;
  engine::Start(engine::Owner(MediationBehavior::Instance()), Run(shared_from_this()));
}

// Only signals the token; it reports nothing itself. The result still comes from the run once
// every group has answered. A repeated call does nothing.
void BaseLogic::Stop() {
  CheckMainThread();
  if (!cancellation_->IsCancellationRequested()) cancellation_->Cancel();
}

// Static, with the shared_ptr as a by-value parameter: the coroutine frame holds it, so the logic
// lives until the load ends even if its creator lets go.
engine::Task<> BaseLogic::Run(std::shared_ptr<BaseLogic> self) {
  try {
    co_await self->RunLoad();
  } catch (...) {
    ReportCallbackError(std::current_exception(), "controller logic");
  }
  // A load ends in exactly one result, whatever happened inside it.
  if (!self->reported_) {
    // Raised before the listeners are called, here and in RunLoad. If a listener throws during
    // RunLoad's report, the flag is already set and no second result follows.
    self->reported_ = true;
    self->onResult_.Invoke(SessionResult::WithFailed(MediationError::ByAllPlatformFailed, self->reqParam_));
  }
}

std::vector<std::shared_ptr<BasicGroupRequest>> BaseLogic::GenerateGroupRequestList(const Generators& generators) {
  std::vector<std::shared_ptr<BasicGroupRequest>> groups;
  const auto& configured = reqParam_->Controller.ad;
  // No units means no groups, which RunLoad reports as ByEmptyAdConfig. The same happens when
  // every unit's platform is refused below.
  if (configured.empty()) return groups;
  auto& facade = HalyardMediation::Instance();
  std::vector<PlatformMedium> remaining;
  for (const auto& m : configured)
    if (facade.Valid(m.GetPlatform())) remaining.push_back(m);
  for (const auto& generator : generators) {
    // For units F, A1, A2 and a first generator that matches only F, the first group takes F and
    // the second generator is offered A1 and A2.
    const auto matched = generator->FindMatchedPlatformMediums(remaining);
    auto group = generator->CreateGroupRequest(matched);
    // A missing or empty group leaves its matched units in `remaining`, so a later generator can
    // still take them.
    if (!group || group->Count() <= 0) continue;
    AfterGroupRequestCreated(group);
    groups.push_back(group);
    for (const auto& m : matched) {
      auto it = std::find(remaining.begin(), remaining.end(), m);
      // Removes one equal entry for each matched unit, so a unit configured twice loses both
      // entries only if both were matched.
      if (it != remaining.end()) remaining.erase(it);
    }
  }
  return groups;
}

void CsV10Logic::BeforeGroupRequestListCreated() {
  auto& controller = reqParam_->Controller;
  // `controller` is a reference into the request parameters, so the list written back below is the
  // one that grouping and CheckSequence read later.
  if (reqParam_->GlobalConfig.GetAdxSwitch() != AdxSwitch::ON || controller.ad.empty()) return;
  // Copies are gathered apart and appended at the end, so the list is not changed while it is
  // walked: Admob A and Facebook F become A, F and an ADX copy of A.
  std::vector<PlatformMedium> copies;
  for (const auto& m : controller.ad)
    if (m.GetPlatform() == Platform::Admob) copies.push_back(m.Clone2Adx());
  if (copies.empty()) return;
  auto all = controller.ad;
  all.insert(all.end(), copies.begin(), copies.end());
  controller = controller.OverrideMediums(std::move(all));
}

void CsV10Logic::AfterGroupRequestCreated(const std::shared_ptr<BasicGroupRequest>& group) {
  // Groups of other kinds fail the cast and are passed over.
  if (auto cs = std::dynamic_pointer_cast<CsRequest>(group)) AdsLog()->SetCsConf(cs->GetCsConf());
}

engine::Task<> BaseLogic::RunLoad() {
  CheckMainThread();
  // Keeps the logic alive for this coroutine and is also what the extensions are built from.
  auto self = shared_from_this();
  BeforeGroupRequestListCreated();
  groups_ = GenerateGroupRequestList(ProvideGroupRequestGenerators());
  adParameters_.clear();
  for (const auto& group : groups_)
    for (const auto& unit : group->GetRequests()) adParameters_.push_back(unit);

  // Looks at the units that ended up in a group, so an AppLovin unit dropped on the way does not
  // cause the fill-record query.
  const bool hasApplovin = std::any_of(adParameters_.begin(), adParameters_.end(),
                                       [](const AdParamPtr& u) { return u->GetPlatform() == Platform::Applovin; });
  if (Utils::IsCsV10Plus(reqParam_->Controller.Concurrent()) && hasApplovin) {
    // A failed query must not end the load: the floor is then 0.
    double floor = 0;
    try {
      floor = co_await DataLayer::GetInstance().FindHighestValueAdFillRecordFromRecent20Async(reqParam_->Style);
    } catch (const std::exception& e) {
      FunctionLogUtil::LogMaxDynamicInfo("FloorPrice", e.what());
      floor = 0;
    }
    // Negative values are raised to 0, and the floor is set before any group starts.
    reqParam_->FloorPrice = std::max(0.0, floor);
  }

  // Must exist before the groups start, since the handlers below use logicExt_ without a null
  // test.
  logicExt_ = std::make_shared<LogicExt>(self);
  AdCacheHolder::GetInstance(reqParam_->Style).NotifyBeforeGroupRequestListStart(*reqParam_, &adParameters_);
  adsLog_->BeforeGroupRequestListStart(groups_);

  // Each group has its own slot, filled with a failure beforehand. The vector and the counter are
  // shared with the handlers, which keep them alive.
  auto results = std::make_shared<std::vector<GroupResult>>(
      groups_.size(), GroupResult::WithFailed(MediationError::ByAllPlatformFailed));
  auto remaining = std::make_shared<size_t>(groups_.size());
  engine::Completion<> all;
  // Ties the subscriptions to this logic's lifetime, as the handlers capture a raw `this`.
  const engine::Owner owner(lifetime_);
  for (size_t i = 0; i < groups_.size(); ++i) {
    auto& group = groups_[i];
    group->OnSingleRequestEvent().Add(owner, [this](RequestPtr r) {
      onSingleRequest_.Invoke(r);
      logicExt_->OnSingleAdRequest(r);
    });
    group->OnSingleBiddingSuccessEvent().Add(owner, [this](AdPtr ad) { logicExt_->OnSingleAdBiddingSuccess(ad); });
    group->OnSingleBiddingFailureEvent().Add(
        owner, [this](RequestPtr r, ErrorPtr e) { logicExt_->OnSingleAdBiddingFailure(r, e); });
    group->OnSingleLoadedEvent().Add(owner, [this](AdPtr ad) {
      onSingleLoaded_.Invoke(ad);
      logicExt_->OnSingleAdLoaded(ad);
      // Runs after the listeners and extensions have heard of the ad, and trims waterfalls that
      // are still loading.
      TryCheckSequence(ad);
    });
    group->OnSingleFailToLoadEvent().Add(owner,
                                         [this](RequestPtr r, ErrorPtr e) { logicExt_->OnSingleAdFailToLoad(r, e); });
    group->OnResultEvent().Add(owner, [results, remaining, all, i](GroupResult result) mutable {
      (*results)[i] = std::move(result);
      // Counts groups down, 3, 2, 1, 0 for three of them, and wakes the load at 0. It relies on
      // one result a group: a second one would stand in for a group still running.
      if (--*remaining == 0) all.Set();
    });
  }
  // All groups are subscribed before the first one starts, so none can report unheard. The loop
  // walks a copy, so it does not depend on groups_ staying unchanged while Start runs.
  for (const auto& group : std::vector(groups_)) group->Start();
  // With no groups nothing would ever set `all`, so the wait is skipped.
  if (!groups_.empty()) co_await all;

  // Chosen only after the last group has answered, so an early ad does not end the load.
  AdPtr winner = AdFinder::FindBestAd(*results);
  reported_ = true;
  // A winner comes before the stop check: a load that was stopped but still got an ad reports
  // success.
  if (winner) {
    onResult_.Invoke(SessionResult::WithSuccess(std::move(winner), reqParam_));
  } else if (groups_.empty()) {
    onResult_.Invoke(SessionResult::WithFailed(MediationError::ByEmptyAdConfig, reqParam_));
  } else if (cancellation_->IsCancellationRequested()) {
    onResult_.Invoke(SessionResult::WithFailed(MediationError::ByStopLoadInvalidated, reqParam_));
  } else {
    onResult_.Invoke(SessionResult::WithFailed(MediationError::ByAllPlatformFailed, reqParam_));
  }
}

void BaseLogic::TryCheckSequence(const AdPtr& ad) {
  for (const auto& group : std::vector(groups_))
    if (auto serial = std::dynamic_pointer_cast<SerialRequest>(group)) CheckSequence(*serial, ad);
}

void BaseLogic::CheckSequence(SerialRequest& serial, const AdPtr& ad) {
  // An empty or finished waterfall has nothing left to trim.
  if (serial.Count() <= 0 || serial.IsFinished()) return;
  // The position is worked out against the controller's full list, because the loaded ad may
  // belong to another group and not be in this waterfall at all.
  serial.CancelWithSequence(GroupCore::FindTargetPosition(reqParam_->Controller.ad, serial, ad));
}

}  // namespace mediation
