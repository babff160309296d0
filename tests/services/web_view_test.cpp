// The address opener and the in-app web view: web addresses, shipped pages and their companions, one view at a
// time, the page text, and the framework panel's states.
#include <gmock/gmock.h>

#include <filesystem>

#include "device/desktop/outside_services.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "services/framework/panel.h"
#include "services/framework/web_util.h"
#include "services_fixture.h"

namespace services {
namespace {

using namespace services::framework;

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Opens addresses through WebUtil and looks at the single current view, the files copied into the
// data folder and the log.
class WebViewTest : public testing::ServicesTest {
 protected:
  // A page of our own under a throw-away asset folder, with the companions asked for.
  void Page(const std::string& name, bool jpg = true, bool js = true) {
    // Tests first point the application at this asset folder with RelaunchWithAssets(). Turning
    // off a flag leaves that companion out, which gives an incomplete page.
    auto& env = App().Environment();
    const auto dir = DataDir() / "assets" / "text" / "pages";
    env.CreateDirectories(dir);
    // The entity and the script are there for the text checks: the first must be decoded to a
    // plain character, and the second must leave nothing behind.
    env.WriteAtomic(dir / (name + ".html"), "<h1>Title</h1><p>Body &amp; more</p><script>alert(1)</script>");
    if (jpg) env.WriteAtomic(dir / (name + ".jpg"), "jpg");
    if (js) env.WriteAtomic(dir / (name + ".js"), "// no script");
  }
};

TEST_F(WebViewTest, WebAddressIsNamedNotFetchedAndSpacesAreEncoded) {
  WebUtil::OpenUrl("https://example.org/a page", WebUtil::OpenMode::Inner);
  WebView* view = WebUtil::CurrentView();
  ASSERT_NE(view, nullptr);  // there within the call
  EXPECT_TRUE(WebUtil::WebViewIsDisplaying());
  EXPECT_EQ(view->Url(), "https://example.org/a%20page");
  EXPECT_THAT(view->Text(), HasSubstr("simulated web view"));
  // The bottom margin starts at a quarter of the 1920 screen height, which is 480.
  EXPECT_EQ(view->CurrentMargins().bottom, 1920 / 4);
  // The view exists at once, but its started and loaded callbacks are looked for only after a
  // frame has passed.
  Frames(1);
  EXPECT_TRUE(Logged("CallOnStarted[https://example.org/a%20page]"));
  EXPECT_TRUE(Logged("CallOnLoaded[https://example.org/a%20page]"));
  EXPECT_TRUE(Logged("the web view runs no script"));
}

TEST_F(WebViewTest, ShippedPageIsCopiedWithItsCompanionsAndShownAsText) {
  RelaunchWithAssets(DataDir() / "assets");
  Page("terms");
  WebUtil::OpenUrl("pages/terms.html", WebUtil::OpenMode::Inner);
  for (const char* copied : {"pages/terms.jpg", "pages/terms.js", "pages/terms.html"})
    EXPECT_TRUE(App().Environment().Exists(DataDir() / copied)) << copied;
  Frames(1);
  WebView* view = WebUtil::CurrentView();
  ASSERT_NE(view, nullptr);
  // The view is given the address of the copy, not of the asset.
  EXPECT_EQ(view->Url(), "file://" + (DataDir() / "pages/terms.html").string());
  EXPECT_EQ(view->Text(), "<b>Title</b>\n\nBody & more");
}

TEST_F(WebViewTest, APageFolderPlantedAsALinkIsMadeARealOneBeforeThePageIsCopied) {
  RelaunchWithAssets(DataDir() / "assets");
  Page("terms");
  const auto elsewhere = DataDir() / "elsewhere";
  std::filesystem::create_directories(elsewhere);
  // With the link in place, a copy written to pages/terms.html would land in the other folder.
  // That folder starts empty, so any stray file in it shows up below.
  std::filesystem::create_directory_symlink(elsewhere, DataDir() / "pages");
  WebUtil::OpenUrl("pages/terms.html", WebUtil::OpenMode::Inner);
  Frames(1);
  EXPECT_FALSE(std::filesystem::is_symlink(DataDir() / "pages"));
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  ASSERT_NE(WebUtil::CurrentView(), nullptr);
  EXPECT_EQ(WebUtil::CurrentView()->Text(), "<b>Title</b>\n\nBody & more");
}

TEST_F(WebViewTest, APageWithoutItsPictureIsNotLoaded) {
  RelaunchWithAssets(DataDir() / "assets");
  Page("privacy", /*jpg=*/false);
  WebUtil::OpenUrl("pages/privacy.html", WebUtil::OpenMode::Inner);
  Frames(1);
  ASSERT_NE(WebUtil::CurrentView(), nullptr);
  // The view is created but receives no address. The page itself is not copied either, although
  // its own asset exists, because its picture is missing.
  EXPECT_EQ(WebUtil::CurrentView()->Url(), "");
  EXPECT_FALSE(App().Environment().Exists(DataDir() / "pages/privacy.html"));
  EXPECT_TRUE(Logged("the page pages/privacy.html cannot be shown"));
}

TEST_F(WebViewTest, OneViewAtATimeAndCallsWithoutOneDoNothing) {
  WebUtil::SetMargins(1, 2, 3, 4, false);
  WebUtil::Close();
  // The value 7 is neither Inner nor Outer, so no view may appear. The two calls before it must
  // return quietly with no view to act on.
  WebUtil::OpenUrl("https://example.org/1", WebUtil::OpenMode(7));
  EXPECT_FALSE(WebUtil::WebViewIsDisplaying());
  WebUtil::OpenUrl("https://example.org/1", WebUtil::OpenMode::Inner);
  WebView* first = WebUtil::CurrentView();
  WebUtil::OpenUrl("https://example.org/2", WebUtil::OpenMode::Inner);
  // The second address goes into the view already open, so the pointer stays the same and only the
  // address changes.
  EXPECT_EQ(WebUtil::CurrentView(), first);
  EXPECT_EQ(first->Url(), "https://example.org/2");
  WebUtil::SetMargins(0, 0, 0, 300, true);
  EXPECT_EQ(first->CurrentMargins().bottom, 300);
  WebUtil::Close();
  EXPECT_FALSE(WebUtil::WebViewIsDisplaying());
}

TEST_F(WebViewTest, OuterAddressesGoToTheSystemOpenerButNothingOpensUnderTest) {
  Device();
  WebUtil::OpenUrl("mailto:support@example.org?subject=Hi", WebUtil::OpenMode::Outer);
  WebUtil::OpenUrl("--help", WebUtil::OpenMode::Outer);  // an option for the opener, not an address
  WebUtil::OpenUrl("/etc/passwd", WebUtil::OpenMode::Outer);
  // ElementsAre demands exactly this one entry, so both the option and the bare file path must
  // have been dropped before reaching the opener. The journal count below confirms it.
  EXPECT_THAT(device::OpenedUrls(), ElementsAre("mailto:support@example.org?subject=Hi"));
  EXPECT_EQ(Sent("system", "open_url").size(), 1u);
}

TEST(PageTextTest, ReadableTextOnly) {
  // Title, style and comment vanish, line breaks inside a paragraph shrink to one space, and list
  // items become bullets. A decoded less-than sign gets a zero-width space after it, so that page
  // text reading <b> cannot be taken for the real bold tag that headings produce.
  EXPECT_EQ(PageText("<html><head><title>T</title><style>p{}</style></head><body><h2>Head</h2>"
                     "<p>One\n   two</p><ul><li>a</li><li>b</li></ul><p>1 &lt; 2 &#233; &#x263A;</p>"
                     "<!-- a > b --><p>&lt;b&gt;x</p></body></html>"),
            "<b>Head</b>\n\nOne two\n\n• a\n• b\n\n1 <\u200B 2 é ☺\n\n<\u200Bb>x");
}

TEST_F(WebViewTest, TheShippedPagesAreCompleteAndReadable) {
  RelaunchWithAssets();
  for (const char* page : {"pages/terms.html", "pages/privacy.html"}) {
    WebUtil::OpenUrl(page, WebUtil::OpenMode::Inner);
    Frames(1);
    const std::string text = WebUtil::CurrentView()->Text();
    EXPECT_THAT(text, Not(HasSubstr("<p>"))) << page;
    EXPECT_GT(text.size(), 200u) << page;
  }
  // The loop ended on the privacy page, and that view is still the current one.
  EXPECT_THAT(WebUtil::CurrentView()->Text(), HasSubstr("sends nothing to anyone"));
}

// --- the framework panel -------------------------------------------------------------------------------------------

struct Panel final : BasePanel {
  // Makes the pause hook fail before the base class runs, to see what state the panel is left in.
  bool throwOnPause = false;
  void OnPause() override {
    if (throwOnPause) throw std::runtime_error("pause");
    BasePanel::OnPause();
  }
};

TEST_F(WebViewTest, PanelStatesAllowOnlyTheirChanges) {
  auto& parent = engine::Node::Create("parent");
  auto& node = parent.AddChild("panel");
  // Gives the panel something to move past: it starts at index 0 and must be last, at index 1,
  // once entered.
  parent.AddChild("sibling");
  auto& panel = node.Add<Panel>();
  Frames(1);
  auto* group = node.Get<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->alpha, 0.f);  // hidden from the start, state None
  int entered = 0;
  panel.OnEnterEvent.Add(&panel, [&] { ++entered; });
  EXPECT_TRUE(panel.Enter());
  EXPECT_EQ(node.SiblingIndex(), 1u);
  EXPECT_TRUE(group->blocksRaycasts);
  // A panel already entered refuses a second Enter(), and the event is not raised again, so the
  // counter stays at 1.
  EXPECT_FALSE(panel.Enter());
  EXPECT_EQ(entered, 1);
  EXPECT_FALSE(panel.Resume());
  EXPECT_TRUE(panel.Pause());
  EXPECT_FALSE(group->blocksRaycasts);
  // A paused panel can be resumed but not closed. Exit() is accepted again only after the Resume()
  // below.
  EXPECT_FALSE(panel.Exit());
  // Moves the panel behind its sibling, so that the index check after Resume() proves it is
  // brought to the front again.
  node.SetSiblingIndex(0);
  EXPECT_TRUE(panel.Resume());
  EXPECT_EQ(node.SiblingIndex(), 1u);
  EXPECT_TRUE(panel.Exit());
  EXPECT_EQ(group->alpha, 0.f);
  EXPECT_EQ(panel.CurrentPanelState(), PanelState::Exit);

  auto& fresh = engine::Node::Create("fresh").Add<Panel>();
  fresh.throwOnPause = true;
  // The exception reaches the caller and the state stays None, so a failed hook does not leave the
  // panel half paused and it can still be closed.
  EXPECT_THROW(fresh.Pause(), std::runtime_error);
  EXPECT_EQ(fresh.CurrentPanelState(), PanelState::None);
  EXPECT_TRUE(fresh.Exit());
}

}  // namespace
}  // namespace services
