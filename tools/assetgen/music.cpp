// A small sequencer: a chord progression, a bass line, a melody built from two motifs that
// follow the chords, an accompaniment and noise drums, all rendered into a circular buffer so
// that every tune loops without a seam.
#include "tools/assetgen/sound.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

enum class Style { bright, calm, tension, driving, dark, heroic, lounge };

struct Song {
  std::string file;
  double bpm;
  int root;  // MIDI note of the key
  bool minor;
  std::vector<int> progression;  // scale degrees, one chord per bar
  Style style;
  // Fixes the drawn motifs and the noise of the drums, so a tune comes out the same on every run.
  std::uint64_t seed;
  double seconds;  // aimed-at length; the loop is a whole number of progressions
  bool echo = false;
};

// Semitones of the seven scale degrees above the root. Degrees outside 0 to 6 have no entry here
// and are folded into an octave by degree() first.
const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

class Tune {
 public:
  // Picks the number of repetitions whose length comes nearest to the wanted seconds, but at least
  // one. At 128 bpm a step is 0.1171875 s and a bar 1.875 s, so four chords take 7.5 s, and 30 s
  // gives 4 repetitions or 16 bars. The progression must not be empty, since its length is a
  // divisor.
  Tune(const Song& s) : song_(s) {
    stepSec_ = 60.0 / s.bpm / 4;
    const double barSec = stepSec_ * 16;
    const int per = static_cast<int>(s.progression.size());
    const int reps = std::max(1, static_cast<int>(std::lround(s.seconds / (barSec * per))));
    bars_ = reps * per;
    buf_.assign(static_cast<std::size_t>(std::lround(bars_ * 16 * stepSec_ * kRate)), 0.0f);
  }

  int bars() const { return bars_; }
  int chordDegree(int bar) const { return song_.progression[static_cast<std::size_t>(bar) % song_.progression.size()]; }

  // MIDI note of scale degree d (any integer) above the key's root.
  int degree(int d) const {
    // Rounding down, not towards zero, keeps idx within 0 to 6 for negative degrees. In a major
    // key d = -1 gives oct -1 and idx 6, so root - 12 + 11, one semitone below the root; d = 8
    // gives oct 1 and idx 1, so root + 14.
    const int* sc = song_.minor ? kMinor : kMajor;
    const int oct = static_cast<int>(std::floor(d / 7.0));
    const int idx = d - oct * 7;
    return song_.root + oct * 12 + sc[idx];
  }

  // Rounds once from the step's absolute position, so the rounding error does not pile up along
  // the tune as it would by adding up rounded steps.
  std::size_t at(double step) const { return static_cast<std::size_t>(std::lround(step * stepSec_ * kRate)); }

  // Mixes one note into the buffer: a linear attack, an optional decay, then a linear release that
  // starts after lenSteps and so sounds on top of whatever follows.
  void note(double step, double lenSteps, double midi, Wave w, double vol, double duty = 0.5, double attackS = 0.005,
            double releaseS = 0.04, double decayRate = 0) {
    Osc o(w, static_cast<std::uint64_t>(step * 7 + midi), duty);
    const std::size_t start = at(step), len = at(lenSteps);
    const std::size_t rel = static_cast<std::size_t>(releaseS * kRate);
    const double f = noteHz(midi);
    // Soften the bright waves: their upper partials would only alias at this rate.
    LowPass lp;
    const double cutoff = std::min(6000.0, f * 6);
    const bool soften = w == Wave::square || w == Wave::saw;
    for (std::size_t i = 0; i < len + rel; ++i) {
      const double t = static_cast<double>(i) / kRate;
      double env = std::min(1.0, t / attackS);
      // Falls from full level towards a floor of 35 percent, so a held note never dies away. With
      // a rate of 2, half a second in, the factor is 0.35 + 0.65 * 0.368, about 0.59.
      if (decayRate > 0) env *= 0.35 + 0.65 * std::exp(-t * decayRate);
      // A release of zero samples cannot divide by zero here, because the loop then ends at len.
      if (i >= len) env *= 1.0 - static_cast<double>(i - len) / rel;
      const double v = soften ? lp.next(o.next(f), cutoff) : o.next(f);
      // The modulo carries a tail that runs past the end into the start of the buffer, where it is
      // heard when the loop comes round. Adding, not assigning, lets voices overlap.
      buf_[(start + i) % buf_.size()] += static_cast<float>(v * env * vol);
    }
  }

  // The pitch drops from 155 Hz towards 45 Hz while the level decays more slowly, which turns a
  // plain sine into a thump.
  void kick(double step, double vol) {
    Osc o(Wave::sine);
    const std::size_t start = at(step);
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.16 * kRate); ++i) {
      const double t = static_cast<double>(i) / kRate;
      buf_[(start + i) % buf_.size()] += static_cast<float>(o.next(45 + 110 * std::exp(-t * 30)) * std::exp(-t * 18) * vol);
    }
  }

  void snare(double step, double vol, std::uint64_t seed) {
    Osc n(Wave::noise, seed), body(Wave::triangle);
    LowPass lp;
    HighPass hp;
    const std::size_t start = at(step);
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.14 * kRate); ++i) {
      const double t = static_cast<double>(i) / kRate;
      // Noise held between about 700 and 5000 Hz gives the rattle. The 190 Hz body has a decay of
      // its own on top of the shared one, so it is gone well before the noise.
      const double v = hp.next(lp.next(n.next(kRate), 5000), 700) * 1.6 + body.next(190) * 0.4 * std::exp(-t * 40);
      buf_[(start + i) % buf_.size()] += static_cast<float>(v * std::exp(-t * 22) * vol);
    }
  }

  // The length only cuts the sound off; the decay rate is fixed. At the default 0.035 s the level
  // has dropped to about 6 percent, at 0.08 s to under 0.2 percent.
  void hat(double step, double vol, std::uint64_t seed, double length = 0.035) {
    Osc n(Wave::noise, seed);
    HighPass hp;
    const std::size_t start = at(step);
    for (std::size_t i = 0; i < static_cast<std::size_t>(length * kRate); ++i) {
      const double t = static_cast<double>(i) / kRate;
      buf_[(start + i) % buf_.size()] += static_cast<float>(hp.next(n.next(kRate), 6000) * std::exp(-t * 80) * vol);
    }
  }

  void echo(double seconds, double feedback) {
    const std::size_t d = static_cast<std::size_t>(seconds * kRate);
    // Each pass reads this untouched copy, because reading buf_ while adding to it would echo the
    // echoes. With a feedback of 0.35 the three repeats have gains of 0.35, 0.1225 and about
    // 0.043.
    Samples dry = buf_;
    for (int pass = 1; pass <= 3; ++pass) {
      const double g = std::pow(feedback, pass);
      for (std::size_t i = 0; i < buf_.size(); ++i) buf_[(i + d * pass) % buf_.size()] += static_cast<float>(dry[i] * g);
    }
  }

  Samples& samples() { return buf_; }

 private:
  // Held by reference, so the Song has to outlive the Tune.
  const Song& song_;
  double stepSec_;
  int bars_;
  Samples buf_;
};

// A two-bar motif: steps that carry a note, and each note's offset in scale degrees from the
// chord's root (so the melody follows the harmony when the motif repeats).
struct Motif {
  std::vector<int> steps, lengths, offsets;
};

Motif makeMotif(Rng& rng, Style style) {
  Motif m;
  // Chance that a position off the strong steps carries a note.
  const double density = style == Style::calm || style == Style::dark ? 0.35 : style == Style::lounge ? 0.5 : 0.62;
  int prev = 2;
  for (int s = 0; s < 32; s += 2) {
    const bool strong = s % 8 == 0;
    // Steps 0, 8, 16 and 24 always sound, so a motif has at least four notes. The strong test
    // comes first and skips the random draw there; changing the order would shift every later draw
    // and so change the tunes.
    if (!(strong || rng.uniform() < density)) continue;
    int off;
    if (strong) {
      const int tones[3] = {0, 2, 4};
      off = tones[rng.below(3)] + (rng.uniform() < 0.25 ? 7 : 0);
    } else {
      // Moves at most two degrees from the note before. The starting value of prev is never used,
      // because step 0 is strong and replaces it.
      off = prev + (rng.below(5) - 2);
    }
    // A strong fifth raised by seven is 11 and gets cut to 9, which is the third an octave up, so
    // strong steps still carry chord tones.
    off = std::clamp(off, -2, 9);
    m.steps.push_back(s);
    m.offsets.push_back(off);
    prev = off;
  }
  for (std::size_t i = 0; i < m.steps.size(); ++i) {
    const int next = i + 1 < m.steps.size() ? m.steps[i + 1] : 32;
    // A note lasts until the next one starts, or to the end of the motif. Starts are at least two
    // steps apart, so the one-step gap of the driving and tension styles leaves a length of at
    // least 1.
    m.lengths.push_back(std::max(1, next - m.steps[i] - (style == Style::driving || style == Style::tension ? 1 : 0)));
  }
  return m;
}

Samples compose(const Song& s) {
  Tune t(s);
  Rng rng(s.seed * 7919 + 13);
  const Motif a = makeMotif(rng, s.style), b = makeMotif(rng, s.style);
  const bool busy = s.style == Style::bright || s.style == Style::driving || s.style == Style::tension || s.style == Style::heroic;
  const double leadVol = 0.22, bassVol = 0.34;
  const double duty = s.style == Style::heroic ? 0.5 : s.style == Style::dark ? 0.5 : 0.25;
  const int half = t.bars() / 2;
  for (int bar = 0; bar < t.bars(); ++bar) {
    const double b0 = bar * 16.0;
    const int chord = t.chordDegree(bar);
    const int rootNote = t.degree(chord) - 12;
    // Bass.
    switch (s.style) {
      case Style::calm:
      case Style::dark:
        t.note(b0, 8, rootNote - 12 * (s.style == Style::dark), Wave::triangle, bassVol, 0.5, 0.02, 0.08);
        t.note(b0 + 8, 8, t.degree(chord + 4) - 12, Wave::triangle, bassVol * 0.85, 0.5, 0.02, 0.08);
        break;
      case Style::driving:
      case Style::tension:
        for (int e = 0; e < 8; ++e) t.note(b0 + e * 2, 1.6, rootNote + (e % 4 == 3 ? 12 : 0), Wave::triangle, bassVol);
        break;
      case Style::lounge:
        for (int q = 0; q < 4; ++q) t.note(b0 + q * 4, 3, t.degree(chord + (q % 2 ? 4 : 0)) - 12 - (q == 3 ? 1 : 0) * 0, Wave::triangle, bassVol);
        break;
      default:
        for (int q = 0; q < 4; ++q) {
          t.note(b0 + q * 4, 2.5, q % 2 ? rootNote + 12 : rootNote, Wave::triangle, bassVol);
          if (busy && q == 3) t.note(b0 + q * 4 + 2, 1.5, t.degree(chord + 4) - 12, Wave::triangle, bassVol * 0.8);
        }
    }
    // Accompaniment.
    const int tones[3] = {t.degree(chord), t.degree(chord + 2), t.degree(chord + 4)};
    // Stacking every second degree keeps the chord inside the key: degree 1 in major gives 2, 5
    // and 9 semitones, a minor chord.
    switch (s.style) {
      case Style::calm:
      case Style::dark:
        for (int k = 0; k < 3; ++k) t.note(b0, 16, tones[k], Wave::triangle, 0.07, 0.5, 0.25, 0.3);
        break;
      case Style::tension:
        for (int e = 0; e < 8; ++e)
          if (e % 3 != 2) t.note(b0 + e * 2, 1, tones[e % 2] + 12, Wave::square, 0.05, 0.125);
        break;
      case Style::lounge:
        for (int st : {2, 6, 10, 14})
          for (int k = 0; k < 3; ++k) t.note(b0 + st, 1.5, tones[k], Wave::square, 0.035, 0.25);
        break;
      default:
        // Climbs the chord, then again an octave higher, a cycle of six steps. The bar has
        // sixteen, so the pattern starts afresh at each bar line.
        for (int st = 0; st < 16; ++st) t.note(b0 + st, 0.9, tones[st % 3] + 12 * (st % 6 >= 3), Wave::square, 0.035, 0.125);
    }
    // Melody: motif A in the first half, B in the second; the last bar lands on the root.
    const Motif& m = bar < half ? a : b;
    // Odd bars play steps 16 to 31 of the two-bar motif, even bars steps 0 to 15.
    const int within = (bar % 2) * 16;
    if (bar == t.bars() - 1) {
      t.note(b0, 12, t.degree(chord) + 12, Wave::square, leadVol, duty, 0.005, 0.08, 3);
    } else {
      for (std::size_t i = 0; i < m.steps.size(); ++i) {
        if (m.steps[i] < within || m.steps[i] >= within + 16) continue;
        const double st = b0 + m.steps[i] - within;
        // Cut at the bar line, since the next bar may have another chord. A note of length 4 at
        // step 14 is held for 2 steps.
        const double len = std::min<double>(m.lengths[i], within + 16 - m.steps[i]);
        t.note(st, len, t.degree(chord + m.offsets[i]) + 12, Wave::square, leadVol, duty, 0.005, 0.05, s.style == Style::lounge ? 4 : 2);
      }
    }
    // Drums.
    const std::uint64_t ds = static_cast<std::uint64_t>(bar) * 31 + s.seed;
    switch (s.style) {
      case Style::calm:
        t.kick(b0, 0.35);
        t.hat(b0 + 8, 0.12, ds);
        break;
      case Style::dark:
        t.kick(b0, 0.45);
        if (bar % 2) t.kick(b0 + 10, 0.35);
        t.hat(b0 + 12, 0.1, ds, 0.08);
        break;
      case Style::lounge:
        t.kick(b0, 0.4);
        t.kick(b0 + 10, 0.3);
        for (int st = 2; st < 16; st += 4) t.hat(b0 + st, 0.16, ds + st);
        t.snare(b0 + 12, 0.18, ds);
        break;
      case Style::heroic:
        t.kick(b0, 0.5);
        t.kick(b0 + 8, 0.5);
        t.snare(b0 + 4, 0.3, ds);
        t.snare(b0 + 12, 0.3, ds + 1);
        if (bar % 4 == 3)
          for (int st = 13; st < 16; ++st) t.snare(b0 + st, 0.18, ds + st);
        break;
      case Style::driving:
      case Style::tension:
        for (int q = 0; q < 4; ++q) t.kick(b0 + q * 4, 0.5);
        t.snare(b0 + 4, 0.32, ds);
        t.snare(b0 + 12, 0.32, ds + 1);
        for (int st = 0; st < 16; ++st) t.hat(b0 + st, st % 2 ? 0.08 : 0.14, ds + st);
        break;
      default:
        t.kick(b0, 0.5);
        t.kick(b0 + 10, 0.4);
        t.snare(b0 + 4, 0.3, ds);
        t.snare(b0 + 12, 0.3, ds + 1);
        for (int st = 0; st < 16; st += 2) t.hat(b0 + st, 0.12, ds + st);
    }
  }
  // Three quarters of a beat, which is three steps, so the repeats fall on the step grid.
  if (s.echo) t.echo(60.0 / s.bpm * 0.75, 0.35);
  Samples out = t.samples();
  // Narrow pulse waves are not centred on zero. The offset goes before normalize(), so that the
  // level is set on the final waveform.
  double mean = 0;
  for (float v : out) mean += v;
  mean /= static_cast<double>(out.size());
  for (float& v : out) v -= static_cast<float>(mean);
  normalize(out, 0.8);
  return out;
}

const std::vector<Song>& songs() {
  static const std::vector<Song> list{
      {"titleFull.mp3", 128, 60, false, {0, 4, 5, 3}, Style::bright, 1, 30},
      {"mapTheme.mp3", 112, 65, false, {0, 3, 4, 0}, Style::bright, 2, 30},
      {"Urb1Theme.mp3", 120, 62, false, {0, 5, 3, 4}, Style::bright, 3, 32},
      {"Urb2tension2.mp3", 132, 57, true, {0, 0, 5, 4}, Style::tension, 4, 30},
      {"mallp1.mp3", 104, 67, false, {0, 5, 1, 4}, Style::lounge, 5, 30},
      {"mallp21.mp3", 120, 64, true, {0, 3, 5, 4}, Style::calm, 6, 32},
      {"mallp22.mp3", 120, 64, true, {0, 3, 5, 4}, Style::driving, 6, 32},  // cross-fades with mallp21: same key, tempo, length
      {"urb4.mp3", 116, 63, false, {0, 3, 0, 4}, Style::bright, 8, 33},
      {"constr1_3x.mp3", 124, 55, true, {0, 6, 5, 6}, Style::driving, 9, 31},
      {"swr1b.mp3", 96, 52, true, {0, 5, 3, 4}, Style::dark, 10, 30, true},
      {"skies1gr1.mp3", 100, 66, false, {0, 3, 5, 4}, Style::calm, 11, 29},
      {"skies2a.mp3", 108, 64, false, {0, 2, 3, 4}, Style::lounge, 12, 36},
      {"SpcTheme.mp3", 110, 58, true, {0, 5, 6, 4}, Style::dark, 13, 35, true},
      {"spcao.mp3", 118, 61, true, {0, 3, 0, 5}, Style::tension, 14, 33},
      {"story1.mp3", 90, 60, false, {0, 3, 4, 3}, Style::calm, 15, 32},
      {"story2.mp3", 84, 57, true, {0, 5, 3, 4}, Style::calm, 16, 34},
      {"story3.mp3", 100, 62, true, {0, 6, 5, 4}, Style::tension, 17, 29},
      {"story4.mp3", 96, 58, false, {0, 4, 5, 3}, Style::heroic, 18, 30},
      {"story5f.mp3", 100, 60, false, {0, 5, 3, 4}, Style::heroic, 19, 38},
  };
  return list;
}

}  // namespace

std::vector<Generator> musicGenerators() {
  std::vector<Generator> g;
  // The lambdas keep references into the static list, which stays valid after this function
  // returns. A tune is composed only when its generator is called.
  for (const Song& s : songs())
    g.push_back({s.file, [&s](const Options& o) { writeMp3(o.outDir + "/sounds/" + s.file, compose(s), 80, kRate, kDeviceRate); }});
  return g;
}

}  // namespace assetgen
