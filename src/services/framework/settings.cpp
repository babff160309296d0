// Settings assets: reading their JSON objects and loading the built-in files once a run.
#include "services/framework/settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/env.h"

namespace services {

using Json = nlohmann::ordered_json;

namespace {
// Lays the values of a JSON settings asset over a class's defaults. BuiltInSettings::Parse takes
// the text from an override or else from the asset folder, and Load hands the parsed object to the
// setting's virtual Read. A SettingsReader holds a bare pointer into that document, so it and the
// readers made from it are valid only while the pointer returned by Parse is kept.
const Json* Member(const void* json, std::string_view key) {
  const auto& object = *static_cast<const Json*>(json);
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}
}  // namespace

void SettingsReader::Read(std::string_view key, bool& out) const {
  if (const Json* v = Member(json_, key); v && v->is_boolean()) out = v->get<bool>();
}
void SettingsReader::Read(std::string_view key, int32_t& out) const {
  // A number written as 2 is taken, but 2.0 parses as a floating-point value and leaves the
  // default standing.
  if (const Json* v = Member(json_, key); v && v->is_number_integer()) out = v->get<int32_t>();
}
void SettingsReader::Read(std::string_view key, int64_t& out) const {
  if (const Json* v = Member(json_, key); v && v->is_number_integer()) out = v->get<int64_t>();
}
void SettingsReader::Read(std::string_view key, float& out) const {
  if (const Json* v = Member(json_, key); v && v->is_number()) out = v->get<float>();
}
void SettingsReader::Read(std::string_view key, double& out) const {
  if (const Json* v = Member(json_, key); v && v->is_number()) out = v->get<double>();
}
void SettingsReader::Read(std::string_view key, std::string& out) const {
  if (const Json* v = Member(json_, key); v && v->is_string()) out = v->get<std::string>();
}

// A key holding JSON null counts as present, although every Read passes over it.
bool SettingsReader::Has(std::string_view key) const { return Member(json_, key) != nullptr; }

std::optional<SettingsReader> SettingsReader::Object(std::string_view key) const {
  const Json* v = Member(json_, key);
  if (!v || !v->is_object()) return std::nullopt;
  return SettingsReader(v);
}

std::vector<SettingsReader> SettingsReader::Array(std::string_view key) const {
  std::vector<SettingsReader> out;
  const Json* v = Member(json_, key);
  if (!v || !v->is_array()) return out;
  // Items that are not objects are dropped, so positions can shift: an object, a 3 and an object
  // give two readers.
  for (const Json& item : *v)
    if (item.is_object()) out.emplace_back(&item);
  return out;
}

void SerializeSetting::Read(const SettingsReader& reader) {
  reader.Read("Enable", Enable);
  reader.Read("LogLevel", LogLevel);
}

void ModuleSetting::Read(const SettingsReader& reader) {
  SerializeSetting::Read(reader);
  reader.Read("AutoInit", AutoInit);
  reader.Read("Debug", Debug);
}

void ServiceSetting::Read(const SettingsReader& reader) {
  reader.Read("Enable", Enable);
  reader.Read("LogLevel", LogLevel);
}

BuiltInSettings& BuiltInSettings::Instance() {
  static engine::RunLocal<BuiltInSettings> instance;
  return *instance;
}

void BuiltInSettings::Override(std::string name, std::optional<std::string> json) {
  // Forces the next Load to parse the new text. The cached object is destroyed with its entry, so
  // pointers from an earlier Load end here; it also has to come before the move of `name`.
  loaded_.erase(name);
  overrides_[std::move(name)] = std::move(json);
}

std::shared_ptr<const void> BuiltInSettings::Parse(std::string_view name) {
  std::optional<std::string> text;
  if (auto it = overrides_.find(name); it != overrides_.end()) {
    // An override holding an empty optional still lands here, so the file is not consulted and the
    // asset counts as missing.
    text = it->second;
  } else {
    auto& app = engine::Application::Current();
    const auto path = app.Options().assetDir / "settings" / "framework" / (std::string(name) + ".json");
    text = app.Environment().Read(path);
  }
  if (!text) return nullptr;
  // With exceptions switched off, malformed text gives a discarded value, which is not an object
  // and so ends in the warning below.
  auto json = std::make_shared<Json>(Json::parse(*text, nullptr, false));
  if (!json->is_object()) {
    engine::LogWarning("framework", "Settings/{} is not a settings object", name);
    return nullptr;
  }
  return json;
}

}  // namespace services
