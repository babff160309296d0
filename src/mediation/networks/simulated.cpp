// The simulated networks: two bridges that play a network from each unit's monitor values, the banner and page
// components of their templates, and the network client of a build without the Java side.
#include "mediation/networks/simulated.h"

#include <fmt/format.h>

#include <iterator>

#include "base/errors.h"
#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "engine/core/saturate.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "mediation/config.h"
#include "mediation/halyard_mediation.h"
#include "mediation/networks/ads.h"
#include "mediation/networks/plugin_manager.h"
#include "mediation/threading.h"
#include "mediation/utils.h"

namespace mediation {

// The bridge takes its client weakly, so it does not keep the client alive; its callbacks are
// dropped once the client is gone.
BridgePtr NewEditorBannerAdClientBridge(std::weak_ptr<BaseAdClient> adClient) {
  return std::make_shared<SimulatedClients::EditorBannerAdClientBridge>(std::move(adClient));
}

BridgePtr NewEditorFullScreenAdClientBridge(std::weak_ptr<BaseAdClient> adClient) {
  return std::make_shared<SimulatedClients::EditorFullScreenAdClientBridge>(std::move(adClient));
}

namespace SimulatedClients {

namespace {

// The seconds the banner's detail page takes to open.
constexpr float kDetailOpenSeconds = 0.5833333f;

// Asked afresh at each step instead of once per load, so a change of the switch takes effect from
// the next step.
bool MonitorOn() { return HalyardMediation::IsMonitorAdOn(); }
bool PadDevice() { return HalyardMediation::Instance().IsPadDevice(); }
float ToCanvas(float dp) { return static_cast<float>(Utils::Dp2CanvasDimension(dp, PadDevice())); }

}  // namespace

// --- the banner's rectangle --------------------------------------------------------------------------------------

void BannerComponent::Awake() {
  static constexpr engine::Color kColours[] = {
      engine::Color::Hex(0xFF0000), engine::Color::Hex(0xFFEB04), engine::Color::Hex(0x0000FF),
      engine::Color::Hex(0x00FF00), engine::Color::Hex(0x808080), engine::Color::Hex(0x000000),
  };
  // An image assigned beforehand is kept; otherwise the node's own is looked up, and without one
  // nothing is painted.
  if (!image) image = GetNode().Get<engine::Image>();
  if (auto* painted = image.Alive())
    painted->color = kColours[engine::Application::Current().Rng().Range(0, int32_t(std::size(kColours)))];
}

// Must run before SetAdPosition, which reads the height set here. The adaptive setting widens only
// Banner and LeaderBoard to the design width; their height and the whole of a MediumRectangle
// still come from the size.
void BannerComponent::SetADSize(const ADSize& adSize) {
  float width = ToCanvas(float(adSize.Width()));
  const bool standard = adSize == ADSize::Banner || adSize == ADSize::LeaderBoard;
  if (standard && HalyardMediation::Instance().AdaptiveBanner()) width = float(Utils::ScreenDesignWidth);
  GetNode().size = {width, ToCanvas(float(adSize.Height()))};
}

void BannerComponent::SetAdPosition(const ADSize& adSize, ADPosition position) {
  auto& node = GetNode();
  const float height = node.size.y;
  float anchorY = 0;
  float y = 0;
  switch (position) {
    case ADPosition::Top:
      anchorY = 1;
      // Measured from the screen's top edge. With a height of 100 and a top margin of 20 units, y
      // is -20 - 100 = -120, which leaves the strip's upper edge 20 below the top.
      y = GetAdVerticalMargins(adSize, position) - height;
      break;
    case ADPosition::Center:
      anchorY = 0.5f;
      // Half the height goes down from the middle. With a height of 100 and margins of 30 at the
      // bottom and 10 at the top, y is 20 - 50 = -30, so the strip's centre stands 20 above the
      // screen's.
      y = GetAdVerticalMargins(adSize, position) - height / 2;
      break;
    case ADPosition::Bottom:
      anchorY = 0;
      y = GetAdVerticalMargins(adSize, position);
      break;
    // Thrown before the node is touched, so an unknown position leaves the old placement as it
    // was.
    default: throw std::out_of_range("position");
  }
  // The pivot is the rectangle's bottom edge: the offsets are of that edge.
  node.pivot = {0.5f, 0};
  // Both anchors are the same point, so the strip hangs from one spot at mid-width and keeps the
  // size SetADSize gave it.
  node.anchorMin = {0.5f, anchorY};
  node.anchorMax = {0.5f, anchorY};
  node.position = {0, y};
}

// Returns a signed offset with up as positive: a top margin pushes down and is negative, a bottom
// margin pushes up. At the centre the two work against each other, so equal margins give 0.
// Margins go through the same dp conversion as the sizes; malformed stored text makes the read
// throw.
float BannerComponent::GetAdVerticalMargins(const ADSize& adSize, ADPosition position) {
  const auto [top, bottom] = PluginManagerHelper::GetVerticalMargins(adSize);
  const float topUnits = ToCanvas(float(top));
  const float bottomUnits = ToCanvas(float(bottom));
  switch (position) {
    case ADPosition::Top: return -topUnits;
    case ADPosition::Bottom: return bottomUnits;
    case ADPosition::Center: return bottomUnits - topUnits;
    default: throw std::out_of_range("position");
  }
}

// --- the full-screen page ----------------------------------------------------------------------------------------

void FullScreenComponent::Awake() {
  // The buttons are optional, so a template may leave one out. The two that end the page stop the
  // countdown first, so no impression, payment or reward follows the end, then raise their event,
  // and destroy the node last.
  if (triggerFailToShowButton)
    triggerFailToShowButton->OnClick.Add(engine::Owner(this), [this] {
      StopCounter();
      OnAdFailedToShowEvent.Invoke(MakeError(-1, "Monitor click fail to show"));
      GetNode().Destroy();
    });
  // A click neither stops the countdown nor closes the page.
  if (triggerClickButton) triggerClickButton->OnClick.Add(engine::Owner(this), [this] { OnAdClickEvent.Invoke(); });
  if (closeButton)
    closeButton->OnClick.Add(engine::Owner(this), [this] {
      // Closing early therefore costs the reward: it is raised only at the end of the countdown.
      StopCounter();
      OnAdClosedEvent.Invoke();
      GetNode().Destroy();
    });
}

// Must come before StartCounter, because the style and platform stored here decide which events
// CountToTip raises.
void FullScreenComponent::OnAttachParams(const std::string& sdkUnitId, ADStyle adStyle, Platform platform) {
  _adStyle = adStyle;
  _platform = platform;
  if (adContent)
    adContent->SetText(fmt::format("{}\n广告平台：{}\n广告单元：{}",
                                   adStyle == ADStyle::Reward ? "激励视频广告" : "插屏广告", Name(platform),
                                   sdkUnitId));
}

void FullScreenComponent::StartCounter() {
  // Ends a countdown that is still running, so a second start cannot raise the events twice over.
  StopCounter();
  counter_ = Start(CountToTip());
}

void FullScreenComponent::StopCounter() {
  counter_.Stop();
  counter_ = {};
}

// Plays the life of a shown ad. After one second and a count of three the impression comes at
// about 4 seconds; except on Facebook, another count of three brings the payment at about 7. A
// reward ad then pays out at once, so on Facebook the reward directly follows the impression.
engine::Task<> FullScreenComponent::CountToTip() {
  const auto say = [this](std::string text) {
    if (adDescription) adDescription->SetText(std::move(text));
  };
  co_await engine::RealSeconds(1);
  for (int left = 3; left > 0; --left) {
    say(fmt::format("{}秒后回调展示记录", left));
    co_await engine::RealSeconds(1);
  }
  OnAdImpressionEvent.Invoke();
  // Facebook gets no paid event, just as in the banner's Show.
  if (_platform != Platform::Facebook) {
    for (int left = 3; left > 0; --left) {
      say(fmt::format("{}秒后回调赚调预估", left));
      co_await engine::RealSeconds(1);
    }
    auto value = std::make_shared<AdValue>();
    // The amount is a placeholder as far as the bridge goes: its listener takes the currency from
    // this value but computes the amount with GetPaid.
    value->Value = 200;
    value->CurrencyCode = "USD";
    OnAdPaidEvent.Invoke(value);
  }
  if (_adStyle == ADStyle::Reward) OnUserEarnedReward.Invoke(Reward::KReward());
  say("点击右上角关闭");
}

// --- what both bridges share -------------------------------------------------------------------------------------

void BaseEditorAdClientBridge::ConfigParams(const RequestParamPtr&, const AdParamPtr& adParam) {
  // Without a parameter there is no unit id to file the values under.
  if (!adParam) return;
  SingleMediumLoadMonitor monitor;
  // With the monitor off the entry keeps a default monitor; the bridges read monitor data only
  // while the monitor is on.
  if (MonitorOn()) {
    const MediumExtras& extras = adParam->Medium().extra_data;
    monitor.BiddingLoadTime = extras.biddingLoadTime;
    monitor.BiddingSuccess = extras.biddingMonitorSuccess;
    monitor.Success = extras.monitorSuccess;
    monitor.LoadTime = extras.loadTime;
    monitor.ECpm = extras.returnECpm;
    monitor.ShowSuccess = extras.showSuccess;
  }
  // Filed under the id that the request passes to LoadAd. A later configuration of the same unit
  // replaces the earlier one.
  _paramMapping[adParam->ReqSdkUnitId] = {adParam, monitor};
}

namespace {
// Looks up without inserting, so a unit that never went through ConfigParams raises KeyNotFound
// instead of quietly getting empty values.
template <class Map>
const typename Map::mapped_type& Entry(const Map& map, const std::string& unitId) {
  auto it = map.find(unitId);
  if (it == map.end()) throw base::KeyNotFound("The given key '" + unitId + "' was not present in the dictionary.");
  return it->second;
}
}  // namespace

const AdParamPtr& BaseEditorAdClientBridge::AdParam(const std::string& unitId) const {
  return Entry(_paramMapping, unitId).first;
}

const SingleMediumLoadMonitor& BaseEditorAdClientBridge::MonitorData(const std::string& unitId) const {
  return Entry(_paramMapping, unitId).second;
}

// The monitor's returnECpm stands in for the unit's configured ecpm while the monitor is on.
// Either way the unit must have been configured.
float BaseEditorAdClientBridge::GetECpm(const std::string& unitId) const {
  if (MonitorOn()) return MonitorData(unitId).ECpm;
  return AdParam(unitId)->Medium().extra_data.ecpm;
}

// The amount reported in paid events: an eCPM of 2.5 gives 2500. It is widened to double before
// multiplying, and callers then turn it into a 64-bit integer.
double BaseEditorAdClientBridge::GetPaid(const std::string& unitId) const {
  return static_cast<double>(GetECpm(unitId)) * 1000;
}

// Only these three platforms put a revenue on the ad. The others, and a bridge whose client is
// gone (CoreFramework), get the shared empty ad, without looking the unit up.
std::shared_ptr<IPluginAd> BaseEditorAdClientBridge::CreatePluginAd(const std::string& unitId) const {
  switch (ClientPlatform()) {
    case Platform::Facebook:
    case Platform::Applovin:
    case Platform::Adx: return std::make_shared<RevenuePluginAd>(static_cast<double>(GetECpm(unitId)));
    default: return EmptyPluginAd::Instance();
  }
}

// There is no network to inform, so this and the two notifications below keep just the main-thread
// check.
void BaseEditorAdClientBridge::SetExtraParameter(const std::string&, const std::string&, const std::string&) {
  CheckMainThread();
}
void BaseEditorAdClientBridge::NotifyWin() { CheckMainThread(); }
void BaseEditorAdClientBridge::NotifyLoss() { CheckMainThread(); }

// Ends a load that LoadRoutine left waiting, by reporting it as failed.
void BaseEditorAdClientBridge::NotifyNotLoadAdCreative(const std::string& unitId) {
  CheckMainThread();
  if (auto callback = Callback()) callback->OnAdFailedToLoad(unitId, MakeError(-1, "Monitor NotifyNotLoadAdCreative"));
}

Platform BaseEditorAdClientBridge::ClientPlatform() const {
  auto client = AdClient.lock();
  return client ? client->Platform() : Platform::CoreFramework;
}

ADStyle BaseEditorAdClientBridge::ClientStyle() const {
  auto client = AdClient.lock();
  return client ? client->AdStyle() : ADStyle::UnKnown;
}

// Null once the client is gone, so callers test it. The returned pointer also keeps the client
// alive while its callback runs.
std::shared_ptr<IAdMappingCallback> BaseEditorAdClientBridge::Callback() const { return AdClient.lock(); }

// Tasks belong to the MediationBehavior instance and not to a page or banner, so a load does not
// depend on a view existing.
void BaseEditorAdClientBridge::StartOnHost(engine::Task<> task) {
  engine::Start(engine::Owner(&MediationBehavior::Instance()), std::move(task));
}

// Static, with its arguments by value: they live in the coroutine's frame, so the bridge and the
// unit id outlast every wait. A reference to the caller's string could dangle after the first
// co_await.
engine::Task<> BaseEditorAdClientBridge::LoadRoutine(std::shared_ptr<BaseEditorAdClientBridge> self,
                                                     std::string unitId) {
  if (self->ClientPlatform() == Platform::Facebook) {
    // Meta bids first.
    if (MonitorOn()) {
      // Only a monitored bid takes time; with the monitor off the bid succeeds at once.
      co_await engine::RealSeconds(self->MonitorData(unitId).BiddingLoadTime);
      if (!self->MonitorData(unitId).BiddingSuccess) {
        const auto error = MakeError(-1, "Monitor biddingMonitorSuccess : false");
        if (auto callback = self->Callback()) {
          // A lost bid is also a failed load, so both events are raised and the creative step is
          // skipped.
          callback->OnAdBiddingFailure(unitId, error);
          callback->OnAdFailedToLoad(unitId, error);
        }
        co_return;
      }
    }
    // The callback is fetched again after the wait, since the client may have gone in the
    // meantime.
    if (auto callback = self->Callback()) callback->OnAdBiddingSuccess(unitId, self->CreatePluginAd(unitId));
  }
  // A held creative waits for the mediation's word (NotifyLoadAdCreative or NotifyNotLoadAdCreative).
  if (self->_isInterceptAdCreativeRequest) co_return;
  co_await CreativeRoutine(self, unitId);
}

// The second half of a load, reached from LoadRoutine or, for a held creative, from
// NotifyLoadAdCreative. It waits the unit's monitored load time, or one second with the monitor
// off, and leaves the outcome to the concrete bridge's OnCreative.
engine::Task<> BaseEditorAdClientBridge::CreativeRoutine(std::shared_ptr<BaseEditorAdClientBridge> self,
                                                         std::string unitId) {
  co_await engine::RealSeconds(MonitorOn() ? self->MonitorData(unitId).LoadTime : 1.f);
  self->OnCreative(unitId);
}

// --- the banner bridge -------------------------------------------------------------------------------------------

void EditorBannerAdClientBridge::LoadAd(const std::string& unitId, const ADSize& adSize, ADPosition position) {
  CheckMainThread();
  // Size and position are kept because the view is built later, in CreateBannerView, once the
  // creative has arrived.
  _adSize = adSize;
  _position = position;
  StartOnHost(LoadRoutine(shared_from_this(), unitId));
}

void EditorBannerAdClientBridge::LoadAd(const std::string&) {
  throw base::NotSupported("A banner loads with a size and a position.");
}

bool EditorBannerAdClientBridge::IsReady(const std::string&) {
  CheckMainThread();
  return true;
}

void EditorBannerAdClientBridge::Show(const std::string& unitId) {
  CheckMainThread();
  // Without a view nothing is shown and no event is raised.
  auto* view = _bannerObject.Alive();
  if (!view) return;
  if (MonitorOn() && !MonitorData(unitId).ShowSuccess) throw base::NotSupported("Banner ShowSuccess must be true");
  // The view is built inactive, so this is where it first appears. The impression is reported
  // immediately and the payment right after it, with no countdown as on the full-screen page.
  view->SetActive(true);
  auto callback = Callback();
  if (!callback) return;
  callback->OnAdImpression(unitId);
  if (ClientPlatform() != Platform::Facebook)
    callback->OnAdPaid(unitId, engine::SaturatedInt64(GetPaid(unitId)), "USD", std::nullopt);
}

void EditorBannerAdClientBridge::Hide(const std::string&) {
  CheckMainThread();
  // The view is only switched off, so Show can bring the same one back.
  if (auto* view = _bannerObject.Alive()) view->SetActive(false);
}

void EditorBannerAdClientBridge::Destroy(const std::string& unitId) {
  CheckMainThread();
  auto* view = _bannerObject.Alive();
  // A second Destroy stops here and raises no second event.
  if (!view) return;
  view->Destroy();
  _bannerObject.Reset();
  _bannerComponent.Reset();
  // The detail page goes with the view and its close button can no longer report, so the closing
  // is reported here, even if the page was not open.
  if (auto callback = Callback()) callback->OnBannerDetailClosed(unitId);
}

void EditorBannerAdClientBridge::NotifyLoadAdCreative(const std::string& unitId) {
  CheckMainThread();
  StartOnHost(CreativeRoutine(shared_from_this(), unitId));
}

void EditorBannerAdClientBridge::OnCreative(const std::string& unitId) {
  auto callback = Callback();
  // With the monitor on, the unit's Success flag alone decides the outcome. With it off, the load
  // counts as successful only if a view really stands, so it fails when simulated ads are switched
  // off and no view was made before.
  if (MonitorOn()) {
    if (!MonitorData(unitId).Success) {
      if (callback) callback->OnAdFailedToLoad(unitId, MakeError(-1, "Monitor loadSuccess : false"));
      return;
    }
    CreateBannerView(unitId);
    if (callback) callback->OnAdLoaded(unitId, CreatePluginAd(unitId));
    return;
  }
  CreateBannerView(unitId);
  if (!callback) return;
  if (!_bannerObject.Alive()) {
    callback->OnAdFailedToLoad(unitId, MakeError(-1, "Monitor game object is null"));
  } else {
    callback->OnAdLoaded(unitId, CreatePluginAd(unitId));
  }
}

void EditorBannerAdClientBridge::CreateBannerView(const std::string& unitId) {
  if (!HalyardMediation::UseSimulatedAd()) return;
  // A new creative replaces the banner of the one before: only one strip stands on the screen.
  if (auto* old = _bannerObject.Alive()) old->Destroy();
  _bannerObject.Reset();
  _bannerComponent.Reset();
  auto* root = engine::Assets::Instance().Instantiate(kBannerViewTemplate);
  if (!root) return;
  // Stays hidden after loading until Show turns it on.
  root->SetActive(false);
  root->MakePersistent();
  _bannerObject = root;
  auto* rect = root->Find("BannerView");
  auto* banner = rect ? rect->Get<BannerComponent>() : nullptr;
  if (!banner) return;
  _bannerComponent = banner;
  // Size first: the position is worked out from the height that this call sets.
  banner->SetADSize(_adSize);
  banner->SetAdPosition(_adSize, _position);
  auto* detail = root->Find("BannerDetailPage");
  auto* closeNode = detail ? detail->Find("Button") : nullptr;
  // The button and page are held as references that are tested with Alive at each use, because
  // they can be destroyed between two clicks.
  engine::Ref<engine::Button> close = closeNode ? closeNode->Get<engine::Button>() : nullptr;
  engine::Ref<engine::Node> detailPage = detail;
  // The handlers live in the view, so they hold the bridge weakly and do nothing once it has gone.
  std::weak_ptr<EditorBannerAdClientBridge> weak =
      std::static_pointer_cast<EditorBannerAdClientBridge>(shared_from_this());
  if (auto* face = rect->Get<engine::Button>()) {
    face->OnClick.Add(engine::Owner(face), [weak, unitId, close, detailPage] {
      auto self = weak.lock();
      if (!self) return;
      // The close button is locked while the page opens; OpenDetail unlocks it.
      if (auto* button = close.Alive()) button->SetInteractable(false);
      if (auto* page = detailPage.Alive()) page->SetActive(true);
      if (auto callback = self->Callback()) callback->OnAdClicked(unitId);
      // The page is tested again because the click callback just raised may have destroyed the
      // banner.
      if (auto* page = detailPage.Alive()) engine::Start(engine::Owner(page), OpenDetail(self, unitId, close));
    });
  }
  if (auto* button = close.Alive()) {
    button->OnClick.Add(engine::Owner(button), [weak, unitId, detailPage] {
      if (auto* page = detailPage.Alive()) page->SetActive(false);
      if (auto self = weak.lock())
        if (auto callback = self->Callback()) callback->OnBannerDetailClosed(unitId);
    });
  }
}

// Reports the detail page as opened after its opening time. Only then does the close button work,
// so this opening is reported before a tap can close it.
engine::Task<> EditorBannerAdClientBridge::OpenDetail(std::shared_ptr<EditorBannerAdClientBridge> self,
                                                      std::string unitId, engine::Ref<engine::Button> close) {
  co_await engine::RealSeconds(kDetailOpenSeconds);
  if (auto callback = self->Callback()) callback->OnBannerDetailOpened(unitId);
  if (auto* button = close.Alive()) button->SetInteractable(true);
}

// --- the full-screen bridge --------------------------------------------------------------------------------------

void EditorFullScreenAdClientBridge::LoadAd(const std::string& unitId) {
  CheckMainThread();
  StartOnHost(LoadRoutine(shared_from_this(), unitId));
}

void EditorFullScreenAdClientBridge::LoadAd(const std::string&, const ADSize&, ADPosition) {
  throw base::NotSupported("A full-screen ad loads without a size and a position.");
}

bool EditorFullScreenAdClientBridge::IsReady(const std::string& unitId) {
  CheckMainThread();
  // Uses find, so asking about an unknown unit answers false without adding an entry.
  auto it = _readyMapping.find(unitId);
  return it != _readyMapping.end() && it->second;
}

void EditorFullScreenAdClientBridge::Show(const std::string& unitId) {
  CheckMainThread();
  // Readiness is used up before the outcome is known, so even a show that fails needs a new load.
  _readyMapping[unitId] = false;
  if (MonitorOn() && !MonitorData(unitId).ShowSuccess) {
    if (auto callback = Callback()) callback->OnAdFailedToShow(unitId, MakeError(-1, "Monitor showSuccess : false"));
    return;
  }
  ShowPage(unitId);
}

void EditorFullScreenAdClientBridge::Hide(const std::string&) {
  throw base::NotImplemented("The method or operation is not implemented.");
}

void EditorFullScreenAdClientBridge::Destroy(const std::string&) {
  CheckMainThread();
  // The bridge has one page at a time, so the unit id is not needed. Readiness is left alone.
  if (auto* page = _fullScreenObject.Alive()) page->Destroy();
  _fullScreenObject.Reset();
}

void EditorFullScreenAdClientBridge::NotifyLoadAdCreative(const std::string& unitId) {
  CheckMainThread();
  StartOnHost(CreativeRoutine(shared_from_this(), unitId));
}

void EditorFullScreenAdClientBridge::OnCreative(const std::string& unitId) {
  auto callback = Callback();
  if (MonitorOn() && !MonitorData(unitId).Success) {
    if (callback) callback->OnAdFailedToLoad(unitId, MakeError(-1, "Monitor loadSuccess : false"));
    return;
  }
  // Marked ready before the callback, so a listener that asks IsReady or shows the ad straight
  // away succeeds in finding it. The page itself is not built until Show.
  _readyMapping[unitId] = true;
  if (callback) callback->OnAdLoaded(unitId, CreatePluginAd(unitId));
}

// Builds the page on first use and wires its events to the client's callbacks. A page that is
// still alive is reused without wiring it again, which would report each event twice.
void EditorFullScreenAdClientBridge::ShowPage(const std::string& unitId) {
  if (!_fullScreenObject.Alive() && HalyardMediation::UseSimulatedAd()) {
    auto* node = engine::Assets::Instance().Instantiate(kFullScreenPageTemplate);
    auto* page = node ? node->Get<FullScreenComponent>() : nullptr;
    // An instance without the component is removed at once, so it does not linger in the scene.
    if (node && !page) node->Destroy();
    if (page) {
      node->SetActive(false);
      node->MakePersistent();  // a scene change must not take a shown ad with it
      _fullScreenObject = node;
      page->OnAttachParams(unitId, ClientStyle(), ClientPlatform());
      std::weak_ptr<EditorFullScreenAdClientBridge> weak =
          std::static_pointer_cast<EditorFullScreenAdClientBridge>(shared_from_this());
      const engine::Owner owner(page);
      // Wraps a call into an event handler that first locks the bridge and then its client, and
      // drops the event if either is gone. The generic arguments let one wrapper serve events with
      // an error, a value, a reward or nothing.
      const auto tell = [weak](auto call) {
        return [weak, call](auto&&... args) {
          auto self = weak.lock();
          auto callback = self ? self->Callback() : nullptr;
          if (callback) call(*self, *callback, args...);
        };
      };
      page->OnAdFailedToShowEvent.Add(
          owner, tell([unitId](auto&, IAdMappingCallback& c, ErrorPtr error) { c.OnAdFailedToShow(unitId, error); }));
      page->OnAdPaidEvent.Add(
          owner, tell([unitId](EditorFullScreenAdClientBridge& self, IAdMappingCallback& c, AdValuePtr value) {
            // The amount comes from the unit's eCPM, not from the event's value; a null value
            // falls back to USD.
            c.OnAdPaid(unitId, engine::SaturatedInt64(self.GetPaid(unitId)), value ? value->CurrencyCode : "USD",
                       std::nullopt);
          }));
      page->OnAdImpressionEvent.Add(owner, tell([unitId](auto&, IAdMappingCallback& c) { c.OnAdImpression(unitId); }));
      page->OnAdClickEvent.Add(owner, tell([unitId](auto&, IAdMappingCallback& c) { c.OnAdClicked(unitId); }));
      // The page is hidden before the closing is reported, so listeners no longer see it on
      // screen. The close button's own handler destroys the node afterwards.
      page->OnAdClosedEvent.Add(owner, tell([unitId](EditorFullScreenAdClientBridge& self, IAdMappingCallback& c) {
                                  if (auto* shown = self._fullScreenObject.Alive()) shown->SetActive(false);
                                  c.OnAdClosed(unitId);
                                }));
      page->OnUserEarnedReward.Add(owner, tell([unitId](auto&, IAdMappingCallback& c, std::shared_ptr<const Reward>) {
                                     c.OnUserEarnedReward(unitId);
                                   }));
    }
  }
  auto* shown = _fullScreenObject.Alive();
  auto* page = shown ? shown->Get<FullScreenComponent>() : nullptr;
  // One check covers the ways to end up without a page: simulated ads off, a missing template or
  // one without the component. The caller hears of it as a failed show.
  if (!page) {
    if (auto callback = Callback()) callback->OnAdFailedToShow(unitId, MakeError(-1, "Monitor game object is null"));
    return;
  }
  shown->SetActive(true);
  // From here the countdown drives the impression, payment and reward events.
  page->StartCounter();
}

// --- the network client without the Java side --------------------------------------------------------------------

namespace {
// The shared clients that single requests wait on. Banner and medium rectangle have separate ones,
// so their loads do not mix; interstitials have none and get a new client per load.
struct EditorClients {
  ClientPtr banner = std::make_shared<mediation::SingleBannerClient>();
  ClientPtr mrec = std::make_shared<mediation::SingleBannerClient>();
  ClientPtr reward = std::make_shared<mediation::SingleFullScreenClient>();
};
// Held outside PlatformClientEditor, so its instances for different platforms use the same set.
engine::RunLocal<EditorClients> editorClients;
}  // namespace

PlatformClientEditor::PlatformClientEditor(Platform platform, std::string concreteClassName)
    : AbsPlatformClient(platform), concreteClassName_(std::move(concreteClassName)) {}

ClientPtr PlatformClientEditor::SingleBannerClient() { return editorClients->banner; }
ClientPtr PlatformClientEditor::SingleMRecClient() { return editorClients->mrec; }
ClientPtr PlatformClientEditor::SingleRewardClient() { return editorClients->reward; }

// There is nothing to start, so success is reported at once on the caller's thread, before this
// method returns.
void PlatformClientEditor::InitializeImpl(const PlatformInfo&, std::function<void(bool)> callback) {
  if (callback) callback(true);
}

ClientPtr PlatformClientEditor::CreateBannerClient() {
  // Shared() chooses between the one common client and a fresh client for each load, and with it
  // the kind of request the transformer builds.
  return Shared() ? SingleBannerClient() : std::make_shared<TimesBannerClient>();
}
ClientPtr PlatformClientEditor::CreateMRecClient() {
  return Shared() ? SingleMRecClient() : std::make_shared<TimesBannerClient>();
}
// Does not ask Shared(): an interstitial load gets a client of its own in both modes.
ClientPtr PlatformClientEditor::CreateInterstitialClient() { return std::make_shared<TimesFullScreenClient>(); }
ClientPtr PlatformClientEditor::CreateRewardClient() {
  return Shared() ? SingleRewardClient() : std::make_shared<TimesFullScreenClient>();
}

}  // namespace SimulatedClients

}  // namespace mediation
