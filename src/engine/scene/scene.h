// Scenes: named builders of root nodes. Loading one replaces the active scene (persistent nodes stay); an
// asynchronous load whose activation is held stops at progress 0.9 and is not done until activated.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/task.h"
#include "engine/scene/node.h"

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  Scene(const Scene&) = delete;
  ~Scene();

  const std::string& Name() const { return name_; }
  const std::vector<std::unique_ptr<Node>>& Roots() const { return roots_; }
  Node* FindRoot(std::string_view name) const;
  void DestroyAll();

 private:
  friend class Node;
  friend class Scenes;
  friend struct SceneInternals;
  std::string name_;
  std::vector<std::unique_ptr<Node>> roots_;
};

// A scene load in progress.
class SceneLoad {
 public:
  float Progress() const;
  bool IsDone() const { return done_.Done(); }
  // While false, the load stops at 0.9.
  void AllowActivation(bool allow = true);
  Completion<> Done() const { return done_; }
  const std::string& SceneName() const { return name_; }

 private:
  friend class Scenes;
  std::string name_;
  int framesLoaded_ = 0;
  bool allow_ = true;
  bool activated_ = false;
  Completion<> done_;
};

class Scenes {
 public:
  static Scenes& Instance();
  Scenes();

  using Builder = std::function<void(Scene&)>;
  void Register(std::string name, Builder builder);
  bool Has(std::string_view name) const;

  // Replaces the active scene now.
  void Load(std::string_view name);
  // Loads over the next frames; with `allowActivation` false it holds at 0.9.
  std::shared_ptr<SceneLoad> LoadAsync(std::string_view name, bool allowActivation = true);

  Scene* Active() const;
  const std::string& ActiveName() const;
  Scene& Persistent() const;
  Event<const std::string&> OnSceneLoaded;

  // Finds among the active scene's and the persistent nodes.
  Node* FindByName(std::string_view name) const;
  Node* FindByPath(std::string_view path) const;  // "Root/Child/Grandchild"
  std::vector<Node*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Scene* s : {Active(), &Persistent()})
      if (s)
        for (auto& root : s->Roots())
          if (T* t = root->GetInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

 private:
  void Step();
  std::vector<std::pair<std::string, Builder>> builders_;
  std::vector<std::shared_ptr<SceneLoad>> loads_;
  Lifetime lifetime_;
};

}  // namespace engine
