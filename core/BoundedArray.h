#pragma once

#include <array>
#include <cstddef>

// A one-dimensional array indexed from 1 to N. Every access is tested against those bounds and an
// access outside them is never carried out: a read gives the element type's empty value, a write
// changes nothing and reports false.
template <typename T, std::size_t N> class BoundedArray {
public:
    static constexpr int first = 1;
    static constexpr int last = static_cast<int>(N);

    static constexpr bool inBounds(int index) { return index >= first && index <= last; }

    T at(int index) const { return inBounds(index) ? slots_[static_cast<std::size_t>(index - 1)] : T{}; }

    bool set(int index, T value) {
        if (!inBounds(index))
            return false;
        slots_[static_cast<std::size_t>(index - 1)] = std::move(value);
        return true;
    }

    // Every slot back to the element type's empty value (0, the empty text).
    void reset() { slots_.fill(T{}); }

    static constexpr int size() { return last; }

private:
    std::array<T, N> slots_{};
};
