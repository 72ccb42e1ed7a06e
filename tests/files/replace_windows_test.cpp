// What only Windows has: a file another program holds open without sharing it, the read-only
// attribute, and the attributes a replaced file keeps.
#include "files/new_file.h"
#include "files/replace.h"
#include "tests/files/test_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace filestest {
namespace {

using mekanor::files::NewFile;
using mekanor::files::NotWritable;
using mekanor::files::replaceFile;
using mekanor::files::systemReason;
using mekanor::files::WriteError;

// Another program's handle on the file, sharing nothing, while it lives.
class HeldOpen {
  public:
    explicit HeldOpen(const fs::path& path)
        : handle_(::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr)) {}
    ~HeldOpen() {
        if (held()) ::CloseHandle(handle_);
    }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

TEST(ReplaceOnWindows, AFileHeldOpenIsRefusedAndKept) {
    TestFolder dir;
    ASSERT_TRUE(dir.valid());
    const fs::path path = dir / "base.txt";
    ASSERT_TRUE(writeFile(path, "old"));
    {
        const HeldOpen other(path);
        ASSERT_TRUE(other.held());
        try {
            replaceFile(path, "new");
            ADD_FAILURE() << "replaced";
        } catch (const WriteError& error) {
            EXPECT_EQ(error.reason(), systemReason(ERROR_SHARING_VIOLATION));
        }
        NewFile file(path);
        file.append("new");
        EXPECT_THROW(file.commit(true), WriteError);
    }
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"base.txt"}) << "nothing is left beside it";
}

TEST(ReplaceOnWindows, AReadOnlyFileIsRefused) {
    TestFolder dir;
    ASSERT_TRUE(dir.valid());
    const fs::path path = dir / "base.txt";
    ASSERT_TRUE(writeFile(path, "old"));
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_THROW(replaceFile(path, "new"), NotWritable);
    EXPECT_THROW(NewFile{path}, NotWritable);
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"base.txt"});
}

// A replaced file keeps its attributes; a new one is not left hidden like the file it was
// written as.
TEST(ReplaceOnWindows, AttributesAreKept) {
    TestFolder dir;
    ASSERT_TRUE(dir.valid());
    const fs::path path = dir / "base.txt";
    ASSERT_TRUE(writeFile(path, "old"));
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    replaceFile(path, "new");
    EXPECT_EQ(readFile(path), "new");
    EXPECT_NE(::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    const fs::path fresh = dir / "fresh.txt";
    replaceFile(fresh, "new");
    EXPECT_EQ(::GetFileAttributesW(fresh.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// A name that stands for a device in every folder is never made into a file nor written.
TEST(ReplaceOnWindows, DeviceNamesAreRefused) {
    TestFolder dir;
    ASSERT_TRUE(dir.valid());
    for (const char* name : {"NUL", "nul.txt", "CON", "com1.wav", "LPT9"}) {
        SCOPED_TRACE(name);
        try {
            replaceFile(dir / name, "new");
            ADD_FAILURE() << "written";
        } catch (const WriteError& error) {
            EXPECT_EQ(error.reason(), "Not a regular file");
        }
        EXPECT_THROW(NewFile{dir / name}, WriteError);
    }
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{});
    replaceFile(dir / "NULL.txt", "a name like any other");
    EXPECT_EQ(readFile(dir / "NULL.txt"), "a name like any other");
}

// Windows has no files without a name, but the new file is marked for deletion until it takes
// its name: a process killed while writing it leaves nothing behind. (The death test's child
// runs this test again up to the kill, so the folder has a fixed name both find.)
TEST(NewFileOnWindows, AKilledProcessLeavesNothing) {
    const fs::path folder = fs::temp_directory_path() / "mekanor-files-killed-writer";
    std::error_code error;
    fs::create_directories(folder, error);
    EXPECT_EXIT(
        {
            NewFile file(folder / "song.wav");
            file.append(std::string(100000, 'x'));
            ::TerminateProcess(::GetCurrentProcess(), 3);
        },
        testing::ExitedWithCode(3), "");
    EXPECT_EQ(entries(folder), std::vector<std::string>{});
    fs::remove_all(folder, error);
}

}  // namespace
}  // namespace filestest
