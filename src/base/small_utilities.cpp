// Curves, dates, texts, conversions, the font scale and activity switches.
#include "base/small_utilities.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>

#include "device/java_bridge.h"
#include "engine/anim/skeleton_tracks.h"
#include "engine/anim/skeleton_view.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/ui/scroll_view.h"

namespace base {

// Each point comes from Bezier2 at its own t, so a count of 4 gives t = 0.25, 0.5, 0.75 and 1. A
// count of 0 or less skips the loop and returns an empty path, so the division by count never
// meets zero.
std::vector<glm::vec3> CurveUtil::Bezier2Path(glm::vec3 start, glm::vec3 control, glm::vec3 end, int count) {
  std::vector<glm::vec3> points;
  for (int i = 1; i <= count; ++i)
    points.push_back(Bezier2(start, control, end, static_cast<float>(i) / static_cast<float>(count)));
  return points;
}

// The range test comes before the table is indexed by month - 1, so 9 reads entry 8, "Sept".
std::string DateUtil::MonthName(int month) {
  static constexpr const char* kNames[] = {"Jan", "Feb", "Mar",  "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sept", "Oct", "Nov", "Dec"};
  return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

namespace {
// Shifts the count by the zone's offset and reads the result as if it were UTC. With an offset of
// 3600, 82800 (23:00 UTC on 1 January 1970) becomes 86400 and falls on 2 January.
std::chrono::year_month_day LocalDate(int64_t seconds) {
  using namespace std::chrono;
  const sys_seconds epoch{};
  const int32_t offset = engine::Application::Current().Wall().UtcOffsetSeconds(epoch);
  const sys_seconds local = epoch + std::chrono::seconds(offset) + std::chrono::seconds(seconds);
  // floor rounds towards the past, which matters before 1970: with no offset, -1 belongs to 31
  // December 1969, while truncation would give 1 January 1970.
  return year_month_day(floor<days>(local));
}
}  // namespace

// The day is not padded: 0 seconds with a zero offset reads "1 Jan".
std::string DateUtil::SecondToDate(int64_t seconds) {
  const auto d = LocalDate(seconds);
  return fmt::format("{} {}", static_cast<unsigned>(d.day()),
                     MonthName(static_cast<int>(static_cast<unsigned>(d.month()))));
}

// Both parts go through LocalDate, so the year turns at the same local midnight as the day and
// month.
std::pair<std::string, std::string> DateUtil::SecondToDateYear(int64_t seconds) {
  return {SecondToDate(seconds), std::to_string(static_cast<int>(LocalDate(seconds).year()))};
}

// Going byte by byte is sound for UTF-8 too, as no byte of a multi-byte character equals a space.
std::string StringUtil::GetPureString(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

// Relies on the members being consecutive powers of two: 1 gives 1 (Theme), 3 gives 1 << 2 = 4
// (Gold), 6 gives 32 (Hint). The range test also keeps the shift count from going negative.
BonusType TypeConvertUtil::Int2BonusType(int n) {
  return n >= 1 && n <= 6 ? static_cast<BonusType>(1 << (n - 1)) : BonusType::None;
}

// Theme and Tile have no number here and give 0 like None, as does a value combining several
// flags.
int TypeConvertUtil::BonusType2ItemType(BonusType type) {
  switch (type) {
    case BonusType::Gold: return 7;
    case BonusType::Shuffle: return 3;
    case BonusType::Cloth: return 1;
    case BonusType::Hint: return 4;
    default: return 0;
  }
}

float AndroidUtil::GetAndroidFontScale() {
  try {
    const auto answer =
        device::JavaBridge::Instance().CallStatic("com.example.getfontproject.GetFontScale", "GetFontScale");
    // The answer may hold a float or a double, and each is tried in turn. NaN, infinity, zero and
    // negative values are refused, so a caller can multiply or divide by the result.
    if (const float* f = std::get_if<float>(&answer); f && std::isfinite(*f) && *f > 0) return *f;
    if (const double* d = std::get_if<double>(&answer); d && std::isfinite(*d) && *d > 0) return static_cast<float>(*d);
    engine::LogWarning("AndroidUtil", "font scale answer is no scale; 1 is used");
  } catch (const std::exception& e) {
    engine::LogWarning("AndroidUtil", "font scale unavailable ({}); 1 is used", e.what());
  }
  return 1.f;
}

void NodeExtension::ChangeActive(engine::Node& node, bool active) {
  engine::LogInfo("Game", "{}", node.Name());
  if (node.ActiveSelf() != active) node.SetActive(active);
}

// The anchors' span is the rectangle's size less `size`. For a target width of 200, a rectangle
// 300 wide with a `size` of 50 has a span of 250, so `size` becomes -50 and the rectangle 200.
void UIExtension::ChangeSize(engine::Image& image, float factor) {
  const auto picture = image.NativeSize();
  if (!picture) return;
  engine::Node& node = image.GetNode();
  // With stretched anchors `size` is added to the anchors' span: set the whole rectangle.
  node.size = *picture * factor - (node.LocalRect().Size() - node.size);
}

engine::tween::Sequence UIExtension::Show(engine::Graphic& graphic, float duration) {
  constexpr float kFade = 0.35f;
  // The callbacks hold a Ref and test it on each call, so once the graphic is gone they read 0 and
  // write nothing.
  engine::Ref<engine::Graphic> target(graphic);
  auto alpha = [target] { return target ? target->color.a : 0.f; };
  auto setAlpha = [target](const float& a) {
    if (target) target->color.a = a;
  };
  return engine::tween::Sequence(&graphic)
      .Append(engine::tween::To(&graphic, alpha, setAlpha, 1.f, kFade))
      .AppendInterval(duration)
      .Append(engine::tween::To(&graphic, alpha, setAlpha, 0.f, kFade));
}

namespace {
// The normalised place that brings a point at `place` from the content's centre to the viewport's centre, with 0
// where the content's low edge (left, or bottom) meets the viewport's; 0 when the content does not outreach it.
float CentreOn(float place, float contentLength, float viewLength, float contentScale) {
  // Half the length by which the content outreaches the view, in the content's own units, hence
  // the division by its scale. For content 1000, view 400 and scale 1 it is 300: place 0 gives
  // 0.5, place 300 gives 1, and place 400 is clamped to 1.
  const float half = (contentLength - viewLength / contentScale) / 2;
  return half == 0 ? 0.f : engine::Clamp01((place + half) / (2 * half));
}
}  // namespace

// The scroll view's own rectangle serves as the viewport's size, and each axis is worked out
// separately with the content's scale on that axis.
void UIExtension::Focus(engine::ScrollView& scroll, const engine::Node* child) {
  engine::Node* content = scroll.content.Get();
  if (!child || !content) return;
  using Axis = engine::ScrollView::Axis;
  const engine::Vec2 size = content->LocalRect().Size();
  const engine::Vec2 view = scroll.GetNode().LocalRect().Size();
  const float across = CentreOn(child->position.x, size.x, view.x, content->scale.x);
  const float up = CentreOn(child->position.y, size.y, view.y, content->scale.y);
  scroll.SetNormalizedPosition(Axis::Horizontal, across);
  scroll.SetNormalizedPosition(Axis::Vertical, 1 - up);  // the view counts from the top
}

namespace {
// The negative test must come before the cast to size_t. The pointer leads into the view's own
// animation data, so callers use it at once and do not keep it.
const std::string* AnimationAt(const engine::SkeletonView& view, int index) {
  const auto& list = view.Animations();
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(index)]->name;
}
}  // namespace

void SkeletonAnimExtension::SetAnimation(engine::SkeletonView& view, int track, int animationIndex, bool loop) {
  if (const std::string* name = AnimationAt(view, animationIndex))
    engine::SkeletonTracks::Of(view).SetAnimation(track, *name, loop);
}

void SkeletonAnimExtension::AddAnimation(engine::SkeletonView& view, int track, int animationIndex, bool loop,
                                         float delay) {
  if (const std::string* name = AnimationAt(view, animationIndex))
    engine::SkeletonTracks::Of(view).AddAnimation(track, *name, loop, delay);
}

void SkeletonAnimExtension::AddEventAtTrackEnd(engine::SkeletonView& view, std::function<void()> action) {
  const auto& list = view.Animations();
  // back() on an empty list is undefined, so this return has to come before the handler is built.
  if (list.empty()) {
    engine::LogError("Game", "skeleton '{}' has no animation to wait for", view.GetNode().Name());
    return;
  }
  // The handler keeps its own copy of the name and compares by name without looking at the track,
  // so a completion on any track counts. An empty action is ignored.
  engine::SkeletonTracks::Of(view).OnComplete.Add(
      &view, [last = list.back()->name, action = std::move(action)](const engine::TrackEntry& entry) {
        if (entry.animation == last && action) action();
      });
}

}  // namespace base
