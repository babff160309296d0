// Clocks handed to the Application: the wall clock (calendar time, which a player can set back or forward) and the
// frame clock (scaled game time, real time since start, frame count). Tests and the driver use manual clocks.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

using WallTime = std::chrono::system_clock::time_point;

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual WallTime Now() const = 0;
  // The local time zone's offset from UTC at `t`, in seconds; the game's "today" is the local date.
  virtual int32_t UtcOffsetSeconds(WallTime t) const = 0;
};

class SystemWallClock final : public WallClock {
 public:
  WallTime Now() const override { return std::chrono::system_clock::now(); }
  int32_t UtcOffsetSeconds(WallTime t) const override;
};

// A wall clock that moves only when told; its zone is fixed.
class ManualWallClock final : public WallClock {
 public:
  explicit ManualWallClock(WallTime start, int32_t utcOffsetSeconds = 0) : now_(start), offset_(utcOffsetSeconds) {}
  WallTime Now() const override { return now_; }
  int32_t UtcOffsetSeconds(WallTime) const override { return offset_; }
  void Advance(std::chrono::duration<double> d) {
    now_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(d);
  }
  void Set(WallTime t) { now_ = t; }

 private:
  WallTime now_;
  int32_t offset_;
};

// Game time as components see it during a frame. Written only by the Application.
struct FrameTime {
  float deltaTime = 0;          // scaled seconds of this frame
  float unscaledDeltaTime = 0;  // real seconds of this frame
  double time = 0;              // scaled seconds since start
  double realtime = 0;          // real seconds since start
  float timeScale = 1;
  uint64_t frameCount = 0;
};

}  // namespace engine
