// The remote-configuration stand-in: a fetch brings device.json's "remote_config" on the next frame and fails
// just as promptly without it, when the network is unreachable or when the service is switched to fail.
// Activated values are kept in the data folder, as the phone's service keeps them across starts.
#include <nlohmann/json.hpp>

#include "device/desktop/device_settings.h"
#include "device/desktop/standin_journal.h"
#include "device/remote_config.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/outside_json.h"

namespace device {

namespace {

using Json = nlohmann::ordered_json;
using Values = std::map<std::string, std::string>;
constexpr std::string_view kActiveFile = "remote_config_active.json";

// Values move through three stores: `defaults_` from the caller, `fetched_` waiting after a
// successful fetch, and `active_`, which lookups prefer. Fetched values stay invisible until
// Activate moves them over.
class RemoteConfigStandIn final : public RemoteConfigService {
 public:
  RemoteConfigStandIn() {
    auto& app = engine::Application::Current();
    path_ = app.Options().dataDir / kActiveFile;
    if (auto text = app.Environment().Read(path_)) {
      const Json json = engine::ParseOutsideJson<Json>(*text);
      if (json.is_object()) {
        for (const auto& [key, value] : json.items())
          if (value.is_string()) active_[key] = value.get<std::string>();
      } else {
        engine::LogWarning("device", "{} is unreadable; no activated remote values", path_.string());
      }
    }
  }

  // The defaults are replaced as a whole and hold at once; only the callback waits.
  void SetDefaults(std::map<std::string, std::string> defaults, std::function<void()> done) override {
    defaults_ = std::move(defaults);
    AnswerLater(std::move(done));
  }

  // The expiry is merely journaled: no fetch is answered from a cache.
  void Fetch(std::chrono::seconds cacheExpiry, std::function<void(FetchOutcome)> done) override {
    NoteSent("remote_config", "fetch", "config", {{"cache_expiration_seconds", int64_t(cacheExpiry.count())}});
    // Outcome and `last_` are settled when the answer runs, so LastFetch still shows the previous
    // fetch until then. The lambda holds a bare `this`, so the service must outlive the pending
    // answer.
    AnswerLater([this, done = std::move(done)] {
      const auto& settings = DeviceSettings::Current();
      last_.fetchTime = engine::Application::Current().Now();
      // A failure leaves `fetched_` and `active_` alone, so values from an earlier successful
      // fetch can still be activated.
      if (!settings.reachable || settings.Fails("remote_config") || !settings.remoteConfig) {
        last_.status = LastFetchStatus::Failure;
        last_.reason = FetchFailureReason::Error;
        done(FetchOutcome::Faulted);
        return;
      }
      // Stored before `done` runs, so the callback may call Activate straight away.
      fetched_ = *settings.remoteConfig;
      last_.status = LastFetchStatus::Success;
      last_.reason = FetchFailureReason::None;
      done(FetchOutcome::Completed);
    });
  }

  FetchInfo LastFetch() const override { return last_; }

  // With nothing fetched this changes nothing but still answers. Otherwise the new set replaces
  // the old one entirely: with {a, b} active and {a} fetched, b falls back to its default.
  void Activate(std::function<void()> done) override {
    if (fetched_) {
      active_ = std::move(*fetched_);
      // A moved-from optional still counts as filled; without the reset a second Activate would
      // overwrite the active values with the emptied map.
      fetched_.reset();
      Json json = Json::object();
      for (const auto& [key, value] : active_) json[key] = value;
      auto& env = engine::Application::Current().Environment();
      // A failed write costs only persistence: the values stay active for this run.
      if (auto written = env.WriteAtomic(path_, json.dump(2)); !written)
        engine::LogWarning("device", "activated remote values not kept: {}", written.error);
    }
    AnswerLater(std::move(done));
  }

  RemoteValue GetValue(std::string_view key) const override {
    const std::string k(key);
    if (auto it = active_.find(k); it != active_.end()) return {it->second, RemoteValueSource::Remote};
    if (auto it = defaults_.find(k); it != defaults_.end()) return {it->second, RemoteValueSource::Default};
    return {};
  }

  std::vector<std::pair<std::string, RemoteValue>> AllValues() const override {
    std::map<std::string, RemoteValue> all;
    // Defaults go in first so that active values overwrite them, giving the same precedence as
    // GetValue. The map also sorts the result by key.
    for (const auto& [key, value] : defaults_) all[key] = {value, RemoteValueSource::Default};
    for (const auto& [key, value] : active_) all[key] = {value, RemoteValueSource::Remote};
    return {all.begin(), all.end()};
  }

 private:
  engine::Path path_;
  Values defaults_;
  Values active_;
  std::optional<Values> fetched_;
  FetchInfo last_;
};

}  // namespace

// The constructor reads through Application::Current(), so an application must already be current
// here.
void InstallRemoteConfigStandIn(engine::Application& app) {
  app.Provide<RemoteConfigService>(std::make_shared<RemoteConfigStandIn>());
}

}  // namespace device
