// The game's small utilities: enumeration descriptions, quadratic curves, date texts, text and type conversions,
// a text variable asset, the device font scale, and switching a node's activity with a log line.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace engine {
class ScrollView;
class SkeletonView;
}  // namespace engine

namespace base {

// An enumeration's named members with their optional descriptions, ascending by value; its owner specialises
//   template <> struct EnumNames<Language> { static constexpr EnumName<Language> kNames[] = {...}; };
template <class E>
struct EnumName {
  E value;
  const char* name;
  const char* description = nullptr;
};
template <class E>
struct EnumNames;

struct EnumExtension {
  // The member's description, else its name when `nameInstead`, else none; a value that is no single member has
  // no description (its number, or none).
  template <class E>
  static std::optional<std::string> GetDescription(E value, bool nameInstead) {
    for (const auto& n : EnumNames<E>::kNames)
      if (n.value == value) {
        if (n.description) return std::string(n.description);
        return nameInstead ? std::optional<std::string>(n.name) : std::nullopt;
      }
    if (nameInstead) return std::to_string(static_cast<std::underlying_type_t<E>>(value));
    return std::nullopt;
  }
  template <class E>
  static std::vector<E> GetValues(E = {}) {
    std::vector<E> out;
    GetValuesNonAlloc(E{}, out);
    return out;
  }
  template <class E>
  static void GetValuesNonAlloc(E, std::vector<E>& out) {
    out.clear();
    for (const auto& n : EnumNames<E>::kNames) out.push_back(n.value);
  }
};

struct CurveUtil {
  static glm::vec3 Bezier2(glm::vec3 start, glm::vec3 control, glm::vec3 end, float t) {
    const float u = 1 - t;
    return u * u * start + 2 * t * u * control + t * t * end;
  }
  // Points at t = i / count for i = 1..count: the start is left out, the last point is the end.
  static std::vector<glm::vec3> Bezier2Path(glm::vec3 start, glm::vec3 control, glm::vec3 end, int count);
};

// Texts of a count of seconds since 1970, in local time with the zone's offset at 1970 (not at the date itself).
struct DateUtil {
  static std::string SecondToDate(int64_t seconds);
  static std::pair<std::string, std::string> SecondToDateYear(int64_t seconds);
  static std::string MonthName(int month);  // "Sept" has four letters; outside 1..12 empty
};

struct StringUtil {
  // Only U+0020 goes; other white space stays.
  static std::string GetPureString(std::string_view text);
};

enum class BonusType : int { None = 0, Theme = 1, Tile = 2, Gold = 4, Shuffle = 8, Cloth = 16, Hint = 32 };

struct TypeConvertUtil {
  static BonusType Int2BonusType(int n);
  // The reward item kind's number: Gold 7, Shuffle 3, Change 1, Find 4, None 0.
  static int BonusType2ItemType(BonusType type);
};

// A text carried between scenes by a data asset.
struct StringVariable {
  std::string guid;
  std::optional<std::string> value;
  void Reset() { value.reset(); }
};

struct AndroidUtil {
  // The system font scale from the Java side; 1 when the class, the call or its answer fails.
  static float GetAndroidFontScale();
};

struct AsyncExtension {
  // A scene load as something to await: co_await AsyncExtension::GetAwaiter(*load).
  static engine::Completion<> GetAwaiter(const engine::SceneLoad& load) { return load.Done(); }
};

struct NodeExtension {
  // Logs the node's name, then sets its active flag when it differs.
  static void ChangeActive(engine::Node& node, bool active);
};

struct UIExtension {
  // The image's rectangle becomes its picture's size times `factor`; an image without a picture keeps its size.
  static void ChangeSize(engine::Image& image, float factor);
  // Fades the graphic in over 0.35 s, keeps it shown for `duration` seconds, then fades it out over 0.35 s.
  static engine::tween::Sequence Show(engine::Graphic& graphic, float duration);
  // Scrolls so that the child of the content, placed by its position from the content's centre, comes to the
  // viewport's centre as far as the content reaches; nothing without a child.
  static void Focus(engine::ScrollView& scroll, const engine::Node* child);
};

// A skeleton's animations by their place in its list (from 0), on its tracks (engine::SkeletonTracks). An index
// outside the list does nothing.
struct SkeletonAnimExtension {
  // Plays the animation on the track in place of what plays there.
  static void SetAnimation(engine::SkeletonView& view, int track, int animationIndex, bool loop);
  // Queues it on the track, `delay` seconds after the entry before it completes.
  static void AddAnimation(engine::SkeletonView& view, int track, int animationIndex, bool loop, float delay);
  // Runs `action` every time an entry playing the list's last animation completes, for as long as the view lives.
  // A skeleton without animations is logged and gets no handler.
  static void AddEventAtTrackEnd(engine::SkeletonView& view, std::function<void()> action);
};

}  // namespace base
