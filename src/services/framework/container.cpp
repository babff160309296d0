// The container's one registration pass and its lookups, and the facade K over the run's container and table.
#include "services/framework/container.h"

#include <cxxabi.h>

#include <cstdlib>

#include "base/dispatch/main_thread_context.h"
#include "engine/core/run_local.h"

namespace services {

// Builds the framework's units from the table in a single pass and then answers lookups by type.
// The first Resolve or Install starts the pass, and each stage hands on to the next: settings,
// modules, extensions, launchers. entries_ holds untyped, non-owning pointers, while modules_ and
// extensions_ own the objects behind theirs. K reaches the table and the container through one
// Framework object.
std::string FullTypeName(std::type_index type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // The demangler allocates with malloc, so the buffer goes back through free, which also accepts
  // the null of a failed call.
  std::free(demangled);
  return name;
}

namespace {
std::string ShortName(std::type_index type) {
  std::string full = FullTypeName(type);
  auto at = full.rfind("::");
  return at == std::string::npos ? full : full.substr(at + 2);
}
}  // namespace

void* AContainer::Resolve(std::type_index type) {
  if (!initialized_) AutoRegister(K::Types());
  auto it = entries_.find(type);
  if (it == entries_.end()) {
    K::Log("没有找到" + FullTypeName(type), LogLevel::Warn);
    return nullptr;
  }
  if (!it->second) K::Log(FullTypeName(type) + " 为空", LogLevel::Warn);
  return it->second;
}

void AContainer::AutoRegister(const FrameworkTypes& types) {
  if (initialized_) return;
  // Set before any work, so a module that resolves something in its constructor gets the entries
  // made so far instead of starting the pass again.
  initialized_ = true;
  RegisterSettings(types);
  RegisterModules(types);
}

void AContainer::RegisterSettings(const FrameworkTypes& types) {
  for (const auto& row : types.settings) {
    const std::string name = FullTypeName(row.type);
    K::Log("RegisterSetting : " + name, LogLevel::Debug);
    if (void* setting = row.load())
      entries_[row.type] = setting;
    else
      K::Log("RegisterSetting : Not Found : " + name, LogLevel::Warn);
  }
}

void AContainer::RegisterModules(const FrameworkTypes& types) {
  // Every constructor runs before the first module is registered: a module reads its settings as it is made.
  std::vector<std::pair<const FrameworkTypes::ModuleRow*, IModule*>> made;
  for (const auto& row : types.modules) {
    modules_.push_back(row.make());
    // Borrowed pointers: the table must not gain rows during the pass, while growth of modules_
    // moves only the owning pointers.
    made.emplace_back(&row, modules_.back().get());
  }
  for (auto& [row, module] : made) {
    const std::string name = ShortName(row->type);
    K::Log("RegisterModule : " + name, LogLevel::Debug);
    const ModuleSetting* setting = module->GetModuleSetting();
    if (!setting) {
      K::Log("RegisterModule : Continue : " + name + " : ModuleSetting Not Found", LogLevel::Debug);
      // Skips only the interfaces; the module stays in made and is still initialised below.
      continue;
    }
    // A disabled module is still registered and initialised.
    if (!setting->Enable) K::Log("RegisterModule : Continue : " + name + " : Module Disabled", LogLevel::Debug);
    row->registerApis(*module, *this);
  }
  // A separate loop, so an Init can already resolve interfaces from later rows.
  for (auto& [row, module] : made) module->Init();
  RegisterExtension(types);
}

void AContainer::RegisterExtension(const FrameworkTypes& types) {
  for (const auto& row : types.extensions) {
    auto extension = row.make();
    const ExtensionSetting* setting = extension->GetExtensionSetting();
    // The setting is read from the instance, so a refused extension is made first and destroyed
    // here.
    if (!setting || !setting->Enable) continue;
    K::Log("RegisterExtension : " + FullTypeName(row.type), LogLevel::Debug);
    // Entered before Init, so the extension can resolve itself; those of later rows are not there
    // yet.
    entries_[row.type] = row.self(*extension);
    extensions_.push_back(std::move(extension));
    extensions_.back()->Init();
  }
  Launcher(types);
}

void AContainer::Launcher(const FrameworkTypes& types) {
  for (const auto& row : types.launchers)
    for (const auto& method : row.methods) method();
}

namespace {
struct Framework {
  FrameworkTypes types;
  AContainer container;
  bool innerDebug = K::IsInnerIdentifier(base::dispatch::AppRuntime::ApplicationIdentifier());
};
Framework& Current() {
  static engine::RunLocal<Framework> framework;
  return *framework;
}
}  // namespace

FrameworkTypes& K::Types() { return Current().types; }
AContainer& K::Container() { return Current().container; }
bool K::IsInnerDebug() { return Current().innerDebug; }

bool K::IsInnerIdentifier(std::string_view identifier) { return identifier.ends_with("inner"); }

// A new logger for each line, whose mask comes from the core setting.
void K::Log(std::string_view message, LogLevel level) { CoreLogger().Log(message, level); }

void InstallUtil::Install() {
  K::Log("Corbel Install", LogLevel::Info);
  K::Container().AutoRegister(K::Types());
}

}  // namespace services
