// The framework container and its facade K. The application fills one explicit table of the framework's types at
// start (settings, modules with the interfaces they are registered under, extensions, launchers, in package
// order); the first Resolve, or InstallUtil::Install before the first scene, creates and initialises them all.
//
//   services::K::Types().Setting<AnalysisSetting>().Module<AnalysisModule, IAnalysis, IPrivacy>();
//   IAnalysis* analysis = services::K::Resolve<IAnalysis>();   // nullptr when nothing registered it
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "services/framework/log.h"
#include "services/framework/module.h"
#include "services/framework/settings.h"

namespace services {

// "services::analytics::IAnalysis" for the type's identity: the names in the container's log lines.
std::string FullTypeName(std::type_index type);

class AContainer;

// The registry of framework types. Rows are walked in the order they were added.
class FrameworkTypes {
 public:
  struct SettingRow {
    std::type_index type;
    std::function<void*()> load;  // the asset as its own type, or nullptr
  };
  struct ModuleRow {
    std::type_index type;
    std::function<std::unique_ptr<IModule>()> make;
    // Registers the made module under each API interface of the row, logging "RegisterAPI : {0}".
    std::function<void(IModule&, AContainer&)> registerApis;
  };
  struct ExtensionRow {
    std::type_index type;
    std::function<std::unique_ptr<IExtension>()> make;
    std::function<void*(IExtension&)> self;  // the made extension as its own type
  };
  struct LauncherRow {
    std::type_index type;
    std::vector<std::function<void()>> methods;  // in declaration order
  };

  template <class S>
  FrameworkTypes& Setting() {
    settings.push_back({typeid(S), [] { return static_cast<void*>(SerializeSetting::LoadSetting<S>()); }});
    return *this;
  }
  template <class M, class... Apis>
  FrameworkTypes& Module();
  template <class E>
  FrameworkTypes& Extension() {
    extensions.push_back({typeid(E), [] { return std::unique_ptr<IExtension>(std::make_unique<E>()); },
                          [](IExtension& made) { return static_cast<void*>(&static_cast<E&>(made)); }});
    return *this;
  }
  template <class L>
  FrameworkTypes& Launcher(std::vector<std::function<void()>> methods) {
    launchers.push_back({typeid(L), std::move(methods)});
    return *this;
  }

  std::vector<SettingRow> settings;
  std::vector<ModuleRow> modules;
  std::vector<ExtensionRow> extensions;
  std::vector<LauncherRow> launchers;
};

class AContainer {
 public:
  bool IsInitialized() const { return initialized_; }

  // The entry of `type`, running the registration first when it has not run; nullptr, with a warning, when the
  // type has no entry or a null one.
  void* Resolve(std::type_index type);
  template <class T>
  T* Resolve() {
    return static_cast<T*>(Resolve(std::type_index(typeid(T))));
  }
  // Adds an entry; an entry already present for T is an error.
  template <class T>
  void RegisterInstance(T* instance) {
    if (!entries_.emplace(std::type_index(typeid(T)), instance).second)
      throw std::invalid_argument("An item with the same key has already been added. Key: " + FullTypeName(typeid(T)));
  }
  // Sets the entry of T, replacing an earlier one.
  template <class T>
  void Set(T* instance) {
    entries_[std::type_index(typeid(T))] = instance;
  }

  // Runs once: settings, module constructors, module APIs, module inits, extensions, launchers.
  void AutoRegister(const FrameworkTypes& types);

 private:
  void RegisterSettings(const FrameworkTypes& types);
  void RegisterModules(const FrameworkTypes& types);
  void RegisterExtension(const FrameworkTypes& types);
  void Launcher(const FrameworkTypes& types);

  bool initialized_ = false;
  std::map<std::type_index, void*> entries_;
  std::vector<std::unique_ptr<IModule>> modules_;
  std::vector<std::unique_ptr<IExtension>> extensions_;
};

// The framework's facade; everything belongs to the current run.
class K {
 public:
  // The table the application fills before the first resolve.
  static FrameworkTypes& Types();
  static AContainer& Container();

  template <class T>
  static T* Resolve() {
    return Container().Resolve<T>();
  }
  template <class T>
  static T* ResolveSetting() {
    return Container().Resolve<T>();
  }
  static void Log(std::string_view message, LogLevel level);
  // A new core logger on every call.
  static CoreLogger Logger() { return CoreLogger(); }
  // An internal debug build: the application identifier ends in "inner". Fixed at the first use of K in a run.
  static bool IsInnerDebug();
  static bool IsInnerIdentifier(std::string_view identifier);
};

struct InstallUtil {
  // The framework's start, run by the load hook before the first scene: logs "Corbel Install", registers all.
  static void Install();
};

template <class M, class... Apis>
FrameworkTypes& FrameworkTypes::Module() {
  modules.push_back({typeid(M), [] { return std::unique_ptr<IModule>(std::make_unique<M>()); },
                     [](IModule& made, AContainer& container) {
                       auto& module = dynamic_cast<M&>(made);
                       ((K::Log("RegisterAPI : " + FullTypeName(typeid(Apis)), LogLevel::Debug),
                         container.Set<Apis>(static_cast<Apis*>(&module))),
                        ...);
                     }});
  return *this;
}

}  // namespace services
