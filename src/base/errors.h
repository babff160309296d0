// The failures that the base libraries throw for misuse and broken invariants, each with a fixed English message.
// Ordinary failures (a damaged file, a missing asset) are logged and answered with a fallback instead.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace base {

// An argument that the operation cannot take.
class ArgumentError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};
// A required argument that is missing; ParamName() names it.
class ArgumentNull : public ArgumentError {
 public:
  ArgumentNull(std::string paramName, const std::string& message)
      : ArgumentError(message), paramName_(std::move(paramName)) {}
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};
// An operation that the object's state forbids.
class InvalidOperation : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};
// A type or value the operation has no handling for.
class NotSupported : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};
class NotImplemented : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};
// A lookup by key or kind that found nothing.
class KeyNotFound : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};
// Stored data of another shape than the reader expects.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class FileNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A broken assertion about where code runs.
class AssertionFailed : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace base
