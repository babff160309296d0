// Until the records of engine/io arrive there is no JSON form: writing throws and reading reports garbled text.
#pragma once

#include <stdexcept>

namespace data {
template <class T>
std::string RecordJson<T>::Write(T&) {
  throw std::logic_error("the JSON form of records is not available yet");
}
template <class T>
ReadOutcome RecordJson<T>::Read(std::string_view, T&) {
  return ReadOutcome::Garbled;
}
}  // namespace data

#include "data/tables.h"
namespace data {
template <class T>
std::vector<T> TableParser::Parse(std::string_view tableName) {
  throw TableError("no field description for the rows of " + std::string(tableName) + " yet");
}
}  // namespace data
