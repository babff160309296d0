// Ad analytics: the load API's proxy, the event handler with its catalogue and common parameters, the bidding
// events with the estimate of a Meta impression's revenue, the focus event after a show, and the one sender.
#include "mediation/networks/analytics.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <regex>

#include "base/dispatch/main_thread_context.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "mediation/ad_cache.h"
#include "mediation/group.h"
#include "mediation/halyard_mediation.h"
#include "mediation/log.h"
#include "mediation/mediation_api.h"
#include "mediation/networks/ad_objects.h"
#include "mediation/networks/consent.h"
#include "mediation/request.h"
#include "mediation/threading.h"
#include "mediation/utils.h"
#include "services/analysis/analysis.h"
#include "services/framework/service_locator.h"

namespace mediation {

namespace {

// Turns ad loads and shows into named analytics events. AnalyticApi wraps the load calls to report
// the request and its timed result, while TrackAdBehaviorOnCallShow subscribes to an ad and
// reports what follows its first show call. Both go through AnalyticsEventHandler, which builds
// the event name, adds the common parameters and passes the event to MediationAnalysisModule,
// where it is posted to the main thread, logged and forwarded to the analysis service. The
// per-style times in RunState link these paths: requests, triggers and impressions write them, and
// the next trigger event reports them.
int64_t Now() { return MediationClock::GetTimestamps(); }

// Absolute timestamps; zero means it has not happened yet, and the trigger event then leaves the
// parameter out.
struct AdLastActionTime {
  int64_t LastReqTime = 0;
  int64_t LastTriggerTime = 0;
  int64_t LastImpTime = 0;
};

struct RunState {
  std::map<ADStyle, AdLastActionTime> lastActionTimes{
      {ADStyle::Banner, {}}, {ADStyle::Interstitial, {}}, {ADStyle::Reward, {}}};
  // Set on the first send, whether or not a condition could be made, so the service is looked up
  // once and condition may stay null.
  bool conditionMade = false;
  std::shared_ptr<services::analysis::ICondition> condition;
};
engine::RunLocal<RunState> run;

// Returns a reference so that callers update the stored times in place. Styles other than the
// three listed in RunState throw, UnKnown among them.
AdLastActionTime& LastActionTime(ADStyle style) {
  auto it = run->lastActionTimes.find(style);
  if (it == run->lastActionTimes.end()) throw std::invalid_argument("The style [" + Name(style) + "] is not support.");
  return it->second;
}

// Picks the events that get network and current_lid parameters in Send. Names ending in
// _ad_request, _ad_fill or _ad_failed do not match, while bi_ad_impression and bi_ad_click do. The
// pattern is static because building a regex is costly.
const std::regex& EventNameAfterTriggerRegex() {
  static const std::regex pattern(
      "^.*_ad_(trigger|show|display_faile|display_failed|paid|impression|click|over|closed)$");
  return pattern;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  // The size test comes first, as the unsigned subtraction would wrap around for a text shorter
  // than the suffix.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Code 3 with the message "No fill" gives "3_No fill", cut by Utf8Prefix with a limit of 100; a
// null error gives an empty text.
std::string ErrorText(const ErrorPtr& error) {
  if (!error) return "";
  return Utf8Prefix(fmt::format("{}_{}", error->GetCode(), error->GetMessage()), 100);
}

}  // namespace

// --- the sender ----------------------------------------------------------------------------------------------------

void MediationAnalysisModule::SendEvent(const std::string& eventName, EventParams parameters) {
  // Events sent without the flag count as not sensitive.
  SendEvent(eventName, false, std::move(parameters));
}

void MediationAnalysisModule::SendEvent(const std::string& eventName, bool isSensitivity, EventParams parameters) {
  // Name and parameters are captured by value because the work is posted and may run after the
  // caller's own data is gone.
  auto send = [eventName, isSensitivity, parameters = std::move(parameters)] {
    // Every event is also a line of the log, where a developer reads what the layer reported.
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    // Assigning by key means a repeated key keeps its last value in the log line, whereas the list
    // converted for the service below keeps both entries.
    for (const auto& [key, value] : parameters) std::visit([&, &k = key](const auto& v) { line[k] = v; }, value);
    engine::Log(engine::LogLevel::Info, "MediationEvents", eventName + " " + line.dump());
    auto& state = *run;
    if (!state.conditionMade) {
      state.conditionMade = true;
      // The filter accepts Firebase alone, so the condition made here addresses no other analysis
      // platform.
      if (auto* analysis = services::framework::K::Resolve<services::analysis::IAnalysis>())
        state.condition = analysis->CreateCondition(
            [](services::analysis::Platform p) { return p == services::analysis::Platform::Firebase; });
    }
    // Without an analysis service the event ends as a log line.
    if (!state.condition) return;
    // A failure in conversion or in the service is logged here, so it does not escape into the
    // main thread's task processing.
    try {
      std::vector<services::analysis::EventParameter> converted;
      converted.reserve(parameters.size());
      for (const auto& [key, value] : parameters)
        std::visit([&converted, &k = key](const auto& v) { converted.emplace_back(k, v); }, value);
      state.condition->SendEvent(eventName, isSensitivity, converted);
    } catch (const std::exception& e) {
      engine::Log(engine::LogLevel::Error, "Mediation", std::string("Analytic error:") + e.what());
    }
  };
  PostToMainThread(std::move(send));
}

// --- the event handler ---------------------------------------------------------------------------------------------

std::string AnalyticsEventHandler::GenerateEventName(ADStyle adStyle, const std::string& action) {
  // Joins the style name and the action with "_ad_", so the action "show" gives a name ending in
  // "_ad_show". An empty style name throws.
  const std::string style = StyleName(adStyle);
  if (style.empty()) throw std::invalid_argument("The style [" + Name(adStyle) + "] is not support.");
  // Reward has its own spelling for this action. EventNameAfterTriggerRegex lists both spellings,
  // so a change here has to be matched there.
  if (adStyle == ADStyle::Reward && action == "display_failed") return style + "_ad_display_faile";
  return style + "_ad_" + action;
}

// Appends the common parameters to those of the caller. Both pointers may be null, and the
// parameters that depend on them are then left out; the app id and the version are added in either
// case.
void AnalyticsEventHandler::Send(const std::string& eventName, EventParams params, const RequestParameter* reqParam,
                                 const IMediationAd* ad) {
  if (reqParam) {
    params.emplace_back("request_key", reqParam->RequestKey);
    params.emplace_back("placement_id", reqParam->PlacementId);
    if (!reqParam->Controller.IsEmpty()) {
      params.emplace_back("load_method", int64_t(reqParam->Controller.concurrent));
      if (!reqParam->Controller.conf_id.empty()) params.emplace_back("conf_id", reqParam->Controller.conf_id);
    }
  }
  if (ad) {
    const auto& adParam = ad->AdParam();
    if (adParam) {
      params.emplace_back("unit_id", adParam->SdkUnitId());
      params.emplace_back("platform", int64_t(adParam->Medium().platform_id));
      params.emplace_back("step", int64_t(adParam->AdStep));
    }
    const RequestParameter* adReq = ad->ReqParam().get();
    // OnFullScreenTrigger passes no reqParam, so the block above is skipped for it and the load
    // method is taken from the ad's own request instead.
    if (EndsWith(eventName, "_ad_trigger") && adReq) {
      params.emplace_back("load_method", int64_t(adReq->Controller.concurrent));
      if (!adReq->Controller.conf_id.empty()) params.emplace_back("conf_id", adReq->Controller.conf_id);
    }
    if (std::regex_match(eventName, EventNameAfterTriggerRegex())) {
      const bool banner = adReq && adReq->Style == ADStyle::Banner;
      // Paid events are left out because OnAdPaid adds the network fields itself, from the extra
      // parameters that arrive with the payment. Adding them here too would repeat the keys.
      if (!banner && adParam && adParam->GetPlatform() == Platform::Applovin && !EndsWith(eventName, "_ad_paid")) {
        auto& extra = const_cast<IMediationAd*>(ad)->GetExtraData();
        if (!extra.NetworkId.empty()) params.emplace_back("network_id", extra.NetworkId);
        if (!extra.NetworkName.empty()) params.emplace_back("network_name", extra.NetworkName);
        if (!extra.NetworkPlacement.empty()) params.emplace_back("network_placement", extra.NetworkPlacement);
      }
      // The trigger event is excluded because OnFullScreenTrigger adds current_lid from its own
      // argument.
      if (!EndsWith(eventName, "_ad_trigger") && adReq && adReq->LocalParams && adReq->LocalParams->currentLid &&
          !adReq->LocalParams->currentLid->empty())
        params.emplace_back("current_lid", *adReq->LocalParams->currentLid);
    }
  }
  params.emplace_back("app_id", HalyardMediation::Instance().AppId());
  params.emplace_back("sdk_vcode", int64_t(HalyardMediation::VersionCode));
  params.emplace_back("sdk_vname", std::string(HalyardMediation::VersionName));
  MediationAnalysisModule::SendEvent(eventName, std::move(params));
}

// Sends nothing; it records the time that the next trigger event of this style reports as
// last_req_time.
void AnalyticsEventHandler::OnLoadAdSingle(ADStyle adStyle) { LastActionTime(adStyle).LastReqTime = Now(); }

void AnalyticsEventHandler::OnAdRequest(const RequestParamPtr& reqParam) {
  EventParams params{{"request_scene", reqParam->GetScene()}};
  // Cache information is added for interstitial and reward loads; a banner request is still
  // reported, but without it.
  if (reqParam->Style == ADStyle::Interstitial || reqParam->Style == ADStyle::Reward)
    params.emplace_back("cache", AdCacheHolder::GetInstance(reqParam->Style).GetCacheInfo());
  Send(GenerateEventName(reqParam->Style, "request"), std::move(params), reqParam.get(), nullptr);
}

void AnalyticsEventHandler::OnAdLoaded(const AdPtr& ad, int64_t costTime) {
  // Banner fills are not reported, nor are ads without request parameters, which the name and the
  // scene need.
  if (!ad || !ad->ReqParam() || ad->ReqParam()->Style == ADStyle::Banner) return;
  const auto& req = ad->ReqParam();
  Send(GenerateEventName(req->Style, "fill"), {{"request_scene", req->GetScene()}, {"request_time", costTime}},
       req.get(), ad.get());
}

void AnalyticsEventHandler::OnAdLoadFailed(const RequestParamPtr& reqParam, int64_t costTime,
                                           const ErrorPtr& errorClient) {
  // Matches OnAdLoaded: for banners neither a fill nor a failure is reported.
  if (reqParam->Style == ADStyle::Banner) return;
  Send(GenerateEventName(reqParam->Style, "failed"),
       {{"request_scene", reqParam->GetScene()}, {"request_time", costTime}, {"error_massage", ErrorText(errorClient)}},
       reqParam.get(), nullptr);
}

void AnalyticsEventHandler::OnFullScreenTrigger(const std::string& cacheInfo, bool requesting, ADStyle adStyle,
                                                const std::string& triggerScene, const std::string& unitId,
                                                const AdPtr& ad,
                                                const std::shared_ptr<ExtraLocalParams>& extraLocalParams) {
  auto& times = LastActionTime(adStyle);
  // Copied before the trigger time is overwritten, so the event carries the previous values. With
  // triggers at 5000 and 9000, the second event reports last_trigger_time 5000, a point in time
  // and not a distance.
  const AdLastActionTime before = times;
  times.LastTriggerTime = Now();
  EventParams params{{"cache", cacheInfo},
                     {"requesting", std::string(requesting ? "true" : "false")},
                     {"impression_scene", triggerScene}};
  // A trigger may come with no ad ready; the event is still sent, but without a request key and a
  // storage time.
  if (ad) {
    params.emplace_back("request_key", ad->ReqParam() ? ad->ReqParam()->RequestKey : std::string());
    params.emplace_back("placement_id", unitId);
    params.emplace_back("ad_storage_time", Now() - ad->GetCreatedTime());
  } else {
    params.emplace_back("placement_id", unitId);
  }
  if (before.LastReqTime > 0) params.emplace_back("last_req_time", before.LastReqTime);
  if (before.LastTriggerTime > 0) params.emplace_back("last_trigger_time", before.LastTriggerTime);
  if (before.LastImpTime > 0) params.emplace_back("last_imp_time", before.LastImpTime);
  // Added when both hold: initialization is not complete and UmpController does not permit ad
  // requests.
  if (!HalyardMediation::Instance().IsInitialComplete() && !UmpController::CanRequestAds())
    params.emplace_back("UMP_not_allowed", std::string("TRUE"));
  if (extraLocalParams && extraLocalParams->currentLid && !extraLocalParams->currentLid->empty())
    params.emplace_back("current_lid", *extraLocalParams->currentLid);
  Send(GenerateEventName(adStyle, "trigger"), std::move(params), nullptr, ad.get());
}

namespace {
// An ad without request parameters counts as UnKnown, which LastActionTime rejects with an
// exception.
ADStyle StyleOf(const IMediationAd& ad) { return ad.ReqParam() ? ad.ReqParam()->Style : ADStyle::UnKnown; }
int64_t StorageTime(const IMediationAd& ad) { return Now() - ad.GetCreatedTime(); }
// Counts from the show call and not from the impression callback, so the delay between the two is
// included.
int64_t ImpressionTime(const IMediationAd& ad) { return Now() - ad.GetCallShowTime(); }
}  // namespace

void AnalyticsEventHandler::OnAdShow(const AdPtr& ad) {
  Send(GenerateEventName(StyleOf(*ad), "show"),
       {{"impression_scene", ad->GetImpressionScene()}, {"ad_storage_time", StorageTime(*ad)}}, ad->ReqParam().get(),
       ad.get());
}

void AnalyticsEventHandler::OnAdDisplayFailed(const AdPtr& ad, const ErrorPtr& errorClient) {
  Send(GenerateEventName(StyleOf(*ad), "display_failed"),
       {{"impression_scene", ad->GetImpressionScene()}, {"error_massage", ErrorText(errorClient)}},
       ad->ReqParam().get(), ad.get());
}

void AnalyticsEventHandler::OnAdImpression(const AdPtr& ad) {
  // Stored before the events are sent. An ad of an unsupported style throws at this line, so no
  // impression event leaves for it.
  LastActionTime(StyleOf(*ad)).LastImpTime = Now();
  Send(GenerateEventName(StyleOf(*ad), "impression"),
       {{"impression_scene", ad->GetImpressionScene()}, {"ad_storage_time", StorageTime(*ad)}}, ad->ReqParam().get(),
       ad.get());
  // Sends a second event, bi_ad_impression, if OnBiAdEvent finds that the request's mode and
  // platform qualify.
  OnBiAdEvent(ad, true);
}

void AnalyticsEventHandler::OnAdClick(const AdPtr& ad) {
  Send(GenerateEventName(StyleOf(*ad), "click"),
       {{"impression_scene", ad->GetImpressionScene()}, {"impression_time", ImpressionTime(*ad)}}, ad->ReqParam().get(),
       ad.get());
  OnBiAdEvent(ad, false);
}

// A null adValue is reported as revenue 0 with the currency "unknown". Otherwise the value is
// passed on as it came, without conversion.
void AnalyticsEventHandler::OnAdPaid(const AdPtr& ad, const AdValuePtr& adValue, const ExtraParamsPtr& extraParams) {
  EventParams params{{"impression_scene", ad->GetImpressionScene()},
                     {"revenue", adValue ? adValue->Value : int64_t(0)},
                     {"currency", adValue && !adValue->CurrencyCode.empty() ? adValue->CurrencyCode : "unknown"}};
  if (ad->AdParam() && ad->AdParam()->GetPlatform() == Platform::Applovin && extraParams) {
    params.emplace_back("network_id", std::to_string(extraParams->NetworkId()));
    if (auto name = extraParams->NetworkName(); name && !name->empty()) params.emplace_back("network_name", *name);
    if (auto placement = extraParams->NetworkPlacement(); placement && !placement->empty())
      params.emplace_back("network_placement", *placement);
  }
  Send(GenerateEventName(StyleOf(*ad), "paid"), std::move(params), ad->ReqParam().get(), ad.get());
}

// Reward ads end with this event in place of "closed", so that the close also tells whether the
// reward was earned.
void AnalyticsEventHandler::OnRewardOver(const AdPtr& ad, bool hadGotReward) {
  Send(GenerateEventName(StyleOf(*ad), "over"),
       {{"impression_scene", ad->GetImpressionScene()},
        {"impression_time", ImpressionTime(*ad)},
        {"rewarded", std::string(hadGotReward ? "True" : "False")}},
       ad->ReqParam().get(), ad.get());
}

void AnalyticsEventHandler::OnAdClose(const AdPtr& ad) {
  Send(GenerateEventName(StyleOf(*ad), "closed"),
       {{"impression_scene", ad->GetImpressionScene()}, {"impression_time", ImpressionTime(*ad)}}, ad->ReqParam().get(),
       ad.get());
}

// Estimates from the neighbouring values, where a negative one counts as absent. With higher 10
// and lower 8 the result is (6 + 10) * 0.5 = 8; with 10 alone it is 5, and with 8 alone 17. If
// both are absent or one is zero, ecpm is returned unchanged.
double AnalyticsEventHandler::EstimateMetaRevenue(double higher, double lower, double ecpm) {
  double v;
  if (higher > 0 && lower > 0) {
    v = (0.75 * lower + higher) * 0.5;
  } else if (higher > 0 && lower < 0) {
    v = higher * 0.5;
  } else if (higher < 0 && lower > 0) {
    v = lower * 2.125;
  } else {
    return ecpm;
  }
  return v > 0 ? v : ecpm;
}

void AnalyticsEventHandler::OnBiAdEvent(const AdPtr& ad, bool impression) {
  const auto& req = ad->ReqParam();
  const auto& adParam = ad->AdParam();
  // Applies to requests whose concurrent mode passes IsCsV10Plus; others end here without an
  // event.
  if (!req || !adParam || !Utils::IsCsV10Plus(req->Controller.Concurrent())) return;
  const Platform platform = adParam->GetPlatform();
  const std::string name = impression ? "bi_ad_impression" : "bi_ad_click";
  EventParams params{{"impression_scene", ad->GetImpressionScene()}};
  if (impression) {
    params.emplace_back("ad_storage_time", StorageTime(*ad));
  } else {
    params.emplace_back("impression_time", ImpressionTime(*ad));
  }
  params.emplace_back("ad_style", int64_t(Number(StyleOf(*ad))));
  // Admob ads send the event at once, without the higher and lower values, which are worked out
  // for Facebook alone. Other platforms send nothing.
  if (platform == Platform::Admob) {
    Send(name, std::move(params), req.get(), ad.get());
    return;
  }
  if (platform != Platform::Facebook) return;

  // The mediums the bid is compared with: its own, and the Google units that ran beside it.
  const auto isOwn = [&](const PlatformMedium& m) {
    return m.GetPlatform() == platform && m.placement_id == adParam->SdkUnitId();
  };
  std::vector<PlatformMedium> mediums;
  // With the switch at NONE the comparison is limited to the Admob units of the ad's own group;
  // otherwise all Admob mediums of the controller take part.
  if (req->GlobalConfig.GetAdxSwitch() == AdxSwitch::NONE) {
    std::vector<std::pair<Platform, std::string>> google;
    // If the request is of another type or has no group, google stays empty and the ad is compared
    // with its own medium alone.
    if (auto* request = dynamic_cast<BaseRequest*>(ad->GetRequest().get()))
      if (auto group = request->GetGroupRequest())
        for (const auto& unit : group->GetRequests())
          if (unit->GetPlatform() == Platform::Admob) google.emplace_back(unit->GetPlatform(), unit->SdkUnitId());
    for (const auto& m : req->Controller.Mediums()) {
      // Platform and unit id must both match, so an equal id on another platform is not taken in.
      const bool inGroup =
          std::find(google.begin(), google.end(), std::pair{m.GetPlatform(), m.placement_id}) != google.end();
      if (isOwn(m) || inGroup) mediums.push_back(m);
    }
  } else {
    for (const auto& m : req->Controller.Mediums())
      if (m.GetPlatform() == Platform::Admob || isOwn(m)) mediums.push_back(m);
  }
  const auto scope = GroupCore::FindFbValueScope(mediums, ad);
  // With no unit above or below the bid, a fixed word takes the place of the unit id in the event.
  const std::string higher = scope.upperUnitId.value_or("highest");
  const std::string lower = scope.lowerUnitId.value_or("lowest");
  if (impression) {
    const double v = EstimateMetaRevenue(scope.upperValue, scope.lowerValue, adParam->ECpm());
    auto value = std::make_shared<AdValue>();
    // An estimate of 8.0 becomes 8000, rounded to a whole number. The max turns a negative
    // fallback ecpm into 0, so no negative revenue is handed to the paid event.
    value->Value = static_cast<int64_t>(std::nearbyint(std::max(v, 0.0) * 1000));
    value->CurrencyCode = "USD";
    HalyardMediation::OnAdPaidEvent(adParam->SdkUnitId(), StyleOf(*ad), Platform::Facebook, value, nullptr);
    // The estimate goes to OnAdPaidEvent above; this analytics event carries -1 as its revenue, so
    // the estimated figure does not appear in it.
    Send(GenerateEventName(StyleOf(*ad), "paid"),
         {{"impression_scene", ad->GetImpressionScene()}, {"revenue", int64_t(-1)}, {"currency", std::string("USD")}},
         req.get(), ad.get());
  }
  params.emplace_back("value_higher", higher);
  params.emplace_back("value_lower", lower);
  Send(name, std::move(params), req.get(), ad.get());
}

AnalyticsEventHandler& MediationAnalyticApi::Handler() {
  static engine::RunLocal<AnalyticsEventHandler> handler;
  return *handler;
}

// --- the load API's proxy ------------------------------------------------------------------------------------------

namespace {

// Reports the request, then forwards the load to OriginApi with a wrapped session callback. The
// single-loaded callback is passed on unchanged, so the fill event stands for the whole session
// and not for one unit.
class AnalyticApi final : public MergeMediationApi {
 public:
  void LoadBanner(std::shared_ptr<BannerRequestParameter> parameter, SessionCallback onSessionCallback) override {
    MediationAnalyticApi::Handler().OnAdRequest(parameter);
    OriginApi().LoadBanner(parameter, Wrap(parameter, std::move(onSessionCallback)));
  }
  PopperPtr LoadInterstitial(RequestParamPtr parameter, SingleLoadedCallback onSingleLoadedEvent,
                             SessionCallback onSessionCallback) override {
    MediationAnalyticApi::Handler().OnAdRequest(parameter);
    return OriginApi().LoadInterstitial(parameter, std::move(onSingleLoadedEvent),
                                        Wrap(parameter, std::move(onSessionCallback)));
  }
  PopperPtr LoadReward(RequestParamPtr parameter, SingleLoadedCallback onSingleLoadedEvent,
                       SessionCallback onSessionCallback) override {
    MediationAnalyticApi::Handler().OnAdRequest(parameter);
    return OriginApi().LoadReward(parameter, std::move(onSingleLoadedEvent),
                                  Wrap(parameter, std::move(onSessionCallback)));
  }

 private:
  static SessionCallback Wrap(RequestParamPtr parameter, SessionCallback callback) {
    // Taken just before the original load is called, so a result at 3400 after a start at 1000
    // gives a request_time of 2400.
    const int64_t start = Now();
    return [parameter = std::move(parameter), callback = std::move(callback), start](const SessionResult& result) {
      // Catches whatever the analytics code throws, so that a reporting error cannot keep the
      // result from the caller.
      try {
        if (result.Success()) {
          MediationAnalyticApi::Handler().OnAdLoaded(result.GetResult(), Now() - start);
        } else {
          MediationAnalyticApi::Handler().OnAdLoadFailed(parameter, Now() - start, result.GetError());
        }
      } catch (...) {
        ReportCallbackError(std::current_exception(), "ad load analytics");
      }
      // Outside the try block, so an exception from the caller's own callback is not reported as
      // an analytics error. An empty callback is allowed.
      if (callback) callback(result);
    };
  }
};

}  // namespace

// Loads made through the API delegate are reported once this has run; those made before it are
// not.
void MediationAnalyticApi::Proxy() { HalyardMediation::Instance().SetApiDelegate(std::make_shared<AnalyticApi>()); }

void MediationAnalyticApi::CallLoadAdEventSingle(ADStyle adStyle) { Handler().OnLoadAdSingle(adStyle); }

// The ad may be null: the trigger is then still reported and the tracking is skipped. This has to
// run before the ad's show-call event fires, since the tracking waits for that event.
void MediationAnalyticApi::CallFullScreenTriggerEvent(const std::string& cacheInfo, bool requesting, ADStyle adStyle,
                                                      const std::string& triggerScene, const std::string& unitId,
                                                      const FullScreenAdPtr& ad,
                                                      const std::shared_ptr<ExtraLocalParams>& extraLocalParams) {
  Handler().OnFullScreenTrigger(cacheInfo, requesting, adStyle, triggerScene, unitId, ad, extraLocalParams);
  TrackAdBehaviorOnCallShow(ad);
}

void MediationAnalyticApi::CallShowBanner(const BannerAdPtr& ad) { TrackAdBehaviorOnCallShow(ad); }

void MediationAnalyticApi::CallShowBannerEveryTime(const BannerAdPtr& ad) {
  // TrackAdBehaviorOnCallShow leaves out the show event for banners, so it is sent from here, once
  // per call.
  if (ad && StyleOf(*ad) == ADStyle::Banner) Handler().OnAdShow(ad);
}

namespace {
// Runs once: the first time the ad's call-show event fires after the subscription.
void OnFirstCallShow(const AdPtr& ad, std::function<void(const AdPtr&)> action) {
  // A shared flag, because copies of the callback must see the same value. The subscription stays
  // in place after the first event but does nothing more.
  auto fired = std::make_shared<bool>(false);
  std::weak_ptr<IMediationAd> weak = ad;
  ad->OnCallShowMethodEvent().Add([weak, fired, action = std::move(action)] {
    if (std::exchange(*fired, true)) return;
    if (auto ad = weak.lock()) action(ad);
  });
}
}  // namespace

// The flag in OnFirstCallShow belongs to one call of it, so tracking the same ad twice before its
// show would report its events twice.
void MediationAnalyticApi::TrackAdBehaviorOnCallShow(const AdPtr& ad) {
  if (!ad) return;
  OnFirstCallShow(ad, [](const AdPtr& ad) {
    // The subscriptions below are stored in the ad, so they hold it weakly; a strong pointer would
    // keep the ad alive through its own events.
    std::weak_ptr<IMediationAd> weak = ad;
    if (StyleOf(*ad) != ADStyle::Banner) Handler().OnAdShow(ad);
    // An ad that lacks one of the interfaces skips that group of events without an error.
    auto* content = dynamic_cast<IAdContentEvent*>(ad.get());
    if (content) {
      content->OnAdImpressionEvent().Add([weak] {
        if (auto a = weak.lock()) Handler().OnAdImpression(a);
      });
      content->OnAdClickedEvent().Add([weak] {
        if (auto a = weak.lock()) Handler().OnAdClick(a);
      });
      content->OnAdPaidEvent().Add([weak](AdValuePtr value, ExtraParamsPtr extra) {
        if (auto a = weak.lock()) Handler().OnAdPaid(a, value, extra);
      });
    }
    if (auto* fullScreen = dynamic_cast<IFullScreenAd*>(ad.get())) {
      fullScreen->OnAdFailedToShowEvent().Add([weak](ErrorPtr error) {
        if (auto a = weak.lock()) Handler().OnAdDisplayFailed(a, error);
      });
      if (StyleOf(*ad) == ADStyle::Reward) {
        // Shared by the reward and the close callback. A reward that arrives after the close is
        // not counted, since the value is read when the ad closes.
        auto earned = std::make_shared<bool>(false);
        fullScreen->OnUserEarnedRewardEvent().Add([earned](std::shared_ptr<const Reward>) { *earned = true; });
        fullScreen->OnAdClosedEvent().Add([weak, earned] {
          if (auto a = weak.lock()) Handler().OnRewardOver(a, *earned);
        });
      } else {
        fullScreen->OnAdClosedEvent().Add([weak] {
          if (auto a = weak.lock()) Handler().OnAdClose(a);
        });
      }
    }
  });
  LogAdBehaviorOnCallShow(ad);
}

void MediationAnalyticApi::LogAdBehaviorOnCallShow(const AdPtr& ad) {
  // The log setting is read when tracking starts, so turning it on later has no effect on ads
  // already tracked.
  if (!ad || !HalyardMediation::IsShowLog()) return;
  OnFirstCallShow(ad, [](const AdPtr& ad) {
    std::weak_ptr<IMediationAd> weak = ad;
    // Copied into the callbacks with its weak pointer, so it stays valid after this function
    // returns and prints nothing once the ad is gone.
    const auto trace = [weak](const std::string& step, const AdValue* value = nullptr,
                              const IAdErrorClient* error = nullptr) {
      if (auto a = weak.lock())
        L::Do("Out", step, a->ReqParam().get(), a->AdParam().get(), a->GetValue(), value, error);
    };
    trace("CallShowAd");
    if (auto* content = dynamic_cast<IAdContentEvent*>(ad.get())) {
      content->OnAdPaidEvent().Add([trace](AdValuePtr value, ExtraParamsPtr) { trace("OnAdPaid", value.get()); });
      content->OnAdImpressionEvent().Add([trace] { trace("OnAdImpression"); });
      content->OnAdClickedEvent().Add([trace] { trace("OnAdClicked"); });
    }
    if (auto* banner = dynamic_cast<IBannerAd*>(ad.get())) {
      banner->OnAdDetailOpenedEvent().Add([trace] { trace("OnAdDetailOpened"); });
      banner->OnAdDetailClosedEvent().Add([trace] { trace("OnAdDetailClose"); });
    }
    if (auto* fullScreen = dynamic_cast<IFullScreenAd*>(ad.get())) {
      // The raw pointer stays valid because the callback's own shared pointer lives until the
      // trace returns.
      fullScreen->OnAdFailedToShowEvent().Add(
          [trace](ErrorPtr error) { trace("OnAdFailedToShow", nullptr, error.get()); });
      fullScreen->OnAdClosedEvent().Add([trace] { trace("OnAdClosed"); });
      fullScreen->OnUserEarnedRewardEvent().Add(
          [trace](std::shared_ptr<const Reward>) { trace("OnUserEarnedReward"); });
    }
  });
}

// --- focus after a show --------------------------------------------------------------------------------------------

void FocusAnalysisUtils::SendEventWhenFocusAfterShowAd(const FullScreenAdPtr& fullScreenAd) {
  if (!fullScreenAd) return;
  // Shared state of a one-time watch, since the callback has to know its own id to remove itself
  // and that id exists after Add returns.
  struct Watch {
    bool switchedToAd = false;
    Action<bool>::Id id = 0;
    bool done = false;
  };
  auto watch = std::make_shared<Watch>();
  // Read in advance, so that the callback does not have to hold the ad until the focus returns.
  const int64_t style = Number(StyleOf(*fullScreenAd));
  auto& focus = MediationBehavior::Instance().FocusChangedEvent();
  watch->id = focus.Add([watch, style](bool focused) {
    if (watch->done) return;
    // A loss of focus is noted and the watch goes on; the first gain ends it. Loss and then gain
    // reports "True", a gain with no loss before it reports "False".
    if (!focused) {
      watch->switchedToAd = true;
      return;
    }
    // Set before the removal, so that a further call of this callback does nothing.
    watch->done = true;
    MediationBehavior::Instance().FocusChangedEvent().Remove(watch->id);
    MediationAnalysisModule::SendEvent(
        "lib_ad_game_focused",
        {{"ad_style", style}, {"switch_to_ad_activity", std::string(watch->switchedToAd ? "True" : "False")}});
  });
}

}  // namespace mediation
