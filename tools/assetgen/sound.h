// Sound effects and music: a few oscillators, envelopes and filters, a WAV writer and an MP3
// step through the `lame` encoder.
#pragma once

#include "tools/assetgen/art.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kRate = 22050;
// The rate the game opens its sound device at. Music encoded at it is decoded without a
// resampling; a 22 050 Hz track is resampled whole on every level entry.
constexpr int kDeviceRate = 44100;

using Samples = std::vector<float>;

// Mono samples in -1..1 to a 16-bit PCM WAV file.
void writeWav(const std::string& path, const Samples& samples, int rate = kRate);
// Mono samples to a constant-bit-rate MP3 through `lame`, resampled by it to encodedRate
// when that is given.
void writeMp3(const std::string& path, const Samples& samples, int kbps, int rate = kRate, int encodedRate = 0);

enum class Wave { sine, square, triangle, saw, noise };

// One oscillator with its own phase; `duty` shapes the square wave.
class Osc {
 public:
  Osc(Wave w, std::uint64_t seed = 1, double duty = 0.5) : wave_(w), duty_(duty), rng_(seed) {}
  double next(double freq);  // advances one sample at `freq` Hz

 private:
  Wave wave_;
  double duty_;
  double phase_ = 0;
  double held_ = 0;
  Rng rng_;
};

// One-pole filters; cutoff in Hz, changeable per sample.
class LowPass {
 public:
  double next(double x, double cutoff);

 private:
  double y_ = 0;
};
class HighPass {
 public:
  double next(double x, double cutoff);

 private:
  LowPass lp_;
};

double noteHz(double midi);
// Scales to a peak of `peak`; silent input stays silent.
void normalize(Samples& s, double peak);
// Folds a tail of `fade` samples over the start, so the sound loops without a seam.
Samples seamless(const Samples& s, std::size_t length, std::size_t fade);

std::vector<Generator> soundGenerators();
std::vector<Generator> musicGenerators();

}  // namespace assetgen
