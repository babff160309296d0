// The load API behind the facade: the active configuration list, and each load turned into a controller logic run
// in a session. MergeMediationApi is the base of the proxies (the analytics one) that take the loads over.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mediation/config.h"
#include "mediation/core.h"
#include "mediation/parameters.h"
#include "mediation/results.h"

namespace mediation {

// The first `characters` code points of UTF-8 text.
std::string Utf8Prefix(std::string_view text, size_t characters);

// Handle of a running full-screen load.
class IAdPopper {
 public:
  virtual ~IAdPopper() = default;
  virtual void PopOptimalAdNow() = 0;
  virtual bool Waiting() = 0;
};

// The inert handle of a load that never ran.
class EmptyAdPopper final : public IAdPopper {
 public:
  static const std::shared_ptr<EmptyAdPopper>& Instance();
  void PopOptimalAdNow() override {}
  bool Waiting() override { return false; }
};

using PopperPtr = std::shared_ptr<IAdPopper>;
using SessionCallback = std::function<void(const SessionResult&)>;
using SingleLoadedCallback = std::function<void(const FullScreenAdPtr&)>;

class IMediationApi {
 public:
  virtual ~IMediationApi() = default;
  virtual void LoadBanner(std::shared_ptr<BannerRequestParameter> parameter, SessionCallback onSessionCallback) = 0;
  virtual PopperPtr LoadInterstitial(RequestParamPtr parameter, SingleLoadedCallback onSingleLoadedEvent,
                                     SessionCallback onSessionCallback) = 0;
  virtual PopperPtr LoadReward(RequestParamPtr parameter, SingleLoadedCallback onSingleLoadedEvent,
                               SessionCallback onSessionCallback) = 0;
};

class MergeMediationApi : public IMediationApi {
 public:
  // OriginApi is the facade's Api at the moment the proxy is made.
  MergeMediationApi();
  IMediationApi& OriginApi() const { return *origin_; }

 private:
  std::shared_ptr<IMediationApi> origin_;
};

class MediationApiImpl final : public IMediationApi, public std::enable_shared_from_this<MediationApiImpl> {
 public:
  void LoadBanner(std::shared_ptr<BannerRequestParameter> parameter, SessionCallback onSessionCallback) override;
  PopperPtr LoadInterstitial(RequestParamPtr parameter, SingleLoadedCallback onSingleLoadedEvent,
                             SessionCallback onSessionCallback) override;
  PopperPtr LoadReward(RequestParamPtr parameter, SingleLoadedCallback onSingleLoadedEvent,
                       SessionCallback onSessionCallback) override;

  // The list (empty when none) and the global record become active; every controller's units are numbered.
  void SetSessionData(std::vector<MediationController> controllers, AdsGlobalConfig globalConfig);
  const std::vector<MediationController>& SessionControllers() const { return controllers_; }
  MediationController FindControllerForPlacementId(const std::string& placementId) const;
  std::optional<std::string> FindAppKeyForPlatform(Platform platform) const;
  AdsGlobalConfig SessionAdsGlobalConfig() const;

  // A server refresh, not waited for; its statistics event follows.
  void RefreshMediationConfig();
  static void SendAdConfigStatistical(const std::optional<ResponseData>& response, int64_t loadTime,
                                      const std::optional<std::string>& failureReason);
  static void LogOnSessionResultCallback(const SessionResult& result);

  std::function<MediationController(const std::string& placementId)> TestMediationControllerProvider;
  std::function<AdsGlobalConfig()> TestAdsGlobalConfigProvider;
  // Tests may replace the request transformer of every load.
  std::function<TransformerPtr(const RequestParamPtr&)> TestTransformerProvider;

 private:
  PopperPtr LoadFullScreen(RequestParamPtr parameter, SingleLoadedCallback onSingleLoadedEvent,
                           SessionCallback onSessionCallback);
  std::vector<MediationController> controllers_;
  AdsGlobalConfig globalConfig_;
};

}  // namespace mediation
