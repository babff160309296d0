// Format requests and their transformers.
#include "base/errors.h"
#include "mediation/networks/ads.h"
#include "mediation/networks/platform_client.h"
#include "mediation/networks/request_transformer.h"

namespace mediation {

namespace {

// Initialises the client for the unit (only its first initialisation counts), feeds its unit id mapping and hands
// a simulated bridge the unit's parameters.
void Configure(const ClientPtr& client, ADStyle style, const RequestParamPtr& reqParam, const AdParamPtr& adp) {
  // A network without a client for the format arrives here as null; skipping it lets ToRequest go
  // on to build an EmptyRequest.
  if (!client) return;
  client->OnInit(ImmutableConf{style, adp->GetPlatform()});
  if (auto* base = dynamic_cast<BaseAdClient*>(client.get())) {
    // Both pointers are dereferenced, so they must be non-null by now. PlatformOf has already
    // thrown for a null adp before either transformer gets here.
    base->OnInstantUpdate(*reqParam, *adp);
    // A bridge that is not a simulated one casts to null and is skipped. For a simulated one this
    // must precede LoadAd, because its load looks the unit up in what ConfigParams stored and
    // throws KeyNotFound for an unknown id.
    if (auto editor = std::dynamic_pointer_cast<IEditorAdClientBridge>(base->GetProxyClient()))
      editor->ConfigParams(reqParam, adp);
  }
}

// The reference points into the object that reqParam owns, so it is good only while that object
// lives. A null parameter also casts to null and ends in the same ArgumentError as one of the
// wrong type.
const BannerRequestParameter& BannerOf(const RequestParamPtr& reqParam) {
  auto* banner = dynamic_cast<const BannerRequestParameter*>(reqParam.get());
  if (!banner) throw base::ArgumentError("a banner request needs a banner request parameter");
  return *banner;
}

// A null adp is an error, but a null PlatformClient is an accepted answer: the callers then leave
// the client null and the unit ends as an EmptyRequest.
PlatformClientPtr PlatformOf(const AdParamPtr& adp) {
  if (!adp) throw base::ArgumentNull("adp", "adp can not be null.");
  return adp->PlatformClient;
}

}  // namespace

RequestPtr BannerRequestTransformer::ToRequest(const AdParamPtr& adp, const CancelTokenPtr& tokenSource) {
  const ADSize& size = _reqParam->Size;
  ClientPtr client;
  auto platformClient = PlatformOf(adp);
  // The size picks the branch before the platform client is tested, so an unsupported size throws
  // even for a unit that has no platform client.
  if (size == ADSize::Banner || size == ADSize::LeaderBoard) {
    if (platformClient) client = platformClient->CreateBannerClient();
  } else if (size == ADSize::MediumRectangle) {
    if (platformClient) client = platformClient->CreateMRecClient();
  } else {
    throw base::NotSupported("Do not support " + size.ToString());
  }
  // The client is configured before it is wrapped, so the request can start its load at once.
  Configure(client, _reqParam->Style, _reqParam, adp);
  // The client's interface decides the request class. A null client fails both casts and falls
  // through to EmptyRequest, as does a client that implements neither banner interface.
  if (auto once = std::dynamic_pointer_cast<IBannerClient>(client))
    return std::make_shared<OnceBannerRequest>(once, _reqParam, adp, tokenSource);
  if (auto single = std::dynamic_pointer_cast<ISingleBannerClient>(client))
    return std::make_shared<SingleBannerRequest>(single, _reqParam, adp, tokenSource);
  return std::make_shared<EmptyRequest>(client, _reqParam, adp, tokenSource);
}

// Works as the banner transformer does, but the style picks the client: Reward on a network that
// returns a per-load client ends as a OnceFullScreenRequest, on one that returns a shared client
// as a SingleFullScreenRequest.
RequestPtr FullScreenRequestTransformer::ToRequest(const AdParamPtr& adp, const CancelTokenPtr& tokenSource) {
  ClientPtr client;
  auto platformClient = PlatformOf(adp);
  switch (_reqParam->Style) {
    case ADStyle::Reward:
      if (platformClient) client = platformClient->CreateRewardClient();
      break;
    case ADStyle::Interstitial:
      if (platformClient) client = platformClient->CreateInterstitialClient();
      break;
    default: throw base::NotSupported("Do not support " + Name(_reqParam->Style));
  }
  Configure(client, _reqParam->Style, _reqParam, adp);
  if (auto once = std::dynamic_pointer_cast<IFullScreenClient>(client))
    return std::make_shared<OnceFullScreenRequest>(once, _reqParam, adp, tokenSource);
  if (auto single = std::dynamic_pointer_cast<ISingleFullScreenClient>(client))
    return std::make_shared<SingleFullScreenRequest>(single, _reqParam, adp, tokenSource);
  return std::make_shared<EmptyRequest>(client, _reqParam, adp, tokenSource);
}

TransformerPtr NewBannerRequestTransformer(std::shared_ptr<BannerRequestParameter> reqParam) {
  return std::make_shared<BannerRequestTransformer>(std::move(reqParam));
}

TransformerPtr NewFullScreenRequestTransformer(RequestParamPtr reqParam) {
  return std::make_shared<FullScreenRequestTransformer>(std::move(reqParam));
}

// --- once requests ----------------------------------------------------------------------------------------------

OnceBannerRequest::OnceBannerRequest(std::shared_ptr<IBannerClient> client, RequestParamPtr reqParam,
                                     AdParamPtr adParam, CancelTokenPtr outerToken)
    : BaseRequest(client, std::move(reqParam), std::move(adParam), std::move(outerToken)), _client(std::move(client)) {
  // The handlers below capture a plain this, so they are registered under lifetime_, a member that
  // ends with the request.
  const engine::Owner owner(lifetime_);
  // shared_from_this runs when an event fires, not here: inside the constructor no shared_ptr owns
  // the request yet and the call would throw.
  auto makeAd = [this](const std::shared_ptr<IPluginAd>& pluginAd) {
    return std::make_shared<OnceBannerAd>(shared_from_this(), _client,
                                          AdValueTransformer::Transform(pluginAd, *AdParam()));
  };
  // A network that bids raises this before its load event. Each of the two events calls makeAd, so
  // the bid's ad and the loaded ad are separate objects around the same client.
  _client->OnAdBiddingSuccessEvent().Add(
      owner, [this, makeAd](std::shared_ptr<IPluginAd> pluginAd) { OnBiddingSuccess(makeAd(pluginAd)); });
  _client->OnAdBiddingFailureEvent().Add(owner, [this](ErrorPtr error) { OnBiddingFailure(std::move(error)); });
  _client->OnAdLoadedEvent().Add(owner,
                                 [this, makeAd](std::shared_ptr<IPluginAd> pluginAd) { OnSuccess(makeAd(pluginAd)); });
  _client->OnAdFailedToLoadEvent().Add(owner, [this](ErrorPtr error) { OnFailed(std::move(error)); });
}

// BannerOf throws for a parameter of the wrong type before the client is asked for anything.
void OnceBannerRequest::RequestImpl() {
  const auto& banner = BannerOf(ReqParam());
  _client->LoadAd(AdParam()->ReqSdkUnitId, banner.Size, banner.Position);
}

OnceFullScreenRequest::OnceFullScreenRequest(std::shared_ptr<IFullScreenClient> client, RequestParamPtr reqParam,
                                             AdParamPtr adParam, CancelTokenPtr outerToken)
    : BaseRequest(client, std::move(reqParam), std::move(adParam), std::move(outerToken)), _client(std::move(client)) {
  const engine::Owner owner(lifetime_);
  // As in the banner request, the ad is built only when an event fires, because shared_from_this
  // needs a finished, shared object.
  auto makeAd = [this](const std::shared_ptr<IPluginAd>& pluginAd) {
    auto ad = std::make_shared<OnceFullScreenAd>(shared_from_this(), _client,
                                                 AdValueTransformer::Transform(pluginAd, *AdParam()));
    // The plugin ad is attached before the ad is handed on, so whoever receives it from OnSuccess
    // or OnBiddingSuccess finds it complete.
    ad->AttachPluginAd(pluginAd);
    return ad;
  };
  _client->OnAdBiddingSuccessEvent().Add(
      owner, [this, makeAd](std::shared_ptr<IPluginAd> pluginAd) { OnBiddingSuccess(makeAd(pluginAd)); });
  _client->OnAdBiddingFailureEvent().Add(owner, [this](ErrorPtr error) { OnBiddingFailure(std::move(error)); });
  _client->OnAdLoadedEvent().Add(owner,
                                 [this, makeAd](std::shared_ptr<IPluginAd> pluginAd) { OnSuccess(makeAd(pluginAd)); });
  _client->OnAdFailedToLoadEvent().Add(owner, [this](ErrorPtr error) { OnFailed(std::move(error)); });
}

void OnceFullScreenRequest::RequestImpl() { _client->LoadAd(AdParam()->ReqSdkUnitId); }

// --- single requests --------------------------------------------------------------------------------------------

namespace {
// ILoadCallback is a base of its own beside BaseRequest, so the shared pointer needs a cross-cast.
// The result shares ownership with the request, and registering and stopping both use this helper,
// so the client is given the same object both times. The request must already be held by a
// shared_ptr.
template <class Self>
std::shared_ptr<ILoadCallback> AsLoadCallback(Self* self) {
  return std::dynamic_pointer_cast<ILoadCallback>(self->shared_from_this());
}
}  // namespace

// Nothing is subscribed here, unlike in the once requests: the shared client's answer comes
// through the ILoadCallback methods.
SingleBannerRequest::SingleBannerRequest(std::shared_ptr<ISingleBannerClient> client, RequestParamPtr reqParam,
                                         AdParamPtr adParam, CancelTokenPtr outerToken)
    : BaseRequest(client, std::move(reqParam), std::move(adParam), std::move(outerToken)), _client(std::move(client)) {}

void SingleBannerRequest::RequestImpl() {
  const auto& unit = AdParam()->ReqSdkUnitId;
  // The callback is registered before LoadAd, so an answer given during that call already finds
  // this request.
  _client->SetLoadCallback(unit, AsLoadCallback(this));
  const auto& banner = BannerOf(ReqParam());
  _client->LoadAd(unit, banner.Size, banner.Position);
}

// Success does not call StopLoad; only OnFailed withdraws the request. The ad refers to the shared
// client, not to one of its own.
void SingleBannerRequest::OnLoadSuccess(std::shared_ptr<IPluginAd> pluginAd) {
  OnSuccess(std::make_shared<SingleBannerAd>(shared_from_this(), _client,
                                             AdValueTransformer::Transform(pluginAd, *AdParam())));
}

// Goes through the overridden OnFailed, so a load error also takes the request off the client's
// list.
void SingleBannerRequest::OnLoadFailed(ErrorPtr error) { OnFailed(std::move(error)); }

void SingleBannerRequest::OnFailed(ErrorPtr error) {
  // Withdrawn first, so that by the time the base class reports the failure the shared client has
  // been told to drop this request for the unit.
  _client->StopLoad(AdParam()->ReqSdkUnitId, AsLoadCallback(this));
  BaseRequest::OnFailed(std::move(error));
}

SingleFullScreenRequest::SingleFullScreenRequest(std::shared_ptr<ISingleFullScreenClient> client,
                                                 RequestParamPtr reqParam, AdParamPtr adParam,
                                                 CancelTokenPtr outerToken)
    : BaseRequest(client, std::move(reqParam), std::move(adParam), std::move(outerToken)), _client(std::move(client)) {}

void SingleFullScreenRequest::RequestImpl() {
  const auto& unit = AdParam()->ReqSdkUnitId;
  // As for banners, the callback has to be in place before the load starts.
  _client->SetLoadCallback(unit, AsLoadCallback(this));
  _client->LoadAd(unit);
}

void SingleFullScreenRequest::OnLoadSuccess(std::shared_ptr<IPluginAd> pluginAd) {
  auto ad = std::make_shared<SingleFullScreenAd>(shared_from_this(), _client,
                                                 AdValueTransformer::Transform(pluginAd, *AdParam()));
  // Attached before OnSuccess, which passes the ad on.
  ad->AttachPluginAd(pluginAd);
  OnSuccess(ad);
}

void SingleFullScreenRequest::OnLoadFailed(ErrorPtr error) { OnFailed(std::move(error)); }

void SingleFullScreenRequest::OnFailed(ErrorPtr error) {
  // Same order as the banner request: leave the unit's list, then report.
  _client->StopLoad(AdParam()->ReqSdkUnitId, AsLoadCallback(this));
  BaseRequest::OnFailed(std::move(error));
}

// Gives up the wait with an ad where it can. The unit must be ready and the plugin ad must carry a
// revenue; a null plugin ad, or one without a revenue, falls through to the base class's answer.
std::pair<bool, AdPtr> SingleFullScreenRequest::TryGenerateAd() {
  const auto& unit = AdParam()->ReqSdkUnitId;
  if (_client->IsReady(unit)) {
    auto pluginAd = _client->GetPluginAd();
    if (auto revenue = std::dynamic_pointer_cast<IRevenuePluginAd>(pluginAd)) {
      // The ad's value is the plugin's own revenue, without the AdValueTransformer step that
      // OnLoadSuccess uses.
      auto ad = std::make_shared<SingleFullScreenAd>(shared_from_this(), _client, revenue->GetRevenue());
      ad->AttachPluginAd(pluginAd);
      return {true, ad};
    }
  }
  return BaseRequest::TryGenerateAd();
}

}  // namespace mediation
