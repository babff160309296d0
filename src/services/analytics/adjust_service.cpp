// The attribution service: its start with the settings' checks, the four tracking calls, the attribution event
// and the push-token handover.
#include "services/analytics/adjust_service.h"

#include <stdexcept>

#include "device/analytics.h"
#include "device/push_messaging.h"
#include "engine/core/application.h"
#include "services/analytics/analysis_log.h"
#include "services/framework/utilities.h"

namespace services::analytics {

namespace {

// Starts the attribution SDK from the stored settings and then relays what the analysis module
// publishes to it. OnInit checks the settings, starts the SDK, subscribes to the module's four
// tracking signals and finally requests the push token. Data also flows back: an attribution
// result from the SDK becomes an event sent through the module. The callbacks are tied to
// lifetime_, either by the subscription or by an Owner they test before acting.
device::AttributionService* Sdk() { return engine::Application::Current().Service<device::AttributionService>(); }

// Yields null when the settings asset cannot be loaded or has no Adjust record; the asset keeps
// ownership of the record.
AdjustSetting* AdjustRecord() {
  auto* asset = SerializeSetting::LoadSetting<AnalysisSetting>();
  return asset ? asset->Adjust.get() : nullptr;
}

// Highest log level OnInit accepts, and the only one that also sets allowSuppressLogLevel.
constexpr int32_t kSuppress = 7;

}  // namespace

// The logger's initializer reads setting_, so setting_ must be declared before logger_ in the
// class. Without a record the log level falls back to 0.
AdjustService::AdjustService()
    : setting_(AdjustRecord()), logger_(MakeServiceLogger("ADJUST", setting_ ? setting_->LogLevel : 0)) {}

void AdjustService::OnInit(IAnalysisModule& module) {
  if (started_) return;
  const int32_t level = setting_->AdjustLogLevel;
  if (level < 1 || level > kSuppress) throw std::out_of_range("logLevel");
  const int32_t environment = setting_->AdjustEnvironment;
  if (environment != 0 && environment != 1) throw std::out_of_range("environment");
  device::AttributionService* sdk = Sdk();
  if (!sdk) throw std::runtime_error("the attribution SDK is not available");
  // Set only after every check has passed, so an OnInit that threw above can be called again,
  // while a repeat after this point returns at once and adds no second set of handlers.
  started_ = true;

  device::AttributionConfig config;
  config.appToken = setting_->AppToken;
  config.environment = environment;
  // Level 7 gives true here, level 6 gives false; both are also passed on as logLevel.
  config.allowSuppressLogLevel = level == kSuppress;
  config.logLevel = level;
  config.sendInBackground = true;
  config.eventBuffering = false;
  config.launchDeferredDeeplink = true;
  engine::Owner owner(lifetime_);
  sdk->Start(config, [this, owner](const device::AttributionInfo& attribution) {
    if (owner.Alive()) OnAttributionChanged(attribution);
  });

  module.OnTrackEvent().Add(lifetime_, [this](const EventToken& token) {
    logger_.Log("TRACK_EVENT : " + token.ToString(), LogLevel::Info);
    Sdk()->TrackEvent({.token = token.Token});
  });
  module.OnTrackTransaction().Add(lifetime_, [this](const Transaction& t) {
    logger_.Log("TRACK_TRANSACTION : " + t.ToString(), LogLevel::Info);
    // Unlike the revenue event below, a transaction also carries its transaction id.
    Sdk()->TrackEvent(
        {.token = t.Token, .revenue = t.Revenue, .currency = t.Currency, .transactionId = t.TransactionId});
  });
  module.OnTrackRevenueEvent().Add(lifetime_, [this](const RevenueEvent& r) {
    logger_.Log("TRACK_REVENUE_EVENT : " + r.ToString(), LogLevel::Info);
    Sdk()->TrackEvent({.token = r.Token, .revenue = r.Value, .currency = r.Currency});
  });
  module.OnTrackAdjustAdRevenue().Add(lifetime_, [this](const device::AdRevenue& revenue) {
    Sdk()->TrackAdRevenue(revenue);
    logger_.Log("Track ad adRevenue by adjust!", LogLevel::Debug);
  });
  SetStatus(ServiceStatus::Initialized);
  HandOverPushToken();
}

void AdjustService::OnAttributionChanged(const device::AttributionInfo& a) {
  // An absent field is sent as the text "null", so the event has the same six parameters each
  // time.
  const auto text = [](const std::optional<std::string>& field) { return field ? *field : std::string("null"); };
  Module()->SendEvent("adjust_deeplink", false,
                      {{"network", text(a.network)},
                       {"campaign", text(a.campaign)},
                       {"adgroup", text(a.adgroup)},
                       {"creative", text(a.creative)},
                       {"trackerName", text(a.trackerName)},
                       {"trackerToken", text(a.trackerToken)}});
}

void AdjustService::HandOverPushToken() {
  // Any failure on the way ends the handover silently.
  FirebaseUtil::Init().OnDone(lifetime_, [this](InitResult ready) {
    auto* push = engine::Application::Current().Service<device::PushMessaging>();
    if (ready != InitResult::Success || !push) return;
    engine::Owner owner(lifetime_);
    push->GetToken([owner](std::optional<std::string> token) {
      if (owner.Alive() && token)
        if (auto* sdk = Sdk()) sdk->SetPushToken(*token);
    });
  });
}

}  // namespace services::analytics
