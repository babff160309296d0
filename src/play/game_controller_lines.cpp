// The level controller's drawings on the board: joining paths (hint, removal and tutorial guide) made of straight
// pieces and corner points, and the error feedback (red paths, corners, points and text tips) that the board asks
// for. Every error and tip item joins the list of guide items, which is hidden all together.
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "base/addressed_resource.h"
#include "base/handler.h"
#include "board/item.h"
#include "board/item_manager.h"
#include "board/line_or_point.h"
#include "data/game_asset.h"
#include "data/game_instance.h"
#include "engine/core/log.h"
#include "engine/render/space.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "play/fade.h"
#include "play/function_button.h"
#include "play/game_controller.h"
#include "play/guide_items.h"
#include "play/tool_functions.h"

namespace play {

namespace {
// The asset is dereferenced without a check, so the game instance must hold it before any path is
// drawn.
const data::GameAsset& Asset() { return *data::GameInstance::Instance().GameAsset; }

engine::Vec2 At(const board::Position& p) { return {float(p.PositionX()), float(p.PositionY())}; }

// The middle of a piece between two corners, halves truncated toward zero as whole units.
engine::Vec2 Middle(const board::Position& a, const board::Position& b) {
  // Half of the difference is added to the first corner, so an odd distance rounds toward that
  // corner: from 0 to 5 gives 2, from 5 to 0 gives 3. Swapping the corners can move a piece by one
  // unit.
  const int32_t xa = a.PositionX(), ya = a.PositionY(), xb = b.PositionX(), yb = b.PositionY();
  return {float(xa + (xb - xa) / 2), float(ya + (yb - ya) / 2)};
}

// A copy of a template under a layer, placed by its anchored position in the board's space.
engine::Node* Place(std::string_view address, const engine::Ref<engine::Node>& layer, engine::Vec2 at) {
  // A missing layer or a failed copy both end as null, and the callers then leave out that one
  // drawing and go on with the rest.
  if (!layer) return nullptr;
  engine::Node* node = engine::Assets::Instance().Instantiate(address, layer.Get());
  if (node) node->position = at;
  return node;
}

// A tracked item: its show and hide reach the component while it lives.
template <class C>
std::shared_ptr<IVisible> Track(C& item) {
  engine::Ref<C> ref(item);
  auto visible = std::make_shared<Visible>();
  visible->ShowFunc = [ref](float d) { return ref ? ref->Show(d) : engine::tween::Tween{}; };
  visible->HideFunc = [ref](float d) { return ref ? ref->Hide(d) : engine::tween::Tween{}; };
  return visible;
}

enum class Run { None, Horizontal, Vertical };
// Cells are compared, not board positions. A repeated cell and a diagonal step both give None,
// which Corners does not treat as a turn.
Run RunOf(const board::Position& from, const board::Position& to) {
  if (from.Y == to.Y && from.X != to.X) return Run::Horizontal;
  if (from.X == to.X && from.Y != to.Y) return Run::Vertical;
  return Run::None;
}
}  // namespace

// Keeps the two ends and the cells where the run changes: (0,0), (1,0), (2,0), (2,1) becomes
// (0,0), (2,0), (2,1). An empty path gives no corners and a single cell gives one, so callers must
// be ready for fewer than two.
std::vector<board::Position> GameController::Corners(std::span<const board::Position> path) {
  std::vector<board::Position> corners;
  if (path.empty()) return corners;
  corners.push_back(path.front());
  if (path.size() == 1) return corners;
  Run run = RunOf(path[0], path[1]);
  for (size_t i = 1; i + 1 < path.size(); ++i) {
    const Run next = RunOf(path[i], path[i + 1]);
    // A None step neither adds a corner nor changes the run. With (0,0), (1,0), (1,0), (2,0) the
    // repeated cell is passed over and the path stays one straight piece.
    if (next != Run::None && next != run) {
      corners.push_back(path[i]);
      run = next;
    }
  }
  corners.push_back(path.back());
  return corners;
}

// --- joining paths ----------------------------------------------------------------------------------------------

void GameController::AddLine(std::span<const board::Position> path, bool move) {
  // The flag picks between two uses. With move set, the pieces go to LineContiner, get no points
  // and are not remembered; otherwise pieces and points go to HintContiner and stay in
  // HintLineList until ClearHint hides them.
  const auto corners = Corners(path);
  const float width = _itemManager ? _itemManager->LineWidth : 15.f;
  auto point = [&](const board::Position& c) {
    if (move) return;
    if (engine::Node* node = Place(Asset().PointTemplate, HintContiner, At(c))) {
      auto drawn = std::make_shared<board::LineOrPoint>(*node);
      drawn->Show(false);
      HintLineList.push_back(std::move(drawn));
    }
  };
  // Each turn of the loop draws one piece and the point at its start, so the last corner is left
  // for the call after the loop. Three corners give two pieces and three points; a single corner
  // gives a point alone.
  for (size_t i = 0; i + 1 < corners.size(); ++i) {
    const board::Position &a = corners[i], &b = corners[i + 1];
    if (engine::Node* node = Place(Asset().LineTemplate, move ? LineContiner : HintContiner, Middle(a, b))) {
      const float dx = float(std::abs(b.PositionX() - a.PositionX()));
      const float dy = float(std::abs(b.PositionY() - a.PositionY()));
      // Equal X means a vertical piece, so the thickness goes to x and the length to y. The length
      // is the full distance between the corners: 100 and 300 make a piece 200 long, placed at
      // 200.
      node->size = a.X == b.X ? engine::Vec2{width, dy} : engine::Vec2{dx, width};
      auto drawn = std::make_shared<board::LineOrPoint>(*node);
      drawn->Show(move);
      // Only hint pieces enter the list, so ClearHint leaves the removal path alone.
      if (!move) HintLineList.push_back(std::move(drawn));
    }
    point(a);
  }
  if (!corners.empty()) point(corners.back());
}

// The unnamed flag is ignored. Pieces come first, then the end points, then a marker on each inner
// corner. With victory set, the success step is started in this same call, without waiting for the
// guide to fade.
void GameController::AddGuideLine(std::span<const board::Position> path, bool, bool victory) {
  const auto corners = Corners(path);
  for (size_t i = 0; i + 1 < corners.size(); ++i) {
    const board::Position &a = corners[i], &b = corners[i + 1];
    if (engine::Node* node = Place(Asset().GuideLineTemplate, GuideObjContainer, Middle(a, b))) {
      const float dx = float(std::abs(b.PositionX() - a.PositionX()));
      const float dy = float(std::abs(b.PositionY() - a.PositionY()));
      // A vertical piece is a tenth as thick as a horizontal one: the template's picture runs along x.
      node->size = a.X == b.X ? engine::Vec2{float(lineSize) / 10.f, dy} : engine::Vec2{dx, float(lineSize)};
      // The wrapper lasts for this statement only and no list keeps the piece, so its hiding
      // depends on the times passed here; ClearHint reaches the end points below but not the
      // pieces.
      board::LineOrPoint(*node).Show(true, _guideShowTime, _hiddenTime);
    }
  }
  if (!corners.empty()) {
    for (const board::Position* end : {&corners.front(), &corners.back()}) {
      if (corners.size() == 1 && end != &corners.front()) break;
      if (engine::Node* node = Place(Asset().GuidePointTemplate, GuideObjContainer, At(*end))) {
        auto drawn = std::make_shared<board::LineOrPoint>(*node);
        drawn->Show(true, _guideShowTime, _hiddenTime);
        drawn->SetDelay(_hiddenDelay);
        HintLineList.push_back(std::move(drawn));
      }
    }
  }
  // The first and last corners are left out because they have their own points. Four corners give
  // markers numbered 1 and 2; two corners give none.
  for (size_t k = 1; k + 1 < corners.size(); ++k) {
    engine::Node* node = Place(Asset().GuideReflectionTemplate, GuideObjContainer, At(corners[k]));
    auto* marker = node ? node->Get<GreenPoint>() : nullptr;
    if (!marker) continue;
    marker->Init(int32_t(k), corners[k]);
    engine::Ref<GreenPoint> ref(marker);
    // The times are copied into the callbacks, which run after this method has returned. They hold
    // no pointer to the controller, only the reference to the marker.
    const float hide = _hiddenTime;
    // The marker appears a tenth of a second faster than the pieces, waits for the hidden delay,
    // then fades. The reference is tested again after the wait because the marker may be gone by
    // then.
    marker->Show(_guideShowTime - 0.1f).OnComplete(ref, [ref, hide, delay = _hiddenDelay] {
      base::Handler::Delay(ref, delay, [ref, hide] {
        if (ref) ref->Hide(hide);
      });
    });
  }
  if (victory && _itemManager) _itemManager->StartTimeStarOrSuccess();
}

// Older feedback and the older hint are cleared before anything else, so two hints never stand in
// the lists together. The lists hold plain pointers to both tiles, which must stay valid until
// ClearHint empties them.
void GameController::OnHintWay(board::Item& startItem, board::Item& endItem, std::span<const board::Position> path) {
  ReleaseGuideItems();
  ClearHint(false);
  // During a restart the old hint is still cleared, but no new one is drawn; the find function is
  // reset instead.
  if (mIsRestart) {
    if (FindFunction) FindFunction->ResetObject();
    return;
  }
  startItem.Hint();
  endItem.Hint();
  HintItemList.push_back(&startItem);
  HintItemList.push_back(&endItem);
  AddLine(path, false);
}

void GameController::ClearHint(bool force) {
  for (board::Item* tile : HintItemList)
    if (tile) tile->ClearHint();
  HintItemList.clear();
  // The tile list is emptied before the button checks its state, so a check that looks at the list
  // finds no hint in it.
  if (FindButton) FindButton->CheckState();
  // The force flag goes to every drawn piece and point, including the end points that AddGuideLine
  // put in this list.
  for (auto& drawn : HintLineList) drawn->Hidden(force);
  HintLineList.clear();
}

void GameController::ClearEffect() {
  if (!EffectContiner) return;
  // The children are copied to a separate list first, because releasing an effect while walking
  // the layer's own list could change that list under the loop.
  std::vector<engine::Node*> effects;
  for (const auto& child : EffectContiner->Children()) effects.push_back(child.get());
  for (engine::Node* effect : effects) base::ComponentExtension::Release(*effect);
}

// --- error feedback ---------------------------------------------------------------------------------------------

void GameController::ReleaseGuideItems() {
  if (GuideItemList.empty()) return;
  // The list is moved out before the first hide, so an item added while the hides are being
  // started joins a fresh list and is not hidden with the old ones. The fades need no entry in the
  // list to finish.
  auto items = std::move(GuideItemList);
  GuideItemList.clear();
  for (auto& item : items) item->Hide(0.35f);
}

void GameController::DrawErrorLine(std::span<const board::Position> positions) {
  // The path is copied into the task because the span may point to memory that the caller frees
  // before the loads are done. The no-path drawing does the same.
  Start(DrawErrorLineTask({positions.begin(), positions.end()}));
}

void GameController::DrawNoPathErrorLineAndPoint(std::span<const board::Position> positions) {
  Start(DrawNoPathTask({positions.begin(), positions.end()}));
}

void GameController::DrawErrorPoint(const board::Position& start, const board::Position& end) {
  ShowErrorPoint(start);
  ShowErrorPoint(end);
}

// Starts a separate task for each point, so two points of a pair may appear at slightly different
// moments.
void GameController::ShowErrorPoint(const board::Position& position) { Start(ShowErrorPointTask(position, 0.15f)); }

void GameController::ShowTip(std::string_view content, int32_t position) {
  // The text is copied into a string for the task, since the view could outlast its buffer while
  // the tip loads.
  Start(ShowTipTask(std::string(content), position));
}

namespace {
// An addressed item created under a layer and awaited; none when it did not come.
engine::Task<engine::Ref<engine::Node>> Create(std::string_view address, engine::Ref<engine::Node> layer) {
  // The layer is passed by value so that the reference stays in the task across the wait. The
  // address is only a view, so it must outlast the load; the callers pass literals.
  if (!layer) co_return engine::Ref<engine::Node>();
  co_return co_await engine::Assets::Instance().InstantiateAsync(address, layer.Get());
}

// The red segments of a path, beneath the layer's other items.
engine::Task<> Segments(GameController& game, const std::vector<board::Position>& p,
                        std::vector<std::shared_ptr<IVisible>>& drawing) {
  const board::LevelData* level = game.CurrentLevel();
  // Joins each point to the one before it, so five points make four segments and fewer than two
  // make none. The path and the drawing list belong to the caller, which must await this task and
  // not just start it.
  for (size_t k = 1; k < p.size(); ++k) {
    auto node = co_await Create("Guide/RedLine", game.LineContiner);
    if (!node) continue;
    node->SetAsFirstSibling();
    auto* line = node->Get<RedLine>();
    if (!line) continue;
    // Without a current level the segment is given zero rows and columns.
    line->Init(p[k - 1], p[k], level ? level->Row : 0, level ? level->Column : 0);
    auto item = Track(*line);
    // Every item goes into two lists: the controller's, for the later hide, and the caller's, for
    // showing the whole drawing at once.
    game.GuideItemList.push_back(item);
    drawing.push_back(item);
  }
}
}  // namespace

engine::Task<> GameController::DrawErrorLineTask(std::vector<board::Position> p) {
  std::vector<std::shared_ptr<IVisible>> drawing;
  co_await Segments(*this, p, drawing);
  // The empty case is tested first because subtracting one from an unsigned size of zero would
  // wrap to a huge count.
  const size_t n = p.empty() ? 0 : p.size() - 1;
  // Walks the inner points from the end back to the start and leaves out both ends. With five
  // points n is 4: p[3] and p[2] get numbered red points, and p[1] gets the background kind, which
  // takes no number.
  for (size_t i = 1; i < n; ++i) {
    const board::Position& at = p[n - i];
    if (i <= 2) {
      auto node = co_await Create("Guide/RedPoint", LineContiner);
      auto* point = node ? node->Get<RedPoint>() : nullptr;
      if (!point) continue;
      point->Init(int32_t(i), at);
      auto item = Track(*point);
      GuideItemList.push_back(item);
      drawing.push_back(item);
    } else {
      auto node = co_await Create("Guide/RedBgPoint", LineContiner);
      auto* point = node ? node->Get<RedBgPoint>() : nullptr;
      if (!point) continue;
      point->Init(at);
      auto item = Track(*point);
      GuideItemList.push_back(item);
      drawing.push_back(item);
    }
  }
  // Showing waits until all loads have ended, so the segments and points fade in together and not
  // one by one.
  for (auto& item : drawing) item->Show(0.2f);
}

engine::Task<> GameController::DrawNoPathTask(std::vector<board::Position> p) {
  std::vector<std::shared_ptr<IVisible>> drawing;
  co_await Segments(*this, p, drawing);
  for (size_t i = 1; i + 1 < p.size(); ++i) {
    auto node = co_await Create("Guide/RedTurnLine", LineContiner);
    auto* corner = node ? node->Get<RedTurnLine>() : nullptr;
    if (!corner) continue;
    const board::Position &prev = p[i - 1], &next = p[i + 1];
    using D = RedTurnLine::Direction;
    // The two neighbours decide the direction, which expects a real turn where they differ in both
    // X and Y. From (1,1) to (2,2) gives RightUp; from (3,1) to (2,0) gives LeftDown.
    const D direction =
        prev.X < next.X ? (next.Y < prev.Y ? D::DownRight : D::RightUp) : (next.Y < prev.Y ? D::LeftDown : D::UpLeft);
    engine::LogInfo("Guide", "direction {}", int32_t(direction));
    corner->Init(direction, p[i]);
    auto item = Track(*corner);
    GuideItemList.push_back(item);
    drawing.push_back(item);
  }
  if (p.size() >= 2) {
    // A path with turns has its error mark on the first turn. With only two points the mark moves
    // halfway along the shared axis, in whole units: 100 and 201 give 150. Two points that share
    // no axis keep it on the second.
    engine::Vec2 at = At(p[1]);
    if (p.size() == 2) {
      if (p[0].PositionX() == p[1].PositionX())
        at.y = float((p[0].PositionY() + p[1].PositionY()) / 2);
      else if (p[0].PositionY() == p[1].PositionY())
        at.x = float((p[0].PositionX() + p[1].PositionX()) / 2);
    }
    auto node = co_await Create("Guide/ErrorPoint", LineContiner);
    if (node) {
      // Placed last in the layer so that it is drawn over the segments and corners loaded before
      // it.
      node->SetAsLastSibling();
      if (auto item = ErrorPointAt(*node, at)) {
        GuideItemList.push_back(item);
        drawing.push_back(item);
      }
    }
  }
  for (auto& item : drawing) item->Show(0.2f);
}

// Moves the image inside the item, not the item itself, and returns null when there is no image;
// the callers then neither list nor show anything. Hiding fades the image and afterwards releases
// the whole item.
std::shared_ptr<IVisible> GameController::ErrorPointAt(engine::Node& point, engine::Vec2 at) {
  auto* image = point.GetInChildren<engine::Image>(true);
  if (!image) return nullptr;
  image->GetNode().position = at;
  engine::Ref<engine::Image> img(image);
  engine::Ref<engine::Node> node(&point);
  auto item = std::make_shared<Visible>();
  item->ShowFunc = [img](float d) { return img ? FadeAlpha(*img, 1, d) : engine::tween::Tween{}; };
  item->HideFunc = [img, node](float d) {
    if (!img) return engine::tween::Tween{};
    return FadeAlpha(*img, 0, d).OnComplete(node, [node] {
      if (node) base::ComponentExtension::Release(*node);
    });
  };
  return item;
}

engine::Task<> GameController::ShowErrorPointTask(board::Position position, float showSeconds) {
  auto node = co_await Create("Guide/ErrorPoint", LineContiner);
  if (!node) co_return;
  node->SetAsLastSibling();
  if (auto item = ErrorPointAt(*node, At(position))) {
    GuideItemList.push_back(item);
    item->Show(showSeconds);
  }
}

// Called for each new tip, because the free room depends on the tiles still active. It first sets
// the layer to the default area, then narrows it to a strip below or above the tiles if one is
// large enough.
void GameController::PlaceTipLayer() {
  engine::Node* layer = TipContiner.Get();
  engine::Node* parent = layer ? layer->Parent() : nullptr;
  if (!parent) return;
  // Between the two bars, over the board.
  layer->anchorMin = {0, 0};
  layer->anchorMax = {1, 1};
  // With stretched anchors the size is added to the parent's, so a parent 1920 high leaves a layer
  // 1440 high, centred.
  layer->size = {-80, -480};
  layer->position = {0, 0};
  const board::ItemManager* board = _itemManager.get();
  if (!board) return;
  // The tiles' extent on the screen (pixels, y down).
  std::optional<engine::Rect> tiles;
  for (const board::Item* item : board->ActiveItemList()) {
    const engine::Node* view = item ? item->ViewObject.Alive() : nullptr;
    if (!view || !view->ActiveInHierarchy()) continue;
    const engine::Rect r = engine::ScreenRect(*view);
    if (!tiles) tiles = r;
    tiles->min = {std::min(tiles->min.x, r.min.x), std::min(tiles->min.y, r.min.y)};
    tiles->max = {std::max(tiles->max.x, r.max.x), std::max(tiles->max.y, r.max.y)};
  }
  const engine::Rect shown = engine::ScreenRect(*parent);
  // With no active tile, or a parent of no height on screen, the default area stays. The height
  // test also guards the division below.
  if (!tiles || shown.Height() <= 0) return;
  // Turns screen pixels into layer units: a parent 1920 high shown on 960 pixels gives 2 units per
  // pixel.
  const float perPixel = parent->RectSize().y / shown.Height();
  const float height = parent->RectSize().y + layer->size.y;
  const engine::Rect area = engine::ScreenRect(*layer);
  // A board that leaves a tip's room below its tiles, or else above them, has its tips there, clear of every row:
  // the three places of a tip are then all in that room.
  constexpr float kGap = 24, kRoom = 150 + 10;  // a tip is 150 high
  // With 2 units per pixel, an area ending at pixel 840 and tiles ending at 700, the room is 140 *
  // 2 - 24 = 256, enough for a tip.
  const float below = (area.max.y - tiles->max.y) * perPixel - kGap;
  const float above = (tiles->min.y - area.min.y) * perPixel - kGap;
  if (below >= kRoom) {
    layer->size.y = below - parent->RectSize().y;
    // Keeps the lower edge in place: 256 of 1440 moves the centre to -592, and half the strip
    // below that is -720, where the default area ended. The strip above mirrors this to keep the
    // upper edge.
    layer->position.y = (below - height) / 2;
  } else if (above >= kRoom) {
    layer->size.y = above - parent->RectSize().y;
    layer->position.y = (height - above) / 2;
  }
}

engine::Task<> GameController::ShowTipTask(std::string content, int32_t layout) {
  auto node = co_await Create("Guide/GuideTip", TipContiner);
  auto* tip = node ? node->Get<GuideTip>() : nullptr;
  if (!tip) co_return;
  TipContiner->SetActive(true);
  // The layer is active and placed before the tip is shown, so the tip lays itself out in the
  // final area.
  PlaceTipLayer();
  tip->Show(content, layout);
  GuideItemList.push_back(Track(*tip));
}

void GameController::SetItemHighLight(engine::Node& view) {
  // The guide content wins over the highlight layer when both exist; with neither, the view keeps
  // its parent.
  engine::Node* layer = ContentGuide ? ContentGuide.Get() : HighLightContiner.Get();
  if (layer) view.SetParent(layer, false);
}

}  // namespace play
