// The load's request transformer: for each unit a group asks it for, the right ad client of the unit's network
// and the load's format, configured and wrapped in the request class that fits it (requests derive BaseRequest).
#pragma once

#include <memory>

#include "mediation/core.h"
#include "mediation/parameters.h"

namespace mediation {

class IRequestTransformer {
 public:
  virtual ~IRequestTransformer() = default;
  virtual RequestPtr ToRequest(const AdParamPtr& adp, const CancelTokenPtr& tokenSource) = 0;
};

TransformerPtr NewBannerRequestTransformer(std::shared_ptr<BannerRequestParameter> reqParam);
TransformerPtr NewFullScreenRequestTransformer(RequestParamPtr reqParam);

}  // namespace mediation
