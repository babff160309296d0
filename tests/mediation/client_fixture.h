// The ad clients over a recording bridge: every call the client forwards is written down, and the test plays the
// network by raising the bridge's callbacks on the client, from the main thread or from a thread of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mediation/networks/ads.h"
#include "mediation/networks/clients.h"
#include "mediation/networks/request_transformer.h"
#include "mediation_fixture.h"

namespace mediation::testing {

class RecordingBridge final : public IEditorAdClientBridge {
 public:
  void OnInit(const ImmutableConf&) override { calls.push_back("init"); }
  void LoadAd(const std::string& unit, const ADSize& size, ADPosition position) override {
    calls.push_back("loadBanner " + unit + " " + std::to_string(size.Width()) + "x" + std::to_string(size.Height()) +
                    " " + std::to_string(Number(position)));
  }
  void LoadAd(const std::string& unit) override { calls.push_back("load " + unit); }
  void SetExtraParameter(const std::string& unit, const std::string& key, const std::string& value) override {
    calls.push_back("extra " + unit + " " + key + "=" + value);
  }
  bool IsReady(const std::string&) override { return ready; }
  void Show(const std::string& unit) override { calls.push_back("show " + unit); }
  void Hide(const std::string& unit) override { calls.push_back("hide " + unit); }
  void Destroy(const std::string& unit) override { calls.push_back("destroy " + unit); }
  void NotifyWin() override { calls.push_back("win"); }
  void NotifyLoss() override { calls.push_back("loss"); }
  void SetInterceptAdCreativeRequest(const std::string&, bool) override {}
  bool IsInterceptAdCreativeRequest(const std::string&) override { return false; }
  void NotifyLoadAdCreative(const std::string& unit) override { calls.push_back("creative " + unit); }
  void NotifyNotLoadAdCreative(const std::string&) override {}
  void ConfigParams(const RequestParamPtr&, const AdParamPtr& adParam) override {
    calls.push_back("config " + adParam->ReqSdkUnitId);
  }

  std::vector<std::string> calls;
  bool ready = false;
};

// A network's conversion of the Java side's JSON ad record, as the AppLovin rewarded client makes it.
class RevenueRewardClient : public SingleFullScreenClient {
 protected:
  std::shared_ptr<IPluginAd> ToPluginAdImpl2(const std::string&, const MappingPayload& ad) override {
    return std::make_shared<RevenuePluginAd>(std::get<std::string>(ad));
  }
};

// A concrete client whose bridge is the recording one.
template <class Client>
class Bridged final : public Client {
 public:
  std::shared_ptr<RecordingBridge> bridge = std::make_shared<RecordingBridge>();

 protected:
  BridgePtr CreateBridge(const ImmutableConf&) override { return bridge; }
};

template <class Client>
std::shared_ptr<Bridged<Client>> MakeClient(ADStyle style, Platform platform = Platform::Admob) {
  auto client = std::make_shared<Bridged<Client>>();
  client->OnInit(ImmutableConf{style, platform});
  return client;
}

// The clients a network hands out: per format, a fixed client (a shared single one), or a new one a call.
class ClientPlatform final : public IPlatformClient {
 public:
  void Initialize(const PlatformInfo&, std::function<void(bool)> callback) override {
    if (callback) callback(true);
  }
  std::optional<std::string> RetrieveAdClientClassName(ADStyle) override { return std::nullopt; }
  ClientPtr CreateBannerClient() override { return Made(banner); }
  ClientPtr CreateMRecClient() override { return Made(mrec); }
  ClientPtr CreateInterstitialClient() override { return Made(interstitial); }
  ClientPtr CreateRewardClient() override { return Made(reward); }
  std::optional<std::string> GetTestUnitId(ADStyle, const std::string& unitId) override { return unitId; }

  std::function<ClientPtr()> banner, mrec, interstitial, reward;
  std::vector<ClientPtr> made;

 private:
  ClientPtr Made(const std::function<ClientPtr()>& make) {
    auto client = make ? make() : nullptr;
    if (client) made.push_back(client);
    return client;
  }
};

inline AdParamPtr UnitOf(const std::shared_ptr<ClientPlatform>& platform, Platform network, const std::string& unit,
                         float ecpm = 0) {
  return std::make_shared<AdParameter>(platform, unit, Unit(network, unit, ecpm));
}

// A JSON ad record as the Java side sends it.
inline std::string AdJson(double revenue, const std::string& networkName = "net") {
  return "{\"id\":\"ad-1\",\"revenue\":" + std::to_string(revenue) + ",\"network_id\":\"7\",\"network_name\":\"" +
         networkName + "\",\"network_placement\":\"np\"}";
}

}  // namespace mediation::testing
