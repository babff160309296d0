// The paging view: page placement, paging at the ends, the eased change with its events, refusals while a change
// or a drag runs, and where a drag lets go.
#include "sidemodes/daily/page_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/space.h"
#include "engine/scene/node.h"
#include "kit/kit.h"
#include "support/app_fixture.h"

namespace sidemodes {
namespace {

// A page that only records what the view does to it: Rerender counts its calls and SetVisible
// keeps the flag without hiding the node, so a test can read both afterwards.
class TestPage : public engine::Component, public IPageItem<int> {
 public:
  const int& Data() const override { return data_; }
  void SetData(int data) override { data_ = data; }
  int32_t PageIndex() const override { return index_; }
  void SetPageIndex(int32_t index) override { index_ = index; }
  engine::Node* Parent() const override { return GetNode().Parent(); }
  void SetParent(engine::Node& parent) override { GetNode().SetParent(&parent); }
  void SetVisible(bool visible) override { visible_ = visible; }
  void Resize(float width, float height) override { GetNode().size = {width, height}; }
  void Locate(float x, float y) override { GetNode().position = {x, y}; }
  void Rerender() override { ++renders; }
  void Destroy() override { GetNode().Destroy(); }
  int renders = 0;
  bool visible_ = false;

 private:
  int data_ = 0;
  // Starts at -1, which is no page's place, so a page the view never numbered cannot pass the
  // index check by chance.
  int32_t index_ = -1;
};

class PageViewTest : public tanglet::testing::AppTest {
 protected:
  // Builds a 600 by 400 viewport holding the content node, and puts the pages under the root at
  // first, so finding them under the content later proves that Initialize moved them. It appends
  // to items, so a test that calls it twice must clear that list in between.
  void Make(int pages, ScrollModule module, DragType drag = DragType::ABSOLUTE) {
    auto& root = kit::CanvasRoot("view");
    view = &root.Add<BasePageView<int>>();
    engine::Node& viewport = root.AddChild("viewport");
    viewport.size = {600, 400};
    engine::Node& content = viewport.AddChild("content");
    view->ViewportRect = viewport;
    view->ContentRect = content;
    view->duration = 0.5f;
    view->DragType = drag;
    std::vector<IPageItem<int>*> list;
    for (int i = 0; i < pages; ++i) {
      auto& page = root.AddChild("page" + std::to_string(i)).Add<TestPage>();
      page.SetData(i * 10);
      items.push_back(&page);
      list.push_back(&page);
    }
    // The handlers are added before Initialize, so an event raised during setup would show up in
    // the lists the tests compare.
    view->OnPageStart.Add(lifetime, [this](int32_t i) { starts.push_back(i); });
    view->OnPaging.Add(lifetime, [this](int32_t) { ++pagingFrames; });
    view->OnPageEnd.Add(lifetime, [this](int32_t i) { ends.push_back(i); });
    view->Initialize(list, ScrollDirection::HORIZONTAL, module);
  }
  // Runs until the running change has ended.
  void Settle() {
    // The cap of 120 frames is two seconds, four times the length of a change, so a view stuck in
    // SCROLLING cannot hang the run.
    for (int i = 0; i < 120 && view->State == ScrollState::SCROLLING; ++i) Frames(1);
  }
  engine::PointerEventData Pointer(engine::Vec2 screen) {
    engine::PointerEventData e;
    e.screen = screen;
    return e;
  }

  // Belongs to the application that was running when Make was called, as the pages in items do;
  // after another Launch neither may be used until Make has run again.
  BasePageView<int>* view = nullptr;
  std::vector<TestPage*> items;
  std::vector<int32_t> starts, ends;
  int pagingFrames = 0;
  engine::Lifetime lifetime;
};

TEST_F(PageViewTest, PagesLieSideBySideAndEachHasTheContentPositionThatShowsIt) {
  Make(3, ScrollModule::NORMAL);
  ASSERT_EQ(view->PageCount(), 3);
  // The content moves against the pages: page 2 lies at x = 1200, so the content has to stand at
  // -1200 to bring it into the viewport.
  EXPECT_EQ(view->PagePosList, (std::vector<engine::Vec2>{{0, 0}, {-600, 0}, {-1200, 0}}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(items[size_t(i)]->PageIndex(), i);
    EXPECT_EQ(items[size_t(i)]->GetNode().position, (engine::Vec2{600.f * float(i), 0}));
    EXPECT_EQ(items[size_t(i)]->GetNode().size, (engine::Vec2{600, 400}));
    EXPECT_EQ(items[size_t(i)]->Parent(), view->ContentRect.Get());
    EXPECT_TRUE(items[size_t(i)]->visible_);
    EXPECT_EQ(items[size_t(i)]->renders, 1);
  }
  // The content keeps the size of one page and does not grow to the 1800 that three pages span.
  EXPECT_EQ(view->ContentRect->size, (engine::Vec2{600, 400}));
}

TEST_F(PageViewTest, AChangeEasesToItsPageAndReportsOnceAtEachEnd) {
  Make(3, ScrollModule::NORMAL);
  view->PageTo(2);
  EXPECT_EQ(view->State, ScrollState::SCROLLING);
  EXPECT_EQ(starts, (std::vector<int32_t>{2}));
  Frames(15);  // a quarter of a second: the middle of the eased change
  // Half of the way from 0 to -1200, which holds for an ease that is symmetric about its middle.
  EXPECT_NEAR(view->CurrentPos().x, -600, 30);
  view->PageTo(0);  // refused while the change runs
  Settle();
  EXPECT_EQ(view->CurrentPos(), (engine::Vec2{-1200, 0}));
  EXPECT_EQ(view->CurrentIndex, 2);
  EXPECT_EQ(starts, (std::vector<int32_t>{2}));
  EXPECT_EQ(ends, (std::vector<int32_t>{2}));
  // Half a second at 60 frames a second is 30 frames; the bounds leave a little room for how the
  // first and last frame are counted.
  EXPECT_GE(pagingFrames, 29);
  EXPECT_LE(pagingFrames, 32);
}

TEST_F(PageViewTest, PastTheEndsOnlyReboundWraps) {
  struct Case {
    ScrollModule module;
    bool forward;
    int32_t expected;
  };
  // With three pages, a step forward from page 2 stays there under NORMAL and goes to 0 under
  // REBOUND, while a step back from page 0 goes to 2.
  for (const Case c : {Case{ScrollModule::NORMAL, true, 2}, Case{ScrollModule::REBOUND, true, 0},
                       Case{ScrollModule::REBOUND, false, 2}}) {
    Launch();
    // The fixture's lists outlive the application, so without this items would still hold pages of
    // the previous case.
    items.clear();
    starts.clear();
    Make(3, c.module);
    if (c.forward) {
      view->PageEnd();
      // The change to the last page must finish first, because a request made while one runs is
      // refused.
      Settle();
      view->PageNext();
    } else {
      view->PageLast();
    }
    Settle();
    EXPECT_EQ(view->CurrentIndex, c.expected) << int(c.module) << c.forward;
  }
}

TEST_F(PageViewTest, DragsFollowTheAxisAndSnapOrStepWhenLetGo) {
  Make(3, ScrollModule::NORMAL);
  const engine::Vec2 at = engine::ScreenRect(*view->ViewportRect).Center();
  auto press = Pointer(at);
  view->OnBeginDrag(press);
  auto move = Pointer(at + engine::Vec2{-400, 50});  // screen pixels: left and down
  view->OnDrag(move);
  // A loose bound, since 400 screen pixels need not be 400 units of the content's own space.
  EXPECT_LT(view->CurrentPos().x, -100);
  EXPECT_EQ(view->CurrentPos().y, 0);  // horizontal: the other axis stays put
  view->PageTo(2);                     // refused during a drag
  EXPECT_TRUE(starts.empty());
  view->OnEndDrag(move);
  Settle();
  EXPECT_EQ(ends.back(), view->CurrentIndex);
  EXPECT_EQ(view->CurrentPos(), view->PagePosList[size_t(view->CurrentIndex)]);
  const int32_t snapped = view->CurrentIndex;
  // Page 1 becomes the nearest once the content is past -300, halfway between 0 and -600.
  EXPECT_GE(snapped, 1);  // nearest to where the content was let go

  // A drag of no length with PARTIAL pages forward.
  Launch();
  items.clear();
  Make(3, ScrollModule::NORMAL, DragType::PARTIAL);
  auto tap = Pointer(engine::ScreenRect(*view->ViewportRect).Center());
  view->OnBeginDrag(tap);
  view->OnDrag(tap);
  view->OnEndDrag(tap);
  Settle();
  // The content never left 0, where snapping to the nearest page would give 0, so reaching 1 shows
  // that PARTIAL steps instead.
  EXPECT_EQ(view->CurrentIndex, 1);
}

}  // namespace
}  // namespace sidemodes
