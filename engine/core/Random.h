#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The run's random generator. Integer ranges exclude their upper bound; float ranges include both bounds.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}

  void Seed(uint64_t seed) { engine_.seed(seed); }
  // Uniform in [min, maxExclusive); returns min when the range is empty.
  int Range(int min, int maxExclusive);
  // Uniform in [min, max], both included.
  float Range(float min, float max);
  // Uniform in [0, 1], both included.
  float Value();

  // The generator shared by the whole run, seeded from the command line.
  static Random& Global();

 private:
  std::mt19937_64 engine_;
};

}  // namespace engine
