// SVG pictures through librsvg: parsing, native size, painting with cairo, and rasters in the cache.
#include "engine/render/svg.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/io/env.h"

namespace engine {

namespace {
// librsvg's pictures share state of the library's: two painting threads that drew two pictures at once wrote the
// same memory of it. It is entered by one thread at a time, to read, paint or free any picture. The lock belongs to
// the process, as that state does.
std::mutex& Librsvg() {
  static std::mutex lock;
  return lock;
}
}  // namespace

struct SvgDocument::Handle {
  RsvgHandle* handle = nullptr;
  ~Handle() {
    std::lock_guard lock(Librsvg());
    if (handle) g_object_unref(handle);
  }
};

SvgDocument::SvgDocument(std::unique_ptr<Handle> handle, Vec2 size, bool words)
    : handle_(std::move(handle)), size_(size), words_(words) {}
SvgDocument::~SvgDocument() = default;

std::shared_ptr<SvgDocument> SvgDocument::Parse(std::string_view data, std::string* error) {
  GError* gerror = nullptr;
  auto handle = std::make_unique<Handle>();
  std::unique_lock lock(Librsvg());
  handle->handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(data.data()), data.size(), &gerror);
  if (!handle->handle) {
    if (error) *error = gerror ? gerror->message : "unreadable picture";
    if (gerror) g_error_free(gerror);
    return nullptr;
  }
  gdouble w = 0, h = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle->handle, &w, &h) || w <= 0 || h <= 0) {
    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength width{}, height{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle->handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox);
    if (hasViewBox) {
      w = viewBox.width;
      h = viewBox.height;
    }
  }
  lock.unlock();
  if (!(w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h))) {
    if (error) *error = "the picture has no size";
    return nullptr;
  }
  const bool words = data.find("<text") != std::string_view::npos;
  return std::shared_ptr<SvgDocument>(new SvgDocument(std::move(handle), {float(w), float(h)}, words));
}

void SvgDocument::Paint(cairo_t* cr, Vec2 origin, Vec2 size) const {
  if (size.x <= 0 || size.y <= 0) return;
  std::lock_guard lock(Librsvg());
  cairo_save(cr);
  cairo_translate(cr, origin.x, origin.y);
  cairo_scale(cr, size.x / size_.x, size.y / size_.y);
  const RsvgRectangle viewport{0, 0, size_.x, size_.y};
  GError* error = nullptr;
  if (!rsvg_handle_render_document(handle_->handle, cr, &viewport, &error) && error) g_error_free(error);
  cairo_restore(cr);
}

// --- the art library ------------------------------------------------------------------------------------------

namespace {
RunLocal<Art> art;
}

Art& Art::Instance() { return *art; }
bool Art::Exists() { return art.Exists(); }

Art::Art() : root_(Application::Current().Options().assetDir / "art") {}

void Art::SetRoot(std::filesystem::path root) {
  root_ = std::move(root);
  documents_.clear();
}

std::shared_ptr<const SvgDocument> Art::Find(std::string_view address) {
  std::string key(address);
  if (key.size() > 4 && key.ends_with(".svg")) key.resize(key.size() - 4);
  const uint64_t frame = Application::Current().Time().frameCount;
  if (auto it = documents_.find(key); it != documents_.end()) {
    it->second.lastUsed = frame;
    return it->second.doc;
  }
  const auto path = root_ / (key + ".svg");
  Entry entry;
  entry.lastUsed = frame;
  if (auto data = Application::Current().Environment().Read(path)) {
    std::string error;
    entry.doc = SvgDocument::Parse(*data, &error);
    entry.bytes = entry.doc ? ParsedBytes(*data) : 0;
    if (!entry.doc) LogWarning("art", "cannot read {}: {}", path.string(), error);
  } else {
    LogWarning("art", "no picture {} (looked for {})", key, path.string());
  }
  // A picture read anew counts as unheld here (its caller does not hold it yet) and, asked for in this frame, is
  // never the one dropped.
  const auto it = documents_.emplace(std::move(key), std::move(entry)).first;
  if (it->second.doc) Trim(frame);
  return it->second.doc;
}

size_t Art::Count() const {
  return size_t(std::count_if(documents_.begin(), documents_.end(), [](const auto& e) { return e.second.doc; }));
}

size_t Art::UnheldBytes() const {
  size_t bytes = 0;
  for (const auto& [key, e] : documents_)
    if (e.doc && e.doc.use_count() == 1) bytes += e.bytes;
  return bytes;
}

size_t Art::ParsedBytes(std::string_view source) {
  // Measured over our pictures: about 1.3 KiB for the document and 2.1 KiB an element, within a factor of two
  // for nearly all of them (a gradient or a filter costs more).
  constexpr size_t kDocument = 1024, kElement = 2048;
  size_t elements = 0;
  for (size_t i = source.find('<'); i != std::string_view::npos && i + 1 < source.size(); i = source.find('<', i + 1))
    if (std::isalpha(static_cast<unsigned char>(source[i + 1]))) ++elements;
  return kDocument + kElement * elements;
}

void Art::Trim(uint64_t frame) {
  // Pictures held elsewhere cost the library nothing more and stay; of the others, the least recently asked for
  // go first. The drawing phase calls this often: a library within its budget costs one pass.
  const auto unheld = [](const Entry& e) { return e.doc && e.doc.use_count() == 1; };
  size_t bytes = 0;
  for (const auto& [key, e] : documents_)
    if (unheld(e)) bytes += e.bytes;
  if (bytes <= budgetBytes) return;
  std::vector<std::pair<uint64_t, const std::string*>> candidates;
  for (const auto& [key, e] : documents_)
    if (unheld(e) && e.lastUsed < frame) candidates.emplace_back(e.lastUsed, &key);
  std::sort(candidates.begin(), candidates.end());
  std::vector<std::string> drop;
  for (const auto& [lastUsed, key] : candidates) {
    if (bytes <= budgetBytes) break;
    bytes -= documents_.at(*key).bytes;
    drop.push_back(*key);
  }
  for (const auto& key : drop) documents_.erase(key);
}

std::shared_ptr<const Bitmap> Art::Raster(const std::string& address, const std::shared_ptr<const SvgDocument>& doc,
                                          PixelSize size, bool grey) {
  if (!doc || size.Empty()) return nullptr;
  const std::string key =
      "svg|" + address + "|" + std::to_string(size.width) + "x" + std::to_string(size.height) + (grey ? "|grey" : "");
  const auto painter = [&]() -> Bitmap::Painter {
    return [doc, grey](uint32_t* pixels, int w, int h, int stride) {
      cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                               CAIRO_FORMAT_ARGB32, w, h, stride);
      cairo_t* cr = cairo_create(s);
      doc->Paint(cr, {0, 0}, {float(w), float(h)});
      cairo_destroy(cr);
      cairo_surface_flush(s);
      cairo_surface_destroy(s);
      if (!grey) return;
      for (int i = 0; i < w * h; ++i) {
        const uint32_t p = pixels[i];
        // Luma of premultiplied colour stays premultiplied.
        const uint32_t y = (((p >> 16) & 0xFF) * 77 + ((p >> 8) & 0xFF) * 150 + (p & 0xFF) * 29) >> 8;
        pixels[i] = (p & 0xFF000000u) | (y << 16) | (y << 8) | y;
      }
    };
  };
  return RasterCache::Instance().Get(key, size, painter, doc->PaintsAnywhere());
}

}  // namespace engine
