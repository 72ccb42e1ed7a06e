// Saving when the disk fills up, the folder or the whole mount is read-only or the name is not a
// regular file: the file keeps its old bytes or holds all the new ones, and the error names path
// and reason. Each save runs in a child process, which lowers its file-size limit, mounts a small
// tmpfs in its own mount namespace (as root, read-only for some cases) or gives up root's
// privileges for a read-only folder.
#include "calc/errors.h"
#include "calc/save_file.h"
#include "child_process.h"

#include <gtest/gtest.h>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <csignal>
#include <vector>

namespace mekanor::calc {
namespace {

enum class Fault { None, FileSizeLimit, SmallTmpfs, ReadOnlyMount };
enum class Folder { Writable, ReadOnly };

struct FaultCase {
    const char* name;
    Fault fault;
    Folder folder;
    int oldLines;
    int newLines;
};

constexpr int kSmall = 150;   // about 6 KB: less than the 16 KiB a Qt file buffers
constexpr int kLarge = 8000;  // about 300 KB
constexpr rlim_t kFileSizeLimit = 4096;
const char* const kTmpfsOptions = "size=64k,mode=0777";

QString baseOf(int lines, QStringView value) {
    QString base;
    for (int i = 0; i < lines; ++i) {
        base += QStringLiteral("Ближний\u00A0бой --- %1 %\r\n").arg(value);
    }
    return base;
}

QByteArray utf8File(const QString& base) {
    return QByteArray("\xEF\xBB\xBF") + base.toUtf8();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
           file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther |
                               QFile::ReadGroup | QFile::WriteGroup);
}

// Fills the file system holding `folder` up to its last byte.
void fillUp(const QString& folder) {
    QFile filler(folder + QStringLiteral("/filler"));
    if (filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const QByteArray block(4096, 'x');
        while (filler.write(block) > 0) {
        }
        while (filler.write("x", 1) > 0) {
        }
    }
}

struct Outcome {
    QString skipped;
    QString error;
    QByteArray after;
    QStringList entries;
};

// The whole scenario runs in the child (a private tmpfs is visible there only); the outcome
// comes back through the pipe.
QByteArray saveUnderFault(const FaultCase& c, const QString& folder) {
    Outcome outcome;
    QByteArray report;
    QDataStream out(&report, QIODevice::WriteOnly);
    const QByteArray folderName = QFile::encodeName(folder);
    const bool ownTmpfs = c.fault == Fault::SmallTmpfs || c.fault == Fault::ReadOnlyMount;
    if (ownTmpfs) {
        if (geteuid() != 0) {
            out << QStringLiteral("a tmpfs needs root");
            return report;
        }
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("mekanor-test", folderName.constData(), "tmpfs", 0, kTmpfsOptions) != 0) {
            out << QStringLiteral("no private mount namespace here");
            return report;
        }
    }
    const QString path = folder + QStringLiteral("/base.txt");
    writeFile(path, utf8File(baseOf(c.oldLines, u"1")));
    if (c.fault == Fault::SmallTmpfs) {
        fillUp(folder);
    }
    if (c.fault == Fault::ReadOnlyMount &&
        mount(nullptr, folderName.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        out << QStringLiteral("the tmpfs cannot be made read-only here");
        return report;
    }
    if (c.folder == Folder::ReadOnly) {
        chmod(folderName.constData(), 0555);
        if (!forked::dropRootPrivileges()) {
            out << QStringLiteral("root cannot become nobody here");
            return report;
        }
    }
    if (c.fault == Fault::FileSizeLimit) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{kFileSizeLimit, kFileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    try {
        saveBase(folder + QStringLiteral("/base"), baseOf(c.newLines, u"2"), "UTF-8");
    } catch (const FileCreateError& error) {
        outcome.error = error.message();
    }
    QFile saved(path);
    saved.open(QIODevice::ReadOnly);
    outcome.after = saved.readAll();
    outcome.entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    out << outcome.skipped << outcome.error << outcome.after << outcome.entries;
    return report;
}

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

class SaveUnderFault : public testing::TestWithParam<FaultCase> {};

TEST_P(SaveUnderFault, KeepsTheOldFileOrWritesTheWholeNewOne) {
    const FaultCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    chmod(QFile::encodeName(dir.path()).constData(), 0777);  // nobody may write there too
    const forked::ChildResult child = forked::runInChild([&] { return saveUnderFault(c, dir.path()); });
    ASSERT_TRUE(child.exitedNormally);
    Outcome outcome;
    QDataStream in(child.output);
    in >> outcome.skipped;
    if (!outcome.skipped.isEmpty()) {
        GTEST_SKIP() << outcome.skipped.toStdString();
    }
    in >> outcome.error >> outcome.after >> outcome.entries;
    ASSERT_EQ(in.status(), QDataStream::Ok);

    const QString path = dir.filePath(QStringLiteral("base.txt"));
    QStringList expectedEntries{QStringLiteral("base.txt")};
    if (c.fault == Fault::SmallTmpfs) {
        expectedEntries << QStringLiteral("filler");
    }
    EXPECT_EQ(outcome.entries.join(u' ').toStdString(), expectedEntries.join(u' ').toStdString())
        << "no new file is left behind";
    if (c.fault == Fault::None) {
        EXPECT_EQ(outcome.error.toStdString(), "");
        EXPECT_TRUE(outcome.after == utf8File(baseOf(c.newLines, u"2"))) << "the whole new text";
        return;
    }
    const QString reason = c.fault == Fault::FileSizeLimit   ? QStringLiteral("File too large")
                           : c.fault == Fault::ReadOnlyMount ? QStringLiteral("Read-only file system")
                                                             : QStringLiteral("No space left on device");
    EXPECT_EQ(outcome.error.toStdString(),
              QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason).toStdString());
    EXPECT_TRUE(outcome.after == utf8File(baseOf(c.oldLines, u"1")))
        << "the old text, " << outcome.after.size() << " bytes found";
}

const FaultCase kFaultCases[] = {
    {"Fits_WritableFolder", Fault::None, Folder::Writable, 1, kLarge},
    {"Fits_ReadOnlyFolder_Grows", Fault::None, Folder::ReadOnly, 1, kLarge},
    {"Fits_ReadOnlyFolder_Shrinks", Fault::None, Folder::ReadOnly, kLarge, kSmall},
    {"SizeLimit_WritableFolder_Small", Fault::FileSizeLimit, Folder::Writable, 1, kSmall},
    {"SizeLimit_WritableFolder_Large", Fault::FileSizeLimit, Folder::Writable, 1, kLarge},
    {"SizeLimit_ReadOnlyFolder_Small", Fault::FileSizeLimit, Folder::ReadOnly, 1, kSmall},
    {"SizeLimit_ReadOnlyFolder_Large", Fault::FileSizeLimit, Folder::ReadOnly, 1, kLarge},
    // The limit lies inside the old file: rewriting it in place fails part way through the old
    // bytes, which are then put back.
    {"SizeLimit_WritableFolder_OldBeyondLimit", Fault::FileSizeLimit, Folder::Writable, kLarge, kSmall},
    {"SizeLimit_ReadOnlyFolder_OldBeyondLimit", Fault::FileSizeLimit, Folder::ReadOnly, kLarge, kSmall},
    {"FullTmpfs_WritableFolder_Small", Fault::SmallTmpfs, Folder::Writable, 1, kSmall},
    {"FullTmpfs_WritableFolder_Large", Fault::SmallTmpfs, Folder::Writable, 1, kLarge},
    {"FullTmpfs_ReadOnlyFolder_Small", Fault::SmallTmpfs, Folder::ReadOnly, 1, kSmall},
    {"FullTmpfs_ReadOnlyFolder_Large", Fault::SmallTmpfs, Folder::ReadOnly, 1, kLarge},
    {"ReadOnlyMount_Root", Fault::ReadOnlyMount, Folder::Writable, 1, kSmall},
    {"ReadOnlyMount_Nobody", Fault::ReadOnlyMount, Folder::ReadOnly, kSmall, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, SaveUnderFault, testing::ValuesIn(kFaultCases),
                         [](const testing::TestParamInfo<FaultCase>& param) {
                             return std::string(param.param.name);
                         });

// Names that are not regular files are refused before anything is opened: a link to a device
// is not replaced by a file (nor written to), a pipe does not wait for a reader.
TEST(SaveTarget, ANameThatIsNoRegularFileIsRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString device = dir.filePath(QStringLiteral("device"));
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe + QStringLiteral(".txt")).constData(), 0644), 0);
    ASSERT_TRUE(QDir().mkdir(folder + QStringLiteral(".txt")));
    std::vector<std::pair<QString, QString>> cases = {
        {pipe, QStringLiteral("Not a regular file")},
        {folder, QStringLiteral("Is a directory")},
    };
    // Root gets a device node of its own (the full device, 1:7), so that a fault here could
    // never replace /dev/full; others link to /dev/full, which they cannot replace.
    const QByteArray deviceName = QFile::encodeName(device + QStringLiteral(".txt"));
    const bool hasDevice = geteuid() == 0
                               ? mknod(deviceName.constData(), S_IFCHR | 0666, makedev(1, 7)) == 0
                               : QFile::link(QStringLiteral("/dev/full"), device + QStringLiteral(".txt"));
    if (hasDevice) {
        cases.emplace_back(device, QStringLiteral("Not a regular file"));
    }
    for (const auto& [chosen, reason] : cases) {
        const QString path = chosen + QStringLiteral(".txt");
        try {
            saveBase(chosen, QStringLiteral("text"), "UTF-8");
            ADD_FAILURE() << "saved to " << path.toStdString();
        } catch (const FileCreateError& error) {
            EXPECT_EQ(error.message().toStdString(),
                      QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason).toStdString());
        }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(),
              cases.size());
    struct stat full {};
    if (hasDevice) {
        ASSERT_EQ(stat(deviceName.constData(), &full), 0);
        EXPECT_TRUE(S_ISCHR(full.st_mode));
    }
}

}  // namespace
}  // namespace mekanor::calc
