// The main of every test program: tests run without a display or a sound device. Set
// here rather than as a test property so that running a test binary by hand behaves the
// same; a driver named in the environment is left alone.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
