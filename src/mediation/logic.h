// Controller logics: one load for one placement. A logic turns the placement's units into groups by an ordered
// list of generators, starts them all, collects one result a group and reports one SessionResult with the best
// ad. Which logic runs follows the controller's strategy: one producer a strategy; CS V10 and V11 add hooks.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/task.h"
#include "mediation/core.h"
#include "mediation/group.h"
#include "mediation/results.h"

namespace mediation {

class AdsLogEventHandler;
class SerialRequest;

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

// A logic's own cancellation and what it loads with. Every generator and group of the logic is linked to the
// token; a logic made for one load is used once.
class AbsControllerLogic : public IControllerLogic {
 public:
  AbsControllerLogic(RequestParamPtr parameter, TransformerPtr transformer);
  const RequestParamPtr& ReqParam() const override { return reqParam_; }
  const TransformerPtr& ReqTransformer() const override { return transformer_; }
  const CancelTokenPtr& Cancellation() const { return cancellation_; }

 protected:
  CancelTokenPtr cancellation_;
  RequestParamPtr reqParam_;
  TransformerPtr transformer_;
};

class BaseLogic : public AbsControllerLogic, public std::enable_shared_from_this<BaseLogic> {
 public:
  BaseLogic(RequestParamPtr parameter, TransformerPtr transformer);
  ~BaseLogic() override;

  Action<RequestPtr>& OnSingleRequestEvent() { return onSingleRequest_; }
  Action<AdPtr>& OnSingleLoadedEvent() override { return onSingleLoaded_; }
  Action<SessionResult>& OnResultEvent() override { return onResult_; }

  // Main thread only; runs the load as a routine of the mediation's host.
  void Start() override;
  void Stop() override;

  const std::vector<std::shared_ptr<BasicGroupRequest>>& GetGroupRequestList() const { return groups_; }
  const std::vector<AdParamPtr>& GetAdParameterList() const { return adParameters_; }
  const std::shared_ptr<LogicExt>& GetLogicExt() const { return logicExt_; }

  // The logic's groups from its generators: each unit joins the first generator that matches it.
  std::vector<std::shared_ptr<BasicGroupRequest>> GenerateGroupRequestList(const std::vector<GeneratorPtr>& generators);

 protected:
  // The strategy's generators, in order.
  virtual std::vector<GeneratorPtr> ProvideGroupRequestGenerators() = 0;
  virtual void BeforeGroupRequestListCreated() {}
  virtual void AfterGroupRequestCreated(const std::shared_ptr<BasicGroupRequest>&) {}

  LogicPtr Self() { return shared_from_this(); }
  const std::shared_ptr<AdsLogEventHandler>& AdsLog() const { return adsLog_; }

 private:
  static engine::Task<> Run(std::shared_ptr<BaseLogic> self);
  engine::Task<> RunLoad();
  // Bounds every running waterfall below where the loaded ad ranks in it.
  void TryCheckSequence(const AdPtr& ad);
  void CheckSequence(SerialRequest& serial, const AdPtr& ad);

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

// Facebook units at once, the rest as a waterfall.
class BnbLogic : public BaseLogic {
 public:
  using BaseLogic::BaseLogic;

 protected:
  std::vector<GeneratorPtr> ProvideGroupRequestGenerators() override;
};

// AppLovin with one upward attempt, then as BnbLogic.
class BnbCsLogic final : public BaseLogic {
 public:
  using BaseLogic::BaseLogic;

 protected:
  std::vector<GeneratorPtr> ProvideGroupRequestGenerators() override;
};

class CsMaxV5Logic final : public BaseLogic {
 public:
  using BaseLogic::BaseLogic;

 protected:
  std::vector<GeneratorPtr> ProvideGroupRequestGenerators() override;
};

class CsMaxV7Logic final : public BaseLogic {
 public:
  using BaseLogic::BaseLogic;

 protected:
  std::vector<GeneratorPtr> ProvideGroupRequestGenerators() override;
};

// Admob, Facebook and AppLovin in one CS group, ADX copies of the Admob units beside it, a waterfall of the rest.
class CsV10Logic : public BaseLogic {
 public:
  using BaseLogic::BaseLogic;

 protected:
  std::vector<GeneratorPtr> ProvideGroupRequestGenerators() override;
  // With the ADX switch on, an ADX copy of every Admob unit joins the controller's list.
  void BeforeGroupRequestListCreated() override;
  // The CS group's configuration goes to the ads log.
  void AfterGroupRequestCreated(const std::shared_ptr<BasicGroupRequest>& group) override;
};

class CsV11Logic final : public CsV10Logic {
 public:
  using CsV10Logic::CsV10Logic;
};

// Every unit in one parallel group.
class ParallelLogic final : public BaseLogic {
 public:
  using BaseLogic::BaseLogic;

 protected:
  std::vector<GeneratorPtr> ProvideGroupRequestGenerators() override;
};

// A producer makes its logic for a controller of its strategy, and nothing for any other.
template <class Logic, ConcurrentMode Mode>
class ModeLogicProducer : public ILogicProducer {
 public:
  LogicPtr ProductLogic(const RequestParamPtr& parameter, const TransformerPtr& transformer) override {
    if (!parameter || parameter->Controller.concurrent != Number(Mode)) return nullptr;
    return std::make_shared<Logic>(parameter, transformer);
  }
};

class BnbLogicProducer final : public ModeLogicProducer<BnbLogic, ConcurrentMode::BiddingNonBidding> {};
class BnbCsLogicProducer final : public ModeLogicProducer<BnbCsLogic, ConcurrentMode::CsMax> {};
class CsMaxV5LogicProducer final : public ModeLogicProducer<CsMaxV5Logic, ConcurrentMode::CsMaxV5> {};
class CsMaxV7LogicProducer final : public ModeLogicProducer<CsMaxV7Logic, ConcurrentMode::CsMaxV7> {};
class CsV10LogicProducer final : public ModeLogicProducer<CsV10Logic, ConcurrentMode::CsV10> {};
class CsV11LogicProducer final : public ModeLogicProducer<CsV11Logic, ConcurrentMode::CsV11> {};
class ParallelLogicProducer final : public ModeLogicProducer<ParallelLogic, ConcurrentMode::Parallel> {};

}  // namespace mediation
