#pragma once

#include <optional>
#include <string>
#include <utility>

namespace runtime {

// Why an operation that can fail in normal use did not succeed: a sentence for the console.
struct Failure {
  std::string reason;
};

// The answer of an I/O or host call that can fail in normal use (a file that cannot be read, a
// device that does not open, a child program that does not start): its value, or why there is
// none. Converts from the value and from a Failure, so `return value;` and
// `return Failure{"why"};` both read as what they mean.
template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: a success reads as its value
  Result(Failure failure) : reason_(std::move(failure.reason)) {}  // NOLINT

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  // Only on success.
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  // Empty on success.
  const std::string& reason() const { return reason_; }

 private:
  std::optional<T> value_;
  std::string reason_;
};

// An action that has no value of its own: done, or why not.
template <>
class Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failed_(true), reason_(std::move(failure.reason)) {}  // NOLINT

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& reason() const { return reason_; }

 private:
  bool failed_ = false;
  std::string reason_;
};

}  // namespace runtime
