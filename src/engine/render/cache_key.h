// The keys of cached layouts and rasters, made every frame for every text and shape drawn: numbers go in as whole
// thousandths in binary, not as decimal text, so a key costs one allocation and no formatting.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

class CacheKey {
 public:
  explicit CacheKey(std::string_view tag, size_t reserve = 128) {
    key_.reserve(reserve);
    key_.append(tag);
  }
  // Text of any length: its length goes first, so text and what follows cannot be mistaken for each other.
  CacheKey& Text(std::string_view text) {
    Raw(uint64_t(text.size()));
    key_.append(text);
    return *this;
  }
  CacheKey& Num(float v) {
    Raw(int64_t(std::llround(double(v) * 1000.0)));
    return *this;
  }
  CacheKey& Col(const Color& c) { return Num(c.r).Num(c.g).Num(c.b).Num(c.a); }
  CacheKey& Col(const std::optional<Color>& c) {
    key_.push_back(c ? '+' : '-');
    return c ? Col(*c) : *this;
  }
  const std::string& Key() const& { return key_; }
  std::string Key() && { return std::move(key_); }

 private:
  template <class T>
  void Raw(T v) {
    char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    key_.append(bytes, sizeof v);
  }
  std::string key_;
};

}  // namespace engine
