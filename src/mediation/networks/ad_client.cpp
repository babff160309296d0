// The ad client base: checks on the caller's thread, effects on the main thread, callback payloads converted, the
// revenue broadcast of full-screen formats.
#include "mediation/networks/ad_client.h"

#include <nlohmann/json.hpp>

#include "base/errors.h"
#include "engine/io/outside_json.h"
#include "mediation/halyard_mediation.h"
#include "mediation/log.h"
#include "mediation/threading.h"
#include "mediation/utils.h"

namespace mediation {

namespace {
// Carries calls down to a network bridge and the network's callbacks back up to the Impl methods
// of a concrete client. Arguments are checked on the calling thread; the effect then goes to the
// main thread, where its exceptions are reported instead of thrown. OnInit must come first,
// because its main-thread step sets the style and platform and builds the bridge the other calls
// need. A failed load, a failed show and a close each end in Destroy, which single clients refuse.
constexpr const char* kUnitIdMessage = "unitId can not be null or empty.";

std::string DoNotSupport(const std::string& what) { return "Do not support " + what; }

// A copy of the callback's error; the Java side sends {"code": ..., "message": ...}.
ErrorPtr ToErrorClient(const MappingPayload& payload) {
  // A null ErrorPtr fails this test and, not being text either, ends at the last return with code
  // -1 and an empty message.
  if (const auto* error = std::get_if<ErrorPtr>(&payload); error && *error)
    return std::make_shared<AdErrorClient>(**error);
  if (const auto* text = std::get_if<std::string>(&payload)) {
    // These defaults stand for whatever a parsed object does not supply. {"code": 3, "message":
    // "no fill"} gives 3 and "no fill"; {"code": "3"} gives -1 and the whole JSON text as the
    // message, because a quoted code is not an integer and there is no message key.
    int32_t code = -1;
    std::string message = *text;
    auto parsed = engine::ParseOutsideJson<nlohmann::json>(*text);
    if (parsed.is_object()) {
      if (auto it = parsed.find("code"); it != parsed.end() && it->is_number_integer()) code = it->get<int32_t>();
      if (auto it = parsed.find("message"); it != parsed.end())
        message = it->is_string() ? it->get<std::string>() : it->is_null() ? "" : it->dump();
    }
    return std::make_shared<AdErrorClient>(SimpleErrorClient(code, message));
  }
  return std::make_shared<AdErrorClient>(SimpleErrorClient(-1, ""));
}
}  // namespace

std::string ClassConstants::RetrieveAndroidCallbackProxyClassName(ADStyle adStyle) {
  switch (adStyle) {
    case ADStyle::Banner: return std::string(BannerCallbackProxyClassName);
    case ADStyle::Interstitial: return std::string(InterstitialCallbackProxyClassName);
    case ADStyle::Reward: return std::string(RewardCallbackProxyClassName);
    default: throw base::NotSupported(DoNotSupport(Name(adStyle)));
  }
}

// --- unit id mappings -----------------------------------------------------------------------------------------

void BaseAdClient::TestModeSingleSdkUnitMapping::OnInstantUpdate(const RequestParameter&, const AdParameter& adParam) {
  // Keyed by requested id, so one client can serve several units; a repeated update for the same
  // id replaces the earlier one.
  _sdkUnitIdMapping[adParam.ReqSdkUnitId] = adParam.SdkUnitId();
}

// OnInstantUpdate must have run for this id first. An unknown id throws, so a requested id is not
// passed on as if it were the configured one.
std::string BaseAdClient::TestModeSingleSdkUnitMapping::MappingSdkUnitId(const std::string& reqSdkUnitId) {
  auto it = _sdkUnitIdMapping.find(reqSdkUnitId);
  if (it == _sdkUnitIdMapping.end())
    throw base::KeyNotFound("The given key '" + reqSdkUnitId + "' was not present in the dictionary.");
  return it->second;
}

void BaseAdClient::TestModeTimesSdkUnitMapping::OnInstantUpdate(const RequestParameter&, const AdParameter& adParam) {
  _sdkUnitId = adParam.SdkUnitId();
}

std::unique_ptr<BaseAdClient::ISdkUnitMapping> BaseAdClient::CreateSdkUnitMapping() {
  if (!HalyardMediation::Instance().TestModeOrNot()) return std::make_unique<ReleaseSdkUnitMapping>();
  if (HalyardMediation::IsSingleAdClient(this)) return std::make_unique<TestModeSingleSdkUnitMapping>();
  return std::make_unique<TestModeTimesSdkUnitMapping>();
}

// The test-mode and client-kind checks run just once, at first use; switching test mode later does
// not change the mapping of a client that already has one.
BaseAdClient::ISdkUnitMapping& BaseAdClient::SdkUnitMapping() {
  if (!_sdkUnitMapping) _sdkUnitMapping = CreateSdkUnitMapping();
  return *_sdkUnitMapping;
}

// --- the main-thread step -------------------------------------------------------------------------------------

void BaseAdClient::OnMain(std::function<void()> effect) {
  // The captured shared_ptr keeps the client alive until a posted effect has run, which is why
  // effects can capture a raw this. The client must therefore be owned by a shared_ptr, or
  // shared_from_this throws std::bad_weak_ptr.
  auto run = [self = shared_from_this(), effect = std::move(effect)] {
    try {
      effect();
    } catch (...) {
      ReportCallbackError(std::current_exception(), "ad client");
    }
  };
  PostToMainThread(std::move(run));
}

void BaseAdClient::OnMainFor(const std::string& unitId, std::function<void()> effect) {
  try {
    Preconditions::CheckNotNullNotEmpty(unitId, kUnitIdMessage);
  } catch (...) {
    ReportCallbackError(std::current_exception(), "ad client");
    return;
  }
  OnMain(std::move(effect));
}

namespace {
IAdClientBridge& Need(const BridgePtr& bridge) {
  if (!bridge) throw base::InvalidOperation("Object reference not set: the ad client has no bridge before OnInit.");
  return *bridge;
}
}  // namespace

// --- calls ------------------------------------------------------------------------------------------------------

void BaseAdClient::OnInit(const ImmutableConf& conf) {
  OnMain([this, conf] { DoInit(conf); });
}

void BaseAdClient::DoInit(const ImmutableConf& conf) {
  if (_initialized) return;
  _initialized = true;
  // Style and platform are stored before the bridge starts, so a callback raised during its OnInit
  // already sees them.
  adStyle_ = conf.AdStyle;
  platform_ = conf.Platform;
  auto bridge = CreateBridge(conf);
  // Stored before the bridge's own OnInit, so that calls arriving during that step find it.
  _adClientBridge = bridge;
  if (bridge) bridge->OnInit(conf);
}

// Bridges get only a weak pointer: the client owns the bridge, so a strong one back would form a
// cycle and neither would be freed.
BridgePtr BaseAdClient::CreateBridge(const ImmutableConf& conf) {
  if (HalyardMediation::UseSimulatedAd()) {
    switch (conf.AdStyle) {
      case ADStyle::Banner: return NewEditorBannerAdClientBridge(weak_from_this());
      case ADStyle::Interstitial:
      case ADStyle::Reward: return NewEditorFullScreenAdClientBridge(weak_from_this());
      default: throw base::NotSupported(DoNotSupport(Name(conf.AdStyle)));
    }
  }
  const auto className = PlatformExtension::GetAdClientClassName(conf.Platform, conf.AdStyle);
  return NewAndroidAdClientBridge(className.value_or(""),
                                  ClassConstants::RetrieveAndroidCallbackProxyClassName(conf.AdStyle),
                                  std::weak_ptr<IAdMappingCallback>(weak_from_this()));
}

void BaseAdClient::LoadAd(const std::string& unitId, const ADSize& adSize, ADPosition position) {
  try {
    Preconditions::CheckNotNullNotEmpty(unitId, kUnitIdMessage);
    // Until OnInit has run on the main thread the style is still UnKnown and this overload
    // refuses. A background caller must let that step finish before loading a banner.
    if (AdStyle() != ADStyle::Banner) throw base::NotSupported(DoNotSupport(Name(AdStyle())));
  } catch (...) {
    ReportCallbackError(std::current_exception(), "ad client");
    return;
  }
  OnMain([this, unitId, adSize, position] { Need(_adClientBridge).LoadAd(unitId, adSize, position); });
}

void BaseAdClient::LoadAd(const std::string& unitId) {
  try {
    Preconditions::CheckNotNullNotEmpty(unitId, kUnitIdMessage);
    // Only banners are refused, so a client not yet initialised passes this check and fails later,
    // in Need.
    if (AdStyle() == ADStyle::Banner) throw base::NotSupported(DoNotSupport(Name(ADStyle::Banner)));
  } catch (...) {
    ReportCallbackError(std::current_exception(), "ad client");
    return;
  }
  OnMain([this, unitId] { Need(_adClientBridge).LoadAd(unitId); });
}

void BaseAdClient::SetExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) {
  try {
    Preconditions::CheckNotNullNotEmpty(unitId, kUnitIdMessage);
    Preconditions::CheckNotNullNotEmpty(key, "key can not be null or empty.");
  } catch (...) {
    ReportCallbackError(std::current_exception(), "ad client");
    return;
  }
  OnMain([this, unitId, key, value] { Need(_adClientBridge).SetExtraParameter(unitId, key, value); });
}

// The answer is needed at once, so nothing is posted: a failed check, or a call before OnInit,
// throws to the caller.
bool BaseAdClient::IsReady(const std::string& unitId) {
  Preconditions::CheckNotNullNotEmpty(unitId, kUnitIdMessage);
  CheckMainThread();
  if (AdStyle() == ADStyle::Banner) throw base::NotSupported("Banner not support isReady");
  return Need(_adClientBridge).IsReady(unitId);
}

void BaseAdClient::Show(const std::string& unitId) {
  OnMainFor(unitId, [this, unitId] { Need(_adClientBridge).Show(unitId); });
}

void BaseAdClient::Hide(const std::string& unitId) {
  OnMainFor(unitId, [this, unitId] { Need(_adClientBridge).Hide(unitId); });
}

void BaseAdClient::Destroy(const std::string& unitId) {
  try {
    Preconditions::CheckNotNullNotEmpty(unitId, kUnitIdMessage);
  } catch (...) {
    ReportCallbackError(std::current_exception(), "ad client");
    return;
  }
  // Checked before posting, so the Destroy calls that end the failure and close callbacks do
  // nothing on a single client.
  if (!CanDestroyAd()) return;
  OnMain([this, unitId] { Need(_adClientBridge).Destroy(unitId); });
}

bool BaseAdClient::CanDestroyAd() {
  if (!HalyardMediation::IsSingleAdClient(this)) return true;
  if (HalyardMediation::DebugModeOn()) L::W("SingleAdClient can not be destroy.");
  return false;
}

std::shared_ptr<IPluginAd> BaseAdClient::ToPluginAd(const std::string& unitId, const MappingPayload& mediationAd) {
  if (HalyardMediation::UseSimulatedAd()) {
    // A simulated payload must hold a ready plugin ad; text, an error or an empty payload gives
    // null.
    const auto* ready = std::get_if<std::shared_ptr<IPluginAd>>(&mediationAd);
    return ready ? *ready : nullptr;
  }
  return ToPluginAdImpl(unitId, mediationAd);
}

std::shared_ptr<IPluginAd> BaseAdClient::ToPluginAdImpl(const std::string&, const MappingPayload&) {
  return EmptyPluginAd::Instance();
}

// --- callbacks --------------------------------------------------------------------------------------------------

void BaseAdClient::OnAdBiddingSuccess(const std::string& unitId, const MappingPayload& mediationAd) {
  // The id and payload are captured by value because the caller's references may be gone by the
  // time a posted effect runs.
  OnMainFor(unitId, [this, unitId, mediationAd] { OnAdBiddingSuccessImpl(unitId, ToPluginAd(unitId, mediationAd)); });
}

void BaseAdClient::OnAdBiddingFailure(const std::string& unitId, const MappingPayload& errorClient) {
  OnMainFor(unitId, [this, unitId, errorClient] { OnAdBiddingFailureImpl(unitId, ToErrorClient(errorClient)); });
}

void BaseAdClient::OnAdLoaded(const std::string& unitId, const MappingPayload& mediationAd) {
  OnMainFor(unitId, [this, unitId, mediationAd] { OnAdLoadedImpl(unitId, ToPluginAd(unitId, mediationAd)); });
}

void BaseAdClient::OnAdFailedToLoad(const std::string& unitId, const MappingPayload& errorClient) {
  OnMainFor(unitId, [this, unitId, errorClient] {
    // The Impl hears the error before the unit is destroyed, in the same main-thread step. If the
    // Impl throws, Destroy is skipped.
    OnAdFailedToLoadImpl(unitId, ToErrorClient(errorClient));
    Destroy(unitId);
  });
}

void BaseAdClient::OnAdFailedToShow(const std::string& unitId, const MappingPayload& errorClient) {
  OnMainFor(unitId, [this, unitId, errorClient] {
    OnAdFailedToShowImpl(unitId, ToErrorClient(errorClient));
    Destroy(unitId);
  });
}

void BaseAdClient::OnAdImpression(const std::string& unitId) {
  OnMainFor(unitId, [this, unitId] { OnAdImpressionImpl(unitId); });
}

void BaseAdClient::OnAdPaid(const std::string& unitId, int64_t valueInMicros, const std::string& currencyCode,
                            const std::optional<std::string>& jsonExtraParams) {
  // Meta Audience Network's paid callback is not counted.
  if (Platform() == Platform::Facebook) return;
  OnMainFor(unitId, [this, unitId, valueInMicros, currencyCode, jsonExtraParams] {
    auto value = std::make_shared<AdValue>();
    value->Value = valueInMicros;
    value->CurrencyCode = currencyCode;
    ExtraParamsPtr extra;
    // Missing and empty JSON both leave extra null, so whoever receives the payment must accept
    // null.
    if (jsonExtraParams && !jsonExtraParams->empty()) extra = std::make_shared<ExtraParams>(*jsonExtraParams);
    OnAdPaidImpl(unitId, value, extra);
    // The Impl gets the id the callback named, the broadcast the mapped one. For a single client
    // in test mode an unmapped id throws here, after the Impl has run, so just the broadcast is
    // missing. Banner revenue is not broadcast from this method.
    if (AdStyle() != ADStyle::Banner)
      HalyardMediation::OnAdPaidEvent(MappingSdkUnitId(unitId), AdStyle(), Platform(), value, extra);
  });
}

void BaseAdClient::OnAdClicked(const std::string& unitId) {
  OnMainFor(unitId, [this, unitId] { OnAdClickedImpl(unitId); });
}

void BaseAdClient::OnUserEarnedReward(const std::string& unitId) {
  // The callback carries no amount, so the reward handed on is Reward::KReward() whatever the
  // unit.
  OnMainFor(unitId, [this, unitId] { OnUserEarnedRewardImpl(unitId, Reward::KReward()); });
}

void BaseAdClient::OnAdClosed(const std::string& unitId) {
  OnMainFor(unitId, [this, unitId] {
    OnAdClosedImpl(unitId);
    Destroy(unitId);
  });
}

void BaseAdClient::OnBannerDetailOpened(const std::string& unitId) {
  OnMainFor(unitId, [this, unitId] { OnBannerDetailOpenedImpl(unitId); });
}

void BaseAdClient::OnBannerDetailClosed(const std::string& unitId) {
  OnMainFor(unitId, [this, unitId] { OnBannerDetailClosedImpl(unitId); });
}

// --- the two format families ------------------------------------------------------------------------------------

void BaseBannerClient::OnAdFailedToShowImpl(const std::string&, ErrorPtr) { throw base::NotSupported(""); }
// Reached from inside OnMain, so the exception ends as a report and does not travel back to the
// bridge that raised the callback. The same holds for the other refusals below.
void BaseBannerClient::OnUserEarnedRewardImpl(const std::string&, std::shared_ptr<const Reward>) {
  throw base::NotSupported("");
}
void BaseBannerClient::OnAdClosedImpl(const std::string&) { throw base::NotSupported(""); }
void BaseFullscreenClient::OnBannerDetailOpenedImpl(const std::string&) { throw base::NotSupported(""); }
void BaseFullscreenClient::OnBannerDetailClosedImpl(const std::string&) { throw base::NotSupported(""); }

}  // namespace mediation
