// Small operations on sequences and the engine's one random generator: loops, bounds, grids, shuffles, picks and
// rotations. Integer ranges exclude their maximum, float ranges include it.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/math.h"

namespace base {

struct LinqExtension {
  template <class Seq, class F>
  static void ForEach(const Seq& seq, F&& action) {
    for (const auto& e : seq)
      if constexpr (!std::is_same_v<std::decay_t<F>, std::nullptr_t>) action(e);
  }
  // An endless pass over `source` again and again; a change of the source shows in the next pass. A source with
  // nothing in it gives nothing rather than looping for ever.
  template <class T>
  class Loop {
   public:
    explicit Loop(const std::vector<T>& source) : source_(&source) {}
    std::optional<T> Next() {
      if (source_->empty()) return std::nullopt;
      if (index_ >= source_->size()) index_ = 0;
      return (*source_)[index_++];
    }

   private:
    const std::vector<T>* source_;
    size_t index_ = 0;
  };
  template <class T>
  static Loop<T> AsLoop(const std::vector<T>& source) {
    return Loop<T>(source);
  }
  template <class C>
  static bool IndexInRange(const C& collection, int index) {
    return index >= 0 && static_cast<size_t>(index) < std::size(collection);
  }
  // Filled row by row; cells past the sequence keep the empty value.
  template <class T>
  static std::vector<std::vector<T>> ToMatrix(const std::vector<T>& seq, int row, int column) {
    const size_t rows = static_cast<size_t>(std::max(row, 0)), cols = static_cast<size_t>(std::max(column, 0));
    std::vector<std::vector<T>> grid(rows, std::vector<T>(cols));
    for (size_t i = 0; i < seq.size() && i < rows * cols; ++i) grid[i / cols][i % cols] = seq[i];
    return grid;
  }
};

struct RandomExtension {
  static engine::Random& Rng() { return engine::Application::Current().Rng(); }
  // `times` swaps of two positions drawn independently; a negative count means the list's size.
  template <class T>
  static void Shuffle(std::vector<T>& list, int times = -1) {
    if (times < 0) times = static_cast<int>(list.size());
    const auto n = static_cast<int32_t>(list.size());
    for (int i = 0; i < times; ++i) {
      const int32_t a = Rng().Range(0, n), b = Rng().Range(0, n);
      std::swap(list[static_cast<size_t>(a)], list[static_cast<size_t>(b)]);
    }
  }
  // The empty value for an empty list.
  template <class T>
  static T Random(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<size_t>(Rng().Range(0, static_cast<int32_t>(list.size())))];
  }
  // Ordered by a key drawn once an element from [0, 1]; equal keys keep the source order.
  template <class T>
  static std::vector<T> AsRandom(const std::vector<T>& seq) {
    std::vector<std::pair<float, size_t>> keys;
    for (size_t i = 0; i < seq.size(); ++i) keys.emplace_back(Rng().Value(), i);
    std::sort(keys.begin(), keys.end());
    std::vector<T> out;
    for (const auto& [k, i] : keys) out.push_back(seq[i]);
    return out;
  }
  template <class T>
  static T RandomOf(const std::vector<T>& seq) {
    auto shuffled = AsRandom(seq);
    return shuffled.empty() ? T{} : shuffled.front();
  }
  // Turned clockwise (y up) by an angle drawn from [min, max] degrees.
  static engine::Vec2 RandomRotate(engine::Vec2 v, float minDegrees = 0, float maxDegrees = 360) {
    const float theta = Rng().Range(minDegrees, maxDegrees) * std::numbers::pi_v<float> / 180.f;
    return {v.x * std::cos(theta) + v.y * std::sin(theta), -v.x * std::sin(theta) + v.y * std::cos(theta)};
  }
};

}  // namespace base
