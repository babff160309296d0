// The framework container and the explicit table it registers from. The application fills the table at start with
// each framework package's rows, in package order (settings, modules with the interfaces they are registered under,
// extensions, launchers); the first K::Resolve, or InstallUtil::Install before the first scene, creates and starts
// them all in a fixed order.
//
//   K::Types().Setting<AnalysisSetting>().Module<AnalysisModule, IAnalysis, IAttribution, ICrash, IPrivacy>();
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "base/type_name.h"
#include "services/framework/modules.h"
#include "services/framework/service_locator.h"

namespace services::framework {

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
                          [](IExtension& made) { return static_cast<void*>(&dynamic_cast<E&>(made)); }});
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
      throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                  base::TypeName(typeid(T)));
  }
  // Sets the entry of T, replacing an earlier one.
  template <class T>
  void Set(T* instance) {
    entries_[std::type_index(typeid(T))] = instance;
  }

  // Runs once: settings, module constructors, module APIs, module inits, extensions, launchers.
  void AutoRegister(const FrameworkTypes& types);

  // The module of type M that registration made, whether or not any interface of it is registered (a module
  // without an API interface is never resolvable); nullptr when none was made.
  template <class M>
  M* MadeModule() const {
    for (const auto& module : modules_)
      if (auto* made = dynamic_cast<M*>(module.get())) return made;
    return nullptr;
  }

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

template <class M, class... Apis>
FrameworkTypes& FrameworkTypes::Module() {
  modules.push_back({typeid(M), [] { return std::unique_ptr<IModule>(std::make_unique<M>()); },
                     [](IModule& made, [[maybe_unused]] AContainer& container) {
                       [[maybe_unused]] auto& module = dynamic_cast<M&>(made);
                       ((K::Log("RegisterAPI : " + base::TypeName(typeid(Apis)), LogLevel::Debug),
                         container.Set<Apis>(static_cast<Apis*>(&module))),
                        ...);
                     }});
  return *this;
}

}  // namespace services::framework
