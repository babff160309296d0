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
using GroupFactory = std::function<std::shared_ptr<BasicGroupRequest>(
    const LogicPtr& logic, std::vector<AdParamPtr> units, const CancelTokenPtr& token)>;

// Which units join a group, and the group made of them: one row for each kind of generator.
class GroupRequestGenerator {
 public:
  // A serial generator orders the units by value (GroupCore::SortByPriority4Serial) before it makes the group.
  GroupRequestGenerator(const LogicPtr& logic, CancelTokenPtr token, GroupMatchRule rule, GroupFactory factory,
                        bool serialOrder = false);

  static GroupRequestGenerator Serial(const LogicPtr& logic, CancelTokenPtr token);
  // Facebook units unless another rule is given.
  static GroupRequestGenerator Parallel(const LogicPtr& logic, CancelTokenPtr token, GroupMatchRule rule = {});
  static GroupRequestGenerator MaxCs(const LogicPtr& logic, CancelTokenPtr token);
  static GroupRequestGenerator CsMaxV5(const LogicPtr& logic, CancelTokenPtr token);
  static GroupRequestGenerator CsMaxV7(const LogicPtr& logic, CancelTokenPtr token);
  static GroupRequestGenerator CsV10(const LogicPtr& logic, CancelTokenPtr token);
  static GroupRequestGenerator CsV10Adx(const LogicPtr& logic, CancelTokenPtr token);

  bool IsMatched(const PlatformMedium& medium) const { return rule_(medium); }
  void SetGroupMatchRule(GroupMatchRule rule) { rule_ = std::move(rule); }
  std::vector<PlatformMedium> FindMatchedPlatformMediums(const std::vector<PlatformMedium>& mediums) const;
  // None when the units convert to an empty array.
  std::shared_ptr<BasicGroupRequest> CreateGroupRequest(const std::vector<PlatformMedium>& mediums) const;

  static std::vector<AdParamPtr> PlatformMediums2AdParameters(const RequestParameter& reqParam,
                                                              const std::vector<PlatformMedium>& mediums);

 private:
  std::weak_ptr<IControllerLogic> logic_;
  RequestParamPtr reqParam_;
  CancelTokenPtr token_;
  GroupMatchRule rule_;
  GroupFactory factory_;
  bool serialOrder_;
};

}  // namespace mediation
