// The ad glue's fixture: the real game in the harness, past its loading screen, on a device whose ad networks
// never fill, so that the only ads there are the ones a test puts in a format's cache; the journal of what the
// outside services were sent.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/io/env.h"
#include "mediation/ad_cache.h"
#include "mediation/game/ad_helper.h"
#include "mediation/game/ad_helper_state.h"
#include "mediation/halyard_mediation.h"
#include "mediation/networks/ad_objects.h"
#include "mediation/utils.h"
#include "shell/scene_controller.h"
#include "support/harness/game_harness.h"

namespace mediation::testing {

// A loaded full-screen ad as the request engine hands it over; the test plays the player and the network.
class ShownAd final : public IFullScreenAd {
 public:
  ShownAd(ADStyle style, double value) {
    req_ = std::make_shared<RequestParameter>(style, "cache", style == ADStyle::Reward ? "27276" : "27275");
    PlatformMedium medium;
    medium.SetPlatform(Platform::Admob);
    medium.placement_id = "glue-unit";
    adParam_ = std::make_shared<AdParameter>(nullptr, "glue-unit", medium);
    value_ = value;
  }

  void Earn() { reward_.Invoke(Reward::KReward()); }
  void Close() { closed_.Invoke(); }
  void FailToShow() { failed_.Invoke(MakeError(3, "the ad could not be shown")); }

  int shows = 0;
  std::function<void()> onShow;  // what the player does while the ad shows

  void Show(const std::string&) override {
    ++shows;
    if (onShow) onShow();
  }
  void Hide() override {}
  void Dispose() override {}
  void Destroy() override {}
  std::string GetImpressionScene() const override { return ""; }
  bool IsInterceptAdCreativeRequest() override { return false; }
  void NotifyLoadAdCreative(RequestFacebookCreativeReason) override {}
  void NotifyNotLoadAdCreative() override {}
  void NotifyWin() override {}
  void NotifyLoss() override {}
  Action<>& OnCallShowMethodEvent() override { return callShow_; }
  Action<RequestFacebookCreativeReason>& OnBiddingCreativeRequestEvent() override { return creative_; }
  Action<DispatchSource, DispatchSource>& OnDispatchSourceChanged() override { return sourceChanged_; }
  RequestPtr GetRequest() const override { return nullptr; }
  const RequestParamPtr& ReqParam() const override { return req_; }
  const AdParamPtr& AdParam() const override { return adParam_; }
  mediation::ExtraData& GetExtraData() override { return extra_; }
  ClientPtr GetProxyClient() override { return nullptr; }
  bool IsReady() override { return true; }
  int64_t GetCreatedTime() const override { return MediationClock::GetTimestamps(); }
  int64_t GetCallShowTime() const override { return 0; }
  bool Invalidate() const override { return false; }
  double GetValue() const override { return value_; }
  mediation::DispatchSource GetDispatchSource() const override { return source_; }
  void SetDispatchSource(mediation::DispatchSource source) override { source_ = source; }
  std::string ToSimpleString() const override { return "glue-unit"; }
  Action<AdValuePtr, ExtraParamsPtr>& OnAdPaidEvent() override { return paid_; }
  Action<>& OnAdImpressionEvent() override { return impression_; }
  Action<>& OnAdClickedEvent() override { return clicked_; }
  Action<ErrorPtr>& OnAdFailedToShowEvent() override { return failed_; }
  Action<>& OnAdClosedEvent() override { return closed_; }
  Action<std::shared_ptr<const Reward>>& OnUserEarnedRewardEvent() override { return reward_; }

 private:
  RequestParamPtr req_;
  AdParamPtr adParam_;
  double value_ = 1;
  mediation::DispatchSource source_ = DispatchSource::Unknown;
  mediation::ExtraData extra_;
  Action<> callShow_;
  Action<RequestFacebookCreativeReason> creative_;
  Action<DispatchSource, DispatchSource> sourceChanged_;
  Action<AdValuePtr, ExtraParamsPtr> paid_;
  Action<> impression_;
  Action<> clicked_;
  Action<ErrorPtr> failed_;
  Action<> closed_;
  Action<std::shared_ptr<const Reward>> reward_;
};

class GlueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tanglet_glue_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "device.json") << R"({"ads": {"fill": 0}})";
  }
  void TearDown() override {
    game_.reset();
    std::filesystem::remove_all(dir_);
  }

  // The game, started past its loading screen: a returning player at `level`, who agreed to the terms and took
  // today's bonus, lands on a home screen.
  void StartGame(int level = 12) {
    harness::HarnessOptions options;
    options.dataDir = dir_;
    game_ = std::make_unique<harness::GameHarness>(options);
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"key_privacy", "1"},
                                     {"key_level", std::to_string(level)},
                                     {"key_first_open", "1"},
                                     {"key_daily_bonus_is_geted", "1"}})
      game_->Set(key, value);
    Relaunch();
  }
  void Relaunch() {
    if (game_->Running()) game_->Quit();
    game_->Start();
    for (int frame = 0; frame < 10 * 60 && Loading(); ++frame) game_->Frames(1);
    ASSERT_FALSE(Loading());
    game_->Wait(1);
  }
  static bool Loading() {
    return shell::SceneController::Instance().CurrentScene == shell::SceneController::Scene::Loading;
  }

  // A ready ad of `style` in its format's cache, then marked as a load's result, as a load leaves it.
  std::shared_ptr<ShownAd> Cached(ADStyle style, double value = 1) {
    auto ad = std::make_shared<ShownAd>(style, value);
    AdCacheHolder::GetInstance(style).Put(ad);
    ad->SetDispatchSource(DispatchSource::Result);
    return ad;
  }

  AdHelperState& Ads() { return AdHelper::State(); }
  void Wait(float seconds) { game_->Wait(seconds); }

  // The journal lines of one service and kind, in order.
  std::vector<nlohmann::json> SentLines(std::string_view service, std::string_view kind) const {
    std::vector<nlohmann::json> out;
    auto text = game_->App().Environment().Read(dir_ / "journal.jsonl");
    if (!text) return out;
    size_t at = 0;
    while (at < text->size()) {
      size_t end = text->find('\n', at);
      if (end == std::string::npos) end = text->size();
      if (end > at) {
        auto line = nlohmann::json::parse(text->substr(at, end - at), nullptr, false);
        if (line.is_object() && line["service"] == service && line["kind"] == kind) out.push_back(std::move(line));
      }
      at = end + 1;
    }
    return out;
  }
  // Their names.
  std::vector<std::string> Sent(std::string_view service, std::string_view kind) const {
    std::vector<std::string> out;
    for (const auto& line : SentLines(service, kind)) out.push_back(line["name"].get<std::string>());
    return out;
  }
  static size_t Count(const std::vector<std::string>& names, std::string_view name) {
    return static_cast<size_t>(std::count(names.begin(), names.end(), name));
  }

  std::filesystem::path dir_;
  std::unique_ptr<harness::GameHarness> game_;
};

}  // namespace mediation::testing
