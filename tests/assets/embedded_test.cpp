/*
 * Checks that every compiled-in blob is found by its name as stored and in lower case, and that an
 * unknown or empty name gives a null pointer.
 */
#include "assets/embedded.h"

#include <gtest/gtest.h>

namespace {

using mekanor::assets::blobTable;
using mekanor::assets::findBlob;

TEST(EmbeddedBlobs, FindsEveryBlobByNameInAnyLetterCase) {
    for (const auto& blob : blobTable()) {
        SCOPED_TRACE(std::string(blob.name));
        std::string lower(blob.name);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Compared by address: the lookup must return this very table entry, so two names that
        // differ only in letter case would fail here.
        EXPECT_EQ(findBlob(blob.name), &blob);
        EXPECT_EQ(findBlob(lower), &blob);
        EXPECT_FALSE(blob.bytes.empty());
    }
}

TEST(EmbeddedBlobs, UnknownNameIsNotFound) {
    EXPECT_EQ(findBlob("NO_SUCH_BLOB"), nullptr);
    EXPECT_EQ(findBlob(""), nullptr);
}

}  // namespace
