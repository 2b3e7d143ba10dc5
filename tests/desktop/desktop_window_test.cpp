// The game on a desktop, as a player has it: its window on an X server with a window manager,
// keys and minimising sent the way a desktop sends them. Each case brings up a display of its
// own (Xvfb picks a free number), so cases run side by side.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A child process with its own environment; ended (SIGTERM, then SIGKILL) when it goes.
struct Child {
  pid_t pid = -1;
  Child() = default;
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty()) {
      posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    if (posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  Child(Child&& o) noexcept : pid(o.pid) { o.pid = -1; }
  Child& operator=(Child&& o) noexcept {
    std::swap(pid, o.pid);
    return *this;
  }
  ~Child() { stop(); }
  bool running() const {
    if (pid <= 0) return false;
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
  }
  // Ends it as a desktop session would (SIGTERM) and waits; its exit code, or -1.
  int stop() {
    if (pid <= 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == 0) {
      kill(pid, SIGTERM);
      for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(50ms);
      if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
      }
    }
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Seconds of processor time (user and system) it has used.
  double cpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    std::vector<std::string> f;
    while (rest >> field) f.push_back(field);
    if (f.size() < 13) return -1;
    return (std::stod(f[11]) + std::stod(f[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
};

bool until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return done();
}

// A display with a window manager, a home of its own, and the game's window on it.
class Desktop : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() / ("skyrun-desktop-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home_);
    fs::create_directories(home_);
  }
  void TearDown() override {
    game_.stop();
    wm_.stop();
    x_.stop();
    if (HasFailure() && fs::exists(home_ / "game.log")) {
      std::ifstream in(home_ / "game.log");
      std::cerr << "the game said:\n" << in.rdbuf() << '\n';
    }
    std::error_code ec;
    fs::remove_all(home_, ec);
  }

  // False (the case is to skip) where no X server or window manager could be started.
  bool startDisplay(int width, int height, bool windowManager = true) {
    for (int n = 140 + static_cast<int>(getpid() % 200); n < 140 + 200 + static_cast<int>(getpid() % 200); ++n) {
      if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock") || fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
        continue;
      display_ = ":" + std::to_string(n);
      x_ = Child({"Xvfb", display_, "-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24",
                  "-nolisten", "tcp", "-noreset"},
                 baseEnv(), home_ / "x.log");
      if (x_.pid <= 0) return false;
      if (until([&] { return !x_.running() || fs::exists("/tmp/.X11-unix/X" + std::to_string(n)); }, 10s) &&
          x_.running())
        break;
      x_.stop();
      display_.clear();
    }
    if (display_.empty()) return false;
    if (!windowManager) return true;
    wm_ = Child({"openbox", "--sm-disable"}, env(), home_ / "wm.log");
    if (wm_.pid <= 0) return false;
    // openbox is up once it names itself on the root window.
    return until([&] { return tool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") != std::string::npos; },
                 15s);
  }

  // The game started on the display; false when its window did not show.
  bool startGame(const std::vector<std::string>& args = {}) {
    std::vector<std::string> argv{SKYRUN_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    game_ = Child(argv, env(), home_ / "game.log");
    window_.clear();
    // SDL may make the window anew for its renderer: the one to drive is the one that stays.
    auto search = [&] {
      const std::string found = tool({"xdotool", "search", "--onlyvisible", "--name", "^skyrun$"});
      return found.substr(0, found.find('\n'));
    };
    return until(
        [&] {
          window_ = search();
          if (window_.empty() || !geometry()) return false;
          std::this_thread::sleep_for(500ms);
          return search() == window_ && geometry().has_value();
        },
        30s);
  }

  // A tool's output; a tool that waits on the desktop (xdotool's --sync) is given 10 s.
  std::string tool(const std::vector<std::string>& argv) {
    const fs::path out = home_ / "tool.out";
    std::vector<std::string> bounded{"timeout", "10"};
    bounded.insert(bounded.end(), argv.begin(), argv.end());
    Child c(bounded, env(), out);
    int status = 0;
    if (c.pid > 0) waitpid(c.pid, &status, 0);
    c.pid = -1;
    std::ifstream in(out);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }

  struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
  };
  // The client area, as the X server has it (xdotool's geometry of a framed window is off by
  // the frame).
  std::optional<Geometry> geometry() {
    const std::string g = tool({"xwininfo", "-id", window_});
    Geometry out;
    int found = 0;
    std::istringstream in(g);
    for (std::string line; std::getline(in, line);) {
      const auto colon = line.find(':');
      if (colon == std::string::npos) continue;
      const std::string k = line.substr(line.find_first_not_of(' '), colon - line.find_first_not_of(' '));
      const int v = std::atoi(line.c_str() + colon + 1);
      if (k == "Absolute upper-left X") out.x = v, ++found;
      if (k == "Absolute upper-left Y") out.y = v, ++found;
      if (k == "Width") out.width = v, ++found;
      if (k == "Height") out.height = v, ++found;
    }
    if (found != 4) return std::nullopt;
    return out;
  }
  // The frame's size on each side: left, right, top, bottom.
  std::vector<int> frameExtents() {
    const std::string p = tool({"xprop", "-id", window_, "_NET_FRAME_EXTENTS"});
    const auto eq = p.find('=');
    std::vector<int> v;
    if (eq == std::string::npos) return v;
    std::istringstream in(p.substr(eq + 1));
    for (std::string n; std::getline(in, n, ',');) v.push_back(std::atoi(n.c_str()));
    return v;
  }
  std::string gameLog() {
    std::ifstream in(home_ / "game.log");
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }

  std::vector<std::string> baseEnv() {
    return {"PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"), "HOME=" + home_.string(),
            "XDG_DATA_HOME=" + (home_ / "data").string(), "XDG_CONFIG_HOME=" + (home_ / "config").string()};
  }
  std::vector<std::string> env() {
    auto e = baseEnv();
    e.push_back("DISPLAY=" + display_);
    e.push_back("SDL_AUDIODRIVER=dummy");
    // Under the sanitizers, the real window loads the system's X, D-Bus and GL libraries,
    // whose leaks no suppression can name (their modules are gone by the exit): the game's
    // leak check is off here, every other check stays on.
    e.push_back("ASAN_OPTIONS=detect_leaks=0");
    return e;
  }

  fs::path home_;
  std::string display_, window_;
  Child x_, wm_, game_;
};

#define START_DESKTOP(w, h)                                                                   \
  if (!startDisplay(w, h)) GTEST_SKIP() << "no X server with a window manager could be started"; \
  ASSERT_TRUE(startGame()) << "the game's window did not show"

// On a 21:9 monitor F11 fills the whole screen with the game, to its side edges, and F11 again
// gives the window back at the size it had.
TEST_F(Desktop, F11OnAWideMonitorFillsTheScreenAndBack) {
  START_DESKTOP(3440, 1440);
  const auto windowed = geometry();
  ASSERT_TRUE(windowed);
  tool({"xdotool", "windowactivate", "--sync", window_});
  tool({"xdotool", "key", "--window", window_, "F11"});
  EXPECT_TRUE(until(
      [&] {
        const auto g = geometry();
        return g && g->width == 3440 && g->height == 1440;
      },
      10s))
      << "full screen is " << (geometry() ? std::to_string(geometry()->width) + "x" + std::to_string(geometry()->height) : "?");
  // The game fills it to both side edges: no bars of a narrower picture.
  std::this_thread::sleep_for(3s);
  for (const int x : {4, 3440 - 5}) {
    const std::string pixel = tool({"import", "-window", "root", "-crop", "1x1+" + std::to_string(x) + "+720", "txt:-"});
    EXPECT_NE(pixel.find("srgb("), std::string::npos) << pixel;
    EXPECT_EQ(pixel.find("srgb(0,0,0)"), std::string::npos) << "black at x " << x << ": " << pixel;
  }
  tool({"xdotool", "key", "--window", window_, "F11"});
  EXPECT_TRUE(until(
      [&] {
        const auto g = geometry();
        return g && g->width == windowed->width && g->height == windowed->height;
      },
      10s));
  EXPECT_EQ(gameLog().find("full screen could not be had"), std::string::npos) << gameLog();
}

// Minimised, the game holds and sleeps: it takes next to no processor time.
TEST_F(Desktop, AMinimisedGameUsesNoBusyCore) {
  START_DESKTOP(1920, 1080);
  std::this_thread::sleep_for(2s);
  tool({"xdotool", "windowminimize", "--sync", window_});
  std::this_thread::sleep_for(1s);
  const double before = game_.cpuSeconds();
  const auto from = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(4s);
  const double used = game_.cpuSeconds() - before;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
  ASSERT_GE(before, 0);
  EXPECT_LT(used / wall, 0.05) << used << " s of processor time in " << wall << " s minimised";
  EXPECT_TRUE(game_.running());
}

// The first window is centred by its frame in the screen; moved and resized, it opens there
// again on the next run.
TEST_F(Desktop, TheWindowIsCentredByItsFrameAndComesBackWhereItWas) {
  START_DESKTOP(1920, 1080);
  const auto first = geometry();
  ASSERT_TRUE(first);
  const auto frame = frameExtents();
  ASSERT_EQ(frame.size(), 4u);
  const int outerX = first->x - frame[0], outerY = first->y - frame[2];
  const int outerW = first->width + frame[0] + frame[1], outerH = first->height + frame[2] + frame[3];
  EXPECT_NEAR(outerX + outerW / 2.0, 1920 / 2.0, 1.5);
  EXPECT_NEAR(outerY + outerH / 2.0, 1080 / 2.0, 1.5);

  tool({"xdotool", "windowsize", "--sync", window_, "900", "500"});
  tool({"xdotool", "windowmove", "--sync", window_, "200", "150"});
  ASSERT_TRUE(until([&] { const auto g = geometry(); return g && g->width == 900 && g->height == 500; }, 10s));
  std::this_thread::sleep_for(500ms);
  const auto moved = geometry();
  ASSERT_TRUE(moved);
  EXPECT_EQ(game_.stop(), 0);
  ASSERT_TRUE(startGame());
  const auto again = geometry();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->width, moved->width);
  EXPECT_EQ(again->height, moved->height);
  EXPECT_NEAR(again->x, moved->x, 1);
  EXPECT_NEAR(again->y, moved->y, 1);
}

// Left in full screen, it opens in full screen on the next run.
TEST_F(Desktop, LeftInFullScreenItOpensInFullScreen) {
  START_DESKTOP(1920, 1080);
  tool({"xdotool", "windowactivate", "--sync", window_});
  tool({"xdotool", "key", "--window", window_, "F11"});
  ASSERT_TRUE(until([&] { const auto g = geometry(); return g && g->width == 1920 && g->height == 1080; }, 10s));
  EXPECT_EQ(game_.stop(), 0);
  ASSERT_TRUE(startGame());
  EXPECT_TRUE(until([&] { const auto g = geometry(); return g && g->width == 1920 && g->height == 1080; }, 10s));
}

// The place file of the last run, where SDL keeps the game's data under this home.
void rememberWindow(const fs::path& home, const std::string& json) {
  const fs::path folder = home / "data" / "skyrun" / "skyrun";
  fs::create_directories(folder);
  std::ofstream(folder / "window.json") << json;
}

// A place remembered on a larger display opens fitted to this one, frame and all.
TEST_F(Desktop, AWindowRememberedOnALargerDisplayOpensInsideThisOne) {
  if (!startDisplay(1366, 768)) GTEST_SKIP() << "no X server with a window manager could be started";
  rememberWindow(home_, R"({"x":120,"y":80,"width":2560,"height":1440,"display":0})");
  ASSERT_TRUE(startGame()) << "the game's window did not show";
  std::this_thread::sleep_for(500ms);
  const auto g = geometry();
  ASSERT_TRUE(g);
  const auto frame = frameExtents();
  ASSERT_EQ(frame.size(), 4u);
  EXPECT_GE(g->x - frame[0], 0);
  EXPECT_GE(g->y - frame[2], 0);
  EXPECT_LE(g->x + g->width + frame[1], 1366);
  EXPECT_LE(g->y + g->height + frame[3], 768);
  EXPECT_NEAR(static_cast<double>(g->width) / g->height, 2560.0 / 1440, 0.01);
  EXPECT_EQ(gameLog().find("window.json"), std::string::npos) << gameLog();
}

// Full screen entered over a maximised window, then a restart: leaving full screen gives the
// maximised window back, and the next run is told so.
TEST_F(Desktop, FullScreenOverAMaximisedWindowLeavesToTheMaximisedWindowAfterARestart) {
  if (!startDisplay(1920, 1080)) GTEST_SKIP() << "no X server with a window manager could be started";
  rememberWindow(home_, R"({"x":200,"y":150,"width":900,"height":500,"display":0,"fullscreen":true,"maximised":true})");
  ASSERT_TRUE(startGame()) << "the game's window did not show";
  ASSERT_TRUE(until([&] { const auto g = geometry(); return g && g->width == 1920 && g->height == 1080; }, 10s));
  tool({"xdotool", "windowactivate", "--sync", window_});
  tool({"xdotool", "key", "--window", window_, "F11"});
  // Maximised: the screen less the frame's title bar, far larger than the 900 by 500 it had.
  EXPECT_TRUE(until([&] { const auto g = geometry(); return g && g->width > 1800 && g->height > 900 && g->height < 1080; }, 10s))
      << (geometry() ? std::to_string(geometry()->width) + "x" + std::to_string(geometry()->height) : "?");
  EXPECT_EQ(game_.stop(), 0);
  std::ifstream kept(home_ / "data" / "skyrun" / "skyrun" / "window.json");
  const std::string text((std::istreambuf_iterator<char>(kept)), {});
  EXPECT_NE(text.find("\"maximised\": true"), std::string::npos) << text;
  EXPECT_NE(text.find("\"width\": 900"), std::string::npos) << text;
}

// With no window manager to carry it out, full screen is not had: one line says so, and the
// game goes on in its window.
TEST_F(Desktop, WithoutAWindowManagerFullScreenSaysSoInOneLine) {
  if (!startDisplay(1920, 1080, false)) GTEST_SKIP() << "no X server could be started";
  ASSERT_TRUE(startGame({"--fullscreen"})) << "the game's window did not show";
  const std::string line = "full screen could not be had";
  EXPECT_TRUE(until([&] { return gameLog().find(line) != std::string::npos; }, 15s)) << gameLog();
  std::this_thread::sleep_for(2s);
  const std::string log = gameLog();
  EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << log;
  EXPECT_TRUE(game_.running());
}

}  // namespace
