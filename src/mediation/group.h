// Group requests: a load's units split into groups, each turning its units into single requests through the load's
// transformer, running them by its own discipline (a waterfall, or all at once a frame apart) and reporting one
// GroupResult. GroupCore orders units by value; the generators decide which units join which group.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/task.h"
#include "mediation/core.h"
#include "mediation/parameters.h"
#include "mediation/request.h"
#include "mediation/results.h"

namespace mediation {

class IGroupRequest {
 public:
  virtual ~IGroupRequest() = default;
  virtual Action<RequestPtr>& OnSingleRequestEvent() = 0;
  virtual Action<AdPtr>& OnSingleBiddingSuccessEvent() = 0;
  virtual Action<RequestPtr, ErrorPtr>& OnSingleBiddingFailureEvent() = 0;
  virtual Action<AdPtr>& OnSingleLoadedEvent() = 0;
  virtual Action<RequestPtr, ErrorPtr>& OnSingleFailToLoadEvent() = 0;
  virtual Action<GroupResult>& OnResultEvent() = 0;  // at most once
  virtual int32_t Count() const = 0;
  virtual const std::vector<AdParamPtr>& GetRequests() const = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual bool IsFinished() const = 0;
};

class BasicGroupRequest : public IGroupRequest, public std::enable_shared_from_this<BasicGroupRequest> {
 public:
  BasicGroupRequest(const LogicPtr& logic, std::vector<AdParamPtr> units, CancelTokenPtr outerToken);
  ~BasicGroupRequest() override = default;

  Action<RequestPtr>& OnSingleRequestEvent() override { return onSingleRequest_; }
  Action<AdPtr>& OnSingleBiddingSuccessEvent() override { return onSingleBiddingSuccess_; }
  Action<RequestPtr, ErrorPtr>& OnSingleBiddingFailureEvent() override { return onSingleBiddingFailure_; }
  Action<AdPtr>& OnSingleLoadedEvent() override { return onSingleLoaded_; }
  Action<RequestPtr, ErrorPtr>& OnSingleFailToLoadEvent() override { return onSingleFailToLoad_; }
  Action<GroupResult>& OnResultEvent() override { return onResult_; }
  int32_t Count() const override { return static_cast<int32_t>(units_.size()); }
  const std::vector<AdParamPtr>& GetRequests() const override { return units_; }

  // Main thread only. A second Start throws "Group request already Started!".
  void Start() override;
  void Stop() override;
  bool IsFinished() const override { return finished_; }

  void OverriderRequests(std::vector<AdParamPtr> units) { units_ = std::move(units); }
  bool IsCanceled() const { return token_->IsCancellationRequested(); }
  LogicPtr ControllerLogic() const { return logic_.lock(); }
  const RequestParamPtr& ReqParam() const { return reqParam_; }

 protected:
  // The discipline; it ends by dispatching exactly one result.
  virtual engine::Task<> StartGroupRequest() = 0;

  // One single request for `unit`, wired to this group's events, not started.
  std::shared_ptr<BaseRequest> ToRequest(const AdParamPtr& unit);
  // Requests one unit and waits for its completion: the ad it loaded while unfinished, or none.
  engine::Task<AdPtr> RequestOne(AdParamPtr unit, std::function<void(const AdPtr&)> onLoaded = {});
  void DispatchLoadResult(AdPtr ad);
  void DispatchFailedResult(MediationError error);
  // After the discipline stopped without a result: all failed, or invalidated when cancelled.
  MediationError EndError() const;

  std::vector<AdParamPtr> units_;
  engine::Lifetime lifetime_;

 private:
  static engine::Task<> Run(std::shared_ptr<BasicGroupRequest> self);

  Action<RequestPtr> onSingleRequest_;
  Action<AdPtr> onSingleBiddingSuccess_;
  Action<RequestPtr, ErrorPtr> onSingleBiddingFailure_;
  Action<AdPtr> onSingleLoaded_;
  Action<RequestPtr, ErrorPtr> onSingleFailToLoad_;
  Action<GroupResult> onResult_;
  CancelTokenPtr token_;
  bool started_ = false;
  bool finished_ = false;
  std::weak_ptr<IControllerLogic> logic_;
  RequestParamPtr reqParam_;
  TransformerPtr transformer_;
};

// A waterfall: one unit after the other until one loads; a loaded ad elsewhere may bound how far it goes.
class SerialRequest : public BasicGroupRequest {
 public:
  using BasicGroupRequest::BasicGroupRequest;
  // Units at `target` and beyond never start; a running one at or beyond it stops. The bound only moves down.
  void CancelWithSequence(int32_t target);
  int32_t CurrentSequence() const { return current_; }
  int32_t TargetSequence() const { return target_; }

 protected:
  engine::Task<> StartGroupRequest() override;

 private:
  int32_t current_ = -1;
  int32_t target_ = -1;
};

// All units, started one frame apart; when every one has completed the best ad wins.
class ParallaxRequest : public BasicGroupRequest {
 public:
  using BasicGroupRequest::BasicGroupRequest;

 protected:
  engine::Task<> StartGroupRequest() override;
};

// A unit id and a value; no discipline uses it.
struct Sequence {
  std::string SdkUnitId;
  double Value = 0;
};

// The value a unit counts with when units are ordered.
using AdValueProvider = std::function<double(const PlatformMedium&)>;

struct GroupCore {
  // The unit's configured eCPM.
  static AdValueProvider DefaultAdValueProvider();
  // The target ad's value for the target's own unit, the configured eCPM for every other.
  static AdValueProvider AdValueProviderWithTarget(const AdPtr& target);

  // Valued units sorted highest first (stable); units without a value keep their configured slots.
  static std::vector<PlatformMedium> SortByPriority(const std::vector<PlatformMedium>& mediums,
                                                    const AdValueProvider& provider);
  static std::vector<PlatformMedium> SortByPriority4Serial(const std::vector<PlatformMedium>& mediums);
  // The (platform, unit id) keys of the configured units that are the group's or the target's, in ranked order.
  static std::vector<std::pair<Platform, std::string>> SortByPriority(const std::vector<PlatformMedium>& mediums,
                                                                      const IGroupRequest& group, const AdPtr& target);
  // Where the target ad ranks among the group's units; -1 when absent.
  static int32_t FindTargetPosition(const std::vector<PlatformMedium>& mediums, const IGroupRequest& group,
                                    const AdPtr& target);

  struct FbValueScope {
    std::optional<std::string> upperUnitId;
    double upperValue = -1;
    std::optional<std::string> lowerUnitId;
    double lowerValue = -1;
  };
  // The configured neighbours of the target's unit once the list is ranked with the target's value.
  static FbValueScope FindFbValueScope(const std::vector<PlatformMedium>& mediums, const AdPtr& target);
};

using GroupMatchRule = std::function<bool(const PlatformMedium&)>;

// Which of a load's units join one group, and the group made of them.
class IGroupRequestGenerator {
 public:
  virtual ~IGroupRequestGenerator() = default;
  virtual std::vector<PlatformMedium> FindMatchedPlatformMediums(const std::vector<PlatformMedium>& mediums) = 0;
  // None when the units convert to an empty array.
  virtual std::shared_ptr<BasicGroupRequest> CreateGroupRequest(const std::vector<PlatformMedium>& mediums) = 0;
};
using GeneratorPtr = std::shared_ptr<IGroupRequestGenerator>;

// A generator of one logic: its groups are linked to the logic's token. The logic owns its generators for the
// length of one group list, so the generator refers to it weakly.
class AbsGroupRequestGenerator : public IGroupRequestGenerator {
 public:
  AbsGroupRequestGenerator(const LogicPtr& controllerLogic, CancelTokenPtr cancelToken);

  std::vector<PlatformMedium> FindMatchedPlatformMediums(const std::vector<PlatformMedium>& mediums) override;
  std::shared_ptr<BasicGroupRequest> CreateGroupRequest(const std::vector<PlatformMedium>& mediums) override;

  // One unit for each medium, in order: its network's client and the unit id to request (a test unit in test
  // builds).
  static std::vector<AdParamPtr> PlatformMediums2AdParameters(const RequestParameter& reqParam,
                                                              const std::vector<PlatformMedium>& mediums);

 protected:
  virtual bool IsMatched(const PlatformMedium& medium) = 0;
  // The group over units that are not empty.
  virtual std::shared_ptr<BasicGroupRequest> CreateGroup(std::vector<AdParamPtr> units) = 0;

  LogicPtr ControllerLogic() const { return controllerLogic_.lock(); }
  const CancelTokenPtr& CancelTokenOf() const { return cancelToken_; }

  std::weak_ptr<IControllerLogic> controllerLogic_;
  RequestParamPtr ReqParam;
  CancelTokenPtr cancelToken_;
};

// Every unit, as a waterfall ordered by value.
class SerialGroupRequestGenerator final : public AbsGroupRequestGenerator {
 public:
  using AbsGroupRequestGenerator::AbsGroupRequestGenerator;
  std::shared_ptr<BasicGroupRequest> CreateGroupRequest(const std::vector<PlatformMedium>& mediums) override;

 protected:
  bool IsMatched(const PlatformMedium&) override { return true; }
  std::shared_ptr<BasicGroupRequest> CreateGroup(std::vector<AdParamPtr> units) override;
};

// The units its rule matches (Facebook's by default), all at once in configuration order.
class ParallelGroupRequestGenerator final : public AbsGroupRequestGenerator {
 public:
  ParallelGroupRequestGenerator(const LogicPtr& controllerLogic, CancelTokenPtr cancelToken);
  void SetGroupMatchRule(GroupMatchRule rule);

 protected:
  bool IsMatched(const PlatformMedium& medium) override { return groupMatchRule_(medium); }
  std::shared_ptr<BasicGroupRequest> CreateGroup(std::vector<AdParamPtr> units) override;

 private:
  GroupMatchRule groupMatchRule_;
};

// AppLovin units, with one upward attempt.
class MaxCsGroupRequestGenerator final : public AbsGroupRequestGenerator {
 public:
  using AbsGroupRequestGenerator::AbsGroupRequestGenerator;

 protected:
  bool IsMatched(const PlatformMedium& medium) override;
  std::shared_ptr<BasicGroupRequest> CreateGroup(std::vector<AdParamPtr> units) override;
};

// AppLovin units, CS V5.
class CsMaxV5GroupRequestGenerator : public AbsGroupRequestGenerator {
 public:
  using AbsGroupRequestGenerator::AbsGroupRequestGenerator;

 protected:
  bool IsMatched(const PlatformMedium& medium) override;
  std::shared_ptr<BasicGroupRequest> CreateGroup(std::vector<AdParamPtr> units) override;
};

// The V5 rule, CS V7 groups.
class CsMaxV7GroupRequestGenerator final : public CsMaxV5GroupRequestGenerator {
 public:
  using CsMaxV5GroupRequestGenerator::CsMaxV5GroupRequestGenerator;

 protected:
  std::shared_ptr<BasicGroupRequest> CreateGroup(std::vector<AdParamPtr> units) override;
};

// Admob, Facebook and AppLovin units in one CS group over Admob.
class CsV10GroupRequestGenerator final : public AbsGroupRequestGenerator {
 public:
  using AbsGroupRequestGenerator::AbsGroupRequestGenerator;

 protected:
  bool IsMatched(const PlatformMedium& medium) override;
  std::shared_ptr<BasicGroupRequest> CreateGroup(std::vector<AdParamPtr> units) override;
};

// ADX units, all at once.
class CsV10AdxGroupRequestGenerator final : public AbsGroupRequestGenerator {
 public:
  using AbsGroupRequestGenerator::AbsGroupRequestGenerator;

 protected:
  bool IsMatched(const PlatformMedium& medium) override;
  std::shared_ptr<BasicGroupRequest> CreateGroup(std::vector<AdParamPtr> units) override;
};

}  // namespace mediation
