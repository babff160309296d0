// The remote-configuration module's settings asset: the outside service's record with its cache expiry, and the
// built-in default values, each typed.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "services/framework/settings.h"

namespace services::remoteconfig {

enum class ValueType { String = 0, Long = 1, Double = 2, Bool = 3 };

// A built-in default entry; its value is the field its type names.
struct DefaultEntry {
  std::string Key;
  std::string LocalValueString;
  int64_t LocalValueLong = 0;
  double LocalValueDouble = 0;
  bool LocalValueBool = false;
  ValueType Type = ValueType::String;

  // Throws std::out_of_range for a type outside the four.
  std::variant<std::string, int64_t, double, bool> Value() const;
  // The value as the sources hold it: booleans "True" or "False", numbers in the invariant form.
  std::string Text() const;
};

class FirebaseSetting final : public ServiceSetting {
 public:
  double CacheExpiration = 6;  // hours
  std::chrono::seconds CacheExpirationTimeSpan() const;
  void Read(const SettingsReader& reader) override;
};

class RemoteConfigSetting final : public ModuleSetting {
 public:
  static constexpr std::string_view kAssetName = "RemoteConfigSetting";
  RemoteConfigSetting();
  std::unique_ptr<FirebaseSetting> Firebase = std::make_unique<FirebaseSetting>();
  std::vector<DefaultEntry> ConfigList;  // keys are unique
  void Read(const SettingsReader& reader) override;
};

}  // namespace services::remoteconfig
