// Scene registry, synchronous and held asynchronous loads, and finding nodes across the loaded scenes.
#include "engine/scene/scene.h"

#include "engine/core/internals.h"

namespace engine {

namespace {
RunLocal<Scenes> instance;
}

Scenes& Scenes::Instance() { return *instance; }

Scenes::Scenes() {
  // This step is what moves queued loads forward: each run advances or activates at most one of
  // them.
  Application::Current().AddStep(Phase::Posted, lifetime_, [this] { Step(); });
}

void Scenes::Register(std::string name, Builder builder) {
  // Registering a known name swaps its builder in place, so each name has one entry.
  for (auto& [n, b] : builders_)
    if (n == name) {
      b = std::move(builder);
      return;
    }
  builders_.emplace_back(std::move(name), std::move(builder));
}

bool Scenes::Has(std::string_view name) const {
  for (auto& [n, b] : builders_)
    if (n == name) return true;
  return false;
}

void Scenes::Load(std::string_view name) {
  const Builder* builder = nullptr;
  for (auto& [n, b] : builders_)
    if (n == name) builder = &b;
  // The name is checked before anything is torn down, so an unknown one leaves the active scene
  // untouched.
  if (!builder) throw std::invalid_argument("no scene named " + std::string(name));
  auto& in = Application::Current().In();
  if (in.activeScene) {
    // The old scene's nodes are destroyed now; their hooks run at the end of this frame.
    in.activeScene->DestroyAll();
    // The move leaves activeScene null until the new scene is stored below.
    auto old = std::move(in.activeScene);
    // Keep the old scene object until its nodes are gone: park its roots among the destroyed.
    for (auto& root : old->roots_) {
      // The old Scene object is freed at the end of this block, so every root must have moved to
      // the persistent scene by then.
      root->Rescene(in.persistent.get());
      in.persistent->roots_.push_back(std::move(root));
    }
  }
  // The new scene is made active before its builder runs, so building code that asks for Active()
  // gets the scene under construction.
  in.activeScene = std::make_unique<Scene>(std::string(name));
  {
    BuildScope scope;
    // A builder may call Register, which can overwrite or relocate the stored function, so a copy
    // is what runs.
    Builder copy = *builder;
    copy(*in.activeScene);
  }
  OnSceneLoaded.Raise(in.activeScene->Name());
}

std::shared_ptr<SceneLoad> Scenes::LoadAsync(std::string_view name, bool allowActivation) {
  // A wrong name fails here at the caller instead of frames later inside Step.
  if (!Has(name)) throw std::invalid_argument("no scene named " + std::string(name));
  auto load = std::make_shared<SceneLoad>();
  load->name_ = std::string(name);
  load->allow_ = allowActivation;
  loads_.push_back(load);
  return load;
}

void SceneLoad::AllowActivation(bool allow) { allow_ = allow; }

float SceneLoad::Progress() const {
  if (activated_) return 1.f;
  // One, two and three counted frames give 0.3, 0.6 and 0.9; the cap absorbs float rounding, and 1
  // is reported only after activation.
  return std::min(0.9f, 0.3f * static_cast<float>(framesLoaded_));
}

void Scenes::Step() {
  if (loads_.empty()) return;
  // Loads activate one at a time, in the order they were asked for.
  auto load = loads_.front();
  // Three steps do the counting and the fourth is the earliest that can activate. Loads further
  // back stay at 0 until they reach the front.
  if (load->framesLoaded_ < 3) {
    ++load->framesLoaded_;
    return;
  }
  // A held load also holds up those queued behind it.
  if (!load->allow_) return;
  // Taken off the queue before loading, so a builder that throws is not run again next frame; the
  // local pointer keeps the load alive.
  loads_.erase(loads_.begin());
  Load(load->name_);
  // Set before completion is signalled, so whoever waits on it already reads a progress of 1.
  load->activated_ = true;
  load->done_.Set();
}

Scene* Scenes::Active() const { return Application::Current().In().activeScene.get(); }

const std::string& Scenes::ActiveName() const {
  static const std::string none;
  Scene* s = Active();
  return s ? s->Name() : none;
}

Scene& Scenes::Persistent() const { return *Application::Current().In().persistent; }

Node* Scenes::FindByName(std::string_view name) const {
  // The active scene is searched first, so its node wins over a persistent one of the same name.
  for (Scene* s : {Active(), &Persistent()})
    if (s)
      for (auto& root : s->Roots())
        if (Node* n = root->FindDeep(name, false)) return n;
  return nullptr;
}

Node* Scenes::FindByPath(std::string_view path) const {
  // "A/B/C" splits into the root "A" and the rest "B/C"; with no slash the whole path is the
  // root's name.
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (Scene* s : {Active(), &Persistent()})
    if (s)
      if (Node* root = s->FindRoot(first)) {
        if (slash == std::string_view::npos) return root;
        if (Node* n = root->Find(path.substr(slash + 1))) return n;
      }
  return nullptr;
}

std::vector<Node*> Scenes::FindAllWithTag(std::string_view tag) const {
  std::vector<Node*> out;
  for (Scene* s : {Active(), &Persistent()})
    if (s)
      for (auto& root : s->Roots())
        for (Node* n : std::vector<Node*>{root.get()}) {
          struct Walk {
            static void Go(Node* n, std::string_view tag, std::vector<Node*>& out) {
              // An inactive node cuts off its whole subtree, so tagged nodes below it are not
              // collected.
              if (!n->ActiveInHierarchy()) return;
              if (n->Tag() == tag) out.push_back(n);
              for (auto& c : n->Children()) Go(c.get(), tag, out);
            }
          };
          Walk::Go(n, tag, out);
        }
  return out;
}

}  // namespace engine
