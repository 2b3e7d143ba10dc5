#pragma once
#include "engine/platform/gpu_window.h"

namespace bench {
using engine::GpuWindow;
}  // namespace bench
