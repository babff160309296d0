// SerializableDictionary<K,V>: the dictionary of every saved record and of the translated text rows. Records are
// written as lists, so it keeps two parallel lists, "keys" and "values", beside the live dictionary; the before-write
// hook copies the dictionary into the lists and the after-read hook the lists back into the dictionary.
#pragma once

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "engine/io/record.h"

namespace data {

template <class K, class V>
class SerializableDictionary {
 public:
  using Map = std::map<K, V>;

  // The live dictionary: holders read and change entries here, never in the lists.
  Map& Dictionary() { return dictionary_; }
  const Map& Dictionary() const { return dictionary_; }

  // The value at `position` of the stored list (as of the last write or read), not of the live dictionary.
  const V& operator[](size_t position) const { return values.at(position); }
  // Entries of the stored list.
  size_t Count() const { return values.size(); }

  // Before write: the lists become the dictionary, in its order (ascending keys).
  void BeforeWrite() {
    keys.clear();
    values.clear();
    for (const auto& [k, v] : dictionary_) {
      keys.push_back(k);
      values.push_back(v);
    }
  }
  // After read: the dictionary becomes the lists. A short value list gives fresh values; a repeated key keeps its
  // last value; values beyond the keys are ignored.
  void AfterRead() {
    dictionary_.clear();
    for (size_t i = 0; i < keys.size(); ++i) dictionary_[keys[i]] = i < values.size() ? values[i] : V{};
  }

  // Stored form, in this order: {"keys":[...],"values":[...]}.
  std::vector<K> keys;
  std::vector<V> values;

 private:
  Map dictionary_;
};

// Its field description, for every key and value type.
template <class K, class V>
constexpr auto TangletRecordFields(engine::RecordTag<SerializableDictionary<K, V>>) {
  using D = SerializableDictionary<K, V>;
  return engine::detail::MakeRecordInfo("SerializableDictionary",
                                        std::tuple{engine::Field<D, std::vector<K>>{"keys", &D::keys},
                                                   engine::Field<D, std::vector<V>>{"values", &D::values}});
}

}  // namespace data
