// The framework's settings assets: the bases every module, service and extension setting derives from, and the
// loader of the built-in assets "Settings/<TypeName>" (JSON files under assets/settings/framework/). Each asset is
// one object for the whole run, so the container, modules and services hold the same instance.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/run_local.h"

namespace services {

// A read-only view of one JSON object of a settings asset. Every Read leaves `out` as it was when the key is
// absent or holds another kind of value, so a class's defaults stand for whatever the asset leaves out.
class SettingsReader {
 public:
  explicit SettingsReader(const void* json) : json_(json) {}
  void Read(std::string_view key, bool& out) const;
  void Read(std::string_view key, int32_t& out) const;
  void Read(std::string_view key, int64_t& out) const;
  void Read(std::string_view key, float& out) const;
  void Read(std::string_view key, double& out) const;
  void Read(std::string_view key, std::string& out) const;
  template <class E>
    requires std::is_enum_v<E>
  void Read(std::string_view key, E& out) const {
    int64_t v = int64_t(out);
    Read(key, v);
    out = E(v);
  }
  bool Has(std::string_view key) const;
  std::optional<SettingsReader> Object(std::string_view key) const;
  std::vector<SettingsReader> Array(std::string_view key) const;

 private:
  const void* json_;  // an nlohmann::ordered_json object
};

class IVerifiable {
 public:
  virtual ~IVerifiable() = default;
  virtual bool IsValid() const = 0;
};

class SerializeSetting : public IVerifiable {
 public:
  bool Enable = true;
  int32_t LogLevel = -2;  // every level but Debug

  bool IsValid() const override { return true; }
  virtual void Read(const SettingsReader& reader);

  // The run's asset of type T, loaded on first use; nullptr when the asset is missing or unreadable.
  template <class T>
  static T* LoadSetting();
};

class ModuleSetting : public SerializeSetting {
 public:
  bool AutoInit = true;  // read by nothing
  bool Debug = false;
  void Read(const SettingsReader& reader) override;
};

class ExtensionSetting : public SerializeSetting {};

// The core's asset: its LogLevel is the mask of the core logger.
class CoreSetting final : public ModuleSetting {
 public:
  static constexpr std::string_view kAssetName = "CoreSetting";
};

// A record inside a module's asset, one per service.
class ServiceSetting : public IVerifiable {
 public:
  virtual ~ServiceSetting() = default;
  bool Enable = true;
  int32_t LogLevel = -1;  // all levels
  bool IsValid() const override { return true; }
  virtual void Read(const SettingsReader& reader);
};

// Reads the record at `key` of `reader` into a fresh T; nullptr when the asset has no such object.
template <class T>
std::unique_ptr<T> ReadServiceSetting(const SettingsReader& reader, std::string_view key) {
  auto object = reader.Object(key);
  if (!object) return nullptr;
  auto setting = std::make_unique<T>();
  setting->Read(*object);
  return setting;
}

// Where the built-in settings come from: the asset folder's files, or texts handed in (tests, the driver).
class BuiltInSettings {
 public:
  static BuiltInSettings& Instance();

  // Replaces the asset's text for this run; an empty optional makes the asset missing.
  void Override(std::string name, std::optional<std::string> json);

  template <class T>
  T* Load() {
    auto it = loaded_.find(std::string(T::kAssetName));
    if (it == loaded_.end()) {
      std::shared_ptr<SerializeSetting> made;
      if (auto object = Parse(T::kAssetName)) {
        made = std::make_shared<T>();
        made->Read(SettingsReader(object.get()));
      }
      it = loaded_.emplace(std::string(T::kAssetName), std::move(made)).first;
    }
    return static_cast<T*>(it->second.get());
  }

 private:
  // The asset's JSON object (an nlohmann::ordered_json), or nothing when missing or not an object.
  std::shared_ptr<const void> Parse(std::string_view name);

  std::map<std::string, std::optional<std::string>, std::less<>> overrides_;
  std::map<std::string, std::shared_ptr<SerializeSetting>, std::less<>> loaded_;
};

template <class T>
T* SerializeSetting::LoadSetting() {
  return BuiltInSettings::Instance().Load<T>();
}

}  // namespace services
