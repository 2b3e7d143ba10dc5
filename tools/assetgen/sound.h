// Sound effects and music.
#pragma once

#include "tools/assetgen/art.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kRate = 22050;

// Mono samples in -1..1 to a 16-bit PCM WAV file.
void writeWav(const std::string& path, const std::vector<float>& samples, int rate = kRate);
// Mono samples to MP3 through the `lame` encoder (constant bit rate).
void writeMp3(const std::string& path, const std::vector<float>& samples, int kbps, int rate = kRate);

std::vector<Generator> soundGenerators();

}  // namespace assetgen
