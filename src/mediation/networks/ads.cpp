// The mediation ad objects and the records that travel with them.
#include "mediation/networks/ads.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "base/errors.h"
#include "engine/core/application.h"
#include "engine/io/outside_json.h"
#include "mediation/halyard_mediation.h"
#include "mediation/log.h"
#include "mediation/networks/analytics.h"
#include "mediation/utils.h"

namespace mediation {

// --- small records ----------------------------------------------------------------------------------------------

void ExtraLocalParams::AttachAd(const AdPtr& ad, std::shared_ptr<ExtraLocalParams> params) {
  // An ad without a request parameter is left untouched, and a null `params` clears what was
  // stored. Show reads the value while it builds the AppLovin custom data, so it has to be
  // attached before the ad is shown.
  if (ad && ad->ReqParam()) ad->ReqParam()->LocalParams = std::move(params);
}

// Flattens only the top level: a nested object or array is kept as its JSON text.
ExtraParams::ExtraParams(std::string_view json) {
  auto parsed = engine::ParseOutsideJsonOrThrow<nlohmann::json>(json);
  for (auto& [key, value] : parsed.items()) {
    if (value.is_null()) {
      values_[key] = std::nullopt;
    } else {
      // Strings are taken as they are because dump() would put quotes around them. A number goes
      // in as its digits, so 12 becomes "12", which NetworkId() parses back.
      values_[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
  }
}

// A missing key and a JSON null both come out as none; the other text getters work the same way.
std::optional<std::string> ExtraParams::PlacementName() const {
  auto it = values_.find("placement_name");
  return it == values_.end() ? std::nullopt : it->second;
}

int32_t ExtraParams::NetworkId() const {
  auto it = values_.find("network_id");
  if (it == values_.end() || !it->second) return -1;
  try {
    size_t used = 0;
    const int value = std::stoi(*it->second, &used);
    // stoi stops at the first character it can't use, so the whole text must have been consumed:
    // "12" gives 12, while "12.5" uses 2 of 4 characters and gives -1.
    return used == it->second->size() ? value : -1;
  } catch (...) {
    // stoi throws on text without a leading number and on values outside the int range; both count
    // as missing.
    return -1;
  }
}

std::optional<std::string> ExtraParams::NetworkName() const {
  auto it = values_.find("network_name");
  return it == values_.end() ? std::nullopt : it->second;
}

std::optional<std::string> ExtraParams::NetworkPlacement() const {
  auto it = values_.find("network_placement");
  return it == values_.end() ? std::nullopt : it->second;
}

// Built on the first call and then shared. It points to a const object, so no holder can change
// the reward the others see.
const std::shared_ptr<const Reward>& Reward::KReward() {
  static const auto reward = std::make_shared<const Reward>();
  return reward;
}

std::string StyleName(ADStyle style) {
  switch (style) {
    case ADStyle::Banner: return "banner";
    case ADStyle::Interstitial: return "interstitial";
    case ADStyle::Reward: return "reward";
    default: return "";
  }
}

double AdValueTransformer::Transform(const std::shared_ptr<IPluginAd>& pluginAd, const AdParameter& adParam) {
  // The cast gives null for a missing plugin ad and for an EmptyPluginAd, and both fall through to
  // the configured price. A revenue of 0 is still returned as the value.
  if (auto revenue = std::dynamic_pointer_cast<IRevenuePluginAd>(pluginAd)) return revenue->GetRevenue();
  const auto& extra = adParam.Medium().extra_data;
  return HalyardMediation::IsMonitorAdOn() ? static_cast<double>(extra.returnECpm) : static_cast<double>(extra.ecpm);
}

// --- plugin ads -------------------------------------------------------------------------------------------------

std::shared_ptr<PluginAd> PluginAd::FromJson(const std::string& json) {
  return std::make_shared<RevenuePluginAd>(json);
}

// All callers get the same object, so its used flag is shared between them as well.
const std::shared_ptr<EmptyPluginAd>& EmptyPluginAd::Instance() {
  static const auto instance = std::make_shared<EmptyPluginAd>();
  return instance;
}

namespace {
// Missing and null both become empty text, and a number is kept as its JSON text: a "network_id"
// of 7 reads as "7".
std::string TextOf(const nlohmann::json& record, const char* key) {
  auto it = record.find(key);
  if (it == record.end() || it->is_null()) return "";
  return it->is_string() ? it->get<std::string>() : it->dump();
}
}  // namespace

RevenuePluginAd::RevenuePluginAd(const std::variant<std::string, std::shared_ptr<RevenuePluginAd>>& mediationAd) {
  // Only the five record fields are copied, with the stored revenue rather than the result of
  // GetRevenue(). The used flag, the dispatch source and the drawn number keep their defaults. A
  // null pointer goes on to the parser as empty text.
  if (const auto* other = std::get_if<std::shared_ptr<RevenuePluginAd>>(&mediationAd); other && *other) {
    id = (*other)->id;
    revenue = (*other)->revenue;
    network_id = (*other)->network_id;
    network_name = (*other)->network_name;
    network_placement = (*other)->network_placement;
    return;
  }
  const auto* text = std::get_if<std::string>(&mediationAd);
  auto record = engine::ParseOutsideJsonOrThrow<nlohmann::json>(text ? *text : std::string());
  // find() on an array or a number just returns end(), so without this check such text would pass
  // as an ad with empty fields and revenue 0.
  if (!record.is_object()) throw base::FormatError("a plugin ad is a JSON object");
  id = TextOf(record, "id");
  // The revenue may come as a number or as text: 0.5 and "0.5" both give 0.5. Missing or null
  // leaves it at 0, and text that stod can't read throws.
  if (auto it = record.find("revenue"); it != record.end() && !it->is_null())
    revenue = it->is_string() ? std::stod(it->get<std::string>()) : it->get<double>();
  network_id = TextOf(record, "network_id");
  network_name = TextOf(record, "network_name");
  network_placement = TextOf(record, "network_placement");
}

RevenuePluginAd::RevenuePluginAd(double value) : revenue(value) {}

double RevenuePluginAd::GetRevenue() {
  if (!HalyardMediation::Instance().TestModeOrNot()) return revenue;
  if (HalyardMediation::UseSimulatedAd()) {
    L::I(fmt::format("Call method GetRevenue().Real value is {}", revenue));
    return revenue;
  }
  // A value of -1 or below means nothing has been drawn yet. Drawing once keeps the price steady:
  // if the first call draws 42, later calls return 42 until OverrideData() or SetRandomValue()
  // changes it. The upper bound 100 is exclusive.
  if (_randomValue <= -1) _randomValue = engine::Application::Current().Rng().Range(1, 100);
  L::I(fmt::format("Call method GetRevenue().Real value is {},random value is {}", revenue, _randomValue));
  return _randomValue;
}

void RevenuePluginAd::OverrideData(RevenuePluginAd& newPluginAd) {
  id = newPluginAd.id;
  network_id = newPluginAd.network_id;
  network_name = newPluginAd.network_name;
  network_placement = newPluginAd.network_placement;
  // Goes through GetRevenue(), so in test mode without simulated ads the source's drawn number is
  // what gets stored: a source with revenue 0.5 and drawn number 42 stores 42 here. The call may
  // also make the source draw its number.
  revenue = newPluginAd.GetRevenue();
  _dispatchSource = mediation::DispatchSource::Unknown;
  _randomValue = -1;
}

std::string RevenuePluginAd::ToJson() const {
  // The ordered type keeps the keys in insertion order; the plain json type would sort them. The
  // revenue written is the stored one, never the drawn number.
  nlohmann::ordered_json record;
  record["id"] = id;
  record["revenue"] = revenue;
  record["network_id"] = network_id;
  record["network_name"] = network_name;
  record["network_placement"] = network_placement;
  return record.dump();
}

std::string RevenuePluginAd::ToString() const { return fmt::format("{}: {}, {}: {}", "id", id, "revenue", revenue); }

// --- MediationAd ------------------------------------------------------------------------------------------------

namespace {
std::string ClientText(const ClientPtr& client) {
  if (!client) return "null";
  // typeid needs a reference to the object to report its dynamic class; applied to the pointer it
  // would name only the pointer type.
  const IAccessProtocol& object = *client;
  return fmt::format("{}@{}", typeid(object).name(), static_cast<const void*>(client.get()));
}

// The AppLovin custom data of a show: {"current_lid": ...}, nothing without a level id.
std::string MaxCustomData(const std::shared_ptr<ExtraLocalParams>& localParams) {
  if (!localParams || !localParams->currentLid) return "";
  nlohmann::ordered_json data;
  data["current_lid"] = *localParams->currentLid;
  return data.dump();
}
}  // namespace

// `request` has been moved from by the time the body runs, so the body reads `_request`. Without a
// request both parameters stay null: IsPlatform() then answers false, but Unit() must not be
// called.
MediationAd::MediationAd(RequestPtr request, double value)
    : _createdTime(MediationClock::GetTimestamps()), _value(value), _request(std::move(request)) {
  if (_request) {
    _reqParam = _request->ReqParam();
    _adParam = _request->AdParam();
  }
}

std::string MediationAd::ToString() const {
  return fmt::format("{}: {}, {}: {}, {}: {}", "Client", ClientText(Client()), "AdParam",
                     _adParam ? _adParam->ToString() : "null", "_value", _value);
}

std::string MediationAd::ToSimpleString() const {
  return fmt::format("RequestKey: {},Style: {} {}, {}: {}", _reqParam ? _reqParam->RequestKey : "",
                     _reqParam ? Name(_reqParam->Style) : "", _adParam ? _adParam->ToSimpleString() : "", "_value",
                     _value);
}

ClientPtr MediationAd::GetProxyClient() {
  auto client = Client();
  auto proxy = std::dynamic_pointer_cast<IProxyClient>(client);
  // A null client ends here too, with "null" in the message.
  if (!proxy) throw base::InvalidOperation(ClientText(client) + " must be Implement the interface of IProxyClient!");
  return proxy->GetProxyClient();
}

bool MediationAd::Invalidate() const {
  // Expired from an age of exactly 1800000 ms: at 1799999 the ad is still valid.
  return MediationClock::GetTimestamps() - _createdTime > CacheInvalidateTimeInMillSeconds - 1;
}

void MediationAd::SetDispatchSource(mediation::DispatchSource source) {
  const auto old = _dispatchSource;
  // Stored before the notice, so a handler that asks for the dispatch source already gets the new
  // one.
  _dispatchSource = source;
  NotifyDispatchSourceChanged(old, source);
}

void MediationAd::NotifyDispatchSourceChanged(mediation::DispatchSource old, mediation::DispatchSource now) {
  // Only a real change to Result is announced: Unknown to Result raises the event, while Result to
  // Result and Result to Unknown stay silent.
  if (old != now && now == mediation::DispatchSource::Result) onDispatchSourceChanged_.Invoke(old, now);
}

void MediationAd::Show(const std::string& scene) {
  // Set first, so handlers run by this show read the current scene. Each later Show replaces it.
  _sceneForShown = scene;
  const bool banner = dynamic_cast<IBannerAd*>(this) != nullptr;
  // Runs for the first Show only, so the call time stays that of the first one. The flag is set
  // before the events go out, which keeps a handler that calls Show again from raising them twice.
  if (!_callShowEventDispatched) {
    _callShowTime = MediationClock::GetTimestamps();
    _callShowEventDispatched = true;
    if (banner) MediationAnalyticApi::CallShowBanner(std::dynamic_pointer_cast<IBannerAd>(shared_from_this()));
    onCallShow_.Invoke();
  }
  if (banner) MediationAnalyticApi::CallShowBannerEveryTime(std::dynamic_pointer_cast<IBannerAd>(shared_from_this()));
  // The parameters must be set before ShowImpl() for this show to carry them. Without a level id
  // the custom data is still set, as empty text, so a value from an earlier show of the unit is
  // replaced.
  if (IsPlatform(Platform::Applovin) && _reqParam && _reqParam->Style != ADStyle::Banner) {
    auto client = Client();
    client->SetExtraParameter(Unit(), "max_show_scene", scene);
    client->SetExtraParameter(Unit(), "max_custom_data", MaxCustomData(_reqParam->LocalParams));
  }
  ShowImpl(scene);
}

// Null when the bridge lacks the bidding api, but a client with no bridge at all makes
// GetProxyClient() throw. Callers therefore check the platform first.
std::shared_ptr<IBiddingAdApi> MediationAd::BiddingApi() {
  return std::dynamic_pointer_cast<IBiddingAdApi>(GetProxyClient());
}

bool MediationAd::IsInterceptAdCreativeRequest() {
  if (!IsPlatform(Platform::Facebook)) return false;
  auto api = BiddingApi();
  return api && api->IsInterceptAdCreativeRequest(Unit());
}

void MediationAd::NotifyLoadAdCreative(RequestFacebookCreativeReason reason) {
  if (!IsPlatform(Platform::Facebook)) return;
  // Listeners are told first, and even when the bridge has no bidding api.
  onBiddingCreative_.Invoke(reason);
  if (auto api = BiddingApi()) api->NotifyLoadAdCreative(Unit());
}

void MediationAd::NotifyNotLoadAdCreative() {
  if (!IsPlatform(Platform::Facebook)) return;
  if (auto api = BiddingApi()) api->NotifyNotLoadAdCreative(Unit());
}

namespace {
// Stricter than BiddingApi(): a bridge that can't take win and loss notices throws instead of
// being skipped. The reference does not keep the bridge alive, so callers use it within the same
// expression.
IAdNotifier& NotifierOf(const ClientPtr& bridge) {
  auto* notifier = dynamic_cast<IAdNotifier*>(bridge.get());
  if (!notifier) throw base::InvalidOperation(ClientText(bridge) + " must be Implement the interface of IAdNotifier!");
  return *notifier;
}
}  // namespace

void MediationAd::NotifyWin() {
  if (!IsPlatform(Platform::Facebook)) return;
  NotifierOf(GetProxyClient()).NotifyWin();
}

void MediationAd::NotifyLoss() {
  if (!IsPlatform(Platform::Facebook)) return;
  NotifierOf(GetProxyClient()).NotifyLoss();
}

void MediationAd::AttachPluginAd(std::shared_ptr<IPluginAd> pluginAd) {
  pluginAd_ = std::move(pluginAd);
  if (!IsPlatform(Platform::Applovin)) return;
  // The three texts are copied, so a later OverrideData() on the plugin ad does not reach the
  // extra data. The ad's ranking value is not touched either.
  if (auto revenue = std::dynamic_pointer_cast<RevenuePluginAd>(pluginAd_)) {
    _extraData.NetworkId = revenue->GetNetworkId();
    _extraData.NetworkName = revenue->GetNetworkName();
    _extraData.NetworkPlacement = revenue->GetNetworkPlacement();
  }
}

// --- once and single ads ----------------------------------------------------------------------------------------

OnceBannerAd::OnceBannerAd(RequestPtr request, std::shared_ptr<IBannerClient> client, double value)
    : AbsBannerAd(std::move(request), value), _client(std::move(client)) {}

OnceFullScreenAd::OnceFullScreenAd(RequestPtr request, std::shared_ptr<IFullScreenClient> client, double value)
    : AbsFullScreenAd(std::move(request), value), _client(std::move(client)) {}

SingleBannerAd::SingleBannerAd(RequestPtr request, std::shared_ptr<ISingleBannerClient> client, double value)
    : AbsBannerAd(std::move(request), value), _client(std::move(client)) {}

void SingleBannerAd::ShowImpl(const std::string&) {
  // Watching starts before the show, so callbacks raised during it already reach this ad.
  StartWatch();
  _client->Show(Unit());
}

void SingleBannerAd::StartWatch() {
  // Showing the ad again must not register it a second time.
  if (_watched) return;
  _watched = true;
  _client->StartWatch(Unit(), std::dynamic_pointer_cast<IBannerCallback>(shared_from_this()));
}

void SingleBannerAd::StopWatch() {
  // Called even if the ad was never shown. Clearing the flag afterwards lets a later Show register
  // the ad again.
  _client->StopWatch(Unit(), std::dynamic_pointer_cast<IBannerCallback>(shared_from_this()));
  _watched = false;
}

void SingleBannerAd::Destroy() {
  _client->Destroy(Unit());
  _watched = false;
}

SingleFullScreenAd::SingleFullScreenAd(RequestPtr request, std::shared_ptr<ISingleFullScreenClient> client,
                                       double value)
    : AbsFullScreenAd(std::move(request), value), _client(std::move(client)) {}

void SingleFullScreenAd::ShowImpl(const std::string&) {
  // Same order as for banners: register first, so a failure or impression reported during the show
  // isn't lost.
  StartWatch();
  _client->Show(Unit());
}

void SingleFullScreenAd::StartWatch() {
  if (_watched) return;
  _watched = true;
  _client->StartWatch(Unit(), std::dynamic_pointer_cast<IFullScreenCallback>(shared_from_this()));
}

void SingleFullScreenAd::StopWatch() {
  _client->StopWatch(Unit(), std::dynamic_pointer_cast<IFullScreenCallback>(shared_from_this()));
  _watched = false;
}

void SingleFullScreenAd::Destroy() {
  _client->Destroy(Unit());
  _watched = false;
}

namespace {
// A null plugin ad and one of another class, such as EmptyPluginAd, both throw.
RevenuePluginAd& RevenueOf(const std::shared_ptr<IPluginAd>& pluginAd) {
  auto* revenue = dynamic_cast<RevenuePluginAd*>(pluginAd.get());
  if (!revenue) throw base::InvalidOperation("Specified cast is not valid: the ad has no revenue plugin ad.");
  return *revenue;
}
}  // namespace

// Reads the plugin ad's source, not the field the base class keeps, so ads that share a plugin ad
// agree.
mediation::DispatchSource SingleFullScreenAd::GetDispatchSource() const {
  return RevenueOf(PluginAd()).DispatchSource();
}

void SingleFullScreenAd::SetDispatchSource(mediation::DispatchSource source) {
  if (!IsPlatform(Platform::Applovin)) throw base::NotSupported("Need to be compatible with other platforms.");
  // Any other source is ignored without an error, so Result can't be taken back through this
  // method.
  if (source != mediation::DispatchSource::Result) return;
  auto& revenue = RevenueOf(PluginAd());
  // Read before the write, because the notice compares old with new. If two ads share a plugin ad,
  // the first call goes from Unknown to Result and raises that ad's event; the second finds Result
  // already there and raises nothing.
  const auto old = revenue.DispatchSource();
  revenue.SetDispatchSource(mediation::DispatchSource::Result);
  NotifyDispatchSourceChanged(old, mediation::DispatchSource::Result);
}

}  // namespace mediation
