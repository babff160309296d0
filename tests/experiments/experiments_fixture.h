// The harness of the experiment tests: a strict run on the repository's assets whose experiment host is ours: an
// analytics module that records what it is sent, a remote configuration whose values, status and fetch the test
// sets, the new-user answer and the settings text. Relaunch keeps the data folder and the fakes' settings.
#pragma once

#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/archive/archives.h"
#include "engine/core/application.h"
#include "engine/io/settings_store.h"
#include "experiments/client/experiment_host.h"
#include "experiments/experiment_client.h"
#include "services/analysis/analysis.h"
#include "services/remote_config/remote_config.h"
#include "support/app_fixture.h"

namespace experiments::testing {

using services::framework::ModuleStatus;
using services::remote_config::FetchResult;
using services::remote_config::RemoteSource;
using services::remote_config::ValueSource;

class FakeAnalysis final : public services::analysis::ICondition {
 public:
  void SendEvent(std::string_view eventName, bool, std::span<const services::analysis::EventParameter> p) override {
    std::string line(eventName);
    for (const auto& parameter : p)
      if (const auto* text = std::get_if<std::string>(&parameter.Value)) line += " " + parameter.Key + "=" + *text;
    events.push_back(line);
  }
  void SetUserProperty(std::string_view key, std::string_view value) override {
    properties[std::string(key)] = std::string(value);
  }
  std::vector<std::string> events;  // "join_exp current_group=5b"
  std::map<std::string, std::string> properties;
};

class FakeValue final : public services::remote_config::IConfigValue {
 public:
  FakeValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}
  ValueSource Source() const override { return source_; }
  double DoubleValue() const override { return 0; }
  int64_t LongValue() const override { return 0; }
  std::string StringValue() const override { return text_; }

 private:
  std::string text_;
  ValueSource source_;
};

class FakeRemote final : public services::remote_config::IRemoteConfig {
 public:
  engine::Completion<FetchResult> GetFetchResultAsync(RemoteSource source) override {
    fetchedFrom.push_back(source);
    return fetch;
  }
  std::shared_ptr<const services::remote_config::IConfigValue> GetValue(std::string_view key, RemoteSource) override {
    auto it = values.find(std::string(key));
    if (it == values.end()) return nullptr;
    return std::make_shared<FakeValue>(it->second.first, it->second.second);
  }
  ModuleStatus CurrentStatus() const override { return status; }

  ModuleStatus status = ModuleStatus::Initialized;
  std::map<std::string, std::pair<std::string, ValueSource>> values;
  engine::Completion<FetchResult> fetch;  // a new one each run; the test completes it
  std::vector<RemoteSource> fetchedFrom;
};

struct World {
  FakeAnalysis analysis;
  FakeRemote remote;
  bool remoteAvailable = true;
  bool newUser = false;
  std::string version = "2.0.0";
  std::optional<std::string> settings;
};

class TestHost final : public ExperimentHost {
 public:
  explicit TestHost(World& world) : world_(world) {}
  services::analysis::ICondition* Analysis() override { return &world_.analysis; }
  services::remote_config::IRemoteConfig* RemoteConfig() override {
    return world_.remoteAvailable ? &world_.remote : nullptr;
  }
  bool IsNewInstallUser() override { return world_.newUser; }
  std::string AppVersion() override { return world_.version; }
  std::optional<std::string> SettingsText() override { return world_.settings; }

 private:
  World& world_;
};

class ExperimentTest : public tanglet::testing::AppTest {
 protected:
  ExperimentTest() { Relaunch(); }

  static std::filesystem::path AssetDir() { return tanglet::testing::RepositoryAssets(); }

  // A fresh run on the same data folder, once the archives' writes in flight are done.
  void Relaunch() {
    if (app_) base::archive::Archives::DrainAll();
    Shutdown();
    engine::AppOptions options;
    options.wallClock = wall_;
    options.manualFrames = true;
    options.seed = seed_++;
    options.dataDir = dataDir_;
    options.assetDir = AssetDir();
    options.strict = true;
    app_ = std::make_unique<engine::Application>(std::move(options));
    app_->AddLogSink(lifetime_, [this](const engine::LogLine& line) { log.push_back(line.text); });
    world.analysis = {};
    world.remote.fetch = {};
    world.remote.fetchedFrom.clear();
    ExperimentHost::Install(std::make_unique<TestHost>(world));
  }

  // Runs frames until `done` holds, at most `limit`; whether it held.
  template <class F>
  bool FramesUntil(F&& done, int limit = 600) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
  }

  struct Outcome {
    bool done = false;
    std::string error;  // the message of the failure, empty when it succeeded
  };
  static engine::Task<> Capture(engine::Task<> task, std::shared_ptr<Outcome> outcome) {
    try {
      co_await std::move(task);
    } catch (const std::exception& e) {
      outcome->error = e.what();
    }
    outcome->done = true;
  }
  // Runs a task to its end (or frame limit) and answers its outcome.
  Outcome Run(engine::Task<> task) {
    auto outcome = std::make_shared<Outcome>();
    engine::Start(lifetime_, Capture(std::move(task), outcome));
    FramesUntil([&] { return outcome->done; });
    return *outcome;
  }
  // Starts the client with the given settings text; the remote wait is over at once unless told otherwise.
  Outcome Start(std::string settings, std::shared_ptr<InitialConfiguration> configuration = nullptr) {
    world.settings = std::move(settings);
    if (!configuration) {
      configuration = std::make_shared<InitialConfiguration>();
      configuration->RemoteTimeoutInMs = 0;
    }
    return Run(ExperimentClient::Initialize(std::move(configuration)));
  }

  bool Logged(std::string_view part) const {
    for (const auto& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

  World world;
  std::vector<std::string> log;

 private:
  engine::Lifetime lifetime_;
};

// A settings text with the local experiments given as JSON objects (without the brackets).
inline std::string LocalSettings(std::string locals, std::string remotes = {}, std::string extra = {}) {
  return R"({"showLog":true,"debugMode":false,"customReportProperty":")" + extra + R"(","localExperiments":[)" +
         locals + R"(],"remoteExperiments":[)" + remotes + "]}";
}
inline std::string Local(int id, std::string name, std::string weights, int strategy = 1, int target = 0) {
  return R"({"id":)" + std::to_string(id) + R"(,"experimentName":")" + name + R"(","weights":[)" + weights +
         R"(],"targetObject":)" + std::to_string(target) + R"(,"strategy":)" + std::to_string(strategy) + "}";
}

}  // namespace experiments::testing
