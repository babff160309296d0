// The shell's registration: its scene, its templates, and the kit's click sound.
#include "data/game_instance.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene.h"
#include "kit/kit.h"
#include "shell/audio_controller.h"
#include "shell/scene_controller.h"
#include "shell/views/home_views.h"
#include "shell/views/views.h"

namespace shell {

// Registers builders under their addresses and builds nothing itself: each lambda waits for the
// root, or the scene, that it is handed later.
void RegisterViews() {
  auto& assets = engine::Assets::Instance();
  engine::Scenes::Instance().Register(std::string(SceneController::SceneName(SceneController::Scene::Loading)),
                                      [](engine::Scene&) { views::BuildLoadingScene(); });
  assets.RegisterTemplate(std::string(views::kCurtain), [](engine::Node& root) { views::BuildCurtain(root, false); });
  assets.RegisterTemplate(std::string(views::kCurtainOpen),
                          [](engine::Node& root) { views::BuildCurtain(root, true); });
  // Two passes give four addresses, such as "Popup/TextTipSuccess" and "Shop/PurchaseFail". The
  // lambdas outlive the pass that made them, so they hold `success` by value.
  for (bool success : {true, false}) {
    const std::string outcome = success ? "Success" : "Fail";
    assets.RegisterTemplate("Popup/TextTip" + outcome,
                            [success](engine::Node& root) { views::BuildTextTip(root, success); });
    assets.RegisterTemplate("Shop/Purchase" + outcome,
                            [success](engine::Node& root) { views::BuildPurchaseBanner(root, success); });
  }
  assets.RegisterTemplate(std::string(views::kAudioController), views::BuildAudioController);
  views::RegisterHomeViews();

  // The audio controller is looked up at each click instead of being held, so a click made while
  // none is alive is silent and a newly created one is picked up.
  kit::SetClickSound([] {
    if (auto* audio = data::GameInstance::Instance().CurrentAudioController.Alive()) audio->PlayDialogClick();
  });
}

}  // namespace shell
