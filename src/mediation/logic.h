// Controller logics: one load for one placement. A logic turns the placement's units into groups by an ordered
// list of generators, starts them all, collects one result a group and reports one SessionResult with the best
// ad. Which logic runs follows the controller's strategy through the producers' table; CS V10 and V11 add hooks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "mediation/core.h"
#include "mediation/group.h"
#include "mediation/results.h"

namespace mediation {

class AdsLogEventHandler;

class IControllerLogic {
 public:
  virtual ~IControllerLogic() = default;
  virtual const RequestParamPtr& ReqParam() const = 0;
  virtual const TransformerPtr& ReqTransformer() const = 0;
  virtual Action<AdPtr>& OnSingleLoadedEvent() = 0;
  virtual Action<SessionResult>& OnResultEvent() = 0;  // once
  virtual void Start() = 0;
  virtual void Stop() = 0;
};

class ILogicProducer {
 public:
  virtual ~ILogicProducer() = default;
  virtual LogicPtr ProductLogic(const RequestParamPtr& parameter, const TransformerPtr& transformer) = 0;
};

// What a load's extensions hear of its single requests.
class ILogicExt {
 public:
  virtual ~ILogicExt() = default;
  virtual void OnSingleAdRequest(const RequestPtr& request) = 0;
  virtual void OnSingleAdBiddingSuccess(const AdPtr& ad) = 0;
  virtual void OnSingleAdBiddingFailure(const RequestPtr& request, const ErrorPtr& error) = 0;
  virtual void OnSingleAdLoaded(const AdPtr& ad) = 0;
  virtual void OnSingleAdFailToLoad(const RequestPtr& request, const ErrorPtr& error) = 0;
};

class BaseLogic;

// The extensions of one run, called in order; the win-rate optimisation joins for CS V10 and V11 loads with a
// Facebook unit.
class LogicExt final : public ILogicExt {
 public:
  explicit LogicExt(const std::shared_ptr<BaseLogic>& logic);
  void OnSingleAdRequest(const RequestPtr& request) override;
  void OnSingleAdBiddingSuccess(const AdPtr& ad) override;
  void OnSingleAdBiddingFailure(const RequestPtr& request, const ErrorPtr& error) override;
  void OnSingleAdLoaded(const AdPtr& ad) override;
  void OnSingleAdFailToLoad(const RequestPtr& request, const ErrorPtr& error) override;
  size_t Size() const { return impls_.size(); }

 private:
  std::vector<std::shared_ptr<ILogicExt>> impls_;
};

// One strategy: its generators in order and whether the CS V10 hooks apply.
struct LogicKind {
  ConcurrentMode mode;
  std::string_view name;
  std::vector<GroupRequestGenerator> (*generators)(const LogicPtr& logic, const CancelTokenPtr& token);
  bool csV10Hooks;
};

// The producers' table, in the order the facade asks them; none for a mode that no row serves.
const std::vector<LogicKind>& LogicKinds();
const LogicKind* FindLogicKind(ConcurrentMode mode);
const LogicKind& BnbLogicKind();

class BaseLogic : public IControllerLogic, public std::enable_shared_from_this<BaseLogic> {
 public:
  BaseLogic(const LogicKind& kind, RequestParamPtr parameter, TransformerPtr transformer);
  ~BaseLogic() override;

  const RequestParamPtr& ReqParam() const override { return reqParam_; }
  const TransformerPtr& ReqTransformer() const override { return transformer_; }
  Action<RequestPtr>& OnSingleRequestEvent() { return onSingleRequest_; }
  Action<AdPtr>& OnSingleLoadedEvent() override { return onSingleLoaded_; }
  Action<SessionResult>& OnResultEvent() override { return onResult_; }

  // Main thread only; runs the load as a routine of the mediation's host.
  void Start() override;
  void Stop() override;

  const LogicKind& Kind() const { return kind_; }
  const CancelTokenPtr& Cancellation() const { return cancellation_; }
  const std::vector<std::shared_ptr<BasicGroupRequest>>& GetGroupRequestList() const { return groups_; }
  const std::vector<AdParamPtr>& GetAdParameterList() const { return adParameters_; }
  const std::shared_ptr<LogicExt>& GetLogicExt() const { return logicExt_; }

  // The logic's groups from its generators: each unit joins the first generator that matches it.
  std::vector<std::shared_ptr<BasicGroupRequest>> GenerateGroupRequestList(
      const std::vector<GroupRequestGenerator>& generators);

 private:
  // The CS V10 and V11 hooks: ADX copies of the Admob units when the switch is on; the CS group's configuration
  // to the ads log.
  void BeforeGroupRequestListCreated();
  void AfterGroupRequestCreated(const std::shared_ptr<BasicGroupRequest>& group);

  static engine::Task<> Run(std::shared_ptr<BaseLogic> self);
  engine::Task<> RunLoad();
  void TryCheckSequence(const AdPtr& ad);

  const LogicKind& kind_;
  CancelTokenPtr cancellation_;
  RequestParamPtr reqParam_;
  TransformerPtr transformer_;
  Action<RequestPtr> onSingleRequest_;
  Action<AdPtr> onSingleLoaded_;
  Action<SessionResult> onResult_;
  std::vector<std::shared_ptr<BasicGroupRequest>> groups_;
  std::vector<AdParamPtr> adParameters_;
  std::shared_ptr<LogicExt> logicExt_;
  std::shared_ptr<AdsLogEventHandler> adsLog_;
  bool started_ = false;
  bool reported_ = false;
  engine::Lifetime lifetime_;
};

LogicPtr MakeLogic(const LogicKind& kind, RequestParamPtr parameter, TransformerPtr transformer);

// Produces the logic of one strategy for a controller of that strategy.
class LogicProducer final : public ILogicProducer {
 public:
  explicit LogicProducer(const LogicKind& kind) : kind_(kind) {}
  LogicPtr ProductLogic(const RequestParamPtr& parameter, const TransformerPtr& transformer) override;

 private:
  const LogicKind& kind_;
};

}  // namespace mediation
