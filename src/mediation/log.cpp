// The mediation log over the logger library: one device-log adapter, base tag "Mediation", separator "::".
#include "mediation/log.h"

#include <fmt/format.h>

#include "base/logging/logger.h"
#include "engine/core/run_local.h"
#include "mediation/halyard_mediation.h"
#include "mediation/parameters.h"
#include "mediation/results.h"
#include "mediation/utils.h"

namespace mediation {

namespace {
// Holds the switch and the logger together, so both are created and dropped as one.
struct Log {
  // Set by ForceShowLog; no function here clears it, so a forced log stays on as long as this
  // object lives.
  bool forced = false;
  std::shared_ptr<base::logging::ILogger> logger =
      base::logging::Log::Builder([] {
        return base::logging::AdapterList{std::make_shared<base::logging::LogCatAdapter2>("Mediation", "::")};
      }).BuildLogger();
};
engine::RunLocal<Log> log;
}  // namespace

// Debug mode is tested first, so while it is on the shared Log object is not touched by this
// check.
bool L::ShowLog() { return HalyardMediation::DebugModeOn() || log->forced; }

// Nothing is recorded while debug mode is on. If debug mode is switched off afterwards, the log
// goes silent unless this is called again.
void L::ForceShowLog() {
  if (!HalyardMediation::DebugModeOn()) log->forced = true;
}

// The test here saves the write but not the building of `msg`, which the caller has already done.
// Callers with costly text check ShowLog themselves first, as Prefixed does.
void L::D(const std::string& msg) {
  if (ShowLog()) log->logger->D("d", msg);
}
void L::I(const std::string& msg) {
  if (ShowLog()) log->logger->I("d", msg);
}
void L::W(const std::string& msg) {
  if (ShowLog()) log->logger->W("d", msg);
}
void L::E(const std::string& msg) {
  if (ShowLog()) log->logger->E("e", msg);
}

// Builds one line piece by piece, adding a section only for what was passed.
void L::Do(const std::string& action, const std::string& behavior, const RequestParameter* reqParam,
           const AdParameter* adParam, double value, const AdValue* adValue, const IAdErrorClient* errorClient) {
  if (!ShowLog()) return;
  // Without request parameters there is nothing to identify the event by, so a short line is
  // written and the unit, value and error are dropped.
  if (!reqParam) {
    log->logger->I("ads", action + ": ==> " + behavior + " request param is null.");
    return;
  }
  // The doubled brace is fmt's escape for a single one. Its partner is appended at the end by
  // plain concatenation, so it is not doubled there.
  std::string line = fmt::format("{}: ==> {} # {{ Id={}, PlacementId={}, Format={}", action, behavior,
                                 reqParam->RequestKey, reqParam->PlacementId, Name(reqParam->Style));
  if (!reqParam->Controller.IsEmpty()) line += fmt::format(", LoadMethod={}", reqParam->Controller.concurrent);
  if (adParam) {
    line += fmt::format(", Step={}, Platform={}, ", adParam->AdStep, Name(adParam->GetPlatform()));
    line += "SdkAppId=" + adParam->SdkAppID() + ", SdkUnitId=" + adParam->SdkUnitId() +
            ", ReqSdkUnitId=" + adParam->ReqSdkUnitId;
    // A positive value from the caller wins; otherwise the unit's own eCPM stands in. With value 0
    // and an eCPM of 1.5 the line says Value=1.5; with no unit the value is printed as passed.
    if (value <= 0) value = adParam->ECpm();
  }
  line += fmt::format(", Value={}", value);
  if (adValue) line += fmt::format(", AdValue=[{}]", adValue->ToString());
  if (errorClient) line += fmt::format(", Error=[{}]", errorClient->ToString());
  line += ". }";
  log->logger->I("ads", line);
}

namespace {
// Tests ShowLog before formatting, although L::D tests it again, so a silent log costs no string
// work. Tag "Load" and message "start" under "AdLoader" give "AdLoader-Load =>  start".
void Prefixed(std::string_view prefix, const std::string& tag, const std::string& msg) {
  if (L::ShowLog()) L::D(fmt::format("{}-{} =>  {}", prefix, tag, msg));
}
}  // namespace

void FunctionLogUtil::LogMaxCs(const std::string& tag, const std::string& msg) { Prefixed("MaxCs", tag, msg); }
void FunctionLogUtil::LogMaxDynamicInfo(const std::string& tag, const std::string& msg) {
  Prefixed("MaxDynamic", tag, msg);
}
void FunctionLogUtil::LogAdNotifier(const std::string& tag, const std::string& msg) {
  Prefixed("AdNotifier", tag, msg);
}
void FunctionLogUtil::LogFbWinRateOptimization(const std::string& tag, const std::string& msg) {
  Prefixed("FBWinRateOpt", tag, msg);
}
void FunctionLogUtil::LogDebugger(const std::string& tag, const std::string& msg) { Prefixed("M-Debugger", tag, msg); }
void FunctionLogUtil::LogLoader(const std::string& tag, const std::string& msg) { Prefixed("AdLoader", tag, msg); }
void FunctionLogUtil::LogMediationDebugger(const std::string& tag, const std::string& msg) {
  Prefixed("MediationDebugger", tag, msg);
}

void FunctionLogUtil::LogCsMaxV5Plus(const IGroupRequest* request, ConcurrentMode mode, const std::string& msg) {
  if (!L::ShowLog()) return;
  if (request) {
    // The request's address serves as its id, which tells apart requests of the same mode that run
    // side by side. It is unique only while the request lives, since a later one may reuse the
    // address.
    L::D(fmt::format("{}@{}  =>  {}", Name(mode), reinterpret_cast<uintptr_t>(request), msg));
  } else {
    // With no request the mode is not printed either; a fixed prefix takes its place.
    L::D("CsMaxV5Plus  =>  " + msg);
  }
}

void FunctionLogUtil::LogCs(const RequestParameter& reqParam, Platform csPlatform, const std::string& tag,
                            const std::string& msg) {
  if (!L::ShowLog()) return;
  L::D(fmt::format("CS-{} => PlacementId:{},{}:{},CsPlatform:{},RequestKey:{},\n{}", tag, reqParam.PlacementId,
                   Name(reqParam.Controller.Concurrent()), reqParam.Controller.concurrent, Name(csPlatform),
                   reqParam.RequestKey, msg));
}

void FunctionLogUtil::LogTriggerCallback(ADStyle adStyle, const std::string& scene, bool success, int64_t triggerTime,
                                         const IAdErrorClient* errorClient) {
  // Asks for debug mode directly and not through ShowLog, so a forced log does not show this line.
  // When it passes, L::D's own test passes too.
  if (!HalyardMediation::DebugModeOn()) return;
  // The cost is now minus triggerTime, so triggerTime must come from the same MediationClock:
  // started at 10000 and reported at 12500 gives 2500 ms.
  L::D(fmt::format("Trigger Callback => [adStyle:{},scene:{},success:{},costTime:{} ms,errorClient:{}]", Name(adStyle),
                   scene, success ? "True" : "False", MediationClock::GetTimestamps() - triggerTime,
                   errorClient ? errorClient->ToString() : ""));
}

void FunctionLogUtil::LogTriggerCallbackFromFocus(ADStyle adStyle, const std::string& scene) {
  if (!HalyardMediation::DebugModeOn()) return;
  L::D(fmt::format("Trigger Callback will be dispatched from focus compat => [adStyle:{},scene:{}", Name(adStyle),
                   scene));
}

}  // namespace mediation
