// Bitmaps painted on first use or ahead on the run's painting threads, and the run's raster cache.
#include "engine/render/bitmap.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/run_local.h"

namespace engine {

// The run's painting threads: each bitmap handed to them is painted by one of them, unless the main thread asks
// for it first and takes it back.
class PaintAhead {
 public:
  explicit PaintAhead(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
  }
  ~PaintAhead() { Stop(); }
  PaintAhead(const PaintAhead&) = delete;
  PaintAhead& operator=(const PaintAhead&) = delete;

  void Submit(std::shared_ptr<const Bitmap> bitmap) {
    std::vector<std::shared_ptr<const Bitmap>> finished;
    {
      std::lock_guard lock(mutex_);
      finished.swap(finished_);
      if (stop_) return;
      bitmap->stage_ = Bitmap::Stage::Queued;
      queue_.push_back(std::move(bitmap));
    }
    ready_.notify_one();
  }

  // On the main thread, before it reads `bitmap`: takes it back if no thread has started it, else paints the
  // others that wait until the thread painting it is done.
  void Settle(const Bitmap& bitmap) {
    std::vector<std::shared_ptr<const Bitmap>> finished;
    std::unique_lock lock(mutex_);
    if (bitmap.stage_ == Bitmap::Stage::Queued) {
      std::erase_if(queue_, [&](const auto& b) { return b.get() == &bitmap; });
      bitmap.stage_ = Bitmap::Stage::Own;
    }
    while (bitmap.stage_ != Bitmap::Stage::Own) {
      if (queue_.empty()) {
        done_.wait(lock);
      } else {
        PaintNext(lock);
      }
    }
    finished.swap(finished_);
    lock.unlock();
  }

  // Ends the threads; what they had not started is left to whoever asks for it.
  void Stop() {
    std::vector<std::shared_ptr<const Bitmap>> left;
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      for (const auto& b : queue_) b->stage_ = Bitmap::Stage::Own;
      left.assign(queue_.begin(), queue_.end());
      queue_.clear();
    }
    ready_.notify_all();
    for (auto& t : threads_)
      if (t.joinable()) t.join();
    std::vector<std::shared_ptr<const Bitmap>> finished;
    std::lock_guard lock(mutex_);
    finished.swap(finished_);
  }

 private:
  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      ready_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      PaintNext(lock);
    }
  }

  // Paints the first bitmap of the queue outside the lock, which `lock` holds before and after.
  void PaintNext(std::unique_lock<std::mutex>& lock) {
    std::shared_ptr<const Bitmap> bitmap = std::move(queue_.front());
    queue_.pop_front();
    bitmap->stage_ = Bitmap::Stage::Painting;
    lock.unlock();
    try {
      bitmap->Paint();
    } catch (...) {
      // Left unpainted: the main thread paints it again when it asks, and meets the failure there.
      bitmap->painted_ = bitmap->known_ = false;
    }
    lock.lock();
    bitmap->stage_ = Bitmap::Stage::Own;
    // Dropped on the main thread: the last hold on a painter may be the last on what it paints from.
    finished_.push_back(std::move(bitmap));
    done_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable ready_, done_;
  std::deque<std::shared_ptr<const Bitmap>> queue_;
  std::vector<std::shared_ptr<const Bitmap>> finished_;  // painted here, dropped by the main thread
  std::vector<std::thread> threads_;
  bool stop_ = false;
};

Bitmap::Bitmap(uint64_t id, PixelSize size, Painter painter, std::shared_ptr<PaintAhead> ahead)
    : id_(id), size_(size), painter_(std::move(painter)), ahead_(std::move(ahead)) {
  size_.width = std::clamp(size_.width, 0, kMaxBitmapSide);
  size_.height = std::clamp(size_.height, 0, kMaxBitmapSide);
}

void Bitmap::Settle() const {
  if (ahead_) ahead_->Settle(*this);
}

std::span<const uint32_t> Bitmap::Pixels() const {
  Settle();
  if (!painted_) Paint();
  return pixels_;
}

void Bitmap::Paint() const {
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

void Bitmap::ReleasePixels() const {
  Settle();
  if (!painted_ || !painter_) return;  // nothing could paint them again
  std::vector<uint32_t>().swap(pixels_);
  painted_ = false;
}

namespace {
RunLocal<RasterCache> rasterCache;
}

RasterCache& RasterCache::Instance() { return *rasterCache; }

RasterCache::RasterCache() = default;

RasterCache::~RasterCache() {
  if (ahead_) ahead_->Stop();  // the threads go with the run; a bitmap held on is painted when asked for
}

std::shared_ptr<const Bitmap> RasterCache::Get(const std::string& key, PixelSize size,
                                               const std::function<Bitmap::Painter()>& painter, bool anyThread) {
  const uint64_t frame = Application::Current().Time().frameCount;
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    anyThread = anyThread && paintAhead;
    // Three threads at most: the machine is shared with whatever else runs, and a frame seldom makes more than a
    // few dozen pictures.
    if (anyThread && !ahead_)
      ahead_ = std::make_shared<PaintAhead>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u) - 1);
    auto bitmap = std::make_shared<const Bitmap>(HashText(key), size, painter(), anyThread ? ahead_ : nullptr);
    if (anyThread && !bitmap->Size().Empty()) ahead_->Submit(bitmap);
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
