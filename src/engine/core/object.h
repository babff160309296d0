// Object is the base of nodes and components; Ref<T> is the generation-checked handle by which everything but a
// node's owner refers to one. After Destroy a Ref tests as absent at once, yet the object stays usable until the end
// of the frame, when its disable and destroy hooks run; after that, dereferencing throws.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class Object;

struct ObjectId {
  uint32_t index = 0;
  uint64_t serial = 0;  // unique in the process; 0 never names an object
  constexpr bool operator==(const ObjectId&) const = default;
};

namespace detail {
// The current run's object table; defined in application.cpp.
Object* ResolveObject(ObjectId id, bool requireAlive);
ObjectId RegisterObject(Object* object);
void MarkDestroyed(ObjectId id);
void FreeObject(ObjectId id);
}  // namespace detail

class DeadObjectError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class Object {
 public:
  Object() : id_(detail::RegisterObject(this)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { detail::FreeObject(id_); }

  ObjectId Id() const { return id_; }
  // False from the moment Destroy is called.
  bool IsAlive() const { return alive_; }

 private:
  friend class Application;
  friend class Node;
  friend class Component;
  ObjectId id_;
  bool alive_ = true;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? object->Id() : ObjectId{}) {}
  Ref(T& object) : id_(object.Id()) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : id_(other.Id()) {}

  // Absent once Destroy has been called, or when never set.
  explicit operator bool() const { return Alive() != nullptr; }
  // The object while it still exists (also between Destroy and the end of the frame), else nullptr.
  T* Get() const { return static_cast<T*>(detail::ResolveObject(id_, false)); }
  // The object only while it has not been destroyed.
  T* Alive() const { return static_cast<T*>(detail::ResolveObject(id_, true)); }

  T* operator->() const { return &Deref(); }
  T& operator*() const { return Deref(); }

  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }

  // Casts to a derived type; absent when the object is of another type.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

 private:
  T& Deref() const {
    if (T* p = Get()) return *p;
    throw DeadObjectError("access to a destroyed or absent object");
  }
  ObjectId id_;
};

}  // namespace engine
