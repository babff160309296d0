// Bitmaps: pictures in memory that the rasterisers (SVG, text, shapes) paint and the renderer turns into
// textures. A bitmap is painted on first use, so a run without a window never rasterises; the raster cache keeps
// them by a key that names their whole content, and its id is that key's hash, so equal content has equal ids.
// A painter that touches nothing shared may start at once on one of the run's painting threads, so that the new
// pictures of a frame are painted side by side while the frame goes on; whoever asks for the pixels first waits
// for them (or paints them, when no thread has taken them yet).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct PixelSize {
  int width = 0;
  int height = 0;
  constexpr bool operator==(const PixelSize&) const = default;
  constexpr bool Empty() const { return width <= 0 || height <= 0; }
};

// The largest side a bitmap may have; rasterisers scale down to stay within it (a texture limit of GPUs).
inline constexpr int kMaxBitmapSide = 4096;

// 64-bit FNV-1a: cache keys and draw list hashes.
constexpr uint64_t kHashSeed = 1469598103934665603ull;
constexpr uint64_t HashBytes(const void* data, size_t size, uint64_t h = kHashSeed) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
inline uint64_t HashText(std::string_view text, uint64_t h = kHashSeed) {
  return HashBytes(text.data(), text.size(), h);
}

class PaintAhead;

class Bitmap {
 public:
  // Paints into zeroed, premultiplied ARGB32 pixels (cairo's layout: `stride` bytes a row).
  using Painter = std::function<void(uint32_t* pixels, int width, int height, int stride)>;

  Bitmap(uint64_t id, PixelSize size, Painter painter, std::shared_ptr<PaintAhead> ahead = {});
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  uint64_t Id() const { return id_; }
  PixelSize Size() const { return size_; }
  size_t Bytes() const { return size_t(size_.width) * size_t(size_.height) * 4; }
  // Straight (not premultiplied) 0xAARRGGBB pixels, row by row without padding; painted on the first call (or
  // ahead, on a painting thread), and again after ReleasePixels.
  std::span<const uint32_t> Pixels() const;
  bool Painted() const {
    Settle();
    return painted_;
  }
  // Every pixel fully opaque (known once painted): drawn without blending where nothing fades it.
  bool Opaque() const {
    Settle();
    if (!known_) Pixels();
    return opaque_;
  }
  // Frees the pixels once a texture holds a copy of them; whoever asks for them again has them painted anew.
  void ReleasePixels() const;

 private:
  friend class PaintAhead;
  // Paints the pixels with the painter; on one thread at a time (the painting threads hand each bitmap to one).
  void Paint() const;
  // Waits for a painting thread that paints this bitmap, or takes it back from their queue.
  void Settle() const;

  uint64_t id_;
  PixelSize size_;
  Painter painter_;
  std::shared_ptr<PaintAhead> ahead_;  // set while painting threads may hold this bitmap
  mutable std::vector<uint32_t> pixels_;
  mutable bool painted_ = false;
  enum class Stage : uint8_t { Own, Queued, Painting };
  mutable Stage stage_ = Stage::Own;  // guarded by the painting threads' lock
  mutable bool known_ = false;        // opaque_ has been found
  mutable bool opaque_ = false;
};

// Every raster of the run by key. An entry not used for a while, or the oldest unused ones once over the memory
// budget, are dropped; a bitmap still held elsewhere lives on.
class RasterCache {
 public:
  static RasterCache& Instance();
  RasterCache();
  ~RasterCache();
  RasterCache(const RasterCache&) = delete;
  RasterCache& operator=(const RasterCache&) = delete;

  // The bitmap for `key`, made with `painter` (size `size`) when it is not cached. A painter that touches nothing
  // shared with the main thread (`anyThread`) starts at once on a painting thread, while `paintAhead` holds.
  std::shared_ptr<const Bitmap> Get(const std::string& key, PixelSize size,
                                    const std::function<Bitmap::Painter()>& painter, bool anyThread = false);
  // Drops entries unused for `maxAge` frames, then the least recently used beyond the budget (never one used in
  // the current frame).
  void Trim(uint64_t frame);
  // Drops every entry not used in `frame`, as a developer's "free unused pictures" does.
  void DropUnused(uint64_t frame);
  size_t Bytes() const { return bytes_; }
  size_t Count() const { return entries_.size(); }
  size_t budgetBytes = size_t(256) << 20;
  // Whether painters that may run on any thread start at once (while frames are drawn); else they wait for their
  // first use like the others.
  bool paintAhead = false;
  uint64_t maxAge = 600;

 private:
  struct Entry {
    std::shared_ptr<const Bitmap> bitmap;
    uint64_t lastUsed = 0;
  };
  std::unordered_map<std::string, Entry> entries_;
  size_t bytes_ = 0;
  std::shared_ptr<PaintAhead> ahead_;  // started with the first painter that may run on any thread
};

// A white bitmap of `size`, for plain colours: tinted by the vertex colour, a texture copied one texel to one pixel
// is much faster in software than a filled shape.
std::shared_ptr<const Bitmap> WhiteBitmap(PixelSize size);

}  // namespace engine
