// The experiment records in the archive library's JSON archives: the archives speak nlohmann JSON, the records
// are described once for the engine's record JSON, so each record passes through its record text.
#pragma once

#include "base/archive/serialization.h"
#include "engine/io/json.h"
#include "experiments/experiment_model.h"

namespace experiments::detail {

template <class T>
struct RecordObjectJson {
  static base::archive::Json To(const T& value) {
    T copy = value;
    return base::archive::Json::parse(engine::ToJson(copy));
  }
  static T From(const base::archive::Json& json) {
    auto parsed = engine::FromJson<T>(json.dump());
    if (!parsed) throw std::runtime_error(parsed.IsEmpty() ? "no record" : parsed.Error());
    return std::move(parsed.Value());
  }
};

}  // namespace experiments::detail

namespace base::archive {
template <>
struct ObjectJson<experiments::LocalExperiment> : experiments::detail::RecordObjectJson<experiments::LocalExperiment> {
};
template <>
struct ObjectJson<experiments::RemoteExperiment>
    : experiments::detail::RecordObjectJson<experiments::RemoteExperiment> {};
template <>
struct ObjectJson<experiments::DistributionConfig>
    : experiments::detail::RecordObjectJson<experiments::DistributionConfig> {};
template <>
struct ObjectJson<experiments::LibraryMeta> : experiments::detail::RecordObjectJson<experiments::LibraryMeta> {};
}  // namespace base::archive
