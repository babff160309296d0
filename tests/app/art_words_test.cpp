// The pictures that carry words (counts, multipliers, the shop's "AD") write them in the game's rounded face: a
// family the style sheet cannot read falls back to the library's serif without a word of warning.
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/launch_options.h"
#include "engine/render/svg.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

using support::ReadAll;

// The picture's pixels at its own size.
std::vector<unsigned char> Paint(const std::string& svg) {
  const auto doc = engine::SvgDocument::Parse(svg);
  if (!doc) return {};
  const int w = int(doc->NativeSize().x), h = int(doc->NativeSize().y);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  doc->Paint(cr, {0, 0}, doc->NativeSize());
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<unsigned char> pixels(data, data + size_t(cairo_image_surface_get_stride(surface)) * size_t(h));
  cairo_surface_destroy(surface);
  return pixels;
}

TEST(ArtWordsTest, EveryPictureWritesItsWordsInTheGamesFaceNotTheFallback) {
  std::string error;
  const auto assets = app::FindAssets(error);
  ASSERT_TRUE(assets) << error;
  const std::regex family(R"(font-family="[^"]*")");
  size_t withWords = 0;
  for (const auto& entry : fs::recursive_directory_iterator(*assets / "art")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
    const std::string svg = ReadAll(entry.path());
    if (svg.find("<text") == std::string::npos) continue;
    ++withWords;
    SCOPED_TRACE(entry.path().filename().string());
    const auto drawn = Paint(svg);
    ASSERT_FALSE(drawn.empty());
    // The same picture with a family list that cannot be read on purpose (a bare number): its words then fall
    // back to the initial face, and the picture as shipped must not be that drawing.
    EXPECT_TRUE(drawn != Paint(std::regex_replace(svg, family, R"(font-family="2")")))
        << "its words are in the fallback face";
  }
  EXPECT_GT(withWords, 0u);
}

}  // namespace
