#pragma once

namespace engine {

class DisplayObject;

enum class TouchPhase { began, moved, ended, cancelled };

const char* touchPhaseName(TouchPhase p);

struct TouchEvent {
  int id = 0;
  TouchPhase phase = TouchPhase::began;
  double x = 0, y = 0;            // content coordinates
  double xStart = 0, yStart = 0;  // where the touch began
  DisplayObject* target = nullptr;  // the object the listener sits on (null for screen listeners)
};

}  // namespace engine
