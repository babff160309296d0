// The privacy strip's look: a cream card across the bottom quarter of the screen holding either one green close
// button, or agree (green), refuse and close.
#include "services/analytics/views/privacy_web_panel_view.h"

#include "engine/render/space.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "kit/kit.h"
#include "services/analytics/privacy_web_panel.h"

namespace services::analytics {

void BuildPrivacyWebPanel(engine::Node& root) {
  engine::BuildScope scope;
  root.Add<engine::Canvas>().sortOrder = 901;  // just over the web view
  root.Add<engine::CanvasGroup>();
  auto& panel = root.Add<PrivacyWebPanel>();
  // The strip: as tall as the web view's default bottom margin (a quarter of the reference screen).
  auto& strip = kit::Place(root, "Strip", {0.5f, 0}, {1080, 480}, {0, 240});
  strip.anchorMin = {0, 0};
  strip.anchorMax = {1, 0};
  strip.size = {0, 480};
  kit::Card(kit::Fill(strip, "Card", 16));

  auto& single = kit::Fill(strip, "DefaultAgree");
  auto& close = kit::Button(single, "Close", kit::Leaf);
  panel.defaultAgreeButtonContainer = &single;
  panel.defaultAgreeCloseButton = &close;

  auto& choice = kit::Fill(strip, "AgreeOrRefuse");
  auto& agree =
      kit::Button(kit::Place(choice, "Agree", {0.5f, 0.7f}, {620, 150}), "Agree", kit::Leaf, {.size = {620, 150}});
  auto& refuse =
      kit::Button(kit::Place(choice, "Refuse", {0.28f, 0.28f}, {400, 130}), "Refuse", kit::Coral, {.size = {400, 130}});
  auto& choiceClose =
      kit::Button(kit::Place(choice, "Close", {0.72f, 0.28f}, {400, 130}), "Close", kit::Teal, {.size = {400, 130}});
  panel.agreeOrRefuseButtonContainer = &choice;
  panel.agreeButton = &agree;
  panel.refuseButton = &refuse;
  panel.agreeOrRefusedCloseButton = &choiceClose;
  choice.SetActive(false);
}

}  // namespace services::analytics
