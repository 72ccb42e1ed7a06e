// The program keeps nothing between runs, and neither does the toolkit's file dialog: closing it
// writes no history into the user's settings (~/.config/QtProject.conf).

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mekanor::testing {
namespace {

TEST(ToolkitSettings, FileDialogKeepsNoHistoryInTheUserSettings) {
    const QString userSettings = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                 QStringLiteral("/QtProject.conf");
    const bool existedBefore = QFileInfo::exists(userSettings);
    const QDateTime modifiedBefore = QFileInfo(userSettings).lastModified();
    QTemporaryDir folder;
    {
        // What the save dialog does with its settings, without showing it: it reads them as it
        // opens and writes them back, with the folders it has seen, as it goes.
        QFileDialog dialog(nullptr, QString(), folder.path(), QStringLiteral("txt (*.txt)"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setHistory({folder.path()});
    }
    EXPECT_EQ(QFileInfo::exists(userSettings), existedBefore) << userSettings.toStdString();
    EXPECT_EQ(QFileInfo(userSettings).lastModified(), modifiedBefore) << userSettings.toStdString();
}

}  // namespace
}  // namespace mekanor::testing
