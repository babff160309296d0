// One ad network as the facade sees it: a platform client initialises the network's software, names its Java ad
// client classes, makes ad clients per format and maps unit ids to test unit ids. One a network and run.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "mediation/core.h"
#include "mediation/types.h"

namespace mediation {

struct PlatformInfo;

class IPlatformClient {
 public:
  virtual ~IPlatformClient() = default;
  // `callback` (may be empty) hears the network's success flag, on any thread.
  virtual void Initialize(const PlatformInfo& platformInfo, std::function<void(bool)> callback) = 0;
  virtual std::optional<std::string> RetrieveAdClientClassName(ADStyle adStyle) = 0;
  virtual ClientPtr CreateBannerClient() = 0;
  virtual ClientPtr CreateMRecClient() = 0;
  virtual ClientPtr CreateInterstitialClient() = 0;
  virtual ClientPtr CreateRewardClient() = 0;
  virtual std::optional<std::string> GetTestUnitId(ADStyle adStyle, const std::string& unitId) = 0;
};

// The five networks' platform clients (ApplovinClient, GoogleAdsClient, FaceBookClient, AdxClient, AmazonClient).
PlatformClientPtr NewApplovinClient();
PlatformClientPtr NewGoogleAdsClient();
PlatformClientPtr NewFaceBookClient();
PlatformClientPtr NewAdxClient();
PlatformClientPtr NewAmazonClient();

}  // namespace mediation
