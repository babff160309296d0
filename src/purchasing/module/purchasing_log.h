// The purchasing loggers: the module's channel "K_PURCHASING" over the framework's logger, and the log base of the
// stores, whose lines ("{tag,-12} : {message}") go through the module's channel with the level reduced to the bits
// that both masks allow.
#pragma once

#include <string>
#include <string_view>

#include "services/framework/logging.h"

namespace purchasing::log {

using services::framework::ILogger;
using services::framework::LogLevel;

// The module's channel; its mask is the purchasing settings' LogLevel (None without them). One a run.
ILogger& PurchasingLogger();

class LoggerBase : public ILogger {
 public:
  LoggerBase(std::string tag, services::framework::LogLevel mask) : tag_(std::move(tag)), mask_(mask) {}
  std::string Tag() const override { return tag_; }
  services::framework::LogLevel LogLevel() const override { return mask_; }
  void Log(std::string_view message, services::framework::LogLevel level) override;

 private:
  std::string tag_;
  services::framework::LogLevel mask_;
};

// The simulated store's: "DEBUG", every level.
class DebugLogger final : public LoggerBase {
 public:
  DebugLogger() : LoggerBase("DEBUG", LogLevel::All) {}
};

// An App Store service's: "AppStore", the mask of the settings' AppStoreSetting (None without it).
class AppStoreLogger final : public LoggerBase {
 public:
  AppStoreLogger();
};

struct PurchasingLogExtension {
  static void LogFix(ILogger& logger, std::string_view message, LogLevel level) { logger.Log(message, level); }
};

}  // namespace purchasing::log
