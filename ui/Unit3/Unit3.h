#pragma once
// The Settings window: a language picker that only shows the one language of the program, and
// the OK button. Created hidden right after the About window and kept until the program ends.

#include "ui/forms/secondary_window.h"

class TForm3 : public mekanor::forms::SecondaryWindow {
    Q_OBJECT
  public:
    explicit TForm3(QWidget* mainWindow);

    void BitBtn1Click();

  private:
    void createControls();
};

// The single Settings window.
extern TForm3* Form3;
