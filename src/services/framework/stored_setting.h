// One key of the engine's settings store seen as an int, a float, a bool (a non-zero int) or a text; every access
// goes to the store, nothing is cached. The analytics module keeps the privacy answer this way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace services::framework {

class StoredSettingProvider {
 public:
  explicit StoredSettingProvider(std::string key) : Key(std::move(key)) {}
  std::string Key;
  int32_t DefaultInt = 0;
  float DefaultFloat = 0;
  bool DefaultBool = false;
  std::optional<std::string> DefaultString;

  int32_t GetInt() const;
  void SetInt(int32_t value) const;
  float GetFloat() const;
  void SetFloat(float value) const;
  bool GetBool() const;
  void SetBool(bool value) const;
  std::optional<std::string> GetString() const;
  void SetString(std::string_view value) const;
};

}  // namespace services::framework
