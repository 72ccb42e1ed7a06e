#pragma once
// Binary files compiled into the program (see assets/CMakeLists.txt), found by name.

#include <span>
#include <string_view>

namespace mekanor::assets {

struct Blob {
    std::string_view name;
    std::span<const unsigned char> bytes;
};

// Every embedded blob, in the order assets/CMakeLists.txt lists them.
std::span<const Blob> blobTable();

// The blob whose name equals `name` ignoring ASCII letter case ("baks" finds "BAKS"),
// or nullptr when there is none.
const Blob* findBlob(std::string_view name);

}  // namespace mekanor::assets
