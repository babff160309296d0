// BasePageView<T>: a viewport that shows one page at a time out of a row (or column) of equally sized pages laid
// side by side in a content rectangle. The user drags the content and it snaps to a page; code pages to an index
// with an eased scroll. Pages are components implementing IPageItem<T>. The handbook and its plant cards use it.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/logging/log_utils.h"
#include "engine/core/application.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/render/space.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/pointer.h"

namespace sidemodes {

// Lays pages out at multiples of the viewport's size and shows one by moving the content to that
// page's negated offset. A drag moves the content directly; its release ends in PageTo, as does
// paging by code. PageTo only records the start, target and end time of a move, and OnUpdate
// carries it out frame by frame until it lands and updates CurrentIndex. Initialize must run
// first, since paging and snapping read the positions it computes. State and the dragging flag
// keep a page change from starting during another one or during a drag.
enum class ScrollState { IDLE = 0, SCROLLING = 1 };
// Only REBOUND changes behaviour: paging past either end wraps around.
enum class ScrollModule { NORMAL = 0, REBOUND = 1, LOOP = 2, RANDOM = 3 };
enum class ScrollDirection { HORIZONTAL = 0, VERTICAL = 1 };
// ABSOLUTE settles on the nearest page after a drag. PARTIAL turns one page after a drag of up to
// half a page, by its direction, and settles on the nearest after a longer one.
enum class DragType { ABSOLUTE = 0, PARTIAL = 1 };

// Each takes the page index.
using OnScrollStart = engine::Event<int32_t>;
using OnScrolling = engine::Event<int32_t>;
using OnScrollEnd = engine::Event<int32_t>;

// The view holds pages by raw pointer. ResetPages gives each its parent, visibility, index, size
// and place in that order, and Initialize calls Rerender only once all pages are placed.
template <class T>
class IPageItem {
 public:
  virtual ~IPageItem() = default;
  virtual const T& Data() const = 0;
  virtual void SetData(T data) = 0;
  virtual int32_t PageIndex() const = 0;
  virtual void SetPageIndex(int32_t index) = 0;
  virtual engine::Node* Parent() const = 0;
  virtual void SetParent(engine::Node& parent) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void Resize(float width, float height) = 0;
  virtual void Locate(float x, float y) = 0;
  virtual void Rerender() = 0;
  virtual void Destroy() = 0;
};

template <class T>
class BasePageView : public engine::Component, public engine::DragHandler {
 public:
  using Page = IPageItem<T>;

  // Dragging: the content follows the pointer along the view's axis, then snaps to a page.
  void OnBeginDrag(engine::PointerEventData& e) override {
    if (!CanDrag || !GetNode().ActiveInHierarchy() || !ViewportRect || !ContentRect) return;
    // Measured against the viewport because the content itself moves during the drag and would
    // shift the reference under the pointer.
    _pointStartPos = PointerInViewport(e);
    _contentStartPos = ContentRect->position;
    _dragging = true;
  }
  void OnDrag(engine::PointerEventData& e) override {
    if (!_dragging || !GetNode().ActiveInHierarchy() || !ContentRect) return;
    const engine::Vec2 pointer = PointerInViewport(e);
    // The other axis is pinned to 0, so a slanted drag can't pull the content off its row or
    // column.
    if (Direction == ScrollDirection::HORIZONTAL)
      ContentRect->position = {_contentStartPos.x + (pointer.x - _pointStartPos.x), 0};
    else
      ContentRect->position = {0, _contentStartPos.y + (pointer.y - _pointStartPos.y)};
  }
  void OnEndDrag(engine::PointerEventData&) override {
    if (!_dragging) return;
    // Cleared before any paging below, because PageTo refuses while a drag is on.
    _dragging = false;
    if (!ContentRect) return;
    if (DragType == sidemodes::DragType::ABSOLUTE) return Snap();
    const engine::Vec2 d = ContentRect->position - _contentStartPos;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // The content has the size of one viewport, not of the whole row, so this is half a page: 190
    // for pages 380 wide.
    const float half = (Direction == ScrollDirection::HORIZONTAL ? ContentWidth() : ContentHeight()) / 2;
    if (length > half) return Snap();
    // Show-positions run negative (0, -380, -760), so a positive move heads for the previous page.
    const float along = Direction == ScrollDirection::HORIZONTAL ? d.x : d.y;
    if (along > 0)
      PageLast();
    else
      PageNext();
  }

  // A length value that nothing else uses.
  virtual float GetContentLength() const { return ContentLength; }
  virtual void SetContentLength(float length) { ContentLength = length; }

  // Takes over `pages`: state IDLE, the content sized to the viewport, every page placed, then rendered.
  virtual void Initialize(const std::vector<Page*>& pages, ScrollDirection direction, ScrollModule module) {
    State = ScrollState::IDLE;
    Module = module;
    Direction = direction;
    // Puts the content at 0, which is page 0's show-position, in step with the CurrentIndex of 0
    // that ResetPages sets. Direction has to be set by then, as ResetPages lays the pages out
    // along it.
    ResetContent(ViewportRect ? ViewportRect->LocalRect().Size() : engine::Vec2{});
    ResetPages(pages);
    RerenderPages();
  }

  // Once a frame: the running page change, eased in and out.
  virtual void OnUpdate() {
    if (State != ScrollState::SCROLLING) return;
    // Raised on each scrolling frame, the landing one included, with the target page and before
    // the content moves.
    OnPaging.Raise(_targetIndex);
    _interval += engine::Application::Current().Time().deltaTime;
    if (ContentRect && _startTime + _interval < _endTime) {
      const float t = duration > 0 ? float(_interval / duration) : 1.f;
      const float eased = EaseInOutQuad(t);
      ContentRect->position = {_startPos.x + (_endPos.x - _startPos.x) * eased,
                               _startPos.y + (_endPos.y - _startPos.y) * eased};
      return;
    }
    // Lands on the exact position, whatever the last frame's overshoot.
    if (ContentRect) ContentRect->position = _endPos;
    // IDLE and the new index are set before OnPageEnd, so its handlers read the page now shown and
    // may start another page change.
    State = ScrollState::IDLE;
    CurrentIndex = _targetIndex;
    OnPageEnd.Raise(CurrentIndex);
  }

  // A request made during a scroll or a drag is dropped, not queued. Asking for the current page
  // still runs a full scroll with its events, which is how a small drag glides back.
  virtual void PageTo(int32_t index) {
    if (State == ScrollState::SCROLLING) return base::logging::LogUtils::PageViewLog("no idle");
    if (PageList.empty()) return base::logging::LogUtils::PageViewLog("no children");
    if (_dragging) return base::logging::LogUtils::PageViewLog("on dragging");
    if (index >= 0 && index < PageCount()) {
      // Starts from where the content stands, which after a drag may lie between two pages.
      _startPos = CurrentPos();
      _endPos = PagePosList[size_t(index)];
      base::logging::LogUtils::PageViewLog("will page to ");
      _targetIndex = index;
      State = ScrollState::SCROLLING;
      _interval = 0;
      _startTime = engine::Application::Current().Time().time;
      _endTime = _startTime + duration;
      // Comes after the state is set, so a handler that calls PageTo is refused.
      OnPageStart.Raise(index);
    } else if (Module == ScrollModule::REBOUND) {
      // Of 4 pages, index 4 goes to 0 and -1 to 3. The list isn't empty here, so the second call
      // is in range and the recursion ends.
      PageTo(index < 0 ? PageCount() - 1 : 0);
    } else {
      base::logging::LogUtils::PageViewLog("wrong page");
    }
  }
  void PageNext() { PageTo(CurrentIndex + 1); }
  void PageLast() { PageTo(CurrentIndex - 1); }
  void PageFirst() { PageTo(0); }
  void PageEnd() { PageTo(PageCount() - 1); }
  // Moves the content at once.
  void ScrollTo(engine::Vec2 position) {
    // CurrentIndex and State stay as they were, and no event is raised.
    if (ContentRect) ContentRect->position = position;
  }

  void ResetContent(engine::Vec2 size) {
    if (!ContentRect) return;
    ContentRect->size = size;
    ContentRect->position = {0, 0};
  }
  void ResetPages(const std::vector<Page*>& pages) {
    PageList = pages;
    PagePosList.clear();
    const engine::Vec2 view = ViewportRect ? ViewportRect->LocalRect().Size() : engine::Vec2{};
    for (size_t i = 0; i < PageList.size(); ++i) {
      Page& page = *PageList[i];
      if (ContentRect) page.SetParent(*ContentRect);
      page.SetVisible(true);
      page.SetPageIndex(int32_t(i));
      page.Resize(view.x, view.y);
      const engine::Vec2 at = Direction == ScrollDirection::HORIZONTAL ? engine::Vec2{float(i) * view.x, 0}
                                                                       : engine::Vec2{0, float(i) * view.y};
      page.Locate(at.x, at.y);
      // The content shift that brings the page into view: page 2 of a 380-wide row sits at 760 and
      // shows at -760.
      PagePosList.push_back({-at.x, -at.y});
    }
    CurrentIndex = 0;
  }
  void RerenderPages() {
    for (Page* page : PageList) page->Rerender();
  }
  void DeletePages() {
    for (Page* page : PageList) page->Destroy();
  }

  engine::Vec2 CurrentPos() const { return ContentRect ? ContentRect->position : engine::Vec2{}; }
  float ContentWidth() const { return ContentRect ? ContentRect->LocalRect().Size().x : 0; }
  float ContentHeight() const { return ContentRect ? ContentRect->LocalRect().Size().y : 0; }
  int32_t PageCount() const { return int32_t(PageList.size()); }
  bool Dragging() const { return _dragging; }

  engine::Ref<engine::Node> ViewportRect;
  engine::Ref<engine::Node> ContentRect;
  ScrollState State = ScrollState::IDLE;
  ScrollModule Module = ScrollModule::NORMAL;
  ScrollDirection Direction = ScrollDirection::HORIZONTAL;
  bool CanDrag = true;
  sidemodes::DragType DragType = sidemodes::DragType::ABSOLUTE;
  std::vector<Page*> PageList;
  // Parallel to PageList: entry i is the content position that shows page i.
  std::vector<engine::Vec2> PagePosList;
  float ContentLength = 0;
  // The page last landed on; during a scroll it is still the page being left.
  int32_t CurrentIndex = 0;
  OnScrollStart OnPageStart;
  OnScrolling OnPaging;
  OnScrollEnd OnPageEnd;
  float duration = 0.35f;  // seconds of game time a page change takes

 protected:
  void Update() override { OnUpdate(); }

  // Maps 0..1 to 0..1, with both halves meeting at 0.5: 0.25 gives 0.125 and 0.75 gives 0.875.
  static float EaseInOutQuad(float t) {
    if (t < 0.5f) return 2 * t * t;
    const float u = 2 - 2 * t;
    return 1 - u * u / 2;
  }
  // Pages to the page whose show-position is nearest the content's, the first on a tie.
  void Snap() {
    if (PagePosList.empty()) return;
    // With pages 380 wide and the content at -500, the distances are 500, 120 and 260, so page 1
    // wins.
    const engine::Vec2 now = CurrentPos();
    size_t best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < PagePosList.size(); ++i) {
      const float d = Direction == ScrollDirection::HORIZONTAL ? std::abs(PagePosList[i].x - now.x)
                                                               : std::abs(PagePosList[i].y - now.y);
      if (d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
    PageTo(int32_t(best));
  }
  engine::Vec2 PointerInViewport(const engine::PointerEventData& e) const {
    if (!ViewportRect) return {};
    return engine::ScreenToLocal(*ViewportRect, e.screen).value_or(engine::Vec2{});
  }

  engine::Vec2 _pointStartPos;
  engine::Vec2 _contentStartPos;
  bool _dragging = false;
  double _startTime = 0;
  double _endTime = 0;
  double _interval = 0;
  int32_t _targetIndex = 0;
  engine::Vec2 _startPos;
  engine::Vec2 _endPos;
};

}  // namespace sidemodes
