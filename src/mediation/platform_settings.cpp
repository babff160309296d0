// The build's mediation resource, its application id pairs, and the layer's remote-configuration pieces.
#include "mediation/platform_settings.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/io/env.h"
#include "engine/io/outside_json.h"
#include "mediation/halyard_mediation.h"
#include "services/framework/service_locator.h"
#include "services/remote_config/remote_config.h"

namespace mediation {

using nlohmann::json;

namespace {
// Reads the bundled settings resource and the remote configuration for the mediation layer. The
// JSON text passes through Parse into PlatformSettings, which lists the networks and supplies
// their built-in keys, while AppIdParser takes the application id out of the same resource for one
// platform prefix. The resource is read again on each request, as nothing here caches it. Remote
// values come from a service looked up once a run, and the debug switch held here selects the
// source that GetRemoteSource reports.
engine::RunLocal<bool> remoteDebug;

// Both loaders resolve names here, so they agree on the file; callers pass the bare name without
// its extension.
std::filesystem::path ResourcePath(std::string_view name) {
  return engine::Application::Current().Options().assetDir / "settings" / (std::string(name) + ".json");
}

// Leaves the target untouched when the key is absent or its value is not a string, which is how
// defaults survive a partial file: {"appId": 12} keeps the appId already there.
void Read(const json& j, const char* key, std::string& out) {
  if (auto it = j.find(key); it != j.end() && it->is_string()) out = it->get<std::string>();
}
}  // namespace

// Blocks the calling thread for the file read; LoadTextResource does the same read on a worker.
std::optional<std::string> LoadTextResourceSync(std::string_view name) {
  return engine::Application::Current().Environment().Read(ResourcePath(name));
}

engine::Task<std::optional<std::string>> LoadTextResource(std::string name) {
  // The environment and the path are both taken before the worker starts, so the worker's code
  // never reaches for the current Application.
  auto env = engine::Application::Current().Options().env;
  co_return co_await engine::Worker([env, path = ResourcePath(name)] { return env->Read(path); });
}

// The list does not follow the numbers of Key: French is at index 3 here while Key::Fr is 5. Find
// an entry by its Name, not by position.
std::vector<UserTrackingUsageDescription> PlatformSettings::DefaultDescriptions() {
  using K = UserTrackingUsageDescription::Key;
  return {
      {K::En, "en", "User Tracking Usage Description (en)",
       "This uses device info for more personalized ads and content"},
      {K::ZhHans, "zh-Hans", "Chinese, Simplified (zh-Hans)", "我们使用设备信息来提供个性化的广告和内容。"},
      {K::ZhHant, "zh-Hant", "Chinese, Traditional (zh-Hant)", "我們使用設備信息來提供個性化的廣告和內容。"},
      {K::Fr, "fr", "French (fr)",
       "Cela permet d'utiliser les informations du téléphone pour afficher des contenus publicitaires plus "
       "pertinents."},
      {K::De, "de", "German (de)", "Dies benutzt Gerätinformationen für relevantere Werbeinhalte"},
      {K::Ja, "ja", "Japanese (ja)",
       "これはユーザーデータをもとに、より関連性の高い広告コンテンツをお客様に提供します"},
      {K::Ko, "ko", "Korean (ko)", "보다 개인화된 광고 및 콘텐츠를 위해 기기 정보를 사용합니다."},
      {K::Es, "es", "Spanish (es)",
       "Esto utiliza la información del dispositivo para anuncios y contenido más personalizados"},
  };
}

// Gives none in three cases, and only one fills the error: text that is not JSON. Blank text and
// valid JSON that is not an object, such as [], give none with the error left as it was.
std::optional<PlatformSettings> PlatformSettings::Parse(std::string_view text, std::string* error) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::nullopt;
  json j = engine::ParseOutsideJson<json>(text);
  if (j.is_discarded()) {
    if (error) *error = "the text is not JSON";
    return std::nullopt;
  }
  if (!j.is_object()) return std::nullopt;
  PlatformSettings s;
  Read(j, "appId", s.appId);
  Read(j, "appStoreUrl", s.appStoreUrl);
  if (auto it = j.find("localizeUserTrackingUsageDescriptionSetting"); it != j.end() && it->is_boolean())
    s.localizeUserTrackingUsageDescriptionSetting = it->get<bool>();
  if (auto it = j.find("userTrackingUsageDescriptions"); it != j.end() && it->is_array()) {
    // The record starts with the built-in descriptions, so they are dropped first. An array in the
    // file replaces the whole list, even when it is empty.
    s.userTrackingUsageDescriptions.clear();
    for (const auto& item : *it) {
      // An item that is not an object still adds a default entry, so positions match the file.
      // Only the localization name and the content are read; Name keeps its default.
      UserTrackingUsageDescription d;
      if (item.is_object()) {
        Read(item, "localizationName", d.localizationName);
        Read(item, "content", d.content);
      }
      s.userTrackingUsageDescriptions.push_back(d);
    }
  }
  if (auto it = j.find("platforms"); it != j.end() && it->is_array()) {
    // Keeps an empty array apart from a missing key: the first gives an empty list, the second
    // leaves platforms without a value.
    s.platforms.emplace();
    for (const auto& item : *it) {
      PlatformInfo info;
      if (item.is_object()) {
        // Only a JSON integer is taken; "3" as a string or 3.5 leaves the id at 0.
        if (auto id = item.find("platformId"); id != item.end() && id->is_number_integer())
          info.platformId = id->get<int32_t>();
        Read(item, "androidVersionName", info.androidVersionName);
        Read(item, "iosVersionName", info.iosVersionName);
        if (auto keys = item.find("metaKeys"); keys != item.end() && keys->is_object()) {
          Read(*keys, "android", info.metaKeys.android);
          Read(*keys, "iOS", info.metaKeys.iOS);
          Read(*keys, "extraArguments", info.metaKeys.extraArguments);
        }
      }
      s.platforms->push_back(info);
    }
  }
  return s;
}

PlatformSettings PlatformSettings::RetrieveSync(bool throwExceptionOnNullOrEmpty) {
  const auto text = LoadTextResourceSync(ConfigFileName);
  std::string failure;
  if (!text)
    failure = "Mediation config file load failed for name halyard_mediation_config";
  else if (text->empty())
    failure = "Mediation config file's content is null!";
  if (!failure.empty()) {
    if (throwExceptionOnNullOrEmpty) throw std::runtime_error(failure);
    return PlatformSettings{};
  }
  // Unreadable content never throws here, whatever the argument says: text that Parse rejects,
  // blank text included, gives the default record.
  return Parse(*text).value_or(PlatformSettings{});
}

std::vector<PlatformInfo> PlatformSettings::SupportedRuntimePlatforms() const {
  std::vector<PlatformInfo> out;
  if (!platforms) return out;
  // File order has to survive the filter, since it is the order in which the networks start.
  for (const auto& p : *platforms)
    if (p.GetPlatform() != Platform::CoreFramework && p.IsRuntimeValid()) out.push_back(p);
  return out;
}

PlatformInfo PlatformSettings::SearchPlatform(mediation::Platform platform) const {
  if (platforms)
    for (const auto& p : *platforms)
      if (p.GetPlatform() == platform) return p;
  // The caller gets a record even when nothing matched; its empty Android version makes
  // IsRuntimeValid() false.
  return PlatformInfo{};
}

std::string PlatformInfo::GetAppKey() const {
  // An empty key from the server counts as no key, so it cannot hide the built-in one.
  if (auto key = HalyardMediation::Instance().MediationApi().FindAppKeyForPlatform(GetPlatform()); key && !key->empty())
    return *key;
  return metaKeys.android;
}

// --- application ids ------------------------------------------------------------------------------------------

std::optional<std::string> AppIdParser::FindPlatformAppId(const std::vector<std::string>& parts,
                                                          std::string_view prefix) {
  // One prefix character, a dash and digits to the end: "a-123" fits, "ab-1" and "a-12x" do not.
  // The digits may be missing, so "a-" fits with an empty id. Being static, the expression is
  // compiled once.
  static const std::regex pair("^([aiwme:])-([0-9]*)$");
  std::optional<std::string> fallback;
  for (const auto& part : parts) {
    std::smatch m;
    if (!std::regex_match(part, m, pair)) {
      engine::Log(engine::LogLevel::Warning, "Mediation", "Bad format id found:" + part + " ");
      // One malformed part costs only itself; the remaining parts are still searched.
      continue;
    }
    // The default is only remembered, because a part with the wanted prefix may still follow and
    // must win. In "a-123~i-456~:-789", prefix "i" gives 456 and "w" falls back to 789. Of
    // repeated parts, the first match wins but the last default does.
    if (m[1].str() == PrefixDefaults) {
      fallback = m[2].str();
    } else if (m[1].str() == prefix) {
      return m[2].str();
    }
  }
  return fallback;
}

namespace {
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find('~', start);
    // At the last part find returns npos, and substr cuts the oversized count to what is left.
    // Text without "~" gives one part, and "a-1~" gives "a-1" and an empty part.
    parts.push_back(text.substr(start, at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}
// Empty text passes too, as there is no character to fail the test.
bool Digits(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}
// Stricter than RetrieveSync: whatever leaves no appId, unparsable text included, throws.
std::string ResourceAppId() {
  const auto text = LoadTextResourceSync(PlatformSettings::ConfigFileName);
  if (!text) throw std::runtime_error("mediation config file can not loaded as text asset!");
  if (text->empty()) throw std::runtime_error("mediation config file's content is null!");
  auto settings = PlatformSettings::Parse(*text);
  if (!settings || settings->appId.empty()) throw std::runtime_error("app_id in mdp file is null or empty.");
  return settings->appId;
}
}  // namespace

std::optional<std::string> AppIdParser::GetAppId(const std::string& originId, std::string_view prefix) {
  // An id of digits alone carries no prefix and holds for every platform: "4711" is returned for
  // "a" and "i" alike.
  if (Digits(originId)) return originId;
  return FindPlatformAppId(Split(originId), prefix);
}

std::string AppIdParser::GetAppId(const std::string& originId) {
  if (auto id = GetAppId(originId, PrefixAndroid)) return *id;
  throw std::runtime_error("Not found matched appId!origin id =" + originId);
}

std::string AppIdParser::GetAppId() { return GetAppId(ResourceAppId()); }

// None means that no part matched; a resource that is missing or has no appId throws instead.
std::optional<std::string> AppIdParser::GetRuntimeAppId(std::string_view prefix) {
  return GetAppId(ResourceAppId(), prefix);
}

// --- remote configuration -------------------------------------------------------------------------------------

void MediationSettings::EnableRemoteConfigDebugMode(bool enabled) { *remoteDebug = enabled; }
bool MediationSettings::IsRemoteConfigDebugModeEnabled() { return *remoteDebug; }

namespace {
namespace rc = services::remote_config;

// The framework's service, looked up once a run; none when the framework has none.
rc::IRemoteConfig* RemoteConfig() {
  // The flag tells "not looked up yet" from "looked up, nothing found", so a failed lookup is not
  // repeated. A service registered after the first call is therefore not seen in the same run.
  struct Found {
    bool looked = false;
    rc::IRemoteConfig* service = nullptr;
  };
  static engine::RunLocal<Found> found;
  if (!found->looked) {
    found->looked = true;
    found->service = services::framework::K::Resolve<rc::IRemoteConfig>();
  }
  return found->service;
}

// Folds three misses into none: no service, no value, and a value whose source is None. The cast
// passes the bare number on, so both RemoteSource enums must keep the same numbering.
std::optional<std::string> ValueOf(std::string_view key, RemoteSource source) {
  auto* service = RemoteConfig();
  if (!service) return std::nullopt;
  auto value = service->GetValue(key, static_cast<rc::RemoteSource>(source));
  if (!value || value->Source() == rc::ValueSource::None) return std::nullopt;
  return value->StringValue();
}
}  // namespace

// Asked anew for each read, so switching the debug mode acts on the next one.
RemoteSource MediationRemoteConfig::GetRemoteSource() {
  return MediationSettings::IsRemoteConfigDebugModeEnabled() ? RemoteSource::Debug : RemoteSource::Firebase;
}

// Does not wait for a fetch; it returns what the service can give now.
std::optional<std::string> MediationRemoteConfig::GetValue(std::string_view key) {
  return ValueOf(key, GetRemoteSource());
}

// The key is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle across the wait.
engine::Task<std::optional<std::string>> MediationRemoteConfig::GetValueAsync(std::string key) {
  auto* service = RemoteConfig();
  if (!service) co_return std::nullopt;
  const auto result = co_await service->GetFetchResultAsync(static_cast<rc::RemoteSource>(GetRemoteSource()));
  // A failed fetch ends in none, without trying for a value the service may still hold.
  if (result == rc::FetchResult::Failure) co_return std::nullopt;
  co_return ValueOf(key, RemoteSource::Firebase);
}

}  // namespace mediation
