// The board's templates: the tile ("Board/Item"), its overlays and effects ("ParticleEffect/..."), the cover and
// obstacle attachments, the removal particles and animations, and the drawn path pieces. RegisterViews adds them
// all; the app calls it once a run. Logic lives in the components and in Item; these only build looks.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Node;
}

namespace board {

void RegisterViews();

namespace views {

// Addresses of the templates.
inline constexpr std::string_view kItem = "Board/Item";
inline constexpr std::string_view kLine = "Board/Line";
inline constexpr std::string_view kPoint = "Board/Point";
inline constexpr std::string_view kDestroyParticle = "Board/DestroyParticle";
inline constexpr std::string_view kSnowParticle = "Board/SnowParticle";
inline constexpr std::string_view kBoard = "Board/Board";

// The tile template's own size, the size its pictures were drawn for.
inline constexpr float kTileSize = 100;

// Shows a tile's picture on its "fore" node: an art address ("art/board/rocket.svg" or "board/rocket") as an
// image, a code point ("1F34E") or any other text (an emoji) as a label.
void ShowPicture(engine::Node& fore, std::string_view picture);

// Lays out a picture in the tiles' type, so that the colour font at the tiles' weight is found and loaded now (some
// milliseconds, once a run) rather than in the frame that builds the first board.
void WarmPictureFont();

}  // namespace views
}  // namespace board
