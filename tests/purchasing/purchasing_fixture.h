// The purchasing tests' start: the framework with the analytics, remote-configuration and purchasing packages over
// the desktop's stand-ins (the simulated store among them), the purchasing views, and helpers that await the
// module's tasks and press the store's sheet.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/desktop_views.h"
#include "device/desktop/store_standin.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "purchasing/module/purchasing_module.h"
#include "purchasing/package.h"
#include "purchasing/views/views.h"
#include "services/analytics_fixture.h"

namespace purchasing::testing {

using namespace services::framework;

// Two products are enough for most tests; the store file sells both.
inline constexpr const char* kSetting = R"({"AdjustEventToken": "tok", "LogLevel": -1,
  "GoogleSetting": {"Enable": true, "LogLevel": -1}, "ProductList": [
  {"ProductDefinition": {"id": " coins_1 ", "ProductType": 0}},
  {"ProductDefinition": {"id": "remove_ads", "ProductType": 1}},
  {"ProductDefinition": {"id": "novice_bundle", "ProductType": 1}},
  {"ProductDefinition": {"id": "coins_1", "ProductType": 1}}]})";

class PurchasingTest : public services::testing::AnalyticsTest {
 protected:
  // The shipped assets: the store's product file and the art of the sheets.
  PurchasingTest() { RelaunchWithAssets(); }
  void Relaunch() { RelaunchWithAssets(); }

  // Installs the framework on a phone as `device` describes it and runs until the module has started; `extra`
  // adds rows of other packages (a test's own module) before the install.
  // `resolved` sees the module before its start has run on.
  PurchasingModule& Start(std::optional<std::string> device = std::nullopt, std::string setting = kSetting,
                          std::function<void()> extra = {}, std::function<void(PurchasingModule&)> resolved = {}) {
    Setting("AnalysisSetting", services::testing::kAnalysisSetting);
    Setting("RemoteConfigSetting", "{}");
    Setting("PurchasingSetting", std::move(setting));
    Device(std::move(device));
    app::RegisterDesktopViews();
    RegisterViews();
    AddCorePackage(K::Types());
    AddAnalysisPackage(K::Types());
    AddRemoteConfigPackage(K::Types());
    if (extra)
      extra();
    else
      AddPurchasingPackage(K::Types());
    InstallUtil::Install();
    auto* module = dynamic_cast<PurchasingModule*>(K::Resolve<IPurchasing>());
    if (!module) throw std::logic_error("no purchasing module");
    if (resolved) resolved(*module);
    FramesUntil([&] { return module->InitTask().Done(); });
    Frames(5);
    return *module;
  }

  // Starts the task as a routine; the answer is there once it ended.
  template <class T>
  std::shared_ptr<std::optional<T>> Run(engine::Task<T> task) {
    auto out = std::make_shared<std::optional<T>>();
    engine::Start(life_, Keep(std::move(task), out));
    return out;
  }
  template <class T>
  T Await(engine::Task<T> task, int frames = 120) {
    auto out = Run(std::move(task));
    if (!FramesUntil([&] { return out->has_value(); }, frames)) throw std::runtime_error("the task did not end");
    return std::move(**out);
  }

  // The store's open purchase sheet, or none.
  static device::StoreSheet* Sheet() { return engine::Scenes::Instance().FindObjectOfType<device::StoreSheet>(); }
  void Press(engine::Ref<engine::Button> button) {
    ASSERT_TRUE(button);
    button->OnClick.Raise();
    Frames(3);
  }
  // The analytics events of that name the journal holds.
  size_t EventCount(std::string_view name) const { return Events("analytics", name).size(); }

 private:
  template <class T>
  static engine::Task<> Keep(engine::Task<T> task, std::shared_ptr<std::optional<T>> out) {
    *out = co_await std::move(task);
  }
  engine::Lifetime life_;
};

}  // namespace purchasing::testing
