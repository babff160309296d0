// The configuration list's records: their operations, text forms and the shared JSON form (read leniently: a
// missing key or a value of another type keeps the default, unknown keys are ignored).
#include "mediation/config.h"

#include <fmt/format.h>

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/io/outside_json.h"
#include "mediation/debugger.h"

namespace mediation {

using nlohmann::json;

namespace {

// Turns the configuration list into records and back into JSON, and gives the records their small
// operations. ParseResponse hands nested objects down through ReadData, ReadController and
// ReadMedium, and a leaf Read overload assigns a field just when its key holds the expected type.
// ToJson goes the opposite way through WriteData and WriteExtras with the same keys, so a key
// renamed on one side must be renamed on the other. The functions share no state of their own,
// though some methods ask AdMonitorHelper whether the monitor mode is on.
void Read(const json& j, const char* key, std::string& out) {
  if (auto it = j.find(key); it != j.end() && it->is_string()) out = it->get<std::string>();
}
// Takes integer literals only: 30 is read, while 30.0, "30" and true leave the default in place.
void Read(const json& j, const char* key, int32_t& out) {
  if (auto it = j.find(key); it != j.end() && it->is_number_integer()) out = it->get<int32_t>();
}
void Read(const json& j, const char* key, float& out) {
  if (auto it = j.find(key); it != j.end() && it->is_number()) out = it->get<float>();
}
void Read(const json& j, const char* key, bool& out) {
  if (auto it = j.find(key); it != j.end() && it->is_boolean()) out = it->get<bool>();
}
// The list is replaced once the key holds an array, so an empty array empties it, while a missing
// or mistyped value leaves it as it was.
template <class T, class F>
void ReadArray(const json& j, const char* key, std::vector<T>& out, F readItem) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) return;
  out.clear();
  for (const auto& item : *it) {
    T value{};
    // An item that is not an object still takes a slot, as a default value, so the items after it
    // keep their positions.
    if (item.is_object()) readItem(item, value);
    out.push_back(std::move(value));
  }
}

void ReadExtras(const json& j, MediumExtras& e) {
  Read(j, "ecpm", e.ecpm);
  Read(j, "biddingLoadTime", e.biddingLoadTime);
  Read(j, "biddingMonitorSuccess", e.biddingMonitorSuccess);
  Read(j, "loadTime", e.loadTime);
  Read(j, "monitorSuccess", e.monitorSuccess);
  Read(j, "returnECpm", e.returnECpm);
  Read(j, "showSuccess", e.showSuccess);
}
void ReadMedium(const json& j, PlatformMedium& m) {
  Read(j, "platform_id", m.platform_id);
  Read(j, "placement_app_id", m.placement_app_id);
  Read(j, "placement_id", m.placement_id);
  if (auto it = j.find("extra_data"); it != j.end() && it->is_object()) ReadExtras(*it, m.extra_data);
}
void ReadController(const json& j, MediationController& c) {
  Read(j, "app_placement_id", c.app_placement_id);
  Read(j, "concurrent", c.concurrent);
  Read(j, "timeout", c.timeout);
  ReadArray(j, "ad", c.ad, ReadMedium);
  Read(j, "conf_id", c.conf_id);
  Read(j, "ad_style", c.ad_style);
}
void ReadGlobal(const json& j, AdsGlobalConfig& g) {
  ReadArray(j, "cs_id_value", g.cs_id_value, [](const json& item, CsIdValue& v) {
    Read(item, "id", v.id);
    Read(item, "value", v.value);
  });
  ReadArray(j, "applovin_2_aps_mapping", g.applovin_2_aps_mapping, [](const json& item, ApsUnitIdForApplovin& v) {
    Read(item, "unit_id", v.unit_id);
    Read(item, "aps_unit_id", v.aps_unit_id);
  });
  Read(j, "adx_switch", g.adx_switch);
}
void ReadData(const json& j, ResponseData& d) {
  Read(j, "app_id", d.app_id);
  ReadArray(j, "controller", d.controller, ReadController);
  if (auto it = j.find("config_global"); it != j.end() && it->is_object()) ReadGlobal(*it, d.config_global);
  Read(j, "ip_country", d.ip_country);
}

json WriteExtras(const MediumExtras& e) {
  // A braced list made up of pairs led by a string becomes a JSON object. Floats are held as
  // doubles: 0.1f is dumped as 0.10000000149011612 and reads back as the same float.
  return json{{"ecpm", e.ecpm},
              {"biddingLoadTime", e.biddingLoadTime},
              {"biddingMonitorSuccess", e.biddingMonitorSuccess},
              {"loadTime", e.loadTime},
              {"monitorSuccess", e.monitorSuccess},
              {"returnECpm", e.returnECpm},
              {"showSuccess", e.showSuccess}};
}
json WriteData(const ResponseData& d) {
  // Started as an array, not as the default null, so a list without items is written as [].
  json controllers = json::array();
  for (const auto& c : d.controller) {
    json units = json::array();
    // Index is left out: it is the position in this list, so the written order carries it.
    for (const auto& m : c.ad)
      units.push_back({{"platform_id", m.platform_id},
                       {"placement_app_id", m.placement_app_id},
                       {"placement_id", m.placement_id},
                       {"extra_data", WriteExtras(m.extra_data)}});
    controllers.push_back({{"app_placement_id", c.app_placement_id},
                           {"concurrent", c.concurrent},
                           {"timeout", c.timeout},
                           {"ad", units},
                           {"conf_id", c.conf_id},
                           {"ad_style", c.ad_style}});
  }
  json values = json::array();
  for (const auto& v : d.config_global.cs_id_value) values.push_back({{"id", v.id}, {"value", v.value}});
  json mapping = json::array();
  for (const auto& v : d.config_global.applovin_2_aps_mapping)
    mapping.push_back({{"unit_id", v.unit_id}, {"aps_unit_id", v.aps_unit_id}});
  return json{
      {"app_id", d.app_id},
      {"controller", controllers},
      {"config_global",
       {{"cs_id_value", values}, {"applovin_2_aps_mapping", mapping}, {"adx_switch", d.config_global.adx_switch}}},
      {"ip_country", d.ip_country}};
}

}  // namespace

std::string MediumExtras::ToString() const {
  if (!AdMonitorHelper::IsMonitorAdOn()) return fmt::format("ecpm: {}", ecpm);
  return fmt::format(
      "ecpm: {}, biddingLoadTime: {}, biddingMonitorSuccess: {}, loadTime: {}, monitorSuccess: {}, returnECpm: {}, "
      "showSuccess: {}",
      ecpm, biddingLoadTime, biddingMonitorSuccess ? "True" : "False", loadTime, monitorSuccess ? "True" : "False",
      returnECpm, showSuccess ? "True" : "False");
}

// With 2.5 here and 1.0 in `other` the result is -1, which puts this unit first.
int PlatformMedium::CompareTo(const PlatformMedium& other) const {
  if (other.extra_data.ecpm < extra_data.ecpm) return -1;
  if (other.extra_data.ecpm > extra_data.ecpm) return 1;
  return 0;
}

// The copy keeps the placement ids and the eCPM; just the platform, the index and, in monitor
// mode, the success flag change.
PlatformMedium PlatformMedium::Clone2Adx() const {
  PlatformMedium copy = *this;
  copy.platform_id = Number(Platform::Adx);
  copy.Index = 0;
  if (AdMonitorHelper::IsMonitorAdOn()) copy.extra_data.monitorSuccess = false;
  return copy;
}

std::string PlatformMedium::ToString() const {
  return fmt::format("platform_id: {}, placement_app_id: {}, placement_id: {}, extra_data: {}", platform_id,
                     placement_app_id, placement_id, extra_data.ToString());
}

// The text is compared whole, so an empty one, "02" or " 2" gives UnKnown.
ADStyle MediationController::AdStyle() const {
  if (ad_style == "2") return ADStyle::Banner;
  if (ad_style == "1") return ADStyle::Interstitial;
  if (ad_style == "3") return ADStyle::Reward;
  return ADStyle::UnKnown;
}

MediationController MediationController::OverrideMediums(std::vector<PlatformMedium> mediums) const {
  MediationController copy = *this;
  copy.ad = std::move(mediums);
  return copy;
}

std::string MediationController::ToString() const {
  std::string units = "[";
  for (size_t i = 0; i < ad.size(); ++i) units += (i ? ", " : "") + ad[i].ToString();
  units += "]";
  return fmt::format("timeout: {}, PlacementId: {}, Mediums: {}, Concurrent: {}, ConfId: {}, AdStyle: {}", timeout,
                     app_placement_id, units, Name(Concurrent()), conf_id, Name(AdStyle()));
}

// The whole text must be one number: " 1.5" gives 1.5, while "1.5 ", "+1.5", "1,5" and an empty
// text give -1. The text "-1" gives the same result as a failure.
double CsIdValue::Value() const {
  double parsed = 0;
  const char* begin = value.data();
  const char* end = begin + value.size();
  while (begin < end && *begin == ' ') ++begin;
  // from_chars skips no white space itself, hence the loop above, and ignores the locale, so the
  // decimal sign is a point everywhere.
  auto [ptr, ec] = std::from_chars(begin, end, parsed);
  if (ec != std::errc() || ptr == begin || ptr != end) return -1;
  return parsed;
}

AdxSwitch AdsGlobalConfig::GetAdxSwitch() const {
  if (adx_switch == "on") return AdxSwitch::ON;
  if (adx_switch == "off") return AdxSwitch::OFF;
  return AdxSwitch::NONE;
}

void AdsGlobalConfig::SetAdxSwitch(AdxSwitch value) {
  adx_switch = value == AdxSwitch::ON ? "ON" : value == AdxSwitch::OFF ? "OFF" : "NONE";
}

std::optional<Response> ParseResponse(std::string_view text, std::string* error) {
  // Blank text is no error: `error` stays untouched, so a caller must pass it in empty to tell the
  // cases apart.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::nullopt;
  json j = engine::ParseOutsideJson<json>(text);
  if (j.is_discarded()) {
    if (error) *error = "the text is not JSON";
    return std::nullopt;
  }
  // Valid JSON of another shape, such as [] or 5, also yields nothing without setting `error`.
  if (!j.is_object()) return std::nullopt;
  Response r;
  Read(j, "status", r.status);
  Read(j, "errno", r.errno_);
  if (auto it = j.find("data"); it != j.end() && it->is_object()) {
    // An empty object still makes `data` present with default fields; null or a missing key leaves
    // it absent, and the server refresh treats the two differently.
    r.data.emplace();
    ReadData(*it, *r.data);
  }
  return r;
}

// Absent data is written as an explicit null, which ParseResponse reads as absent again. Strings
// must be valid UTF-8, since dump throws on other bytes.
std::string ToJson(const Response& response) {
  json j{{"status", response.status}, {"errno", response.errno_}};
  j["data"] = response.data ? WriteData(*response.data) : json(nullptr);
  return j.dump();
}

}  // namespace mediation
