#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

// How the platform layer reports a failure: a Result<T> holds either the value or a Failure;
// Result<void> nothing or the Failure. The failure says what was attempted and the system's reason
// for refusing it; the portable code above turns it into its own errors and texts.
namespace dorvane {

// The few kinds of failure callers tell apart; everything else is kOther.
//   kNotFound      the thing asked for is not there
//   kAccessDenied  it is there, but the process may not use it so
//   kInvalidData   it is there, or was handed over, in a form that cannot be taken: a value of the
//                  wrong type, a text the format cannot hold
//   kUnavailable   the system service or object that would do it cannot be had
//   kUnsupported   what was obtained lacks a facility the action needs, or the system has none
enum class FailureKind {
  kOther,
  kNotFound,
  kAccessDenied,
  kInvalidData,
  kUnavailable,
  kUnsupported
};

struct Failure {
  std::string context;  // what was attempted, on what: "open /home/a/b.bmp"
  std::string reason;   // the system's description, as it words it
  FailureKind kind = FailureKind::kOther;
  long code = 0;  // errno on Linux, the Win32 error code on Windows; 0 when the program decided

  // "context: reason", for logs and reports.
  std::string Describe() const { return context.empty() ? reason : context + ": " + reason; }
};

// A value or the failure that kept it from being made; read like std::optional. A result is
// never dropped in silence: a caller that has no use for a failure says so with IgnoreFailure.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  bool has_value() const { return state_.index() == 0; }
  explicit operator bool() const { return has_value(); }

  T& operator*() & { return std::get<0>(state_); }
  const T& operator*() const& { return std::get<0>(state_); }
  T&& operator*() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &std::get<0>(state_); }
  const T* operator->() const { return &std::get<0>(state_); }

  template <typename U>
  T value_or(U&& fallback) const& {
    return has_value() ? **this : static_cast<T>(std::forward<U>(fallback));
  }
  template <typename U>
  T value_or(U&& fallback) && {
    return has_value() ? std::move(**this) : static_cast<T>(std::forward<U>(fallback));
  }

  // The value, or nothing: for callers that only need to know whether there is one.
  std::optional<T> ToOptional() const& {
    return has_value() ? std::optional<T>(**this) : std::nullopt;
  }

  // Only when !has_value().
  const Failure& failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, Failure> state_;
};

// Success, or the failure of an action that makes no value.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failure_(std::move(failure)) {}

  bool has_value() const { return !failure_.has_value(); }
  explicit operator bool() const { return has_value(); }

  // Only when !has_value().
  const Failure& failure() const { return *failure_; }

 private:
  std::optional<Failure> failure_;
};

// Drops `result` on purpose; `why` says why its failure does not matter where it is dropped.
template <typename T>
void IgnoreFailure(const Result<T>& result, const char* why) {
  static_cast<void>(result);
  static_cast<void>(why);
}

}  // namespace dorvane
