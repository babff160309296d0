// The load's request transformer: for each unit a group asks it for, the right ad client of the unit's network
// and the load's format, configured and wrapped in the request class that fits it: a once request around a
// per-load client, a single request around a shared single client, an empty request when the network has no
// client for the format. The four format requests start the network load and turn its answer into an ad.
#pragma once

#include <memory>

#include "engine/core/owner.h"
#include "mediation/core.h"
#include "mediation/networks/clients.h"
#include "mediation/parameters.h"
#include "mediation/request.h"

namespace mediation {

class IRequestTransformer {
 public:
  virtual ~IRequestTransformer() = default;
  virtual RequestPtr ToRequest(const AdParamPtr& adp, const CancelTokenPtr& tokenSource) = 0;
};

// Sizes compare by value: Banner and LeaderBoard take the network's banner client, MediumRectangle its
// medium-rectangle client; any other size throws base::NotSupported "Do not support {size}".
class BannerRequestTransformer final : public IRequestTransformer {
 public:
  explicit BannerRequestTransformer(std::shared_ptr<BannerRequestParameter> reqParam)
      : _reqParam(std::move(reqParam)) {}
  RequestPtr ToRequest(const AdParamPtr& adp, const CancelTokenPtr& tokenSource) override;

 private:
  std::shared_ptr<BannerRequestParameter> _reqParam;
};

// Reward takes the network's reward client, Interstitial its interstitial client; any other style throws
// base::NotSupported "Do not support {style}".
class FullScreenRequestTransformer final : public IRequestTransformer {
 public:
  explicit FullScreenRequestTransformer(RequestParamPtr reqParam) : _reqParam(std::move(reqParam)) {}
  RequestPtr ToRequest(const AdParamPtr& adp, const CancelTokenPtr& tokenSource) override;

 private:
  RequestParamPtr _reqParam;
};

TransformerPtr NewBannerRequestTransformer(std::shared_ptr<BannerRequestParameter> reqParam);
TransformerPtr NewFullScreenRequestTransformer(RequestParamPtr reqParam);

// A per-load banner client's one load; its four load events become the request's outcome.
class OnceBannerRequest final : public BaseRequest {
 public:
  OnceBannerRequest(std::shared_ptr<IBannerClient> client, RequestParamPtr reqParam, AdParamPtr adParam,
                    CancelTokenPtr outerToken);

 protected:
  void RequestImpl() override;

 private:
  std::shared_ptr<IBannerClient> _client;
  engine::Lifetime lifetime_;
};

class OnceFullScreenRequest final : public BaseRequest {
 public:
  OnceFullScreenRequest(std::shared_ptr<IFullScreenClient> client, RequestParamPtr reqParam, AdParamPtr adParam,
                        CancelTokenPtr outerToken);

 protected:
  void RequestImpl() override;

 private:
  std::shared_ptr<IFullScreenClient> _client;
  engine::Lifetime lifetime_;
};

// A load on a shared single client: the request waits as one of the unit's loads and leaves the list at its
// failure, cancellation or time-out.
class SingleBannerRequest final : public BaseRequest, public ILoadCallback {
 public:
  SingleBannerRequest(std::shared_ptr<ISingleBannerClient> client, RequestParamPtr reqParam, AdParamPtr adParam,
                      CancelTokenPtr outerToken);
  void OnLoadSuccess(std::shared_ptr<IPluginAd> pluginAd) override;
  void OnLoadFailed(ErrorPtr error) override;

 protected:
  void RequestImpl() override;
  void OnFailed(ErrorPtr error) override;

 private:
  std::shared_ptr<ISingleBannerClient> _client;
};

class SingleFullScreenRequest final : public BaseRequest, public ILoadCallback {
 public:
  SingleFullScreenRequest(std::shared_ptr<ISingleFullScreenClient> client, RequestParamPtr reqParam, AdParamPtr adParam,
                          CancelTokenPtr outerToken);
  void OnLoadSuccess(std::shared_ptr<IPluginAd> pluginAd) override;
  void OnLoadFailed(ErrorPtr error) override;

 protected:
  void RequestImpl() override;
  void OnFailed(ErrorPtr error) override;
  // At cancellation or time-out: the ad the shared client holds ready for the unit, when it has a revenue.
  std::pair<bool, AdPtr> TryGenerateAd() override;

 private:
  std::shared_ptr<ISingleFullScreenClient> _client;
};

}  // namespace mediation
