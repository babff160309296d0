// One ad network as the facade sees it: a platform client initialises the network's software, names its Java ad
// client classes, makes ad clients per format and maps unit ids to test unit ids. One a network and run.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "device/java_bridge.h"
#include "mediation/core.h"
#include "mediation/networks/ad_client.h"
#include "mediation/types.h"

namespace mediation {

struct PlatformInfo;
class ExtraLocalParams;
class RevenuePluginAd;

class IPlatformClient {
 public:
  virtual ~IPlatformClient() = default;
  // `callback` (may be empty) hears the network's success flag, on any thread.
  virtual void Initialize(const PlatformInfo& platformInfo, std::function<void(bool)> callback) = 0;
  virtual std::optional<std::string> RetrieveAdClientClassName(ADStyle adStyle) = 0;
  virtual ClientPtr CreateBannerClient() = 0;
  virtual ClientPtr CreateMRecClient() = 0;
  virtual ClientPtr CreateInterstitialClient() = 0;
  virtual ClientPtr CreateRewardClient() = 0;
  virtual std::optional<std::string> GetTestUnitId(ADStyle adStyle, const std::string& unitId) = 0;
};

// The Java side's initialisation callback of one network; it logs the answer and passes it on.
class JavaInitializeCallback final : public device::JavaProxy {
 public:
  static constexpr std::string_view InterfaceName = "com.gunwale.ads.plugins.InitializedCallback";
  JavaInitializeCallback(Platform platform, std::function<void(bool)> callback);
  device::JavaValue Invoke(std::string_view method, const device::JavaArgs& args) override;

 private:
  Platform _platform;
  std::function<void(bool)> _callback;
};

// What every network shares: the initialisation's log line, and no class, client or test id unless it has one.
class AbsPlatformClient : public IPlatformClient {
 public:
  explicit AbsPlatformClient(Platform platform);
  void Initialize(const PlatformInfo& platformInfo, std::function<void(bool)> callback) override;
  virtual void InitializeImpl(const PlatformInfo& platformInfo, std::function<void(bool)> callback) = 0;
  std::optional<std::string> RetrieveAdClientClassName(ADStyle) override { return std::nullopt; }
  ClientPtr CreateBannerClient() override { return nullptr; }
  ClientPtr CreateMRecClient() override { return CreateBannerClient(); }
  ClientPtr CreateInterstitialClient() override { return nullptr; }
  ClientPtr CreateRewardClient() override { return nullptr; }
  std::optional<std::string> GetTestUnitId(ADStyle, const std::string&) override { return std::nullopt; }
  Platform GetPlatform() const { return platform_; }

 protected:
  // The key the mediation holds for the network, else the configured Android key, else empty.
  std::string AppKey(const PlatformInfo& platformInfo) const;
  // Constructs the Java initialiser and calls its "Initialize" (app key, callback proxy); a Java error reaches the
  // caller once both handles are released.
  void InitializeThroughJava(std::string_view initializerClass, const std::string& appKey,
                             std::function<void(bool)> callback);

 private:
  Platform platform_;
};

// The AppLovin reward client's one plugin ad a unit: every callback hands on the same object, with the latest
// ad's data.
class MaxSinglePluginProcessor {
 public:
  std::shared_ptr<IPluginAd> Process(const std::string& unitId, const MappingPayload& mediationAd);

 private:
  std::map<std::string, std::shared_ptr<RevenuePluginAd>> _dictionary;
};

struct ApplovinPlatform {
  static constexpr std::string_view KeyMaxShowScene = "max_show_scene";
  static constexpr std::string_view KeyMaxCustomData = "max_custom_data";
  // {"current_lid": ...} of the local parameters; none without a level id.
  static std::optional<std::string> GetMaxCustomData(const std::shared_ptr<ExtraLocalParams>& localParams);
};

// The five networks' platform clients (ApplovinClient, GoogleAdsClient, FaceBookClient, AdxClient, AmazonClient).
PlatformClientPtr NewApplovinClient();
PlatformClientPtr NewGoogleAdsClient();
PlatformClientPtr NewFaceBookClient();
PlatformClientPtr NewAdxClient();
PlatformClientPtr NewAmazonClient();

}  // namespace mediation
