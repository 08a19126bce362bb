// The bundled sample maps, the default value of MAPS_DIR=.
#pragma once

#include <string>

namespace velmora {

// The installed share/velmora/maps beside the program's bin folder; from a build tree, the source
// tree's maps folder; else the configured install location.
std::string defaultMapsDir();

} // namespace velmora
