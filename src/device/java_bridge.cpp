/*
 * Resolves Java classes and members by name in maps, then runs the function or copies the value
 * found there. Calls through JavaBridge pass Find first and then the JavaClass lookup, while
 * instance calls go straight to the object's own table. A failed lookup throws JavaException,
 * except in TableProxy, which answers with an empty value.
 */
#include "device/java_bridge.h"

#include "engine/core/run_local.h"

namespace device {

namespace {
engine::RunLocal<JavaBridge> instance;
}

JavaValue JavaObject::Call(std::string_view method, const JavaArgs& args) {
  auto it = methods_.find(method);
  if (it == methods_.end()) throw JavaException("no method " + std::string(method) + " in " + className_);
  return it->second(args);
}

JavaValue TableProxy::Invoke(std::string_view method, const JavaArgs& args) {
  auto it = handlers_.find(method);
  // The result holds std::monostate, so As gives its caller the fallback.
  if (it == handlers_.end()) return {};
  return it->second(args);
}

JavaValue JavaClass::CallStatic(std::string_view method, const JavaArgs& args) const {
  auto it = statics_.find(method);
  if (it == statics_.end()) throw JavaException("no static method " + std::string(method) + " in " + name_);
  return it->second(args);
}

JavaValue JavaClass::GetStatic(std::string_view field) const {
  auto it = fields_.find(field);
  if (it == fields_.end()) throw JavaException("no static field " + std::string(field) + " in " + name_);
  return it->second;
}

std::shared_ptr<JavaObject> JavaClass::New(const JavaArgs& args) const {
  // Calling an empty std::function would throw std::bad_function_call, which a handler for
  // JavaException does not catch.
  if (!constructor_) throw JavaException("no constructor in " + name_);
  return constructor_(args);
}

JavaBridge& JavaBridge::Instance() { return *instance; }

JavaClass& JavaBridge::Register(std::string className) {
  // The key is copied here, before className is moved from below. Registering a name again
  // destroys the earlier JavaClass, so references to it must not be kept.
  auto& slot = classes_[className];
  slot = std::make_unique<JavaClass>(std::move(className));
  return *slot;
}

bool JavaBridge::HasClass(std::string_view className) const { return classes_.find(className) != classes_.end(); }

const JavaClass& JavaBridge::Find(std::string_view className) const {
  auto it = classes_.find(className);
  if (it == classes_.end()) throw JavaException("class not found: " + std::string(className));
  return *it->second;
}

JavaValue JavaBridge::CallStatic(std::string_view className, std::string_view method, const JavaArgs& args) {
  return Find(className).CallStatic(method, args);
}

JavaValue JavaBridge::GetStatic(std::string_view className, std::string_view field) {
  return Find(className).GetStatic(field);
}

std::shared_ptr<JavaObject> JavaBridge::New(std::string_view className, const JavaArgs& args) {
  return Find(className).New(args);
}

}  // namespace device
