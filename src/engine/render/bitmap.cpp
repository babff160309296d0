// Bitmaps painted on first use, and the run's raster cache.
#include "engine/render/bitmap.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/run_local.h"

namespace engine {

Bitmap::Bitmap(uint64_t id, PixelSize size, Painter painter) : id_(id), size_(size), painter_(std::move(painter)) {
  size_.width = std::clamp(size_.width, 0, kMaxBitmapSide);
  size_.height = std::clamp(size_.height, 0, kMaxBitmapSide);
}

std::span<const uint32_t> Bitmap::Pixels() const {
  if (!painted_) {
    painted_ = true;
    pixels_.assign(size_t(size_.width) * size_t(size_.height), 0u);
    if (!size_.Empty() && painter_) {
      painter_(pixels_.data(), size_.width, size_.height, size_.width * 4);
      // The renderer blends straight alpha: the software renderer has no premultiplied blend mode.
      opaque_ = true;
      for (uint32_t& p : pixels_) {
        const uint32_t a = p >> 24;
        opaque_ = opaque_ && a == 255;
        if (a == 0 || a == 255) continue;
        const auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
        p = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
      }
    }
    known_ = true;
  }
  return pixels_;
}

void Bitmap::ReleasePixels() const {
  if (!painted_ || !painter_) return;  // nothing could paint them again
  std::vector<uint32_t>().swap(pixels_);
  painted_ = false;
}

namespace {
RunLocal<RasterCache> rasterCache;
}

RasterCache& RasterCache::Instance() { return *rasterCache; }

std::shared_ptr<const Bitmap> RasterCache::Get(const std::string& key, PixelSize size,
                                               const std::function<Bitmap::Painter()>& painter) {
  const uint64_t frame = Application::Current().Time().frameCount;
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    auto bitmap = std::make_shared<const Bitmap>(HashText(key), size, painter());
    bytes_ += bitmap->Bytes();
    it = entries_.emplace(key, Entry{std::move(bitmap), frame}).first;
  }
  it->second.lastUsed = frame;
  return it->second.bitmap;
}

void RasterCache::Trim(uint64_t frame) {
  const auto drop = [this](auto it) {
    bytes_ -= it->second.bitmap->Bytes();
    return entries_.erase(it);
  };
  for (auto it = entries_.begin(); it != entries_.end();)
    it = frame - it->second.lastUsed >= maxAge ? drop(it) : std::next(it);
  if (bytes_ <= budgetBytes) return;
  std::vector<std::pair<uint64_t, std::string>> unused;
  for (const auto& [key, entry] : entries_)
    if (entry.lastUsed < frame) unused.emplace_back(entry.lastUsed, key);
  std::sort(unused.begin(), unused.end());
  for (const auto& [lastUsed, key] : unused) {
    if (bytes_ <= budgetBytes) break;
    drop(entries_.find(key));
  }
}

void RasterCache::DropUnused(uint64_t frame) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.lastUsed >= frame) {
      ++it;
      continue;
    }
    bytes_ -= it->second.bitmap->Bytes();
    it = entries_.erase(it);
  }
}

std::shared_ptr<const Bitmap> WhiteBitmap(PixelSize size) {
  const std::string key = "white|" + std::to_string(size.width) + "x" + std::to_string(size.height);
  return RasterCache::Instance().Get(key, size, [] {
    return [](uint32_t* pixels, int w, int h, int) { std::fill(pixels, pixels + size_t(w) * size_t(h), 0xFFFFFFFFu); };
  });
}

}  // namespace engine
