#pragma once
// Random values for the property tests, from a fixed seed: the same values on
// every machine and in every build. The engine's output is fixed by the
// standard, the library's distributions are not, so none of them is used.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace qv::test {

class RandomValues {
public:
    explicit RandomValues(uint64_t seed) : engine_(seed) {}

    // A whole number in [low, high].
    int64_t whole(int64_t low, int64_t high)
    {
        return low + static_cast<int64_t>(engine_() % static_cast<uint64_t>(high - low + 1));
    }
    bool chance(int percent) { return whole(0, 99) < percent; }
    // A number of exactly `decimals` decimals (its last one not 0) in [0, below).
    double withDecimals(int decimals, double below)
    {
        const double scale = std::pow(10.0, decimals);
        const int64_t limit = static_cast<int64_t>(below * scale);
        int64_t n = whole(0, std::max<int64_t>(limit / 10 - 1, 0)) * 10 + whole(1, 9);
        if (n >= limit) n = std::max<int64_t>(limit - 1, 0);
        return static_cast<double>(n) / scale;
    }
    // A number of one to `most` decimals in [0, below), as a brewer types it.
    double typed(int most, double below) { return withDecimals(static_cast<int>(whole(1, most)), below); }
    template <class T> const T& pick(const std::vector<T>& from)
    {
        return from[static_cast<size_t>(whole(0, static_cast<int64_t>(from.size()) - 1))];
    }

private:
    std::mt19937_64 engine_;
};

// The seed of every property test.
inline constexpr uint64_t kPropertySeed = 108;

} // namespace qv::test
