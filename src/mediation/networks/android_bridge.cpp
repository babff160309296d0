// The bridge between an ad client and its Java ad client object: calls go out by method name, the twelve
// callbacks come back through the bridge standing as the Java callback interface.
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "device/java_bridge.h"
#include "mediation/networks/ad_client.h"
#include "mediation/threading.h"

namespace mediation {

namespace {

// Carries an ad client's calls to its Java object by method name and brings that object's
// callbacks back to the client. It is built in two steps: the constructor stores a weak pointer to
// the client, then Construct makes the Java object, which needs a bridge that is already shared.
// Before that step and after Destroy the Java pointer is null, and calls meant for it do nothing
// or answer false. Loads, shows and queries run on the calling thread, while notifications go
// through Deferred to the main thread. Callbacks enter at Invoke, which drops them once the client
// is gone.
class AndroidAdClientBridge final : public IAdClientBridge,
                                    public device::JavaProxy,
                                    public std::enable_shared_from_this<AndroidAdClientBridge> {
 public:
  AndroidAdClientBridge(const std::string& androidCallbackClass, std::weak_ptr<IAdMappingCallback> adClient)
      : device::JavaProxy(androidCallbackClass), _mappingCallback(std::move(adClient)) {
    // A client that is already gone, or is not a BaseAdClient, leaves the style UnKnown until
    // OnInit supplies one.
    if (auto client = _mappingCallback.lock())
      if (auto* base = dynamic_cast<BaseAdClient*>(client.get())) _adStyle = base->AdStyle();
  }

  // The Java object is made once the bridge is shared: it is handed the bridge as its callback proxy.
  void Construct(const std::string& androidAdClientClass) {
    // shared_from_this throws while no shared_ptr owns the bridge, so this cannot move into the
    // constructor.
    _androidJavaObject = device::JavaBridge::Instance().New(
        androidAdClientClass, {std::static_pointer_cast<device::JavaProxy>(shared_from_this())});
  }

  // IAccessProtocol
  void OnInit(const ImmutableConf& conf) override {
    // An UnKnown style in the configuration must not overwrite the one read from the client,
    // because Show chooses its Java method by it.
    if (conf.AdStyle != ADStyle::UnKnown) _adStyle = conf.AdStyle;
  }
  void SetExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) override {
    if (_androidJavaObject) _androidJavaObject->Call("setExtraParameter", unitId, key, value);
  }
  void LoadAd(const std::string& unitId, const ADSize& adSize, ADPosition position) override {
    // Capturing by reference is sound because Load runs the lambda before it returns and never
    // stores it.
    Load(unitId,
         [&] { _androidJavaObject->Call("loadBanner", unitId, adSize.Width(), adSize.Height(), Number(position)); });
  }
  void LoadAd(const std::string& unitId) override {
    Load(unitId, [&] { _androidJavaObject->Call("load", unitId); });
  }
  bool IsReady(const std::string& unitId) override {
    return _androidJavaObject && device::As<bool>(_androidJavaObject->Call("isReady", unitId));
  }
  void Show(const std::string& unitId) override {
    // Only the Banner style goes to "showBanner"; every other style, UnKnown included, goes to
    // "show".
    if (_androidJavaObject) _androidJavaObject->Call(_adStyle == ADStyle::Banner ? "showBanner" : "show", unitId);
  }
  void Hide(const std::string& unitId) override {
    if (_androidJavaObject) _androidJavaObject->Call("hideBanner", unitId);
  }
  void Destroy(const std::string& unitId) override {
    if (!_androidJavaObject) return;
    // The member is emptied before the Java call, so a call that re-enters the bridge during
    // "destroy", or one still queued by Deferred, finds null and does nothing. The local pointer
    // holds the object until the call is over.
    auto object = std::exchange(_androidJavaObject, nullptr);
    object->Call("destroy", unitId);
  }

  // IAdNotifier and IBiddingAdApi
  void NotifyWin() override {
    Deferred([](device::JavaObject& o) { o.Call("notifyWin"); });
  }
  void NotifyLoss() override {
    Deferred([](device::JavaObject& o) { o.Call("notifyLoss"); });
  }
  void SetInterceptAdCreativeRequest(const std::string& unitId, bool isIntercept) override {
    Deferred(
        [unitId, isIntercept](device::JavaObject& o) { o.Call("setInterceptAdCreativeRequest", unitId, isIntercept); });
  }
  bool IsInterceptAdCreativeRequest(const std::string& unitId) override {
    return _androidJavaObject && device::As<bool>(_androidJavaObject->Call("isInterceptAdCreativeRequest", unitId));
  }
  void NotifyLoadAdCreative(const std::string& unitId) override {
    Deferred([unitId](device::JavaObject& o) { o.Call("notifyLoadAdCreative", unitId); });
  }
  void NotifyNotLoadAdCreative(const std::string& unitId) override {
    Deferred([unitId](device::JavaObject& o) { o.Call("notifyNotLoadAdCreative", unitId); });
  }

  // The Java side's callbacks, on its own threads: handed to the client unchanged.
  device::JavaValue Invoke(std::string_view method, const device::JavaArgs& args) override {
    // The locked pointer keeps the client alive until its handler has returned.
    auto client = _mappingCallback.lock();
    if (!client) return {};
    const std::string& unitId = device::Arg<std::string>(args, 0);
    // The payload is the second argument when that is a string; a missing argument or one of
    // another type becomes monostate.
    const auto payload = [&args]() -> MappingPayload {
      if (args.size() < 2) return std::monostate{};
      if (const auto* text = std::get_if<std::string>(&args[1])) return *text;
      return std::monostate{};
    };
    if (method == "OnAdBiddingSuccess") {
      client->OnAdBiddingSuccess(unitId, payload());
    } else if (method == "OnAdBiddingFailure") {
      client->OnAdBiddingFailure(unitId, payload());
    } else if (method == "OnAdLoaded") {
      client->OnAdLoaded(unitId, payload());
    } else if (method == "OnAdFailedToLoad") {
      client->OnAdFailedToLoad(unitId, payload());
    } else if (method == "OnAdFailedToShow") {
      client->OnAdFailedToShow(unitId, payload());
    } else if (method == "OnAdImpression") {
      client->OnAdImpression(unitId);
    } else if (method == "OnAdPaid") {
      // The fourth argument is optional: with three arguments, or a fourth that is not a string,
      // extra stays nullopt.
      std::optional<std::string> extra;
      if (args.size() > 3)
        if (const auto* text = std::get_if<std::string>(&args[3])) extra = *text;
      client->OnAdPaid(unitId, device::Arg<int64_t>(args, 1), device::Arg<std::string>(args, 2), extra);
    } else if (method == "OnAdClicked") {
      client->OnAdClicked(unitId);
    } else if (method == "OnUserEarnedReward") {
      client->OnUserEarnedReward(unitId);
    } else if (method == "OnAdClosed") {
      client->OnAdClosed(unitId);
    } else if (method == "OnBannerDetailOpened") {
      client->OnBannerDetailOpened(unitId);
    } else if (method == "OnBannerDetailClosed") {
      client->OnBannerDetailClosed(unitId);
    }
    // A method name that matches no branch ends here too, with the same empty result and without
    // reaching the client.
    return {};
  }

 private:
  // A load that the Java side refuses by throwing ends as a failed load, so that its request hears its outcome.
  template <class F>
  void Load(const std::string& unitId, F&& call) {
    if (!_androidJavaObject) return;
    try {
      call();
    } catch (const std::exception& e) {
      // The failure takes the same path as one reported by Java, with a text payload: an exception
      // saying "x" arrives as {"code":-1,"message":"x"}. The client hears it on the calling
      // thread, before LoadAd returns.
      if (auto client = _mappingCallback.lock())
        client->OnAdFailedToLoad(unitId, nlohmann::json{{"code", -1}, {"message", e.what()}}.dump());
    }
  }

  // Returns at once; the call is made on the main thread while the Java object is still there.
  void Deferred(std::function<void(device::JavaObject&)> call) {
    // The captured pointer keeps the bridge alive until a queued call has run.
    auto self = shared_from_this();
    auto run = [self, call = std::move(call)] {
      // Checked when the call runs, not when it is queued, because Destroy may come in between.
      if (!self->_androidJavaObject) return;
      try {
        call(*self->_androidJavaObject);
      } catch (...) {
        // The exception ends here, so it reaches neither a caller on the main thread nor the code
        // that runs the posted call.
        ReportCallbackError(std::current_exception(), "ad client bridge");
      }
    };
    if (IsMainThread()) {
      // On the main thread the Java call is already finished when Deferred returns; from other
      // threads it happens later.
      run();
    } else {
      PostToMainThread(std::move(run));
    }
  }

  std::shared_ptr<device::JavaObject> _androidJavaObject;
  // Weak, so the bridge does not keep its client alive; each use has to lock it and cope with
  // null.
  std::weak_ptr<IAdMappingCallback> _mappingCallback;
  ADStyle _adStyle = ADStyle::UnKnown;
};

}  // namespace

BridgePtr NewAndroidAdClientBridge(const std::string& androidAdClientClass, const std::string& androidCallbackClass,
                                   std::weak_ptr<IAdMappingCallback> adClient) {
  auto bridge = std::make_shared<AndroidAdClientBridge>(androidCallbackClass, std::move(adClient));
  // Has to follow make_shared. If making the Java object throws, the half-built bridge is released
  // and the caller gets none.
  bridge->Construct(androidAdClientClass);
  return bridge;
}

}  // namespace mediation
