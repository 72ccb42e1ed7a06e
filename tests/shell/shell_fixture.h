#pragma once
// A stand-in main window with the About and Settings windows over it, and a recorder for what
// the windows ask of the platform (cues through the cue seam, addresses through the desktop's
// URL handler for https, so the real link opener is exercised).

#include "ui/Unit2/Unit2.h"
#include "ui/Unit3/Unit3.h"
#include "ui/platform/seams.h"

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Everything the windows asked of the platform, in order: "purge", "cue NAME", "open URL".
class PlatformLog : public QObject, public mekanor::platform::CuePlayer {
    Q_OBJECT
  public:
    std::vector<std::string> events;

    void playResource(std::string_view name) override { events.push_back("cue " + std::string(name)); }
    void playFile(const QString& path) override { events.push_back("file " + path.toStdString()); }
    void purge() override { events.push_back("purge"); }

  public slots:
    void openUrl(const QUrl& address) { events.push_back("open " + address.toString().toStdString()); }
};

class ShellFixture : public ::testing::Test {
  public:
    static QWidget* aboutOf(ShellFixture& f) { return f.about.get(); }
    static QWidget* settingsOf(ShellFixture& f) { return f.settings.get(); }

  protected:
    void SetUp() override {
        mekanor::platform::current().cues = &log;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &log, "openUrl");
        mainWindow = std::make_unique<QWidget>();
        mainWindow->setGeometry(200, 150, 494, 700);
        mainWindow->show();
        about = std::make_unique<TForm2>(mainWindow.get());
        settings = std::make_unique<TForm3>(mainWindow.get());
    }

    void TearDown() override {
        settings.reset();
        about.reset();
        mainWindow.reset();
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        mekanor::platform::current() = mekanor::platform::realSeams();
    }

    // What the main window's opener does: disable itself, then show the window.
    void openOverMainWindow(QWidget& window) {
        mainWindow->setEnabled(false);
        window.show();
    }

    PlatformLog log;
    std::unique_ptr<QWidget> mainWindow;
    std::unique_ptr<TForm2> about;
    std::unique_ptr<TForm3> settings;
};
