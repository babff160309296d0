// K: the framework's service locator. The first lookup registers the framework's settings, modules (under each of
// their public interfaces) and extensions, and starts the modules; later lookups only find.
#pragma once

#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "services/framework/logging.h"

namespace services::framework {

struct K {
  // The module or service registered for T, or nullptr.
  template <class T>
  static T* Resolve() {
    return static_cast<T*>(Resolve(std::type_index(typeid(T))));
  }
  // The settings asset registered under its own type T, or nullptr.
  template <class T>
  static T* ResolveSetting() {
    return static_cast<T*>(ResolveSetting(std::type_index(typeid(T))));
  }
  static void* Resolve(std::type_index type);
  static void* ResolveSetting(std::type_index type);

  // An internal debug build: the application identifier ends in "inner".
  static bool IsInnerDebug();
  // Through a fresh core logger (tag "K_CORE").
  static void Log(std::string_view message, framework::LogLevel level);
};

}  // namespace services::framework
