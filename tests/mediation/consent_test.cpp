// Consent through the desktop's consent SDK: no form outside a consent region, the form inside one, the events of
// each step, the consent string it stores and what the analytics consent signals make of it.
#include "mediation/networks/consent.h"

#include <gmock/gmock.h>

#include "app/desktop_views.h"
#include "base/errors.h"
#include "device/desktop/consent_standin.h"
#include "device/java_bridge.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "kit/kit.h"
#include "mediation/halyard_mediation.h"
#include "services/services_fixture.h"
#include "support/pictures.h"

namespace mediation::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the game against the simulated consent SDK and records what comes out of it: events as
// text, completions as "ok" or an error message, and the signals through the analytics journal.
// Tests step frames by hand, so each waits for a sign of the step it needs before it checks.
class ConsentTest : public services::testing::ServicesTest {
 protected:
  // Each test begins on a phone outside a consent region. Those that need the region call Boot
  // again, which counts as a new start of the game.
  ConsentTest() { Boot(); }
  // A run on the phone that device.json describes.
  void Boot(const std::string& device = "{}") {
    // The device description follows the relaunch, and the views are registered before any test
    // gathers consent, since the form is one of the things they show. Only events_ is emptied
    // here. completions_ carries over from one start to the next until a test clears it.
    RelaunchWithAssets();
    Device(device);
    app::RegisterDesktopViews();
    events_.clear();
    // Writes each event as its name followed by key=value pairs in the order they were given, for
    // example "UMP_status_app_open last_consent=-1". The visit formats whichever type a value
    // holds.
    UmpController::TestEventWatcher() = [this](const std::string& name, const EventParams& params) {
      std::string text = name;
      for (const auto& [key, value] : params)
        std::visit([&, &k = key](const auto& v) { text += " " + k + "=" + fmt::format("{}", v); }, value);
      events_.push_back(text);
    };
  }
  // Each completion adds one entry, so the length of completions_ also shows whether a gathering
  // was answered twice or not at all.
  void Gather(bool firstOpen = true) {
    UmpController::GatherConsent(
        firstOpen, [this](std::optional<FormError> error) { completions_.push_back(error ? error->message : "ok"); });
  }
  // Looks the form up anew on every call and gives null when none is open, so no test keeps a
  // pointer to a form that has closed.
  static device::ConsentForm* Form() { return engine::Scenes::Instance().FindObjectOfType<device::ConsentForm>(); }
  // A failed ASSERT leaves only this helper, not the test that called it. The three frames let the
  // form act on the press before the caller goes on.
  void Press(engine::Ref<engine::Button> button) {
    ASSERT_TRUE(button);
    button->OnClick.Raise();
    Frames(3);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    // An event without parameters has no space. find then gives npos and substr keeps the whole
    // name.
    for (const auto& e : events_) out.push_back(e.substr(0, e.find(' ')));
    return out;
  }
  // The consent the analytics service was last given, as the journal holds it.
  std::string LastConsent() const {
    // Takes the newest entry and gives an empty string when nothing was sent, which the tests use
    // as the condition to wait on. The result is compared as text, so the order of the keys
    // matters.
    auto sent = Sent("analytics", "consent");
    return sent.empty() ? "" : sent.back()["params"].dump();
  }

  std::vector<std::string> events_;
  std::vector<std::string> completions_;
};

TEST_F(ConsentTest, OutsideAConsentRegionAdsMayBeRequestedWithoutAForm) {
  Gather();
  // Waits for the signals and not for the completion, so that the checks below see the whole pass,
  // including the events after the status update.
  FramesUntil([&] { return !LastConsent().empty(); });
  EXPECT_THAT(completions_, ElementsAre("ok"));
  EXPECT_EQ(Form(), nullptr);
  EXPECT_TRUE(UmpController::CanRequestAds());
  EXPECT_EQ(UmpController::Status(), UmpConsentStatus::NotRequired);
  EXPECT_FALSE(UmpController::PrivacyOptionsRequired());
  EXPECT_THAT(Names(), ElementsAre("UMP_status_app_open", "UMP_status_update", "UMP_SDK_init"));
  EXPECT_EQ(events_[0], "UMP_status_app_open last_consent=-1");
  EXPECT_EQ(LastConsent(), R"({"AdStorage":true,"AnalyticsStorage":true,"AdUserData":true,"AdPersonalization":true})");
}

TEST_F(ConsentTest, AgreeingOnTheFormStartsAdsAndGrantsTheSignals) {
  Boot(R"({"consent_region": "EEA"})");
  Gather();
  ASSERT_TRUE(FramesUntil([] { return Form() != nullptr; }));
  // The gathering stays unanswered for as long as the form is open.
  EXPECT_THAT(completions_, IsEmpty());
  EXPECT_EQ(Form()->region->Text(), "Region: EEA");
  Press(Form()->accept);
  FramesUntil([&] { return !LastConsent().empty(); });
  EXPECT_THAT(completions_, ElementsAre("ok"));
  EXPECT_THAT(Names(), ElementsAre("UMP_status_app_open", "UMP_status_update", "UMP_show_dialog", "UMP_dialog_result",
                                   "UMP_SDK_init"));
  EXPECT_THAT(events_[2], ::testing::StartsWith("UMP_show_dialog consent_status=2 retry_count=0"));
  EXPECT_THAT(events_[3], ::testing::StartsWith("UMP_dialog_result consent_status=3 retry_count=0"));
  EXPECT_TRUE(UmpController::CanRequestAds());
  EXPECT_TRUE(UmpController::PrivacyOptionsRequired());
  EXPECT_EQ(LastConsent(), R"({"AdStorage":true,"AnalyticsStorage":true,"AdUserData":true,"AdPersonalization":true})");

  // At the next start the consent stands: the completion comes at once, the update's answer calls nothing more
  // and hands the same signals over no second time.
  Boot(R"({"consent_region": "EEA"})");
  // Counted after the new start, so the comparison at the end covers this start alone: one entry,
  // although both the stored consent and the update's answer could each have caused one.
  const size_t given = Sent("analytics", "consent").size();
  // Boot keeps the completion of the first start, which would otherwise be counted with this one.
  completions_.clear();
  Gather(false);
  EXPECT_THAT(completions_, ElementsAre("ok"));
  EXPECT_EQ(events_[0], "UMP_status_app_open last_consent=3");
  // The wait ends at the second event and three are expected. The five extra frames let the last
  // one arrive and would also bring a surplus completion or a form to light.
  FramesUntil([&] { return events_.size() >= 2; });
  Frames(5);
  EXPECT_THAT(Names(), ElementsAre("UMP_status_app_open", "UMP_SDK_init", "UMP_status_update"));
  EXPECT_THAT(completions_, ElementsAre("ok"));
  EXPECT_EQ(Form(), nullptr);
  EXPECT_EQ(Sent("analytics", "consent").size(), given + 1);
}

TEST_F(ConsentTest, DecliningKeepsAdsOffAndDeniesTheSignals) {
  Boot(R"({"consent_region": "EEA"})");
  Gather();
  ASSERT_TRUE(FramesUntil([] { return Form() != nullptr; }));
  // Declining still completes with "ok", because the completion only reports errors. Whether ads
  // may be requested has to be read from CanRequestAds. Neither the dialog result nor the SDK
  // start appears among the events.
  Press(Form()->decline);
  FramesUntil([&] { return !LastConsent().empty(); });
  EXPECT_THAT(completions_, ElementsAre("ok"));
  EXPECT_FALSE(UmpController::CanRequestAds());
  EXPECT_THAT(Names(), ElementsAre("UMP_status_app_open", "UMP_status_update", "UMP_show_dialog"));
  EXPECT_EQ(LastConsent(),
            R"({"AdStorage":false,"AnalyticsStorage":false,"AdUserData":false,"AdPersonalization":false})");
}

// The game gathers again whenever it looks for an ad while ads may not be requested: after a decline that pass
// brings no form, until the next start asks again.
TEST_F(ConsentTest, ADeclineIsAskedAgainAtTheNextStartNotAtEveryGathering) {
  Boot(R"({"consent_region": "EEA"})");
  Gather();
  ASSERT_TRUE(FramesUntil([] { return Form() != nullptr; }));
  Press(Form()->decline);
  // The first gathering must be answered before the next begins, since one made while another is
  // pending gets no answer.
  ASSERT_TRUE(FramesUntil([&] { return completions_.size() == 1; }));
  Gather(false);
  EXPECT_TRUE(FramesUntil([&] { return completions_.size() == 2; }));
  EXPECT_EQ(Form(), nullptr);
  EXPECT_FALSE(UmpController::CanRequestAds());
  EXPECT_EQ(Names().back(), "UMP_show_dialog");  // the pass still ran, and asked for the form

  // A new start brings the form back even though firstOpen is false, so the earlier decline is not
  // remembered as a final answer.
  Boot(R"({"consent_region": "EEA"})");
  Gather(false);
  EXPECT_TRUE(FramesUntil([] { return Form() != nullptr; }));
  Press(Form()->accept);
  EXPECT_TRUE(UmpController::CanRequestAds());
}

TEST_F(ConsentTest, AfterADeclineTheMediationNeverStartsItsNetworks) {
  Boot(R"({"consent_region": "EEA"})");
  auto& facade = HalyardMediation::Instance();
  bool completed = false;
  facade.InitializeAsync([&](const std::vector<Platform>&) { completed = true; });
  ASSERT_TRUE(FramesUntil([] { return Form() != nullptr; }));
  Press(Form()->decline);
  // That something does not happen cannot be waited for, so thirty frames give the networks time
  // to start if they were going to.
  Frames(30);
  EXPECT_EQ(facade.MediationInitializeState(), MediationState::NotInitialized);
  EXPECT_FALSE(completed);
  std::optional<int32_t> code;
  // No frame runs between the call and the check, so the refusal has to arrive inside LoadReward
  // itself. The callback reads the error without a test for null, as a refused load must carry
  // one.
  facade.LoadReward("revive", "27276", [&](const SessionResult& r) { code = r.GetError()->GetCode(); });
  EXPECT_EQ(code, 10000);
}

TEST_F(ConsentTest, AFormThatGoesWithoutAChoiceDecidesNothing) {
  Boot(R"({"consent_region": "EEA"})");
  Gather();
  ASSERT_TRUE(FramesUntil([] { return Form() != nullptr; }));
  // Removes the form without either button. The gathering must still complete, or it would stay
  // pending and block later ones, but no decision may be recorded.
  Form()->GetNode().Destroy();
  FramesUntil([&] { return !completions_.empty(); });
  EXPECT_THAT(completions_, ElementsAre("ok"));
  EXPECT_FALSE(UmpController::CanRequestAds());
  EXPECT_THAT(Sent("consent", "decision"), IsEmpty());
}

TEST_F(ConsentTest, ASecondGatheringWhileOneIsPendingIsNeverAnswered) {
  Boot(R"({"consent_region": "EEA"})");
  Gather();
  // Counts calls to the second callback, which is dropped and not queued: it stays at zero even
  // after the first gathering has finished and ten more frames have run.
  int second = 0;
  UmpController::GatherConsent(true, [&](std::optional<FormError>) { ++second; });
  ASSERT_TRUE(FramesUntil([] { return Form() != nullptr; }));
  Press(Form()->accept);
  Frames(10);
  EXPECT_THAT(completions_, ElementsAre("ok"));
  EXPECT_EQ(second, 0);
  EXPECT_EQ(Form(), nullptr);
}

TEST_F(ConsentTest, TheFormLooksLikeTheGame) {
  std::string error;
  // The art is put in place before Boot so that the launch can already use it.
  ASSERT_TRUE(tanglet::testing::UseShippedArt(error)) << error;
  Boot(R"({"consent_region": "EEA"})");
  kit::Picture(kit::Fill(kit::CanvasRoot("Backdrop", -10), "sky"), "backgrounds/home");
  Gather();
  ASSERT_TRUE(FramesUntil([] { return Form() != nullptr; }));
  std::vector<std::string> texts;
  for (auto* label : Form()->GetNode().GetAllInChildren<engine::Label>()) texts.push_back(label->Text());
  EXPECT_THAT(texts, ::testing::Contains("Simulated consent form"));
  // Only checks that a picture was produced. How it looks is not compared with anything.
  EXPECT_GT(tanglet::testing::TakePicture(DataDir(), "consent_form"), 0u);
  Press(Form()->accept);
}

// --- the consent string and the signals -----------------------------------------------------------------------

TEST(TcStringTest, TheCoreSegmentIsRead) {
  // Encodes and parses in one go, with a further segment after the dot that must not disturb the
  // first. The creation time is larger than 32 bits can hold, so it also shows that the field is
  // read in full.
  const auto tc = ParseTcString(device::EncodeTcString({1, 3, 4, 7}, {8, 755}, 17000000000) + ".YAAAAAAAAAAA");
  EXPECT_EQ(tc.version, 2);
  EXPECT_EQ(tc.created, 17000000000);
  EXPECT_EQ(tc.consentLanguage, "EN");
  EXPECT_EQ(tc.purposesConsent, (std::set<int32_t>{1, 3, 4, 7}));
  EXPECT_EQ(tc.vendorConsents, (std::set<int32_t>{8, 755}));
  EXPECT_TRUE(tc.vendorLegitimateInterests.empty());
}

// A hand-made core segment whose vendor consents are range encoded: vendor 2 and vendors 750 to 760.
TEST(TcStringTest, RangeEncodedVendorsAreRead) {
  std::string bits;
  // Appends a number as exactly width binary digits, highest bit first. put(2, 6) adds 000010,
  // which becomes the letter C at the end. Fields have no separators, so one wrong width would
  // shift everything after it.
  auto put = [&](int64_t value, int width) {
    for (int b = width - 1; b >= 0; --b) bits += ((value >> b) & 1) ? '1' : '0';
  };
  put(2, 6);
  put(1, 36);
  put(1, 36);
  put(7, 12);
  put(1, 12);
  put(0, 6);
  put(4, 12);  // "AE"
  put(1, 12);
  put(4, 6);
  put(0, 2);
  put(0, 12);
  // Purpose n sits at bit 24 - n, counted from the lowest, so purpose 1 is the highest of the 24
  // bits and purpose 3 would be 1 << 21.
  put(1u << 23, 24);  // purpose 1
  put(0, 24);
  put(0, 1);
  put(0, 12);
  put(760, 16);  // vendor consents: the highest id, range encoding, two entries
  put(1, 1);
  put(2, 12);
  // A leading 0 announces a single id and a leading 1 a range with both ends included. Vendor 2
  // and the 11 ids from 750 to 760 make the 12 vendors expected below.
  put(0, 1);
  put(2, 16);
  put(1, 1);
  put(750, 16);
  put(760, 16);
  // A highest id of 0 with no range encoding means that no vendor bits follow.
  put(0, 16);  // no legitimate interests
  put(0, 1);
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  while (bits.size() % 6) bits += '0';
  std::string text;
  // Every six bits pick one letter. The zeros added before this keep the last group at full
  // length: a lone "1" would otherwise read as 1, where padded to 100000 it is 32.
  for (size_t i = 0; i < bits.size(); i += 6) text += kAlphabet[std::stoi(bits.substr(i, 6), nullptr, 2)];
  const auto tc = ParseTcString(text);
  EXPECT_EQ(tc.purposesConsent, (std::set<int32_t>{1}));
  EXPECT_EQ(tc.vendorConsents.size(), 12u);
  EXPECT_TRUE(tc.VendorConsented(2));
  EXPECT_TRUE(tc.VendorConsented(755));
  // The id just below the range, to catch a start that is off by one.
  EXPECT_FALSE(tc.VendorConsented(749));
}

TEST(TcStringTest, ABrokenStringIsRefused) {
  // Each text must be refused as a whole and not read in part. The * is not in the alphabet, and
  // CAAA holds only 24 bits, which end inside the creation time that follows the six bits of the
  // version.
  for (const std::string text : {"", "C*AAAA", "CAAA", "BOEFEAyOEFEAyAHABDENAI4AAAB9vABAASA"})
    EXPECT_THROW(ParseTcString(text), base::FormatError) << text;
}

// The Java side as the signals read it: a consent status and a stored consent string.
class ConsentModeTest : public ConsentTest {
 protected:
  // Puts scripted answers in place of the two Java classes. It can be called again within a test,
  // and the signals then follow the newest answers.
  void Phone(UmpConsentStatus status, std::optional<std::string> tcString) {
    auto& bridge = device::JavaBridge::Instance();
    bridge.Register(std::string(kConsentSdkClass)).Static("getConsentStatus", [status](const device::JavaArgs&) {
      return device::JavaValue(static_cast<int32_t>(status));
    });
    // A new counter for each call, so reads are counted per row. The handler shares ownership of
    // it and can go on counting after tcReads_ points to another.
    tcReads_ = std::make_shared<int>(0);
    bridge.Register(std::string(kTcfManagerClass))
        .Static("GetTcString", [tcString, reads = tcReads_](const device::JavaArgs&) {
          ++*reads;
          // An empty JavaValue stands for a phone that has no consent string stored.
          return tcString ? device::JavaValue(*tcString) : device::JavaValue{};
        });
  }
  std::shared_ptr<int> tcReads_;
};

TEST_F(ConsentModeTest, TheSignalsFollowTheRegionAndTheConsentString) {
  const std::string all =
      "{\"AdStorage\":true,\"AnalyticsStorage\":true,\"AdUserData\":true,\"AdPersonalization\":true}";
  const std::string none =
      "{\"AdStorage\":false,\"AnalyticsStorage\":false,\"AdUserData\":false,\"AdPersonalization\":false}";
  // Outside the region everything is granted without reading the string. Inside it the string
  // decides, whether the status is Required or Obtained: purpose 1 alone grants only the two
  // storage signals, and all four purposes grant nothing when vendor 755 is absent.
  struct Row {
    UmpConsentStatus status;
    std::set<int32_t> purposes, vendors;
    std::string expected;
    int tcReads;
  } rows[] = {
      {UmpConsentStatus::NotRequired, {}, {}, all, 0},
      {UmpConsentStatus::Obtained, {1, 3, 4, 7}, {755}, all, 1},
      {UmpConsentStatus::Required,
       {1},
       {755},
       "{\"AdStorage\":true,\"AnalyticsStorage\":true,\"AdUserData\":false,\"AdPersonalization\":false}",
       1},
      {UmpConsentStatus::Obtained, {1, 3, 4, 7}, {754}, none, 1},
  };
  for (const auto& row : rows) {
    Phone(row.status, device::EncodeTcString(row.purposes, row.vendors, 1));
    GoogleConsentModeController::UpdateConsentMode();
    EXPECT_EQ(LastConsent(), row.expected) << Name(row.status);
    // The first two rows expect the same signals, so the text alone could be left over from the
    // row before. The number of reads shows that the string was really consulted.
    EXPECT_EQ(*tcReads_, row.tcReads) << Name(row.status);
  }
  EXPECT_EQ(GoogleConsentModeController::ConsentSettingsToString(
                GoogleConsentModeController::GenerateConsentSettings(ConsentState::Granted)),
            "AdStorage: Granted, AnalyticsStorage: Granted, AdUserData: Granted, AdPersonalization: Granted");
}

TEST_F(ConsentModeTest, AMissingConsentStringInTheRegionChangesNothing) {
  // Covers a string that is absent and one that cannot be parsed. In both cases UpdateConsentMode
  // returns normally and sends nothing, neither a grant nor a denial.
  Phone(UmpConsentStatus::Obtained, std::nullopt);
  GoogleConsentModeController::UpdateConsentMode();
  Phone(UmpConsentStatus::Required, "not a consent string");
  GoogleConsentModeController::UpdateConsentMode();
  EXPECT_EQ(LastConsent(), "");
}

TEST(AnalysisParamsBuilderTest, ParametersKeepTheirOrderAndLeaveOutWhatHasNoValue) {
  // Five calls give three parameters. Setting ConsentStatus again replaces the value but keeps its
  // first place, the empty Error is left out, and a RetryCount of 0 stays because zero is a value.
  auto params = AnalysisParamsBuilder::Create()
                    .ConsentStatus(2)
                    .Update("false")
                    .Error(std::nullopt)
                    .RetryCount(0)
                    .ConsentStatus(3)
                    .BuildParams();
  ASSERT_EQ(params.size(), 3u);
  EXPECT_EQ(params[0].first, "consent_status");
  // The status goes in as a plain integer and is held as int64_t. std::get throws if the variant
  // holds another type.
  EXPECT_EQ(std::get<int64_t>(params[0].second), 3);
  EXPECT_EQ(params[1].first, "update");
  EXPECT_EQ(params[2].first, "retry_count");
}

}  // namespace
}  // namespace mediation::testing
