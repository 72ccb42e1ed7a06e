// Where the file cue "mywav.wav" is looked for: beside the program when the user may write
// there, else in the user's data folder; nothing is created.

#include "ui/platform/file_cue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

namespace mekanor::testing {
namespace {

using platform::fileCueFolder;

TEST(FileCue, BesideTheProgramOnlyWhenTheUserMayWriteThere) {
    QTemporaryDir temporary;
    const QString writable = temporary.filePath(QStringLiteral("own"));
    const QString readOnly = temporary.filePath(QStringLiteral("system"));
    const QString data = temporary.filePath(QStringLiteral("data/mekanor"));
    ASSERT_TRUE(QDir().mkpath(writable));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    struct Case {
        const char* what;
        QString programFolder;
        QString expected;
    };
    std::vector<Case> cases = {
        {"writable program folder", writable, writable + QLatin1Char('/')},
        {"missing program folder", temporary.filePath(QStringLiteral("gone")), data + QLatin1Char('/')}};
    // The superuser may write anywhere, so only a normal user meets a read-only folder.
    if (::geteuid() != 0) cases.push_back({"read-only program folder", readOnly, data + QLatin1Char('/')});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fileCueFolder(c.programFolder, data), c.expected);
    }
    EXPECT_FALSE(QFileInfo::exists(data)) << "the data folder was created";
}

TEST(FileCue, UserDataFolderFollowsXdgDataHome) {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    const QString path = QFile::decodeName(platform::fileCuePath().c_str());
    qputenv("XDG_DATA_HOME", saved);
    if (saved.isEmpty()) qunsetenv("XDG_DATA_HOME");

    // The test program's own folder is the build tree, where the user may write.
    const QFileInfo programFolder(QCoreApplication::applicationDirPath());
    const QString expectedFolder = programFolder.isWritable() ? QCoreApplication::applicationDirPath()
                                                              : dataHome.filePath(QStringLiteral("mekanor"));
    EXPECT_EQ(path, QDir::toNativeSeparators(expectedFolder + QStringLiteral("/mywav.wav")));
    EXPECT_EQ(fileCueFolder(QString(), dataHome.filePath(QStringLiteral("mekanor"))),
              QDir::toNativeSeparators(dataHome.filePath(QStringLiteral("mekanor")) + QLatin1Char('/')));
    EXPECT_FALSE(QFileInfo::exists(dataHome.filePath(QStringLiteral("mekanor"))));
}

}  // namespace
}  // namespace mekanor::testing
