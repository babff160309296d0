// AppLovin upward groups: the main unit comes last in the list, the units before it carry preset values. A group
// loads one unit, then tries the cheapest unit whose preset beats the ad in hand: once (MaxCsRequest, CS V5) or for
// as long as every attempt wins (CS V7); rewarded V5 and V7 loads also go downward to secure a second ad.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "mediation/group.h"

namespace mediation {

// The preset values of the global record: unit id -> value (-1 when its text is not a number).
std::map<std::string, double> PresetValues(const RequestParameter& reqParam);

class MaxCsRequest final : public BasicGroupRequest {
 public:
  MaxCsRequest(const LogicPtr& logic, std::vector<AdParamPtr> units, const CancelTokenPtr& token);

 protected:
  engine::Task<> StartGroupRequest() override;

 private:
  std::vector<double> presetValues_;  // one a unit but the last (the main unit); 0 without a preset
};

class BaseCsMaxV5PlusRequest : public BasicGroupRequest {
 public:
  BaseCsMaxV5PlusRequest(const LogicPtr& logic, std::vector<AdParamPtr> units, const CancelTokenPtr& token,
                         int32_t maxUpwardTimes);

  Action<>& OnUpwardSuccessEvent() { return onUpwardSuccess_; }
  const AdParamPtr& DefaultAdParameter() const { return default_; }
  const std::vector<AdParamPtr>& RequestedAdParams() const { return requested_; }

 protected:
  engine::Task<> StartGroupRequest() override;
  virtual engine::Task<AdParamPtr> FindFirstRequestAdParameterImpl() = 0;
  // The unit of the most valuable of the three latest AppLovin fills of the style, or the main unit.
  engine::Task<AdParamPtr> FindOptimizedAdParameter();

 private:
  engine::Task<AdParamPtr> FindFirstRequestAdParameter();
  engine::Task<AdPtr> SendRequest(AdParamPtr unit);
  int32_t FindUpwardIndex(const AdPtr& ad) const;
  engine::Task<AdPtr> StartUpwardTask(AdPtr ad);
  engine::Task<AdPtr> StartDownwardTask(AdPtr ad);
  void TagRequestType(AdParameter& unit) const;

  int32_t maxUpwardTimes_;
  AdParamPtr default_;
  ConcurrentMode mode_;
  std::vector<std::pair<std::string, double>> presetValues_;
  std::vector<AdParamPtr> requested_;
  std::vector<AdPtr> loadedAd_;
  Action<> onUpwardSuccess_;
};

// One upward attempt; per style and run, the main unit goes first until a V5 upward attempt of that style won.
class CsMaxV5Request final : public BaseCsMaxV5PlusRequest {
 public:
  CsMaxV5Request(const LogicPtr& logic, std::vector<AdParamPtr> units, const CancelTokenPtr& token);
  bool FirstRequest4AdStyle() const;
  void SetFirstRequest4AdStyle(bool value);

 protected:
  engine::Task<AdParamPtr> FindFirstRequestAdParameterImpl() override;
};

// Climbs for as long as every upward attempt wins, starting from the fill history.
class CsMaxV7Request final : public BaseCsMaxV5PlusRequest {
 public:
  CsMaxV7Request(const LogicPtr& logic, std::vector<AdParamPtr> units, const CancelTokenPtr& token);

 protected:
  engine::Task<AdParamPtr> FindFirstRequestAdParameterImpl() override;
};

}  // namespace mediation
