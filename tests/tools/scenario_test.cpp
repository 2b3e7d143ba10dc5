/*
 * Follows a scenario script from its text to what it prints. Parsing turns a JSON array into typed
 * steps, or into one error and no steps; a refusal check compares picture names before a run; and
 * the run plays the steps on a game harness, prints one JSON line per snapshot, writes complaints
 * to a second stream and returns an exit code. The ScenarioRun fixture captures both streams for
 * its latest run only, while its game lives on between runs, so tests that loop over independent
 * cases tear the game down after each one. Harness options therefore have to be set before a case
 * first touches the game. The last tests build their own harnesses, to compare a resized game with
 * a launched one and a timed run with an untimed one.
 */
#include "tools/scenario/scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/store/save_store.h"
#include "runtime/level_scene.h"
#include "tests/engine/store/store_fixture.h"
#include "tests/support/game_test.h"
#include "tools/scenario/scenario_file.h"

namespace {

using scenario::Step;

// Parsed steps keep the script's order, so the indices below count array positions from 0:
// steps[10] is the snapshot with three sprites entries. A step inserted in the middle of the
// script shifts each index after it.
TEST(ScenarioParse, ReadsEveryKindOfStep) {
  const auto s = scenario::parse(R"([
    {"wait": 250},
    {"waitFor": {"scene": "dt2"}, "timeout": 4000},
    {"waitFor": {"scene": "spc1"}},
    {"touch": {"tag": "BUTTON", "index": 2}, "phase": "moved", "id": 3},
    {"tap": {"x": 10.5, "y": -4}},
    {"hold": {"tag": "BUTTON"}, "ms": 600},
    {"snapshot": "after jump"},
    {"enter": "dt2load"},
    {"setSave": {"lv7s1": true, "unlok": false}},
    {"movePlayer": {"x": 100, "y": 200}},
    {"snapshot": "named", "sprites": [{"tag": "MORE", "from": 1, "to": 15}, {"tag": "ENEMY", "index": 3}, {"tag": "MOER"}]},
    {"resize": "1080x2400"},
    {"away": true},
    {"away": false}
  ])");
  ASSERT_TRUE(s.ok()) << s.error;
  ASSERT_EQ(s.steps.size(), 14u);
  // The size arrives as one "WxH" string and is split at the parse, so "1080x2400" must come out
  // as width 1080 and height 2400 and not the other way round.
  EXPECT_EQ(s.steps[11].kind, Step::Kind::resize);
  EXPECT_EQ(s.steps[11].width, 1080);
  EXPECT_EQ(s.steps[11].height, 2400);
  EXPECT_EQ(s.steps[12].kind, Step::Kind::away);
  // Putting the game away and bringing it back are the same kind of step; only this flag tells
  // them apart.
  EXPECT_TRUE(s.steps[12].away);
  EXPECT_FALSE(s.steps[13].away);
  EXPECT_EQ(s.steps[0].ms, 250);
  EXPECT_EQ(s.steps[1].name, "dt2");
  EXPECT_EQ(s.steps[1].ms, 4000);
  // A waitFor without a timeout takes the default, and it lands in ms, the same field that holds a
  // wait's length and a hold's duration.
  EXPECT_EQ(s.steps[2].ms, scenario::kDefaultTimeoutMs);
  // A target has two forms. With isSprite set, tag and index say where to touch; without it, x and
  // y do, as in the tap at 10.5, -4 further down, which also shows that fractions and negative
  // coordinates are accepted.
  EXPECT_TRUE(s.steps[3].target.isSprite);
  EXPECT_EQ(s.steps[3].target.tag, "BUTTON");
  EXPECT_EQ(s.steps[3].target.index, 2);
  EXPECT_EQ(s.steps[3].phase, engine::TouchPhase::moved);
  EXPECT_EQ(s.steps[3].id, 3);
  EXPECT_FALSE(s.steps[4].target.isSprite);
  EXPECT_EQ(s.steps[4].target.x, 10.5);
  EXPECT_EQ(s.steps[4].target.y, -4);
  // The tap gives no id, so it gets touch id 1.
  EXPECT_EQ(s.steps[4].id, 1);
  // A target that names only a tag means the first sprite of that tag: indices count from 1, and
  // an index of 0 is refused.
  EXPECT_EQ(s.steps[5].target.index, 1);
  EXPECT_EQ(s.steps[5].ms, 600);
  EXPECT_EQ(s.steps[6].name, "after jump");
  EXPECT_EQ(s.steps[7].kind, Step::Kind::enter);
  // The parse refuses names that are not save keys, so "unlok" is right as spelt here; correcting
  // the spelling in the script would break the step. Both values are kept, since false is a value
  // to store and not the same as leaving the key out.
  EXPECT_EQ(s.steps[8].save, (std::map<std::string, bool>{{"lv7s1", true}, {"unlok", false}}));
  EXPECT_EQ(s.steps[9].kind, Step::Kind::movePlayer);
  // A snapshot without a sprites list leaves this empty. Writing an empty list in the script is
  // refused instead, so the empty vector can only mean that none was asked for.
  EXPECT_TRUE(s.steps[6].sprites.empty());
  // The tag is the run's to check: the scene decides what a sprites entry finds.
  const auto& named = s.steps[10].sprites;
  // The three ways to write an entry all become one inclusive range: from 1 to 15 stays as given,
  // index 3 becomes 3 to 3, and a bare tag becomes 1 to 1. The misspelt "MOER" passes here,
  // whereas an unknown tag in a tap's target is already refused by the parse.
  ASSERT_EQ(named.size(), 3u);
  EXPECT_EQ(named[0].tag, "MORE");
  EXPECT_EQ(named[0].from, 1);
  EXPECT_EQ(named[0].to, 15);
  EXPECT_EQ(named[1].from, 3);
  EXPECT_EQ(named[1].to, 3);
  EXPECT_EQ(named[2].tag, "MOER");
  EXPECT_EQ(named[2].from, 1);
  EXPECT_EQ(named[2].to, 1);
  // An array with no steps is a valid script, unlike a text that is empty or only white space.
  EXPECT_TRUE(scenario::parse("[]").ok());
}

// Key names are those of SDL, matched with their case and inner spaces: "Right" and "Keypad Enter"
// are taken, while "right" and "Enter" are refused in the test below. Pad steps take button names
// and also stick directions such as "stickup", but not an axis name such as "leftx". All of them
// are kept in the step's name field.
TEST(ScenarioParse, ReadsKeyAndPadSteps) {
  const auto s = scenario::parse(R"([{"keyDown": "Right"}, {"keyUp": "Keypad Enter"}, {"key": "A"},
      {"padDown": "dpleft"}, {"padUp": "stickup"}])");
  ASSERT_TRUE(s.ok()) << s.error;
  ASSERT_EQ(s.steps.size(), 5u);
  const std::pair<Step::Kind, const char*> want[] = {{Step::Kind::keyDown, "Right"},
                                                     {Step::Kind::keyUp, "Keypad Enter"},
                                                     {Step::Kind::key, "A"},
                                                     {Step::Kind::padDown, "dpleft"},
                                                     {Step::Kind::padUp, "stickup"}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(s.steps[i].kind, want[i].first) << i;
    EXPECT_EQ(s.steps[i].name, want[i].second) << i;
  }
}

// Errors count steps from 1 and add the step's kind in brackets once it is known, so a step with
// no key or with two has no bracket. Limits are tried just past their edge: 600 and 401 sprites
// make 1001, one over the 1000 allowed. Two kinds of large number are told apart: 1e300 fits a
// double and fails the time's own range, while 1e400 does not fit and is refused as the text is
// read.
TEST(ScenarioParse, RefusesBadScriptsNamingTheStep) {
  struct Case {
    std::string text;
    const char* message;  // a part of the error
  } cases[] = {
      {R"({"wait": 5})", "a script is a JSON array"},
      {R"([{"wait": 5})", "not valid JSON"},
      {"", "the script is empty"},
      {" \n\t\r\n", "the script is empty"},
      {"[{\"snapshot\": \"\xff\"}]", "not valid JSON"},
      {R"([1])", "step 1: a step must be an object"},
      {R"([{}])", "step 1: no step key"},
      {R"([{"wait": 5}, {"wiat": 5}])", "step 2: no step key among \"wiat\""},
      {R"([{"wait": 5, "tap": {"x": 1, "y": 2}}])", "step 1: has two step keys"},
      {R"([{"wait": 5, "ms": 3}])", "step 1 (wait): unknown key \"ms\""},
      {R"([{"wait": -1}])", "step 1 (wait): the time must lie between"},
      {R"([{"wait": "5"}])", "step 1 (wait): the time must be a number"},
      {R"([{"wait": 1e300}])", "step 1 (wait): the time must lie between"},
      {R"([{"wait": true}])", "step 1 (wait): the time must be a number"},
      {R"([{"waitFor": "dt2"}])", "step 1 (waitFor): wants {\"scene\": NAME}"},
      {R"([{"waitFor": {"scene": "dt2", "x": 1}}])", "step 1 (waitFor): wants"},
      {R"([{"waitFor": {"scene": ""}}])", "step 1 (waitFor): the scene must be a non-empty string"},
      {R"([{"waitFor": {"scene": "dt2"}, "timeout": null}])", "step 1 (waitFor): the timeout must be a number"},
      {R"([{"key": "right"}])", "step 1 (key): \"right\" is no key name of SDL's"},
      {R"([{"keyDown": "Enter"}])", "step 1 (keyDown): \"Enter\" is no key name"},
      {R"([{"keyUp": ""}])", "step 1 (keyUp): the key must be a non-empty string"},
      {R"([{"key": "Space", "id": 2}])", "step 1 (key): unknown key \"id\""},
      {R"([{"padDown": "A"}])", "step 1 (padDown): \"A\" is no game pad button"},
      {R"([{"padUp": "leftx"}])", "step 1 (padUp): \"leftx\" is no game pad button"},
      {R"([{"padDown": 1}])", "step 1 (padDown): the button must be a non-empty string"},
      {R"([{"touch": {"x": 1, "y": 2}}])", "step 1 (touch): needs a \"phase\""},
      {R"([{"touch": {"x": 1, "y": 2}, "phase": "down"}])", "step 1 (touch): the phase must be"},
      {R"([{"touch": {"x": 1, "y": 2}, "phase": "began", "id": -1}])", "step 1 (touch): the touch id must be"},
      {R"([{"tap": {"x": 1, "y": 2}, "id": 1.5}])", "step 1 (tap): the touch id must be a whole number"},
      {R"([{"tap": {"tag": "BUTTONS", "index": 2}}])", "step 1 (tap): unknown tag \"BUTTONS\""},
      {R"([{"tap": {"tag": 15}}])", "step 1 (tap): the tag must be a string"},
      {R"([{"tap": {"tag": "BUTTON", "index": 0}}])", "step 1 (tap): the index must be a whole number from 1"},
      {R"([{"tap": {"tag": "BUTTON", "index": 2.5}}])", "step 1 (tap): the index must be a whole number"},
      {R"([{"tap": {"tag": "BUTTON", "x": 2}}])", "step 1 (tap): unknown key \"x\" in the target"},
      {R"([{"tap": {"x": 1}}])", "step 1 (tap): the target must be"},
      {R"([{"tap": {"x": 1, "y": "2"}}])", "step 1 (tap): y must be a number"},
      {R"([{"tap": {"x": 1e9, "y": 2}}])", "step 1 (tap): x must be a number within"},
      {R"([{"tap": [1, 2]}])", "step 1 (tap): the target must be"},
      {R"([{"hold": {"x": 1, "y": 2}}])", "step 1 (hold): needs \"ms\""},
      {R"([{"hold": {"x": 1, "y": 2}, "ms": 9e9}])", "step 1 (hold): the time must lie between"},
      {R"([{"snapshot": ""}])", "step 1 (snapshot): the label must be a non-empty string"},
      {R"([{"snapshot": 3}])", "step 1 (snapshot): the label must be"},
      {R"([{"enter": null}])", "step 1 (enter): the scene must be"},
      {R"([{"setSave": {"lv7s1": "yes"}}])", "step 1 (setSave): the value of \"lv7s1\" must be true or false"},
      {R"([{"setSave": {"lv99s1": true}}])", "step 1 (setSave): \"lv99s1\" is not a save key"},
      {R"([{"setSave": {}}])", "step 1 (setSave): wants an object"},
      {R"([{"movePlayer": "crate"}])", "step 1 (movePlayer): the target must be"},
      {R"([{"wait": 5, "sprites": []}])", "step 1 (wait): unknown key \"sprites\""},
      {R"([{"resize": 1136}])", "step 1 (resize): wants the screen's new size as \"WxH\""},
      {R"([{"resize": "wide"}])", "step 1 (resize): wants WxH in pixels"},
      {R"([{"resize": "300x200"}])", "step 1 (resize): 300x200 is smaller than any screen"},
      {R"([{"resize": "17000x4000"}])", "step 1 (resize): 17000x4000 is larger than any window the game opens: the largest is 16384x16384"},
      {R"([{"away": "yes"}])", "step 1 (away): wants true (the game put away) or false (brought back)"},
      {R"([{"snapshot": "a", "sprites": []}])", "step 1 (snapshot): \"sprites\" wants a list of"},
      {R"([{"snapshot": "a", "sprites": {"tag": "MORE"}}])", "step 1 (snapshot): \"sprites\" wants a list of"},
      {R"([{"snapshot": "a", "sprites": ["MORE"]}])", "step 1 (snapshot): sprites entry 1 must be"},
      {R"([{"snapshot": "a", "sprites": [{"index": 2}]}])", "step 1 (snapshot): sprites entry 1 must be"},
      {R"([{"snapshot": "a", "sprites": [{"tag": ""}]}])", "sprites entry 1: the tag must be a non-empty string"},
      {R"([{"snapshot": "a", "sprites": [{"tag": 26}]}])", "sprites entry 1: the tag must be a non-empty string"},
      {R"([{"snapshot": "a", "sprites": [{"tag": "MORE"}, {"tag": "MORE", "at": 2}]}])", "sprites entry 2: unknown key \"at\""},
      {R"([{"snapshot": "a", "sprites": [{"tag": "MORE", "index": 2, "to": 3}]}])", "sprites entry 1 has both \"index\" and a range"},
      {R"([{"snapshot": "a", "sprites": [{"tag": "MORE", "from": 2}]}])", "sprites entry 1 wants both \"from\" and \"to\""},
      {R"([{"snapshot": "a", "sprites": [{"tag": "MORE", "from": 5, "to": 4}]}])", "sprites entry 1 runs backwards"},
      {R"([{"snapshot": "a", "sprites": [{"tag": "MORE", "from": 0, "to": 4}]}])", "sprites entry 1: from must be a whole number from 1"},
      {R"([{"snapshot": "a", "sprites": [{"tag": "MORE", "index": 1.5}]}])", "sprites entry 1: the index must be a whole number"},
      {R"([{"snapshot": "a", "sprites": [{"tag": "MORE", "from": 1, "to": 1e6}]}])", "sprites entry 1: to must be a whole number from 1 to 100000"},
      {R"([{"snapshot": "a", "sprites": [{"tag": "MORE", "from": 1, "to": 600}, {"tag": "ENEMY", "from": 1, "to": 401}]}])",
       "step 1 (snapshot): \"sprites\" names more than 1000 sprites"},
      // A key given twice, at any depth of one step: the reading would keep the last unseen.
      {R"([{"wait": 5}, {"wait": 5, "wait": 6}])", "step 2 (wait): \"wait\" is given twice"},
      {R"([{"id": 1, "id": 2, "tap": {"x": 1, "y": 2}}])", "step 1: \"id\" is given twice"},
      {R"([{"tap": {"tag": "BUTTON", "index": 2, "index": 3}}])", "step 1 (tap): \"index\" is given twice"},
      {R"([{"setSave": {"lv7s1": true, "lv7s1": false}}])", "step 1 (setSave): \"lv7s1\" is given twice"},
      {R"([{"snapshot": "a", "sprites": [{"tag": "MORE"}, {"tag": "MORE", "tag": "ENEMY"}]}])",
       "step 1 (snapshot): \"tag\" is given twice"},
      // Numbers past what the reading can hold, and faults of the text, placed in their step.
      {R"([{"wait": 1e400}])", "step 1 (wait): the number 1e400 is beyond range"},
      {R"([{"wait": 1}, {"tap": {"x": -1e999, "y": 2}}])", "step 2 (tap): the number -1e999 is beyond range"},
      {R"([{"wait": 1}, 1e400])", "step 2: the number 1e400 is beyond range"},
      {"[{\"hold\": {\"x\": 1, \"y\": 2}, \"ms\": 1" + std::string(400, '0') + "}]",
       "step 1 (hold): the number 1000000000000000000000000000000000000... is beyond range"},
      {R"([{"wait": 1}, {"wait": 2,}])", "step 2 (wait): not valid JSON"},
  };
  // Each case must fail for its own reason, so the message is looked for as well as the failure. A
  // script that fails on the wrong check would otherwise still pass here.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto s = scenario::parse(c.text);
    EXPECT_FALSE(s.ok());
    // No steps survive an error, not even the good ones before the bad one. In the "wiat" case the
    // first wait is valid and is dropped too, so half a script can never be played.
    EXPECT_TRUE(s.steps.empty());
    // Found anywhere in the error, because several cases leave out the step prefix or the end of
    // the message.
    EXPECT_NE(s.error.find(c.message), std::string::npos) << s.error;
  }
}

// Refused naming the step the nesting is in, as every other refusal names its step.
TEST(ScenarioParse, RefusesNestingBeyondReasonWithoutRecursingIntoIt) {
  // nested(2) gives "[[]]". The script's own array is level 1, so an array around nested(32) has
  // 33 levels and is refused, while one around nested(31) has exactly 32 and is allowed. Inside a
  // step the object counts too: array, object and nested(31) again make 33. The depth of 200000 is
  // there because a reader that called itself once per level could run out of stack before it
  // reported anything.
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {nested(200000), "step 1: nests deeper than 32 levels"},
      {"[" + nested(32) + "]", "step 1: nests deeper than 32 levels"},
      {R"([{"wait": 1}, 7, {"tap": {"x": 1, "y": 2}, "id": )" + nested(31) + "}]",
       "step 3 (tap): nests deeper than 32 levels"},
      // The kind is named only once its key has been read.
      {R"([{"wait": 1}, {"sprites": )" + nested(31) + R"(, "snapshot": "a"}])", "step 2: nests deeper than 32 levels"},
      {std::string(R"([{"wait": 1},)") + "\n\t" + R"({"snapshot": "a,b", "sprites": [{"tag": ")" + nested(40) + R"("}, )" +
           nested(30) + "]}]",
       "step 2 (snapshot): nests deeper than 32 levels"},
      {R"({"steps": )" + nested(32) + "}", "the script nests deeper than 32 levels"},
  };
  for (const auto& c : cases) {
    // The deepest case is 400000 characters long, so only its start goes into the trace.
    SCOPED_TRACE(c.text.substr(0, 80));
    const auto s = scenario::parse(c.text);
    EXPECT_FALSE(s.ok());
    // rfind from position 0 matches only at the start, so here the error has to begin with the
    // expected words. This is stricter than a search and catches a wrong step number or a missing
    // kind.
    EXPECT_EQ(s.error.rfind(c.message, 0), 0u) << s.error;
  }
  // 32 levels are allowed, and brackets inside strings do not count.
  EXPECT_EQ(scenario::parse("[" + nested(31) + "]").error.find("nests deeper"), std::string::npos);
  EXPECT_TRUE(scenario::parse(R"([{"snapshot": "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["}])").ok());
}

TEST(ScenarioParse, LabelsCannotLeadAScreenshotIntoAnotherFolder) {
  // The pattern's own slashes and dots are kept; only characters that come from the label are
  // replaced, here the space by an underscore.
  EXPECT_EQ(scenario::screenshotPath("out/{label}.png", "after jump"), "out/after_jump.png");
  // The six characters of "../../" become six underscores, one each, so no separator is left to
  // climb out of the folder with. Each {label} in the pattern is filled in, not just the first.
  EXPECT_EQ(scenario::screenshotPath("out/{label}/{label}.png", "../../etc"), "out/______etc/______etc.png");
  // A pattern without {label} names one fixed file, whatever the snapshot is called.
  EXPECT_EQ(scenario::screenshotPath("shot.png", "a"), "shot.png");
}

// What is compared is the file name after replacement, not the label. That is why "x/y" and "x_y"
// clash, and why "é" and "ü" do: each is two bytes in UTF-8, and each byte becomes an underscore,
// which gives __.png for both. Letter case and the hyphen survive, so "a", "A" and "a-b" are three
// names. The step number counts every step: with a wait between them, the second snapshot is step
// 3.
TEST(ScenarioParse, TwoSnapshotsNeverWriteOnePicture) {
  struct Case {
    const char* steps;
    const char* pattern;
    const char* refusal;  // empty: the script runs
  } cases[] = {
      {R"({"snapshot": "a"}, {"wait": 1}, {"snapshot": "a"})", "out/{label}.png",
       R"(step 3 (snapshot): the label "a" would write out/a.png, as step 1's "a" does)"},
      {R"({"snapshot": "x/y"}, {"snapshot": "x_y"})", "out/{label}.png",
       R"(step 2 (snapshot): the label "x_y" would write out/x_y.png, as step 1's "x/y" does)"},
      {R"({"snapshot": "é"}, {"snapshot": "b"}, {"snapshot": "ü"})", "{label}.png",
       R"(step 3 (snapshot): the label "ü" would write __.png, as step 1's "é" does)"},
      {R"({"snapshot": "a"}, {"snapshot": "A"}, {"snapshot": "a-b"})", "out/{label}.png", ""},
      // One file asked for, which each snapshot overwrites; or no pictures, the labels naming lines only.
      {R"({"snapshot": "a"}, {"snapshot": "a"})", "out/shot.png", ""},
      {R"({"snapshot": "a"}, {"snapshot": "a"})", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.steps) + " to " + c.pattern);
    const auto script = scenario::parse(std::string("[") + c.steps + "]");
    // The script itself has to parse. A clash depends on the picture pattern, which the parse does
    // not know, so it can only be found once the run's options are there.
    ASSERT_TRUE(script.ok()) << script.error;
    scenario::RunOptions options;
    options.screenshotPattern = c.pattern;
    // An empty string means that nothing is refused. The check needs only the script and the
    // options, so no game is started here.
    const std::string said = scenario::refusal(script, options);
    if (*c.refusal) {
      EXPECT_EQ(said.rfind(c.refusal, 0), 0u) << said;
    } else {
      EXPECT_EQ(said, "");
    }
  }
}

// Runs a script on a fresh game; what it printed and returned.
class ScenarioRun : public game_testing::GameTest {
 protected:
  // Clears what the last run left before it plays, so out, err and lines always belong to the
  // latest call. The game is not renewed: a second call in the same test goes on where the first
  // one stopped, unless TearDown() comes between them. A script that failed to parse is passed on
  // as it is, since the exit code and the message for it are part of what is tested.
  int run(const std::string& text, const scenario::RunOptions& runOptions = {}) {
    out.str("");
    err.str("");
    lines.clear();
    const int code = scenario::run(scenario::parse(text), game(), runOptions, out, err);
    std::istringstream in(out.str());
    // The parse throws on anything that is not JSON, so a stray message on the snapshot stream
    // fails the test instead of being skipped.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return code;
  }
  std::ostringstream out, err;
  // One element for each snapshot the run reached, in order, so its size also tells how far a
  // script that stopped early got.
  std::vector<nlohmann::json> lines;
};

TEST_F(ScenarioRun, ASnapshotAfterAWaitShowsTheScreenTheTitleAndTheTime) {
  ASSERT_EQ(run(R"([{"wait": 1000}, {"snapshot": "title"}])"), scenario::kExitOk) << err.str();
  ASSERT_EQ(lines.size(), 1u);
  const auto& j = lines[0];
  EXPECT_EQ(j["label"], "title");
  EXPECT_EQ(j["timeMs"], 1000);
  // The title scene may not be registered. Then no scene is current, the snapshot gives an empty
  // name, and the console has to say why; the rest of the line is expected either way.
  if (game().engine().scenes().knows("titlescreen")) {
    EXPECT_EQ(j["scene"], "titlescreen");
  } else {
    EXPECT_EQ(j["scene"], "");
    EXPECT_TRUE(game().consoleHas("no scene named \"titlescreen\""));
  }
  // The content area is in the game's own units, not in screen pixels. The double braces build an
  // object, because nlohmann reads a list of pairs that each begin with a string as keys and
  // values.
  EXPECT_EQ(j["content"], nlohmann::json({{"width", 490}, {"height", 320}}));
  EXPECT_EQ(j.value("contentShape", ""), "ratioOver177");
  EXPECT_EQ(j.value("layoutShape", ""), "ratioOver177");
  EXPECT_EQ(j["indicator"], false);
  EXPECT_TRUE(j["save"].is_object());
  EXPECT_TRUE(j["sounds"].is_array());
  EXPECT_TRUE(j["loaded"].is_array());
}

// The snapshot follows the commit with no wait between them, so a saved key has to be readable at
// once. The last check asks the game itself, so that the line cannot merely repeat the script.
TEST_F(ScenarioRun, CommittedKeysShowInTheNextSnapshot) {
  ASSERT_EQ(run(R"([{"setSave": {"lv7s1": true, "owm1": false}}, {"snapshot": "saved"}])"), scenario::kExitOk) << err.str();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["save"]["lv7s1"], true);
  EXPECT_EQ(lines[0]["save"]["owm1"], false);
  EXPECT_EQ(game().savedValues()["lv7s1"], true);
}

// The script enters only the load transit, which leads on to the level by itself. The waitFor is
// needed because dt2 is not current yet when the enter step is done.
TEST_F(ScenarioRun, EnteringALevelsLoadTransitLeadsIntoTheLevel) {
  ASSERT_EQ(run(R"([{"enter": "dt2load"}, {"waitFor": {"scene": "dt2"}, "timeout": 5000}, {"wait": 100},
                    {"snapshot": "in"}])"),
            scenario::kExitOk)
      << err.str();
  ASSERT_EQ(lines.size(), 1u);
  const auto& j = lines[0];
  EXPECT_EQ(j["scene"], "dt2");
  // The load transit is gone once the level has started.
  const auto loaded = j["loaded"].get<std::vector<std::string>>();
  // Both directions are checked: the level must be among the loaded scenes and its transit must
  // not be, or each level entered would leave another scene behind.
  EXPECT_NE(std::find(loaded.begin(), loaded.end(), "dt2"), loaded.end());
  EXPECT_EQ(std::find(loaded.begin(), loaded.end(), "dt2load"), loaded.end());
  ASSERT_TRUE(j.contains("level"));
  EXPECT_EQ(j["level"]["phase"], "phasePlaying");
  // The level's music began on its way in.
  bool music = false;
  // Channel 1 is the music's channel. Any sound listed on it will do, because this test is not
  // about which track the level plays.
  for (const auto& s : j["sounds"]) music = music || s["channel"] == 1;
  EXPECT_TRUE(music) << j["sounds"].dump();
  // Without the level's document there is no player; once dt2 is drawn it has one.
  if (!j["level"]["player"].is_null()) {
    EXPECT_TRUE(j["level"]["player"].contains("animation"));
    EXPECT_FALSE(j["level"]["visibleButtons"].empty());
  }
}

// Whatever scene an enter step leaves, the game goes on as after its own roads: the scene
// left is removed, so a later road builds the scene it leads to afresh.
TEST_F(ScenarioRun, EnterRemovesTheSceneItLeaves) {
  // These are pieces of a script without the outer brackets, so that cases can chain them with ",
  // ". The brackets and the closing snapshot are added where the case is run.
  const std::string intoMallp2 = R"({"enter": "spc1"}, {"waitFor": {"scene": "spc1"}},
      {"enter": "mallp2load"}, {"waitFor": {"scene": "mallp2"}})";
  const std::string intoDt2 = R"({"enter": "dt2load"}, {"waitFor": {"scene": "dt2"}})";
  struct Case {
    const char* why;
    std::string steps;  // before the snapshot
    std::vector<std::string> loaded;
    const char* music;  // playing on channel 1
  } cases[] = {
      // mallp2's load transit removes mallp1, the scene the game enters it from.
      {"the map into mallp2's load", intoMallp2, {"mallp2"}, "mallp21.mp3"},
      {"and its quit", intoMallp2 + R"(, {"tap": {"tag": "BUTTON", "index": 10}}, {"tap": {"tag": "BUTTON", "index": 15}},
                                          {"waitFor": {"scene": "spc1"}})",
       {"spc1"}, "mapTheme.mp3"},
      {"a level into its own load", intoDt2 + ", " + intoDt2, {"dt2"}, "mallp1.mp3"},
      // The level starts first and removes the load, which is then entered afresh.
      {"a load into its level, again while the level fades in",
       R"({"enter": "dt2load"}, {"wait": 1300}, {"enter": "dt2load"}, {"waitFor": {"scene": "dt2"}})", {"dt2"},
       "mallp1.mp3"},
      {"a level into another's load", intoDt2 + R"(, {"enter": "dt1load"}, {"waitFor": {"scene": "dt1"}})", {"dt1"}, "Urb2tension2.mp3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_EQ(run("[" + c.steps + R"(, {"snapshot": "end"}])"), scenario::kExitOk) << err.str();
    ASSERT_EQ(lines.size(), 1u);
    const auto& j = lines[0];
    // The whole list is compared, so one scene left behind fails the case even when the right
    // scene is current.
    EXPECT_EQ(j["loaded"].get<std::vector<std::string>>(), c.loaded);
    // The map has no level part in its snapshot, so the player is asked for only where there is
    // one.
    if (j.contains("level")) {
      EXPECT_FALSE(j["level"]["player"].is_null());
    }
    // One channel entry has to match on number, file and status together. The right file paused,
    // or another track playing, does not count.
    bool playing = false;
    for (const auto& ch : j["channels"])
      playing = playing || (ch["channel"] == 1 && ch["file"] == c.music && ch["status"] == "playing");
    EXPECT_TRUE(playing) << j["channels"].dump();
    // Ends this case's game. Without it the next script would start in the scene this one ended
    // in, and the list of loaded scenes would no longer start from a launch.
    TearDown();
  }
}

TEST_F(ScenarioRun, TouchesAndMovesReachTheLevel) {
  const int code = run(R"([{"enter": "dt2load"}, {"waitFor": {"scene": "dt2"}},
      {"movePlayer": {"x": 300, "y": 100}}, {"snapshot": "moved"},
      {"tap": {"tag": "BUTTON", "index": 10}}, {"snapshot": "paused"}])");
  // The game's own dt2 document may still be short of its player or buttons.
  if (code == scenario::kExitBadScript &&
      (err.str().find("has no player") != std::string::npos || err.str().find("has no BUTTON") != std::string::npos))
    GTEST_SKIP() << err.str();
  // Only the two messages about a missing player or button lead to a skip; any other failure,
  // including a different bad script error, still fails here.
  ASSERT_EQ(code, scenario::kExitOk) << err.str();
  ASSERT_EQ(lines.size(), 2u);
  // The move has to land exactly on the asked point. The script has no wait between the move and
  // its snapshot, as a running level could carry the player on.
  EXPECT_EQ(lines[0]["level"]["player"]["x"], 300);
  EXPECT_EQ(lines[0]["level"]["player"]["y"], 100);
  EXPECT_EQ(lines[1]["level"]["phase"], "phasePaused");
}

// The snapshot before the wait is printed and the one after it is not: a timeout ends the script
// there but keeps what was already written.
TEST_F(ScenarioRun, AWaitForThatTimesOutStopsTheScriptWithThree) {
  ASSERT_EQ(run(R"([{"snapshot": "a"}, {"waitFor": {"scene": "dt2"}, "timeout": 500}, {"snapshot": "b"}])"),
            scenario::kExitTimeout);
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_NE(err.str().find("step 2 (waitFor): \"dt2\" was not current within 500 ms"), std::string::npos) << err.str();
  EXPECT_GE(game().nowMs(), 500);
  // Time passes in frames of 1000/60 ms, about 16.7. The wait may run over its 500 ms by one
  // frame, to about 516.7, but a second one would reach 533 and fail.
  EXPECT_LT(game().nowMs(), 520);
}

// Each of these stops the run with the bad script code, whether the fault shows in the parse, as
// with "wiat", or only once the scene is known. Entering the current scene again is refused, and
// the message offers a reload scene only where there is one: for "bare" the expected text ends in
// a line break right after "one step".
TEST_F(ScenarioRun, StepsTheGameCannotTakeStopTheScriptWithTwo) {
  options.moreScenes = [](engine::SceneManager& scenes) {
    // A plain engine scene, not a level: it has no document and no player, so targets that depend
    // on those have nothing to resolve against.
    scenes.registerScene("bare", [](engine::Engine& e) { return std::make_unique<engine::Scene>(e); });
  };
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {R"([{"enter": "bare"}, {"tap": {"tag": "BUTTON", "index": 2}}])",
       "step 2 (tap): the current scene \"bare\" has no level document"},
      {R"([{"enter": "bare"}, {"movePlayer": {"x": 1, "y": 2}}])", "step 2 (movePlayer): the current scene \"bare\" has no player"},
      {R"([{"enter": "dt2load"}, {"waitFor": {"scene": "dt2"}}, {"hold": {"tag": "BUTTON", "index": 900}, "ms": 10}])",
       "step 3 (hold): the current scene \"dt2\" has no BUTTON sprite 900"},
      {R"([{"wait": 1}, {"wiat": 1}])", "step 2: no step key"},
      {R"([{"enter": "dt2load"}, {"waitFor": {"scene": "dt2"}}, {"enter": "dt2"}])",
       "step 3 (enter): \"dt2\" is the current scene; it cannot be left and entered afresh in one step: enter \"dt2reload\""},
      {R"([{"enter": "bare"}, {"enter": "bare"}])", "step 2 (enter): \"bare\" is the current scene; it cannot be left and entered afresh in one step\n"},
      // The HUD is only on the screen.
      {R"([{"enter": "dt2load"}, {"waitFor": {"scene": "dt2"}}, {"movePlayer": {"tag": "BUTTON", "index": 10}}])",
       "step 3 (movePlayer): BUTTON 10 of \"dt2\" is fixed on screen, outside the level's view, and has no body"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(run(c.text), scenario::kExitBadScript);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    // The next case needs a game that has not entered "bare" or dt2 yet.
    TearDown();
  }
}

// A sprites entry that finds nothing is reported but does not stop the run, unlike a tap or a hold
// on a missing sprite. Each position asked for still gets an entry in the snapshot, so a reader
// can rely on the count and the order.
TEST_F(ScenarioRun, ABadSpritesEntryGivesOneLineAndEntriesThatSaySoAndTheRunGoesOn) {
  options.moreScenes = [](engine::SceneManager& scenes) {
    scenes.registerScene("bare", [](engine::Engine& e) { return std::make_unique<engine::Scene>(e); });
  };
  const int code = run(R"([{"enter": "dt2load"}, {"waitFor": {"scene": "dt2"}},
      {"snapshot": "named", "sprites": [{"tag": "MOER", "from": 1, "to": 2}, {"tag": "BUTTON", "from": 2, "to": 900},
                                        {"tag": "BUTTON", "index": 10}, {"tag": "BUTTON", "index": 950},
                                        {"tag": "MAINCHAR", "from": 1, "to": 2}]},
      {"enter": "bare"}, {"snapshot": "no document", "sprites": [{"tag": "BUTTON"}]}])");
  ASSERT_EQ(code, scenario::kExitOk) << err.str();
  ASSERT_EQ(lines.size(), 2u);
  const std::string said = err.str();
  EXPECT_NE(said.find("step 3 (snapshot): sprites entry 1: unknown tag \"MOER\"\n"), std::string::npos) << said;
  const auto& named = lines[0]["sprites"];
  // The five entries give 2, 899 (2 to 900 inclusive), 1, 1 and 2, which makes 905. In the list
  // they begin at positions 0, 2, 901, 902 and 903, the numbers used in the checks below.
  ASSERT_EQ(named.size(), 2u + 899u + 1u + 1u + 2u) << "one entry for every position asked for";
  std::size_t held = 0;  // BUTTON sprites dt2 holds
  // Counts from the second entry alone. Its range starts at BUTTON 2, so dt2 has held + 1 buttons
  // and the first missing one is held + 2. With 20 buttons held would be 19, and the message would
  // say that 21 to 900 do not exist.
  for (std::size_t i = 2; i < 901; ++i)
    if (named[i]["exists"] == true) ++held;
  ASSERT_GT(held, 0u);
  EXPECT_NE(said.find("step 3 (snapshot): sprites entry 2: the current scene \"dt2\" has " + std::to_string(held + 1) +
                      " BUTTON sprites, so " + std::to_string(held + 2) + " to 900 do not exist\n"),
            std::string::npos)
      << said;
  EXPECT_EQ(named[0], nlohmann::json({{"tag", "MOER"}, {"index", 1}, {"exists", false}}));
  EXPECT_EQ(named[1]["index"], 2);
  // Position 900 closes the range that began at position 2, so it is BUTTON 900.
  EXPECT_EQ(named[900], nlohmann::json({{"tag", "BUTTON"}, {"index", 900}, {"exists", false}}));
  // BUTTON 10 is already inside the range before it and is listed again here: overlapping entries
  // are not merged.
  EXPECT_EQ(named[901]["index"], 10);
  EXPECT_EQ(named[901]["exists"], true);
  EXPECT_TRUE(named[901]["body"].is_null()) << "the HUD has no bodies";
  // One position past the list, and a list of one, are told in the singular.
  EXPECT_NE(said.find("step 3 (snapshot): sprites entry 4: the current scene \"dt2\" has " + std::to_string(held + 1) +
                      " BUTTON sprites, so 950 does not exist\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("step 3 (snapshot): sprites entry 5: the current scene \"dt2\" has 1 MAINCHAR sprite, so 2 does "
                      "not exist\n"),
            std::string::npos)
      << said;
  EXPECT_EQ(named[903]["exists"], true);
  EXPECT_EQ(named[904]["exists"], false);
  EXPECT_NE(said.find("step 5 (snapshot): sprites entry 1: the current scene \"bare\" has no level document"),
            std::string::npos)
      << said;
  // In a scene without a document the entry is still printed, marked as not existing, so the list
  // keeps its length there too.
  EXPECT_EQ(lines[1]["sprites"], nlohmann::json::parse(R"([{"tag": "BUTTON", "index": 1, "exists": false}])"));
  // Nothing else was said: one line for each bad entry.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 5) << said;
}

// Another program holds the store's write lock for the whole run: the boxes the script
// commits never reach the file, and a run that would have passed fails, naming them; but a
// caller that plays a step at a time (the benchmarks) is not held up by the disk at every step.
TEST_F(ScenarioRun, BoxesThatNeverReachedTheFileAreNamedAndFailTheRun) {
  // A step's own failure decides the exit code: the locked run that also times out returns the
  // timeout code, yet still names its boxes. Without waitForSaves the run neither waits for the
  // writes nor reports them, and passes.
  struct Case {
    const char* why;
    bool locked;
    const char* text;
    int code;
    bool waitForSaves = true;
  } cases[] = {
      {"free", false, R"([{"setSave": {"lv7s1": true, "owm1": false}}])", scenario::kExitOk},
      {"locked", true, R"([{"setSave": {"lv7s1": true, "owm1": false}}])", scenario::kExitError},
      {"locked, and a step that fails on its own", true,
       R"([{"setSave": {"lv7s1": true, "owm1": false}}, {"waitFor": {"scene": "dt2"}, "timeout": 100}])",
       scenario::kExitTimeout},
      {"locked, its writes left in flight", true, R"([{"setSave": {"lv7s1": true, "owm1": false}}])", scenario::kExitOk,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    store_test::TempFolder folder;
    // The store is a temporary that is gone at the end of the statement, so it has opened the
    // folder once and holds nothing by the time the lock is taken.
    ASSERT_TRUE(engine::SaveStore().open(folder.path));
    // Declared after the folder, so it is destroyed first and the lock is released while its
    // file's folder is still there.
    std::optional<store_test::WriteLock> lock;
    if (c.locked) {
      lock.emplace(folder.file());
      ASSERT_TRUE(lock->held);
    }
    // Has to come before game() is first used in this case, because the game takes its save folder
    // from the options when it is built.
    options.saveFolder = folder.path;
    // The store opens and counts as persistent even in the locked cases. The lock stops writes,
    // not the opening, so the failure can only show up at the end of the run.
    ASSERT_TRUE(game().engine().store().persistent());
    scenario::RunOptions o;
    o.waitForSaves = c.waitForSaves;
    EXPECT_EQ(run(c.text, o), c.code);
    const std::string said = err.str();
    const auto named = said.find("kept in memory only: ");
    EXPECT_EQ(named != std::string::npos, c.locked && c.waitForSaves) << said;
    if (named != std::string::npos) {
      // The keys are looked for only after the phrase, so a mention of them elsewhere in the
      // output cannot satisfy the checks.
      const std::string boxes = said.substr(named);
      EXPECT_NE(boxes.find("lv7s1"), std::string::npos) << said;
      EXPECT_NE(boxes.find("owm1"), std::string::npos) << said;
    }
    // The game goes before the lock and the folder, which end with the loop body, so its store is
    // closed while the files it uses still exist.
    TearDown();
  }
}

TEST_F(ScenarioRun, SnapshotsWriteTheFrameWhereTheLabelSays) {
  const auto dir = std::filesystem::path(TEST_BINARY_DIR) / "scenario_shots";
  // Pictures left by an earlier run of the tests would satisfy the checks below without anything
  // being written.
  std::filesystem::remove_all(dir);
  scenario::RunOptions o;
  o.screenshotPattern = (dir / "{label}.png").string();
  ASSERT_EQ(run(R"([{"snapshot": "one"}, {"wait": 100}, {"snapshot": "two"}])", o), scenario::kExitOk) << err.str();
  EXPECT_TRUE(std::filesystem::exists(dir / "one.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "two.png"));

  // Two labels of one file name: nothing runs, and neither picture is written.
  EXPECT_EQ(run(R"([{"snapshot": "x/y"}, {"snapshot": "x_y"}])", o), scenario::kExitBadScript);
  EXPECT_NE(err.str().find("step 2 (snapshot): the label \"x_y\" would write"), std::string::npos) << err.str();
  // The refusal comes before the first step, so not even the first snapshot, whose own name is
  // free, prints its line.
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "x_y.png"));

  // A file that cannot be written is a failure, not a quiet success.
  std::filesystem::create_directories(dir / "blocked.png");
  // A folder now stands where the picture should go. Its parent exists and the label clashes with
  // nothing, so what fails is the picture itself, and the run returns the general error code
  // rather than the one for a bad script.
  o.screenshotPattern = (dir / "blocked.png").string();
  EXPECT_EQ(run(R"([{"snapshot": "x"}])", o), scenario::kExitError);
  EXPECT_NE(err.str().find("step 1 (snapshot): the screenshot could not be written"), std::string::npos) << err.str();
}

// A picture's folder is made when its parent exists. One missing further up, or in the way
// as a file, refuses the script before anything runs, in one line naming the step.
TEST_F(ScenarioRun, AScreenshotsFolderIsMadeOnlyUnderOneThatExists) {
  namespace fs = std::filesystem;
  // Holds the folders of one case at a time. It is removed and made again for each, so a folder
  // made by one case cannot help the next.
  const fs::path base = fs::path(TEST_BINARY_DIR) / "scenario_folders";
  const struct {
    const char* pattern;  // under base; base/file is a file
    const char* problem;  // after "... cannot be written: "; empty: the run writes the picture
  } cases[] = {
      {"new/{label}.png", ""},
      {"{label}/shot.png", ""},
      {"two/levels/{label}.png", "its folder BASE/two/levels does not exist, nor does BASE/two, and only the last folder of a path is made"},
      {"file/{label}.png", "BASE/file is not a folder"},
      {"file/sub/{label}.png", "its folder cannot be made in BASE/file, which is not a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    fs::remove_all(base);
    fs::create_directories(base);
    // The stream is a temporary, closed at the end of the statement, and leaves a plain file named
    // "file" that some patterns then try to use as a folder.
    std::ofstream(base / "file") << "";
    scenario::RunOptions o;
    o.screenshotPattern = (base / c.pattern).string();
    // Worked out with the tool's own function, because the label can be in the folder part as
    // well: "{label}/shot.png" gives a/shot.png, and the folder "a" is what has to be made.
    const fs::path picture = scenario::screenshotPath(o.screenshotPattern, "a");
    const int code = run(R"([{"wait": 100}, {"snapshot": "a"}])", o);
    if (!*c.problem) {
      EXPECT_EQ(code, scenario::kExitOk) << err.str();
      EXPECT_TRUE(fs::is_regular_file(picture));
      EXPECT_EQ(err.str(), "");
      continue;
    }
    // The table writes BASE for a folder known only when the test runs. It can occur more than
    // once in a message, as in the "two/levels" case, hence the loop.
    std::string problem = c.problem;
    for (auto at = problem.find("BASE"); at != std::string::npos; at = problem.find("BASE"))
      problem.replace(at, 4, base.string());
    EXPECT_EQ(code, scenario::kExitError);
    // The whole text is compared, so a second line, or a step number that ignores the wait before
    // the snapshot, fails the case.
    EXPECT_EQ(err.str(), "scenario: step 2 (snapshot): the screenshot " + picture.string() + " cannot be written: " +
                             problem + "\n");
    EXPECT_TRUE(lines.empty()) << "nothing ran";
    // Refusing must leave no trace: of "two/levels" not even the first folder may have been made.
    EXPECT_FALSE(fs::exists(base / "two"));
  }
}

}  // namespace

// --- the device: the screen's size, the game put away -------------------------------------------

// Put away in the middle of play, a level opens its pause menu as its button does, and holds:
// no time passes until it is brought back, and then the menu stays until resume is tapped.
TEST_F(ScenarioRun, PutAwayALevelPausesHoldsAndIsResumedByItsMenu) {
  // The wait of 1500 ms after dt2 becomes current gives the level time to finish its fade, so that
  // it is put away in play and not while it is still loading.
  ASSERT_EQ(run(R"([{"enter": "dt2load"}, {"waitFor": {"scene": "dt2"}, "timeout": 5000}, {"wait": 1500},
                    {"snapshot": "playing"}, {"away": true}, {"snapshot": "away"}, {"wait": 3000},
                    {"snapshot": "still"}, {"away": false}, {"wait": 500}, {"snapshot": "back"}])"),
            scenario::kExitOk)
      << err.str();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["level"]["phase"], "phasePlaying");
  EXPECT_EQ(lines[1]["level"]["phase"], "phasePaused");
  EXPECT_EQ(lines[1]["timeMs"], lines[0]["timeMs"]);
  // The 3000 ms wait in the script passes while the game is away, so the clock has to stand where
  // it was before. The whole level part is compared next, to show that nothing in it moved either.
  EXPECT_EQ(lines[2]["timeMs"], lines[0]["timeMs"]);
  EXPECT_EQ(lines[2]["level"], lines[1]["level"]);
  EXPECT_EQ(lines[3]["level"]["phase"], "phasePaused");
  // Once the game is back the clock runs again, though the level is still paused. This tells the
  // hold of being away from the pause of the menu.
  EXPECT_GT(lines[3]["timeMs"].get<double>(), lines[2]["timeMs"].get<double>());
  auto* lv = dynamic_cast<game::LevelScene*>(game().engine().scenes().find("dt2"));
  ASSERT_TRUE(lv);
  // The button's number comes from the level's own settings, so the test keeps working if that
  // level's menu is numbered differently.
  const std::size_t resume = lv->config().buttons.resume;
  const auto shown = lines[3]["level"]["visibleButtons"].get<std::vector<std::size_t>>();
  EXPECT_NE(std::find(shown.begin(), shown.end(), resume), shown.end());
  // A second run on the same game, which goes on from the pause menu the first one left open. It
  // replaces lines, so lines[0] below is the "resumed" snapshot.
  ASSERT_EQ(run(R"([{"tap": {"tag": "BUTTON", "index": )" + std::to_string(resume) +
                R"(}}, {"wait": 200}, {"snapshot": "resumed"}])"),
            scenario::kExitOk)
      << err.str();
  EXPECT_EQ(lines[0]["level"]["phase"], "phasePlaying");
}

// Away, the game waits for nothing: a waitFor of another scene cannot come true and says why.
TEST_F(ScenarioRun, AWaitForWhileAwayIsRefusedNamingTheStep) {
  // The clock stands still while the game is away, so the timeout could never run out. The step is
  // therefore refused at once with the bad script code instead of the one for a timeout.
  EXPECT_EQ(run(R"([{"away": true}, {"waitFor": {"scene": "spc1"}}])"), scenario::kExitBadScript);
  EXPECT_NE(err.str().find("step 2 (waitFor): the game is put away and holds"), std::string::npos) << err.str();
}

// Resized in the middle of a run, a scene stands as one launched at the new size: the content
// area, the layout row and every sprite its document places on screen.
TEST_F(ScenarioRun, ResizedTheTitleAStoryTheMapAndALevelLayOutAsIfLaunchedAtTheNewSize) {
  // Each scene is brought to a settled state first, because the comparison needs the resized and
  // the launched game at the same point of the same steps.
  const struct {
    const char* scene;
    std::string into;
  } cases[] = {
      {"spc1", R"({"enter": "spc1"}, {"waitFor": {"scene": "spc1"}}, {"wait": 3000})"},
      {"dt2", R"({"enter": "dt2load"}, {"waitFor": {"scene": "dt2"}, "timeout": 5000}, {"wait": 1000})"},
      // The intro skipped: its end picture, the menu and the options panel.
      {"titlescreen", R"({"wait": 2000}, {"tap": {"x": 100, "y": 100}}, {"wait": 1000})"},
      {"story1", R"({"enter": "story1"}, {"waitFor": {"scene": "story1"}}, {"wait": 2000})"},
  };
  // Asks for more positions than a scene may have, 40 + 6 + 1 = 47 entries. Entries for sprites
  // that do not exist are printed as well, so both lists have the same length in every scene.
  const std::string look = R"({"snapshot": "look", "sprites": [{"tag": "BUTTON", "from": 1, "to": 40},
      {"tag": "MORE2", "from": 1, "to": 6}, {"tag": "MORE", "index": 1}]})";
  for (const auto& c : cases)
    for (const auto& [from, to] : {std::pair{"1136x640", "1024x768"}, {"1024x768", "2520x1080"}}) {
      SCOPED_TRACE(std::string(c.scene) + " from " + from + " to " + to);
      // Plays on a harness of its own, not the fixture's game, because the size at launch is what
      // differs. The steps contain one snapshot, so the whole output parses as one JSON value.
      auto play = [&](const std::string& launch, const std::string& steps) {
        game::GameHarness::Options o;
        // stoi stops at the first character that is not a digit, so "1136x640" gives 1136 here,
        // and the part after the x gives 640.
        o.screenWidth = std::stoi(launch);
        o.screenHeight = std::stoi(launch.substr(launch.find('x') + 1));
        game::GameHarness h(o);
        std::ostringstream lineOut, errOut;
        EXPECT_EQ(scenario::run(scenario::parse("[" + steps + "]"), h, {}, lineOut, errOut), scenario::kExitOk)
            << errOut.str();
        return nlohmann::json::parse(lineOut.str());
      };
      // The look follows the resize with no wait, so the new layout has to be complete as soon as
      // the resize step is done.
      const auto resized = play(from, c.into + R"(, {"resize": ")" + to + R"("}, )" + look);
      const auto launched = play(to, c.into + ", " + look);
      EXPECT_EQ(resized["content"], launched["content"]);
      EXPECT_EQ(resized["layoutShape"], launched["layoutShape"]);
      ASSERT_EQ(resized["sprites"].size(), launched["sprites"].size());
      for (std::size_t i = 0; i < resized["sprites"].size(); ++i) {
        const auto &a = resized["sprites"][i], &b = launched["sprites"][i];
        // A missing sprite has no x, and the null given as the default makes two missing ones
        // equal. A sprite that only one of the games has still fails, as a number is compared with
        // null.
        EXPECT_EQ(a.value("x", nlohmann::json()), b.value("x", nlohmann::json())) << "BUTTON " << i + 1;
        EXPECT_EQ(a.value("y", nlohmann::json()), b.value("y", nlohmann::json())) << "BUTTON " << i + 1;
      }
      // Of the four scenes only the level has a camera to compare.
      if (launched.contains("level")) {
        EXPECT_EQ(resized["level"]["camera"], launched["level"]["camera"]);
      }
    }
}

// Each scene entry of a run timed, a line each: its frames from the one that leaves a settled
// scene to the one after which the next stands settled, the steps before a frame counted
// with it. Timing only observes: the same run untimed prints the same snapshots.
TEST(ScenarioEntryTimes, EachEntryIsOneLineWithItsFramesAndTheRunStaysTheSame) {
  // Three entries begin in this script: into urb1, the restart of urb1 from its menu, and the one
  // to the map, which the final 200 ms wait cuts short.
  const std::string script = R"([
      {"enter": "urb1load"}, {"waitFor": {"scene": "urb1"}}, {"snapshot": "in"}, {"wait": 500},
      {"tap": {"tag": "BUTTON", "index": 10}}, {"wait": 200}, {"tap": {"tag": "BUTTON", "index": 13}},
      {"waitFor": {"scene": "urb1reload"}}, {"snapshot": "reloading"}, {"waitFor": {"scene": "urb1"}},
      {"snapshot": "again"}, {"enter": "spc1load"}, {"wait": 200}])";
  auto play = [&](bool timed, std::string& timesOut) {
    game::GameHarness harness;
    std::ostringstream out, err, times;
    scenario::RunOptions options;
    // The pointer alone turns timing on. Left unset, the run must write no times at all, which is
    // checked through the empty string below.
    if (timed) options.entryTimes = &times;
    const int code = scenario::run(scenario::parse(script), harness, options, out, err);
    EXPECT_EQ(code, scenario::kExitOk) << err.str();
    timesOut = times.str();
    return out.str();
  };
  std::string times, none;
  const std::string timed = play(true, times), untimed = play(false, none);
  EXPECT_EQ(timed, untimed) << "the snapshots of a timed run are those of the run untimed";
  EXPECT_EQ(none, "");

  std::vector<nlohmann::json> snaps, entries;
  std::istringstream snapLines(timed), timeLines(times);
  for (std::string l; std::getline(snapLines, l);) snaps.push_back(nlohmann::json::parse(l));
  for (std::string l; std::getline(timeLines, l);) {
    ASSERT_EQ(l.rfind("entry ", 0), 0u) << l;
    // Skips the six characters of "entry "; the rest of the line is a JSON object.
    entries.push_back(nlohmann::json::parse(l.substr(6)));
  }
  ASSERT_EQ(snaps.size(), 3u);
  // The map's entry, under way when the run ends, is no line.
  ASSERT_EQ(entries.size(), 2u) << times;
  // The entry is named after the scene it settles in and not after the transit the script entered,
  // urb1load.
  EXPECT_EQ(entries[0]["scene"], "urb1");
  EXPECT_EQ(entries[0]["from"], "titlescreen");
  // The run enters the transit before its first frame: every frame up to the settling is the
  // entry's.
  EXPECT_EQ(entries[0]["frames"], std::lround(snaps[0]["timeMs"].get<double>() * 60 / 1000));
  EXPECT_EQ(entries[1]["scene"], "urb1");
  // The reload transit never settles, so the restart counts as going from urb1 to urb1.
  EXPECT_EQ(entries[1]["from"], "urb1");
  // The restart's entry ends with the frame that settles it, the one its snapshot follows.
  const double reloadMs = snaps[2]["timeMs"].get<double>() - snaps[1]["timeMs"].get<double>();
  // The "reloading" snapshot is taken when the transit is already current, so the time between the
  // two snapshots misses the frames before that. If they were 500 ms apart, that would be 30
  // frames, and the entry must have more.
  EXPECT_GT(entries[1]["frames"].get<double>(), reloadMs * 60 / 1000) << "the transit's frames and those before it";
  for (const auto& e : entries) {
    // There is no exact time to expect for the slowest frame, so only wide bounds are checked:
    // above zero and below a minute.
    EXPECT_GT(e["worstMs"].get<double>(), 0) << e.dump();
    EXPECT_LT(e["worstMs"].get<double>(), 60000) << e.dump();
  }
}

// Recorded runs as the benchmark plays them: the same snapshot lines to the byte with entries
// timed, and each scene it settles in after another an entry.
TEST(ScenarioEntryTimes, ARecordedRunTimedPrintsTheSameSnapshotsAndAnEntryPerSceneItSettlesIn) {
  struct Case {
    const char* file;
    std::vector<std::pair<std::string, std::string>> entries;  // scene, from
  };
  // Each entry's second name is the scene settled in before it, so the round trip forms a chain:
  // title to map, map to dt2, dt2 back to map. The title screen has no entry of its own because no
  // scene comes before it.
  const std::vector<Case> cases = {
      {"urb1-clear.json", {{"urb1", "titlescreen"}}},
      {"map-dt2-roundtrip.json", {{"spc1", "titlescreen"}, {"dt2", "spc1"}, {"spc1", "dt2"}}},
  };
  for (const auto& c : cases) {
    const std::string file = std::string(TEST_SCENARIOS_DIR) + "/" + c.file;
    std::ostringstream plainOut, plainErr, timedOut, timedErr, times;
    // Each runFile call starts from the file again, so the untimed and the timed run share no
    // state that could make their output agree or differ.
    ASSERT_EQ(scenario::runFile(file, {}, {}, plainOut, plainErr), scenario::kExitOk) << c.file << plainErr.str();
    scenario::RunOptions timed;
    timed.entryTimes = &times;
    ASSERT_EQ(scenario::runFile(file, {}, timed, timedOut, timedErr), scenario::kExitOk) << c.file << timedErr.str();
    EXPECT_EQ(timedOut.str(), plainOut.str()) << c.file;
    std::vector<std::pair<std::string, std::string>> got;
    std::istringstream lines(times.str());
    for (std::string l; std::getline(lines, l);) {
      // Takes the object from its first brace, so the word in front of it does not matter here;
      // the test above checks it.
      const auto e = nlohmann::json::parse(l.substr(l.find('{')));
      got.emplace_back(e["scene"], e["from"]);
    }
    // The full list is compared in order, so an extra entry, such as one for a transit, fails as
    // surely as a missing one.
    EXPECT_EQ(got, c.entries) << c.file << ": " << times.str();
  }
}
