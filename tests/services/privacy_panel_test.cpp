// The privacy agreement through the analytics module: the strip's two styles, the answers it stores and sends, the
// web view it sits under, and a strip that cannot be made.
#include <gmock/gmock.h>

#include "analytics_fixture.h"
#include "engine/io/settings_store.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "services/analytics/privacy_web_panel.h"
#include "services/framework/web_util.h"
#include "services/views.h"

namespace services {
namespace {

using analytics::PrivacyWebPanel;
using testing::AnalyticsTest;

// These tests drive the privacy strip through its real buttons. A test edits the JSON setting if
// it needs to, then Open relaunches, registers the views and hands back a ready module, from which
// the test opens an agreement page. Outcomes are read from the strip's two button containers, the
// web view, the settings store under privacyIsAgreed and the analytics events sent.
class PrivacyPanelTest : public AnalyticsTest {
 protected:
  // The relaunch comes first because it replaces the running application, so the views and the
  // module belong to the new run. Take the returned reference anew after each call, as the loop
  // over two types does.
  analytics::AnalysisModule& Open(std::string asset = testing::kAnalysisSetting) {
    RelaunchWithAssets();
    RegisterViews();
    return Ready(std::nullopt, std::move(asset));
  }
  static bool Shown(const engine::Ref<engine::Node>& container) { return container->ActiveSelf(); }
};

TEST_F(PrivacyPanelTest, PolicyOffersAgreeAndRefuseAndRefusingIsStoredAndSent) {
  auto& module = Open();
  auto* web = module.OpenPrivacyWeb(PrivacyAgreementType::PrivacyPolicy);
  ASSERT_NE(web, nullptr);
  auto* panel = dynamic_cast<PrivacyWebPanel*>(web);
  EXPECT_TRUE(Shown(panel->agreeOrRefuseButtonContainer));
  EXPECT_FALSE(Shown(panel->defaultAgreeButtonContainer));
  EXPECT_EQ(panel->CurrentPanelState(), PanelState::Enter);
  ASSERT_TRUE(WebUtil::WebViewIsDisplaying());
  EXPECT_EQ(WebUtil::CurrentView()->CurrentMargins().bottom, 480);  // the strip's height on the reference screen
  bool heard = false;
  engine::Lifetime life;
  web->OnRefuseEvent().Add(life, [&] { heard = module.PrivacyIsRefused(); });  // the module answered first
  panel->refuseButton->Click();
  EXPECT_TRUE(heard);
  EXPECT_FALSE(WebUtil::WebViewIsDisplaying());
  EXPECT_EQ(panel->CurrentPanelState(), PanelState::Exit);
  // The fallback of 1 makes the check strict: a key that was not written would read 1, so 0 can
  // only be a stored refusal.
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("privacyIsAgreed", 1), 0);
  EXPECT_TRUE(AnalysisExtension::PrivacyIsProcessed(module));
  EXPECT_EQ(Events("analytics", "privacy_decline").size(), 1u);
}

TEST_F(PrivacyPanelTest, TermsOnlyCloseAndStoreNoAnswer) {
  for (const char* type : {"0", "1"}) {
    auto asset = std::string(testing::kAnalysisSetting);
    // The 16 characters are the exact length of the searched text, quotes and digit included. If
    // the setting's spelling changes, find gives npos and replace throws.
    asset.replace(asset.find("\"PrivacyType\": 1"), 16, std::string("\"PrivacyType\": ") + type);
    auto& module = Open(asset);
    auto* panel = dynamic_cast<PrivacyWebPanel*>(module.OpenPrivacyWeb(PrivacyAgreementType::TermsOfService));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Shown(panel->defaultAgreeButtonContainer)) << type;
    EXPECT_FALSE(Shown(panel->agreeOrRefuseButtonContainer)) << type;
    int closed = 0;
    engine::Lifetime life;
    panel->OnCloseEvent().Add(life, [&] { ++closed; });
    panel->defaultAgreeCloseButton->Click();
    EXPECT_EQ(closed, 1) << type;
    // Asking for the key itself tells "no answer yet" from a stored 0, which would mean a refusal.
    EXPECT_FALSE(engine::SettingsStore::Instance().HasKey("privacyIsAgreed")) << type;
    EXPECT_FALSE(AnalysisExtension::PrivacyIsProcessed(module)) << type;
  }
}

TEST_F(PrivacyPanelTest, DefaultAgreeNeverOffersARefusal) {
  auto asset = std::string(testing::kAnalysisSetting);
  asset.replace(asset.find("\"PrivacyType\": 1"), 16, "\"PrivacyType\": 0");
  auto& module = Open(asset);
  auto* panel = dynamic_cast<PrivacyWebPanel*>(module.OpenPrivacyWeb(PrivacyAgreementType::PrivacyPolicy));
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(Shown(panel->agreeOrRefuseButtonContainer));
  EXPECT_FALSE(module.PrivacyIsRefused());
}

TEST_F(PrivacyPanelTest, AStripThatCannotBeMadeOpensNothing) {
  auto asset = std::string(testing::kAnalysisSetting);
  // 25 is the length of the whole template path, so nothing of the old name is left behind it.
  asset.replace(asset.find("Framework/PrivacyWebPanel"), 25, "Missing/Template");
  auto& module = Open(asset);
  EXPECT_EQ(module.OpenPrivacyWeb(PrivacyAgreementType::PrivacyPolicy), nullptr);
  EXPECT_FALSE(WebUtil::WebViewIsDisplaying());
  EXPECT_TRUE(Logged("上没有组件 <PrivacyWebPanel>"));
  // An unknown kind of agreement throws, whereas a strip that cannot be made gives a null pointer.
  EXPECT_THROW(module.OpenPrivacyWeb(PrivacyAgreementType(5)), std::out_of_range);
}

TEST_F(PrivacyPanelTest, ReleaseMakesTheNextLoadANewStrip) {
  auto& module = Open();
  auto* first = module.LoadPrivacyWeb();
  EXPECT_EQ(module.LoadPrivacyWeb(), first);
  // The id is copied before the release, since the first strip must not be touched afterwards.
  // Pointers would not do for the comparison, because a new object may get the old address.
  const engine::ObjectId firstId = dynamic_cast<PrivacyWebPanel*>(first)->Id();
  module.ReleasePrivacyWeb();
  Frames(1);
  auto* second = module.LoadPrivacyWeb();
  ASSERT_NE(second, nullptr);
  auto* panel = dynamic_cast<PrivacyWebPanel*>(second);
  EXPECT_FALSE(panel->Id() == firstId);
  module.OpenPrivacyWeb(PrivacyAgreementType::PrivacyPolicy);
  // This strip was taken before the page was opened, so the single event shows that opening reused
  // the loaded strip.
  panel->agreeButton->Click();
  EXPECT_EQ(Events("analytics", "privacy_agree").size(), 1u);
}

}  // namespace
}  // namespace services
