// The clip kinds, runners and identity text of timeline_clips.h.
#include "shell/timeline_clips.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/animator.h"
#include "engine/anim/particles.h"
#include "engine/anim/skeleton_view.h"
#include "engine/scene/assets.h"
#include "engine/ui/scroll_view.h"

namespace shell {

// An unknown name and a node that has since been destroyed both give nullptr, so callers need one
// check for either case.
engine::Node* ExposedReferences::Resolve(std::string_view name) const {
  auto it = table_.find(name);
  return it == table_.end() ? nullptr : it->second.Alive();
}

// --- runners -------------------------------------------------------------------------------------------------------

void ChapterScrollRunner::OnStart() { t = 0; }

void ChapterScrollRunner::OnFrame(float seconds) {
  // The test is for exactly -1, so other negative targets still scroll.
  if (!Content || To == -1) return;
  t += speed * seconds;
  const float value = From + (To - From) * std::clamp(t, 0.f, 1.f);
  // Only the change since the last frame is added, so movement from elsewhere, such as a drag, is
  // kept. With From 0.2, To 0.6 and speed 1, a first frame of 0.5 s gives value 0.4 and moves by
  // 0.4; a further 0.25 s gives 0.5 and moves by 0.1.
  Content->SetNormalizedPosition(Content->NormalizedPosition() + value - lastPos);
  lastPos = value;
}

void PlayAnimRunner::OnStart() {
  if (Animator) Animator->SetEnabled(true);
}

void PlayAnimRunner::OnStop() {
  if (Animator) Animator->SetEnabled(false);
}

void ParticleRunner::OnStart() {
  if (ParticleIns.empty() || !ParticleParentTransform) return;
  engine::Node* copy = engine::Assets::Instance().Instantiate(ParticleIns, ParticleParentTransform.Alive());
  if (!copy) return;
  // Kept before the emitter lookup, so OnStop also destroys a copy that has no emitter.
  Created = copy;
  if (auto* emitter = copy->GetInChildren<engine::ParticleEmitter>()) emitter->Play();
}

void ParticleRunner::OnStop() {
  if (Created) Created->Destroy();
  // Clearing the reference leaves a repeated stop nothing to destroy.
  Created.Reset();
}

void PlaySkeletonRunner::OnStart() {
  if (Skeleton) (void)Skeleton->Play(AnimAsset, /*loop=*/false);
}

// --- clips ---------------------------------------------------------------------------------------------------------

std::shared_ptr<ChapterScrollRunner> ChapterScrollClip::CreatePlayable(const ExposedReferences* references) {
  // Each build overwrites exposedName, so a name set directly on the reference does not last; set
  // Name instead.
  contentTrans.exposedName = Name;
  // Copying the template carries over its speed, while From and To are replaced below by the
  // clip's own values.
  auto runner = std::make_shared<ChapterScrollRunner>(templateRunner);
  runner->Content = contentTrans.Resolve(references);
  runner->From = fromPos;
  runner->To = toPos;
  return runner;
}

std::shared_ptr<PlayAnimRunner> PlayAnimAsset::CreatePlayable(const ExposedReferences* references) {
  ExposedAnimator.exposedName = AnimatorName;
  auto runner = std::make_shared<PlayAnimRunner>(templateRunner);
  runner->Animator = ExposedAnimator.Resolve(references);
  return runner;
}

std::shared_ptr<ParticleRunner> PlayParticleAsset::CreatePlayable(const ExposedReferences* references) {
  ParticalParent.exposedName = ParticleParentName;
  auto runner = std::make_shared<ParticleRunner>(templateRunner);
  runner->ParticleParentTransform = ParticalParent.Resolve(references);
  runner->ParticleIns = ParticalTemplate;
  return runner;
}

std::shared_ptr<PlaySkeletonRunner> PlaySkeletonAsset::CreatePlayable(const ExposedReferences* references) {
  ExposedSkeletonView.exposedName = ExposedName;
  auto runner = std::make_shared<PlaySkeletonRunner>(templateRunner);
  runner->Skeleton = ExposedSkeletonView.Resolve(references);
  runner->AnimAsset = Asset;
  return runner;
}

// --- GuidReference -------------------------------------------------------------------------------------------------

namespace {
// The sizes add up to 32 digits, two for each of the 16 bytes; all are even, so no byte is split
// by a dash.
constexpr size_t kGroups[] = {8, 4, 4, 4, 12};  // hexadecimal digits of each group

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The cast matters because std::tolower is undefined for negative char values.
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}
}  // namespace

std::string GuidText(const Guid& guid) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  // Runs on across the groups, so bytes are written in array order.
  size_t byte = 0;
  for (size_t g = 0; g < std::size(kGroups); ++g) {
    if (g > 0) text += '-';
    for (size_t i = 0; i < kGroups[g] / 2; ++i, ++byte) {
      text += kHex[guid[byte] >> 4];
      text += kHex[guid[byte] & 0xF];
    }
  }
  return text;
}

// Accepts either letter case but only the exact dashed layout of 36 characters, without braces or
// spaces.
std::optional<Guid> ParseGuid(std::string_view text) {
  Guid guid{};
  size_t at = 0;
  size_t byte = 0;
  for (size_t g = 0; g < std::size(kGroups); ++g) {
    if (g > 0) {
      if (at >= text.size() || text[at] != '-') return std::nullopt;
      ++at;
    }
    for (size_t i = 0; i < kGroups[g]; i += 2, ++byte) {
      // Checks for both digits of the pair, so empty or cut-off text fails before it is read.
      if (at + 1 >= text.size()) return std::nullopt;
      const int hi = HexDigit(text[at]);
      const int lo = HexDigit(text[at + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      // For "a7", hi is 10 and lo is 7, giving 167.
      guid[byte] = static_cast<uint8_t>(hi << 4 | lo);
      at += 2;
    }
  }
  // Rejects anything left after the last digit.
  if (at != text.size()) return std::nullopt;
  return guid;
}

// Unparsable text and an all-zero GUID give the same result; ParseGuid tells them apart.
Guid GuidReference::Guid() const { return ParseGuid(Value).value_or(shell::Guid{}); }

}  // namespace shell
