// A map from text keys that keeps the order in which keys were first added (a replaced value keeps its place).
// The preference archive's content and its rewrites follow this order.
#pragma once

#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace base::archive {

// Holds the items in a linked list, in the order they were added, and a hash index from key to
// list position. Lookups go through the index and iteration through the list, so a change must
// keep both in step. The index can store iterators because adding or removing one list item leaves
// the others valid.
template <class V>
class OrderedMap {
 public:
  using Item = std::pair<std::string, V>;

  OrderedMap() = default;
  // Fills a fresh index, since copied iterators would point into the other map's list.
  OrderedMap(const OrderedMap& other) {
    for (const auto& [k, v] : other) Set(k, v);
  }
  OrderedMap& operator=(const OrderedMap& other) {
    if (this != &other) {
      Clear();
      for (const auto& [k, v] : other) Set(k, v);
    }
    return *this;
  }
  // A moved list keeps its nodes, so the moved iterators still fit.
  OrderedMap(OrderedMap&&) noexcept = default;
  OrderedMap& operator=(OrderedMap&&) noexcept = default;

  V* Find(const std::string& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &it->second->second;
  }
  const V* Find(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &it->second->second;
  }
  bool Contains(const std::string& key) const { return index_.count(key) > 0; }
  void Set(const std::string& key, V value) {
    if (V* found = Find(key)) {
      *found = std::move(value);
      return;
    }
    items_.emplace_back(key, std::move(value));
    index_.emplace(key, std::prev(items_.end()));
  }
  bool Erase(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    // Before the index entry goes, as it holds the list position.
    items_.erase(it->second);
    index_.erase(it);
    return true;
  }
  void Clear() {
    items_.clear();
    index_.clear();
  }
  size_t Size() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::list<Item> items_;
  std::unordered_map<std::string, typename std::list<Item>::iterator> index_;
};

}  // namespace base::archive
