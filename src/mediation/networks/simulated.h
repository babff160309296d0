// The simulated ad networks of test builds. With the ad-monitor mode at simulated ads, every ad client initialised
// takes one of these bridges in place of the Java side's: they raise the same twelve callbacks after the delays and
// with the outcomes of each unit's monitor values, and draw their own test ads from two templates, a coloured
// banner with a detail page and a full-screen page with a countdown and three buttons. PlatformClientEditor is the
// network client of a build without the Java side. The simulated plugin manager and device mirror are in
// plugin_manager.h.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "mediation/networks/ad_client.h"
#include "mediation/networks/clients.h"
#include "mediation/networks/platform_client.h"

namespace engine {
class Button;
class Image;
class Label;
class Node;
}  // namespace engine

namespace mediation {

// One unit's monitor values (seconds, the monitored price and the outcomes of bidding, loading and showing).
struct SingleMediumLoadMonitor {
  float BiddingLoadTime = 0;
  bool BiddingSuccess = false;
  bool Success = false;
  float LoadTime = 0;
  float ECpm = 0;
  bool ShowSuccess = false;
};

namespace SimulatedClients {

inline constexpr std::string_view kBannerViewTemplate = "Templates/BannerView";
inline constexpr std::string_view kFullScreenPageTemplate = "Templates/FullScreenPage";

// The banner's coloured rectangle, the child "BannerView" of the banner template.
class BannerComponent : public engine::Component {
 public:
  engine::Ref<engine::Image> image;

  // The size in design-canvas units; the width spans the screen for an adaptive standard banner or leaderboard.
  void SetADSize(const ADSize& adSize);
  // Centred across; at the top, the centre or the bottom, kept clear of the margins stored for the size.
  void SetAdPosition(const ADSize& adSize, ADPosition position);
  // Throws std::out_of_range ("position") for a position other than the three.
  static float GetAdVerticalMargins(const ADSize& adSize, ADPosition position);

 protected:
  // Paints the image red, yellow, blue, green, gray or black, each as likely.
  void Awake() override;
};

// The full-screen page of the template "Templates/FullScreenPage".
class FullScreenComponent : public engine::Component {
 public:
  engine::Ref<engine::Label> adContent;
  engine::Ref<engine::Label> adDescription;
  engine::Ref<engine::Button> triggerFailToShowButton;
  engine::Ref<engine::Button> triggerClickButton;
  engine::Ref<engine::Button> closeButton;

  Action<ErrorPtr> OnAdFailedToShowEvent;
  Action<AdValuePtr> OnAdPaidEvent;
  Action<> OnAdImpressionEvent;
  Action<> OnAdClickEvent;
  Action<> OnAdClosedEvent;
  Action<std::shared_ptr<const Reward>> OnUserEarnedReward;

  void OnAttachParams(const std::string& sdkUnitId, ADStyle adStyle, Platform platform);
  // Starts the countdown: the impression after 4 s, the revenue after 7 s (not for Meta), then the reward.
  void StartCounter();
  bool Counting() const { return !counter_.Done(); }

 protected:
  void Awake() override;

 private:
  // The countdown of the page's description, second by second; it ends with the page.
  engine::Task<> CountToTip();
  void StopCounter();
  ADStyle _adStyle = ADStyle::UnKnown;
  Platform _platform = Platform::CoreFramework;
  engine::Routine counter_;
};

// What both simulated bridges share: each unit's parameter and monitor values, its price and its plugin ad.
class BaseEditorAdClientBridge : public IEditorAdClientBridge,
                                 public std::enable_shared_from_this<BaseEditorAdClientBridge> {
 public:
  explicit BaseEditorAdClientBridge(std::weak_ptr<BaseAdClient> adClient) : AdClient(std::move(adClient)) {}

  // Called by the format request right after it configured the client. Outside the monitor mode the record is all
  // zero and false. A later call for the unit replaces it.
  void ConfigParams(const RequestParamPtr& reqParam, const AdParamPtr& adParam) override;
  // A unit without ConfigParams throws base::KeyNotFound.
  const AdParamPtr& AdParam(const std::string& unitId) const;
  const SingleMediumLoadMonitor& MonitorData(const std::string& unitId) const;
  // The monitored price in the monitor mode, else the configured one.
  float GetECpm(const std::string& unitId) const;
  // The price times 1000: the paid value in micro units.
  double GetPaid(const std::string& unitId) const;
  // A revenue plugin ad of GetECpm for Meta, AppLovin and ADX; the empty plugin ad for the others.
  std::shared_ptr<IPluginAd> CreatePluginAd(const std::string& unitId) const;

  void OnInit(const ImmutableConf&) override {}
  // On the main thread only; they do nothing else.
  void SetExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) override;
  void NotifyWin() override;
  void NotifyLoss() override;

  // The one interception flag of every unit.
  void SetInterceptAdCreativeRequest(const std::string&, bool isIntercept) override {
    _isInterceptAdCreativeRequest = isIntercept;
  }
  bool IsInterceptAdCreativeRequest(const std::string&) override { return _isInterceptAdCreativeRequest; }
  // Refuses the held creative: the load fails with -1 "Monitor NotifyNotLoadAdCreative".
  void NotifyNotLoadAdCreative(const std::string& unitId) override;

 protected:
  // The client's platform and style (none when the client has gone).
  Platform ClientPlatform() const;
  ADStyle ClientStyle() const;
  // The client as the receiver of the callbacks; none when it has gone.
  std::shared_ptr<IAdMappingCallback> Callback() const;
  // Starts a routine on the facade's hidden host object.
  static void StartOnHost(engine::Task<> task);
  // The load routine (the Meta bid first, then the creative unless it is held back).
  static engine::Task<> LoadRoutine(std::shared_ptr<BaseEditorAdClientBridge> self, std::string unitId);
  static engine::Task<> CreativeRoutine(std::shared_ptr<BaseEditorAdClientBridge> self, std::string unitId);
  // The format's creative step after its wait.
  virtual void OnCreative(const std::string& unitId) = 0;

  std::map<std::string, std::pair<AdParamPtr, SingleMediumLoadMonitor>> _paramMapping;
  std::weak_ptr<BaseAdClient> AdClient;
  bool _isInterceptAdCreativeRequest = false;
};

class EditorBannerAdClientBridge final : public BaseEditorAdClientBridge {
 public:
  using BaseEditorAdClientBridge::BaseEditorAdClientBridge;

  void LoadAd(const std::string& unitId, const ADSize& adSize, ADPosition position) override;
  // A banner loads with a size: base::NotSupported.
  void LoadAd(const std::string& unitId) override;
  bool IsReady(const std::string& unitId) override;
  // Throws base::NotSupported "Banner ShowSuccess must be true" in the monitor mode when the unit may not show.
  void Show(const std::string& unitId) override;
  void Hide(const std::string& unitId) override;
  void Destroy(const std::string& unitId) override;
  void NotifyLoadAdCreative(const std::string& unitId) override;

  engine::Node* BannerObject() const { return _bannerObject.Alive(); }

 private:
  void OnCreative(const std::string& unitId) override;
  void CreateBannerView(const std::string& unitId);
  static engine::Task<> OpenDetail(std::shared_ptr<EditorBannerAdClientBridge> self, std::string unitId,
                                   engine::Ref<engine::Button> close);

  engine::Ref<engine::Node> _bannerObject;
  engine::Ref<BannerComponent> _bannerComponent;
  ADSize _adSize = ADSize::Banner;
  ADPosition _position = ADPosition::Bottom;
};

class EditorFullScreenAdClientBridge final : public BaseEditorAdClientBridge {
 public:
  using BaseEditorAdClientBridge::BaseEditorAdClientBridge;

  void LoadAd(const std::string& unitId) override;
  // A full-screen ad loads without a size: base::NotSupported.
  void LoadAd(const std::string& unitId, const ADSize& adSize, ADPosition position) override;
  bool IsReady(const std::string& unitId) override;
  void Show(const std::string& unitId) override;
  // A full-screen ad cannot be hidden: base::NotImplemented.
  void Hide(const std::string& unitId) override;
  void Destroy(const std::string& unitId) override;
  void NotifyLoadAdCreative(const std::string& unitId) override;

  engine::Node* FullScreenObject() const { return _fullScreenObject.Alive(); }

 private:
  void OnCreative(const std::string& unitId) override;
  void ShowPage(const std::string& unitId);

  engine::Ref<engine::Node> _fullScreenObject;
  std::map<std::string, bool> _readyMapping;
};

// The network client of a build without the Java side: it starts at once, names no Java class and hands out the
// shared single clients to the network named "ApplovinClient", new per-load clients to every other.
class PlatformClientEditor : public AbsPlatformClient {
 public:
  PlatformClientEditor(Platform platform, std::string concreteClassName);
  // The shared single clients, one a run.
  static ClientPtr SingleBannerClient();
  static ClientPtr SingleMRecClient();
  static ClientPtr SingleRewardClient();

  void InitializeImpl(const PlatformInfo& platformInfo, std::function<void(bool)> callback) override;
  std::optional<std::string> RetrieveAdClientClassName(ADStyle) override { return std::nullopt; }
  ClientPtr CreateBannerClient() override;
  ClientPtr CreateMRecClient() override;
  ClientPtr CreateInterstitialClient() override;
  ClientPtr CreateRewardClient() override;
  std::optional<std::string> GetTestUnitId(ADStyle, const std::string& unitId) override { return unitId; }

 private:
  bool Shared() const { return concreteClassName_ == "ApplovinClient"; }
  std::string concreteClassName_;
};

}  // namespace SimulatedClients

}  // namespace mediation
