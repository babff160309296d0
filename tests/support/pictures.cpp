/*
 * Reaches the art and the draw list through their shared instances, so a picture shows whatever
 * art root and scenes are current when it is taken.
 */
#include "support/pictures.h"

#include <cstdlib>

#include "app/launch_options.h"
#include "engine/render/drawing.h"
#include "engine/render/svg.h"

namespace tanglet::testing {

bool UseShippedArt(std::string& error) {
  auto assets = app::FindAssets(error);
  if (!assets) return false;
  engine::Art::Instance().SetRoot(*assets / "art");
  return true;
}

uintmax_t TakePicture(const std::filesystem::path& folder, const std::string& name) {
  const auto path = folder / (name + ".png");
  if (!engine::Drawing::Instance().SaveScreenshot(path, engine::PixelSize{540, 960})) return 0;
  // The named folder must already exist, since copy_file creates none and throws; a later picture
  // of the same name replaces the earlier copy.
  if (const char* keep = std::getenv("TANGLET_KEEP_SHOTS"))
    std::filesystem::copy_file(path, std::filesystem::path(keep) / path.filename(),
                               std::filesystem::copy_options::overwrite_existing);
  return std::filesystem::file_size(path);
}

}  // namespace tanglet::testing
