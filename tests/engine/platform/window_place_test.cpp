/*
 * Tests how a window's remembered place travels from a JSON file to an opened window and back. The
 * first tests give text straight to the parser and look at either the value read or the reason for
 * refusal. The next one gives fitRememberedPlace plain rectangles, so it needs no display. The
 * last ones write a real file in a temporary folder, open and close a window through the fixture,
 * then read the file again to see what was left for the next run. Those are skipped where no
 * window can be opened.
 */
#include "engine/platform/window_place.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/engine.h"
#include "tests/engine/store/store_fixture.h"

namespace {

using engine::WindowPlace;

// The file is read, or refused with a short reason holding `reason` ("" for read).
void expectRead(std::string_view text, const char* reason) {
  // A result carries either a window or a problem, so both halves are checked: a file that is read
  // must leave the problem empty, and a refused one must leave no window behind.
  const engine::RememberedRead r = engine::parseRememberedWindow(text);
  if (*reason == '\0') {
    EXPECT_TRUE(r.window.has_value());
    EXPECT_EQ(r.problem, "");
  } else {
    EXPECT_FALSE(r.window.has_value());
    EXPECT_NE(r.problem.find(reason), std::string::npos) << r.problem;
    // The reason quotes the offending value, so its length is bounded too; a long value in the
    // file must not become a long log line.
    EXPECT_LT(r.problem.size(), 80u) << r.problem;
  }
}

// Whatever a place file holds, a value of the wrong type or out of range refuses the file with
// a reason naming the field; the game then opens fitted to the display and writes it afresh.
TEST(RememberedWindow, ABadPlaceFileIsRefusedWithItsReason) {
  // Each refused row spoils a single thing, so the reason can be matched to it. The first two rows
  // are the accepted forms: with both state flags, and with neither, at a negative x as on a
  // display to the left.
  const struct {
    const char* text;
    const char* reason;  // in the problem; "" for a file that is read
  } cases[] = {
      {R"({"x":10,"y":20,"width":800,"height":450,"display":0,"fullscreen":true,"maximised":false})", ""},
      {R"({"x":-10,"y":20,"width":800,"height":450,"display":1})", ""},  // no state: a plain window
      {R"({"x":10,"y":20,"width":800,"height":450,"display":0,"fullscreen":1})", "\"fullscreen\" is 1"},
      {R"({"x":10,"y":20,"width":800,"height":450,"display":0,"maximised":"yes"})", "\"maximised\" is \"yes\""},
      {R"({"x":10,"y":20,"width":100000,"height":450,"display":0})", "\"width\" is 100000"},
      {R"({"x":10,"y":20,"width":16385,"height":450,"display":0})", "\"width\" is 16385"},
      {R"({"x":10,"y":20,"width":800,"height":-450,"display":0})", "\"height\" is -450"},
      {R"({"x":10,"y":20,"width":800,"height":0,"display":0})", "\"height\" is 0"},
      {R"({"x":1e400,"y":20,"width":800,"height":450,"display":0})", "not JSON"},  // no number holds it
      {R"({"x":10.5,"y":20,"width":800,"height":450,"display":0})", "\"x\" is 10.5"},
      {R"({"x":10,"y":99999999999999999999999,"width":800,"height":450,"display":0})", "\"y\""},
      {R"({"x":10,"y":18446744073709551615,"width":800,"height":450,"display":0})", "\"y\""},
      {R"({"x":10,"y":20,"width":800,"height":450,"display":-1})", "\"display\" is -1"},
      {R"({"x":10,"y":20,"width":"800","height":450,"display":0})", "\"width\" is \"800\""},
      {R"({"x":10,"y":20,"width":800,"height":450})", "\"display\" is missing"},
      {R"({"x":null,"y":20,"width":800,"height":450,"display":0})", "\"x\" is null"},
      {R"({"x":10,"y":20,"width":800,"height":450,"display":0,"fullscreen":[true]})", "\"fullscreen\""},
      {R"([10,20,800,450])", "no object"},
      {R"("window")", "no object"},
      {R"({"x":10,"y":20,"width":800,"hei)", "not JSON"},
      {"", "not JSON"},
      {"NaN", "not JSON"},
      {"{\"x\":10,\"y\":20,\"width\":800,\"height\":450,\"display\":0,\"fullscreen\":\"\xff\xfe\"}", "not JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    expectRead(c.text, c.reason);
  }
  // At a little over 5,000 bytes this passes the 16384 byte limit and is parsed, so only
  // shortening the quoted value keeps the message under 120 characters.
  const std::string long_value = R"({"x":10,"y":20,"width":800,"height":450,"display":0,"maximised":")" +
                                 std::string(5000, 'z') + "\"}";
  EXPECT_LT(engine::parseRememberedWindow(long_value).problem.size(), 120u);
}

// Puts a 0 inside `depth` pairs: nested("[", "]", 2) gives [[0]].
std::string nested(const std::string& open, const std::string& close, int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += "0";
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}
// `extra` goes in right after the last field's value, so unless it is empty it must start with its
// own comma.
std::string placeWith(const std::string& extra) {
  return R"({"x":10,"y":20,"width":800,"height":450,"display":0)" + extra + "}";
}
// Trailing spaces are legal JSON, so only the length changes. `size` must be no less than the 52
// bytes of the plain text, or the unsigned subtraction wraps round; 16384 adds 16332 spaces.
std::string paddedTo(std::size_t size) {
  const std::string text = placeWith("");
  return text + std::string(size - text.size(), ' ');
}

// A file too deep or too long is refused by its size and depth alone, before any of it is
// parsed into values or shown (a value printed whole, 100,000 deep, overflowed the stack).
TEST(RememberedWindow, AFileTooDeepOrTooLongIsRefusedBeforeItIsParsed) {
  // The size limit answers first: 100,000 levels take over 200,000 bytes and are called too long,
  // while 5,000 levels take about 10,000 and are called too deep. The enclosing object counts as a
  // level, so an extra field 7 deep makes 8 and passes. Brackets inside strings do not count, even
  // after an escaped quote. Ten closers at the start must not earn credit: a count let down to -10
  // would reach only -1 after the nine openers that follow.
  const struct {
    const char* name;
    std::string text;
    const char* reason;  // "" for a file that is read
  } cases[] = {
      {"x an array 100,000 deep", R"({"x":)" + nested("[", "]", 100000) + "}", "longer than 16384 bytes"},
      {"x an array 5,000 deep", R"({"x":)" + nested("[", "]", 5000) + "}", "more than 8 deep"},
      {"objects 2,000 deep", nested(R"({"a":)", "}", 2000), "more than 8 deep"},
      {"unclosed arrays 16,000 deep", std::string(16000, '['), "more than 8 deep"},
      {"an extra field 7 deep, 8 in all", placeWith(R"(,"extra":)" + nested("[", "]", 7)), ""},
      {"an extra field 8 deep, 9 in all", placeWith(R"(,"extra":)" + nested("[", "]", 8)), "more than 8 deep"},
      {"x 8 deep: the field's own reason", R"({"x":)" + nested("[", "]", 7) + "}", "\"x\" is [[[[[[[0]"},
      {"brackets inside strings", placeWith(R"(,"a":"[[[[[[[[[[\"{{{{{{{{{{","b":"\\","c":"[[[[[[[[[[")"), ""},
      {"closers first", "]]]]]]]]]]" + nested("[", "]", 9), "more than 8 deep"},
      {"a string of a megabyte", placeWith(R"(,"maximised":")" + std::string(1 << 20, 'z') + "\""),
       "longer than 16384 bytes"},
      {"the longest file", paddedTo(16384), ""},
      {"a byte longer", paddedTo(16385), "longer than 16384 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectRead(c.text, c.reason);
  }
}

// A remembered window opens only as far as it fits the display it opens on.
TEST(RememberedWindow, ItFitsTheDisplayItOpensOn) {
  const WindowPlace small{0, 0, 1366, 728}, netbook{0, 0, 1024, 600}, wide{0, 0, 1920, 1080};
  // Worked from the rows: a sliver showing 10 pixels is centred at (1920 - 1000) / 2 = 460 and
  // (1080 - 600) / 2 = 240. With a 30 pixel top border and 2 below, the framed height is 632, so
  // its top is at 224 and the window itself at 254. The overhanging window moves up to 600 - 490 =
  // 110 and keeps its x.
  const struct {
    const char* name;
    WindowPlace remembered, usable;
    engine::FrameBorders frame;
    WindowPlace expected;  // width 0: only that it lies inside with its shape
  } cases[] = {
      {"2560x1440 from a larger display", {150, 80, 2560, 1440}, small, {}, {0, 0, 0, 0}},
      {"a full screen's 3440x1440", {0, 0, 3440, 1440}, netbook, {}, {0, 0, 0, 0}},
      {"the frame does not fit either", {0, 30, 1024, 570}, netbook, {30, 1, 1, 1}, {0, 0, 0, 0}},
      {"a sliver on the display is centred", {-990, -590, 1000, 600}, wide, {}, {460, 240, 1000, 600}},
      {"centred by its frame", {-990, -590, 1000, 600}, wide, {30, 2, 2, 2}, {460, 254, 1000, 600}},
      {"overhanging its foot, moved in", {77, 139, 870, 490}, netbook, {}, {77, 110, 870, 490}},
      {"its title bar above the top, moved down", {300, 10, 800, 450}, wide, {28, 1, 1, 1}, {300, 28, 800, 450}},
      {"on a display to the left", {-1500, 100, 800, 450}, {-1920, 0, 1920, 1050}, {}, {-1500, 100, 800, 450}},
      {"1x1, raised to the least window", {100, 100, 1, 1}, wide, {}, {100, 100, 480, 320}},
      {"already fitting, kept", {200, 100, 1136, 640}, wide, {}, {200, 100, 1136, 640}},
      {"least window wider than the display", {0, 0, 1, 1}, {0, 0, 320, 240}, {}, {0, 0, 320, 240}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowPlace w = engine::fitRememberedPlace(c.remembered, c.usable, c.frame);
    const auto& u = c.usable;
    const auto& f = c.frame;
    // A place is the window without its borders, so these are added on every side before comparing
    // with the usable area. With borders of 30, 1, 1 and 1 on the 1024x600 display, at most
    // 1022x569 is left for the window.
    EXPECT_GE(w.x - f.left, u.x);
    EXPECT_GE(w.y - f.top, u.y);
    EXPECT_LE(w.x + w.width + f.right, u.x + u.width);
    EXPECT_LE(w.y + w.height + f.bottom, u.y + u.height);
    if (c.expected.width != 0) {
      EXPECT_EQ(w, c.expected) << w.x << "," << w.y << " " << w.width << "x" << w.height;
    } else {
      // Shrinking keeps the shape, but whole pixels cannot keep it exactly: 3440x1440 is 2.389
      // wide to high, and 1024x429 is 2.387. Hence the tolerance.
      EXPECT_NEAR(static_cast<double>(w.width) / w.height,
                  static_cast<double>(c.remembered.width) / c.remembered.height, 0.01);
    }
  }
}

// The game's window opened with a place file (the dummy video driver's one display).
struct PlaceFileFixture : ::testing::Test {
  store_test::TempFolder folder;
  std::vector<std::string> lines;
  void SetUp() override {
    // The sink holds a pointer to this fixture, so TearDown must replace it before the fixture is
    // destroyed.
    engine::setLogSink([this](const std::string& l) { lines.push_back(l); });
  }
  void TearDown() override { engine::setLogSink({}); }
  std::filesystem::path file() const { return folder.path / "window.json"; }
  void write(const std::string& text) {
    // Binary mode writes the bytes unchanged, so sizes near the limit stay exact. The stream is a
    // temporary, closed at the end of the statement, so the file is complete before a window reads
    // it.
    std::ofstream(file(), std::ios::binary) << text;
  }
  // Opens and closes the window; false when there is no video driver. `usable`: the display's
  // usable area while the window was open.
  bool openAndClose(SDL_Rect* opened = nullptr, bool* fullscreen = nullptr, SDL_Rect* usable = nullptr) {
    // Declared before the window, so it is destroyed after it. Both are gone on return, and the
    // tests read the file back only then.
    engine::Engine e;
    engine::WindowConfig config{.title = "test", .width = 1136, .height = 640};
    config.content = [](int, int) { return engine::ContentSettings{490, 320, {{"", 1.0}}}; };
    config.placeFile = file();
    auto win = engine::Window::open(e, config);
    if (!win) return false;
    SDL_Window* w = SDL_RenderGetWindow(win->renderer().sdl());
    if (opened && w) {
      SDL_GetWindowPosition(w, &opened->x, &opened->y);
      SDL_GetWindowSize(w, &opened->w, &opened->h);
    }
    if (fullscreen) *fullscreen = win->fullscreen();
    // On failure the area is zeroed, so the callers' check that its width is above 0 stops the
    // test instead of comparing with leftover values.
    if (usable && SDL_GetDisplayUsableBounds(0, usable) != 0) *usable = {};
    return true;
  }
};

TEST_F(PlaceFileFixture, ABadFileOpensAFittedWindowSaysSoOnceAndIsWrittenAfresh) {
  // One file for each kind of refusal: a flag of the wrong type, a number out of range, text cut
  // short, no object, and files over the length limit.
  for (const std::string& text : {std::string(R"({"x":10,"y":20,"width":800,"height":450,"display":0,"fullscreen":1})"),
                                  std::string(R"({"x":10,"y":20,"width":800,"height":450,"display":0,"maximised":"yes"})"),
                                  std::string(R"({"x":10,"y":20,"width":100000,"height":450,"display":0})"),
                                  std::string(R"({"x":10,"y")"), std::string("[]"),
                                  R"({"x":)" + nested("[", "]", 100000) + "}",
                                  placeWith(R"(,"maximised":")" + std::string(1 << 20, 'z') + "\"")}) {
    // Some of these texts run to a megabyte, so only the start is shown in a failure.
    SCOPED_TRACE(text.substr(0, 80));
    write(text);
    // Cleared for each file, so that the count below is of this opening alone.
    lines.clear();
    SDL_Rect at{}, bounds{};
    if (!openAndClose(&at, nullptr, &bounds)) GTEST_SKIP() << "no video driver";
    // Asserted, not expected, since the next line reads lines[0].
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("window.json"), std::string::npos) << lines[0];
    ASSERT_GT(bounds.w, 0);
    EXPECT_LE(at.w, bounds.w);
    EXPECT_LE(at.h, bounds.h);
    // Read with the game's own reader: the bad text must have been replaced by a file that passes
    // the same checks.
    const engine::RememberedRead again = engine::readRememberedWindow(file());
    EXPECT_EQ(again.problem, "");
    EXPECT_TRUE(again.window.has_value());
  }
}

// Remembered on a larger display, full screen over a maximised window: it opens full screen,
// its window fitted to this display, and both states are kept for the next run.
TEST_F(PlaceFileFixture, AFullScreenFromALargerDisplayOpensFullScreenAndKeepsTheMaximisedWindowUnderIt) {
  write(R"({"x":0,"y":0,"width":3440,"height":1440,"display":0,"fullscreen":true,"maximised":true})");
  SDL_Rect at{}, bounds{};
  bool fullscreen = false;
  if (!openAndClose(&at, &fullscreen, &bounds)) GTEST_SKIP() << "no video driver";
  // Shrinking a place that does not fit is no error, so a valid file logs nothing.
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(fullscreen);
  const engine::RememberedRead again = engine::readRememberedWindow(file());
  ASSERT_TRUE(again.window.has_value());
  ASSERT_GT(bounds.w, 0);
  // The windowed place is stored apart from the full screen state, and must now be the fitted one,
  // not the 3440x1440 that was read.
  EXPECT_LE(again.window->windowed.width, bounds.w);
  EXPECT_LE(again.window->windowed.height, bounds.h);
  EXPECT_TRUE(again.window->fullscreen);
  // The window was full screen throughout, so this flag has to be carried from the file that was
  // read into the one written.
  EXPECT_TRUE(again.window->maximised);
}

}  // namespace
