#pragma once
// What a file that is not an XM module is, going by the magic bytes other formats put at fixed
// places: "ProTracker MOD", "Scream Tracker 3 S3M", ...

#include <span>
#include <string_view>

namespace xmcli {

// The name of the file's format when its bytes say it, else empty.
std::string_view otherFormatName(std::span<const unsigned char> bytes);

}  // namespace xmcli
