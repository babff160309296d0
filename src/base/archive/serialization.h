// How archived values become bytes: every value type goes through its JSON form (ObjectJson<T>, by default the
// type's own to_json/from_json for nlohmann::ordered_json, in declaration order). The binary object serialisation
// of preference values and ".bin" files is the CBOR encoding of that form, which describes itself.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace base::archive {

using Json = nlohmann::ordered_json;

// Specialise to map a type that has no to_json/from_json of its own.
template <class T>
struct ObjectJson {
  static Json To(const T& value) { return Json(value); }
  static T From(const Json& json) { return json.template get<T>(); }
};

template <class T>
std::vector<uint8_t> ToBinary(const T& value) {
  return Json::to_cbor(ObjectJson<T>::To(value));
}
// Throws when the bytes are no serialised value of T.
template <class T>
T FromBinary(const std::vector<uint8_t>& bytes) {
  return ObjectJson<T>::From(Json::from_cbor(bytes));
}

}  // namespace base::archive
