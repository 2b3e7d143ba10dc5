// The DSP pieces, the file writers and the sound effects.
#include "tools/assetgen/sound.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen {

// Turns small synthesis recipes into finished sound files. Oscillators and filters keep their
// state between calls, so a recipe creates its own set and render() steps them through the samples
// in time order. The helper sounds (tone, bell, noiseBurst) shape that stream with envelopes, and
// add() mixes them into a buffer at time offsets without limiting the level. Level is settled only
// at the end: soundGenerators() runs each recipe, normalizes the result to its listed peak, then
// hands it to writeWav(), or to writeMp3(), which goes through a temporary WAV and a child
// process.
double Osc::next(double freq) {
  double v = 0;
  // The value is taken from the phase before it advances, so a new oscillator starts at phase 0: a
  // sine at 0, a triangle or saw at -1. Noise returns held_, which makes its first sample 0.
  switch (wave_) {
    case Wave::sine: v = std::sin(2 * kPi * phase_); break;
    // With duty 0.25 the raw mean is 2 * 0.25 - 1 = -0.5. Subtracting it gives levels 1.5 and
    // -0.5, which average to zero but exceed 1, so the output relies on later normalizing.
    case Wave::square: v = (phase_ < duty_ ? 1 : -1) - (2 * duty_ - 1); break;  // without its DC offset
    case Wave::triangle: v = phase_ < 0.5 ? 4 * phase_ - 1 : 3 - 4 * phase_; break;
    case Wave::saw: v = 2 * phase_ - 1; break;
    case Wave::noise: v = held_; break;
  }
  // phase_ is below 1 on entry, so a change in its integer part below means a cycle was completed
  // in this step.
  const double before = phase_;
  phase_ += freq / kRate;
  if (wave_ == Wave::noise) {
    // Sample-and-hold noise: `freq` sets how often it changes (brightness).
    if (static_cast<int>(phase_) != static_cast<int>(before) || freq >= kRate) held_ = rng_.range(-1, 1);
  }
  // Wrapping keeps the phase in 0..1, which the waveform formulas and the noise's cycle test both
  // assume.
  phase_ -= std::floor(phase_);
  return v;
}

double LowPass::next(double x, double cutoff) {
  // The coefficient is recomputed on each call so that the cutoff can glide. It is capped at 0.45
  // of the rate, 9922.5 Hz, where a is about 0.94; a cutoff of 350 Hz gives about 0.095.
  const double a = 1 - std::exp(-2 * kPi * std::min(cutoff, kRate * 0.45) / kRate);
  y_ += a * (x - y_);
  return y_;
}

// Whatever the low-pass removes is the high part. The filter state lives in lp_, so call this
// exactly once per sample.
double HighPass::next(double x, double cutoff) { return x - lp_.next(x, cutoff); }

// Note 69 is 440 Hz and 12 steps double the frequency, so 81 gives 880 Hz.
double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

void normalize(Samples& s, double peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::abs(v));
  // Silent or empty input stops here, before the division by m.
  if (m <= 0) return;
  const float k = static_cast<float>(peak / m);
  for (float& v : s) v *= k;
}

// Needs at least `length` samples in s, because they are copied unconditionally. The `fade`
// samples after them are the tail; if fewer exist, the blend stops where they run out.
Samples seamless(const Samples& s, std::size_t length, std::size_t fade) {
  Samples out(s.begin(), s.begin() + static_cast<long>(length));
  for (std::size_t i = 0; i < fade && length + i < s.size(); ++i) {
    const float t = static_cast<float>(i) / fade;
    // At i = 0 the output is purely s[length], the sample that originally followed s[length - 1].
    // Jumping from the end of the loop back to its start therefore continues the original signal,
    // and the tail then gives way linearly to the real beginning.
    out[i] = out[i] * t + s[length + i] * (1 - t);
  }
  return out;
}

void writeWav(const std::string& path, const Samples& samples, int rate) {
  std::vector<std::uint8_t> b;
  // Bytes are pushed lowest first, as WAV requires, whatever the byte order of the host.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  const std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
  tag("RIFF");
  // The RIFF size leaves out its own 8-byte chunk header: 4 for WAVE, 8 + 16 for the fmt chunk and
  // 8 for the data header make 36, plus the samples.
  u32(36 + data);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(rate));
  // Bytes per second, followed by bytes per frame and bits per sample. All three follow from mono
  // 16-bit and must change together with the format.
  u32(static_cast<std::uint32_t>(rate * 2));
  u16(2);
  u16(16);
  tag("data");
  u32(data);
  for (float v : samples) {
    // Clamping comes before the scaling because an out-of-range value would not fit the 16-bit
    // cast. Full scale maps to 32767 and -32767.
    const long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
  }
  writeBytes(path, b.data(), b.size());
}

void writeMp3(const std::string& path, const Samples& samples, int kbps, int rate, int encodedRate) {
  const std::string wav = path + ".tmp.wav";
  writeWav(wav, samples, rate);
  const std::string bitrate = std::to_string(kbps);
  // Constant bit rate, mono, no replay-gain scan: the same input always gives the same bytes.
  std::vector<std::string> args{"lame", "--quiet", "--noreplaygain", "-m", "m", "-b", bitrate, "--cbr", "-q", "2"};
  // An encodedRate of 0, or one equal to the input rate, adds no resampling option.
  if (encodedRate > 0 && encodedRate != rate) {
    std::ostringstream khz;  // lame takes kHz: 44100 -> "44.1"
    khz << encodedRate / 1000.0;
    args.insert(args.end(), {"--resample", khz.str()});
  }
  args.push_back(wav);
  args.push_back(path);
  // argv points into the strings held by args, so it is built only after the last push_back;
  // growing args later could leave these pointers dangling. The closing null is required by
  // execvp.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The arguments go straight to the program without a shell, so spaces in a path need no
    // quoting. execvp returns only on failure, and _exit then ends the child without running the
    // parent's exit handlers or flushing its copied stdio buffers.
    execvp("lame", argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // The encoder reads this file, so it is removed only after the wait, but before the status check
  // so that a failed encode also cleans it up.
  std::filesystem::remove(wav);
  // Death by a signal and a non-zero exit both count as failure, including the 127 the child
  // returns when lame cannot be started.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("lame failed for " + path + " (is the lame package installed?)");
}

namespace {

// Fractions of a sample are cut off: 0.01 s is 220.5 samples and gives 220.
std::size_t secs(double s) { return static_cast<std::size_t>(s * kRate); }

// Renders `seconds` of fn(t, i) into a buffer.
Samples render(double seconds, const std::function<double(double, std::size_t)>& fn) {
  Samples s(secs(seconds));
  // Calls run strictly in order from i = 0, once each. The oscillators and filters captured by fn
  // depend on that.
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(fn(static_cast<double>(i) / kRate, i));
  return s;
}

// Exponential fall from 1 at t = 0; a rate of 9 leaves about 0.17 after 0.2 s.
double decay(double t, double rate) { return std::exp(-t * rate); }
double attack(double t, double a) { return std::min(1.0, t / a); }
// A short fade at both ends so nothing clicks.
void edges(Samples& s, double fadeIn = 0.003, double fadeOut = 0.01) {
  // The defaults are 66 samples in and 220 out. The first and last samples become exactly 0, and
  // both loops stop at the buffer size, so on a very short sound the two fades overlap.
  const std::size_t a = secs(fadeIn), b = secs(fadeOut);
  for (std::size_t i = 0; i < a && i < s.size(); ++i) s[i] *= static_cast<float>(i) / a;
  for (std::size_t i = 0; i < b && i < s.size(); ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / b;
}

// Mixes src in from `at` seconds on, growing dst with silence when needed, so a recipe may start
// from an empty buffer. Sums can pass 1.
void add(Samples& dst, const Samples& src, double at, double gain = 1) {
  const std::size_t o = secs(at);
  if (dst.size() < o + src.size()) dst.resize(o + src.size());
  for (std::size_t i = 0; i < src.size(); ++i) dst[o + i] += static_cast<float>(src[i] * gain);
}

Samples tone(double seconds, Wave w, double f0, double f1, double decayRate, double duty = 0.5, double vib = 0) {
  Osc o(w, 3, duty);
  return render(seconds, [&](double t, std::size_t) {
    const double k = t / seconds;
    // The pitch glides by equal ratios rather than equal steps, so 320 to 900 Hz passes about 537
    // Hz halfway. Both ends must be positive; equal ends hold the pitch. `vib` is the relative
    // depth of a 9 Hz wobble, 0.03 being 3 % either way.
    const double f = f0 * std::pow(f1 / f0, k) * (1 + vib * std::sin(2 * kPi * 9 * t));
    return o.next(f) * decay(t, decayRate) * attack(t, 0.004);
  });
}

// The overtones at 2.76 and 5.4 times the base are not whole multiples, which gives the metallic
// ring. The common decay multiplies their own, so they fall at 2.6 and 4 times decayRate and the
// sound ends as a nearly pure tone.
Samples bell(double seconds, double f, double decayRate) {
  Osc a(Wave::sine), b(Wave::sine), c(Wave::sine);
  return render(seconds, [&](double t, std::size_t) {
    return (a.next(f) + 0.5 * b.next(f * 2.76) * decay(t, decayRate * 1.6) + 0.25 * c.next(f * 5.4) * decay(t, decayRate * 3)) *
           decay(t, decayRate) * attack(t, 0.002);
  });
}

Samples noiseBurst(double seconds, double cutoff0, double cutoff1, double decayRate, std::uint64_t seed, double brightness = kRate) {
  Osc n(Wave::noise, seed);
  LowPass lp;
  return render(seconds, [&](double t, std::size_t) {
    const double c = cutoff0 * std::pow(cutoff1 / cutoff0, t / seconds);
    return lp.next(n.next(brightness), c) * decay(t, decayRate) * attack(t, 0.002);
  });
}

// `make` is a function so that listing the effects costs no synthesis, and `peak` is the level the
// result is normalized to, which sets the relative loudness of the files.
struct Effect {
  std::string file;
  std::function<Samples()> make;
  double peak;
};

std::vector<Effect> effects() {
  std::vector<Effect> e;
  e.push_back({"jump.wav", [] { return tone(0.2, Wave::square, 320, 900, 9, 0.25); }, 0.7});
  e.push_back({"coins2.wav", [] {
                 Samples s;
                 add(s, tone(0.08, Wave::square, noteHz(83), noteHz(83), 6, 0.25), 0);
                 // Starts 5 ms before the first note ends, so the two overlap slightly instead of
                 // leaving a gap.
                 add(s, tone(0.32, Wave::square, noteHz(88), noteHz(88), 9, 0.25), 0.075);
                 return s;
               }, 0.7});
  e.push_back({"coins3.wav", [] {  // the clear jingle
                 Samples s;
                 const int notes[] = {72, 76, 79, 84};
                 for (int i = 0; i < 4; ++i) add(s, tone(0.2, Wave::square, noteHz(notes[i]), noteHz(notes[i]), 7, 0.25), i * 0.1);
                 for (int n : {84, 88, 91}) add(s, tone(0.55, Wave::triangle, noteHz(n), noteHz(n), 4.5), 0.4, 0.5);
                 return s;
               }, 0.75});
  e.push_back({"heart.wav", [] {
                 Samples s;
                 add(s, bell(0.5, noteHz(81), 7), 0);
                 add(s, bell(0.55, noteHz(88), 6), 0.12);
                 return s;
               }, 0.6});
  e.push_back({"collision1.wav", [] {  // stomp: a thud
                 Samples s = tone(0.24, Wave::sine, 170, 45, 14);
                 add(s, noiseBurst(0.08, 1800, 300, 40, 5), 0, 0.6);
                 return s;
               }, 0.85});
  e.push_back({"enemydestroyed.wav", [] { return tone(0.45, Wave::square, 950, 110, 4, 0.35, 0.03); }, 0.6});
  e.push_back({"charcollision.wav", [] {  // hurt: a buzz
                 Osc a(Wave::saw), b(Wave::saw, 1);
                 return render(0.36, [&](double t, std::size_t) {
                   // The saws 7 Hz apart beat against each other, and the 28 Hz term swings the
                   // level between 0.2 and 1.
                   return (a.next(110) + b.next(117)) * 0.5 * (0.6 + 0.4 * std::sin(2 * kPi * 28 * t)) * decay(t, 5) * attack(t, 0.005);
                 });
               }, 0.65});
  e.push_back({"defeat1.wav", [] { return tone(0.95, Wave::triangle, 620, 70, 2.2, 0.5, 0.05); }, 0.75});
  e.push_back({"field.wav", [] {  // the attack ball's hum
                 Osc a(Wave::sine), b(Wave::triangle), c(Wave::sine);
                 return render(0.9, [&](double t, std::size_t) {
                   // A half sine over the full length: silent at both ends and loudest at 0.45 s,
                   // so it needs no decay or attack.
                   const double env = std::sin(kPi * t / 0.9);
                   return (a.next(110) * 0.6 + b.next(220.5) * 0.3 + c.next(331) * 0.15) * env * (0.75 + 0.25 * std::sin(2 * kPi * 7 * t));
                 });
               }, 0.6});
  e.push_back({"key.wav", [] {
                 Samples s;
                 add(s, bell(0.8, noteHz(91), 4.5), 0);
                 add(s, bell(0.6, noteHz(96), 6), 0.09, 0.6);
                 return s;
               }, 0.6});
  e.push_back({"switch.wav", [] {
                 Samples s = noiseBurst(0.02, 6000, 2000, 200, 9);
                 add(s, tone(0.05, Wave::square, 2000, 1400, 80, 0.5), 0.004, 0.5);
                 return s;
               }, 0.6});
  e.push_back({"expls.wav", [] {
                 Samples s = noiseBurst(0.9, 4000, 150, 4.5, 11);
                 add(s, tone(0.5, Wave::sine, 90, 35, 6), 0, 0.8);
                 return s;
               }, 0.9});
  e.push_back({"fallingSpcFloors2.wav", [] {  // crumbling: crackle over a rumble
                 Samples s = noiseBurst(0.7, 900, 200, 3, 13, 4000);
                 Osc n(Wave::noise, 14);
                 Rng r(15);
                 // Roughly 88 clicks a second for a uniform 0..1 draw. The noise oscillator
                 // advances on every sample, hit or not, and supplies the random size and sign of
                 // each click.
                 Samples cr = render(0.7, [&](double t, std::size_t) { return (r.uniform() < 0.004 ? 1.0 : 0.0) * n.next(kRate) * decay(t, 3); });
                 LowPass lp;
                 // The low-pass spreads each one-sample click into a short tick, and the factor 8
                 // makes up for the height lost.
                 for (float& v : cr) v = static_cast<float>(lp.next(v * 8, 3000));
                 add(s, cr, 0, 0.8);
                 return s;
               }, 0.7});
  e.push_back({"meteortest0.wav", [] {  // a rising whoosh
                 Osc n(Wave::noise, 21);
                 LowPass lp;
                 // The cutoff rises from 200 to 5000 Hz, passing 1000 Hz halfway, while the level
                 // swells and dies as a half sine.
                 return render(0.95, [&](double t, std::size_t) { return lp.next(n.next(kRate), 200 * std::pow(25.0, t / 0.95)) * std::sin(kPi * t / 0.95); });
               }, 0.7});
  e.push_back({"meteortest.wav", [] {  // impact
                 Samples s = noiseBurst(0.9, 3000, 120, 4, 22);
                 add(s, tone(0.7, Wave::sine, 120, 30, 4), 0, 1.0);
                 return s;
               }, 0.85});
  const double zaps[] = {1400, 1100, 1750};
  for (int k = 0; k < 3; ++k) {
    const std::string name = "meteortest" + std::to_string(k + 2) + ".wav";
    const double f = zaps[k];
    // f and k are captured by value, since the recipe runs after this loop's variables are gone.
    e.push_back({name, [f, k] {
                   Samples s = tone(0.55, Wave::sine, f, f / 4, 5);
                   add(s, noiseBurst(0.3, 5000, 800, 10, 30 + k), 0, 0.3);
                   add(s, bell(0.4, f * 1.5, 8), 0.05, 0.3);
                   return s;
                 }, 0.6});
  }
  // Car horns: a honk and a pause, a whole loop.
  const double horns[2][2] = {{392, 494}, {330, 415}};
  for (int k = 0; k < 2; ++k) {
    const std::string name = "torvi" + std::to_string(k + 1) + "b.wav";
    const double f0 = horns[k][0], f1 = horns[k][1];
    e.push_back({name, [f0, f1] {
                   Osc a(Wave::square, 1, 0.4), b(Wave::square, 2, 0.4);
                   LowPass lp;
                   return render(0.6, [&](double t, std::size_t) {
                     // Full level for the honk with 10 ms ramps at both ends, then exact silence
                     // until 0.6 s. The gate is applied after the filter, so no filter tail leaks
                     // into the pause.
                     const double on = t < 0.34 ? std::min(1.0, std::min(t, 0.34 - t) / 0.01) : 0.0;
                     return lp.next((a.next(f0) + b.next(f1)) * 0.5, 2500) * on;
                   });
                 }, 0.6});
  }
  return e;
}

// These recipes get no edges() call from soundGenerators(), since fading the ends would put a dip
// at the seam of the looping ones. A recipe that needs fades applies them itself.
struct Loop {
  std::string file;
  std::function<Samples()> make;
  double peak;
};

std::vector<Loop> mp3Effects() {
  std::vector<Loop> l;
  l.push_back({"windslide.mp3", [] {  // filtered noise with slow gusts, seamless
                 Osc n(Wave::noise, 41);
                 LowPass lp, lp2;
                 HighPass hp;
                 Samples s = render(2.3, [&](double t, std::size_t) {
                   // The gust period equals the 2 s loop length, so the gust is at the same point
                   // on both sides of the seam and in the tail that seamless() blends in. Change
                   // the two together.
                   const double gust = 0.6 + 0.4 * std::sin(2 * kPi * t / 2.0);
                   return lp2.next(hp.next(lp.next(n.next(kRate), 500 + 700 * gust), 120), 1800) * gust;
                 });
                 return seamless(s, secs(2.0), secs(0.3));
               }, 0.6});
  l.push_back({"fire.mp3", [] {  // roar and crackle, seamless
                 Osc n(Wave::noise, 51), c(Wave::noise, 52);
                 LowPass lp, lc;
                 Rng r(53);
                 Samples s = render(2.3, [&](double, std::size_t) {
                   const double roar = lp.next(n.next(kRate), 350);
                   // The strength is drawn from r only on a hit, so altering the probability also
                   // shifts all the later draws.
                   const double crack = r.uniform() < 0.0025 ? r.range(0.5, 1.0) : 0.0;
                   return roar * 2.5 + lc.next(crack * c.next(kRate) * 6, 4000);
                 });
                 return seamless(s, secs(2.0), secs(0.3));
               }, 0.6});
  l.push_back({"hahmoja.mp3", [] {  // a crowd cheering
                 Samples s(secs(2.6));
                 for (int v = 0; v < 14; ++v) {
                   Rng r(60 + v);
                   Osc o(Wave::saw, v), n(Wave::noise, 80 + v);
                   LowPass lp;
                   // The latest start plus the longest voice is 2.4 s, inside the 2.6 s buffer.
                   // The draws come from one seeded generator in this order, so reordering them
                   // changes every voice.
                   const double f = r.range(170, 330), start = r.range(0, 0.4), len = r.range(1.2, 2.0), vib = r.range(4, 6);
                   Samples voice = render(len, [&](double t, std::size_t) {
                     const double env = std::sin(kPi * t / len);
                     return lp.next(o.next(f * (1 + 0.08 * std::sin(2 * kPi * vib * t))) + 0.4 * n.next(kRate), 900) * env;
                   });
                   add(s, voice, start, 0.3);
                 }
                 Samples clap = noiseBurst(2.6, 3000, 2000, 0.8, 90, kRate);
                 // Counted in samples, not seconds: the rectified sine repeats about every 1496
                 // samples, some 15 claps a second, with the level between 0.4 and 1.
                 for (std::size_t i = 0; i < clap.size(); ++i) clap[i] *= static_cast<float>(0.4 + 0.6 * std::abs(std::sin(i * 0.0021)));
                 add(s, clap, 0, 0.3);
                 edges(s, 0.05, 0.3);
                 return s;
               }, 0.7});
  l.push_back({"meteortest5more.mp3", [] {  // the big impact of the title intro
                 Samples s = noiseBurst(3.0, 2500, 60, 1.3, 95);
                 add(s, tone(2.5, Wave::sine, 80, 28, 1.5), 0, 1.2);
                 // Six bells climb in whole tones from note 84 to 94, starting 0.22 s apart; the
                 // last ends at 2.2 s, within the 3 s rumble.
                 for (int k = 0; k < 6; ++k) add(s, bell(0.8, noteHz(84 + k * 2), 5), 0.3 + k * 0.22, 0.25);
                 return s;
               }, 0.85});
  l.push_back({"mallp21t2.mp3", [] {  // the zoom sting: a rising run into a crash
                 Samples s;
                 const int run[] = {60, 64, 67, 71, 72, 76, 79, 83, 84};
                 for (int i = 0; i < 9; ++i) add(s, tone(0.3, Wave::square, noteHz(run[i]), noteHz(run[i]), 6, 0.3), i * 0.09, 0.5);
                 // The last run note starts at 0.72 s and lasts 0.3 s, so it still sounds when the
                 // crash and the chord enter together at 0.85 s.
                 add(s, noiseBurst(1.8, 8000, 2000, 2.2, 97), 0.85, 0.6);
                 for (int n : {72, 76, 79, 84}) add(s, tone(1.8, Wave::triangle, noteHz(n), noteHz(n), 1.6), 0.85, 0.35);
                 return s;
               }, 0.8});
  return l;
}

}  // namespace

// All WAV effects share one generator, while each MP3 gets its own under its file name, so an
// encode can be a separate job. The music generators are appended last.
std::vector<Generator> soundGenerators() {
  std::vector<Generator> g;
  g.push_back({"effects", [](const Options& o) {
                 for (const Effect& e : effects()) {
                   Samples s = e.make();
                   normalize(s, e.peak);
                   // Runs after normalize() and can only lower samples, so the chosen peak is not
                   // exceeded.
                   edges(s);
                   writeWav(o.outDir + "/sounds/" + e.file, s);
                 }
               }});
  // Each entry is copied into its lambda because the list is a temporary that is gone when the
  // generator runs.
  for (const Loop& l : mp3Effects())
    g.push_back({l.file, [l](const Options& o) {
                   Samples s = l.make();
                   normalize(s, l.peak);
                   writeMp3(o.outDir + "/sounds/" + l.file, s, 64);
                 }});
  for (Generator& m : musicGenerators()) g.push_back(std::move(m));
  return g;
}

}  // namespace assetgen
