// One load (RequestParameter, with its banner form) and one network unit tried within it (AdParameter), the banner
// size value type, and the two default strategies behind them: the request-key generator and the tablet
// recognizer. The controller logics, requests and ads all read these; see core.h for who shares them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "mediation/config.h"
#include "mediation/core.h"
#include "mediation/types.h"

namespace mediation {

class ExtraLocalParams;

// The MD5 digest of `text` as 32 upper-case hexadecimal digits.
std::string Md5UpperHex(std::string_view text);

class ADSize {
 public:
  constexpr ADSize(int32_t width, int32_t height, Orientation orientation = Orientation::Current,
                   mediation::BannerType bannerType = mediation::BannerType::Standard)
      : width_(width), height_(height), orientation_(orientation), bannerType_(bannerType) {}

  static const ADSize Banner;           // 320 x 50
  static const ADSize LeaderBoard;      // 728 x 90
  static const ADSize MediumRectangle;  // 300 x 250

  static ADSize CreateAnchoredAdaptiveAdSize(int32_t width, Orientation orientation);
  static ADSize GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(int32_t width);
  static ADSize GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(int32_t width);
  static ADSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int32_t width);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  Orientation GetOrientation() const { return orientation_; }
  mediation::BannerType GetBannerType() const { return bannerType_; }

  bool operator==(const ADSize&) const = default;
  int32_t GetHashCode() const;
  std::string ToString() const;

 private:
  int32_t width_;
  int32_t height_;
  Orientation orientation_;
  mediation::BannerType bannerType_;
};

// The extra parameters a load is made with; only "CallByUser" (a bool) is read.
using ExtraParamValue = std::variant<bool, int64_t, double, std::string>;
using ExtraParamMap = std::map<std::string, ExtraParamValue>;

class IRequestKeyGenerator {
 public:
  virtual ~IRequestKeyGenerator() = default;
  virtual std::string GenerateRequestKey() = 0;
};

// MD5 of the time in milliseconds, the application identifier and a number below 100, as 32 upper-case hex digits.
class DefaultRequestKeyGenerator final : public IRequestKeyGenerator {
 public:
  std::string GenerateRequestKey() override;
};

class IDeviceRecognizer {
 public:
  virtual ~IDeviceRecognizer() = default;
  virtual bool IsPadDevice() = 0;
};

// A tablet has a shorter side of 600 density-independent pixels or more.
class DefaultDeviceRecognizer final : public IDeviceRecognizer {
 public:
  bool IsPadDevice() override;
  static bool IsPad(int32_t widthPx, int32_t heightPx, float dpi);
};

class RequestParameter {
 public:
  static constexpr std::string_view KeyCallByUser = "CallByUser";

  // Takes a fresh request key, and the placement's controller and the global record of the active list.
  RequestParameter(ADStyle style, std::string scene, std::string placementId);
  virtual ~RequestParameter() = default;
  RequestParameter(const RequestParameter&) = delete;
  RequestParameter& operator=(const RequestParameter&) = delete;

  // The run's key generator; replaceable.
  static IRequestKeyGenerator& Generator();
  static void SetGenerator(std::unique_ptr<IRequestKeyGenerator> generator);

  const std::string RequestKey;
  const std::string PlacementId;
  const ADStyle Style;
  MediationController Controller;  // replaced by the request engine and the debugger
  AdsGlobalConfig GlobalConfig;    // the active global record at construction
  double FloorPrice = 0;
  std::shared_ptr<ExtraLocalParams> LocalParams;  // attached before a show

  void MergeExtraParams(const ExtraParamMap* extraParams);
  // "cache" unless the user asked for the load.
  std::string GetScene() const;
  bool CallByUser() const { return callByUser_; }
  virtual std::string ToString() const;

 private:
  std::string scene_;
  bool callByUser_ = false;
};

class BannerRequestParameter final : public RequestParameter {
 public:
  BannerRequestParameter(ADStyle style, std::string scene, std::string placementId);
  BannerRequestParameter(ADStyle style, std::string scene, std::string placementId, ADPosition position, ADSize size);

  ADPosition Position = ADPosition::Bottom;
  ADSize Size = ADSize::Banner;
};

// One network unit tried within a load. Shared: the request engine tags it while the load runs.
class AdParameter {
 public:
  AdParameter(PlatformClientPtr platformClient, std::string reqSdkUnitId, PlatformMedium medium);

  const PlatformClientPtr PlatformClient;
  const int32_t AdStep;
  const std::string ReqSdkUnitId;
  std::optional<std::string> RequestType;  // set by the AppLovin upward groups, read by the ads log
  int32_t DownwardTimes = 0;

  const PlatformMedium& Medium() const { return medium_; }
  Platform GetPlatform() const { return medium_.GetPlatform(); }
  const std::string& SdkUnitId() const { return medium_.placement_id; }
  const std::string& SdkAppID() const { return medium_.placement_app_id; }
  double ECpm() const { return medium_.extra_data.ecpm; }

  // Sorting by it puts the higher eCPM first; a missing other compares lower (1).
  int CompareTo(const AdParameter* other) const;
  std::string ToString() const;
  std::string ToSimpleString() const;

 private:
  PlatformMedium medium_;
};

}  // namespace mediation
