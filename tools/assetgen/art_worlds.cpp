#include "tools/assetgen/art.h"
namespace assetgen {
std::vector<Generator> worldGenerators() { return {}; }
}
