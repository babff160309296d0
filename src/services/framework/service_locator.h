// K: the framework's service locator. The first lookup registers the framework's settings, modules (under each of
// their public interfaces) and extensions, and starts the modules; later lookups only find. What is registered comes
// from the explicit table the application fills at start (container.h).
#pragma once

#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "services/framework/logging.h"

namespace services::framework {

class AContainer;
class FrameworkTypes;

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

  // An internal debug build: the application identifier ends in "inner". Fixed at the first use of K in a run.
  static bool IsInnerDebug();
  static bool IsInnerIdentifier(std::string_view identifier);
  // Through a fresh core logger (tag "K_CORE").
  static void Log(std::string_view message, framework::LogLevel level);
  // A new core logger on every call.
  static CoreLogger Logger() { return CoreLogger(); }

  // The run's table of framework types and its container.
  static FrameworkTypes& Types();
  static AContainer& Container();
};

struct InstallUtil {
  // The framework's start, run by a load hook before the first scene: logs "Corbel Install", registers all.
  static void Install();
};

}  // namespace services::framework
