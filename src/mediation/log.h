// The mediation log: one static facade over the logger library, silent unless the facade's debug mode is on or
// the debugger forced it on, so that release players pay one flag test. L::Do writes the request engine's one
// trace line a request event; FunctionLogUtil gives each feature its own prefix.
#pragma once

#include <cstdint>
#include <string>

#include "mediation/core.h"
#include "mediation/types.h"

namespace mediation {

struct AdValue;

struct L {
  static bool ShowLog();
  static void ForceShowLog();
  static void D(const std::string& msg);
  static void I(const std::string& msg);
  static void W(const std::string& msg);
  static void E(const std::string& msg);
  // "{action}: ==> {behavior} # { Id=..., PlacementId=..., Format=... }" with what is given.
  static void Do(const std::string& action, const std::string& behavior, const RequestParameter* reqParam,
                 const AdParameter* adParam = nullptr, double value = 0, const AdValue* adValue = nullptr,
                 const IAdErrorClient* errorClient = nullptr);
};

struct FunctionLogUtil {
  static void LogMaxCs(const std::string& tag, const std::string& msg);
  static void LogMaxDynamicInfo(const std::string& tag, const std::string& msg);
  static void LogAdNotifier(const std::string& tag, const std::string& msg);
  static void LogFbWinRateOptimization(const std::string& tag, const std::string& msg);
  static void LogDebugger(const std::string& tag, const std::string& msg);
  static void LogLoader(const std::string& tag, const std::string& msg);
  static void LogMediationDebugger(const std::string& tag, const std::string& msg);
  static void LogCsMaxV5Plus(const IGroupRequest* request, ConcurrentMode mode, const std::string& msg);
  static void LogCs(const RequestParameter& reqParam, Platform csPlatform, const std::string& tag,
                    const std::string& msg);
  // Only in debug mode (ForceShowLog does not turn these on).
  static void LogTriggerCallback(ADStyle adStyle, const std::string& scene, bool success, int64_t triggerTime,
                                 const IAdErrorClient* errorClient);
  static void LogTriggerCallbackFromFocus(ADStyle adStyle, const std::string& scene);
};

}  // namespace mediation
