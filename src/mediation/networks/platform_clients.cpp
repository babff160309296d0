// The five networks' platform clients: initialisation through the Java initialisers, the Java ad client class of
// each format, the ad clients each network makes, and test unit ids.
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "device/java_bridge.h"
#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "mediation/halyard_mediation.h"
#include "mediation/log.h"
#include "mediation/networks/ad_client.h"
#include "mediation/networks/ad_objects.h"
#include "mediation/networks/clients.h"
#include "mediation/networks/platform_client.h"
#include "mediation/platform_settings.h"

namespace mediation {

// --- initialisation ------------------------------------------------------------------------------------------------

JavaInitializeCallback::JavaInitializeCallback(Platform platform, std::function<void(bool)> callback)
    : device::JavaProxy(std::string(InterfaceName)), _platform(platform), _callback(std::move(callback)) {}

// Answers each Java call with an empty value, since the interface expects no result; only
// "OnInitialized" has an effect.
device::JavaValue JavaInitializeCallback::Invoke(std::string_view method, const device::JavaArgs& args) {
  if (method != "OnInitialized") return {};
  const bool succeed = device::Arg<bool>(args, 0);
  L::I(fmt::format("平台{}初始化回调完成，结果为：{}", Name(_platform), succeed ? "True" : "False"));
  // Calling an empty std::function would throw std::bad_function_call, so the test lets a caller
  // pass none. The callback is not cleared, so a repeated answer from Java reaches it again.
  if (_callback) _callback(succeed);
  return {};
}

AbsPlatformClient::AbsPlatformClient(Platform platform) : platform_(platform) {}

// Networks override InitializeImpl rather than this method, so the log line comes before any Java
// work, even when that work throws. The callback is moved on and cannot be used here afterwards.
void AbsPlatformClient::Initialize(const PlatformInfo& platformInfo, std::function<void(bool)> callback) {
  L::I(fmt::format("调用平台{}的初始化方法", Name(platform_)));
  InitializeImpl(platformInfo, std::move(callback));
}

std::string AbsPlatformClient::AppKey(const PlatformInfo& platformInfo) const {
  // The key is looked up again at each call. One that is present but empty counts as absent: a
  // found "" with a configured Android key "abc" gives "abc".
  if (auto key = HalyardMediation::Instance().MediationApi().FindAppKeyForPlatform(platform_); key && !key->empty())
    return *key;
  return platformInfo.metaKeys.android;
}

void AbsPlatformClient::InitializeThroughJava(std::string_view initializerClass, const std::string& appKey,
                                              std::function<void(bool)> callback) {
  // The callback now belongs to the proxy. When the Java call throws, this function does not call
  // it; the caller learns of the failure through the exception alone.
  auto proxy = std::make_shared<JavaInitializeCallback>(platform_, std::move(callback));
  std::exception_ptr error;
  {
    // The inner scope ends the initialiser's handle before the proxy is reset, whether or not the
    // call threw.
    std::shared_ptr<device::JavaObject> initializer;
    try {
      initializer = device::JavaBridge::Instance().New(initializerClass);
      // The proxy goes out as a pointer to its base type, which shares ownership with the local
      // one, so resetting the local pointer later only gives up this function's share.
      initializer->Call("Initialize", appKey, std::shared_ptr<device::JavaProxy>(proxy));
    } catch (...) {
      // Holding the exception instead of letting it fly keeps its type and lets the two handles go
      // first.
      error = std::current_exception();
    }
  }
  // The handles go; the Java side keeps the callback until it has answered.
  proxy.reset();
  if (error) std::rethrow_exception(error);
}

// --- the networks' ad clients --------------------------------------------------------------------------------------

namespace {

// The Java side's ad record as a revenue plugin ad; a simulated bridge's ready plugin ad as it is.
std::shared_ptr<RevenuePluginAd> RecordToPluginAd(const MappingPayload& mediationAd) {
  // A text record gives a new object for each call, so two callbacks for the same ad do not share
  // one pointer unless MaxSinglePluginProcessor joins them.
  if (const auto* text = std::get_if<std::string>(&mediationAd)) return std::make_shared<RevenuePluginAd>(*text);
  // A ready ad is taken only when it is a RevenuePluginAd, and a new RevenuePluginAd is built from
  // it. A null pointer or another kind of ad fails the cast and falls through.
  if (const auto* ad = std::get_if<std::shared_ptr<IPluginAd>>(&mediationAd))
    if (auto revenue = std::dynamic_pointer_cast<RevenuePluginAd>(*ad))
      return std::make_shared<RevenuePluginAd>(revenue);
  // Null means "not convertible", and each caller has its own fallback for it: the base class's
  // conversion, or the empty ad.
  return nullptr;
}

// Draws from the current application's generator, the same sequence that NewShortGuid uses, so an
// extra draw here shifts the ids drawn later.
double DrawRandomValue() { return engine::Application::Current().Rng().Range(1, 100); }

// The base is a template parameter, so one conversion serves banner and full-screen clients alike.
// Payloads that RecordToPluginAd cannot convert still get the base's own treatment.
template <class Base>
class RevenueClient : public Base {
 protected:
  std::shared_ptr<IPluginAd> ToPluginAdImpl(const std::string& unitId, const MappingPayload& mediationAd) override {
    if (auto ad = RecordToPluginAd(mediationAd)) return ad;
    return Base::ToPluginAdImpl(unitId, mediationAd);
  }
};

// A per-load client whose plugin ads carry one number drawn at its construction (their value in test mode).
template <class Base>
class RandomValueClient : public Base {
 public:
  // One draw a client: all ads converted by this object carry the same number, while a second
  // client makes its own draw.
  RandomValueClient() : _randomValue(DrawRandomValue()) {}
  double RandomValue() const { return _randomValue; }

 protected:
  std::shared_ptr<IPluginAd> ToPluginAdImpl(const std::string& unitId, const MappingPayload& mediationAd) override {
    auto ad = RecordToPluginAd(mediationAd);
    if (!ad) return Base::ToPluginAdImpl(unitId, mediationAd);
    // The number is set before the ad is handed out, so whoever receives it already sees the
    // value. Ads that come from the base's fallback do not get it.
    ad->SetRandomValue(_randomValue);
    return ad;
  }

 private:
  double _randomValue;
};

}  // namespace

// Keeps one object a unit. If unit "u1" first brings ad A and then ad B, the second call returns
// A's object holding B's data, so code that kept the first pointer sees the new ad too.
std::shared_ptr<IPluginAd> MaxSinglePluginProcessor::Process(const std::string& unitId,
                                                             const MappingPayload& mediationAd) {
  auto incoming = RecordToPluginAd(mediationAd);
  // This comes before the lookup, so a payload that cannot be converted leaves the kept ad as it
  // was.
  if (!incoming) return nullptr;
  auto it = _dictionary.find(unitId);
  if (it == _dictionary.end()) {
    _dictionary.emplace(unitId, incoming);
    return incoming;
  }
  auto& kept = it->second;
  // An ad with the same id leaves the kept object alone and the incoming one is dropped; other
  // differences under an unchanged id are therefore not taken over.
  if (kept->GetId() != incoming->GetId()) kept->OverrideData(*incoming);
  return kept;
}

class MaxBannerClient final : public RevenueClient<SingleBannerClient> {};
class MaxInterstitialClient final : public RevenueClient<TimesFullScreenClient> {};
// Overrides ToPluginAdImpl2, unlike the clients built on the templates above. The processor is a
// member, so its kept ads live as long as this client, and a second reward client would start with
// none.
class MaxRewardClient final : public SingleFullScreenClient {
 protected:
  std::shared_ptr<IPluginAd> ToPluginAdImpl2(const std::string& unitId, const MappingPayload& mediationAd) override {
    if (auto ad = _maxSinglePluginProcessor.Process(unitId, mediationAd)) return ad;
    // Callers get the EmptyPluginAd instance here instead of null.
    return EmptyPluginAd::Instance();
  }

 private:
  MaxSinglePluginProcessor _maxSinglePluginProcessor;
};
// These six classes add no behaviour. What differs is the base: banners build on
// TimesBannerClient, interstitials and rewards on TimesFullScreenClient.
class FacebookBannerClientAndroid final : public RandomValueClient<TimesBannerClient> {};
class FacebookInterstitialClientAndroid final : public RandomValueClient<TimesFullScreenClient> {};
class FacebookRewardClientAndroid final : public RandomValueClient<TimesFullScreenClient> {};
class AdxBannerClientAndroid final : public RandomValueClient<TimesBannerClient> {};
class AdxInterstitialClientAndroid final : public RandomValueClient<TimesFullScreenClient> {};
class AdxRewardClientAndroid final : public RandomValueClient<TimesFullScreenClient> {};

// --- the five platform clients -------------------------------------------------------------------------------------

namespace {

// Builds the Java class name from its parts: Banner with "max" and "Max" gives
// "com.gunwale.ads.plugins.max.MaxBannerClientImpl". The Java classes must keep to this pattern.
// Styles other than the three have no class and give nullopt.
std::optional<std::string> ClassName(ADStyle style, std::string_view package, std::string_view prefix) {
  std::string_view suffix;
  switch (style) {
    case ADStyle::Banner: suffix = "BannerClientImpl"; break;
    case ADStyle::Interstitial: suffix = "InterstitialClientImpl"; break;
    case ADStyle::Reward: suffix = "RewardClientImpl"; break;
    default: return std::nullopt;
  }
  return fmt::format("com.gunwale.ads.plugins.{}.{}{}", package, prefix, suffix);
}

// The first 16 hexadecimal digits of a fresh random GUID (version 4).
std::string NewShortGuid() {
  auto& rng = engine::Application::Current().Rng();
  uint64_t high = rng.NextU64();
  // Clears bits 12 to 15 and puts a 4 there: 0x0123456789abcdef becomes 0x0123456789ab4def. The
  // other 60 bits stay random.
  high = (high & ~uint64_t(0xF000)) | uint64_t(0x4000);  // the version digit
  // The zero padding keeps the length at 16 even when the leading digits are zero: 0x4001 gives
  // "0000000000004001".
  return fmt::format("{:016x}", high);
}

// Banner and MRec are two objects of one class, so neither touches the other's state. All three
// clients are made together with the struct, not on first request.
struct ApplovinShared {
  std::shared_ptr<MaxBannerClient> banner = std::make_shared<MaxBannerClient>();
  std::shared_ptr<MaxBannerClient> mrec = std::make_shared<MaxBannerClient>();
  std::shared_ptr<MaxRewardClient> reward = std::make_shared<MaxRewardClient>();
  std::map<std::string, std::string> testUnitIdMapping;
};
// Held outside ApplovinClient, so several ApplovinClient objects in one run hand out the same
// clients and the same test ids.
engine::RunLocal<ApplovinShared> applovin;

// Being noreturn, it can end a switch's default branch without a return value after it.
[[noreturn]] void StyleOutOfRange(ADStyle style) {
  throw std::out_of_range("adStyle: " + Name(style) + " is out of the range of the formats");
}

class ApplovinClient final : public AbsPlatformClient {
 public:
  ApplovinClient() : AbsPlatformClient(Platform::Applovin) {}
  void InitializeImpl(const PlatformInfo& info, std::function<void(bool)> callback) override {
    InitializeThroughJava("com.gunwale.ads.plugins.max.MaxInitializer", AppKey(info), std::move(callback));
  }
  std::optional<std::string> RetrieveAdClientClassName(ADStyle style) override {
    return ClassName(style, "max", "Max");
  }
  ClientPtr CreateBannerClient() override { return applovin->banner; }
  ClientPtr CreateMRecClient() override { return applovin->mrec; }
  // The interstitial is the exception among the AppLovin formats: each call makes a new client,
  // where banner, MRec and reward return the shared one.
  ClientPtr CreateInterstitialClient() override { return std::make_shared<MaxInterstitialClient>(); }
  ClientPtr CreateRewardClient() override { return applovin->reward; }
  // The first request for a style and unit draws an id and later ones return it again. The style
  // is part of the key, so one unit id used for two styles gets two test ids.
  std::optional<std::string> GetTestUnitId(ADStyle style, const std::string& unitId) override {
    auto& mapping = applovin->testUnitIdMapping;
    const std::string key = Name(style) + "_" + unitId;
    auto it = mapping.find(key);
    if (it == mapping.end()) it = mapping.emplace(key, NewShortGuid()).first;
    return it->second;
  }
};

// Reads no app key from the platform info, and its test ids depend on the style alone, whatever
// unit id is passed. MRec is not overridden, so the base makes it through CreateBannerClient, as a
// new banner client.
class GoogleAdsClient final : public AbsPlatformClient {
 public:
  static constexpr std::string_view TestUnitBannerID = "ca-app-pub-3940256099942544/6300978111";
  static constexpr std::string_view TestUnitInterstitialID = "ca-app-pub-3940256099942544/1033173712";
  static constexpr std::string_view TestUnitRewardID = "ca-app-pub-3940256099942544/5224354917";

  GoogleAdsClient() : AbsPlatformClient(Platform::Admob) {}
  void InitializeImpl(const PlatformInfo&, std::function<void(bool)> callback) override {
    InitializeThroughJava("com.gunwale.ads.plugins.google.GoogleAdmobInitializer", "", std::move(callback));
  }
  std::optional<std::string> RetrieveAdClientClassName(ADStyle style) override {
    return ClassName(style, "google", "Google");
  }
  ClientPtr CreateBannerClient() override { return std::make_shared<TimesBannerClient>(); }
  ClientPtr CreateInterstitialClient() override { return std::make_shared<TimesFullScreenClient>(); }
  ClientPtr CreateRewardClient() override { return std::make_shared<TimesFullScreenClient>(); }
  std::optional<std::string> GetTestUnitId(ADStyle style, const std::string&) override {
    switch (style) {
      case ADStyle::Banner: return std::string(TestUnitBannerID);
      case ADStyle::Interstitial: return std::string(TestUnitInterstitialID);
      case ADStyle::Reward: return std::string(TestUnitRewardID);
      // A style outside the three throws here, while RetrieveAdClientClassName answers nullopt for
      // the same style.
      default: StyleOutOfRange(style);
    }
  }
};

class FaceBookClient final : public AbsPlatformClient {
 public:
  FaceBookClient() : AbsPlatformClient(Platform::Facebook) {}
  void InitializeImpl(const PlatformInfo& info, std::function<void(bool)> callback) override {
    InitializeThroughJava("com.gunwale.ads.plugins.facebook.FacebookInitializer", AppKey(info), std::move(callback));
  }
  std::optional<std::string> RetrieveAdClientClassName(ADStyle style) override {
    return ClassName(style, "facebook", "Facebook");
  }
  ClientPtr CreateBannerClient() override { return std::make_shared<FacebookBannerClientAndroid>(); }
  ClientPtr CreateInterstitialClient() override { return std::make_shared<FacebookInterstitialClientAndroid>(); }
  ClientPtr CreateRewardClient() override { return std::make_shared<FacebookRewardClientAndroid>(); }
  // The test id is a prefix chosen by style, a "#" and the real unit id: Banner with "123" gives
  // "IMG_16_9_APP_INSTALL#123". Other styles throw.
  std::optional<std::string> GetTestUnitId(ADStyle style, const std::string& unitId) override {
    switch (style) {
      case ADStyle::Banner:
      case ADStyle::Interstitial: return "IMG_16_9_APP_INSTALL#" + unitId;
      case ADStyle::Reward: return "VID_HD_9_16_39S_APP_INSTALL#" + unitId;
      default: StyleOutOfRange(style);
    }
  }
};

class AdxClient final : public AbsPlatformClient {
 public:
  AdxClient() : AbsPlatformClient(Platform::Adx) {}
  void InitializeImpl(const PlatformInfo& info, std::function<void(bool)> callback) override {
    InitializeThroughJava("com.gunwale.ads.plugins.adx.AdxInitializer", AppKey(info), std::move(callback));
  }
  std::optional<std::string> RetrieveAdClientClassName(ADStyle style) override {
    return ClassName(style, "adx", "Adx");
  }
  ClientPtr CreateBannerClient() override { return std::make_shared<AdxBannerClientAndroid>(); }
  ClientPtr CreateInterstitialClient() override { return std::make_shared<AdxInterstitialClientAndroid>(); }
  ClientPtr CreateRewardClient() override { return std::make_shared<AdxRewardClientAndroid>(); }
  // The unit id comes back unchanged for whatever style, so unlike its neighbours this one does
  // not throw.
  std::optional<std::string> GetTestUnitId(ADStyle, const std::string& unitId) override { return unitId; }
};

// Only initialisation is its own. Everything else is inherited: no Java class name, null for each
// ad client and no test id, so callers have to check for null.
class AmazonClient final : public AbsPlatformClient {
 public:
  AmazonClient() : AbsPlatformClient(Platform::Aps) {}
  void InitializeImpl(const PlatformInfo& info, std::function<void(bool)> callback) override {
    InitializeThroughJava("com.gunwale.ads.plugins.aps.ApsInitializer", AppKey(info), std::move(callback));
  }
};

}  // namespace

// Each call makes a new platform client, so it is up to the caller to keep one.
PlatformClientPtr NewApplovinClient() { return std::make_shared<ApplovinClient>(); }
PlatformClientPtr NewGoogleAdsClient() { return std::make_shared<GoogleAdsClient>(); }
PlatformClientPtr NewFaceBookClient() { return std::make_shared<FaceBookClient>(); }
PlatformClientPtr NewAdxClient() { return std::make_shared<AdxClient>(); }
PlatformClientPtr NewAmazonClient() { return std::make_shared<AmazonClient>(); }

// Missing parameters and a missing level id both give nullopt, so no empty JSON object is
// produced.
std::optional<std::string> ApplovinPlatform::GetMaxCustomData(const std::shared_ptr<ExtraLocalParams>& localParams) {
  if (!localParams || !localParams->currentLid) return std::nullopt;
  // The nested braces matter: nlohmann reads a list of pairs that start with a string as an
  // object, here with one member. dump() without an indent then writes it on one line.
  nlohmann::ordered_json json{{"current_lid", *localParams->currentLid}};
  return json.dump();
}

}  // namespace mediation
