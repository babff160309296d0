// HomeButton: one button of the home screen's bottom bar; the milestone button of progression derives from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Image;
class Node;
class Slider;
}  // namespace engine

namespace shell {

enum class BottomButtonType : int32_t { mSHop = 0, mEvent = 1, mHome = 2, mMilleSton = 3, mTheme = 4 };

class HomeButton : public engine::Component {
 public:
  virtual void OnSelect();
  void ForceSelect(bool select);
  void DeSelect();
  void SetButtonType(BottomButtonType type);
  void CheckRedPoint();

  engine::Ref<engine::Button> Button;
  engine::Ref<engine::Node> LockPanel;
  engine::Ref<engine::Image> contentIconImgObject;
  engine::Ref<engine::Image> buttonBgImgObject;
  engine::Ref<engine::Slider> slider;
  std::vector<std::string> btnSprites;
  std::vector<std::string> iconSprites;
  BottomButtonType mbuttontype = BottomButtonType::mHome;
  bool IsSelected = false;

 protected:
  void OnStart() override;
};

}  // namespace shell
