#pragma once
#include "engine/display/gpu_window.h"

namespace bench {
using engine::GpuWindow;
}  // namespace bench
