/*
 * Looks up embedded blobs by a linear scan of the table, comparing names with ASCII case folded.
 */
#include "assets/embedded.h"

#include <algorithm>

namespace mekanor::assets {
namespace {

char asciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return asciiUpper(x) == asciiUpper(y); });
}

}  // namespace

const Blob* findBlob(std::string_view name) {
    for (const Blob& blob : blobTable()) {
        // The pointer refers into the table's own storage; among duplicate names the first wins.
        if (sameIgnoringAsciiCase(blob.name, name)) return &blob;
    }
    return nullptr;
}

}  // namespace mekanor::assets
