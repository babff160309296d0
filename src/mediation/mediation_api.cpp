// The load API: the active list, each load made a logic in a session, the refresh and its statistics event.
#include "mediation/mediation_api.h"

#include "engine/core/task.h"
#include "mediation/halyard_mediation.h"
#include "mediation/log.h"
#include "mediation/networks/ad_objects.h"
#include "mediation/networks/analytics.h"
#include "mediation/networks/request_transformer.h"
#include "mediation/networks/sessions.h"
#include "mediation/prefs.h"
#include "mediation/utils.h"

namespace mediation {

// Turns each load request into a session: check the controller, pick a transformer, get the logic
// from the facade, subscribe the callbacks, then open. Both load paths refuse a request whose
// controller names another placement, and both may start a configuration refresh once the session
// is open. The list and global record stored by SetSessionData serve the lookups. A refresh runs
// detached and reports its outcome and duration as a statistics event.
const std::shared_ptr<EmptyAdPopper>& EmptyAdPopper::Instance() {
  static const auto popper = std::make_shared<EmptyAdPopper>();  // stateless: one for the process
  return popper;
}

// The pointer is copied once, so a proxy that later becomes the facade's Api still forwards to the
// one it replaced. OriginApi dereferences it unchecked.
MergeMediationApi::MergeMediationApi() : origin_(HalyardMediation::Instance().ApiPtr()) {}

// Each round takes one lead byte and then its continuation bytes (10xxxxxx), so a character is not
// split. With "aéb" and 2, 'a' takes byte 0 and 'é' bytes 1 and 2, giving 3 bytes. Shorter text
// comes back whole.
std::string Utf8Prefix(std::string_view text, size_t characters) {
  size_t at = 0;
  for (size_t count = 0; at < text.size() && count < characters; ++count) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return std::string(text.substr(0, at));
}

void MediationApiImpl::LogOnSessionResultCallback(const SessionResult& result) {
  if (result.Success() && result.GetResult()) {
    const auto& ad = result.GetResult();
    L::Do("Out", "onAdLoaded", result.ReqParam().get(), ad->AdParam().get(), ad->GetValue());
  } else {
    L::Do("Out", "onAdFailedToLoad", result.ReqParam().get(), nullptr, 0, nullptr, result.GetError().get());
  }
}

namespace {
// The log line comes before the caller's callback, so it is written even if that callback throws.
// An empty callback is allowed and leaves just the logging.
SessionCallback Wrap(SessionCallback callback) {
  return [callback = std::move(callback)](const SessionResult& result) {
    MediationApiImpl::LogOnSessionResultCallback(result);
    if (callback) callback(result);
  };
}
}  // namespace

void MediationApiImpl::LoadBanner(std::shared_ptr<BannerRequestParameter> parameter,
                                  SessionCallback onSessionCallback) {
  auto wrapper = Wrap(std::move(onSessionCallback));
  if (parameter->Controller.PlacementId() != parameter->PlacementId) {
    wrapper(SessionResult::WithFailed(MediationError::NoMatchedController, parameter));
    return;
  }
  auto transformer =
      TestTransformerProvider ? TestTransformerProvider(parameter) : NewBannerRequestTransformer(parameter);
  auto session = NewBannerSession(HalyardMediation::Instance().ProvideLogic(parameter, transformer));
  // Subscribed before Open so that a result raised while opening still reaches the caller.
  session->OnSessionCallback().Add([wrapper](SessionResult result) { wrapper(result); });
  session->Open();
  // The refresh is started after the load and not awaited, so this load keeps the controller its
  // parameter already carries.
  if (MediationConfigManager::ShouldRefresh()) RefreshMediationConfig();
}

PopperPtr MediationApiImpl::LoadFullScreen(RequestParamPtr parameter, SingleLoadedCallback onSingleLoadedEvent,
                                           SessionCallback onSessionCallback) {
  auto wrapper = Wrap(std::move(onSessionCallback));
  if (parameter->Controller.PlacementId() != parameter->PlacementId) {
    wrapper(SessionResult::WithFailed(MediationError::NoMatchedController, parameter));
    return EmptyAdPopper::Instance();
  }
  auto transformer =
      TestTransformerProvider ? TestTransformerProvider(parameter) : NewFullScreenRequestTransformer(parameter);
  auto session = NewFullScreenSession(HalyardMediation::Instance().ProvideLogic(parameter, transformer));
  // An ad that is not an IFullScreenAd reaches the callback as a null pointer, because the dynamic
  // cast fails quietly.
  if (onSingleLoadedEvent)
    session->OnSingleLoadedEvent().Add(
        [onSingleLoadedEvent](AdPtr ad) { onSingleLoadedEvent(std::dynamic_pointer_cast<IFullScreenAd>(ad)); });
  session->OnSessionCallback().Add([wrapper](SessionResult result) { wrapper(result); });
  session->Open();
  if (MediationConfigManager::ShouldRefresh()) RefreshMediationConfig();
  return session;
}

PopperPtr MediationApiImpl::LoadInterstitial(RequestParamPtr parameter, SingleLoadedCallback onSingleLoadedEvent,
                                             SessionCallback onSessionCallback) {
  return LoadFullScreen(std::move(parameter), std::move(onSingleLoadedEvent), std::move(onSessionCallback));
}

PopperPtr MediationApiImpl::LoadReward(RequestParamPtr parameter, SingleLoadedCallback onSingleLoadedEvent,
                                       SessionCallback onSessionCallback) {
  return LoadFullScreen(std::move(parameter), std::move(onSingleLoadedEvent), std::move(onSessionCallback));
}

void MediationApiImpl::SetSessionData(std::vector<MediationController> controllers, AdsGlobalConfig globalConfig) {
  controllers_ = std::move(controllers);
  // Numbering runs on the stored list, after the move, so lookups return units that already carry
  // their index.
  for (auto& c : controllers_) Extensions::InjectIndex(c.ad);
  globalConfig_ = std::move(globalConfig);
}

MediationController MediationApiImpl::FindControllerForPlacementId(const std::string& placementId) const {
  if (TestMediationControllerProvider) {
    auto controller = TestMediationControllerProvider(placementId);
    Extensions::InjectIndex(controller.ad);
    return controller;
  }
  // The first entry wins when two share a placement id. With no match the caller gets a
  // default-constructed controller, not an error.
  for (const auto& c : controllers_)
    if (c.app_placement_id == placementId) return c;
  return MediationController{};
}

// Units are searched in list order and the first one on the platform decides; nullopt means that
// no unit uses the platform.
std::optional<std::string> MediationApiImpl::FindAppKeyForPlatform(Platform platform) const {
  for (const auto& c : controllers_)
    for (const auto& m : c.ad)
      if (m.GetPlatform() == platform) return m.placement_app_id;
  return std::nullopt;
}

AdsGlobalConfig MediationApiImpl::SessionAdsGlobalConfig() const {
  return TestAdsGlobalConfigProvider ? TestAdsGlobalConfigProvider() : globalConfig_;
}

namespace {
engine::Task<> Refresh() {
  const int64_t start = MediationClock::GetTimestamps();
  std::optional<ResponseData> data;
  std::optional<std::string> failure;
  try {
    data = co_await MediationConfigManager::RefreshControllerFromServer();
    if (!data) failure = "null";
  } catch (const std::exception& e) {
    failure = e.what();
    data.reset();
  }
  MediationApiImpl::SendAdConfigStatistical(data, MediationClock::GetTimestamps() - start, failure);
}
}  // namespace

void MediationApiImpl::RefreshMediationConfig() {
  engine::Start(engine::Owner(MediationBehavior::Instance()), Refresh());
}

void MediationApiImpl::SendAdConfigStatistical(const std::optional<ResponseData>& response, int64_t loadTime,
                                               const std::optional<std::string>& failureReason) {
  EventParams params;
  params.emplace_back("load_time", loadTime);
  const bool first = !AdPrefs::AdConfigStatisticalHasSend();
  // The flag is stored before the event is sent, so later calls report firstSend as false whatever
  // becomes of this event.
  if (first) AdPrefs::SetAdConfigStatisticalSend();
  params.emplace_back("firstSend", std::string(first ? "true" : "false"));
  params.emplace_back("isSuccess", std::string(response ? "true" : "false"));
  if (response) {
    if (!response->ip_country.empty()) params.emplace_back("cc", response->ip_country);
  } else if (failureReason && !failureReason->empty()) {
    // The limit counts characters, not bytes: a 120-letter ASCII message is cut to 99 bytes, while
    // 99 three-byte characters keep all 297.
    params.emplace_back("reason", Utf8Prefix(*failureReason, 99));
  }
  MediationAnalysisModule::SendEvent("lib_ad_config_result", std::move(params));
}

}  // namespace mediation
