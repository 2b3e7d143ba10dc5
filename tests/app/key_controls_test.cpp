// Keys and pad buttons through the scenario runner's key steps: each presses the on-screen
// button a finger would, in a level, its menus, on the map, in a story and on the title.
#include "app/keys/key_controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/title/title_scene.h"
#include "engine/engine.h"
#include "tests/support/game_test.h"
#include "tools/scenario/scenario.h"

namespace {

using json = nlohmann::json;

class Keys : public game_testing::GameTest {
 protected:
  // Runs the steps on the game as it stands; the snapshot lines they printed.
  std::vector<json> play(const std::string& steps) {
    const scenario::Script script = scenario::parse(steps);
    EXPECT_TRUE(script.ok()) << script.error;
    std::ostringstream out, err;
    EXPECT_EQ(scenario::run(script, game(), {}, out, err), scenario::kExitOk) << err.str();
    std::vector<json> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }
  static constexpr const char* kIntoUrb1 =
      R"({"enter": "urb1load"}, {"waitFor": {"scene": "urb1"}, "timeout": 5000}, {"wait": 100})";
  static bool shows(const json& snap, int button) {
    const auto& v = snap["level"]["visibleButtons"];
    return std::find(v.begin(), v.end(), button) != v.end();
  }
  game::KeyControls& controls() { return *game::KeyControls::of(game().engine()); }
  // Plays a recorded run of tests/scenarios, then `thenMs` more.
  void playRecorded(const std::string& file, double thenMs) {
    std::ifstream in(std::string(TEST_SCENARIOS_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    play(text.str());
    if (thenMs > 0) play(R"([{"wait": )" + std::to_string(thenMs) + "}]");
  }
};

struct Held {
  const char* step;  // keyDown or padDown
  const char* name;
  int direction;     // of the run; 0 for a jump
  int pressedButton;  // the BUTTON that shows the press
};
void PrintTo(const Held& c, std::ostream* os) { *os << c.step << '_' << c.name; }

class KeysInALevel : public Keys, public ::testing::WithParamInterface<Held> {};

// Held, a key runs or jumps as the finger on its button does, showing the button pressed;
// let go, the press ends.
TEST_P(KeysInALevel, AHeldKeyPressesItsButtonUntilItIsLetGo) {
  const Held c = GetParam();
  const std::string up = std::string(c.step) == "keyDown" ? "keyUp" : "padUp";
  const auto lines = play(std::string("[") + kIntoUrb1 + R"(, {"snapshot": "before"}, {")" + c.step + R"(": ")" + c.name +
                          R"("}, {"wait": 400}, {"snapshot": "held"}, {")" + up + R"(": ")" + c.name +
                          R"("}, {"wait": 100}, {"snapshot": "let go"}])");
  ASSERT_EQ(lines.size(), 3u);
  const auto& before = lines[0]["level"]["player"];
  const auto& held = lines[1]["level"]["player"];
  if (c.direction) {
    EXPECT_GT(c.direction * (held["x"].get<double>() - before["x"].get<double>()), 20) << held;
    EXPECT_EQ(held["xScale"].get<double>() > 0, c.direction > 0) << held;
  } else {
    EXPECT_LT(held["y"].get<double>(), before["y"].get<double>() - 20) << held;
  }
  EXPECT_TRUE(shows(lines[1], c.pressedButton)) << lines[1]["level"];
  EXPECT_FALSE(shows(lines[2], c.pressedButton)) << lines[2]["level"];
  if (c.direction) {
    // Let go, the player stands.
    const double x = lines[2]["level"]["player"]["x"];
    const auto later = play(R"([{"wait": 300}, {"snapshot": "standing"}])");
    EXPECT_NEAR(later[0]["level"]["player"]["x"].get<double>(), x, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(, KeysInALevel,
                         ::testing::Values(Held{"keyDown", "Right", 1, 5}, Held{"keyDown", "D", 1, 5},
                                           Held{"keyDown", "Left", -1, 3}, Held{"keyDown", "A", -1, 3},
                                           Held{"padDown", "dpright", 1, 5}, Held{"padDown", "stickleft", -1, 3},
                                           Held{"keyDown", "Space", 0, 1}, Held{"keyDown", "Up", 0, 1},
                                           Held{"keyDown", "W", 0, 1}, Held{"padDown", "a", 0, 1}),
                         ::testing::PrintToStringParamName());

struct Pause {
  const char* name;
  bool pad;
};
void PrintTo(const Pause& c, std::ostream* os) { *os << c.name; }

class PauseKeys : public Keys, public ::testing::WithParamInterface<Pause> {};

// The pause key opens the pause menu and, pressed again, goes back into the level.
TEST_P(PauseKeys, PauseAndGoBack) {
  const Pause c = GetParam();
  const std::string step = c.pad ? "pad" : "key";
  const std::string press = R"({")" + step + (c.pad ? R"(Down": ")" : R"(": ")") + c.name + R"("})" +
                            (c.pad ? std::string(R"(, {"wait": 17}, {"padUp": ")") + c.name + R"("})" : "");
  const auto lines =
      play(std::string("[") + kIntoUrb1 + ", " + press + R"(, {"snapshot": "paused"}, )" + press + R"(, {"snapshot": "back"}])");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["level"]["phase"], "phasePaused");
  for (int b : {11, 13, 15}) EXPECT_TRUE(shows(lines[0], b)) << b;
  EXPECT_EQ(lines[1]["level"]["phase"], "phasePlaying");
}

INSTANTIATE_TEST_SUITE_P(, PauseKeys, ::testing::Values(Pause{"Escape", false}, Pause{"P", false}, Pause{"start", true}),
                         ::testing::PrintToStringParamName());

// A key held into the pause is released there as a finger is: after the resume the player
// stands though the key is still down, its lift does nothing, and a new press runs again.
TEST_F(Keys, AKeyHeldIntoThePauseIsReleasedThere) {
  const auto lines = play(std::string("[") + kIntoUrb1 + R"(, {"keyDown": "Right"}, {"wait": 300},
      {"key": "Escape"}, {"snapshot": "paused"}, {"key": "Escape"}, {"snapshot": "resumed"}, {"wait": 300},
      {"snapshot": "still"}, {"keyUp": "Right"}, {"snapshot": "lifted"}, {"keyDown": "Right"}, {"wait": 300},
      {"snapshot": "again"}])");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0]["level"]["phase"], "phasePaused");
  EXPECT_FALSE(shows(lines[0], 5));
  EXPECT_FALSE(shows(lines[1], 5));
  const double x = lines[1]["level"]["player"]["x"];
  EXPECT_NEAR(lines[2]["level"]["player"]["x"].get<double>(), x, 1);
  EXPECT_NEAR(lines[3]["level"]["player"]["x"].get<double>(), x, 1);
  EXPECT_GT(lines[4]["level"]["player"]["x"].get<double>(), x + 20);
  EXPECT_TRUE(shows(lines[4], 5));
}

// Two pads on one button are two holders of it, as two keys are: the press lasts while
// either pad holds it, and ends when the last lets go.
TEST_F(Keys, TwoPadsOnOneButtonHoldItUntilTheLastLetsGo) {
  const struct {
    const char* name;
    int pressedButton;
    bool runs;
  } cases[] = {{"dpright", 5, true}, {"a", 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    play(std::string("[") + kIntoUrb1 + "]");
    auto& input = game().engine().input();
    auto later = [&] { return play(R"([{"wait": 200}, {"snapshot": "now"}])").at(0); };
    input.pad(c.name, true, 3);
    input.pad(c.name, true, 4);
    const json both = later();
    input.pad(c.name, false, 3);
    const json one = later();
    input.pad(c.name, false, 4);
    const json none = later();
    EXPECT_TRUE(shows(both, c.pressedButton)) << both["level"];
    EXPECT_TRUE(shows(one, c.pressedButton)) << one["level"];
    EXPECT_FALSE(shows(none, c.pressedButton)) << none["level"];
    if (c.runs) {
      EXPECT_GT(one["level"]["player"]["x"].get<double>(), both["level"]["player"]["x"].get<double>() + 20);
      EXPECT_NEAR(later()["level"]["player"]["x"].get<double>(), none["level"]["player"]["x"].get<double>(), 1);
    }
  }
}

// In the pause menu the arrows move the focus up and down its buttons, no further than the
// last, and Tab round them, framed on screen; Enter presses the focused one.
TEST_F(Keys, TheMenuFocusMovesRoundAndEnterPressesTheFocusedButton) {
  play(std::string("[") + kIntoUrb1 + R"(, {"key": "Escape"}])");
  ASSERT_NE(game::KeyControls::of(game().engine()), nullptr);
  auto& c = controls();
  auto button = [&](int p) { return game().sprite("BUTTON", static_cast<std::size_t>(p)); };
  auto framed = [&](int p) {
    const auto box = c.frameBox();
    const auto at = game::GameHarness::centreOf(*button(p));
    return c.frameShown() && box.size() == 4 && at.x > box[0] && at.x < box[0] + box[2] && at.y > box[1] &&
           at.y < box[1] + box[3];
  };
  EXPECT_EQ(c.focused(), button(11));
  EXPECT_TRUE(framed(11));
  const std::pair<const char*, int> moves[] = {{"Down", 13}, {"Tab", 15}, {"Down", 15}, {"Up", 13},
                                               {"Up", 11},   {"Up", 11},  {"Tab", 13}};
  for (const auto& [key, focus] : moves) {
    play(std::string(R"([{"key": ")") + key + R"("}])");
    EXPECT_EQ(c.focused(), button(focus)) << key;
    EXPECT_TRUE(framed(focus)) << key;
  }
  const auto lines = play(R"([{"padDown": "dpdown"}, {"padUp": "dpdown"}, {"key": "Return"}, {"snapshot": "quit"}])");
  EXPECT_EQ(lines[0]["level"]["phase"], "phaseLeaving");
  EXPECT_FALSE(c.frameShown());
}

// Escape (and the pad's B) goes back: in the pause menu into the level, on the failed screen
// out to the map; the frame goes with the menu.
TEST_F(Keys, EscapeGoesBackFromTheMenuAndTheFailedScreen) {
  auto lines = play(std::string("[") + kIntoUrb1 + R"(, {"key": "Escape"}, {"padDown": "b"}, {"snapshot": "back"}])");
  ASSERT_NE(game::KeyControls::of(game().engine()), nullptr);
  EXPECT_EQ(lines[0]["level"]["phase"], "phasePlaying");
  EXPECT_FALSE(controls().frameShown());
  play(R"([{"padUp": "b"}])");
  // Played to its failed screen by its recorded run, from the level's load.
  playRecorded("urb1-fail.json", 0);
  lines = play(R"([{"wait": 3000}, {"snapshot": "failed"}, {"key": "Escape"}, {"snapshot": "out"}])");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["level"]["phase"], "phaseFailed") << lines[0]["level"];
  EXPECT_EQ(lines[1]["level"]["phase"], "phaseLeaving") << lines[1]["level"];
}

// On the map the arrows walk, Escape pauses and goes back, Enter goes into the spot's level.
TEST_F(Keys, OnTheMapTheArrowsWalkEscapePausesAndEnterGoes) {
  const auto lines = play(R"([{"enter": "spc1"}, {"wait": 5580}, {"snapshot": "at 1"}, {"keyDown": "Right"},
      {"wait": 2300}, {"keyUp": "Right"}, {"wait": 500}, {"snapshot": "walked"}, {"key": "Escape"},
      {"snapshot": "paused"}, {"key": "Escape"}, {"snapshot": "back"}, {"key": "Return"}, {"wait": 9000},
      {"snapshot": "gone"}])");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0]["map"]["location"], 1) << lines[0]["map"];
  EXPECT_EQ(lines[1]["map"]["location"], 2) << lines[1]["map"];
  const auto has = [](const json& shown, int b) { return std::find(shown.begin(), shown.end(), b) != shown.end(); };
  EXPECT_TRUE(has(lines[2]["map"]["visibleButtons"], 15)) << lines[2]["map"];  // resume
  EXPECT_FALSE(has(lines[2]["map"]["visibleButtons"], 14)) << lines[2]["map"];  // pause
  EXPECT_FALSE(has(lines[3]["map"]["visibleButtons"], 15)) << lines[3]["map"];
  EXPECT_EQ(lines[4]["scene"], "urb2load");
}

// In a story one key skips: it taps as a finger would, which shows the skip button, and
// presses that button. Once it took two keys within the button's few seconds.
TEST_F(Keys, InAStoryOneKeySkips) {
  for (const char* step : {R"({"key": "X"})", R"({"padDown": "y"}, {"padUp": "y"})"}) {
    SCOPED_TRACE(step);
    const auto lines = play(std::string(R"([{"enter": "story1"}, {"wait": 2000}, {"snapshot": "running"}, )") + step +
                            R"(, {"snapshot": "skipped"}])");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[0]["story"]["skipShown"].get<bool>());
    EXPECT_TRUE(lines[1]["story"]["tornDown"].get<bool>()) << lines[1]["story"];
    play(R"([{"enter": "titlescreen"}, {"wait": 1000}])");
  }
}

// On the title any key skips the intro and Enter plays.
TEST_F(Keys, OnTheTitleAKeySkipsTheIntroAndEnterPlays) {
  const auto lines = play(R"([{"wait": 2000}, {"key": "Space"}, {"wait": 100}, {"snapshot": "skipped"},
      {"key": "Return"}, {"snapshot": "playing"}])");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0]["title"]["animcancel"].get<bool>());
  EXPECT_FALSE(lines[0]["title"]["tornDown"].get<bool>());
  EXPECT_TRUE(lines[1]["title"]["tornDown"].get<bool>());
}

// The title's options by keys: the erase question comes up focused on No, Escape backs out
// of it and then out of the options, back on Options, and nothing is erased.
TEST_F(Keys, TheTitlesOptionsAndItsEraseQuestionByKeys) {
  namespace tb = game::titlebutton;
  play(R"([{"setSave": {"owm2": true}}, {"wait": 2000}, {"key": "Space"}, {"wait": 100}, {"key": "Tab"},
      {"key": "Return"}])");
  ASSERT_NE(game::KeyControls::of(game().engine()), nullptr);
  auto button = [&](std::size_t p) { return game().sprite("BUTTON", p); };
  EXPECT_EQ(controls().focused(), button(tb::info));
  const auto lines = play(R"([{"snapshot": "options"}])");
  EXPECT_TRUE(lines[0]["title"]["optionsPanel"].get<bool>());
  for (int i = 0; i < 4 && controls().focused() != button(tb::erase); ++i) play(R"([{"key": "Tab"}])");
  ASSERT_EQ(controls().focused(), button(tb::erase));
  play(R"([{"key": "Return"}])");
  EXPECT_EQ(controls().focused(), button(tb::no));
  const auto back = play(R"([{"key": "Escape"}, {"snapshot": "answered"}, {"key": "Escape"}, {"snapshot": "menu"}])");
  const auto& answered = back[0]["title"]["shownButtons"];
  EXPECT_NE(std::find(answered.begin(), answered.end(), tb::erase), answered.end()) << answered;
  EXPECT_FALSE(back[1]["title"]["optionsPanel"].get<bool>());
  EXPECT_EQ(controls().focused(), button(tb::options));
  EXPECT_TRUE(game().savedValues().at("owm2"));
}

// Where the focus starts and goes back to: on a result screen reached by touch the first
// key only shows the frame, on Try again; in the options it starts on Info; a dialog closed
// gives it back to the button that opened it.
TEST_F(Keys, TheFocusStartsWhereAPlayerWouldChooseAndComesBackFromADialog) {
  auto button = [&](int p) { return game().sprite("BUTTON", static_cast<std::size_t>(p)); };
  playRecorded("urb1-fail.json", 3000);
  ASSERT_NE(game::KeyControls::of(game().engine()), nullptr);
  EXPECT_FALSE(controls().frameShown());
  play(R"([{"key": "Down"}])");
  EXPECT_TRUE(controls().frameShown());
  EXPECT_EQ(controls().focused(), button(13)) << "Try again, framed before any key moves it";

  play(R"([{"enter": "titlescreen"}, {"wait": 2000}, {"key": "Space"}, {"wait": 100}])");
  EXPECT_EQ(controls().focused(), button(game::titlebutton::play));
  play(R"([{"key": "Tab"}, {"key": "Return"}, {"wait": 100}])");
  EXPECT_EQ(controls().focused(), button(game::titlebutton::info));
  play(R"([{"key": "Escape"}, {"wait": 100}])");
  EXPECT_EQ(controls().focused(), button(game::titlebutton::options)) << "back on the button that opened the panel";
}

// The arrows move the focus the way they point and stop at the last button; one held repeats.
TEST_F(Keys, TheArrowsMoveTheWayTheyPointAndRepeatWhileHeld) {
  auto button = [&](int p) { return game().sprite("BUTTON", static_cast<std::size_t>(p)); };
  auto centre = [&](int p) { return game::GameHarness::centreOf(*button(p)); };
  play(R"([{"setSave": {"owm2": true}}, {"wait": 2000}, {"key": "Space"}, {"wait": 100}, {"key": "Tab"},
      {"key": "Return"}, {"wait": 100}, {"key": "Tab"}, {"key": "Return"}, {"wait": 100}])");
  ASSERT_NE(game::KeyControls::of(game().engine()), nullptr);
  ASSERT_EQ(controls().focused(), button(game::titlebutton::no)) << "the erase question starts on No";
  const bool noOnTheLeft = centre(game::titlebutton::no).x < centre(game::titlebutton::yes).x;
  play(std::string(R"([{"key": ")") + (noOnTheLeft ? "Left" : "Right") + R"("}])");
  EXPECT_EQ(controls().focused(), button(game::titlebutton::no)) << "nothing further that way";
  play(std::string(R"([{"key": ")") + (noOnTheLeft ? "Right" : "Left") + R"("}])");
  EXPECT_EQ(controls().focused(), button(game::titlebutton::yes));
  play(R"([{"key": "Escape"}, {"wait": 100}, {"key": "Escape"}, {"wait": 100}])");
  EXPECT_FALSE(game().savedValues().empty() || !game().savedValues().at("owm2")) << "nothing erased";

  // The pause menu, its buttons one above the other: Down held walks down it.
  play(std::string("[") + kIntoUrb1 + R"(, {"key": "Escape"}])");
  ASSERT_EQ(controls().focused(), button(11));
  play(R"([{"keyDown": "Down"}])");
  EXPECT_EQ(controls().focused(), button(13));
  play(R"([{"wait": 300}])");
  EXPECT_EQ(controls().focused(), button(13)) << "not before the repeat's delay";
  play(R"([{"wait": 200}])");
  EXPECT_EQ(controls().focused(), button(15));
  play(R"([{"wait": 500}, {"keyUp": "Down"}])");
  EXPECT_EQ(controls().focused(), button(15)) << "and no further";
}

// The map's mode switch has a key, as every control a finger can use; Tab, which moves a
// focus everywhere else, never switches it.
TEST_F(Keys, OnTheMapMSwitchesTheModeAndTabDoesNot) {
  std::string open = R"({"setSave": {"owm1": false, "unlok": true)";
  for (int n = 2; n <= 22; ++n) open += ", \"owm" + std::to_string(n) + "\": true, \"owm" + std::to_string(n) + "anim\": false";
  open += "}}";
  const auto lines = play("[" + open + R"(, {"enter": "spc1"}, {"wait": 6000}, {"snapshot": "normal"}, {"key": "Tab"},
      {"wait": 500}, {"snapshot": "tabbed"}, {"key": "M"}, {"wait": 500}, {"snapshot": "challenge"}, {"key": "Tab"},
      {"wait": 500}, {"snapshot": "tabbed"}, {"padDown": "y"}, {"padUp": "y"}, {"wait": 500}, {"snapshot": "normal again"}])");
  ASSERT_EQ(lines.size(), 5u);
  const bool challenge[] = {false, false, true, true, false};
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i]["map"]["challengelevel"].get<bool>(), challenge[i]) << lines[i]["label"] << lines[i]["map"];
}

// The frame stands at its button in the first frame after a turn, and inside the safe area.
TEST_F(Keys, TheFrameFollowsATurnAtOnceAndStaysInsideTheSafeArea) {
  options.screenWidth = 2400;
  options.screenHeight = 1080;
  options.safeArea = {132, 0, 132, 63};
  play(std::string("[") + kIntoUrb1 + R"(, {"key": "Escape"}, {"key": "Tab"}, {"key": "Tab"}])");
  ASSERT_NE(game::KeyControls::of(game().engine()), nullptr);
  auto quit = game().sprite("BUTTON", 15);
  ASSERT_EQ(controls().focused(), quit);
  auto inside = [&] {
    const auto box = controls().frameBox();
    const auto safe = game().engine().stage().safeArea();
    return box.size() == 4 && box[0] >= safe.left - 1e-9 && box[1] >= safe.top - 1e-9 &&
           box[0] + box[2] <= safe.right + 1e-9 && box[1] + box[3] <= safe.bottom + 1e-9;
  };
  EXPECT_TRUE(inside());
  game().resizeScreen(1024, 768);
  const auto box = controls().frameBox();
  const auto at = game::GameHarness::centreOf(*quit);
  ASSERT_EQ(box.size(), 4u);
  EXPECT_TRUE(at.x > box[0] && at.x < box[0] + box[2] && at.y > box[1] && at.y < box[1] + box[3])
      << "before any frame has run";
  EXPECT_TRUE(inside());
}

// However a pause menu opens (a key, a tap on pause, the game put away and brought back),
// its focus stands on Resume, wherever the player left it the time before: a Space or Enter
// on return goes back into play. It once stood on Quit again and left the level.
struct Opening {
  const char* way;
  const char* steps;
};

TEST_F(Keys, EveryLevelPauseMenuOpensOnResume) {
  const Opening ways[] = {{"the pause key", R"({"key": "P"})"},
                          {"a tap on pause", R"({"tap": {"tag": "BUTTON", "index": 10}})"},
                          {"an away", R"({"away": true}, {"away": false})"}};
  auto button = [&](int p) { return game().sprite("BUTTON", static_cast<std::size_t>(p)); };
  play(std::string("[") + kIntoUrb1 + "]");
  for (const char* choose : {"Space", "Return"})
    for (const Opening& w : ways) {
      SCOPED_TRACE(std::string(w.way) + ", then " + choose);
      play(R"([{"key": "Escape"}, {"key": "Down"}, {"key": "Down"}])");
      ASSERT_EQ(controls().focused(), button(15)) << "left on Quit";
      play(R"([{"key": "Escape"}, {"wait": 200}])");
      const auto lines = play(std::string("[") + w.steps + R"(, {"snapshot": "paused"}, {"key": ")" + choose +
                              R"("}, {"wait": 100}, {"snapshot": "chosen"}])");
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_EQ(lines[0]["level"]["phase"], "phasePaused");
      EXPECT_EQ(lines[1]["level"]["phase"], "phasePlaying") << lines[1]["level"];
    }
}

TEST_F(Keys, TheMapsPauseMenuOpensOnResume) {
  play(R"([{"enter": "spc1"}, {"wait": 5580}, {"keyDown": "Right"}, {"wait": 2300}, {"keyUp": "Right"}, {"wait": 500}])");
  auto resume = game().sprite("BUTTON", 15);
  const Opening ways[] = {{"the pause key", R"({"key": "Escape"})"},
                          {"a tap on pause", R"({"tap": {"tag": "BUTTON", "index": 14}})"}};
  for (const Opening& w : ways) {
    SCOPED_TRACE(w.way);
    play(R"([{"key": "P"}, {"key": "Tab"}])");
    ASSERT_NE(controls().focused(), resume) << "left on Quit";
    play(R"([{"key": "Escape"}, {"wait": 200}])");
    const auto lines = play(std::string("[") + w.steps + R"(, {"snapshot": "paused"}, {"key": "Space"}, {"wait": 100},
        {"snapshot": "chosen"}])");
    ASSERT_EQ(lines.size(), 2u);
    const auto shown = [](const json& snap, int b) {
      const auto& v = snap["map"]["visibleButtons"];
      return std::find(v.begin(), v.end(), b) != v.end();
    };
    EXPECT_TRUE(shown(lines[0], 15)) << lines[0]["map"];
    EXPECT_FALSE(shown(lines[1], 15)) << "resumed, not quit: " << lines[1]["map"];
    EXPECT_EQ(lines[1]["scene"], "spc1");
  }
}

// The information panel covers Info: the focus goes to its Close, which Return, Space and
// Escape press, and comes back to Info with the panel closed.
TEST_F(Keys, TheInformationPanelTakesTheFocusToItsCloseAndGivesItBack) {
  namespace tb = game::titlebutton;
  auto button = [&](std::size_t p) { return game().sprite("BUTTON", p); };
  const auto panelShown = [&] {
    const json v = play(R"([{"snapshot": "panel"}])")[0]["title"]["shownButtons"];
    return std::find(v.begin(), v.end(), tb::infoPanel) != v.end();
  };
  play(R"([{"wait": 2000}, {"key": "Space"}, {"wait": 100}, {"key": "Tab"}, {"key": "Return"}, {"wait": 100}])");
  ASSERT_NE(game::KeyControls::of(game().engine()), nullptr);
  ASSERT_EQ(controls().focused(), button(tb::info));
  for (const char* closeBy : {"Return", "Space", "Escape"}) {
    SCOPED_TRACE(std::string("opened by Return, closed by ") + closeBy);
    play(R"([{"key": "Return"}, {"wait": 100}])");
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(controls().focused(), button(tb::close));
    const auto box = controls().frameBox();
    const auto at = game::GameHarness::centreOf(*button(tb::close));
    ASSERT_EQ(box.size(), 4u);
    EXPECT_TRUE(at.x > box[0] && at.x < box[0] + box[2] && at.y > box[1] && at.y < box[1] + box[3]) << "framed";
    play(std::string(R"([{"key": ")") + closeBy + R"("}, {"wait": 100}])");
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(controls().focused(), button(tb::info));
  }
  play(R"([{"key": "Space"}, {"wait": 100}])");
  EXPECT_TRUE(panelShown()) << "Space opens it too";
}

// Cleared, the focus starts on the way on: Return goes on, as the clear run's level leads.
TEST_F(Keys, TheClearedScreensFocusStartsOnTheWayOn) {
  playRecorded("urb1-keys-clear.json", 3000);
  ASSERT_NE(game::KeyControls::of(game().engine()), nullptr);
  EXPECT_EQ(controls().focused(), game().sprite("BUTTON", 15));
  const auto lines = play(R"([{"snapshot": "cleared"}, {"key": "Return"}, {"wait": 100}, {"snapshot": "going"},
      {"wait": 4000}, {"snapshot": "gone"}])");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["level"]["phase"], "phaseCleared") << lines[0]["level"];
  EXPECT_EQ(lines[1]["level"]["phase"], "phaseLeaving") << lines[1]["level"];
  EXPECT_EQ(lines[2]["scene"], "spc1") << "on to the map, not into the level again";
}

// A pause menu that holds the level's fade-in holds its load's spinner too: none turns
// under the menu; the resume gives it back until the fade has ended.
TEST_F(Keys, NoSpinnerTurnsUnderAPauseMenuHeldInTheFadeIn) {
  const Opening ways[] = {{"the pause key", R"({"key": "Escape"})"},
                          {"an away", R"({"away": true}, {"away": false})"}};
  for (const Opening& w : ways) {
    SCOPED_TRACE(w.way);
    auto lines = play(std::string(R"([{"enter": "urb1load"}, {"wait": 1700}, )") + w.steps + R"(, {"snapshot": "paused"}])");
    EXPECT_EQ(lines[0]["level"]["phase"], "phasePaused") << lines[0];
    EXPECT_TRUE(game().engine().scenes().fadeHeld());
    EXPECT_FALSE(lines[0]["indicator"].get<bool>());
    lines = play(R"([{"wait": 1000}, {"snapshot": "held"}, {"key": "Escape"}, {"snapshot": "resumed"},
        {"waitFor": {"scene": "urb1"}, "timeout": 3000}, {"snapshot": "in"}])");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FALSE(lines[0]["indicator"].get<bool>());
    EXPECT_TRUE(lines[1]["indicator"].get<bool>());
    EXPECT_FALSE(lines[2]["indicator"].get<bool>());
    play(R"([{"enter": "titlescreen"}, {"wait": 500}])");
  }
}

}  // namespace
