// The facade: construction, loads, modes, networks, revenue and winner broadcasts; the host component and the
// network table. Initialisation is in halyard_initialize.cpp.
#include "mediation/halyard_mediation.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "base/dispatch/main_thread_context.h"
#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "engine/scene/node.h"
#include "mediation/ad_cache.h"
#include "mediation/debugger.h"
#include "mediation/log.h"
#include "mediation/logic.h"
#include "mediation/networks/ad_client.h"
#include "mediation/networks/ad_objects.h"
#include "mediation/networks/consent.h"
#include "mediation/networks/platform_client.h"
#include "mediation/networks/plugin_manager.h"
#include "mediation/pending.h"
#include "mediation/prefs.h"
#include "mediation/threading.h"
#include "mediation/utils.h"

namespace mediation {

// Routes the app's ad requests to the mediation API and broadcasts paid and winning ads to
// listeners. Loads go through only once initialisation has set state_ to Initialized; before that
// the caller's session callback gets an error. A table of networks decides which clients can be
// created and which must confirm their start, and supported_ records those that did start. A
// persistent component runs queued actions in its Update, and an exception from one of them is
// reported through the function below instead of spreading.
void ReportCallbackError(std::exception_ptr error, const char* where) { engine::ReportException(error, where); }

// --- host component -------------------------------------------------------------------------------------------

namespace {
engine::RunLocal<engine::Ref<MediationBehavior>> behavior;
engine::RunLocal<HalyardMediation> facade;
engine::RunLocal<std::map<Platform, PlatformClientPtr>> platformClients;
}  // namespace

// Finds the live component or builds a new one on a persistent node. Liveness is asked on each
// call, so if the node has been destroyed, the next call replaces it.
MediationBehavior& MediationBehavior::Instance() {
  if (MediationBehavior* live = behavior->Alive()) return *live;
  engine::Node& host = engine::Node::Create("HalyardMediation");
  host.MakePersistent();
  auto& made = host.Add<MediationBehavior>();
  *behavior = engine::Ref<MediationBehavior>(made);
  return made;
}

// The action does not run inside this call, even on the main thread: it waits in the queue for
// Update. From another thread the enqueueing itself is posted to the next frame, since Instance
// may have to create a node.
void MediationBehavior::ExecuteInUpdate(std::function<void()> action) {
  if (IsMainThread()) {
    Instance().Enqueue(std::move(action));
    return;
  }
  engine::Application::Current().PostNextFrame(
      [action = std::move(action)]() mutable { Instance().Enqueue(std::move(action)); });
}

void MediationBehavior::RunOnMainThread(std::function<void()> action) {
  // An empty action is refused here, in the caller's own stack. The queue takes one without
  // complaint, and Update skips it.
  if (!action) throw std::invalid_argument("The action can not be null.");
  PostToMainThread(std::move(action));
}

void MediationBehavior::Enqueue(std::function<void()> action) {
  std::lock_guard guard(lock_);
  queue_.push_back(std::move(action));
  // Cleared under the lock and after the push, so when Update sees the flag down and takes the
  // lock, the action is there.
  queueEmpty_.store(false);
}

// Counts waiting actions only; a batch that Update has already taken out is not included.
size_t MediationBehavior::QueuedCount() const {
  std::lock_guard guard(lock_);
  return queue_.size();
}

void MediationBehavior::Update() {
  // Lets a frame with nothing queued pass without taking the lock.
  if (queueEmpty_.load()) return;
  std::vector<std::function<void()>> actions;
  {
    std::lock_guard guard(lock_);
    // The batch is swapped out under the lock and run outside it. An action can therefore enqueue
    // another without deadlock, and the new one waits for the next Update.
    actions.swap(queue_);
    queueEmpty_.store(true);
  }
  // Every queued action runs, whatever it is bound to.
  for (auto& action : actions) {
    if (!action) continue;
    // Each action has its own try block, so one that throws is reported and the rest of the batch
    // still runs.
    try {
      action();
    } catch (...) {
      ReportCallbackError(std::current_exception(), "queued mediation action");
    }
  }
}

// --- networks -------------------------------------------------------------------------------------------------

namespace {
// One row a network: its client, whether it must start, its status and its match keys.
struct PlatformRow {
  Platform platform;
  PlatformClientPtr (*make)();  // none: no client
  bool requiredInitSucceed;
  PlatformStatus status;
  bool matchAndroid;
  bool matchIos;
};
// The single place where a network is described. A platform without a row is treated as running
// and without match keys, but asking for its client throws. CoreFramework has a row and no maker,
// so it has a status and still no client.
constexpr PlatformRow kPlatformRows[] = {
    {Platform::CoreFramework, nullptr, false, PlatformStatus::Running, false, false},
    {Platform::Facebook, &NewFaceBookClient, false, PlatformStatus::Running, true, false},
    {Platform::Admob, &NewGoogleAdsClient, false, PlatformStatus::Running, false, false},
    {Platform::Applovin, &NewApplovinClient, true, PlatformStatus::Running, false, false},
    {Platform::Aps, &NewAmazonClient, true, PlatformStatus::Running, true, true},
    {Platform::Adx, &NewAdxClient, true, PlatformStatus::Running, false, false},
};
// Returns null for a platform that is not in the table; each caller picks its own fallback or
// throws.
const PlatformRow* Row(Platform platform) {
  for (const auto& row : kPlatformRows)
    if (row.platform == platform) return &row;
  return nullptr;
}
}  // namespace

PlatformStatus PlatformExtension::GetStatus(Platform platform) {
  const auto* row = Row(platform);
  return row ? row->status : PlatformStatus::Running;
}

// The first value is for Android and the second for iOS: Facebook gives true and false, Aps gives
// true for both.
std::pair<bool, bool> PlatformExtension::GetMatchKeys(Platform platform) {
  const auto* row = Row(platform);
  return row ? std::pair{row->matchAndroid, row->matchIos} : std::pair{false, false};
}

// Throws for a platform without a client instead of answering false. The network loop of the
// initialisation relies on this to pass over such an entry.
bool PlatformExtension::IsRequiredInitSucceed(Platform platform) {
  const auto* row = Row(platform);
  if (!row || !row->make)
    throw std::logic_error("Don't found PlatformClient Annotation for platform " + Name(platform));
  return row->requiredInitSucceed;
}

std::map<Platform, PlatformClientPtr>& PlatformExtension::PlatformClients() { return *platformClients; }

// Creates the client on first use and returns that same one afterwards, so the client that was
// initialised is the one later used for ads. If creation throws, nothing is stored and the next
// call tries again.
PlatformClientPtr PlatformExtension::GetPlatformClient(Platform platform) {
  auto& clients = PlatformClients();
  if (auto it = clients.find(platform); it != clients.end()) return it->second;
  auto client = CreatePlatformClient(platform);
  clients[platform] = client;
  return client;
}

// Does not store what it makes; going through GetPlatformClient keeps one client for a platform.
PlatformClientPtr PlatformExtension::CreatePlatformClient(Platform platform) {
  const auto* row = Row(platform);
  if (!row || !row->make) throw std::logic_error("Dot support for platform " + Name(platform));
  return row->make();
}

// May create the client as a side effect, and throws for a platform that has none.
std::optional<std::string> PlatformExtension::GetAdClientClassName(Platform platform, ADStyle style) {
  return GetPlatformClient(platform)->RetrieveAdClientClassName(style);
}

int64_t IdGenerator::Generate() {
  // Starts over before the increment could overflow. The maximum itself is still handed out once,
  // and the call after it returns startId_ + 1.
  if (allocationId_ == std::numeric_limits<int64_t>::max()) allocationId_ = startId_;
  return ++allocationId_;
}

// Clears the units from the interstitial and reward caches; the banner style is not touched.
void TestSupport::RemoveCachedAds(const std::vector<std::string>& unitIds) {
  AdCacheHolder::GetInstance(ADStyle::Interstitial).RemoveCachedAds(unitIds);
  AdCacheHolder::GetInstance(ADStyle::Reward).RemoveCachedAds(unitIds);
}

engine::Task<> TaskIntervalConfiguration::Interval4ParallaxRequest() { co_await WaitForFrames(1); }

// --- the facade -----------------------------------------------------------------------------------------------

HalyardMediation& HalyardMediation::Instance() { return *facade; }

// Tests for an existing facade first, so that a question asked before the facade is built gets
// false.
bool HalyardMediation::DebugModeOn() { return facade.Exists() && facade->debugMode_; }

HalyardMediation::HalyardMediation()
    : defaultRecognizer_(std::make_shared<DefaultDeviceRecognizer>()),
      api_(std::make_shared<MediationApiImpl>()),
      commandBridge_(CommandBridgeImpl::Create()) {
  // The order is a priority: ProvideLogic asks the producers from first to last and takes the
  // first logic offered.
  logicCreators_.push_back(std::make_unique<BnbLogicProducer>());
  logicCreators_.push_back(std::make_unique<BnbCsLogicProducer>());
  logicCreators_.push_back(std::make_unique<CsMaxV5LogicProducer>());
  logicCreators_.push_back(std::make_unique<CsMaxV7LogicProducer>());
  logicCreators_.push_back(std::make_unique<CsV10LogicProducer>());
  logicCreators_.push_back(std::make_unique<CsV11LogicProducer>());
  logicCreators_.push_back(std::make_unique<ParallelLogicProducer>());
  debugMode_ = pending::IsDevelopmentBuild();
  testMode_ = base::dispatch::AppRuntime::IsDebugPackage() ||
              base::dispatch::AppRuntime::ApplicationIdentifier() == TestRunnerIdentifier;
  // Must be read before initialisation, which clears the stored flag. The member keeps the value
  // for the whole run.
  firstOpen_ = AdPrefs::IsFirstOpen();
  const auto& dataDir = engine::Application::Current().Options().dataDir;
  cacheFilePath_ = dataDir / "_cache_m";
  monitorFilePath_ = dataDir / "_monitor_config_m.json";
  // Gives each platform its status from the table. Running here does not mean started;
  // IsPlatformRunning also asks supported_.
  for (Platform p : AllPlatforms()) platformStatus_[p] = PlatformExtension::GetStatus(p);
  domainDistribution_ = std::make_unique<DomainDistributionImpl>();
}

HalyardMediation::~HalyardMediation() = default;

// The delegate, when set, takes the place of the built-in API for loads. The core module writes
// session data to api_ directly, whatever delegate is set.
IMediationApi& HalyardMediation::Api() { return apiDelegate_ ? *apiDelegate_ : static_cast<IMediationApi&>(*api_); }

std::shared_ptr<IMediationApi> HalyardMediation::ApiPtr() {
  if (apiDelegate_) return apiDelegate_;
  return api_;
}

// Passing null removes the delegate and returns the loads to the built-in API.
void HalyardMediation::SetApiDelegate(std::shared_ptr<MergeMediationApi> api) {
  if (api != apiDelegate_) apiDelegate_ = std::move(api);
}

void HalyardMediation::LoadBanner(const std::string& scene, const std::string& placementId,
                                  std::optional<ADSize> adSize, ADPosition adPosition,
                                  SessionCallback onSessionCallback) {
  // Built before the state is checked because the failure result carries it too. A missing size
  // becomes ADSize::Banner.
  auto parameter = std::make_shared<BannerRequestParameter>(ADStyle::Banner, scene, placementId, adPosition,
                                                            adSize.value_or(ADSize::Banner));
  if (state_ == MediationState::Initialized) {
    Api().LoadBanner(parameter, std::move(onSessionCallback));
    return;
  }
  // The failure is delivered inside this call, before LoadBanner returns, and a caller without a
  // callback is told nothing.
  if (onSessionCallback) onSessionCallback(SessionResult::WithFailed(MediationError::NotInitMediation, parameter));
}

namespace {
// Shared by the four interstitial and reward overloads. Any style other than Interstitial goes to
// LoadReward, so callers must pass one of these two. Before initialisation it returns the empty
// popper, not null, after calling the session callback with the error.
PopperPtr LoadFullScreen(HalyardMediation& self, ADStyle style, const std::string& scene,
                         const std::string& placementId, SingleLoadedCallback single, SessionCallback callback,
                         const ExtraParamMap* extraParams) {
  auto parameter = std::make_shared<RequestParameter>(style, scene, placementId);
  parameter->MergeExtraParams(extraParams);
  if (self.MediationInitializeState() == MediationState::Initialized) {
    return style == ADStyle::Interstitial
               ? self.Api().LoadInterstitial(parameter, std::move(single), std::move(callback))
               : self.Api().LoadReward(parameter, std::move(single), std::move(callback));
  }
  if (callback) callback(SessionResult::WithFailed(MediationError::NotInitMediation, parameter));
  return EmptyAdPopper::Instance();
}
}  // namespace

// This overload has no callback for single ads and passes an empty one on.
PopperPtr HalyardMediation::LoadInterstitial(const std::string& scene, const std::string& placementId,
                                             SessionCallback onSessionCallback, const ExtraParamMap* extraParams) {
  return LoadFullScreen(*this, ADStyle::Interstitial, scene, placementId, {}, std::move(onSessionCallback),
                        extraParams);
}
PopperPtr HalyardMediation::LoadInterstitial(const std::string& scene, const std::string& placementId,
                                             SingleLoadedCallback onSingleLoadedEvent,
                                             SessionCallback onSessionCallback, const ExtraParamMap* extraParams) {
  return LoadFullScreen(*this, ADStyle::Interstitial, scene, placementId, std::move(onSingleLoadedEvent),
                        std::move(onSessionCallback), extraParams);
}
PopperPtr HalyardMediation::LoadReward(const std::string& scene, const std::string& placementId,
                                       SessionCallback onSessionCallback, const ExtraParamMap* extraParams) {
  return LoadFullScreen(*this, ADStyle::Reward, scene, placementId, {}, std::move(onSessionCallback), extraParams);
}
PopperPtr HalyardMediation::LoadReward(const std::string& scene, const std::string& placementId,
                                       SingleLoadedCallback onSingleLoadedEvent, SessionCallback onSessionCallback,
                                       const ExtraParamMap* extraParams) {
  return LoadFullScreen(*this, ADStyle::Reward, scene, placementId, std::move(onSingleLoadedEvent),
                        std::move(onSessionCallback), extraParams);
}

// Looks only at networks that started and were not disabled; null otherwise.
// PlatformExtension::GetPlatformClient differs in that it creates a missing client.
PlatformClientPtr HalyardMediation::GetPlatformClient(Platform platform) const {
  for (const auto& [p, client] : supported_)
    if (p == platform) return client;
  return nullptr;
}

// Removes the network from supported_ only. Its client stays in the PlatformExtension map, and a
// later successful initialisation would list it again.
void HalyardMediation::DisablePlatform(Platform platform) {
  std::erase_if(supported_, [platform](const auto& entry) { return entry.first == platform; });
}

bool HalyardMediation::IsPlatformSupported(Platform platform) const {
  return std::any_of(supported_.begin(), supported_.end(), [platform](const auto& e) { return e.first == platform; });
}

// Needs both a started network and a Running status. Admob, for instance, is Running in the table
// from construction, yet this gives false until initialisation lists it.
bool HalyardMediation::IsPlatformRunning(Platform platform) const {
  auto it = platformStatus_.find(platform);
  return IsPlatformSupported(platform) && it != platformStatus_.end() && it->second == PlatformStatus::Running;
}

bool HalyardMediation::Valid(Platform platform) const {
  return IsPlatformRunning(platform) && GetPlatformClient(platform) != nullptr;
}

bool HalyardMediation::AdaptiveBanner() const { return PluginManagerHelper::AdaptiveBanner(); }
void HalyardMediation::SetAdaptiveBanner(bool value) { PluginManagerHelper::SetAdaptiveBanner(value); }
int32_t HalyardMediation::GetAdaptiveBannerHeightInPx() const {
  return PluginManagerHelper::GetAdaptiveBannerHeightInPx();
}

// A recognizer that has been set takes precedence over the default one.
bool HalyardMediation::IsPadDevice() { return (recognizer_ ? recognizer_ : defaultRecognizer_)->IsPadDevice(); }

bool HalyardMediation::IsSingleAdClient(const IAccessProtocol* client) { return IsSingleAdClientImpl(client); }
bool HalyardMediation::UseSimulatedAd() { return AdMonitorHelper::UseSimulatedAd(); }
bool HalyardMediation::IsMonitorAdOn() { return AdMonitorHelper::IsMonitorAdOn(); }
bool HalyardMediation::IsShowLog() { return L::ShowLog(); }
bool HalyardMediation::UmpPrivacyOptionsRequired() const { return UmpController::PrivacyOptionsRequired(); }

void HalyardMediation::ShowUmpPrivacyOptionsForm() {
  UmpController::ShowPrivacyOptionsForm([](std::optional<FormError> error) {
    L::D(fmt::format("Ump ShowPrivacyOptionsForm 结果：errorCode={} errorMsg={}",
                     error ? std::to_string(error->code) : "", error ? error->message : ""));
  });
}

// Sends one paid impression to two events: uacEvent_ with style, network id and value, then
// revenuePaidEvent_ with the full details. For Applovin the id comes from the extra parameters, as
// it mediates other networks, and -1 there falls back to Applovin's own number.
void HalyardMediation::OnAdPaidEvent(const std::string& unitId, ADStyle style, Platform platform,
                                     const AdValuePtr& adValue, const std::shared_ptr<const ExtraParams>& extraParams) {
  auto& self = Instance();
  int32_t networkId = Number(platform);
  const bool applovinExtras = platform == Platform::Applovin && extraParams;
  if (applovinExtras) {
    networkId = extraParams->NetworkId();
    if (networkId == -1) networkId = Number(Platform::Applovin);
  }
  if (self.testMode_ && adValue) {
    const int64_t origin = adValue->Value;
    // In test mode small values are raised to a floor: 2500 becomes 100000, while 250000 stays.
    // The change is made in the shared object, so both events below see the raised value; the log
    // line keeps the original.
    if (adValue->Value <= 100000) adValue->Value = 100000;
    std::string line = fmt::format("Uac broadcast => style:{},platform:{},value:{},originValue:{}", Name(style),
                                   Name(platform), adValue->Value, origin);
    if (applovinExtras)
      line += fmt::format(",networkId:{},networkName:{},networkPlacement:{}", networkId,
                          extraParams->NetworkName().value_or(""), extraParams->NetworkPlacement().value_or(""));
    L::I(line);
  }
  self.uacEvent_.Invoke(style, networkId, adValue);
  // Without a listener the details are not assembled. The broadcast above does not depend on this
  // check.
  if (self.revenuePaidEvent_.Empty()) return;
  auto info = std::make_shared<AdRevenuePaidInfo>(style, platform, unitId, adValue);
  if (extraParams) {
    info->PlacementName = extraParams->PlacementName().value_or("");
    info->NetworkName = extraParams->NetworkName().value_or("");
    info->NetworkPlacement = extraParams->NetworkPlacement().value_or("");
  }
  // The info keeps Applovin as its platform, while this id may name the network that filled the
  // ad.
  info->NetworkId = networkId;
  self.revenuePaidEvent_.Invoke(info);
}

void HalyardMediation::InvokeWinnerAdLoaded(const AdPtr& ad) {
  if (!ad || !ad->AdParam()) return;
  const Platform platform = ad->AdParam()->GetPlatform();
  // Winners from Facebook are not broadcast.
  if (platform == Platform::Facebook) return;
  int32_t networkId = Number(platform);
  const auto& extra = ad->GetExtraData();
  if (platform == Platform::Applovin && !extra.NetworkId.empty()) {
    int32_t parsed = 0;
    auto [end, ec] = std::from_chars(extra.NetworkId.data(), extra.NetworkId.data() + extra.NetworkId.size(), parsed);
    // The id counts only if the whole text is a number that fits 32 bits. Text such as 12x, or a
    // number too large, leaves Applovin's own number in place, and so does -1.
    if (ec == std::errc() && end == extra.NetworkId.data() + extra.NetworkId.size())
      networkId = parsed == -1 ? Number(Platform::Applovin) : parsed;
  }
  auto& self = Instance();
  if (self.winnerLoadedEvent_.Empty()) return;
  auto value = std::make_shared<AdValue>();
  value->CurrencyCode = "USD";
  // Scales by 1000 and rounds to a whole number, where a plain cast would cut the fraction off:
  // 2.3456 becomes 2345.6 and then 2346.
  value->Value = static_cast<int64_t>(std::nearbyint(ad->GetValue() * 1000));
  auto info = std::make_shared<AdInfo>(ad->ReqParam()->Style, platform, ad->AdParam()->Medium().placement_id, value);
  info->NetworkId = networkId;
  info->NetworkName = extra.NetworkName;
  info->NetworkPlacement = extra.NetworkPlacement;
  self.winnerLoadedEvent_.Invoke(info);
}

// A producer declines a request by returning null. If all of them decline, BnbLogic is used, so
// the caller always gets a logic.
LogicPtr HalyardMediation::ProvideLogic(const RequestParamPtr& parameter, const TransformerPtr& transformer) {
  for (const auto& producer : logicCreators_)
    if (auto logic = producer->ProductLogic(parameter, transformer)) return logic;
  return std::make_shared<BnbLogic>(parameter, transformer);
}

// The host is chosen from the application identifier, and the query carries the app id and
// language. The address is rebuilt on each call, so the language is read afresh.
std::string HalyardMediation::GetRemoteUrl() {
  const std::string host = domainDistribution_->DistributeDomain(base::dispatch::AppRuntime::ApplicationIdentifier());
  MediationParameter parameter(AppId(), LanguageUtil::GetLanguageCode());
  return "https://" + host + "/Api/getConfigList?" + parameter.QueryString();
}

}  // namespace mediation
