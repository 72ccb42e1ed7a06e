#pragma once
// The music module the program carries: its bytes and their real size, for XmPlay's memory
// source. The module is made by tools/music/make_module.py.

#include <span>

namespace mekanor::assets {

// The bytes of the carried module ("MEKANOR_XM"), or an empty span when the build has none.
std::span<const unsigned char> carriedModule();

}  // namespace mekanor::assets
