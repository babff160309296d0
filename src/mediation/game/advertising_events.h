// Advertising conversion signals: some of the game's own analytics events are forwarded again, as attribution
// events (ApplovinAdvertising, by the tokens of assets/settings/attribution_tokens.json) and as the social
// network's standard events (FacebookAdvertising). The application connector starts and stops them.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/owner.h"

namespace services::analysis {
class IAnalysis;
class IAttribution;
struct EventInfo;
}  // namespace services::analysis

namespace mediation {

class ApplovinAdvertising {
 public:
  static constexpr std::string_view kTokenFile = "settings/attribution_tokens.json";

  // TrackDict from the token file (empty, with a warning, when it is missing or unreadable).
  ApplovinAdvertising();
  void Start();
  void Destroy();
  // The analytics facade's OnSendEvent handler: a listed event goes to attribution as its token.
  void SendAdvertisingEvent(const void* sender, const services::analysis::EventInfo& e);

  services::analysis::IAnalysis* Analysis = nullptr;
  services::analysis::IAttribution* Attribution = nullptr;
  std::map<std::string, std::string, std::less<>> TrackDict;  // game event -> attribution token

 private:
  engine::Lifetime lifetime_;
};

class FacebookAdvertising {
 public:
  void Start();
  void Destroy();
  // A listed event is sent again as the social network's standard event, without parameters but the level one.
  void SendAdvertisingEvent(const void* sender, const services::analysis::EventInfo& e);

  services::analysis::IAnalysis* Analysis = nullptr;

 private:
  engine::Lifetime lifetime_;
};

class AdvertisingEvents {
 public:
  void Start();
  void Destroy();

  ApplovinAdvertising Applovin;
  FacebookAdvertising Facebook;
};

}  // namespace mediation
