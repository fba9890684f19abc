#pragma once
// Arithmetic on the counts the game keeps and saves (balls, totals, jackpots, win
// counters): a result beyond the type's range stays at its end instead of wrapping,
// so a count never turns negative and every value written reads back.
#include <concepts>
#include <limits>

namespace game {

class Saturating {
public:
    // a + b, held within the range of T.
    template <std::integral T, std::integral U>
    static constexpr T Add(T a, U b) {
        T sum{};
        if (!__builtin_add_overflow(a, b, &sum)) return sum;
        return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    }
    // a × b, held within the range of T.
    template <std::integral T, std::integral U>
    static constexpr T Mul(T a, U b) {
        T product{};
        if (!__builtin_mul_overflow(a, b, &product)) return product;
        return (a < 0) == (b < 0) ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    }
};

}  // namespace game
