// Error clients, load and group results, paid values and the event records' text forms; the fill record of a
// loaded ad.
#include "mediation/results.h"

#include <fmt/format.h>

#include "mediation/fill_records.h"
#include "mediation/networks/ad_objects.h"
#include "mediation/utils.h"

namespace mediation {

// Goes through the virtual getters, so derived clients share the form: code -1 with message "no
// ad" gives "-1:<no ad>".
std::string IAdErrorClient::ToString() const { return fmt::format("{}:<{}>", GetCode(), GetMessage()); }

SimpleErrorClient::SimpleErrorClient(MediationError error) : code_(Number(error)), message_(Name(error)) {}

ErrorPtr MakeError(MediationError error) { return std::make_shared<SimpleErrorClient>(error); }
ErrorPtr MakeError(int32_t code, std::string message) {
  return std::make_shared<SimpleErrorClient>(code, std::move(message));
}

SessionResult SessionResult::WithSuccess(AdPtr ad, RequestParamPtr req) {
  SessionResult r;
  r.success_ = true;
  r.ad_ = std::move(ad);
  r.req_ = std::move(req);
  return r;
}
SessionResult SessionResult::WithFailed(MediationError error, RequestParamPtr req) {
  // Turns the enum value into an error client, so both overloads build the result in one place.
  return WithFailed(MakeError(error), std::move(req));
}
SessionResult SessionResult::WithFailed(ErrorPtr error, RequestParamPtr req) {
  // success_ keeps its default of false and ad_ stays null.
  SessionResult r;
  r.error_ = std::move(error);
  r.req_ = std::move(req);
  return r;
}

GroupResult GroupResult::WithSuccess(AdPtr ad) {
  GroupResult r;
  r.ok_ = true;
  r.ad_ = std::move(ad);
  return r;
}
GroupResult GroupResult::WithFailed(MediationError error) {
  GroupResult r;
  r.error_ = MakeError(error);
  return r;
}

// Prints the raw millionths: 1.5 units of USD appear as "Value: 1500000, CurrencyCode: USD".
std::string AdValue::ToString() const { return fmt::format("Value: {}, CurrencyCode: {}", Value, CurrencyCode); }

std::string AdRevenuePaidInfo::ToString() const {
  // A missing Value prints as empty text, and NetworkId shows -1 until someone sets it.
  return fmt::format(
      "AdInfo => AdStyle: {}, PlatformId: {}, UnitId: {}, AdValue: {}, PlacementName: {}, NetworkId: {}, "
      "NetworkName: {}, NetworkPlacement: {}",
      Name(AdStyle), Name(PlatformId), UnitId, Value ? Value->ToString() : "", PlacementName, NetworkId, NetworkName,
      NetworkPlacement);
}

// Called from BaseRequest::Report after the loaded handlers have run, and only for a non-null ad.
void AdLifecycle::OnAdLoaded(const IMediationAd& ad) {
  const auto& req = ad.ReqParam();
  const auto& unit = ad.AdParam();
  AdFillRecord record;
  // An ad without request or unit parameters is still recorded, with empty texts, the UnKnown
  // style and the CoreFramework platform in their place.
  record.Key = req ? req->RequestKey : "";
  record.AdStyle = req ? req->Style : ADStyle::UnKnown;
  record.PlacementId = req ? req->PlacementId : "";
  record.Platform = unit ? unit->GetPlatform() : Platform::CoreFramework;
  record.UnitId = unit ? unit->SdkUnitId() : "";
  record.Value = ad.GetValue();
  // Taken when the load is reported, not when the request started.
  record.Timestamp = MediationClock::GetTimestamps();
  DataLayer::GetInstance().SaveAdFillRecord(std::move(record));
}

}  // namespace mediation
