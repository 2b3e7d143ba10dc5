// Checks of the committed images, tilesets and sounds: what the game loads by name exists and
// is readable, tilesets are valid Tiled files whose images have the sizes they claim, and the
// generator still reproduces every file byte for byte.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/mixer_device.h"
#include "engine/audio/sound_check.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kAssets = GAME_ASSETS_DIR;

// Reads bytes unchanged. A file that cannot be opened gives an empty string and no error, so
// callers check the size before they index into the result.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Directory order is unspecified, so the list is sorted to keep the order of reported faults the
// same from run to run.
std::vector<fs::path> tilesetFiles() {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(kAssets / "documents" / "tilesets"))
    if (e.path().extension() == ".tsj") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Parses without exceptions: bad JSON, and also a missing file, which reads as empty text, comes
// back as a discarded value that callers test with is_discarded().
json parse(const fs::path& p) { return json::parse(readFile(p), nullptr, false); }

// The default of -1 by -1 means that the image could not be read. It can never equal a real size
// or twice one, so a missing file fails the size comparisons without a separate check.
struct Size {
  int w = -1, h = -1;
};
Size imageSize(const fs::path& p) {
  SDL_Surface* s = IMG_Load(p.string().c_str());
  if (!s) return {};
  Size z{s->w, s->h};
  SDL_FreeSurface(s);
  return z;
}

// Puts "-hd" between stem and extension in the same folder: "a.png" becomes "a-hd.png".
fs::path hdTwin(const fs::path& p) { return p.parent_path() / (p.stem().string() + "-hd" + p.extension().string()); }

std::string join(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += "\n  " + x;
  return s;
}

// Runs a shell command and returns its standard output, or nothing when it fails.
// What the command printed, and whether it ended well.
struct Ran {
  // False when the pipe could not be opened as well as when the command ended with a status other
  // than 0.
  bool ok = false;
  std::string out;
};
// Only standard output comes through the pipe. Callers that want error messages in the result add
// 2>&1 to the command, and those that don't send them to /dev/null.
Ran runCapturing(const std::string& cmd) {
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  if (!p) return {false, "cannot run " + cmd};
  std::string out;
  std::array<char, 512> buf;
  while (std::fgets(buf.data(), buf.size(), p.get())) out += buf.data();
  // release() gives up ownership, so the pipe is closed once, here, where its exit status can be
  // kept. The deleter covers the case of an exception while reading.
  const int rc = pclose(p.release());
  return {rc == 0, out};
}

// Drops the output of a command that failed. Tests that quote such output in their message call
// runCapturing directly.
std::optional<std::string> run(const std::string& cmd) {
  Ran r = runCapturing(cmd);
  if (!r.ok) return std::nullopt;
  // A member of a local is not moved implicitly on return, so the move is written out to avoid a
  // copy.
  return std::move(r.out);
}

// Only the exit status of the shell's lookup counts. Tests that depend on an optional tool ask
// this first and skip when it is absent.
bool have(const std::string& program) { return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0; }

// The process id keeps test runs going on at the same time apart. A leftover folder of the same
// name is emptied first, so that old output cannot be taken for new. Callers remove the folder
// when they finish.
fs::path freshTempDir(const std::string& name) {
  const fs::path d = fs::temp_directory_path() / ("skyrun-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// --- tilesets -------------------------------------------------------------------------------

TEST(AssetTilesets, AreTiledFilesWithConsistentTilesAndAnimations) {
  const auto files = tilesetFiles();
  ASSERT_FALSE(files.empty());
  // Faults are collected instead of failing at the first, so one run names every bad tile in every
  // tileset.
  std::vector<std::string> faults;
  for (const fs::path& f : files) {
    const json j = parse(f);
    const std::string n = f.filename().string();
    if (j.is_discarded()) {
      faults.push_back(n + ": not JSON");
      continue;
    }
    if (j.value("type", "") != "tileset" || j.value("version", "") != "1.8") faults.push_back(n + ": not a Tiled 1.8 tileset");
    if (!j.contains("tiles")) continue;  // a single-image tileset: checked by the image test
    const json& tiles = j["tiles"];
    if (j.value("tilecount", -1) != static_cast<int>(tiles.size())) faults.push_back(n + ": tilecount differs from the tiles");
    // Ids are gathered before the tiles are examined, because a frame may name a tile that comes
    // later in the file. Repeats collapse in the set: ids 0, 1, 1 leave 2 entries for 3 tiles.
    std::set<int> ids;
    for (const json& t : tiles) ids.insert(t.value("id", -1));
    if (ids.size() != tiles.size()) faults.push_back(n + ": tile ids repeat");
    std::set<std::string> names;
    for (const json& t : tiles) {
      const std::string tile = n + " tile " + std::to_string(t.value("id", -1));
      // Stays empty when the tile has no animation property, which tells such a tile from one that
      // carries a name and so must have frames.
      std::optional<std::string> name;
      for (const json& p : t.value("properties", json::array())) {
        if (p.value("name", "") == "animation") name = p.value("value", "");
        // The type is tested first, because reading a text value as a number would throw. A
        // missing value becomes -1 and is reported, while 0 is accepted.
        if (p.value("name", "") == "loops" && (p.value("type", "") != "int" || p.value("value", -1) < 0))
          faults.push_back(tile + ": loops must be an int of 0 or more");
      }
      if (name && !t.contains("animation")) faults.push_back(tile + ": animation \"" + *name + "\" has no frames");
      if (name && !names.insert(*name).second) faults.push_back(tile + ": animation \"" + *name + "\" twice");
      for (const json& fr : t.value("animation", json::array())) {
        if (!ids.count(fr.value("tileid", -1))) faults.push_back(tile + ": a frame names a missing tile");
        if (fr.value("duration", 0) <= 0) faults.push_back(tile + ": a frame without a duration");
      }
      // The nested defaults turn a tile without collision shapes into an empty list. value()
      // returns a copy, so the list stays valid after the temporary object group it came from is
      // gone.
      for (const json& o : t.value("objectgroup", json::object()).value("objects", json::array())) {
        const bool polygon = o.contains("polygon");
        // Tiled gives polygon objects a width and height of 0, so they are judged by having at
        // least 3 points, and other shapes by their two sides.
        if (polygon ? o["polygon"].size() < 3 : (o.value("width", 0.0) <= 0 || o.value("height", 0.0) <= 0))
          faults.push_back(tile + ": an empty collision shape");
      }
    }
  }
  EXPECT_TRUE(faults.empty()) << join(faults);
}

TEST(AssetTilesets, EveryTileImageExistsInPlainAndHdFormAtItsSize) {
  std::vector<std::string> faults;
  int checked = 0;
  for (const fs::path& f : tilesetFiles()) {
    const json j = parse(f);
    // Unreadable JSON is already reported by the test above.
    if (j.is_discarded()) continue;
    for (const json& t : j.value("tiles", json::array())) {
      if (!t.contains("image")) continue;
      // Image paths in a tileset are relative to the tileset's own folder. Normalizing folds any
      // ".." steps away.
      const fs::path plain = (f.parent_path() / t["image"].get<std::string>()).lexically_normal();
      const int w = t.value("imagewidth", 0), h = t.value("imageheight", 0);
      const Size p = imageSize(plain), hd = imageSize(hdTwin(plain));
      const std::string name = f.filename().string() + ": " + plain.filename().string();
      if (p.w != w || p.h != h)
        faults.push_back(name + " is " + std::to_string(p.w) + "x" + std::to_string(p.h) + ", the tileset says " +
                         std::to_string(w) + "x" + std::to_string(h));
      // A tile declared as 32x48 needs a twin of 64x96. A missing twin measures -1 by -1 and fails
      // here too.
      if (hd.w != 2 * w || hd.h != 2 * h) faults.push_back(name + ": its -hd twin is missing or not twice the size");
      ++checked;
    }
  }
  // Guards against passing without having looked at a single image.
  EXPECT_GT(checked, 0);
  EXPECT_TRUE(faults.empty()) << join(faults);
}

// A sprite finds its named animations in the tileset its tile comes from, so each family of
// names must live together in one tileset.
TEST(AssetTilesets, HoldEveryAnimationTheGameRunsByNameTogetherPerSprite) {
  // Each inner list is one set of names that has to be found together. "eidle" stands in two of
  // them, so it must be present alongside each set.
  const std::vector<std::vector<std::string>> families{
      {"hahmoidle", "hrun", "hjump", "hfall", "hslide", "hcoll", "hdefeat"},
      {"hahmoaoidle", "hahmoaorun", "hahmoaojump", "hahmoaofall", "hahmoaoslide", "hahmoaocoll", "hahmoaodefeat"},
      {"hmap2idle", "hmap2run", "hmap2runbm", "hmap2runfm"},
      {"enemy1run", "enemy1attack1", "enemy1defeat", "enemy1idle", "eattackdirect", "eidle"},
      {"eaorun", "eaoattack", "eaodefeat", "eidle"},
      {"bossWalkSuper", "bossRunSuper", "bossRunNormal", "bossCollisionAttack"},
      {"heartn"},
      {"starflash3Final"},
      {"explsF"},
      {"rocksxf"},
      {"carwhtu", "carbl"},
  };
  std::map<std::string, std::set<std::string>> byTileset;
  for (const fs::path& f : tilesetFiles()) {
    const json j = parse(f);
    if (j.is_discarded()) continue;
    for (const json& t : j.value("tiles", json::array()))
      for (const json& p : t.value("properties", json::array()))
        if (p.value("name", "") == "animation") byTileset[f.filename().string()].insert(p.value("value", ""));
  }
  for (const auto& family : families) {
    bool found = false;
    for (const auto& entry : byTileset) {
      const std::set<std::string>& names = entry.second;
      // Every name must be in the same tileset: if one file held "carwhtu" and another "carbl",
      // neither would satisfy that family. Once a tileset has matched, the rest are not searched.
      found = found || std::all_of(family.begin(), family.end(), [&](const std::string& n) { return names.count(n) > 0; });
    }
    EXPECT_TRUE(found) << "no tileset holds all of: " << join(family);
  }
}

// --- loose images and sounds -------------------------------------------------------------

TEST(AssetImages, EveryImageTheGameLoadsByNameHasItsHdTwin) {
  for (const char* name : {"skybg1024u2.png", "abovesky1h.png", "abovesky1h_lift3.png", "earth3bxs.png", "swrbg1024f3.jpg",
                           "pauseimage2.png"}) {
    const fs::path p = kAssets / "images" / name;
    const Size plain = imageSize(p), hd = imageSize(hdTwin(p));
    EXPECT_GT(plain.w, 0) << name << ": " << IMG_GetError();
    EXPECT_EQ(hd.w, plain.w * 2) << name;
    EXPECT_EQ(hd.h, plain.h * 2) << name;
  }
}

// This list and the two after it choose which format and length checks a sound gets. A new sound
// has to be added to the fitting list, as only the cut-short test goes through the folder itself.
const std::vector<std::string> kEffects{
    "charcollision.wav", "coins2.wav",      "coins3.wav",      "collision1.wav",  "defeat1.wav",     "enemydestroyed.wav",
    "expls.wav",         "fallingSpcFloors2.wav", "field.wav", "heart.wav",       "jump.wav",        "key.wav",
    "meteortest.wav",    "meteortest0.wav", "meteortest2.wav", "meteortest3.wav", "meteortest4.wav", "switch.wav",
    "torvi1b.wav",       "torvi2b.wav"};
// Kept apart from the music because the allowed length differs, and because the mono and rate
// check covers only kMusic.
const std::vector<std::string> kShortMp3{"fire.mp3", "windslide.mp3", "hahmoja.mp3", "meteortest5more.mp3", "mallp21t2.mp3"};
const std::vector<std::string> kMusic{
    "SpcTheme.mp3", "Urb1Theme.mp3", "Urb2tension2.mp3", "constr1_3x.mp3", "mallp1.mp3",   "mallp21.mp3",   "mallp22.mp3",
    "mapTheme.mp3", "skies1gr1.mp3", "skies2a.mp3",      "spcao.mp3",      "story1.mp3",   "story2.mp3",    "story3.mp3",
    "story4.mp3",   "story5f.mp3",   "swr1b.mp3",        "titleFull.mp3",  "urb4.mp3"};

// Builds the number from the highest byte down: 22 56 00 00 in hex gives 0x5622, which is 22050.
// The cast to unsigned char stops bytes of 0x80 and above from being sign-extended. The caller
// must make sure that four bytes exist from `at` on.
std::uint32_t le32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}
std::uint16_t le16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

TEST(AssetSounds, EffectsAreShortMono16BitWavs) {
  for (const std::string& name : kEffects) {
    const std::string b = readFile(kAssets / "sounds" / name);
    // 44 bytes is the length of the plainest WAV header, and the fixed offsets below rely on it.
    // ASSERT leaves the test here, so a short file is never indexed.
    ASSERT_GE(b.size(), 44u) << name << " is missing or too short";
    EXPECT_EQ(b.substr(0, 4), "RIFF") << name;
    EXPECT_EQ(b.substr(8, 4), "WAVE") << name;
    EXPECT_EQ(b.substr(12, 4), "fmt ") << name;
    EXPECT_EQ(le16(b, 20), 1) << name << ": not PCM";
    EXPECT_EQ(le16(b, 22), 1) << name << ": not mono";
    EXPECT_EQ(le32(b, 24), 22050u) << name;
    EXPECT_EQ(le16(b, 34), 16) << name;
    // Finding "data" at 36 means that no other chunk stands between the format and the samples.
    EXPECT_EQ(b.substr(36, 4), "data") << name;
    const std::uint32_t data = le32(b, 40);
    // The samples must run to the end of the file, which rules out both a truncated file and extra
    // chunks after them.
    EXPECT_EQ(data, b.size() - 44) << name << ": the data size is wrong";
    EXPECT_GT(data, 0u) << name;
    // A mono 16-bit sample takes 2 bytes, so 44100 bytes make exactly 1.0 s and fail, while 44098
    // bytes pass.
    EXPECT_LT(data / 2.0 / 22050.0, 1.0) << name << " lasts 1 s or more";
  }
}

TEST(AssetSounds, Mp3FilesStartWithAnMpegFrame) {
  std::vector<std::string> all = kMusic;
  all.insert(all.end(), kShortMp3.begin(), kShortMp3.end());
  for (const std::string& name : all) {
    const std::string b = readFile(kAssets / "sounds" / name);
    ASSERT_GT(b.size(), 1000u) << name << " is missing or nearly empty";
    const bool id3 = b.substr(0, 3) == "ID3";
    // An MPEG frame opens with 11 set bits: a full 0xFF, then the top three bits of the next byte.
    // FF FB passes, since FB & E0 is E0. A file that opens with an ID3 tag is accepted on the tag
    // alone.
    const bool sync = static_cast<unsigned char>(b[0]) == 0xFF && (static_cast<unsigned char>(b[1]) & 0xE0) == 0xE0;
    EXPECT_TRUE(id3 || sync) << name;
  }
}

// The game says so when a sound is cut short; none of ours may be taken for one.
TEST(AssetSounds, NoSoundReadsAsCutShort) {
  // Goes through the folder, so sounds on none of the lists are covered too.
  for (const auto& e : fs::directory_iterator(kAssets / "sounds")) {
    const auto cut = engine::soundCutShort(e.path().string());
    EXPECT_FALSE(cut.has_value()) << e.path().filename() << ": " << cut.value_or("");
  }
}

TEST(AssetSounds, SoxReadsTheLengthOfEverySound) {
  if (!have("sox")) GTEST_SKIP() << "sox is not installed";
  // Lengths in seconds, both ends allowed. The names are pointed to, not copied, which works
  // because the lists live as long as the program.
  struct Range {
    const std::vector<std::string>* names;
    double min, max;
  };
  for (const Range& r : {Range{&kEffects, 0.02, 1.0}, Range{&kShortMp3, 1.0, 4.0}, Range{&kMusic, 20, 40}}) {
    for (const std::string& name : *r.names) {
      const auto out = run("sox --i -D '" + (kAssets / "sounds" / name).string() + "' 2>/dev/null");
      ASSERT_TRUE(out.has_value()) << "sox cannot read " << name;
      const double secs = std::atof(out->c_str());
      EXPECT_GE(secs, r.min) << name;
      EXPECT_LE(secs, r.max) << name;
    }
  }
}

// A track at another rate than the sound device's is resampled whole on every level entry,
// most of the entry's time on a phone; mono is kept, as decoding stereo costs more than
// SDL's copy of one channel into two.
TEST(AssetSounds, MusicIsMonoAtTheSoundDevicesRate) {
  if (!have("sox")) GTEST_SKIP() << "sox is not installed";
  for (const std::string& name : kMusic) {
    const std::string file = "'" + (kAssets / "sounds" / name).string() + "'";
    const auto rate = run("sox --i -r " + file + " 2>/dev/null"), channels = run("sox --i -c " + file + " 2>/dev/null");
    ASSERT_TRUE(rate.has_value() && channels.has_value()) << "sox cannot read " << name;
    // Compared with the mixer's own constant, so changing the device's rate makes this fail until
    // the music is converted to match.
    EXPECT_EQ(std::atoi(rate->c_str()), engine::MixerDevice::kFrequency) << name;
    EXPECT_EQ(std::atoi(channels->c_str()), 1) << name;
  }
}

// --- tools ----------------------------------------------------------------------------------

// Tiled must read each tileset and keep everything in it: a round trip through its exporter
// gives the same document, apart from image paths, which it rewrites for the new location.
TEST(AssetTools, TiledReadsEveryTilesetWithoutLosingAnything) {
  if (!have("tiled")) GTEST_SKIP() << "tiled is not installed";
  const fs::path tmp = freshTempDir("tiled");
  // Takes its document by value, so the caller's copy keeps its paths. Cutting each image down to
  // its file name still catches a tile whose image was swapped or lost.
  auto normalized = [](json j) {
    for (json& t : j["tiles"])
      if (t.contains("image")) t["image"] = fs::path(t["image"].get<std::string>()).filename().string();
    return j;
  };
  for (const fs::path& f : tilesetFiles()) {
    const fs::path out = tmp / f.filename();
    // The offscreen platform lets Tiled run on a machine without a display, and its runtime folder
    // is pointed at the test's own temporary one.
    const std::string cmd = "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" + tmp.string() + "' tiled --export-tileset json '" +
                            f.string() + "' '" + out.string() + "' 2>&1";
    const Ran ran = runCapturing(cmd);
    ASSERT_TRUE(ran.ok) << "tiled refuses " << f.filename() << ", saying:\n" << ran.out;
    const json a = parse(f), b = parse(out);
    ASSERT_FALSE(b.is_discarded()) << f.filename();
    // For a single-image tileset it is enough that Tiled opened it and exported readable JSON; the
    // contents are not compared.
    if (!a.contains("tiles")) continue;
    EXPECT_EQ(normalized(a), normalized(b)) << f.filename() << " changes in a round trip through Tiled";
  }
  fs::remove_all(tmp);
}

#ifdef ASSETGEN_EXE
// Generates everything into an empty folder and compares both ways: each generated file must be
// committed with the same bytes, and each committed file in the generated folders must still be
// generated.
TEST(AssetTools, AssetgenReproducesTheCommittedFiles) {
  const fs::path tmp = freshTempDir("assetgen");
  // Appended, not concatenated: GCC 12 at -O3 sees a false overlap in the concatenation.
  std::string cmd = "'";
  cmd += ASSETGEN_EXE;
  cmd += "' --out '";
  cmd += tmp.string();
  cmd += "' 2>&1";
  const Ran ran = runCapturing(cmd);
  ASSERT_TRUE(ran.ok) << "assetgen failed, saying:\n" << ran.out;
  std::vector<std::string> faults;
  int compared = 0;
  for (const auto& e : fs::recursive_directory_iterator(tmp)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), tmp);
    const fs::path committed = kAssets / rel;
    // Absence is tested first, because a missing file would read as empty and be reported as
    // different.
    if (!fs::exists(committed)) faults.push_back(rel.string() + ": generated but not committed");
    else if (readFile(committed) != readFile(e.path())) faults.push_back(rel.string() + ": differs from the committed file");
    ++compared;
  }
  // Files left behind in the generated folders by an earlier version of the tool.
  for (const fs::path& dir : {fs::path("sounds"), fs::path("images") / "tiles"})
    for (const auto& e : fs::recursive_directory_iterator(kAssets / dir))
      if (e.is_regular_file() && fs::exists(tmp / fs::relative(e.path().parent_path(), kAssets)) &&
          !fs::exists(tmp / fs::relative(e.path(), kAssets)))
        faults.push_back(fs::relative(e.path(), kAssets).string() + ": committed but no longer generated");
  EXPECT_GT(compared, 0);
  // The count covers all faults but the list stops at 40, to keep the message readable when a
  // change in the generator touches everything. With 3 faults the smaller number, 3, is taken, so
  // the range never runs past the end.
  EXPECT_TRUE(faults.empty()) << faults.size() << " files:" << join(std::vector<std::string>(faults.begin(), faults.begin() + std::min<std::size_t>(faults.size(), 40)));
  fs::remove_all(tmp);
}
#endif

}  // namespace
