// The app-events service's start, its events and purchases, and the deferred app link.
#include "services/analytics/facebook_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "device/analytics.h"
#include "engine/core/application.h"
#include "engine/core/log.h"

namespace services::analytics {

namespace {

// Starts the app-events SDK, forwards events to it and turns a deferred link into an event of its
// own. Start either finds the SDK already running or initialises it, and both paths meet in
// Activated, which sets the Initialized status. SendToService checks and converts the parameters,
// then logs a purchase or an ordinary event. OnInitSucceed fetches the deferred link,
// DeferredLinkQuery parses it, and the result goes out through the module. Callbacks that use the
// service first check an owner tied to lifetime_.
device::AppEventsService* Sdk() { return engine::Application::Current().Service<device::AppEventsService>(); }

// Null when the settings asset or its record is absent; the constructor then uses log level 0.
ServiceSetting* FacebookRecord() {
  auto* asset = SerializeSetting::LoadSetting<AnalysisSetting>();
  return asset ? asset->Facebook.get() : nullptr;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char above 0x7F can be.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

// The -1 for a non-digit is what lets Decode recognise a broken escape.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = char(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Percent-decoding of a query part; '+' is a blank.
std::string Decode(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, the letter A. A cut or malformed escape such as "%4" or "%zz"
      // fails the test above and is copied literally.
      out += char(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

// The logger's initialiser reads setting_, so setting_ must stay declared before logger_ in the
// class.
FacebookService::FacebookService()
    : setting_(FacebookRecord()), logger_(MakeServiceLogger("FACEBOOK", setting_ ? setting_->LogLevel : 0)) {}

void FacebookService::Start() {
  if (InitSucceed()) return;
  device::AppEventsService* sdk = Sdk();
  if (!sdk) {
    SetStatus(ServiceStatus::InitializeFailed);
    return;
  }
  if (sdk->IsInitialized()) {
    Activated();
    return;
  }
  // The reply can come after the service is gone, so the callback captures an owner and tests it
  // before touching this.
  engine::Owner owner(lifetime_);
  sdk->Init(
      [this, owner] {
        if (!owner.Alive()) return;
        if (Sdk()->IsInitialized())
          Activated();
        else
          SetStatus(ServiceStatus::InitializeFailed);
      },
      [](bool gameShown) { engine::Application::Current().SetTimeScale(gameShown ? 1.f : 0.f); });
}

void FacebookService::Activated() {
  Sdk()->ActivateApp();
  SetStatus(ServiceStatus::Initialized);
}

void FacebookService::SendToService(const std::string& eventName, bool, const std::vector<EventParameter>& parameters) {
  // Duplicate keys are detected before anything is sent, so one repeated key drops the whole event
  // rather than one parameter.
  std::set<std::string, std::less<>> keys;
  device::AnalyticsParameters dictionary;
  for (const auto& p : parameters) {
    if (!keys.insert(p.Key).second) {
      engine::LogError("framework", "An item with the same key has already been added. Key: {} (event {} not sent)",
                       p.Key, eventName);
      return;
    }
    dictionary.push_back({p.Key, p.Value});
  }
  std::optional<float> valueToSum;
  // A later match overwrites an earlier one: with value 1.5 and valueToSum 2.0, the sum is 2.0. An
  // integer or text under either key is passed over and leaves the sum unset.
  for (const char* key : {"value", "valueToSum"}) {
    auto it = std::find_if(parameters.begin(), parameters.end(), [&](const auto& p) { return p.Key == key; });
    if (it == parameters.end()) continue;
    if (const double* number = std::get_if<double>(&it->Value)) {
      valueToSum = float(*number);
      Logger().Log("The event[" + eventName + "] contains a parameter named " + key + ", valueToSum has been added",
                   LogLevel::Info);
    }
  }
  if (eventName == "fb_mobile_purchase") {
    std::optional<std::string> currency;
    auto it = std::find_if(parameters.begin(), parameters.end(), [](const auto& p) { return p.Key == "currency"; });
    if (it != parameters.end())
      if (const auto* text = std::get_if<std::string>(&it->Value)) currency = *text;
    // A purchase without a double amount is logged as 0, and a currency that is not text stays
    // unset. Both parameters also remain in the dictionary.
    Sdk()->LogPurchase(valueToSum.value_or(0), currency, dictionary);
    return;
  }
  Sdk()->LogAppEvent(eventName, valueToSum, dictionary);
}

void FacebookService::OnInitSucceed() {
  AnalysisServiceBase::OnInitSucceed();
  engine::Owner owner(lifetime_);
  Sdk()->FetchDeferredAppLink([this, owner](const device::DeferredAppLink& link) {
    if (!owner.Alive()) return;
    Logger().Log("Fetch DeferredAppLink Data [Url]" + link.url, LogLevel::Info);
    Logger().Log("Fetch DeferredAppLink Data [TargetUrl]" + link.targetUrl, LogLevel::Info);
    auto query = DeferredLinkQuery(link.targetUrl);
    if (!query) return;
    std::vector<EventParameter> parameters;
    for (const char* key : {"campaign", "adset", "ad"}) {
      auto it = query->find(key);
      parameters.emplace_back(key, it == query->end() ? std::string("null") : it->second);
    }
    Module()->SendEvent("trafficsource", false, std::move(parameters));
  });
}

std::optional<std::map<std::string, std::string>> FacebookService::DeferredLinkQuery(std::string_view url) {
  const auto colon = url.find(':');
  // The npos test must come before substr, which throws when its start lies past the end.
  if (url.empty() || colon == std::string_view::npos || url.substr(colon, 3) != "://") return std::nullopt;
  if (Lower(url.substr(0, colon)) != "analysis") return std::nullopt;
  std::string_view rest = url.substr(colon + 3);
  // The fragment is cut before the query is looked for, so a '?' behind '#' does not start one.
  if (auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
  const auto authorityEnd = rest.find_first_of("/?");
  std::string_view authority = rest.substr(0, authorityEnd);
  // User information and port are stripped before the host is compared: "me@authority:80" becomes
  // "authority".
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
  if (auto port = authority.find(':'); port != std::string_view::npos) authority = authority.substr(0, port);
  if (Lower(authority) != "authority") return std::nullopt;
  std::map<std::string, std::string> query;
  const auto question = rest.find('?');
  // An address that matches but has no query gives an empty map, not nullopt, so the caller still
  // sends its event.
  if (question == std::string_view::npos) return query;
  std::string_view q = rest.substr(question + 1);
  while (!q.empty()) {
    const auto amp = q.find('&');
    const std::string_view pair = q.substr(0, amp);
    q = amp == std::string_view::npos ? std::string_view() : q.substr(amp + 1);
    if (pair.empty()) continue;
    // Splitting comes before decoding, so an encoded "%26" or "%3D" stays inside its key or value.
    // Only the first '=' separates: "a=1=2" is key "a" with value "1=2".
    const auto eq = pair.find('=');
    const std::string key = Decode(pair.substr(0, eq));
    const std::string value = eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1));
    auto [it, fresh] = query.emplace(key, value);
    if (!fresh) it->second += "," + value;
  }
  return query;
}

}  // namespace services::analytics
