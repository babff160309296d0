// ParseResult<T>: what reading a text gives. Empty text is not a parse error: a caller that replaces a damaged
// save must be able to tell a file that was never filled from one that holds something it cannot read.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

enum class ParseStatus { Ok, Empty, Error };

template <class T>
class ParseResult {
 public:
  static ParseResult Ok(T value) { return ParseResult(ParseStatus::Ok, std::move(value), {}); }
  static ParseResult Empty() { return ParseResult(ParseStatus::Empty, std::nullopt, {}); }
  static ParseResult Error(std::string why) { return ParseResult(ParseStatus::Error, std::nullopt, std::move(why)); }

  ParseStatus Status() const { return status_; }
  bool IsOk() const { return status_ == ParseStatus::Ok; }
  bool IsEmpty() const { return status_ == ParseStatus::Empty; }
  bool IsError() const { return status_ == ParseStatus::Error; }
  explicit operator bool() const { return IsOk(); }

  // The value; throws when there is none.
  T& Value() & { return Checked(); }
  const T& Value() const& { return const_cast<ParseResult*>(this)->Checked(); }
  T&& Value() && { return std::move(Checked()); }
  T* operator->() { return &Checked(); }
  const T* operator->() const { return &Value(); }
  T& operator*() & { return Checked(); }
  const T& operator*() const& { return Value(); }
  // What was wrong, with the place it was found; empty unless IsError().
  const std::string& Error() const { return error_; }

 private:
  ParseResult(ParseStatus status, std::optional<T> value, std::string error)
      : status_(status), value_(std::move(value)), error_(std::move(error)) {}
  T& Checked() {
    if (!value_)
      throw std::logic_error(status_ == ParseStatus::Empty ? "parse result is empty" : "parse failed: " + error_);
    return *value_;
  }

  ParseStatus status_;
  std::optional<T> value_;
  std::string error_;
};

}  // namespace engine
