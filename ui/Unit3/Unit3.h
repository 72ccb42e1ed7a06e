#pragma once
// The Settings window: a language picker that only shows the one language of the program, and
// the OK button. Created hidden right after the About window and kept until the program ends.

#include "ui/forms/secondary_window.h"
#include "ui/platform/services.h"

class QComboBox;
class QLabel;
class QPushButton;

// The Settings window's controls, each named like its designer name, filled when they are made.
struct Form3Controls {
    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

class TForm3 : public mekanor::forms::SecondaryWindow {
    Q_OBJECT
  public:
    // The window's error boxes come from `services`, which outlive it.
    TForm3(QWidget* mainWindow, const mekanor::platform::Services& services);

    void BitBtn1Click();

  private:
    void createControls();

    mekanor::platform::Services services_;
    Form3Controls ui_;
};
