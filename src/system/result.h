// What a step that can fail gives back: its value, or the reason why it failed. The one way
// of saying so in system/, record/ and the companion's reading and writing of files.
//
// The reason of a system step is an error code: an errno value or one of the program's own
// refusals (system_error_text.h), never 0. The companion's readers give their German text.
// Nothing allocates but the value and the reason themselves, so a signal handler may use a
// Result of plain data.
#pragma once

#include <cassert>
#include <optional>
#include <utility>
#include <variant>

namespace quolivar {

// errno values and the refusals of system_error_text.h.
using ErrorCode = int;

// A failure on its way into a Result: `return Failure{errno};`.
template <typename Reason>
struct Failure {
    Reason reason;
};
template <typename Reason>
Failure(Reason) -> Failure<Reason>;

template <typename T = void, typename Reason = ErrorCode>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    template <typename From>
    Result(Failure<From> failure) : state_(std::in_place_index<1>, std::move(failure.reason)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return *std::get_if<0>(&state_);
    }
    const T& value() const& {
        assert(ok());
        return *std::get_if<0>(&state_);
    }
    T&& value() && {
        assert(ok());
        return std::move(*std::get_if<0>(&state_));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Reason& reason() const {
        assert(!ok());
        return *std::get_if<1>(&state_);
    }
    // The failure as it is, to hand on to a caller of another Result.
    Failure<Reason> failure() const { return {reason()}; }

  private:
    std::variant<T, Reason> state_;
};

template <typename Reason>
class [[nodiscard]] Result<void, Reason> {
  public:
    Result() = default;
    template <typename From>
    Result(Failure<From> failure) : reason_(std::move(failure.reason)) {}

    bool ok() const { return !reason_; }
    explicit operator bool() const { return ok(); }

    const Reason& reason() const {
        assert(!ok());
        return *reason_;
    }
    Failure<Reason> failure() const { return {reason()}; }

  private:
    std::optional<Reason> reason_;
};

}  // namespace quolivar
