// DESKTOP STAND-IN of the consent SDK: "com.ump.wrapper.ConsentManager" and "com.ump.wrapper.TcfManager".
#include "device/desktop/consent_standin.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "device/desktop/device_settings.h"
#include "device/desktop/standin_journal.h"
#include "device/desktop/standin_words.h"
#include "device/java_bridge.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/env.h"
#include "engine/io/outside_json.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace device {

namespace {

using Json = nlohmann::ordered_json;

// The SDK's numbers.
constexpr int32_t kUnknown = 0, kNotRequired = 1, kRequired = 2, kObtained = 3;
// Sent to the listener as the first of two arguments, with the message as the second.
constexpr int32_t kInternalError = 1, kNetworkError = 2;
constexpr int32_t kCmpId = 300;  // the desktop's consent platform
constexpr int32_t kVendorListVersion = 150;
constexpr int32_t kGoogleVendor = 755;

// Collects fields of arbitrary bit width and turns them into text at the end. Nothing marks where
// a field begins, so a reader relies on the exact order and widths of the calls.
class BitWriter {
 public:
  // Highest bit first: 2 in 6 bits is 000010. Bits above `width` are cut off silently, so the
  // caller must pick a width that holds the value.
  void Int(int64_t value, int width) {
    for (int b = width - 1; b >= 0; --b) bits_.push_back(((value >> b) & 1) != 0);
  }
  void Letters(std::string_view two) {
    // Capital letters A to Z only, counted from 0: "EN" becomes 4 and 13, that is 000100 001101.
    for (char c : two) Int(c - 'A', 6);
  }
  void Flags(const std::set<int32_t>& on, int width) {
    // Ids start at 1, so id 1 is the first bit written. An id greater than `width` is left out.
    for (int i = 1; i <= width; ++i) Int(on.count(i) ? 1 : 0, 1);
  }
  std::string Base64Url() const {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    for (size_t i = 0; i < bits_.size(); i += 6) {
      int sextet = 0;
      // Past the end, zero bits fill up the last sextet. 259 bits, for example, give 44
      // characters, the last with one real bit and five zeros; no "=" is added.
      for (size_t b = 0; b < 6; ++b) sextet = (sextet << 1) | (i + b < bits_.size() && bits_[i + b] ? 1 : 0);
      out.push_back(kAlphabet[sextet]);
    }
    return out;
  }

 private:
  std::vector<bool> bits_;
};

// The consent state behind both Java classes. The status and the string are kept in a file and
// loaded on construction, so a consent from an earlier run counts before the first Update;
// answered_ lasts for this run alone.
class ConsentSdk {
 public:
  ConsentSdk() : app_(engine::Application::Current()) { Load(); }

  bool Required() const { return !DeviceSettings::Current().consentRegion.empty(); }
  int32_t Status() const { return status_; }
  bool CanRequestAds() const { return status_ == kNotRequired || status_ == kObtained; }
  // Combines the stored status with the region set now: 0 until a status is known, then 2 with a
  // region and 1 without. showPrivacyOptionsForm opens the form only on 2.
  int32_t PrivacyOptions() const { return status_ == kUnknown ? 0 : Required() ? 2 : 1; }
  const std::string& TcString() const { return tcString_; }

  // A refresh: the region decides, a consent given earlier stands.
  std::optional<std::pair<int32_t, std::string>> Update() {
    // Returns before touching status_ or the file, so an earlier consent survives a failed
    // refresh.
    if (!DeviceSettings::Current().reachable) return std::pair{kNetworkError, std::string("Error making request.")};
    if (!Required()) {
      // This replaces even an obtained consent. If a region is set again later, the next Update
      // finds a status other than kObtained and requires the form once more.
      status_ = kNotRequired;
    } else if (status_ != kObtained) {
      status_ = kRequired;
    }
    Save();
    return std::nullopt;
  }

  // The consent form comes up while consent is required and the player has not answered it in this run: a
  // decline is asked again at the next start, not each time the game looks for an ad.
  bool FormDue() const { return status_ == kRequired && !answered_; }

  // A decline also stores a string, one without purposes or vendors, and leaves the status at
  // kRequired. It can thus withdraw an earlier consent, after which CanRequestAds is false.
  void Decide(bool accepted) {
    answered_ = true;
    // Milliseconds divided by 100 give tenths of a second: 1,700,000,000,000 ms becomes
    // 17,000,000,000, which fits the 36 bits the string has for it.
    const int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(app_.Now().time_since_epoch()).count() / 100;
    std::set<int32_t> purposes, vendors;
    if (accepted) {
      for (int32_t p = 1; p <= 10; ++p) purposes.insert(p);
      vendors.insert(kGoogleVendor);
    }
    tcString_ = EncodeTcString(purposes, vendors, now);
    status_ = accepted ? kObtained : kRequired;
    Save();
    NoteSent("consent", "decision", accepted ? "accepted" : "declined", {{"tc_string", tcString_}});
  }

  // With the status unknown, FormDue stays false until an Update asks for consent again. The file
  // is removed rather than rewritten, so the next start also begins empty.
  void Reset() {
    answered_ = false;
    status_ = kUnknown;
    tcString_.clear();
    app_.Environment().Remove(Path());
  }

 private:
  engine::Path Path() const { return app_.Options().dataDir / kConsentStateFile; }
  void Load() {
    auto text = app_.Environment().Read(Path());
    if (!text) return;
    const Json json = engine::ParseOutsideJson<Json>(*text);
    if (!json.is_object()) {
      engine::LogWarning("device", "{} is unreadable; no consent is stored", std::string(kConsentStateFile));
      return;
    }
    // Each field is checked by itself: one of the wrong type keeps its default while the other is
    // still loaded.
    if (json.contains("status") && json["status"].is_number_integer()) status_ = json["status"].get<int32_t>();
    if (json.contains("tc_string") && json["tc_string"].is_string()) tcString_ = json["tc_string"].get<std::string>();
  }
  void Save() {
    Json json;
    json["status"] = status_;
    json["tc_string"] = tcString_;
    if (!app_.Environment().WriteAtomic(Path(), json.dump(2)))
      engine::LogWarning("device", "{} could not be written", std::string(kConsentStateFile));
  }

  engine::Application& app_;
  bool answered_ = false;  // the player chose on a form in this run
  int32_t status_ = kUnknown;
  std::string tcString_;
};

void Answer(const std::shared_ptr<JavaProxy>& listener, std::string_view method,
            std::optional<std::pair<int32_t, std::string>> error) {
  // The name is copied into a string because the view may no longer be valid when the callback
  // runs on a later frame.
  AnswerLater([listener, method = std::string(method), error] {
    if (error) {
      listener->Invoke(method, {error->first, error->second});
    } else {
      listener->Invoke(method, {});
    }
  });
}

// Shows the form; the answer comes with the player's choice.
void ShowForm(const std::shared_ptr<ConsentSdk>& sdk, const std::shared_ptr<JavaProxy>& listener) {
  auto& assets = engine::Assets::Instance();
  auto* node = assets.Has(kConsentFormAddress) ? assets.Instantiate(kConsentFormAddress) : nullptr;
  auto* form = node ? node->Get<ConsentForm>() : nullptr;
  if (!form) {
    Answer(listener, "onConsentFormDismissed", std::pair{kInternalError, std::string("the consent form is missing")});
    return;
  }
  node->MakePersistent();  // a scene switch must not take an open form with it
  // Closing without a choice leaves the status alone, yet the listener still hears of the
  // dismissal, without an error. Decide runs first, so the listener already sees the new status.
  form->Show(DeviceSettings::Current().consentRegion, [sdk, listener](std::optional<bool> accepted) {
    if (accepted) sdk->Decide(*accepted);
    Answer(listener, "onConsentFormDismissed", std::nullopt);
  });
}

}  // namespace

// Writes the fields in fixed order and width; moving or resizing one shifts all that follow. With
// vendor 755 the result is 1014 bits or 169 characters, with no vendors 259 bits or 44 characters.
std::string EncodeTcString(const std::set<int32_t>& purposes, const std::set<int32_t>& vendors, int64_t deciseconds) {
  BitWriter out;
  out.Int(2, 6);  // version
  out.Int(deciseconds, 36);
  out.Int(deciseconds, 36);
  out.Int(kCmpId, 12);
  out.Int(1, 12);  // CMP version
  out.Int(1, 6);   // consent screen
  out.Letters("EN");
  out.Int(kVendorListVersion, 12);
  out.Int(4, 6);  // policy version
  out.Int(1, 1);  // service specific
  out.Int(0, 1);
  out.Flags({}, 12);
  out.Flags(purposes, 24);
  out.Flags({}, 24);
  out.Int(0, 1);
  out.Letters("AA");
  // The set is sorted, so its last element is the highest id. It sets the length of the vendor
  // field: for 755 alone, 754 zeros and a one; for an empty set, no bits.
  const int32_t maxVendor = vendors.empty() ? 0 : *vendors.rbegin();
  out.Int(maxVendor, 16);
  out.Int(0, 1);  // a bit field
  out.Flags(vendors, maxVendor);
  out.Int(0, 16);  // no legitimate interests
  out.Int(0, 1);
  out.Int(0, 12);  // no publisher restrictions
  return out.Base64Url();
}

void ConsentForm::Awake() {
  if (accept) accept->OnClick.Add(engine::Owner(this), [this] { Choose(true); });
  if (decline) decline->OnClick.Add(engine::Owner(this), [this] { Choose(false); });
}

// Call it right after the form is created: until then a press closes the form with nobody to tell.
void ConsentForm::Show(std::string_view regionName, std::function<void(std::optional<bool>)> answer) {
  if (region) region->SetText(Words("Region: {0}", regionName));
  answer_ = std::move(answer);
}

void ConsentForm::Choose(bool accepted) {
  // Taken out before the node is destroyed, so that OnDestroy finds nothing left and the answer is
  // given once. The local copy also keeps the callback usable after Destroy.
  auto answer = std::exchange(answer_, nullptr);
  GetNode().Destroy();
  if (answer) answer(accepted);
}

void ConsentForm::OnDestroy() {
  // Gone without a choice (the game closed): the form is dismissed and nothing is decided.
  if (auto answer = std::exchange(answer_, nullptr)) answer(std::nullopt);
}

void RegisterConsentClasses(engine::Application&) {
  // One object shared by every handler below, so TcfManager returns the string that a
  // ConsentManager form produced. Its constructor reads the file through the current application,
  // which must exist by now.
  auto sdk = std::make_shared<ConsentSdk>();
  auto& bridge = JavaBridge::Instance();
  auto& manager = bridge.Register("com.ump.wrapper.ConsentManager");
  manager.Static("requestConsentInfoUpdate", [sdk](const JavaArgs& args) {
    auto listener = Arg<std::shared_ptr<JavaProxy>>(args, 0);
    NoteSent("consent", "request", "update", {{"region", DeviceSettings::Current().consentRegion}});
    // The fresh information holds from the answer on, as on the phone.
    AnswerLater([sdk, listener] {
      if (auto error = sdk->Update()) {
        listener->Invoke("onConsentInfoUpdated", {error->first, error->second});
      } else {
        listener->Invoke("onConsentInfoUpdated", {});
      }
    });
    return JavaValue{};
  });
  manager.Static("canRequestAds", [sdk](const JavaArgs&) { return JavaValue(sdk->CanRequestAds()); });
  manager.Static("getConsentStatus", [sdk](const JavaArgs&) { return JavaValue(sdk->Status()); });
  manager.Static("getPrivacyOptionsRequirementStatus",
                 [sdk](const JavaArgs&) { return JavaValue(sdk->PrivacyOptions()); });
  manager.Static("loadAndShowConsentFormIfRequired", [sdk](const JavaArgs& args) {
    auto listener = Arg<std::shared_ptr<JavaProxy>>(args, 0);
    // Not being due is no error: consent not required, already obtained, declined in this run or
    // not yet requested all get a plain dismissal.
    if (!sdk->FormDue()) {
      Answer(listener, "onConsentFormDismissed", std::nullopt);
    } else {
      ShowForm(sdk, listener);
    }
    return JavaValue{};
  });
  manager.Static("showPrivacyOptionsForm", [sdk](const JavaArgs& args) {
    auto listener = Arg<std::shared_ptr<JavaProxy>>(args, 0);
    // Checks the region and not FormDue, so a player who has already answered can open the form
    // again and change the choice.
    if (sdk->PrivacyOptions() != 2) {
      Answer(listener, "onConsentFormDismissed",
             std::pair{kInternalError, std::string("Privacy options form is not required.")});
    } else {
      ShowForm(sdk, listener);
    }
    return JavaValue{};
  });
  manager.Static("reset", [sdk](const JavaArgs&) {
    sdk->Reset();
    return JavaValue{};
  });
  bridge.Register("com.ump.wrapper.TcfManager").Static("GetTcString", [sdk](const JavaArgs&) {
    return JavaValue(sdk->TcString());
  });
}

}  // namespace device
