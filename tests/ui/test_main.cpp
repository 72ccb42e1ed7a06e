// Runs the tests of all three windows under the program's own application object. With
// "--exit-child" the binary instead plays the program answering Yes to "Выход", to check from
// outside that the process ends with 0.

#include "fake_platform.h"
#include "ui/Unit1/Unit1.h"
#include "ui/platform/application.h"
#include "ui/platform/real_services.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Returns only when the exit did not happen.
int runExitChild() {
    mekanor::testing::FakePlatform fake;
    const mekanor::platform::Services services{.boxes = fake,
                                               .saveDialog = fake,
                                               .cues = fake,
                                               .exit = mekanor::platform::realProcessExit(),
                                               .music = fake,
                                               .links = fake};
    fake.answers.push_back(true);
    TForm1 form(services);
    form.show();
    form.findChild<QPushButton*>(QStringLiteral("Button8"))->click();
    return 3;
}

}  // namespace

mekanor::testing::FakePlatform& mekanor::testing::applicationFake() {
    static FakePlatform fake;
    return fake;
}

int main(int argc, char** argv) {
    // The tests need no display; test discovery at build time runs without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    mekanor::platform::Application application(argc, argv, mekanor::testing::applicationFake());
    if (argc > 1 && std::strcmp(argv[1], "--exit-child") == 0) {
        return runExitChild();
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
