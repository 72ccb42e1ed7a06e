// Replacing a file, on every system: the whole new bytes, under any name the file system takes
// (250 bytes, Cyrillic), again and again, with nothing left beside it; a failure gives a reason
// and keeps the old file.
#include "files/replace.h"
#include "files/path_text.h"
#include "tests/files/test_folder.h"

#include <gtest/gtest.h>

namespace filestest {
namespace {

using mekanor::files::pathFromUtf8;
using mekanor::files::replaceFile;
using mekanor::files::WriteError;

TEST(Replace, WritesANewFileAndReplacesItWhole) {
    TestFolder dir;
    ASSERT_TRUE(dir.valid());
    const fs::path path = dir / "base.txt";
    replaceFile(path, "a much longer first text\r\n");
    EXPECT_EQ(readFile(path), "a much longer first text\r\n");
    replaceFile(path, "short");
    EXPECT_EQ(readFile(path), "short") << "nothing of the longer text is left";
    replaceFile(path, "");
    EXPECT_EQ(readFile(path), "");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"base.txt"});
}

// Names as long as a file system takes them, and in Cyrillic letters: the new file never needs a
// longer name than the old one, so each is overwritten time after time.
TEST(Replace, AnyNameIsOverwrittenAgainAndAgain) {
    TestFolder dir;
    ASSERT_TRUE(dir.valid());
    const std::string names[] = {std::string(246, 'n') + ".txt", "База бонусов.txt"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const fs::path path = dir / pathFromUtf8(name);
        for (int round = 0; round < 3; ++round) {
            const std::string text = "round " + std::to_string(round);
            ASSERT_NO_THROW(replaceFile(path, text));
            EXPECT_EQ(readFile(path), text);
        }
        EXPECT_EQ(entries(dir.path()).size(), 1u) << "nothing is left beside it";
        fs::remove(path);
    }
}

// A large file goes in whole (more than any single write takes).
TEST(Replace, ALargeFileIsWrittenWhole) {
    TestFolder dir;
    ASSERT_TRUE(dir.valid());
    std::string large;
    for (int i = 0; large.size() < (5u << 20); ++i) large += std::to_string(i) + ",";
    replaceFile(dir / "large.bin", large);
    EXPECT_TRUE(readFile(dir / "large.bin") == large);
}

// A name that cannot be made (its folder is missing, or is a file) fails with the system's
// reason and leaves nothing; a folder is never replaced.
TEST(Replace, WhatCannotBeWrittenFailsWithAReason) {
    TestFolder dir;
    ASSERT_TRUE(dir.valid());
    ASSERT_TRUE(writeFile(dir / "file.txt", "old"));
    fs::create_directory(dir / "folder");
    const fs::path paths[] = {dir / "missing" / "base.txt", dir / "file.txt" / "base.txt", dir / "folder"};
    for (const fs::path& path : paths) {
        SCOPED_TRACE(path.string());
        try {
            replaceFile(path, "new");
            ADD_FAILURE() << "written";
        } catch (const WriteError& error) {
            EXPECT_FALSE(error.reason().empty());
        }
    }
    EXPECT_EQ(readFile(dir / "file.txt"), "old");
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"file.txt", "folder"}));
}

}  // namespace
}  // namespace filestest
