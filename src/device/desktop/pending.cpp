// Temporary bodies until the desktop ad plug-in lands beside this file: the ad plug-in's preference class, kept in
// memory for the run, so that the mediation layer can start. The plug-in's own registration replaces it.
#include <map>
#include <memory>
#include <string>

#include "device/desktop/java_classes.h"
#include "device/java_bridge.h"

namespace device {

void RegisterPendingClasses() {
  auto& bridge = JavaBridge::Instance();
  constexpr const char* kPrefs = "com.gunwale.ads.plugins.PrefsManager";
  if (bridge.HasClass(kPrefs)) return;
  auto values = std::make_shared<std::map<std::string, JavaValue>>();
  auto& prefs = bridge.Register(kPrefs);
  for (const char* kind : {"String", "Int", "Float", "Long", "Boolean"}) {
    prefs.Static(std::string("put") + kind, [values](const JavaArgs& args) {
      (*values)[Arg<std::string>(args, 0)] = args.at(1);
      return JavaValue{};
    });
    prefs.Static(std::string("get") + kind, [values](const JavaArgs& args) {
      auto it = values->find(Arg<std::string>(args, 0));
      return it == values->end() ? args.at(1) : it->second;
    });
  }
}

}  // namespace device
