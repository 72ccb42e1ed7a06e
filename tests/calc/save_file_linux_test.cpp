// Saving cases that need Linux's own calls: the locale set in a fresh child process, the C
// library's words for a failure, and folder permissions seen by an unprivileged user.
#include "calc/errors.h"
#include "calc/save_file.h"
#include "calc/utf_text.h"
#include "tests/files/child_process.h"
#include "tests/files/test_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace mekanor::calc {
namespace {

namespace fs = std::filesystem;
namespace forked = filestest::forked;

const std::u16string kBase = u"Ближний бой --- 19 %\r\nЁж € 漢 😀\r\n";

std::string utf8(std::u8string_view text) {
    return std::string(text.begin(), text.end());
}

// GB18030, a set of its own beside Unicode's forms that holds every character, in a few bytes
// each (Wine's code pages have no GB18030, so this case is Linux's).
TEST(SaveFileLinux, Gb18030HoldsEveryPlane) {
    EXPECT_EQ(encodeBaseText(u"Ёж € 漢 😀\r\n", "GB18030"),
              "\xA7\xA7\xA7\xD8 \xA2\xE3 \x9D\x68 \x94\x39\xFC\x36\r\n");
}

TEST(SaveFileLinux, UncreatableFileNamesThePathAndTheReason) {
    filestest::TestFolder dir;
    ASSERT_TRUE(dir.valid());
    const std::u16string chosen = (dir / "missing-folder" / "base").u16string();
    try {
        saveBase(chosen, u"x", "UTF-8");
        ADD_FAILURE() << "no error";
    } catch (const FileCreateError& error) {
        EXPECT_EQ(toUtf8(error.message()),
                  "Cannot create file \"" + toUtf8(chosen) + ".txt\". No such file or directory");
        EXPECT_STREQ(error.what(), toUtf8(error.message()).c_str());
    }
}

// The program's start-up path in a fresh process: the locale comes from the environment, and a
// C locale or one that is not installed saves UTF-8 with the byte-order mark, never "?".
TEST(SaveFileLinux, UnderACOrMissingLocaleTheBaseIsSavedAsUtf8) {
    filestest::TestFolder dir;
    ASSERT_TRUE(dir.valid());
    const char* environments[][2] = {
        {"LC_ALL", "C"}, {"LC_ALL", "POSIX"}, {"LC_ALL", "xx_XX.UTF-8"}, {"LANG", "xx_XX.ISO-8859-5"}};
    for (const auto& [variable, value] : environments) {
        SCOPED_TRACE(value);
        const fs::path chosen = dir / value;
        const forked::ChildResult child = forked::runInChild([&] {
            unsetenv("LC_ALL");
            unsetenv("LC_CTYPE");
            unsetenv("LANG");
            setenv(variable, value, 1);
            adoptUserLocale();
            saveBase(chosen.u16string(), kBase, userCodeset());
            return std::string(std::setlocale(LC_ALL, nullptr));
        });
        ASSERT_TRUE(child.exitedNormally);
        if (std::string_view(value).starts_with("xx_")) {
            EXPECT_EQ(child.output, "C") << "the made-up locale is not installed";
        }
        EXPECT_EQ(filestest::readFile(chosen.string() + ".txt"),
                  "\xEF\xBB\xBF" + utf8(u8"Ближний бой --- 19 %\r\nЁж € 漢 😀\r\n"));
    }
}

class FirstSaveFolder : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.valid());
        chmod(dir_.path().c_str(), 0755);  // nobody may look inside
    }
    std::u16string folder(const char* name, mode_t mode) {
        const fs::path path = dir_ / name;
        fs::create_directories(path);
        chmod(path.c_str(), mode);
        return path.u16string();
    }
    // The choice an unprivileged user's program makes (as root, in a child run as nobody).
    std::u16string chosenAsUser(const std::u16string& program, const std::u16string& documents,
                                const std::u16string& home) {
        const forked::ChildResult child = forked::runInChild([&] {
            if (!forked::dropRootPrivileges()) {
                return std::string("cannot drop privileges");
            }
            return toUtf8(firstSaveFolder(program, documents, home));
        });
        EXPECT_TRUE(child.exitedNormally);
        return fromUtf8(child.output);
    }
    bool canDropRootPrivileges() {
        return forked::runInChild([] {
                   return std::string(forked::dropRootPrivileges() ? "yes" : "no");
               }).output == "yes";
    }
    filestest::TestFolder dir_;
};

TEST_F(FirstSaveFolder, ProgramFolderWhenWritableElseDocumentsElseHome) {
    if (!canDropRootPrivileges()) {
        GTEST_SKIP() << "root cannot become nobody here";
    }
    const std::u16string home = folder("home", 0777);
    const std::u16string writable = folder("writable", 0777);
    const std::u16string readOnly = folder("read-only", 0555);
    const std::u16string missing = (dir_ / "home" / "Documents").u16string();
    EXPECT_EQ(chosenAsUser(writable, home, home), writable);
    EXPECT_EQ(chosenAsUser(readOnly, writable, home), writable);
    EXPECT_EQ(chosenAsUser(readOnly, readOnly, home), home);
    EXPECT_EQ(chosenAsUser(readOnly, missing, home), home);
    EXPECT_EQ(chosenAsUser(readOnly, std::u16string(), home), home);
    EXPECT_FALSE(fs::exists(missing)) << "nothing is created";
}

}  // namespace
}  // namespace mekanor::calc
