#pragma once
// A level 7 scene on a small document made here: flat ground, one one-way platform,
// the heart and three coins, twelve enemies and five balls standing apart, the fall-out
// zone, the goal, a slide trigger and the 24-sprite button sheet. Tests put the player
// where they want it and let physics deliver the contacts. The challenge twin's document
// is the same course with the MORE sprites of key gates on the ground.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/recording_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "levels/dt2/dt2_level.h"
#include "levels/dt2/dt2chall_level.h"
#include "runtime/level_scene.h"
#include "runtime/sprite_tag.h"
#include "tests/support/game_assets.h"

namespace level_testing {

using json = nlohmann::json;

inline const std::vector<std::string> kPlayerAnimations = {"hfall", "hrun", "hahmoidle", "hjump", "hslide", "hcoll", "hdefeat"};
inline const std::vector<std::string> kEnemyAnimations = {"enemy1run", "enemy1attack1", "enemy1defeat", "enemy1idle"};

// Where things stand in the fixture course (centres, content units).
constexpr double kGroundTop = 300;
constexpr double kPlatformX = 400, kPlatformY = 200;  // one-way, 200 wide, 16 thick
constexpr double kHeartX = 1200, kCoinX[3] = {1400, 1550, 1700}, kPickupY = 250;
constexpr double kSlideX = 3000;
constexpr double kGoalX = 4500;
constexpr double kOutY = 1500;
// The challenge document's MORE sprites: 1 a gate body as high as no jump reaches, 2 and 3
// its pictures, 4 its key; for richer gates 5 and 6 two more keys, 7 a second gate body and
// 8 a picture hidden at load.
constexpr double kGateX = 2000, kGate2X = 2300;
constexpr double kKeyX[3] = {900, 2600, 2800}, kKeyY = 260;
inline double enemyX(int k) { return 5000 + 300.0 * k; }
inline double ballX(int k) { return 9000 + 300.0 * k; }
constexpr double kEnemyY = kGroundTop - 50;

class DocumentWriter {
 public:
  int nextId = 1;
  json layer(const std::string& name) { return {{"type", "objectgroup"}, {"name", name}, {"id", nextId++}, {"objects", json::array()}, {"visible", true}, {"opacity", 1}}; }
  json rect(const std::string& tag, double cx, double cy, double w, double h, json props = json::array()) {
    return {{"id", nextId++}, {"name", ""}, {"type", tag}, {"x", cx - w / 2}, {"y", cy - h / 2}, {"width", w}, {"height", h},
            {"rotation", 0}, {"visible", true}, {"properties", props}};
  }
  json tile(const std::string& tag, int gid, double cx, double cy, double w, double h, json props = json::array()) {
    return {{"id", nextId++}, {"name", ""}, {"type", tag}, {"gid", gid}, {"x", cx - w / 2}, {"y", cy + h / 2}, {"width", w},
            {"height", h}, {"rotation", 0}, {"visible", true}, {"properties", props}};
  }
  static json prop(const std::string& n, const std::string& type, json v) { return {{"name", n}, {"type", type}, {"value", v}}; }
  static json staticBody(bool sensor = false) {
    json p = json::array({prop("bodyType", "string", "static")});
    if (sensor) p.push_back(prop("isSensor", "bool", true));
    return p;
  }
};

// Writes the fixture's documents, tileset and sounds into a fresh folder.
inline std::filesystem::path writeFixture(const std::filesystem::path& root, std::size_t buttons = 24, int enemies = 12) {
  namespace fs = std::filesystem;
  fs::remove_all(root);
  fs::create_directories(root / "documents" / "tilesets");
  fs::create_directories(root / "sounds");
  // Tileset: one tile per named animation, each two frames of itself.
  json tiles = json::array();
  std::vector<std::string> names = kPlayerAnimations;
  names.insert(names.end(), kEnemyAnimations.begin(), kEnemyAnimations.end());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool enemy = i >= kPlayerAnimations.size();
    tiles.push_back({{"id", i}, {"image", "../../images/none.png"}, {"imagewidth", 31}, {"imageheight", enemy ? 100 : 90},
                     {"properties", json::array({DocumentWriter::prop("animation", "string", names[i])})},
                     {"animation", json::array({{{"tileid", i}, {"duration", 100}}, {{"tileid", i}, {"duration", 100}}})}});
  }
  json ts = {{"name", "actors"}, {"type", "tileset"}, {"tilewidth", 31}, {"tileheight", 100}, {"tilecount", names.size()},
             {"columns", 0}, {"margin", 0}, {"spacing", 0}, {"tiles", tiles}};
  std::ofstream(root / "documents" / "tilesets" / "actors.tsj") << ts.dump(1);

  DocumentWriter w;
  json main = w.layer("course");
  auto& o = main["objects"];
  for (int i = 1; i <= 15; ++i) o.push_back(w.rect("SPAWN", -3000 - 40.0 * i, -3000, 10, 10));
  for (int i = 1; i <= 4; ++i) o.push_back(w.rect("CHALLENGE", -3000 - 40.0 * i, -3100, 10, 10));
  for (int i = 1; i <= 4; ++i) o.push_back(w.rect("HIGH", -3000 - 40.0 * i, -3200, 10, 10));
  for (int i = 1; i <= 2; ++i) o.push_back(w.rect("LS2REMOVE", -3000 - 40.0 * i, -3300, 10, 10));
  o.push_back(w.rect("BGG2", -3000, -3400, 10, 10));
  o.push_back(w.rect("JUMPLTF", kPlatformX, kPlatformY, 200, 16, DocumentWriter::staticBody()));
  o.push_back(w.rect("SOLID", 5000, kGroundTop + 20, 12000, 40));  // its body comes from the build
  o.push_back(w.rect("MORE2", 5000, kOutY, 14000, 100, DocumentWriter::staticBody(true)));
  o.push_back(w.rect("MORE2", kGoalX, kGroundTop - 50, 40, 100, DocumentWriter::staticBody(true)));
  o.push_back(w.rect("SLIDET", kSlideX, kGroundTop - 40, 20, 80, DocumentWriter::staticBody(true)));
  for (std::size_t i = 1; i <= buttons; ++i) o.push_back(w.rect("BUTTON", 20.0 * static_cast<double>(i), 20, 50, 50));
  o.push_back(w.rect("COLLECT", kHeartX, kPickupY, 30, 30, DocumentWriter::staticBody(true)));
  for (double x : kCoinX) o.push_back(w.rect("COLLECT", x, kPickupY, 30, 30, DocumentWriter::staticBody(true)));
  for (int k = 1; k <= 5; ++k) o.push_back(w.rect("ABALL", ballX(k), 0, 30, 30, DocumentWriter::staticBody(true)));
  const int enemyGid = 1 + static_cast<int>(kPlayerAnimations.size());  // "enemy1run"
  for (int k = 1; k <= enemies; ++k) o.push_back(w.tile("ENEMY", enemyGid, enemyX(k), kEnemyY, 31, 100));
  o.push_back(w.tile("MAINCHAR", 1, -183, 184, 31, 90));
  o.push_back(w.rect("FG", -3000, -3500, 10, 10));
  o.push_back(w.rect("EFFECT", -3000, -3600, 10, 10));
  json par = w.layer("Parallax_1");
  par["parallaxx"] = 0.5;
  par["parallaxy"] = 0.5;
  par["objects"].push_back(w.rect("CAR", 100, 100, 10, 10));
  json map = {{"type", "map"}, {"orientation", "orthogonal"}, {"renderorder", "right-down"}, {"width", 10}, {"height", 10},
              {"tilewidth", 1}, {"tileheight", 1}, {"infinite", false}, {"version", "1.10"}, {"tiledversion", "1.10.2"},
              {"nextobjectid", w.nextId}, {"nextlayerid", 3},
              {"tilesets", json::array({{{"firstgid", 1}, {"source", "tilesets/actors.tsj"}}})},
              {"layers", json::array({main, par})}};
  std::ofstream(root / "documents" / "dt2.tmj") << map.dump(1);

  auto& more = map["layers"][0]["objects"];
  const json none = json::array();
  more.push_back(w.rect("MORE", kGateX, kGroundTop - 150, 28, 300, DocumentWriter::staticBody()));
  more.push_back(w.rect("MORE", kGateX, kGroundTop - 64, 28, 128, none));
  more.push_back(w.rect("MORE", kGateX, kGroundTop - 192, 28, 128, none));
  for (double x : kKeyX) more.push_back(w.rect("MORE", x, kKeyY, 26, 26, DocumentWriter::staticBody(true)));
  more.push_back(w.rect("MORE", kGate2X, kGroundTop - 150, 28, 300, DocumentWriter::staticBody()));
  json late = w.rect("MORE", kGate2X, kGroundTop - 150, 28, 128, none);
  late["visible"] = false;
  more.push_back(late);
  map["nextobjectid"] = w.nextId;
  std::ofstream(root / "documents" / "dt2challenge.tmj") << map.dump(1);

  const fs::path sounds = fs::path(TEST_FIXTURES_DIR) / "sounds";
  for (const char* f : {"key.wav", "jump.wav", "heart.wav", "coins2.wav", "field.wav", "coins3.wav", "enemydestroyed.wav", "collision1.wav",
                        "defeat1.wav", "charcollision.wav"})
    fs::copy_file(sounds / "tone.wav", root / "sounds" / f);
  fs::copy_file(sounds / "music.mp3", root / "sounds" / "mallp1.mp3");
  return root;
}

// Decor animations of a second tileset that editDocument adds: tile kDecorGid + i plays
// kDecorAnimations[i], two frames of 100 ms.
inline const std::vector<std::string> kDecorAnimations = {"starflash3Final", "eattackdirect", "enemy1idle"};
constexpr int kDecorGid = 100;

// Adds objects to one of the fixture's documents, once writeFixture has made it.
inline void editDocument(const std::filesystem::path& root, const std::function<void(json& objects, DocumentWriter& w)>& add,
                         const std::string& document = "dt2") {
  json tiles = json::array();
  for (std::size_t i = 0; i < kDecorAnimations.size(); ++i)
    tiles.push_back({{"id", i}, {"image", "../../images/none.png"}, {"imagewidth", 20}, {"imageheight", 20},
                     {"properties", json::array({DocumentWriter::prop("animation", "string", kDecorAnimations[i])})},
                     {"animation", json::array({{{"tileid", i}, {"duration", 100}}, {{"tileid", i}, {"duration", 100}}})}});
  json ts = {{"name", "decor"}, {"type", "tileset"}, {"tilewidth", 20}, {"tileheight", 20}, {"tilecount", tiles.size()},
             {"columns", 0}, {"margin", 0}, {"spacing", 0}, {"tiles", tiles}};
  std::ofstream(root / "documents" / "tilesets" / "decor.tsj") << ts.dump(1);
  const auto file = root / "documents" / (document + ".tmj");
  json doc = json::parse(std::ifstream(file));
  auto& sets = doc["tilesets"];
  if (sets.size() < 2) sets.push_back({{"firstgid", kDecorGid}, {"source", "tilesets/decor.tsj"}});
  DocumentWriter w;
  w.nextId = doc["nextobjectid"];
  add(doc["layers"][0]["objects"], w);
  doc["nextobjectid"] = w.nextId;
  std::ofstream(file) << doc.dump(1);
}

// A 20 by 20 tile sprite on the document path of that name (10 s), started at load or not.
inline json onPath(DocumentWriter& w, const std::string& tag, int gid, double x, double y, const std::string& path, bool start,
                   json props = json::array()) {
  for (json p : {DocumentWriter::prop("path", "string", path), DocumentWriter::prop("pathStart", "bool", start),
                 DocumentWriter::prop("pathTime", "float", 10)})
    props.push_back(p);
  return w.tile(tag, gid, x, y, 20, 20, props);
}

// A straight path of the document, from (x, y) to (x + length, y).
inline json straightPath(DocumentWriter& w, const std::string& name, double x, double y, double length) {
  json path = w.rect("", x, y, 0, 0);
  path["name"] = name;
  path["polyline"] = json::array({{{"x", 0}, {"y", 0}}, {{"x", length}, {"y", 0}}});
  return path;
}

// dt2's configuration with a test's changes.
inline std::shared_ptr<game::LevelConfig> dt2With(const std::function<void(game::LevelConfig&)>& change) {
  auto c = std::make_shared<game::LevelConfig>(*levels::dt2Config());
  change(*c);
  return c;
}

// An engine with the fixture loaded as "dt2", the level registered and stand-in transit
// scenes, entered the way the map enters it.
class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogSink([this](const std::string& line) { console.push_back(line); });
    root = std::filesystem::path(TEST_BINARY_DIR) / ("level_fixture_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    writeFixture(root, buttons, enemies);
    test_support::useAssetsAt(eng, root);
    eng.stage().setPixelSize(pixelW, pixelH);
    eng.stage().setContentSize(pixelW * 1.0 / pixelH > 1.77 ? 490 : 478, pixelW * 1.0 / pixelH > 1.77 ? 320 : 362);
    if (!levelConfig) levelConfig = levels::dt2Config();
    auto config = levelConfig;
    eng.scenes().registerScene(config->scene,
                               [config](engine::Engine& e) { return std::make_unique<game::LevelScene>(e, config); });
    for (const char* name :
         {"dt2load", "dt2reload", "dt2return", "dt2loadChal", "dt2reloadChal", "dt2returnChal", "spc1"})
      eng.scenes().registerScene(name, [](engine::Engine& e) { return std::make_unique<engine::Scene>(e); });
  }
  const std::string& sceneName() const { return levelConfig->scene; }
  void TearDown() override { engine::setLogSink({}); }

  // Enters the level with its 1000 ms fade and runs until its start step has run.
  void enter() {
    eng.scenes().gotoScene(sceneName(), engine::Effect::fade, 1000);
    eng.endOfEvent();
    eng.advanceMs(1100);
  }
  game::LevelScene& level() {
    auto* s = dynamic_cast<game::LevelScene*>(eng.scenes().find(sceneName()));
    EXPECT_NE(s, nullptr);
    return *s;
  }
  game::LevelState& st() { return level().state(); }
  std::shared_ptr<engine::DocumentSprite> player() { return level().player().lock(); }
  std::shared_ptr<engine::DocumentSprite> button(std::size_t p) { return level().buttonList.list.at(p); }
  std::shared_ptr<engine::DocumentSprite> enemy(int k) { return level().enemy(k).lock(); }
  std::shared_ptr<engine::DocumentSprite> ball(int k) { return level().ball(k).lock(); }
  std::shared_ptr<engine::DocumentSprite> collect(std::size_t p) { return level().collectList.at(p); }

  // Puts the player at rest at (x, y) and lets the physics run.
  void putPlayer(double x, double y) {
    auto p = player();
    ASSERT_TRUE(p);
    p->setPosition(x, y);
    if (auto* b = engine::physics::bodyOf(*p)) b->setLinearVelocity(0, 0);
  }
  void standOnGround(double x) {
    putPlayer(x, kGroundTop - 45);
    eng.advanceMs(300);
  }
  // A touch on a HUD sprite, at its place on screen.
  void press(const std::shared_ptr<engine::DocumentSprite>& s, engine::TouchPhase phase, int id = 1) {
    ASSERT_TRUE(s);
    eng.input().touch(id, phase, s->x(), s->y());
  }
  void tap(const std::shared_ptr<engine::DocumentSprite>& s, int id = 1) {
    press(s, engine::TouchPhase::began, id);
    press(s, engine::TouchPhase::ended, id);
  }
  // Lands the player on enemy K's head from just above.
  void stompEnemy(int k) {
    auto e = enemy(k);
    ASSERT_TRUE(e);
    putPlayer(e->x(), e->y() - 50 - 50 - 8);
    eng.advanceMs(200);
  }
  // Runs frame by frame until the test holds; the time it held at, or -1.
  double runUntil(const std::function<bool()>& test, double maxMs = 10000) {
    const double end = eng.clock().nowMs() + maxMs;
    while (eng.clock().nowMs() < end) {
      if (test()) return eng.clock().nowMs();
      eng.runFrame();
    }
    return test() ? eng.clock().nowMs() : -1;
  }
  double now() { return eng.clock().nowMs(); }
  // Stomps enemy K and moves the player away; the time of the stomp.
  double stompAndStepAside(int k) {
    auto e = enemy(k);
    EXPECT_TRUE(e);
    if (!e) return -1;
    putPlayer(e->x(), e->y() - 110);
    const double t = runUntil([&] { return st().sequenceFlag(k); }, 1000);
    EXPECT_GE(t, 0);
    putPlayer(0, kGroundTop - 45);
    return t;
  }
  std::vector<engine::PlayRecord> plays() { return eng.audio().takePlays(); }
  static bool played(const std::vector<engine::PlayRecord>& p, const std::string& file) {
    for (const auto& r : p)
      if (r.file == file) return true;
    return false;
  }
  static int count(const std::vector<engine::PlayRecord>& p, const std::string& file) {
    int n = 0;
    for (const auto& r : p) n += r.file == file;
    return n;
  }
  bool visible(const engine::Handle<engine::DocumentSprite>& h) {
    auto s = h.lock();
    return s && s->visible();
  }
  std::string animation() { return player() ? player()->animationName() : ""; }

  // dt2 unless a test's constructor sets another level (levels::dt2challConfig()).
  std::shared_ptr<const game::LevelConfig> levelConfig;
  std::size_t buttons = 24;
  int enemies = 12;
  int pixelW = 1136, pixelH = 640;
  engine::Engine eng;
  std::filesystem::path root;
  std::vector<std::string> console;
};

}  // namespace level_testing
