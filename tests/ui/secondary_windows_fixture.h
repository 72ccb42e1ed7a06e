#pragma once
// A stand-in main window with the About and Settings windows over it; every platform service is
// the FakePlatform, which records what the windows ask for ("purge", "cue NAME", "open URL").

#include "fake_platform.h"
#include "ui/Unit2/Unit2.h"
#include "ui/Unit3/Unit3.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace mekanor::testing {

class AboutAndSettingsTest : public ::testing::Test {
  public:
    static QWidget* aboutOf(AboutAndSettingsTest& f) { return f.about.get(); }
    static QWidget* settingsOf(AboutAndSettingsTest& f) { return f.settings.get(); }

  protected:
    void SetUp() override {
        mainWindow = std::make_unique<QWidget>();
        mainWindow->setGeometry(200, 150, 494, 700);
        mainWindow->show();
        about = std::make_unique<TForm2>(mainWindow.get(), fake.services());
        settings = std::make_unique<TForm3>(mainWindow.get(), fake.services());
    }

    void TearDown() override {
        settings.reset();
        about.reset();
        mainWindow.reset();
    }

    // What the main window's opener does: disable itself, then show the window.
    void openOverMainWindow(QWidget& window) {
        mainWindow->setEnabled(false);
        window.show();
    }

    FakePlatform fake;
    std::unique_ptr<QWidget> mainWindow;
    std::unique_ptr<TForm2> about;
    std::unique_ptr<TForm3> settings;
};

}  // namespace mekanor::testing
