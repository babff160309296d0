// The ad client contract as the mediation core calls it: one network in one format, driven by unit id. The clients,
// their bridges to the Java side and the simulated bridges live beside this header; the core only starts loads
// through them, passes extra parameters and asks the bridge behind a request for bidding control.
#pragma once

#include <memory>
#include <string>

#include "mediation/core.h"
#include "mediation/parameters.h"
#include "mediation/types.h"

namespace mediation {

// What a client receives once.
struct ImmutableConf {
  mediation::ADStyle AdStyle = mediation::ADStyle::UnKnown;
  mediation::Platform Platform = mediation::Platform::CoreFramework;
};

class IAccessProtocol {
 public:
  virtual ~IAccessProtocol() = default;
  virtual void OnInit(const ImmutableConf& conf) = 0;
  virtual void LoadAd(const std::string& unitId, const ADSize& adSize, ADPosition position) = 0;
  virtual void LoadAd(const std::string& unitId) = 0;
  virtual void SetExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) = 0;
  virtual bool IsReady(const std::string& unitId) = 0;
  virtual void Show(const std::string& unitId) = 0;
  virtual void Hide(const std::string& unitId) = 0;
  virtual void Destroy(const std::string& unitId) = 0;
};

// Bidding control of a client bridge (Meta Audience Network holds its creative back until told).
class IBiddingAdApi {
 public:
  virtual ~IBiddingAdApi() = default;
  virtual void SetInterceptAdCreativeRequest(const std::string& unitId, bool isIntercept) = 0;
  virtual bool IsInterceptAdCreativeRequest(const std::string& unitId) = 0;
  virtual void NotifyLoadAdCreative(const std::string& unitId) = 0;
  virtual void NotifyNotLoadAdCreative(const std::string& unitId) = 0;
};

// True for the long-lived clients, one a network and format (the single banner and full-screen clients).
bool IsSingleAdClientImpl(const IAccessProtocol* client);

}  // namespace mediation
