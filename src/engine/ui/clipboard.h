// Clipboard: the text that developer tools copy. It is kept here and handed to the system's clipboard when the
// device layer has set `systemSet` (the window does); tests read it back from here.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Clipboard {
 public:
  static Clipboard& Instance();
  void SetText(std::string text);
  // The system's text when the device can read it, else the last text set here.
  std::string Text() const;

  std::function<void(const std::string&)> systemSet;
  std::function<std::string()> systemGet;

 private:
  std::string text_;
};

}  // namespace engine
