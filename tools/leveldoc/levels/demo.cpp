#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

void demo(Map& map) { map.size(2000, 800).background("#87a8d0"); }

}  // namespace leveldoc::levels
