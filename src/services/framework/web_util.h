// Opening addresses: in the system's opener (browser, mail), or in the in-app web view drawn over the game. A page
// shipped with the game ("pages/terms.html" under the asset folder's text/) is copied with its ".jpg" and ".js"
// companions into the data folder first and shown from there. The web view is our own panel: it shows a page's
// text, scrollable, and runs no script; an address on the web it names but does not fetch.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"

namespace engine {
class Label;
class ScrollView;
}  // namespace engine

namespace services {

class WebView final : public engine::Component {
 public:
  struct Options {
    bool transparent = false;
    bool zoom = true;
    std::string userAgent;  // empty: the default one
    int forceDarkMode = 0;
    bool modernIosView = true;
    int contentMode = 0;
  };
  // Each callback gets the address or the message.
  struct Callbacks {
    std::function<void(const std::string&)> fromScript, onError, onLoaded, onStarted, onHooked;
  };
  struct Margins {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool relative = false;
  };

  void Initialise(Options options, Callbacks callbacks);
  void SetMargins(Margins margins);
  void SetVisible(bool visible);
  // Starts loading: a "file://" page shows its text on the next frame; a web address shows what it names.
  void Load(std::string url);
  // Scripts are never run.
  void EvaluateScript(std::string_view script);

  const std::string& Url() const { return url_; }
  const std::string& Text() const { return text_; }
  bool Visible() const { return visible_; }
  const Margins& CurrentMargins() const { return margins_; }
  const Options& CurrentOptions() const { return options_; }

  // What the view's template wires.
  engine::Ref<engine::Label> textLabel;
  engine::Ref<engine::ScrollView> scroll;
  engine::Ref<engine::Node> frame;  // the part that the margins shrink

 private:
  void Show(std::string text);
  Options options_;
  Callbacks callbacks_;
  Margins margins_;
  bool visible_ = false;
  std::string url_;
  std::string text_;
  uint64_t loads_ = 0;  // a later Load wins over one still pending
};

// The readable text of an HTML page: headings bold, paragraphs and list items on lines of their own, entities
// decoded; scripts, styles and every other tag dropped. Label markup in the page's text is escaped.
std::string PageText(std::string_view html);

struct WebUtil {
  enum class OpenMode { Inner = 0, Outer = 1 };

  // Outer: the system's opener; Inner: the in-app web view; any other mode opens nothing.
  static void OpenUrl(std::string_view url, OpenMode mode);
  // The web view exists and shows the address when this returns; a shipped page's text follows.
  static void OpenUrlInner(std::string_view url);
  static void SetMargins(int left, int top, int right, int bottom, bool relative);
  static void Close();
  static WebView* CurrentView();
  static bool WebViewIsDisplaying() { return CurrentView() != nullptr; }
};

}  // namespace services
