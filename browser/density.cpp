// Which density of images the engine takes for a screen, asked by the page's loader before
// main, so that a screen downloads only the images it will show.
#include <emscripten.h>

#include <string>

#include "app/startup.h"
#include "engine/display/stage.h"

// The suffix ("-hd", or "" for the plain files) of a screen of the given device pixels, as
// the texture cache picks it: the first row whose scale the screen reaches.
extern "C" EMSCRIPTEN_KEEPALIVE const char* skyrun_image_suffix(int pixelWidth, int pixelHeight) {
  static std::string answer;
  const engine::ContentSettings settings = game::displayContentSettings(pixelWidth, pixelHeight);
  engine::Stage stage;
  stage.setPixelSize(pixelWidth, pixelHeight);
  stage.applyContentSettings(settings);
  answer.clear();
  for (const auto& row : settings.imageSuffixes)
    if (stage.contentScale() + 1e-9 >= row.minScale) {
      answer = row.suffix;
      break;
    }
  return answer.c_str();
}
