// How each one-object kind turns its value into a file and back: JSON (the kind in use), XML, data-contract XML
// and JSON (members in name order), binary (CBOR), plain text, and a caller's own delegate. A codec is shared with
// the worker that writes the file, so it holds no state of its archive.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/archive/serialization.h"
#include "base/log_anywhere.h"
#include "engine/core/log.h"
#include "engine/io/env.h"
#include "engine/io/outside_json.h"

namespace base::archive {

template <class T>
class ObjectCodec {
 public:
  virtual ~ObjectCodec() = default;
  virtual std::string ToBytes(const T& value) const = 0;
  // Throws when the bytes hold no value; an empty optional is a value that reads as none (JSON null).
  virtual std::optional<T> FromBytes(std::string_view bytes) const = 0;
  // The read of WriteAllAsync: the failure reaches the caller unless the kind says otherwise.
  virtual std::optional<T> ReadBytes(std::string_view bytes) const { return FromBytes(bytes); }
  // The file read of a load: logs as the kind does and yields none on a failure.
  virtual std::optional<T> ReadFile(engine::Env& env, const std::string& path) const {
    const auto bytes = env.Read(path);
    if (!bytes) return std::nullopt;
    try {
      return FromBytes(*bytes);
    } catch (const std::exception& e) {
      ReportReadFailure(e.what());
      return std::nullopt;
    }
  }
  virtual void WriteFile(engine::Env& env, const std::string& path, const T& value) const {
    if (auto written = env.WriteAtomic(path, ToBytes(value)); !written) throw std::runtime_error(written.error);
  }

 protected:
  virtual void ReportReadFailure(const std::string& message) const {
    LogAnywhere(engine::LogLevel::Error, "Archive", "Deserialize failed:" + message);
  }
};

template <class T>
class JsonCodec final : public ObjectCodec<T> {
 public:
  std::string ToBytes(const T& value) const override { return ObjectJson<T>::To(value).dump(); }
  std::optional<T> FromBytes(std::string_view bytes) const override {
    const Json json = engine::ParseOutsideJsonOrThrow<Json>(bytes);
    if (json.is_null()) return std::nullopt;
    return ObjectJson<T>::From(json);
  }
  std::optional<T> ReadBytes(std::string_view bytes) const override {
    try {
      return FromBytes(bytes);
    } catch (const std::exception& e) {
      this->ReportReadFailure(e.what());
      return std::nullopt;
    }
  }
};

// Members in name order, as a data contract orders them.
template <class T>
class DataContractJsonCodec final : public ObjectCodec<T> {
 public:
  std::string ToBytes(const T& value) const override { return nlohmann::json(ObjectJson<T>::To(value)).dump(); }
  std::optional<T> FromBytes(std::string_view bytes) const override {
    const Json json = engine::ParseOutsideJsonOrThrow<nlohmann::json>(bytes);
    if (json.is_null()) return std::nullopt;
    return ObjectJson<T>::From(json);
  }

 protected:
  void ReportReadFailure(const std::string& message) const override {
    LogAnywhere(engine::LogLevel::Warning, "Archive", "Failed to serialize. Reason: " + message);
  }
};

template <class T>
class BinaryCodec final : public ObjectCodec<T> {
 public:
  std::string ToBytes(const T& value) const override {
    const auto bytes = ToBinary(value);
    return std::string(bytes.begin(), bytes.end());
  }
  std::optional<T> FromBytes(std::string_view bytes) const override {
    return FromBinary<T>(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  }
};

class TextCodec final : public ObjectCodec<std::string> {
 public:
  std::string ToBytes(const std::string& value) const override { return value; }
  std::optional<std::string> FromBytes(std::string_view bytes) const override { return std::string(bytes); }
};

// XML of the value's JSON form: an element a member (`item` for array elements), each with its JSON type in the
// attribute `type`. Members the value type does not know are reported while reading.
namespace xml {
std::string Write(const Json& value, bool membersByName);
// `known` is the JSON form of a default value: its members are the known element names.
Json Read(std::string_view text, const Json& known);
}  // namespace xml

// The data-contract kind orders members by name.
template <class T, bool MembersByName>
class XmlCodec final : public ObjectCodec<T> {
 public:
  std::string ToBytes(const T& value) const override { return xml::Write(ObjectJson<T>::To(value), MembersByName); }
  std::optional<T> FromBytes(std::string_view bytes) const override {
    Json known;
    if constexpr (std::is_default_constructible_v<T>) known = ObjectJson<T>::To(T{});
    const Json json = xml::Read(bytes, known);
    if (json.is_null()) return std::nullopt;
    return ObjectJson<T>::From(json);
  }

 protected:
  void ReportReadFailure(const std::string& message) const override {
    LogAnywhere(engine::LogLevel::Warning, "Archive", "Failed to serialize. Reason: " + message);
  }
};

}  // namespace base::archive
