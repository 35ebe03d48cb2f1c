#pragma once
// Seedable random numbers; the game's only source of chance.

#include <cstdint>
#include <random>

namespace sc {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }
    // Integer in [lo, hi) (hi exclusive); lo when hi <= lo.
    int range(int lo, int hi) {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi - 1)(gen_);
    }
    // Float in [lo, hi] (both inclusive, as the engine's float range).
    float range(float lo, float hi) {
        if (hi <= lo) return lo;
        return lo + (hi - lo) * float(std::uniform_int_distribution<uint32_t>(0, 1u << 24)(gen_)) / float(1u << 24);
    }

private:
    std::mt19937_64 gen_;
};

}  // namespace sc
