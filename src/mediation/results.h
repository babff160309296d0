// Outcomes of the mediation layer: error clients with their numeric codes, the result of one load (SessionResult)
// and of one group of requests (GroupResult), paid values, the records of the facade's revenue and winner events,
// and the fill record written for every loaded ad.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "mediation/core.h"
#include "mediation/types.h"

namespace mediation {

class IAdErrorClient {
 public:
  virtual ~IAdErrorClient() = default;
  virtual int32_t GetCode() const = 0;
  virtual std::string GetMessage() const = 0;
  virtual std::string ToString() const;  // "{code}:<{message}>"
};

class SimpleErrorClient : public IAdErrorClient {
 public:
  SimpleErrorClient(int32_t code, std::string message) : code_(code), message_(std::move(message)) {}
  // The message is the error's name.
  explicit SimpleErrorClient(MediationError error);
  int32_t GetCode() const override { return code_; }
  std::string GetMessage() const override { return message_; }

 private:
  int32_t code_;
  std::string message_;
};

// A full-screen ad that closed without its reward; a type of its own, so that the rewarded loader can tell it.
class ShowNotRewardedErrorClient final : public SimpleErrorClient {
 public:
  using SimpleErrorClient::SimpleErrorClient;
};

// A copy of another error client's code and message, so that the source need not be kept.
class AdErrorClient final : public SimpleErrorClient {
 public:
  explicit AdErrorClient(const IAdErrorClient& source) : SimpleErrorClient(source.GetCode(), source.GetMessage()) {}
};

ErrorPtr MakeError(MediationError error);
ErrorPtr MakeError(int32_t code, std::string message);

// The outcome of one load: the ad, or an error client.
class SessionResult {
 public:
  static SessionResult WithSuccess(AdPtr ad, RequestParamPtr req);
  static SessionResult WithFailed(MediationError error, RequestParamPtr req);
  static SessionResult WithFailed(ErrorPtr error, RequestParamPtr req);

  bool Success() const { return success_; }
  const AdPtr& GetResult() const { return ad_; }       // none unless Success
  const ErrorPtr& GetError() const { return error_; }  // none when Success
  const RequestParamPtr& ReqParam() const { return req_; }

 private:
  bool success_ = false;
  AdPtr ad_;
  ErrorPtr error_;
  RequestParamPtr req_;
};

// The outcome of one group of requests.
class GroupResult {
 public:
  static GroupResult WithSuccess(AdPtr ad);
  static GroupResult WithFailed(MediationError error);

  bool Ok() const { return ok_; }
  const AdPtr& GetResult() const { return ad_; }
  const ErrorPtr& GetError() const { return error_; }

 private:
  bool ok_ = false;
  AdPtr ad_;
  ErrorPtr error_;
};

// One impression's revenue in millionths of the currency unit.
struct AdValue {
  int64_t Value = 0;
  std::string CurrencyCode;
  std::string ToString() const;
};
using AdValuePtr = std::shared_ptr<AdValue>;

class AdRevenuePaidInfo {
 public:
  AdRevenuePaidInfo(ADStyle adStyle, Platform platformId, std::string unitId, AdValuePtr adValue)
      : AdStyle(adStyle), PlatformId(platformId), UnitId(std::move(unitId)), Value(std::move(adValue)) {}
  virtual ~AdRevenuePaidInfo() = default;

  ADStyle AdStyle;
  Platform PlatformId;
  std::string UnitId;
  AdValuePtr Value;
  std::string PlacementName;
  int32_t NetworkId = -1;
  std::string NetworkName;
  std::string NetworkPlacement;

  std::string ToString() const;
};

class AdInfo final : public AdRevenuePaidInfo {
 public:
  using AdRevenuePaidInfo::AdRevenuePaidInfo;
};

// Stores the fill record of every ad that loads.
struct AdLifecycle {
  static void OnAdLoaded(const IMediationAd& ad);
};

}  // namespace mediation
