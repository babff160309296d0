// Art: our SVG pictures by address ("board/tile" is <asset folder>/art/board/tile.svg), parsed on first use and
// rasterised through librsvg at the size they are shown, into the raster cache. Images and the icons inside
// labels draw through here. A missing picture is absent (logged once), never fatal. The library keeps the pictures
// that nothing else holds any more within a budget of the memory their parsed form takes, so that it does not grow
// with every picture a run has shown.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/render/bitmap.h"

typedef struct _cairo cairo_t;

namespace engine {

class SvgDocument {
 public:
  // Nothing (with `error` set) when `data` is not a picture librsvg can read.
  static std::shared_ptr<SvgDocument> Parse(std::string_view data, std::string* error = nullptr);
  ~SvgDocument();
  SvgDocument(const SvgDocument&) = delete;
  SvgDocument& operator=(const SvgDocument&) = delete;

  // Its width and height in pixels (from its width and height, else its view box).
  Vec2 NativeSize() const { return size_; }
  // Paints the whole picture stretched over the box at `origin` of `size`, in the current user space of `cr`; on
  // any thread when PaintsAnywhere (one picture at a time: librsvg's pictures share state of the library's).
  void Paint(cairo_t* cr, Vec2 origin, Vec2 size) const;
  // Whether it may be painted off the main thread: it sets no words (librsvg sets those through Pango, which
  // stays on the main thread).
  bool PaintsAnywhere() const { return !words_; }

 private:
  struct Handle;
  SvgDocument(std::unique_ptr<Handle> handle, Vec2 size, bool words);
  std::unique_ptr<Handle> handle_;
  Vec2 size_;
  bool words_;
};

class Art {
 public:
  static Art& Instance();
  static bool Exists();
  Art();

  // The folder addresses are relative to; default: the application's asset folder's art/.
  void SetRoot(std::filesystem::path root);
  const std::filesystem::path& Root() const { return root_; }

  // The picture at `address` (with or without ".svg"), or nullptr when it is missing or unreadable.
  std::shared_ptr<const SvgDocument> Find(std::string_view address);

  // How many pictures are parsed and kept, and the memory that those only the library holds take (ParsedBytes).
  size_t Count() const;
  size_t UnheldBytes() const;
  // The most memory of pictures that only the library holds (an image, a raster or an icon holding a picture keeps
  // it alive): beyond it, the least recently asked for are dropped and read again when asked for. Room for what a
  // level's round trip leaves off screen in turn (the home, the victory dialog, the board's pieces), so that
  // steady play parses next to nothing again.
  size_t budgetBytes = size_t(2) << 20;
  // Drops pictures beyond the budget, least recently asked for first, never one asked for in `frame` (its caller
  // may not hold it yet). A picture read anew trims at once; the drawing phase trims too, for the pictures that
  // a closed screen left to the library alone.
  void Trim(uint64_t frame);
  // The memory a picture of `source` takes once parsed, estimated: librsvg keeps about 2 KiB for each element
  // (its attributes and styles, specified and computed), some 25 times the size of its source on average.
  static size_t ParsedBytes(std::string_view source);

  // The picture rasterised over `size` pixels, stretched; `grey` turns it to shades of grey. Painted ahead on a
  // painting thread when the picture may be (see PaintsAnywhere).
  static std::shared_ptr<const Bitmap> Raster(const std::string& address, const std::shared_ptr<const SvgDocument>& doc,
                                              PixelSize size, bool grey);

 private:
  struct Entry {
    std::shared_ptr<const SvgDocument> doc;  // nullptr: known missing
    size_t bytes = 0;                        // ParsedBytes of its source
    uint64_t lastUsed = 0;                   // the frame it was last asked for
  };
  std::filesystem::path root_;
  std::unordered_map<std::string, Entry> documents_;
};

}  // namespace engine
