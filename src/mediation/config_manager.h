// The cache file of the configuration list and its refresh from the mediation server: an HTTPS GET (certificates
// and host checked) on a thread that nobody joins, so quitting never waits for it, at most every 30 minutes. The
// server's host is a setting of the build; without one the request fails at once and the built-in list serves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "mediation/config.h"

namespace mediation {

class IDomainDistribution {
 public:
  virtual ~IDomainDistribution() = default;
  virtual std::string DistributeDomain(const std::string& packageName) = 0;
};

// The one host of the configuration service, whatever the package: "host" of assets/settings/mediation_server.json.
class DomainDistributionImpl final : public IDomainDistribution {
 public:
  std::string DistributeDomain(const std::string& packageName) override;
};

// The device and application values of the configuration request, in the order the server reads them.
class MediationParameter {
 public:
  MediationParameter(std::string appId, std::string appLanguage);
  std::vector<std::pair<std::string, std::string>> Fields() const;
  // The fields joined with "&", each value percent-encoded.
  std::string QueryString() const;

 private:
  std::string appId_;
  std::string appLanguage_;
};

// RFC 3986: every byte but letters, digits and "-._~" as %XX.
std::string PercentEncode(std::string_view text);

// The HTTPS client's settings: the server's certificate must verify against `caFile` (the system's store when
// empty) and name the host.
struct HttpsSettings {
  std::filesystem::path caFile;
  int32_t timeoutMs = 30000;
};

class MediationConfigManager {
 public:
  static constexpr int64_t IntervalTime = 1800000;

  static bool ShouldRefresh();
  // The cache file's list, read on a worker under the shared lock; none when there is no file or it holds none.
  static engine::Task<std::optional<ResponseData>> GetCachedConfig();
  static std::optional<ResponseData> GetCachedAdsConfig();
  // The server's answer, written unchanged to the cache file; throws the failure's reason. An "ok" answer without
  // "data" leaves the file as it was and yields none.
  static engine::Task<std::optional<ResponseData>> RefreshControllerFromServer();

  static HttpsSettings& Https();
  static bool Refreshing();
  static int64_t LastRefreshTime();
};

}  // namespace mediation
