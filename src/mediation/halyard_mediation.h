// The facade of the ad mediation layer: its state, modes and networks, the three load operations (which answer at
// once until the layer is initialised), the initialisation of its core, consent and plug-in modules, the network
// table PlatformExtension and the hidden host component MediationBehavior. One a run (engine::RunLocal).
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/task.h"
#include "engine/scene/component.h"
#include "mediation/config_manager.h"
#include "mediation/core.h"
#include "mediation/mediation_api.h"
#include "mediation/parameters.h"
#include "mediation/platform_settings.h"
#include "mediation/results.h"
#include "mediation/types.h"

namespace mediation {

class ILogicProducer;
class ICommandBridge;
class ExtraParams;

// The hidden host of the layer's routines and queued actions, kept across scenes; it hears the focus changes.
class MediationBehavior final : public engine::Component {
 public:
  // Made on first use: an object named "HalyardMediation" that survives scene changes.
  static MediationBehavior& Instance();
  // Queues `action` for the next frame; from any thread.
  static void ExecuteInUpdate(std::function<void()> action);
  // Queues the raising of `event` for the next frame; from any thread.
  static void InvokeInUpdate(std::shared_ptr<const Action<>> event);
  // Now on the main thread, else posted to it. Throws "The action can not be null." without an action.
  static void RunOnMainThread(std::function<void()> action);

  // Raised with the new focus whenever the application gains or loses it.
  Action<bool>& FocusChangedEvent() { return focusChanged_; }
  size_t QueuedCount() const;

  void OnApplicationFocus(bool focused) override { focusChanged_.Invoke(focused); }

 protected:
  void Update() override;

 private:
  void Enqueue(std::function<void()> action);
  Action<bool> focusChanged_;
  mutable std::mutex lock_;
  std::vector<std::function<void()>> queue_;
  std::atomic<bool> queueEmpty_{true};
};

// Per-network facts and the one platform client a network has in a run.
struct PlatformExtension {
  static PlatformStatus GetStatus(Platform platform);
  static std::pair<bool, bool> GetMatchKeys(Platform platform);  // (Android, iOS)
  // Throws "Don't found PlatformClient Annotation for platform {0}" for a value without a client.
  static bool IsRequiredInitSucceed(Platform platform);
  static PlatformClientPtr GetPlatformClient(Platform platform);
  // Throws "Dot support for platform {0}" for a value without a client.
  static PlatformClientPtr CreatePlatformClient(Platform platform);
  static std::optional<std::string> GetAdClientClassName(Platform platform, ADStyle style);
  // The run's clients by network; a test may place its own before first use.
  static std::map<Platform, PlatformClientPtr>& PlatformClients();
};

class IdGenerator {
 public:
  explicit IdGenerator(int64_t startId) : startId_(startId), allocationId_(startId) {}
  int64_t Generate();

 private:
  int64_t startId_;
  int64_t allocationId_;
};

struct TestSupport {
  static void RemoveCachedAds(const std::vector<std::string>& unitIds);
};

struct TaskIntervalConfiguration {
  // The pause between two starts of a parallel group: one frame.
  static engine::Task<> Interval4ParallaxRequest();
};

using InitializedCallbackFn = std::function<void(const std::vector<Platform>&)>;

class HalyardMediation {
 public:
  static constexpr std::string_view VersionName = "HL_6.6.0-beta.3";
  static constexpr int32_t VersionCode = 2149;
  static constexpr std::string_view ConfigFileName = "halyard_mediation_config";
  static constexpr std::string_view ControllerFileName = "mediation_default_controller";
  static constexpr std::string_view TestRunnerIdentifier = "com.GunwaleTestRunner.GunwaleTestRunner";

  static HalyardMediation& Instance();
  // The facade's debug mode, false while no facade exists (so that logging never makes one).
  static bool DebugModeOn();
  HalyardMediation();
  ~HalyardMediation();
  HalyardMediation(const HalyardMediation&) = delete;
  HalyardMediation& operator=(const HalyardMediation&) = delete;

  // Loads, on the main thread. Until the layer is Initialized the callback hears NotInitMediation at once and the
  // full-screen loads return the inert popper.
  void LoadBanner(const std::string& scene, const std::string& placementId, std::optional<ADSize> adSize,
                  ADPosition adPosition, SessionCallback onSessionCallback);
  PopperPtr LoadInterstitial(const std::string& scene, const std::string& placementId,
                             SessionCallback onSessionCallback, const ExtraParamMap* extraParams = nullptr);
  PopperPtr LoadInterstitial(const std::string& scene, const std::string& placementId,
                             SingleLoadedCallback onSingleLoadedEvent, SessionCallback onSessionCallback,
                             const ExtraParamMap* extraParams = nullptr);
  PopperPtr LoadReward(const std::string& scene, const std::string& placementId, SessionCallback onSessionCallback,
                       const ExtraParamMap* extraParams = nullptr);
  PopperPtr LoadReward(const std::string& scene, const std::string& placementId,
                       SingleLoadedCallback onSingleLoadedEvent, SessionCallback onSessionCallback,
                       const ExtraParamMap* extraParams = nullptr);

  IMediationApi& Api();
  std::shared_ptr<IMediationApi> ApiPtr();
  MediationApiImpl& MediationApi() { return *api_; }
  void SetApiDelegate(std::shared_ptr<MergeMediationApi> api);
  MediationBehavior& Context() { return MediationBehavior::Instance(); }

  MediationState MediationInitializeState() const { return state_; }
  bool IsInitialSucceed() const { return state_ == MediationState::Initialized; }
  bool IsInitialComplete() const {
    return state_ == MediationState::Initialized || state_ == MediationState::InitializeFailed;
  }
  bool IsDebugMode() const { return debugMode_; }
  void SetDebugMode(bool debugMode) { debugMode_ = debugMode; }
  bool TestModeOrNot() const { return testMode_; }
  bool FirstOpen() const { return firstOpen_; }
  std::string AppId() const { return appId_.value_or(""); }

  PlatformClientPtr GetPlatformClient(Platform platform) const;
  void DisablePlatform(Platform platform);
  bool IsPlatformSupported(Platform platform) const;
  bool IsPlatformRunning(Platform platform) const;
  bool Valid(Platform platform) const;
  const std::vector<std::pair<Platform, PlatformClientPtr>>& SupportedPlatforms() const { return supported_; }

  bool AdaptiveBanner() const;
  void SetAdaptiveBanner(bool value);
  int32_t GetAdaptiveBannerHeightInPx() const;
  void SetDeviceRecognizer(std::shared_ptr<IDeviceRecognizer> recognizer) { recognizer_ = std::move(recognizer); }
  bool IsPadDevice();

  static bool IsSingleAdClient(const IAccessProtocol* client);
  static bool UseSimulatedAd();
  static bool IsMonitorAdOn();
  static bool IsShowLog();
  bool UmpPrivacyOptionsRequired() const;
  void ShowUmpPrivacyOptionsForm();

  const std::filesystem::path& CacheFilePath() const { return cacheFilePath_; }
  const std::filesystem::path& PhoneMonitorConfigFilePath() const { return monitorFilePath_; }
  IDomainDistribution& DomainDistribution() { return *domainDistribution_; }
  void SetDomainDistribution(std::unique_ptr<IDomainDistribution> distribution) {
    domainDistribution_ = std::move(distribution);
  }
  ICommandBridge& CommandBridge() { return *commandBridge_; }

  // Revenue and winners (see results.h); the events may be subscribed from any thread.
  static void OnAdPaidEvent(const std::string& unitId, ADStyle style, Platform platform, const AdValuePtr& adValue,
                            const std::shared_ptr<const ExtraParams>& extraParams);
  static void InvokeWinnerAdLoaded(const AdPtr& ad);
  Action<ADStyle, int32_t, AdValuePtr>& UacEvent() { return uacEvent_; }
  Action<std::shared_ptr<AdRevenuePaidInfo>>& OnAdRevenuePaidEvent() { return revenuePaidEvent_; }
  Action<std::shared_ptr<AdInfo>>& OnWinnerAdLoadedEvent() { return winnerLoadedEvent_; }

  // Initialisation, on the main thread; only the first call counts. `onCompleted` hears the networks that started.
  void InitializeAsync(InitializedCallbackFn onCompleted);
  void InitializeUmpModule(bool fromInitialize);
  engine::Task<> LoadMonitorConfig();
  LogicPtr ProvideLogic(const RequestParamPtr& parameter, const TransformerPtr& transformer);
  std::string GetRemoteUrl();
  const std::optional<PlatformSettings>& GetPlatformSettings() const { return platformSettings_; }

 private:
  static engine::Task<> RunCore(HalyardMediation* self);
  static engine::Task<> RunAdsPlugins(HalyardMediation* self);
  engine::Task<PlatformSettings> InitializeCoreModule();
  engine::Task<> InitializeAdsPluginsModule();

  std::shared_ptr<IDeviceRecognizer> recognizer_;
  std::shared_ptr<IDeviceRecognizer> defaultRecognizer_;
  Action<ADStyle, int32_t, AdValuePtr> uacEvent_;
  Action<std::shared_ptr<AdRevenuePaidInfo>> revenuePaidEvent_;
  Action<std::shared_ptr<AdInfo>> winnerLoadedEvent_;

  std::unique_ptr<IDomainDistribution> domainDistribution_;
  std::map<Platform, PlatformStatus> platformStatus_;
  std::vector<std::pair<Platform, PlatformClientPtr>> supported_;
  std::vector<std::unique_ptr<ILogicProducer>> logicCreators_;
  std::shared_ptr<MediationApiImpl> api_;
  std::shared_ptr<MergeMediationApi> apiDelegate_;
  std::optional<std::string> appId_;
  std::filesystem::path cacheFilePath_;
  std::filesystem::path monitorFilePath_;
  bool debugMode_ = false;
  bool testMode_ = false;
  bool firstOpen_ = false;
  MediationState state_ = MediationState::NotInitialized;
  Action<std::vector<Platform>> initializedCallback_;
  std::unique_ptr<ICommandBridge> commandBridge_;
  bool initializeCalled_ = false;
  std::optional<PlatformSettings> platformSettings_;
  engine::Lifetime lifetime_;
};

}  // namespace mediation
