// The game's own timeline clip kinds for the engine's Timeline (engine/anim/timeline.h): scrolling a scroll view
// (the chapter-complete sequence), an animator switched on for a clip's length, a particle effect made for a
// clip's length, and one skeletal animation. A clip names the scene objects it drives; it resolves those names in
// the timeline owner's ExposedReferences when it builds its runner. A track holds clips of one kind and lays their
// runners on a timeline. GuidReference is the text form of an asset identity.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/anim/timeline.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace engine {
class Animator;
class ScrollView;
class SkeletonView;
}  // namespace engine

namespace shell {

// Reference names that authored timelines use.
struct ReferenceTable {
  static constexpr std::string_view FIRST_FILL_IMAGE = "first_fill_image";
  static constexpr std::string_view SECOND_FILL_IMAGE = "second_fill_image";
  static constexpr std::string_view REMAIN_FILL_IMAGE = "remain_fill_image";
  static constexpr std::string_view SCROLL_CONTENT = "scroll_content";
};

// The timeline owner's table from reference name to scene object.
class ExposedReferences : public engine::Component {
 public:
  void Set(std::string name, engine::Ref<engine::Node> node) { table_[std::move(name)] = node; }
  // The node by that name while it lives, else nullptr.
  engine::Node* Resolve(std::string_view name) const;
  template <class T>
  T* Resolve(std::string_view name) const {
    engine::Node* node = Resolve(name);
    return node ? node->Get<T>() : nullptr;
  }

 private:
  std::map<std::string, engine::Ref<engine::Node>, std::less<>> table_;
};

// --- runners -----------------------------------------------------------------------------------------------------

// Moves the scroll view's normalised position by increments of From + (To - From) x progress, progress growing by
// `speed` a second; To = -1 means the clip does nothing.
class ChapterScrollRunner : public engine::TimelineRunner {
 public:
  void OnStart() override;
  void OnFrame(float seconds) override;

  engine::Ref<engine::ScrollView> Content;
  float From = 0;
  float To = 0;
  float speed = 1;
  float t = 0;
  float lastPos = 0;  // the value applied last; a new runner starts at 0, not at From
};

class PlayAnimRunner : public engine::TimelineRunner {
 public:
  void OnStart() override;
  void OnStop() override;
  engine::Ref<engine::Animator> Animator;
};

// Makes a copy of the particle template under the parent at the start and destroys it at the stop.
class ParticleRunner : public engine::TimelineRunner {
 public:
  void OnStart() override;
  void OnStop() override;
  std::string ParticleIns;  // the template's address
  engine::Ref<engine::Node> ParticleParentTransform;
  engine::Ref<engine::Node> Created;
};

// Plays the animation once at the start and leaves it running at the stop.
class PlaySkeletonRunner : public engine::TimelineRunner {
 public:
  void OnStart() override;
  engine::Ref<engine::SkeletonView> Skeleton;
  std::string AnimAsset;  // the animation's name
};

// --- clips -------------------------------------------------------------------------------------------------------

// A clip's link to a scene object of the timeline's owner: whatever stands under `exposedName` in its table (the
// node itself for a transform, else the node's component of that kind).
template <class T>
struct ExposedReference {
  std::string exposedName;
  T* Resolve(const ExposedReferences* references) const {
    if (!references) return nullptr;
    if constexpr (std::is_same_v<T, engine::Node>) {
      return references->Resolve(exposedName);
    } else {
      return references->Resolve<T>(exposedName);
    }
  }
};

// Each clip builds its runner in the same steps: its reference takes the clip's name string as its name, the runner
// is a copy of the template runner, the resolved reference goes to the runner (none when it does not resolve), then
// the kind's own values.

struct ChapterScrollClip {
  ExposedReference<engine::ScrollView> contentTrans;
  std::string Name;  // the scroll view's reference name
  float fromPos = 0;
  float toPos = 0;
  ChapterScrollRunner templateRunner;
  std::shared_ptr<ChapterScrollRunner> CreatePlayable(const ExposedReferences* references);
};

struct PlayAnimAsset {
  ExposedReference<engine::Animator> ExposedAnimator;
  std::string AnimatorName;
  PlayAnimRunner templateRunner;
  std::shared_ptr<PlayAnimRunner> CreatePlayable(const ExposedReferences* references);
};

struct PlayParticleAsset {
  std::string ParticalTemplate;  // a template address, not a scene object
  ExposedReference<engine::Node> ParticalParent;
  std::string ParticleParentName;
  ParticleRunner templateRunner;
  std::shared_ptr<ParticleRunner> CreatePlayable(const ExposedReferences* references);
};

struct PlaySkeletonAsset {
  ExposedReference<engine::SkeletonView> ExposedSkeletonView;
  std::string ExposedName;
  std::string Asset;  // the skeletal animation to play, by name
  PlaySkeletonRunner templateRunner;
  std::shared_ptr<PlaySkeletonRunner> CreatePlayable(const ExposedReferences* references);
};

// A track of one clip kind: each clip with its place on the time line.
template <class ClipT>
class ClipTrack {
 public:
  struct Placed {
    ClipT clip;
    float start = 0;
    float duration = 0;
  };
  void Add(ClipT clip, float start, float duration) { clips_.push_back({std::move(clip), start, duration}); }
  // Builds each clip's runner against the owner's references and lays it on `timeline`.
  void Build(engine::Timeline& timeline, const ExposedReferences* references) {
    for (auto& placed : clips_) timeline.Add(placed.clip.CreatePlayable(references), placed.duration, placed.start);
  }

 private:
  std::vector<Placed> clips_;
};

using ChapterCompleteTrack = ClipTrack<ChapterScrollClip>;
using PlayAnimTrack = ClipTrack<PlayAnimAsset>;
using PlayParticleTrack = ClipTrack<PlayParticleAsset>;
using PlaySkeletonTrack = ClipTrack<PlaySkeletonAsset>;

// --- GuidReference -----------------------------------------------------------------------------------------------

using Guid = std::array<uint8_t, 16>;
std::string GuidText(const Guid& guid);  // 8-4-4-4-12 lower-case hexadecimal
std::optional<Guid> ParseGuid(std::string_view text);

class GuidReference {
 public:
  GuidReference() = default;
  // Both convert implicitly, on purpose: a GUID or a text stands wherever a reference is asked for.
  GuidReference(const shell::Guid& guid) : Value(GuidText(guid)) {}  // NOLINT(google-explicit-constructor)
  GuidReference(std::string value) : Value(std::move(value)) {}      // NOLINT(google-explicit-constructor)

  // The parsed identity; the empty one when Value does not parse.
  shell::Guid Guid() const;
  bool IsEmpty() const { return Value.empty(); }
  bool operator==(const GuidReference& other) const { return Value == other.Value; }
  const std::string& ToString() const { return Value; }

  std::string Value;
};

}  // namespace shell

template <>
struct std::hash<shell::GuidReference> {
  size_t operator()(const shell::GuidReference& r) const noexcept { return std::hash<std::string>()(r.Value); }
};
