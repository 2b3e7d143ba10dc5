#pragma once
#include <cstdint>
#include <random>

namespace engine {

// Seedable source of random numbers: the game seeds it from the clock, tests seed it fixed.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
  void seed(std::uint64_t s) { gen_.seed(s); }
  // Uniform integer in [lo, hi], both included; lo > hi swaps them.
  int uniform(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    return std::uniform_int_distribution<int>(lo, hi)(gen_);
  }
  double unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
