// Request and ad parameters, the banner size value type, the request-key generator and the tablet recognizer.
#include "mediation/parameters.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <cmath>

#include "base/dispatch/main_thread_context.h"
#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "engine/render/space.h"
#include "mediation/halyard_mediation.h"
#include "mediation/networks/ad_objects.h"
#include "mediation/utils.h"

namespace mediation {

// Builds the values that travel with one ad load. Constructing a RequestParameter draws a fresh
// key from the run's generator, then asks HalyardMediation for the placement's controller and the
// global record, so the mediation API must be able to answer by then. MergeExtraParams later
// decides which scene is reported. Each network unit tried within the load is an AdParameter, a
// copy of its medium that sorts by eCPM. The banner sizes and the tablet test stand apart and
// share no state with a load.
const ADSize ADSize::Banner{320, 50};
// The constexpr constructor lets these constants be initialised before any dynamic initialisation,
// so static objects of other sources can copy them.
const ADSize ADSize::LeaderBoard{728, 90};
const ADSize ADSize::MediumRectangle{300, 250};

// Only the width is known here, so the height is stored as 0 and Height() returns 0 for an
// adaptive size.
ADSize ADSize::CreateAnchoredAdaptiveAdSize(int32_t width, Orientation orientation) {
  return ADSize(width, 0, orientation, mediation::BannerType::AnchoredAdaptive);
}
ADSize ADSize::GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(int32_t width) {
  return CreateAnchoredAdaptiveAdSize(width, Orientation::Landscape);
}
ADSize ADSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(int32_t width) {
  return CreateAnchoredAdaptiveAdSize(width, Orientation::Portrait);
}
ADSize ADSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int32_t width) {
  return CreateAnchoredAdaptiveAdSize(width, Orientation::Current);
}

// Mixes in the same four fields that operator== compares, so equal sizes hash alike.
// Multiplication binds tighter than ^: for 320 x 50 the steps are 320 ^ 781 = 589, then 589 * 11 ^
// 50 = 6525, before the type and the orientation go in.
int32_t ADSize::GetHashCode() const {
  // Wrapping 32-bit arithmetic, done unsigned.
  uint32_t h = ((static_cast<uint32_t>(width_) ^ 781u) * 11u ^ static_cast<uint32_t>(height_)) * 11u ^
               static_cast<uint32_t>(bannerType_);
  h = h * 11u ^ static_cast<uint32_t>(orientation_);
  return static_cast<int32_t>(h);
}

std::string ADSize::ToString() const {
  return fmt::format("Width: {}, Height: {}, Orientation: {}, BannerType: {}", width_, height_,
                     static_cast<int32_t>(orientation_), static_cast<int32_t>(bannerType_));
}

namespace {
// Empty until Generator() first needs it or SetGenerator fills it.
engine::RunLocal<std::unique_ptr<IRequestKeyGenerator>> generator;

std::string Md5Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  std::string out;
  // The loop is bounded by length because the buffer has room for the largest digest, not just
  // MD5's 16 bytes. The two-digit format keeps leading zeros: byte 10 becomes "0A".
  for (unsigned int i = 0; i < length; ++i) out += fmt::format("{:02X}", digest[i]);
  return out;
}
}  // namespace

std::string Md5UpperHex(std::string_view text) { return Md5Hex(text); }

std::string DefaultRequestKeyGenerator::GenerateRequestKey() {
  // The only input that can differ between two keys made in the same millisecond.
  const int32_t random = engine::Application::Current().Rng().Range(0, 100);
  return Md5Hex(fmt::format("{}{}{}", MediationClock::GetTimestamps(),
                            base::dispatch::AppRuntime::ApplicationIdentifier(), random));
}

bool DefaultDeviceRecognizer::IsPad(int32_t widthPx, int32_t heightPx, float dpi) {
  // At 160 dpi one density-independent pixel is one pixel. A 320 dpi screen gives 320 / 160 * 600
  // = 1200, so 1200 x 1920 is a tablet and 1080 x 1920 is not.
  const auto threshold = static_cast<int32_t>(std::lround(dpi / 160.0 * 600));
  // Taking the shorter side makes the answer independent of how the device is held.
  return std::min(widthPx, heightPx) >= threshold;
}

bool DefaultDeviceRecognizer::IsPadDevice() {
  const auto& screen = engine::Screen::Instance().Info();
  return IsPad(screen.width, screen.height, screen.dpi);
}

// Creates the default on first use. The reference holds only until SetGenerator replaces the
// object, so callers should not keep it.
IRequestKeyGenerator& RequestParameter::Generator() {
  auto& g = *generator;
  if (!g) g = std::make_unique<DefaultRequestKeyGenerator>();
  return *g;
}

// Passing null brings the default back, since the next Generator() call finds the slot empty.
void RequestParameter::SetGenerator(std::unique_ptr<IRequestKeyGenerator> next) { *generator = std::move(next); }

// Members are initialised in the order the class declares them. PlacementId must stay ahead of
// Controller, because the lookup reads the member after the argument has been moved from.
RequestParameter::RequestParameter(ADStyle style, std::string scene, std::string placementId)
    : RequestKey(Generator().GenerateRequestKey()),
      PlacementId(std::move(placementId)),
      Style(style),
      Controller(HalyardMediation::Instance().MediationApi().FindControllerForPlacementId(PlacementId)),
      GlobalConfig(HalyardMediation::Instance().MediationApi().SessionAdsGlobalConfig()),
      scene_(std::move(scene)) {}

// A null map keeps the flag of an earlier call, while any other map overwrites it.
void RequestParameter::MergeExtraParams(const ExtraParamMap* extraParams) {
  if (!extraParams) return;
  bool callByUser = false;
  Extensions::TryGetValue(extraParams, KeyCallByUser, callByUser);
  callByUser_ = callByUser;
}

// The real scene stays stored, so the answer changes once MergeExtraParams sets the flag.
std::string RequestParameter::GetScene() const { return callByUser_ ? scene_ : "cache"; }

std::string RequestParameter::ToString() const {
  return fmt::format("RequestKey: {}, Scene: {}, PlacementId: {}, Style: {}, Controller: {}, AdsGlobalConfig: {}",
                     RequestKey, GetScene(), PlacementId, Name(Style), Controller.ToString(), GlobalConfig.adx_switch);
}

BannerRequestParameter::BannerRequestParameter(ADStyle style, std::string scene, std::string placementId)
    : RequestParameter(style, std::move(scene), std::move(placementId)) {}

BannerRequestParameter::BannerRequestParameter(ADStyle style, std::string scene, std::string placementId,
                                               ADPosition position, ADSize size)
    : RequestParameter(style, std::move(scene), std::move(placementId)), Position(position), Size(size) {}

// AdStep is declared before medium_, so the index is read before the medium is moved away.
AdParameter::AdParameter(PlatformClientPtr platformClient, std::string reqSdkUnitId, PlatformMedium medium)
    : PlatformClient(std::move(platformClient)),
      AdStep(medium.Index),
      ReqSdkUnitId(std::move(reqSdkUnitId)),
      medium_(std::move(medium)) {}

// The order is reversed: an eCPM of 5 against 3 gives -1 and so comes first. Equal values give 0.
int AdParameter::CompareTo(const AdParameter* other) const {
  if (!other) return 1;
  if (other->ECpm() < ECpm()) return -1;
  if (other->ECpm() > ECpm()) return 1;
  return 0;
}

std::string AdParameter::ToString() const {
  return fmt::format("PlatformClient: {}, _medium: {}, AdStep: {}, ReqSdkUnitId: {}", Name(GetPlatform()),
                     medium_.ToString(), AdStep, ReqSdkUnitId);
}

std::string AdParameter::ToSimpleString() const {
  return fmt::format("AdStep: {}, {}, ReqSdkUnitId: {}", AdStep, medium_.ToString(), ReqSdkUnitId);
}

}  // namespace mediation
