// The developer overlay: DebugBox is its host (made on demand, kept across scenes); IDebugPanel is a panel that
// the overlay shows in a window; alerts and messages with menu buttons appear in its alert window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace debug {

class IDebugPanel {
 public:
  virtual ~IDebugPanel() = default;
  virtual std::string Title() = 0;
  virtual int32_t Priority() = 0;  // higher first in the menu
  virtual int32_t Height() = 0;    // design units of the content
  virtual bool InterceptTouchEvent() = 0;
  virtual void OnInitialized() = 0;
  virtual void OnEnable() = 0;
  virtual void OnDraw() = 0;
  virtual void OnDisable() = 0;
  virtual void OnDestroy() = 0;
};

enum class MessageType : int32_t { Info = 0, Warning = 1, Error = 2, None = 3 };

struct MenuAction {
  std::string Title;
  std::function<void()> Action;  // may be empty
};

// A message with its buttons, in button order.
class MessageSlice {
 public:
  // One button titled `menu` ("确定" when empty) with `action` (may be empty).
  MessageSlice(MessageType type, std::string message, std::string menu = {}, std::function<void()> action = {});
  void AddMenu(std::string menuText, std::function<void()> action = {});
  const std::vector<MenuAction>& Menus() const;

  MessageType Type;
  std::string Message;
};

struct DebugBox {
  // The alert window, host and window made on demand; an empty or blank message is ignored.
  static void Alert(std::string_view message, MessageType type);
  static void Message(MessageSlice slice);
  // Opens the panel in its own window, or focuses the open one; false for a type that cannot be a panel.
  template <class T>
  static bool OpenPanel() {
    if constexpr (!std::is_base_of_v<IDebugPanel, T> || std::is_abstract_v<T>) {
      return false;
    } else {
      return OpenPanel(std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
    }
  }
  static bool OpenPanel(std::type_index type, std::function<std::unique_ptr<IDebugPanel>()> make);
};

}  // namespace debug
