// The desktop's ad plugin behind the Java classes of "com.gunwale.ads.plugins": the plugin manager (its extra
// parameters, and the application's resume time, which it writes at start and at every resume), the device mirror,
// the preferences (ad_prefs.json in the data folder, kept across runs), the five network initialisers and one ad
// client that serves every network's banner, interstitial and rewarded class.
//
// The ad client is driven by a table of delay, fill and revenue for each unit (assets/settings/desktop_ads.json,
// where device.json's "ads" may override a value). Every load is answered once, a repeated one again; the Meta
// client bids first and, when asked to, waits for the notice that lets it fetch the creative. A shown ad is a
// topmost page that says it is simulated, with a countdown and a close button: it takes the game's focus (a pause)
// while it is up and gives it back (a resume) before it reports the close; meanwhile the window's own focus changes
// are held back, so that switching windows cannot end the ad. A banner is a quiet labelled strip.
// It contacts nobody and answers on a later frame.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Application;
class Button;
class Label;
}  // namespace engine

namespace device {

inline constexpr std::string_view kAdPageAddress = "Desktop/AdPage";
inline constexpr std::string_view kAdBannerAddress = "Desktop/AdBanner";
inline constexpr std::string_view kAdUnitsFile = "settings/desktop_ads.json";
inline constexpr std::string_view kAdPrefsFile = "ad_prefs.json";
// Seconds a shown full-screen ad counts down before its reward (rewarded) and its "done".
inline constexpr int kAdCountdownSeconds = 5;

// The page of a shown full-screen ad; its look is the application's (a template at kAdPageAddress).
class AdPage : public engine::Component {
 public:
  engine::Ref<engine::Label> format;      // "Rewarded ad" or "Interstitial ad", translated
  engine::Ref<engine::Label> advertiser;  // the network and the unit
  engine::Ref<engine::Label> countdown;
  engine::Ref<engine::Button> close;

  // Counts `seconds` down; `onDone` runs at zero, `onClose` once when the close button is pressed or the page goes.
  void Play(std::string formatText, std::string advertiserText, int seconds, std::function<void()> onDone,
            std::function<void()> onClose);
  int SecondsLeft() const { return left_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Task<> Count();
  void ShowLeft();
  int left_ = 0;
  std::function<void()> onDone_;
  std::function<void()> onClose_;
};

// A banner: a strip with a caption; a tap on it is the ad's click.
class AdBanner : public engine::Component {
 public:
  engine::Ref<engine::Label> caption;
  engine::Ref<engine::Button> face;
};

// Registers the plugin's classes on the bridge; InstallOutsideServices calls it.
void RegisterAdPluginClasses(engine::Application& app);

// True while a shown ad holds the game's focus: the window then keeps its own focus changes to itself.
bool WindowFocusHeld();

}  // namespace device
