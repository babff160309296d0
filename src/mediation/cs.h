// The CS strategy of CS V10 and V11: of many units of one network, listed from the highest tier down, a load
// requests a window of three chosen by a level stored per unit list. The level moves with the outcomes, but only
// when two loads in a row agree. CsRequest is the parallax group that carries it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mediation/group.h"

namespace mediation {

enum class CsPreferFlag : int32_t { PreferUpgrade = 0, PreferMiddleMapping = 1, PreferDowngrade = 2 };
std::string Name(CsPreferFlag flag);

struct CsConfProvider {
  struct Conf {
    Platform CsPlatform = Platform::Admob;
    RequestParamPtr ReqParam;
    std::vector<AdParamPtr> SelectedRequests;
    std::vector<AdParamPtr> OriginCsPlatformRequests;
    std::vector<AdParamPtr> NormalSelectCsPlatformRequests;
    std::vector<AdParamPtr> OptimizedSelectCsPlatformRequests;
    std::string LevelKey;
    int32_t Level = -1;
    bool ChosenCsV11OptimizeStrategy = false;
    std::vector<std::string> OriginCsPlatformUnits;
    std::vector<std::string> NormalSelectCsPlatformUnits;
    std::vector<std::string> OptimizedSelectCsPlatformUnits;
    std::vector<int32_t> NormalLevelIndexes;
    std::vector<int32_t> OptimizedLevelIndexes;
  };

  // The default window for level -1: floor(2n/5) - 1, floor(2n/3 - 1), n - 1.
  static std::vector<int32_t> GetLevelIndexes(int32_t level, int32_t count);
  // The level whose window has the hit unit in its middle, clamped at both ends.
  static int32_t GenerateNewLevel(int32_t count, int32_t hitIndex);
  // MD5 of the unit ids joined with ",", upper-case hex.
  static std::string LevelKey(const std::vector<std::string>& unitIds);
  static Conf GenerateCsConf(const RequestParamPtr& reqParam, const std::vector<AdParamPtr>& units,
                             Platform csPlatform);
};

class ICsLevelUpdateCore {
 public:
  virtual ~ICsLevelUpdateCore() = default;
  virtual void NotifyAdLoadSuccess(const AdPtr& ad) = 0;
  virtual void NotifyAdLoadFailure(const RequestParamPtr& reqParam, const AdParamPtr& adParam,
                                   const ErrorPtr& error) = 0;
};

// The level and the pending preference of one unit list, with the two-in-a-row confirmation.
class AbsCsLevelUpdateCore : public ICsLevelUpdateCore {
 public:
  explicit AbsCsLevelUpdateCore(const CsConfProvider::Conf& conf);
  static std::unique_ptr<ICsLevelUpdateCore> Create(const CsConfProvider::Conf& conf);

 protected:
  void TryChangeCsLevel(CsPreferFlag flag, int32_t newLevel);
  bool InvalidCs(const AdParameter& adParam) const;
  int32_t IndexOfOriginCsPlatformList(const std::string& unitId) const;

  CsConfProvider::Conf conf_;
  std::string levelKey_;
  int32_t OldLevel;
  std::vector<std::string> originCsPlatformUnits_;
  int32_t OriginCsPlatformCount;
  std::vector<std::string> FinalSelectedCsPlatformUnits;
  bool decided_ = false;  // one decision a group
};

// The normal rule: the first of the three that loads, or the first two failing, decides.
class CsLevelUpdateCore final : public AbsCsLevelUpdateCore {
 public:
  enum class AdLoadState { Loading = 0, LoadSuccess = 1, LoadFailure = 2 };
  explicit CsLevelUpdateCore(const CsConfProvider::Conf& conf);
  void NotifyAdLoadSuccess(const AdPtr& ad) override;
  void NotifyAdLoadFailure(const RequestParamPtr& reqParam, const AdParamPtr& adParam, const ErrorPtr& error) override;

 private:
  void Update(const AdParameter& adParam, AdLoadState state);
  std::vector<AdLoadState> states_;
};

struct OptimizedCsLevelDecisionMaker {
  OptimizedCsLevelDecisionMaker(const std::vector<std::string>& originUnits,
                                const std::vector<std::string>& normalSelection,
                                const std::vector<std::string>& optimizedSelection);
  std::vector<std::string> DetermineUpgradeUnits;
  std::vector<std::string> DetermineDowngradeUnits;
  bool CanDowngrade = false;
};

// The CS V11 rule, for a window shifted away from units whose ads are cached.
class OptimizedCsLevelUpdateCore final : public AbsCsLevelUpdateCore {
 public:
  explicit OptimizedCsLevelUpdateCore(const CsConfProvider::Conf& conf);
  void NotifyAdLoadSuccess(const AdPtr& ad) override;
  void NotifyAdLoadFailure(const RequestParamPtr& reqParam, const AdParamPtr& adParam, const ErrorPtr& error) override;

 private:
  std::vector<std::string> upgradeUnits_;
  std::vector<std::string> downgradeUnits_;
  bool canDowngrade_;
};

class CsRequest final : public ParallaxRequest {
 public:
  // Selects the units, then listens to its own results before anyone else does.
  static std::shared_ptr<CsRequest> Create(const LogicPtr& logic, std::vector<AdParamPtr> units, Platform csPlatform,
                                           const CancelTokenPtr& token);
  CsRequest(const LogicPtr& logic, std::vector<AdParamPtr> units, Platform csPlatform, const CancelTokenPtr& token);
  const CsConfProvider::Conf& GetCsConf() const { return conf_; }

 private:
  CsConfProvider::Conf conf_;
  std::shared_ptr<ICsLevelUpdateCore> core_;
};

}  // namespace mediation
