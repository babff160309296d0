// The cache file and the server refresh of the configuration list. The HTTPS GET runs on a detached thread that
// holds the cache's write lock for the request and the write; the read takes the lock shared on a thread of its
// own too, so that no engine worker ever waits behind a slow server.
#include "mediation/config_manager.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <shared_mutex>

#include "base/dispatch/main_thread_context.h"
#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "engine/io/env.h"
#include "engine/io/outside_json.h"
#include "engine/render/space.h"
#include "mediation/halyard_mediation.h"
#include "mediation/log.h"
#include "mediation/networks/plugin_manager.h"
#include "mediation/threading.h"
#include "mediation/utils.h"

namespace mediation {

namespace {
// Keeps the cache file of the configuration list and refreshes it from the server.
// RefreshControllerFromServer gets a host, runs HttpsGet on a detached thread, checks the answer
// with ParseResponse and writes it to the file, which the two cached getters read back through
// ReadCache. They share the file's lock, exclusive for a refresh and shared for a read; it sits
// behind a shared pointer so that a detached thread can still release it after this state is gone.
// The refresh does not consult ShouldRefresh, so its caller has to.
struct State {
  bool refreshing = false;
  int64_t lastRefreshTime = 0;
  std::shared_ptr<std::shared_mutex> lock = std::make_shared<std::shared_mutex>();
  HttpsSettings https;
};
engine::RunLocal<State> state;

// libcurl delivers the body in pieces that are not zero-terminated. Returning anything but the
// byte count makes it abort the transfer.
size_t Append(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// A GET over HTTPS only, the peer's certificate and name verified.
std::string HttpsGet(const std::string& url, const std::filesystem::path& caFile, int32_t timeoutMs) {
  static std::once_flag curlReady;  // the library's one process-wide initialisation
  std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw std::runtime_error("the HTTP client could not start");
  std::string body;
  // Must live until the transfer ends, as libcurl writes into it; zeroed so that an empty first
  // byte means no detail was given.
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "https");
  // libcurl follows no redirects unless told to, so a 301 ends in the status check below; this
  // limit matters if following is turned on.
  curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl.get(), CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 demands that the certificate names the requested host; VERIFYPEER checks the chain
  // but not the name.
  curl_easy_setopt(curl.get(), CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.empty()) curl_easy_setopt(curl.get(), CURLOPT_CAINFO, caFile.c_str());
  // Limits the whole transfer, connecting included; 0 would mean no limit. The variadic call reads
  // a long, so the cast is needed.
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
  // Timeouts must not use signals here, since the request runs on a worker thread.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Append);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
  const CURLcode code = curl_easy_perform(curl.get());
  if (code != CURLE_OK) throw std::runtime_error(error[0] ? error : curl_easy_strerror(code));
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  // libcurl counts an HTTP error page as a success, so the status is checked here. A 204 passes
  // with an empty body, which the refresh rejects.
  if (status < 200 || status >= 300) throw std::runtime_error(fmt::format("HTTP status {}", status));
  return body;
}
}  // namespace

std::string PercentEncode(std::string_view text) {
  std::string out;
  // Works on bytes, so a UTF-8 é becomes %C3%A9 and a space %20. The unsigned type matters:
  // isalnum is undefined for negative values other than EOF.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += fmt::format("%{:02X}", c);
    }
  }
  return out;
}

// An empty result means no host, whether the resource is missing, is not a JSON object or has no
// text under `host`; the refresh turns it into an error.
std::string DomainDistributionImpl::DistributeDomain(const std::string&) {
  const auto text = LoadTextResourceSync("mediation_server");
  if (!text) return "";
  auto j = engine::ParseOutsideJson<nlohmann::json>(*text);
  if (!j.is_object()) return "";
  auto it = j.find("host");
  return it != j.end() && it->is_string() ? it->get<std::string>() : "";
}

MediationParameter::MediationParameter(std::string appId, std::string appLanguage)
    : appId_(std::move(appId)), appLanguage_(std::move(appLanguage)) {}

std::vector<std::pair<std::string, std::string>> MediationParameter::Fields() const {
  const auto& screen = engine::Screen::Instance().Info();
  const std::string region = LanguageUtil::GetRegionCode();
  const bool testMode = HalyardMediation::Instance().TestModeOrNot();
  return {
      {"app_id", appId_},
      {"with_ecpm", "1"},
      {"ad_app_pkg", base::dispatch::AppRuntime::ApplicationIdentifier()},
      {"ad_app_code", std::to_string(AppInfo::GetAppVersionCode())},
      {"sdk_version_name", std::string(HalyardMediation::VersionName)},
      {"sdk_version_code", std::to_string(HalyardMediation::VersionCode)},
      {"first_open_time", std::to_string(AppInfo::GetAppFirstInstallTime())},
      {"ad_app_uid", AppInfo::GetDeviceId()},
      {"ad_app_brand", AppInfo::GetDeviceBrand()},
      {"ad_app_model", AppInfo::GetDeviceModel()},
      {"ad_app_os", AppInfo::GetDeviceVersionName()},
      {"ad_app_os_i", std::to_string(AppInfo::GetDeviceVersionCode())},
      {"phone_width", std::to_string(screen.width)},
      {"phone_height", std::to_string(screen.height)},
      {"ad_app_ver", base::dispatch::AppRuntime::ApplicationVersion()},
      {"ad_app_cc", region},
      {"ad_app_lang", appLanguage_ + "_" + region},
      {"ad_app_net_status", NetworkUtils::GetNetworkStatus()},
      {"lib_ad_id", AppInfo::GetAdID()},
      {"firebase_device_id", AppInfo::GetFirebaseDeviceID()},
      {"lib_firebase_id", AppInfo::GetFirebaseID()},
      {"test_mode", testMode ? "1" : "0"},
  };
}

// Keys go in as they are, so a new one in Fields must need no encoding. An empty value still
// appears, as `key=`.
std::string MediationParameter::QueryString() const {
  std::string query;
  for (const auto& [key, value] : Fields()) {
    if (!query.empty()) query += '&';
    query += key + '=' + PercentEncode(value);
  }
  return query;
}

HttpsSettings& MediationConfigManager::Https() { return state->https; }
bool MediationConfigManager::Refreshing() { return state->refreshing; }
int64_t MediationConfigManager::LastRefreshTime() { return state->lastRefreshTime; }

// Strictly more than IntervalTime must have passed since the last success: a difference of 1800000
// is not enough, 1800001 is. A failed refresh does not move that time, so it does not delay the
// next attempt.
bool MediationConfigManager::ShouldRefresh() {
  if (state->refreshing) return false;
  return MediationClock::GetTimestamps() - state->lastRefreshTime > IntervalTime;
}

namespace {
// The cache file's list; throws when its text is not a configuration.
std::optional<ResponseData> ReadCache(engine::Env& env, const std::filesystem::path& path) {
  if (!env.Exists(path)) return std::nullopt;
  const auto text = env.Read(path);
  if (!text) return std::nullopt;
  std::string error;
  auto response = ParseResponse(*text, &error);
  if (!error.empty()) throw std::runtime_error("the cache file is damaged: " + error);
  if (!response) return std::nullopt;
  return response->data;
}
}  // namespace

// Reads on the calling thread and so waits there while a refresh holds the lock; GetCachedConfig
// does the same read on a detached thread.
std::optional<ResponseData> MediationConfigManager::GetCachedAdsConfig() {
  auto& app = engine::Application::Current();
  std::shared_lock guard(*state->lock);
  return ReadCache(app.Environment(), HalyardMediation::Instance().CacheFilePath());
}

engine::Task<std::optional<ResponseData>> MediationConfigManager::GetCachedConfig() {
  // Fetched before the job starts, because the run's values are looked up on the main thread only.
  auto env = engine::Application::Current().Options().env;
  auto lock = state->lock;
  auto path = HalyardMediation::Instance().CacheFilePath();
  try {
    co_return co_await Detached([env, lock, path] {
      std::shared_lock guard(*lock);
      return ReadCache(*env, path);
    });
  } catch (const std::exception& e) {
    L::E(e.what());
    throw;
  }
}

engine::Task<std::optional<ResponseData>> MediationConfigManager::RefreshControllerFromServer() {
  // Set before the first suspension, so ShouldRefresh returns false while the request runs.
  state->refreshing = true;
  auto& facade = HalyardMediation::Instance();
  const auto path = facade.CacheFilePath();
  try {
    const std::string host =
        facade.DomainDistribution().DistributeDomain(base::dispatch::AppRuntime::ApplicationIdentifier());
    if (host.empty()) throw std::runtime_error("The mediation server's host is not set");
    const std::string url = facade.GetRemoteUrl();
    L::D("开始刷新Mediation本地配置-MediationURL: " + url);
    auto env = engine::Application::Current().Options().env;
    const auto settings = state->https;
    auto data = co_await Detached([env, lock = state->lock, path, url, settings]() -> std::optional<ResponseData> {
      // Held through request and write, so a reader gets the file from before or after the
      // refresh.
      std::unique_lock guard(*lock);
      const std::string body = HttpsGet(url, settings.caFile, settings.timeoutMs);
      if (body.empty()) throw std::runtime_error("Response content is null");
      auto response = ParseResponse(body);
      if (!response) throw std::runtime_error("Response parse failed!");
      if (response->status != "ok") throw std::runtime_error(fmt::format("Error happened!errno:{}", response->errno_));
      // An answer without a list would replace the last good one with nothing: the file stays.
      if (!response->data) return std::nullopt;
      // The body is stored as received, not through ToJson, so keys that ParseResponse ignores
      // survive in the file.
      if (auto written = env->WriteAtomic(path, body); !written) throw std::runtime_error(written.error);
      return response->data;
    });
    if (data) {
      L::D("成功刷新Mediation默认配置：" + path.string());
      state->lastRefreshTime = MediationClock::GetTimestamps();
    }
    state->refreshing = false;
    co_return data;
  } catch (const std::exception& e) {
    L::D(fmt::format("刷新Mediation默认配置失败，原因如下：{}", e.what()));
    // Cleared before rethrowing; otherwise ShouldRefresh would go on returning false after one
    // failure.
    state->refreshing = false;
    throw;
  }
}

}  // namespace mediation
