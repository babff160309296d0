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

using Generators = std::vector<GroupRequestGenerator>;
using G = GroupRequestGenerator;

const std::vector<LogicKind>& LogicKinds() {
  static const std::vector<LogicKind> kinds{
      {ConcurrentMode::BiddingNonBidding, "BnbLogic",
       [](const LogicPtr& l, const CancelTokenPtr& t) { return Generators{G::Parallel(l, t), G::Serial(l, t)}; },
       false},
      {ConcurrentMode::CsMax, "BnbCsLogic",
       [](const LogicPtr& l, const CancelTokenPtr& t) {
         return Generators{G::MaxCs(l, t), G::Parallel(l, t), G::Serial(l, t)};
       },
       false},
      {ConcurrentMode::CsMaxV5, "CsMaxV5Logic",
       [](const LogicPtr& l, const CancelTokenPtr& t) {
         return Generators{G::CsMaxV5(l, t), G::Parallel(l, t), G::Serial(l, t)};
       },
       false},
      {ConcurrentMode::CsMaxV7, "CsMaxV7Logic",
       [](const LogicPtr& l, const CancelTokenPtr& t) {
         return Generators{G::CsMaxV7(l, t), G::Parallel(l, t), G::Serial(l, t)};
       },
       false},
      {ConcurrentMode::CsV10, "CsV10Logic",
       [](const LogicPtr& l, const CancelTokenPtr& t) {
         return Generators{G::CsV10(l, t), G::CsV10Adx(l, t), G::Serial(l, t)};
       },
       true},
      {ConcurrentMode::CsV11, "CsV11Logic",
       [](const LogicPtr& l, const CancelTokenPtr& t) {
         return Generators{G::CsV10(l, t), G::CsV10Adx(l, t), G::Serial(l, t)};
       },
       true},
      {ConcurrentMode::Parallel, "ParallelLogic",
       [](const LogicPtr& l, const CancelTokenPtr& t) {
         return Generators{G::Parallel(l, t, [](const PlatformMedium&) { return true; })};
       },
       false},
  };
  return kinds;
}

const LogicKind* FindLogicKind(ConcurrentMode mode) {
  for (const auto& kind : LogicKinds())
    if (kind.mode == mode) return &kind;
  return nullptr;
}

const LogicKind& BnbLogicKind() { return *FindLogicKind(ConcurrentMode::BiddingNonBidding); }

LogicPtr MakeLogic(const LogicKind& kind, RequestParamPtr parameter, TransformerPtr transformer) {
  return std::make_shared<BaseLogic>(kind, std::move(parameter), std::move(transformer));
}

LogicPtr LogicProducer::ProductLogic(const RequestParamPtr& parameter, const TransformerPtr& transformer) {
  if (parameter->Controller.concurrent != Number(kind_.mode)) return nullptr;
  return MakeLogic(kind_, parameter, transformer);
}

// --- extensions -----------------------------------------------------------------------------------------------

LogicExt::LogicExt(const std::shared_ptr<BaseLogic>& logic) {
  if (FunctionSwitch::IsBiddingWinRateOptimizationOn(*logic))
    impls_.push_back(BiddingWinRateOptimization::Create(*logic));
}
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

BaseLogic::BaseLogic(const LogicKind& kind, RequestParamPtr parameter, TransformerPtr transformer)
    : kind_(kind),
      cancellation_(CancelToken::Create()),
      reqParam_(std::move(parameter)),
      transformer_(std::move(transformer)),
      adsLog_(std::make_shared<AdsLogEventHandler>(reqParam_)) {}

BaseLogic::~BaseLogic() = default;

void BaseLogic::Start() {
  CheckMainThread();
  if (started_) return;
  started_ = true;
  engine::Start(engine::Owner(MediationBehavior::Instance()), Run(shared_from_this()));
}

void BaseLogic::Stop() {
  CheckMainThread();
  if (!cancellation_->IsCancellationRequested()) cancellation_->Cancel();
}

engine::Task<> BaseLogic::Run(std::shared_ptr<BaseLogic> self) {
  try {
    co_await self->RunLoad();
  } catch (...) {
    ReportCallbackError(std::current_exception(), "controller logic");
  }
  // A load ends in exactly one result, whatever happened inside it.
  if (!self->reported_) {
    self->reported_ = true;
    self->onResult_.Invoke(SessionResult::WithFailed(MediationError::ByAllPlatformFailed, self->reqParam_));
  }
}

std::vector<std::shared_ptr<BasicGroupRequest>> BaseLogic::GenerateGroupRequestList(const Generators& generators) {
  std::vector<std::shared_ptr<BasicGroupRequest>> groups;
  const auto& configured = reqParam_->Controller.ad;
  if (configured.empty()) return groups;
  auto& facade = HalyardMediation::Instance();
  std::vector<PlatformMedium> remaining;
  for (const auto& m : configured)
    if (facade.Valid(m.GetPlatform())) remaining.push_back(m);
  for (const auto& generator : generators) {
    const auto matched = generator.FindMatchedPlatformMediums(remaining);
    auto group = generator.CreateGroupRequest(matched);
    if (!group || group->Count() <= 0) continue;
    AfterGroupRequestCreated(group);
    groups.push_back(group);
    for (const auto& m : matched) {
      auto it = std::find(remaining.begin(), remaining.end(), m);
      if (it != remaining.end()) remaining.erase(it);
    }
  }
  return groups;
}

void BaseLogic::BeforeGroupRequestListCreated() {
  if (!kind_.csV10Hooks) return;
  auto& controller = reqParam_->Controller;
  if (reqParam_->GlobalConfig.GetAdxSwitch() != AdxSwitch::ON || controller.ad.empty()) return;
  std::vector<PlatformMedium> copies;
  for (const auto& m : controller.ad)
    if (m.GetPlatform() == Platform::Admob) copies.push_back(m.Clone2Adx());
  if (copies.empty()) return;
  auto all = controller.ad;
  all.insert(all.end(), copies.begin(), copies.end());
  controller = controller.OverrideMediums(std::move(all));
}

void BaseLogic::AfterGroupRequestCreated(const std::shared_ptr<BasicGroupRequest>& group) {
  if (!kind_.csV10Hooks) return;
  if (auto cs = std::dynamic_pointer_cast<CsRequest>(group)) adsLog_->SetCsConf(cs->GetCsConf());
}

engine::Task<> BaseLogic::RunLoad() {
  CheckMainThread();
  auto self = shared_from_this();
  BeforeGroupRequestListCreated();
  groups_ = GenerateGroupRequestList(kind_.generators(self, cancellation_));
  adParameters_.clear();
  for (const auto& group : groups_)
    for (const auto& unit : group->GetRequests()) adParameters_.push_back(unit);

  const bool hasApplovin = std::any_of(adParameters_.begin(), adParameters_.end(),
                                       [](const AdParamPtr& u) { return u->GetPlatform() == Platform::Applovin; });
  if (Utils::IsCsV10Plus(reqParam_->Controller.Concurrent()) && hasApplovin) {
    // A failed query must not end the load: the floor is then 0.
    double floor = 0;
    try {
      floor = co_await DataLayer::GetInstance().FindHighestValueAdFillRecordFromRecent20Async(reqParam_->Style);
    } catch (...) {
      ReportCallbackError(std::current_exception(), "floor price");
      floor = 0;
    }
    reqParam_->FloorPrice = std::max(0.0, floor);
  }

  logicExt_ = std::make_shared<LogicExt>(self);
  AdCacheHolder::GetInstance(reqParam_->Style).NotifyBeforeGroupRequestListStart(*reqParam_, &adParameters_);
  adsLog_->BeforeGroupRequestListStart(groups_);

  auto results = std::make_shared<std::vector<GroupResult>>(
      groups_.size(), GroupResult::WithFailed(MediationError::ByAllPlatformFailed));
  auto remaining = std::make_shared<size_t>(groups_.size());
  engine::Completion<> all;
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
      TryCheckSequence(ad);
    });
    group->OnSingleFailToLoadEvent().Add(owner,
                                         [this](RequestPtr r, ErrorPtr e) { logicExt_->OnSingleAdFailToLoad(r, e); });
    group->OnResultEvent().Add(owner, [results, remaining, all, i](GroupResult result) mutable {
      (*results)[i] = std::move(result);
      if (--*remaining == 0) all.Set();
    });
  }
  for (const auto& group : std::vector(groups_)) group->Start();
  if (!groups_.empty()) co_await all;

  AdPtr winner = AdFinder::FindBestAd(*results);
  reported_ = true;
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
  for (const auto& group : std::vector(groups_)) {
    auto serial = std::dynamic_pointer_cast<SerialRequest>(group);
    if (!serial || serial->Count() <= 0 || serial->IsFinished()) continue;
    serial->CancelWithSequence(GroupCore::FindTargetPosition(reqParam_->Controller.ad, *serial, ad));
  }
}

}  // namespace mediation
