// Runs the window-manager tests under one application object on the X server given by DISPLAY.

#include "ui/platform/application.h"
#include "ui/platform/real_services.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    mekanor::platform::Application application(argc, argv, mekanor::platform::realMessageBoxes());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
