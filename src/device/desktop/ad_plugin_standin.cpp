// DESKTOP STAND-IN of the ad plugin "com.gunwale.ads.plugins": PluginManager, AndroidDeviceMirror, PrefsManager,
// the network initialisers and the networks' ad clients.
#include "device/desktop/ad_plugin_standin.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "device/desktop/device_settings.h"
#include "device/desktop/standin_journal.h"
#include "device/desktop/standin_words.h"
#include "device/java_bridge.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/core/saturate.h"
#include "engine/io/env.h"
#include "engine/io/outside_json.h"
#include "engine/render/space.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace device {

namespace {

using Json = nlohmann::ordered_json;
constexpr std::string_view kPackage = "com.gunwale.ads.plugins.";

engine::RunLocal<int> focusHolds;

int64_t NowMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(engine::Application::Current().Now().time_since_epoch()).count();
}

void Note(std::string_view name, JournalParams params = {}) { NoteSent("ads", "request", name, params); }

// The networks read the consent that the consent SDK keeps on the device, as they do on the phone, at every
// request and show: consent declined, or withdrawn in the privacy options while the networks run, means that no
// ad is requested and none that they hold is shown, until it is given again.
bool ConsentAllowsAds() {
  constexpr std::string_view kConsentManager = "com.ump.wrapper.ConsentManager";
  auto& bridge = JavaBridge::Instance();
  return !bridge.HasClass(kConsentManager) || As<bool>(bridge.CallStatic(kConsentManager, "canRequestAds"));
}

// --- the table of units ----------------------------------------------------------------------------------------

struct UnitRow {
  float delay = 1;
  float fill = 1;
  double revenue = DeviceSettings::kDefaultRevenue;  // USD an impression
};

class UnitTable {
 public:
  explicit UnitTable(engine::Application& app) {
    auto text = app.Environment().Read(app.Options().assetDir / kAdUnitsFile);
    const Json json = text ? Json::parse(*text, nullptr, false) : Json();
    if (!json.is_object()) {
      engine::LogWarning("device", "{} is missing or unreadable: every ad unit fills after a second", kAdUnitsFile);
      return;
    }
    if (auto it = json.find("default"); it != json.end() && it->is_object()) default_ = Read(*it, default_);
    if (auto it = json.find("units"); it != json.end() && it->is_object())
      for (const auto& [unit, row] : it->items())
        if (row.is_object()) units_[unit] = Read(row, default_);
  }

  // The unit's row, with device.json's values over the table's.
  UnitRow Of(std::string_view unit) const {
    auto it = units_.find(std::string(unit));
    UnitRow row = it != units_.end() ? it->second : default_;
    const auto& ads = DeviceSettings::Current().ads;
    if (ads.fillGiven) row.fill = ads.fill;
    if (ads.delayGiven) row.delay = ads.delay;
    if (auto own = ads.units.find(std::string(unit)); own != ads.units.end()) {
      if (own->second.fill) row.fill = *own->second.fill;
      if (own->second.delay) row.delay = *own->second.delay;
      if (own->second.revenue) row.revenue = *own->second.revenue;
    }
    row.fill = std::clamp(row.fill, 0.f, 1.f);
    row.delay = std::max(row.delay, 0.f);
    row.revenue = std::max(row.revenue, 0.0);
    return row;
  }

 private:
  static UnitRow Read(const Json& object, UnitRow row) {
    if (auto it = object.find("delay"); it != object.end() && it->is_number()) row.delay = it->get<float>();
    if (auto it = object.find("fill"); it != object.end() && it->is_number()) row.fill = it->get<float>();
    if (auto it = object.find("revenue"); it != object.end() && it->is_number()) row.revenue = it->get<double>();
    return row;
  }
  UnitRow default_;
  std::map<std::string, UnitRow> units_;
};

// --- the preferences -------------------------------------------------------------------------------------------

// The plugin's typed preferences; a value read with another type than it was written with gives the default.
class Prefs {
 public:
  explicit Prefs(engine::Application& app) : app_(app), path_(app.Options().dataDir / kAdPrefsFile) {
    if (auto text = app.Environment().Read(path_)) {
      values_ = engine::ParseOutsideJson<Json>(*text);
      if (!values_.is_object()) {
        engine::LogWarning("device", "{} is unreadable; the ad plugin's preferences start empty", path_.string());
        values_ = Json::object();
      }
    }
  }
  template <class T>
  JavaValue Get(const JavaArgs& args) {
    const auto& key = Arg<std::string>(args, 0);
    T fallback = Arg<T>(args, 1);
    std::lock_guard guard(lock_);
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if constexpr (std::is_same_v<T, bool>) {
      if (it->is_boolean()) return it->get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (it->is_string()) return it->get<std::string>();
    } else if constexpr (std::is_floating_point_v<T>) {
      if (it->is_number()) return it->get<T>();
    } else {
      if (it->is_number_integer()) return it->get<T>();
    }
    return fallback;
  }
  template <class T>
  JavaValue Put(const JavaArgs& args) {
    const auto& key = Arg<std::string>(args, 0);
    const T value = Arg<T>(args, 1);
    std::string text;
    {
      std::lock_guard guard(lock_);
      values_[key] = value;
      text = values_.dump(2);
    }
    if (auto written = app_.Environment().WriteAtomic(path_, text); !written)
      engine::LogWarning("device", "the ad plugin's preferences were not kept: {}", written.error);
    return {};
  }

 private:
  engine::Application& app_;
  engine::Path path_;
  std::mutex lock_;
  Json values_ = Json::object();
};

// --- the plugin manager's extra parameters ---------------------------------------------------------------------

class ExtraParameters {
 public:
  void Set(const std::string& group, const std::string& key, const std::string& value) {
    std::lock_guard guard(lock_);
    values_[group][key] = value;
  }
  std::optional<std::string> Get(const std::string& group, const std::string& key) const {
    std::lock_guard guard(lock_);
    auto g = values_.find(group);
    if (g == values_.end()) return std::nullopt;
    auto k = g->second.find(key);
    if (k == g->second.end()) return std::nullopt;
    return k->second;
  }

 private:
  mutable std::mutex lock_;
  std::map<std::string, std::map<std::string, std::string>> values_;
};

// --- the ad clients --------------------------------------------------------------------------------------------

enum class Network { Max, Google, Facebook, Adx };
enum class Format { Banner, Interstitial, Reward };

struct NetworkFacts {
  Network network;
  std::string_view package;  // below com.gunwale.ads.plugins
  std::string_view prefix;   // of the class names
  std::string_view name;     // as the ad record and the page name it
  std::string_view id;
};
constexpr NetworkFacts kNetworks[] = {
    {Network::Max, "max", "Max", "AppLovin", "1"},
    {Network::Google, "google", "Google", "Google AdMob", "2"},
    {Network::Facebook, "facebook", "Facebook", "Meta Audience Network", "3"},
    {Network::Adx, "adx", "Adx", "ADX", "4"},
};
struct FormatFacts {
  Format format;
  std::string_view suffix;
};
constexpr FormatFacts kFormats[] = {
    {Format::Banner, "BannerClientImpl"},
    {Format::Interstitial, "InterstitialClientImpl"},
    {Format::Reward, "RewardClientImpl"},
};

struct Plugin;

// One unit's state inside one client object.
struct UnitState {
  bool ready = false;             // a full-screen ad loaded and not shown yet
  bool intercept = false;         // hold the creative back until told
  uint64_t awaitingCreative = 0;  // the load that waits for its creative notice; 0 none
  bool shownSinceLoad = false;
  std::string adId;
  double revenue = 0;
  engine::Ref<engine::Node> banner;
};

class AdClient : public std::enable_shared_from_this<AdClient> {
 public:
  AdClient(Plugin& plugin, const NetworkFacts& network, Format format, std::shared_ptr<JavaProxy> callback)
      : plugin_(plugin), network_(network), format_(format), callback_(callback) {}

  std::shared_ptr<JavaObject> MakeObject(const std::string& className);
  // The game let go of its Java object: nothing can call this client any more, as the collector would find.
  bool Collected() const { return object_.expired(); }

 private:
  // The callback proxy is the game's bridge, which owns this client's Java object: held weakly, or the two would
  // keep each other (and every ad behind the bridge) alive for ever. A bridge that has gone hears nothing.
  void Tell(const std::string& method, const JavaArgs& args) const {
    if (auto callback = callback_.lock()) callback->Invoke(method, args);
  }
  void Answer(std::string method, JavaArgs args) {
    auto self = shared_from_this();
    AnswerLater([self, method = std::move(method), args = std::move(args)] {
      if (self->destroyed_) return;
      self->Tell(method, args);
    });
  }
  static std::string Error(int32_t code, std::string_view message) {
    return Json{{"code", code}, {"message", fmt::format("{} (simulated)", message)}}.dump();
  }
  std::string AdRecord(const std::string& unit, const UnitState& state) const {
    return Json{{"id", state.adId},
                {"revenue", state.revenue * 1000},  // the price of a thousand, as networks rank their bids
                {"network_id", std::string(network_.id)},
                {"network_name", std::string(network_.name)},
                {"network_placement", unit}}
        .dump();
  }

  void Load(const std::string& unit, std::optional<engine::Vec2> bannerSize, int32_t position);
  static engine::Task<> RunLoad(std::shared_ptr<AdClient> self, std::string unit, uint64_t ticket, UnitRow row,
                                bool filled, std::optional<engine::Vec2> bannerSize, int32_t position);
  static engine::Task<> RunCreative(std::shared_ptr<AdClient> self, std::string unit, uint64_t ticket, float delay,
                                    bool filled, std::optional<engine::Vec2> bannerSize, int32_t position);
  void Filled(const std::string& unit, std::optional<engine::Vec2> bannerSize, int32_t position);
  void Show(const std::string& unit);
  void OpenPage(const std::string& unit, double revenue);
  void ShowBanner(const std::string& unit);
  void Paid(const std::string& unit, double revenue);
  void Destroy(const std::string& unit);

  Plugin& plugin_;
  const NetworkFacts& network_;
  Format format_;
  std::weak_ptr<JavaProxy> callback_;
  std::map<std::string, UnitState> units_;
  std::map<std::string, std::string> extras_;
  uint64_t tickets_ = 0;
  bool destroyed_ = false;
  std::weak_ptr<JavaObject> object_;
};

struct Plugin {
  explicit Plugin(engine::Application& app) : app(app), table(app), prefs(app) {}
  engine::Application& app;
  UnitTable table;
  Prefs prefs;
  ExtraParameters extras;
  engine::Lifetime lifetime;
  // Kept while the game holds their Java objects, like the objects the Java side holds; a load or an answer
  // under way keeps its client to its end.
  std::vector<std::shared_ptr<AdClient>> clients;
};

void HoldFocus(engine::Application& app) {
  // The order of a phone: the game loses its focus and pauses as the ad's page comes up.
  ++*focusHolds;
  app.SetFocus(false);
}
void ReleaseFocus(engine::Application& app) {
  if (*focusHolds > 0) --*focusHolds;
  app.SetFocus(true);
}

std::shared_ptr<JavaObject> AdClient::MakeObject(const std::string& className) {
  auto object = std::make_shared<JavaObject>(className);
  object_ = object;
  std::weak_ptr<AdClient> weak = weak_from_this();
  const auto with = [weak](auto body) {
    return [weak, body](const JavaArgs& args) -> JavaValue {
      auto self = weak.lock();
      if (!self || self->destroyed_) return JavaValue{};
      return body(*self, args);
    };
  };
  object->Define("setExtraParameter", with([](AdClient& c, const JavaArgs& args) {
                   c.extras_[Arg<std::string>(args, 1)] = Arg<std::string>(args, 2);
                   return JavaValue{};
                 }));
  object->Define("load", with([](AdClient& c, const JavaArgs& args) {
                   if (c.format_ == Format::Banner) throw JavaException("a banner loads with loadBanner");
                   c.Load(Arg<std::string>(args, 0), std::nullopt, 0);
                   return JavaValue{};
                 }));
  object->Define("loadBanner", with([](AdClient& c, const JavaArgs& args) {
                   if (c.format_ != Format::Banner) throw JavaException("only a banner loads with a size");
                   c.Load(Arg<std::string>(args, 0),
                          engine::Vec2{float(Arg<int32_t>(args, 1)), float(Arg<int32_t>(args, 2))},
                          Arg<int32_t>(args, 3));
                   return JavaValue{};
                 }));
  object->Define("isReady", [weak](const JavaArgs& args) {
    auto self = weak.lock();
    if (!self || self->destroyed_) return JavaValue(false);
    auto it = self->units_.find(Arg<std::string>(args, 0));
    if (it == self->units_.end()) return JavaValue(false);
    return JavaValue(self->format_ == Format::Banner ? bool(it->second.banner) : it->second.ready);
  });
  object->Define("show", with([](AdClient& c, const JavaArgs& args) {
                   c.Show(Arg<std::string>(args, 0));
                   return JavaValue{};
                 }));
  object->Define("showBanner", with([](AdClient& c, const JavaArgs& args) {
                   c.ShowBanner(Arg<std::string>(args, 0));
                   return JavaValue{};
                 }));
  object->Define("hideBanner", with([](AdClient& c, const JavaArgs& args) {
                   auto it = c.units_.find(Arg<std::string>(args, 0));
                   if (it != c.units_.end())
                     if (auto* banner = it->second.banner.Get()) banner->SetActive(false);
                   return JavaValue{};
                 }));
  object->Define("destroy", with([](AdClient& c, const JavaArgs& args) {
                   c.Destroy(Arg<std::string>(args, 0));
                   return JavaValue{};
                 }));
  object->Define("notifyWin", with([](AdClient& c, const JavaArgs&) {
                   Note("win", {{"network", std::string(c.network_.name)}});
                   return JavaValue{};
                 }));
  object->Define("notifyLoss", with([](AdClient& c, const JavaArgs&) {
                   Note("loss", {{"network", std::string(c.network_.name)}});
                   return JavaValue{};
                 }));
  object->Define("setInterceptAdCreativeRequest", with([](AdClient& c, const JavaArgs& args) {
                   c.units_[Arg<std::string>(args, 0)].intercept = Arg<bool>(args, 1);
                   return JavaValue{};
                 }));
  object->Define("isInterceptAdCreativeRequest", [weak](const JavaArgs& args) {
    auto self = weak.lock();
    if (!self || self->destroyed_) return JavaValue(false);
    auto it = self->units_.find(Arg<std::string>(args, 0));
    return JavaValue(it != self->units_.end() && it->second.intercept);
  });
  object->Define("notifyLoadAdCreative", with([](AdClient& c, const JavaArgs& args) {
                   const auto& unit = Arg<std::string>(args, 0);
                   auto& state = c.units_[unit];
                   if (const uint64_t ticket = std::exchange(state.awaitingCreative, 0)) {
                     const UnitRow row = c.plugin_.table.Of(unit);
                     engine::Start(
                         engine::Owner(c.plugin_.lifetime),
                         RunCreative(c.shared_from_this(), unit, ticket, row.delay * 0.5f, true, std::nullopt, 0));
                   }
                   return JavaValue{};
                 }));
  object->Define("notifyNotLoadAdCreative", with([](AdClient& c, const JavaArgs& args) {
                   const auto& unit = Arg<std::string>(args, 0);
                   if (std::exchange(c.units_[unit].awaitingCreative, 0))
                     c.Answer("OnAdFailedToLoad", {unit, Error(-1, "the creative was not requested")});
                   return JavaValue{};
                 }));
  return object;
}

void AdClient::Load(const std::string& unit, std::optional<engine::Vec2> bannerSize, int32_t position) {
  if (!ConsentAllowsAds()) {
    Answer("OnAdFailedToLoad", {unit, Error(3, "ads may not be requested without consent")});
    return;
  }
  const UnitRow row = plugin_.table.Of(unit);
  const uint64_t ticket = ++tickets_;
  // The draw is made at the request, so a run with the same seed fills the same requests.
  const bool filled = row.fill >= 1 || plugin_.app.Rng().Value() < row.fill;
  Note("load", {{"network", std::string(network_.name)}, {"unit", unit}});
  engine::Start(engine::Owner(plugin_.lifetime),
                RunLoad(shared_from_this(), unit, ticket, row, filled, bannerSize, position));
}

engine::Task<> AdClient::RunLoad(std::shared_ptr<AdClient> self, std::string unit, uint64_t ticket, UnitRow row,
                                 bool filled, std::optional<engine::Vec2> bannerSize, int32_t position) {
  const auto& settings = DeviceSettings::Current();
  if (!settings.reachable || settings.Fails("ads")) {
    co_await engine::NextFrame();
    if (!self->destroyed_)
      self->Tell("OnAdFailedToLoad",
                 {unit, Error(2, settings.reachable ? "the network failed" : "no network connection")});
    co_return;
  }
  float delay = row.delay;
  if (self->network_.network == Network::Facebook) {
    // Meta bids first; the creative follows at once, or when the mediation says so.
    co_await engine::RealSeconds(delay * 0.5f);
    if (self->destroyed_) co_return;
    if (!filled) {
      const std::string error = Error(1001, "no bid");
      self->Tell("OnAdBiddingFailure", {unit, error});
      if (!self->destroyed_) self->Tell("OnAdFailedToLoad", {unit, error});
      co_return;
    }
    auto& state = self->units_[unit];
    state.adId = fmt::format("sim-{:012x}", self->plugin_.app.Rng().NextU64() & 0xffffffffffffULL);
    state.revenue = row.revenue;
    // A held-back creative waits for its notice from the moment the bid is told: the mediation may decide while
    // it hears of the bid, inside this call.
    const bool held = state.intercept;
    if (held) state.awaitingCreative = ticket;
    self->Tell("OnAdBiddingSuccess", {unit, self->AdRecord(unit, state)});
    if (held || self->destroyed_) co_return;
    delay *= 0.5f;
  }
  co_await RunCreative(self, unit, ticket, delay, filled, bannerSize, position);
}

engine::Task<> AdClient::RunCreative(std::shared_ptr<AdClient> self, std::string unit, uint64_t, float delay,
                                     bool filled, std::optional<engine::Vec2> bannerSize, int32_t position) {
  co_await engine::RealSeconds(delay);
  if (self->destroyed_) co_return;
  if (!filled) {
    self->Tell("OnAdFailedToLoad", {unit, Error(204, "no fill")});
    co_return;
  }
  self->Filled(unit, bannerSize, position);
}

void AdClient::Filled(const std::string& unit, std::optional<engine::Vec2> bannerSize, int32_t position) {
  auto& state = units_[unit];
  if (network_.network != Network::Facebook || state.adId.empty())
    state.adId = fmt::format("sim-{:012x}", plugin_.app.Rng().NextU64() & 0xffffffffffffULL);
  state.revenue = plugin_.table.Of(unit).revenue;
  state.shownSinceLoad = false;
  if (format_ == Format::Banner) {
    auto& assets = engine::Assets::Instance();
    auto* node = assets.Has(kAdBannerAddress) ? assets.Instantiate(kAdBannerAddress) : nullptr;
    auto* banner = node ? node->Get<AdBanner>() : nullptr;
    if (!banner) {
      if (node) node->Destroy();
      Tell("OnAdFailedToLoad", {unit, Error(-1, "the banner view is missing")});
      return;
    }
    node->MakePersistent();
    node->SetActive(false);
    if (auto* old = state.banner.Get()) old->Destroy();
    state.banner = node;
    // Where the banner goes: the edge it was asked for, moved by the margins the game keeps clear.
    if (auto* strip = node->ChildCount() > 0 ? &node->Child(0) : nullptr) {
      const bool top = position == 0;
      const bool center = position == 6;
      strip->anchorMin = {0, center ? 0.5f : (top ? 1.f : 0.f)};
      strip->anchorMax = {1, strip->anchorMin.y};
      strip->pivot = strip->anchorMin;
      const auto margins =
          plugin_.extras.Get("banner_margins", fmt::format("{}_{}", int(bannerSize->x), int(bannerSize->y)));
      int marginTop = 0, marginBottom = 0;
      if (margins) std::sscanf(margins->c_str(), "%*d,%d,%*d,%d", &marginTop, &marginBottom);
      strip->position = {0, top ? -float(marginTop) : (center ? 0.f : float(marginBottom))};
    }
    if (banner->caption) banner->caption->SetText(Words("Simulated banner: {0}, unit {1}", network_.name, unit));
    std::weak_ptr<AdClient> weak = weak_from_this();
    if (banner->face)
      banner->face->OnClick.Add(engine::Owner(banner), [weak, unit] {
        if (auto self = weak.lock(); self && !self->destroyed_) self->Tell("OnAdClicked", {unit});
      });
  } else {
    state.ready = true;
  }
  Tell("OnAdLoaded", {unit, AdRecord(unit, state)});
}

void AdClient::Paid(const std::string& unit, double revenue) {
  // device.json's revenue is any number: out of range it is clamped, never cast past the integer's ends.
  const int64_t micros = engine::SaturatedInt64(std::round(revenue * 1e6));
  JavaValue extra;
  if (network_.network == Network::Max)
    extra = Json{
        {"placement_name", extras_.count("max_show_scene") ? extras_["max_show_scene"] : ""},
        {"network_id", std::string(network_.id)},
        {"network_name", std::string(network_.name)},
        {"network_placement",
         unit}}.dump();
  Answer("OnAdPaid", {unit, micros, std::string("USD"), extra});
}

void AdClient::Show(const std::string& unit) {
  if (format_ == Format::Banner) throw JavaException("a banner shows with showBanner");
  auto it = units_.find(unit);
  if (it == units_.end() || !it->second.ready) {
    Answer("OnAdFailedToShow", {unit, Error(-24, "the ad is not ready")});
    return;
  }
  if (!ConsentAllowsAds()) {
    Answer("OnAdFailedToShow", {unit, Error(3, "ads may not be shown without consent")});
    return;
  }
  it->second.ready = false;
  const double revenue = it->second.revenue;
  Note("show", {{"network", std::string(network_.name)}, {"unit", unit}});
  // The page comes up on the next frame, as an ad's own screen opens after the call that asked for it.
  auto self = shared_from_this();
  AnswerLater([self, unit, revenue] {
    if (!self->destroyed_) self->OpenPage(unit, revenue);
  });
}

void AdClient::OpenPage(const std::string& unit, double revenue) {
  auto& assets = engine::Assets::Instance();
  auto* node = assets.Has(kAdPageAddress) ? assets.Instantiate(kAdPageAddress) : nullptr;
  auto* page = node ? node->Get<AdPage>() : nullptr;
  if (!page) {
    if (node) node->Destroy();
    Tell("OnAdFailedToShow", {unit, Error(-1, "the ad page is missing")});
    return;
  }
  node->MakePersistent();  // a scene switch must not take a shown ad with it
  engine::Application& app = plugin_.app;
  HoldFocus(app);
  Tell("OnAdImpression", {unit});
  Paid(unit, revenue);
  const bool rewarded = format_ == Format::Reward;
  std::weak_ptr<AdClient> weak = weak_from_this();
  page->Play(
      Words(rewarded ? "Rewarded ad" : "Interstitial ad"), Words("{0}, unit {1}", network_.name, unit),
      kAdCountdownSeconds,
      [weak, unit, rewarded] {
        auto self = weak.lock();
        if (rewarded && self && !self->destroyed_) self->Tell("OnUserEarnedReward", {unit});
      },
      [weak, unit, &app] {
        ReleaseFocus(app);
        if (auto self = weak.lock()) self->Answer("OnAdClosed", {unit});
      });
}

void AdClient::ShowBanner(const std::string& unit) {
  auto it = units_.find(unit);
  auto* banner = it == units_.end() ? nullptr : it->second.banner.Get();
  if (!banner) return;
  if (!ConsentAllowsAds()) {
    banner->SetActive(false);
    return;
  }
  banner->SetActive(true);
  if (!it->second.shownSinceLoad) {
    it->second.shownSinceLoad = true;
    Note("show", {{"network", std::string(network_.name)}, {"unit", unit}});
    Answer("OnAdImpression", {unit});
    Paid(unit, it->second.revenue);
  }
}

void AdClient::Destroy(const std::string& unit) {
  auto it = units_.find(unit);
  if (it != units_.end()) {
    if (auto* banner = it->second.banner.Get()) banner->Destroy();
    units_.erase(it);
  }
  // One Java object serves one unit of one bridge: once destroyed it answers nothing more.
  destroyed_ = true;
}

// --- registration ----------------------------------------------------------------------------------------------

void RegisterAdClients(const std::shared_ptr<Plugin>& plugin) {
  auto& bridge = JavaBridge::Instance();
  for (const auto& network : kNetworks)
    for (const auto& format : kFormats) {
      const std::string className = fmt::format("{}{}.{}{}", kPackage, network.package, network.prefix, format.suffix);
      bridge.Register(className).Constructor([plugin, &network, format = format.format,
                                              className](const JavaArgs& args) {
        auto client = std::make_shared<AdClient>(*plugin, network, format, Arg<std::shared_ptr<JavaProxy>>(args, 0));
        std::erase_if(plugin->clients, [](const auto& c) { return c->Collected(); });
        plugin->clients.push_back(client);
        return client->MakeObject(className);
      });
    }
}

void RegisterInitializers() {
  constexpr std::string_view kInitializers[] = {"max.MaxInitializer", "google.GoogleAdmobInitializer",
                                                "facebook.FacebookInitializer", "adx.AdxInitializer",
                                                "aps.ApsInitializer"};
  for (auto name : kInitializers) {
    const std::string className = std::string(kPackage) + std::string(name);
    JavaBridge::Instance().Register(className).Constructor([className](const JavaArgs&) {
      auto object = std::make_shared<JavaObject>(className);
      object->Define("Initialize", [className](const JavaArgs& args) {
        const auto& appKey = Arg<std::string>(args, 0);
        auto callback = Arg<std::shared_ptr<JavaProxy>>(args, 1);
        Note("initialize", {{"initializer", className}, {"has_app_key", !appKey.empty()}});
        const bool succeed = !DeviceSettings::Current().Fails("ads");
        AnswerLater([callback, succeed] { callback->Invoke("OnInitialized", {succeed}); });
        return JavaValue{};
      });
      return object;
    });
  }
}

void RegisterPluginManager(const std::shared_ptr<Plugin>& plugin) {
  JavaBridge::Instance()
      .Register(std::string(kPackage) + "PluginManager")
      .Static("Initialized",
              [](const JavaArgs& args) {
                auto callback = Arg<std::shared_ptr<JavaProxy>>(args, 2);
                Note("plugin_initialize", {{"test_mode", Arg<bool>(args, 0)}, {"debug_mode", Arg<bool>(args, 1)}});
                AnswerLater([callback] { callback->Invoke("OnInitialized", {true}); });
                return JavaValue{};
              })
      .Static("SetExtraParameter",
              [plugin](const JavaArgs& args) {
                plugin->extras.Set(Arg<std::string>(args, 0), Arg<std::string>(args, 1), Arg<std::string>(args, 2));
                return JavaValue{};
              })
      .Static("GetExtraParameter",
              [plugin](const JavaArgs& args) {
                auto value = plugin->extras.Get(Arg<std::string>(args, 0), Arg<std::string>(args, 1));
                return value ? JavaValue(*value) : JavaValue{};
              })
      .Static("GetAdaptiveBannerHeightInPx", [](const JavaArgs&) {
        // An anchored banner is 50 density-independent pixels tall.
        const float dpi = engine::Screen::Instance().Info().dpi;
        return JavaValue(static_cast<int32_t>(std::lround(50 * dpi / 160)));
      });
  // The plugin keeps the time of the application's start and of its every resume.
  const auto resumed = [plugin] {
    plugin->extras.Set("configuration", "app_resumed_time", std::to_string(NowMilliseconds()));
  };
  resumed();
  plugin->app.OnFocusChanged.Add(plugin->lifetime, [resumed](bool focused) {
    if (focused) resumed();
  });
}

void RegisterDeviceMirror() {
  const std::string className = std::string(kPackage) + "AndroidDeviceMirror";
  JavaBridge::Instance().Register(className).Constructor([className](const JavaArgs&) {
    auto mirror = std::make_shared<JavaObject>(className);
    // The package's facts come from the package's own classes, so that both tell one story.
    const auto ask = [](std::string_view cls, std::string_view method) -> JavaValue {
      auto& bridge = JavaBridge::Instance();
      return bridge.HasClass(cls) ? bridge.CallStatic(cls, method) : JavaValue{};
    };
    mirror->Define("GetDeviceBrand", [](const JavaArgs&) { return JavaValue(std::string("Desktop")); });
    mirror->Define("GetDeviceModel", [](const JavaArgs&) { return JavaValue(std::string("Simulated phone")); });
    mirror->Define("GetDeviceVName", [](const JavaArgs&) { return JavaValue(std::string("14")); });
    mirror->Define("GetDeviceVCode", [](const JavaArgs&) { return JavaValue(int32_t(34)); });
    mirror->Define("GetAppVCode", [ask](const JavaArgs&) {
      return JavaValue(As<int32_t>(ask("com.corbel.analysis.appusage.AppVersion", "getAppVersionCode")));
    });
    mirror->Define("GetDeviceID", [ask](const JavaArgs&) {
      return JavaValue(As<std::string>(ask("com.corbel.analysis.appusage.DeviceId", "getDeviceId")));
    });
    // A desktop has no advertising id: the zero id of a device that limits ad tracking.
    mirror->Define("GetAdID",
                   [](const JavaArgs&) { return JavaValue(std::string("00000000-0000-0000-0000-000000000000")); });
    mirror->Define("GetFirebaseID", [](const JavaArgs&) { return JavaValue(std::string()); });
    mirror->Define("GetFirebaseDeviceID", [](const JavaArgs&) { return JavaValue(std::string()); });
    mirror->Define("GetAppFirstInstallTime", [ask](const JavaArgs&) {
      return JavaValue(As<int64_t>(ask("com.util.kit.AppPackageHelper", "getFirstInstallTime"), -1));
    });
    mirror->Define("GetAppLastUpdateTime", [ask](const JavaArgs&) {
      return JavaValue(As<int64_t>(ask("com.util.kit.AppPackageHelper", "getLastUpdateTime"), -1));
    });
    return mirror;
  });
}

void RegisterPrefs(const std::shared_ptr<Plugin>& plugin) {
  auto& prefs = JavaBridge::Instance().Register(std::string(kPackage) + "PrefsManager");
  const auto bind = [&prefs, plugin](std::string name, auto member) {
    prefs.Static(std::move(name), [plugin, member](const JavaArgs& args) { return (plugin->prefs.*member)(args); });
  };
  bind("getString", &Prefs::Get<std::string>);
  bind("putString", &Prefs::Put<std::string>);
  bind("getInt", &Prefs::Get<int32_t>);
  bind("putInt", &Prefs::Put<int32_t>);
  bind("getLong", &Prefs::Get<int64_t>);
  bind("putLong", &Prefs::Put<int64_t>);
  bind("getFloat", &Prefs::Get<float>);
  bind("putFloat", &Prefs::Put<float>);
  bind("getBoolean", &Prefs::Get<bool>);
  bind("putBoolean", &Prefs::Put<bool>);
}

}  // namespace

// --- the page --------------------------------------------------------------------------------------------------

void AdPage::Awake() {
  if (close)
    close->OnClick.Add(engine::Owner(this), [this] {
      auto onClose = std::exchange(onClose_, nullptr);
      GetNode().Destroy();
      if (onClose) onClose();
    });
}

void AdPage::Play(std::string formatText, std::string advertiserText, int seconds, std::function<void()> onDone,
                  std::function<void()> onClose) {
  if (format) format->SetText(std::move(formatText));
  if (advertiser) advertiser->SetText(std::move(advertiserText));
  left_ = seconds;
  onDone_ = std::move(onDone);
  onClose_ = std::move(onClose);
  ShowLeft();
  Start(Count());
}

void AdPage::ShowLeft() {
  if (!countdown) return;
  countdown->SetText(left_ > 0 ? Words("Ends in {0} s", left_) : Words("Thanks for watching"));
}

engine::Task<> AdPage::Count() {
  while (left_ > 0) {
    co_await engine::RealSeconds(1);
    --left_;
    ShowLeft();
  }
  if (auto done = std::exchange(onDone_, nullptr)) done();
}

void AdPage::OnDestroy() {
  // Gone without the button (the run ends): the ad still closes.
  if (auto onClose = std::exchange(onClose_, nullptr)) onClose();
}

bool WindowFocusHeld() { return focusHolds.Exists() && *focusHolds > 0; }

void RegisterAdPluginClasses(engine::Application& app) {
  auto plugin = std::make_shared<Plugin>(app);
  RegisterPrefs(plugin);
  RegisterPluginManager(plugin);
  RegisterDeviceMirror();
  RegisterInitializers();
  RegisterAdClients(plugin);
}

}  // namespace device
