#pragma once
// A length of time in seconds, written either as a number (0.7) or as a chrono literal (0.7s).

#include <chrono>

namespace pv {

struct Seconds {
    float value = 0;
    constexpr Seconds() = default;
    constexpr Seconds(float s) : value(s) {}
    constexpr Seconds(double s) : value(static_cast<float>(s)) {}
    constexpr Seconds(int s) : value(static_cast<float>(s)) {}
    template <class Rep, class Period>
    constexpr Seconds(std::chrono::duration<Rep, Period> d)
        : value(static_cast<float>(std::chrono::duration<double>(d).count())) {}
};

} // namespace pv
