// HomeButton: one button of the home screen's bottom bar; the milestone button of progression derives from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Animator;
class Button;
class Image;
class Node;
class Slider;
}  // namespace engine

namespace shell {

enum class BottomButtonType : int32_t { mSHop = 0, mEvent = 1, mHome = 2, mMilleSton = 3, mTheme = 4 };

class HomeButton : public engine::Component {
 public:
  // Unless force-selected, a plain selection is dropped a frame later.
  virtual void OnSelect();
  // Group A: the animator's "ForceSelect"; group B: the separators and the raised icon. The caption shows only
  // while selected.
  void ForceSelect(bool select);
  void DeSelect();
  void SetButtonType(BottomButtonType type);
  void CheckRedPoint();

  engine::Ref<engine::Button> Button;
  bool defaultSelected = false;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Node> textObject;  // the caption
  engine::Ref<engine::Image> mLeftLine, mRightLine;
  engine::Ref<engine::Node> LockPanel;
  BottomButtonType mbuttontype = BottomButtonType::mHome;
  engine::Ref<engine::Image> contentIconImgObject;
  engine::Ref<engine::Image> newTagImgObject;
  engine::Ref<engine::Image> buttonBgImgObject;
  engine::Ref<engine::Node> face;  // what rises when selected
  std::vector<std::string> btnSprites;
  std::vector<std::string> iconSprites;
  std::vector<std::string> lines;  // 0 the selected separator, 1 the plain one
  bool IsSelected = false;
  bool newLook = false;  // the group B look

 protected:
  void Awake() override;
  void OnStart() override;
};

}  // namespace shell
