// The purchasing loggers' masks and the store log base's forwarding.
#include "purchasing/module/purchasing_log.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "purchasing/module/purchasing_setting.h"
#include "services/framework/service_locator.h"

namespace purchasing::log {

using services::framework::K;
using setting::PurchasingSetting;

// Formats the stores' log lines and passes them to one shared module logger. A line has to get
// past the mask of its own store logger first and is then judged by the shared one. Both masks are
// read from the purchasing settings when the loggers are made and fall back to None when the
// settings are missing.
ILogger& PurchasingLogger() {
  struct Made {
    services::framework::TaggedLogger logger{"K_PURCHASING", [] {
                                               const auto* s = K::ResolveSetting<PurchasingSetting>();
                                               return s ? s->LogLevel : LogLevel::None;
                                             }()};
  };
  static engine::RunLocal<Made> made;
  return made->logger;
}

void LoggerBase::Log(std::string_view message, services::framework::LogLevel level) {
  // A line that shares no bit with the mask is dropped before any formatting is done.
  if (!services::framework::SharesBit(level, mask_)) return;
  try {
    // The level is cut down to the allowed bits: level 0b110 under mask 0b010 goes on as 0b010.
    // The tag is padded to 12 characters so that the messages line up.
    PurchasingLogger().Log(fmt::format("{:<12} : {}", tag_, message),
                           services::framework::LogLevel(int32_t(level) & int32_t(mask_)));
  } catch (const std::exception& e) {
    // A failure while logging ends here as an engine log line, so it cannot break the purchase
    // step that wanted to log.
    engine::LogInfo("purchasing", "{}", e.what());
  }
}

AppStoreLogger::AppStoreLogger()
    : LoggerBase("AppStore", [] {
        const auto* s = K::ResolveSetting<PurchasingSetting>();
        return s && s->AppStoreSetting ? s->AppStoreSetting->LogLevel : LogLevel::None;
      }()) {}

}  // namespace purchasing::log
