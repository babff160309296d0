// The templates of the simulated ad networks of test builds: the coloured banner with its detail page and the
// full-screen test ad with its countdown and three buttons. The app calls RegisterViews once a run.
#pragma once

namespace engine {
class Node;
}

namespace mediation {

void RegisterViews();

namespace views {
// A root canvas with the child "BannerView" (the banner's rectangle) and the child "BannerDetailPage" (hidden; its
// child "Button" closes it).
void BuildBannerView(engine::Node& root);
// A page over the whole screen: what is shown, the countdown, a click and a fail-to-show button and, at the top
// right, the close button.
void BuildFullScreenPage(engine::Node& root);
}  // namespace views

}  // namespace mediation
