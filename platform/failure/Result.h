#pragma once

#include "platform/failure/Failure.h"

#include <optional>
#include <utility>

namespace platform {

// What an operation that can fail gives back: its value, or the failure that kept it from one, with the code
// and the detail that reasonForOperator() turns into the operator's words. `Result<>` is for an operation
// that has nothing to give but its success. A result must be looked at: test it with `if (result)` or ok(),
// and read failure() when it failed.
template <typename T = void> class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    // A failure with the code None would be a success without a value: it counts as EngineError.
    Result(Failure failure) : failure_(std::move(failure)) {
        if (!failure_.failed())
            failure_.code = FailureCode::EngineError;
    }
    Result(FailureCode code, QString detail = {}) : Result(Failure{code, std::move(detail)}) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // The value of a result that is ok.
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T* operator->() const { return &*value_; }
    const T& operator*() const& { return *value_; }
    // The value, or `fallback` when it failed: for a caller that goes on with what it had.
    T valueOr(T fallback) const& { return value_ ? *value_ : std::move(fallback); }

    // Why it failed; the code None when it did not.
    const Failure& failure() const { return failure_; }

private:
    std::optional<T> value_;
    Failure failure_;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failure_(std::move(failure)) {}
    Result(FailureCode code, QString detail = {}) : failure_{code, std::move(detail)} {}

    bool ok() const { return !failure_.failed(); }
    explicit operator bool() const { return ok(); }
    const Failure& failure() const { return failure_; }

private:
    Failure failure_;
};

} // namespace platform
