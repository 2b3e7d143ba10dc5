/*
 * Drives the browser's audio through a small set of C functions, keeping for each channel a clock
 * that runs whether or not its sound is decoded yet. Loading checks the file, starts a decode and
 * returns a sound that holds the path; playing starts a source at once or marks the channel as
 * waiting. poll must be called regularly: it collects finished decodes, starts the waiting
 * channels, drops unheld samples past the budget and hands over what ended in failure. Channel
 * numbers start at 1, the arrays at 0.
 */
#ifdef __EMSCRIPTEN__
#include "engine/audio/web_backend.h"

#include "engine/audio/mp3_stream.h"
#include "engine/audio/sound_check.h"

// engine/audio/web_audio.js
extern "C" {
int skyrun_audio_open(int channels);
void skyrun_audio_close();
double skyrun_audio_now();
void skyrun_audio_decode(const char* path);
// Read here as three answers: above zero is the decoded length, zero means not decoded yet, below
// zero means the decode failed.
double skyrun_audio_seconds(const char* path);
double skyrun_audio_bytes(const char* path);
void skyrun_audio_error(const char* path, char* out, int size);
void skyrun_audio_drop(const char* path);
// start passes a stopAfter of -1 when the source has no set time to stop.
void skyrun_audio_start(int channel, const char* path, double when, double offset, int loop, double stopAfter);
void skyrun_audio_stop(int channel);
void skyrun_audio_volume(int channel, double volume);
void skyrun_audio_hold(int held);
}

namespace engine {

// Owned by the backend and only watched by the sounds, so a sound may outlive the backend.
struct WebAudioBackend::Files {
  DecodedFiles decoded{kUnheldBytes};
};

namespace {

// A loaded sound is its path: the browser holds its samples while a sound holds the path.
class WebSound : public SoundData {
 public:
  WebSound(std::string file, double lengthMs, std::string path, std::weak_ptr<WebAudioBackend::Files> files)
      : SoundData(std::move(file), lengthMs), path_(std::move(path)), files_(std::move(files)) {}
  ~WebSound() override;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::weak_ptr<WebAudioBackend::Files> files_;
};

// Without a slash, npos + 1 wraps to 0 and the whole path is returned; "a/b/hit.wav" gives
// "hit.wav".
std::string fileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::string decodeError(const std::string& path) {
  char why[256] = {};
  skyrun_audio_error(path.c_str(), why, sizeof why);
  return "audio: sound \"" + fileName(path) + "\" cannot be decoded by the browser: " + why;
}

}  // namespace

std::unique_ptr<WebAudioBackend> WebAudioBackend::open(std::string& error) {
  if (!skyrun_audio_open(kAudioChannels)) {
    error = "this browser has no Web Audio";
    return nullptr;
  }
  return std::unique_ptr<WebAudioBackend>(new WebAudioBackend());
}

WebAudioBackend::WebAudioBackend() : files_(std::make_shared<Files>()) {}

WebAudioBackend::~WebAudioBackend() {
  stopAll();
  skyrun_audio_close();
}

std::shared_ptr<SoundData> WebAudioBackend::made(const std::string& path, const std::string& file, double lengthMs) {
  // Must come before hold: hold creates the path's entry, and decode does nothing for a path that
  // has one.
  decode(path);
  files_->decoded.hold(path);
  return std::make_shared<WebSound>(file, lengthMs, path, files_);
}

const WebAudioBackend::Checked& WebAudioBackend::checked(const std::string& path) {
  // Failures are kept too, so a bad file is read again only when its size or time changes.
  return checks_.get(path, [&] {
    Checked c;
    c.ms = checkSoundFile(path, c.error);
    return c;
  });
}

const WebAudioBackend::Probed& WebAudioBackend::probed(const std::string& path) {
  return probes_.get(path, [&] {
    Probed p;
    if (const auto info = probeStream(path, p.error)) p.lengthMs = info->lengthMs();
    return p;
  });
}

void WebAudioBackend::checkAhead(const std::string& path, bool stream) {
  // A stream that fails its probe is not decoded; its reason stays kept for loadStream to return.
  if (stream) {
    // The browser decodes it off the page's thread meanwhile, so the entry only holds it.
    if (probed(path).lengthMs) decode(path);
  } else {
    checked(path);
  }
}

std::shared_ptr<SoundData> WebAudioBackend::load(const std::string& path, const std::string& file, std::string& error) {
  const auto& checked = this->checked(path);
  const auto& ms = checked.ms;
  error = checked.error;
  if (!ms) return nullptr;
  // A file can pass the check and still have no length, which would leave nothing to play.
  if (*ms <= 0) {
    error = "no sound in it";
    return nullptr;
  }
  return made(path, file, *ms);
}

std::shared_ptr<SoundData> WebAudioBackend::loadStream(const std::string& path, const std::string& file,
                                                       std::string& error) {
  const auto& probed = this->probed(path);
  error = probed.error;
  if (!probed.lengthMs) return nullptr;
  return made(path, file, *probed.lengthMs);
}

void WebAudioBackend::loadAhead(const std::string& path) { decode(path); }

void WebAudioBackend::decode(const std::string& path) {
  if (files_->decoded.known(path)) return;
  // Entered with no bytes before the decode has begun, so a second request meanwhile is ignored.
  // poll puts in the real size, and until then the entry weighs nothing in the budget.
  files_->decoded.decoded(path, 0);
  skyrun_audio_decode(path.c_str());
  decoding_.push_back(path);
}

bool WebAudioBackend::start(int channel) {
  WebChannel& c = channels_[channel - 1];
  // True means there is nothing to wait for, which also covers an idle or paused channel, a failed
  // decode and a play that is already over. A paused channel is started by resume.
  if (c.idle() || c.paused) return true;
  const double seconds = skyrun_audio_seconds(c.path.c_str());
  if (seconds == 0) return false;
  if (seconds < 0) {
    ended_.push_back({channel, decodeError(c.path)});
    c.stop();
    return true;
  }
  // The clock has run since play. If play came at 10.0 s and the decode is ready at 10.4 s, the
  // source starts 0.4 s into the sound.
  const double now = skyrun_audio_now();
  const auto from = sourceFrom(c.position(now), seconds, c.loops);
  if (!from) {
    // The decode took longer than the whole counted play, so nothing is left to sound.
    c.stop();
    return true;
  }
  skyrun_audio_start(channel, c.path.c_str(), now, from->offset, from->loop ? 1 : 0, from->stopAfter.value_or(-1));
  return true;
}

void WebAudioBackend::play(int channel, const SoundData& sound, Loops loops) {
  auto* web = dynamic_cast<const WebSound*>(&sound);
  skyrun_audio_stop(channel);
  // A failure not yet polled belongs to the sound played here before, and must not be taken for
  // the new one's.
  std::erase_if(ended_, [channel](const Ended& e) { return e.channel == channel; });
  WebChannel& c = channels_[channel - 1];
  if (!web) {
    c.stop();
    return;
  }
  // A sound dropped from the browser's keeping since its load is decoded again.
  decode(web->path());
  // The clock starts here even if the samples are not ready, which keeps the play in step with
  // others begun at the same time.
  c.play(web->path(), loops, skyrun_audio_now());
  waiting_[channel - 1] = !start(channel);
}

void WebAudioBackend::pause(int channel) {
  // The source is stopped for good; resume starts a new one at the place the clock kept.
  skyrun_audio_stop(channel);
  channels_[channel - 1].pause(skyrun_audio_now());
}

void WebAudioBackend::resume(int channel) {
  WebChannel& c = channels_[channel - 1];
  if (c.idle() || !c.paused) return;
  c.resume(skyrun_audio_now());
  waiting_[channel - 1] = !start(channel);
}

void WebAudioBackend::stop(int channel) {
  skyrun_audio_stop(channel);
  channels_[channel - 1].stop();
  // Otherwise poll would go on treating the channel as waiting for a decode.
  waiting_[channel - 1] = false;
}

void WebAudioBackend::stopAll() {
  for (int ch = 1; ch <= kAudioChannels; ++ch) stop(ch);
}

void WebAudioBackend::setVolume(int channel, double volume) { skyrun_audio_volume(channel, volume); }

void WebAudioBackend::hold(bool held) { skyrun_audio_hold(held ? 1 : 0); }

std::vector<AudioBackend::Ended> WebAudioBackend::poll() {
  std::erase_if(decoding_, [this](const std::string& path) {
    const double seconds = skyrun_audio_seconds(path.c_str());
    // Still decoding, so the path stays in the list for the next poll.
    if (seconds == 0) return false;
    if (seconds > 0) {
      // The samples count towards the budget from here on.
      files_->decoded.decoded(path, static_cast<std::size_t>(skyrun_audio_bytes(path.c_str())));
      return true;
    }
    bool told = false;
    // A channel waiting for this path reports the failure itself through start below, with its own
    // number, so it is not reported twice.
    for (int ch = 1; ch <= kAudioChannels; ++ch)
      told |= waiting_[ch - 1] && channels_[ch - 1].path == path;
    // Nothing waits for it: said once, as a failed load would be.
    if (!told) ended_.push_back({0, decodeError(path)});
    return true;
  });
  for (int ch = 1; ch <= kAudioChannels; ++ch)
    if (waiting_[ch - 1]) waiting_[ch - 1] = !start(ch);
  // overBudget has already forgotten these paths, so a later load or play decodes them again.
  for (const auto& path : files_->decoded.overBudget()) skyrun_audio_drop(path.c_str());
  std::vector<Ended> out;
  // Leaves ended_ empty, so each entry is handed over once.
  out.swap(ended_);
  return out;
}

WebSound::~WebSound() {
  // If the backend has gone, its records went with it and there is nothing to release.
  if (auto files = files_.lock()) files->decoded.release(path_);
}

}  // namespace engine
#endif
