// The key gate's forms beyond level 7's one key: several keys each with its own gate, a gate
// that needs two keys, keys without a one-shot flag, and every kind of change, on the
// challenge fixture's MORE sprites (1 gate body, 2 and 3 pictures, 4 to 6 keys, 7 a second
// gate body, 8 a picture hidden at load).
#include <gtest/gtest.h>

#include <functional>

#include "runtime/contact_rules.h"
#include "runtime/features/key_gate.h"
#include "tests/runtime/level_fixture.h"

namespace {

using namespace level_testing;
using game::GateKey;
using game::KeyGateSpec;
using game::SpriteChange;
using game::SpriteTag;

constexpr SpriteTag M = SpriteTag::MORE;

// How a MORE sprite stands at the end.
struct Stands {
  std::size_t position;
  bool visible;
  double alpha;
  bool sensor;
};

struct FormCase {
  const char* name;
  KeyGateSpec spec;
  std::vector<std::size_t> touches;  // the keys touched, by MORE position (4 to 6), in turn
  // Runs after the first touch (to see whether a later touch runs the changes again).
  std::function<void(game::LevelScene&)> afterFirst;
  std::vector<Stands> expected;
  int sounds;  // "key.wav" plays on channel 2
  std::map<std::string, bool> flags;
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

GateKey key(std::size_t position, const std::string& marker, const std::string& soundFlag,
            std::vector<SpriteChange> changes, const std::string& gateFlag = "", const std::string& takenFlag = "") {
  GateKey k;
  k.marker = marker;
  k.markerTag = M;
  k.markerPosition = position;
  k.gateFlag = gateFlag;
  k.soundFlag = soundFlag;
  k.takenFlag = takenFlag;
  k.changes = std::move(changes);
  return k;
}

std::vector<FormCase> formCases() {
  using C = SpriteChange;
  std::vector<FormCase> cases;
  {
    FormCase c{"EachKeyOpensItsOwnGate", {}, {5}, {}, {}, 1, {}};
    c.spec.keys = {key(4, "key1wht", "key1sound", {C::hide(M, 4), C::hide(M, 2), C::makeSensor(M, 1)}),
                   key(5, "key2grn", "key2sound", {C::hide(M, 5), C::hide(M, 7), C::makeSensor(M, 7)})};
    c.expected = {
        {1, true, 1, false}, {2, true, 1, false}, {4, true, 1, false}, {5, false, 1, false}, {7, false, 1, true}};
    c.flags = {{"key1sound", true}, {"key2sound", false}};
    cases.push_back(c);
  }
  {
    // The final gate opens in the event that takes the second key, whichever comes last.
    FormCase c{"AGateThatNeedsTwoKeysOpensWithTheSecond", {}, {5, 4}, {}, {}, 2, {}};
    c.spec.keys = {key(4, "key1", "key1sound", {C::setAlpha(M, 4, 0)}, "", "key1"),
                   key(5, "key2", "key2sound", {C::setAlpha(M, 5, 0)}, "", "key2")};
    c.spec.gates = {{{"key1", "key2"}, "", {C::setAlpha(M, 2, 0), C::setAlpha(M, 3, 0), C::makeSensor(M, 1)}}};
    c.expected = {
        {1, true, 1, true}, {2, true, 0, false}, {3, true, 0, false}, {4, true, 0, false}, {5, true, 0, false}};
    c.flags = {{"key1", true}, {"key2", true}, {"key1sound", false}, {"key2sound", false}};
    cases.push_back(c);
  }
  {
    FormCase c{"OneKeyOfTwoLeavesTheFinalGateShut", {}, {5}, {}, {}, 1, {}};
    c.spec.keys = {key(4, "key1", "key1sound", {C::setAlpha(M, 4, 0)}, "", "key1"),
                   key(5, "key2", "key2sound", {C::setAlpha(M, 5, 0)}, "", "key2")};
    c.spec.gates = {{{"key1", "key2"}, "", {C::setAlpha(M, 2, 0), C::makeSensor(M, 1)}}};
    c.expected = {{1, true, 1, false}, {2, true, 1, false}, {4, true, 1, false}, {5, true, 0, false}};
    c.flags = {{"key1", false}, {"key2", true}};
    cases.push_back(c);
  }
  {
    // Without a one-shot flag every touch runs the changes again; the sound stays single.
    FormCase c{"WithoutAOneShotFlagTheChangesRepeatHarmlessly", {}, {4, 4}, {}, {}, 1, {}};
    c.spec.keys = {key(4, "key1wht", "key1sound", {C::hide(M, 4), C::hide(M, 2), C::makeSensor(M, 1)})};
    c.afterFirst = [](game::LevelScene& lv) { lv.moreList.at(2)->setVisible(true); };
    c.expected = {{1, true, 1, true}, {2, false, 1, false}, {4, false, 1, false}};
    c.flags = {{"key1sound", false}};
    cases.push_back(c);
  }
  {
    FormCase c{"WithAOneShotFlagALaterTouchChangesNothing", {}, {4, 4}, {}, {}, 1, {}};
    c.spec.keys = {
        key(4, "keychal", "key1sound", {C::hide(M, 4), C::hide(M, 2), C::makeSensor(M, 1)}, "keychallenge")};
    c.afterFirst = [](game::LevelScene& lv) { lv.moreList.at(2)->setVisible(true); };
    c.expected = {{1, true, 1, true}, {2, true, 1, false}, {4, false, 1, false}};
    c.flags = {{"keychallenge", false}, {"key1sound", false}};
    cases.push_back(c);
  }
  {
    // One change of each kind, in order: a later change on the same body wins.
    FormCase c{"EveryKindOfChangeInItsOrder", {}, {4}, {}, {}, 1, {}};
    c.spec.keys = {key(4, "keychal", "key1sound",
                       {C::hide(M, 2), C::show(M, 8), C::setAlpha(M, 3, 0.4), C::makeSensor(M, 1), C::makeSensor(M, 7),
                        C::makeSolid(M, 7), C::makeSensor(M, 99)},
                       "keychallenge")};
    c.expected = {
        {1, true, 1, true}, {2, false, 1, false}, {3, true, 0.4, false}, {7, true, 1, false}, {8, true, 1, false}};
    cases.push_back(c);
  }
  {
    FormCase c{"AKeyWithoutASoundFlagIsSilent", {}, {4}, {}, {}, 0, {}};
    c.spec.keys = {key(4, "keychal", "", {C::makeSensor(M, 1)}, "keychallenge")};
    c.expected = {{1, true, 1, true}};
    cases.push_back(c);
  }
  return cases;
}

class KeyGateForms : public LevelTest, public ::testing::WithParamInterface<FormCase> {
 protected:
  KeyGateForms() {
    auto c = std::make_shared<game::LevelConfig>(*levels::dt2challConfig());
    c->features = {game::keyGateFeature(GetParam().spec)};
    c->rules = {game::keyGateRule()};
    for (auto& r : game::standardRules(c->collect)) c->rules.push_back(std::move(r));
    levelConfig = c;
  }
  void touch(std::size_t keyPosition) {
    putPlayer(kKeyX[keyPosition - 4], kGroundTop - 45);
    eng.advanceMs(200);
    putPlayer(kKeyX[keyPosition - 4] - 120, kGroundTop - 45);  // and off it again: the "ended" too
    eng.advanceMs(200);
  }
};

TEST_P(KeyGateForms, EndsAsTheFormSays) {
  const FormCase& c = GetParam();
  enter();
  standOnGround(0);
  plays();
  for (std::size_t i = 0; i < c.touches.size(); ++i) {
    touch(c.touches[i]);
    if (i == 0 && c.afterFirst) c.afterFirst(level());
  }
  eng.advanceMs(50);
  for (const auto& e : c.expected) {
    SCOPED_TRACE("MORE " + std::to_string(e.position));
    auto s = level().moreList.at(e.position);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->visible(), e.visible);
    EXPECT_DOUBLE_EQ(s->alpha(), e.alpha);
    auto* b = engine::physics::bodyOf(*s);
    EXPECT_EQ(b && b->sensorSwitch(), e.sensor);
  }
  int sounds = 0;
  for (const auto& p : plays()) sounds += p.file == "key.wav" && p.channel == 2;
  EXPECT_EQ(sounds, c.sounds);
  for (const auto& [name, on] : c.flags) EXPECT_EQ(st().flag(name), on) << name;
}

INSTANTIATE_TEST_SUITE_P(Forms, KeyGateForms, ::testing::ValuesIn(formCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class KeyGateBuild : public LevelTest {
 protected:
  KeyGateBuild() {
    auto c = std::make_shared<game::LevelConfig>(*levels::dt2challConfig());
    game::KeyGateSpec gate;
    gate.keys = {key(5, "key1", "key1sound", {}, "", "key1"), key(6, "key2", "key2sound", {}, "gate2")};
    gate.gates = {{{"key1"}, "finalgate", {}}};
    c->features = {game::keyGateFeature(gate)};
    levelConfig = c;
  }
};

TEST_F(KeyGateBuild, ArmsEveryFlagAndNamesEveryMarker) {
  enter();
  EXPECT_EQ(level().moreList.at(5)->fields().str("myName"), "key1");
  EXPECT_EQ(level().moreList.at(6)->fields().str("myName"), "key2");
  EXPECT_EQ(level().moreList.at(4)->fields().str("myName"), "");
  const std::map<std::string, bool> armed = {
      {"key1sound", true}, {"key2sound", true}, {"gate2", true}, {"finalgate", true}, {"key1", false}};
  EXPECT_EQ(st().flags, armed);
}

}  // namespace
