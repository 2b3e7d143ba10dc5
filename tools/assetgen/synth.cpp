#include "tools/assetgen/sound.h"
namespace assetgen {
std::vector<Generator> soundGenerators() { return {}; }
}
