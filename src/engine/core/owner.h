// Owner names what a subscription, tween, routine, load callback or delayed action belongs to: a node or
// component (it ends when that is destroyed) or a Lifetime embedded in any other class (it ends when that goes).
// Nothing that outlives its call may hold a bare `this` without one.
#pragma once

#include <memory>

#include "engine/core/object.h"

namespace engine {

// Embed in a class that is not an Object to own callbacks; they end silently when it is destroyed.
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) : Lifetime() {}  // a copy is a new lifetime
  Lifetime& operator=(const Lifetime&) { return *this; }
  // Ends everything owned so far; later additions belong to a fresh lifetime.
  void EndAll() { token_ = std::make_shared<char>(); }

 private:
  friend class Owner;
  std::shared_ptr<char> token_ = std::make_shared<char>();
};

class Owner {
 public:
  Owner(const Object* object) : object_(object ? object->Id() : ObjectId{}) {}
  Owner(const Object& object) : object_(object.Id()) {}
  Owner(const Lifetime& lifetime) : token_(lifetime.token_) {}
  template <class T>
  Owner(const Ref<T>& ref) : object_(ref.Id()) {}

  bool Alive() const {
    if (object_.serial != 0) return detail::ResolveObject(object_, true) != nullptr;
    return !token_.expired();
  }
  ObjectId ObjectIdOrNone() const { return object_; }

 private:
  ObjectId object_;
  std::weak_ptr<char> token_;
};

}  // namespace engine
