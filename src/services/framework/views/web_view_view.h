// The template of the in-app web view: a screen canvas over the game with a cream page that scrolls.
#pragma once

namespace engine {
class Node;
}

namespace services {

class WebView;

// Fills `root` and answers its WebView, with its text label, scroll view and frame wired.
WebView& BuildWebView(engine::Node& root);

}  // namespace services
