#include "runtime/features/crumbling_floor.h"

#include <gtest/gtest.h>

#include "tests/runtime/features/feature_fixture.h"

namespace {

using namespace level_testing;
using engine::physics::BodyType;
using game::CrumblingFloorSpec;
using game::SpriteChange;
using game::SpriteTag;

// Six floors of the six-piece layout high over the ground, floor j's halves CAR 3j-2 and
// 3j-1 over its support 3j, its pieces SWRBG 6j-5 and 6j-4 (sensor bodies), its puffs 6j-3
// and 6j-2 and its crumble pictures 6j-1 and 6j (an animation selected, not playing).
// Floor 2's halves are kinematic, so a speed given them shows.
constexpr int kFloors = 6;
constexpr double kFloorTop = -500;
double floorX(int j) { return 600 + 300.0 * (j - 1); }

// One floor's sprites as letters, in the order CAR a, b, support, SWRBG pieces, then the four
// pictures. Bodies: S solid, s sensor, D and d the same dynamic, M moving, - gone; pictures:
// p playing, v shown and still, h hidden.
class Floors : public FeatureTest {
 protected:
  void use(CrumblingFloorSpec spec) {
    auto c = dt2Copy();
    c->sounds.push_back(game::soundOnChannels("fallingSpcFloors2.wav", 22, 29, 0.15));
    c->features = {game::crumblingFloorFeature(std::move(spec))};
    c->rules.insert(c->rules.begin(), game::crumblingFloorRule());
    levelConfig = c;
  }
  void SetUp() override {
    FeatureTest::SetUp();
    const auto music = std::filesystem::path(TEST_FIXTURES_DIR) / "sounds" / "music.mp3";
    std::filesystem::copy_file(music, root / "sounds" / "fallingSpcFloors2.wav");
    editDocument(root, [](json& objects, DocumentWriter& w) {
      for (int j = 1; j <= kFloors; ++j) {
        const double x = floorX(j);
        json halfBody = DocumentWriter::staticBody();
        if (j == 2) halfBody = {DocumentWriter::prop("bodyType", "string", "kinematic")};
        objects.push_back(w.rect("CAR", x - 60, kFloorTop + 8, 120, 16, halfBody));
        objects.push_back(w.rect("CAR", x + 60, kFloorTop + 8, 120, 16, halfBody));
        objects.push_back(w.rect("CAR", x, kFloorTop + 24, 200, 16, DocumentWriter::staticBody()));
      }
      for (int j = 1; j <= kFloors; ++j) {
        const double x = floorX(j);
        for (int h = 0; h < 2; ++h) objects.push_back(w.rect("SWRBG", x - 60 + 120 * h, kFloorTop + 44, 80, 20, DocumentWriter::staticBody()));
        for (int h = 0; h < 2; ++h) objects.push_back(w.rect("SWRBG", x - 60 + 120 * h, kFloorTop + 36, 20, 20));
        for (int h = 0; h < 2; ++h) {
          json crumble = w.tile("SWRBG", kDecorGid, x - 60 + 120 * h, kFloorTop + 12, 20, 20);
          crumble["properties"] = json::array({DocumentWriter::prop("animation", "string", "starflash3Final"),
                                               DocumentWriter::prop("animationStart", "bool", false)});
          objects.push_back(crumble);
        }
      }
    });
  }
  std::shared_ptr<engine::DocumentSprite> car(std::size_t p) { return sprite(SpriteTag::CAR, p); }
  void piecesAsSensors(int j) {
    for (std::size_t p = 6 * j - 5; p <= static_cast<std::size_t>(6 * j - 4); ++p) level().setSensor(part(p), true);
  }
  std::shared_ptr<engine::DocumentSprite> part(std::size_t p) { return sprite(SpriteTag::SWRBG, p); }
  static char bodyLetter(const std::shared_ptr<engine::DocumentSprite>& s) {
    auto* b = s ? engine::physics::bodyOf(*s) : nullptr;
    if (!b) return '-';
    const bool dynamic = b->type() == BodyType::dynamicBody;
    if (!dynamic && b->linearVelocity().y != 0) return 'M';
    return b->sensorSwitch() ? (dynamic ? 'd' : 's') : (dynamic ? 'D' : 'S');
  }
  static char pictureLetter(const std::shared_ptr<engine::DocumentSprite>& s) {
    if (!s) return '-';
    if (!s->visible()) return 'h';
    return s->animationPlaying() ? 'p' : 'v';
  }
  std::string look(int j) {
    const auto c = static_cast<std::size_t>(3 * j), p = static_cast<std::size_t>(6 * j);
    std::string out = {bodyLetter(car(c - 2)), bodyLetter(car(c - 1)), bodyLetter(car(c)), bodyLetter(part(p - 5)),
                       bodyLetter(part(p - 4)), ' '};
    for (std::size_t i = p - 3; i <= p; ++i) out += pictureLetter(part(i));
    return out;
  }
  // The player's foot on CAR `position`, then off it onto the ground: a began and an ended
  // event, a frame or two apart. The time of the first.
  double stepOn(std::size_t position) {
    auto s = car(position);
    EXPECT_TRUE(s);
    if (!s) return -1;
    putPlayer(s->x(), s->y() - 8 - 45 + 3);
    eng.runFrame();
    const double t0 = now();
    eng.runFrame();
    putPlayer(0, kGroundTop - 45);
    eng.runFrame();
    return t0;
  }
  void runTo(double t) {
    while (now() < t) eng.runFrame();
  }
  int floorSounds(int channel) {
    int n = 0;
    for (const auto& r : plays()) n += r.file == "fallingSpcFloors2.wav" && r.channel == channel;
    return n;
  }
};

// The level 16 sinking floor: no change at the trigger, the crumble and the first sound at
// 250 ms, the pictures hidden and the halves sinking at 850 ms; nothing at all once its
// tested sprite is gone.
CrumblingFloorSpec sinkingFloor() {
  game::CrumblingFloor f;
  f.name = "car2";
  f.named = {{SpriteTag::CAR, 4}, {SpriteTag::CAR, 5}};
  f.tested = {SpriteTag::SWRBG, 11};
  f.soundFlag = "flash2";
  f.stages = {{{250, {SpriteChange::continueAnimation(SpriteTag::SWRBG, 11).through(12)}, "fallingSpcFloors2.wav", 23}},
              {{850, {SpriteChange::hide(SpriteTag::SWRBG, 9).through(12), SpriteChange::velocityY(SpriteTag::CAR, 4, 45).through(5)}, "", 0}}};
  return {{f}, ""};
}

CrumblingFloorSpec quietFloors() {
  game::SixPieceFloors o;
  o.sound.clear();
  o.firstFloorSolidPieces = false;
  o.sharedPending = false;
  return game::sixPieceFloors(o);
}

struct VariantCase {
  const char* what;
  CrumblingFloorSpec (*spec)();
  std::size_t touch;  // the CAR sprite stepped on
  int floor;          // the six-piece floor whose sprites are looked at
  // Before the trigger, then 100, 400, 900, 1000 and 1250 ms after it.
  std::vector<std::string> looks;
  int channel, sounds;   // floor sounds on the channel after one step on and off
  std::string pending;   // the flag true from the trigger until the ending stage; empty: none
};
void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.what; }

class FloorVariants : public Floors, public ::testing::WithParamInterface<VariantCase> {
 protected:
  FloorVariants() { use(GetParam().spec()); }
};

TEST_P(FloorVariants, StagesFollowTheTrigger) {
  const VariantCase& c = GetParam();
  enterAt(0);
  plays();
  // Its pieces sensors first, as a floor run once leaves them, so the trigger's solid change shows.
  piecesAsSensors(c.floor);
  std::vector<std::string> seen = {look(c.floor)};
  const double t0 = stepOn(c.touch);
  ASSERT_GE(t0, 0);
  if (!c.pending.empty()) {
    EXPECT_TRUE(st().flag(c.pending));
  }
  for (double at : {100, 400, 900, 1000}) {
    runTo(t0 + at);
    seen.push_back(look(c.floor));
  }
  if (!c.pending.empty()) {
    EXPECT_TRUE(st().flag(c.pending)) << "the second trigger's ending stage is still to come";
  }
  runTo(t0 + 1250);
  seen.push_back(look(c.floor));
  EXPECT_EQ(seen, c.looks);
  EXPECT_EQ(floorSounds(c.channel), c.sounds);
  if (!c.pending.empty()) {
    EXPECT_FALSE(st().flag(c.pending));
  }
}

INSTANTIATE_TEST_SUITE_P(
    CrumblingFloor, FloorVariants,
    ::testing::Values(
        VariantCase{"sixPieceFloor1", [] { return game::sixPieceFloors({}); }, 1, 1,
                    {"SSSss vvvv", "SSSSS vvvv", "SSSSS vvpp", "DDSDD hhhh", "DDsDD hhhh", "ddsdd hhhh"}, 22, 2, "platform"},
        VariantCase{"sixPieceFloor2", [] { return game::sixPieceFloors({}); }, 4, 2,
                    {"SSSss vvvv", "SSSss vvvv", "SSSss vvpp", "DDSdd hhhh", "DDsdd hhhh", "ddsdd hhhh"}, 23, 2, "platform"},
        VariantCase{"sixPieceFloor5", [] { return game::sixPieceFloors({}); }, 13, 5,
                    {"SSSss vvvv", "SSSSS vvvv", "SSSSS vvpp", "DDSDD hhhh", "DDsDD hhhh", "ddsdd hhhh"}, 26, 2, "platform"},
        VariantCase{"sixPieceFloor6", [] { return game::sixPieceFloors({}); }, 16, 6,
                    {"SSSss vvvv", "SSSSS vvvv", "SSSSS vvpp", "DDSDD hhhh", "DDsdd hhhh", "ddsdd hhhh"}, 27, 2, "platform"},
        VariantCase{"quietFloor1", quietFloors, 1, 1,
                    {"SSSss vvvv", "SSSss vvvv", "SSSss vvpp", "DDSdd hhhh", "DDsdd hhhh", "ddsdd hhhh"}, 22, 0, "cartime1"},
        VariantCase{"singleFloor2", [] { return game::singleFloors({850, 850}); }, 2, 1,
                    {"SSSss vvvv", "SSSss vvvv", "SSSss vvvv", "SDSss vvvv", "SDSss vvvv", "SDSss vvvv"}, 22, 0, ""},
        VariantCase{"singleFloor2Early", [] { return game::singleFloors({850, 250}); }, 2, 1,
                    {"SSSss vvvv", "SSSss vvvv", "SDSss vvvv", "SDSss vvvv", "SDSss vvvv", "SDSss vvvv"}, 22, 0, ""},
        VariantCase{"supportedPair2", [] { return game::supportedPairs(2); }, 5, 2,
                    {"SSSss vvvv", "SSSss vvvv", "SSSss vvvv", "DDSss vvvv", "DDsss vvvv", "ddsss vvvv"}, 23, 0, ""},
        VariantCase{"sinkingFloor", sinkingFloor, 5, 2,
                    {"SSSss vvvv", "SSSss vvvv", "SSSss vvpp", "MMSss hhhh", "MMSss hhhh", "MMSss hhhh"}, 23, 1, ""}),
    ::testing::PrintToStringParamName());

class SinkingFloor : public Floors {
 protected:
  SinkingFloor() { use(sinkingFloor()); }
};

TEST_F(SinkingFloor, DoesNothingAtAllOnceItsTestedSpriteIsGone) {
  enterAt(0);
  piecesAsSensors(2);
  part(11)->removeSelf();
  plays();
  const double t0 = stepOn(4);
  runTo(t0 + 1000);
  EXPECT_EQ(look(2), "SSSss vv-v");
  EXPECT_EQ(floorSounds(23), 0);
  EXPECT_TRUE(st().flag("flash2")) << "no sound was spent";
}

// Pending stages, a floor's own or sharing one pending state: the pause menu holds every one
// of them with the flag as it found it, and after the resume they end as they would have.
struct PendingCase {
  const char* what;
  bool shared;
  double secondAtMs;  // floor 2 is stepped on this long after floor 1; <0: no second floor
  double pauseAtMs;
};
void PrintTo(const PendingCase& c, std::ostream* os) { *os << c.what; }

class PendingFloors : public Floors, public ::testing::WithParamInterface<PendingCase> {
 protected:
  PendingFloors() {
    game::SixPieceFloors o;
    o.sharedPending = GetParam().shared;
    use(game::sixPieceFloors(o));
  }
  bool passable(int j) { return look(j).substr(0, 2) == "dd"; }
  bool allHeld() {
    for (auto id : level().timers().pending())
      if (!eng.timers().paused(id)) return false;
    return true;
  }
  const char* flag() const { return GetParam().shared ? "platform" : "cartime2"; }
};

TEST_P(PendingFloors, ThePauseHoldsEveryPendingStageAndResumeLetsThemEnd) {
  const PendingCase& c = GetParam();
  enterAt(0);
  const double t0 = stepOn(1);
  if (c.secondAtMs >= 0) {
    runTo(t0 + c.secondAtMs);
    stepOn(4);
  }
  runTo(t0 + c.pauseAtMs);
  tap(button(10));
  ASSERT_EQ(level().phase(), game::LevelPhase::phasePaused);
  const bool pending = st().flag(flag());
  const std::string floor1 = look(1);
  EXPECT_TRUE(allHeld());
  eng.advanceMs(3000);
  EXPECT_TRUE(allHeld()) << "held through the pause";
  EXPECT_EQ(st().flag(flag()), pending);
  EXPECT_EQ(look(1), floor1);
  tap(button(11));
  EXPECT_FALSE(allHeld());
  eng.advanceMs(1200);
  EXPECT_TRUE(passable(1));
  if (c.secondAtMs >= 0) {
    EXPECT_TRUE(passable(2));
  }
  EXPECT_FALSE(st().flag(flag()));
}

INSTANTIATE_TEST_SUITE_P(CrumblingFloor, PendingFloors,
                         ::testing::Values(PendingCase{"stepOff", true, -1, 100},
                                           PendingCase{"twoFloorsShared", true, 500, 1000},
                                           PendingCase{"twoFloorsEachItsOwn", false, 500, 1000}),
                         ::testing::PrintToStringParamName());

}  // namespace
